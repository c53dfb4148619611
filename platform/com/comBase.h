/*
 * Declares a compact form of COM: result codes, GUIDs, the base interfaces and the structures that
 * an automation call passes. A caller gets an interface through QueryInterface, turns a method
 * name into a DISPID with GetIDsOfNames, puts the arguments in a DISPPARAMS and calls Invoke;
 * invokeByName joins the last steps into one call. Lifetime runs through AddRef and Release, and
 * errors come back as HRESULT values.
 */
#pragma once
#include "qmlexport.h"

#include <cstdint>
#include <string>

// The COM shapes the system's callers use, on a plain C++ vtable.
using HRESULT = int32_t;
using ULONG = uint32_t;
using DISPID = int32_t;
using LCID = uint32_t;
using WORD = uint16_t;
using VARTYPE = uint16_t;
using BOOL = int;
using VARIANT_BOOL = int16_t;
using BSTR = wchar_t*;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
// Failure codes have the top bit set, so the unsigned literal needs the cast to become a negative
// int32_t, which is what FAILED tests for.
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006u);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005u);
constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000Au);
constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000Eu);
constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009u);
constexpr HRESULT CONNECT_E_NOCONNECTION = static_cast<HRESULT>(0x80040200u);
constexpr HRESULT STG_E_FILENOTFOUND = static_cast<HRESULT>(0x80030002u);
// True is -1, all bits set, and not 1, so test a VARIANT_BOOL against zero or VARIANT_FALSE and
// don't compare it with 1.
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;
constexpr DISPID DISPID_UNKNOWN = -1;
constexpr WORD DISPATCH_METHOD = 1;
constexpr WORD DISPATCH_PROPERTYGET = 2;

// S_FALSE is 1 and so counts as success; compare with S_OK where the two must be told apart.
inline bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}
inline bool FAILED(HRESULT hr) {
    return hr < 0;
}

// The fields add up to 16 bytes with no padding: 4 + 2 + 2 + 8.
struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const GUID&;
QMLAPI bool operator==(const GUID& a, const GUID& b);
inline bool operator!=(const GUID& a, const GUID& b) {
    return !(a == b);
}
QMLAPI bool IsEqualGUID(const GUID& a, const GUID& b);
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
QMLAPI std::wstring StringFromGUID(const GUID& g);
QMLAPI bool GUIDFromString(const std::wstring& s, GUID* out);
QMLAPI HRESULT CoCreateGuid(GUID* out);

// A const at namespace scope is local to its source file unless declared extern. These are real
// objects with one address, which lets comRefCounted_t take one as a reference template argument.
extern QMLAPI const IID IID_IUnknown;
extern QMLAPI const IID IID_IDispatch;
extern QMLAPI const IID IID_IConnectionPointContainer;
extern QMLAPI const IID IID_IConnectionPoint;
extern QMLAPI const IID IID_IProvideClassInfo2;
extern QMLAPI const IID IID_IStream;
extern QMLAPI const IID IID_NULL;

struct IUnknown {
    // A successful call gives the caller a reference to Release later; comRefCounted_t does this
    // by calling AddRef itself, and it nulls *out when it doesn't know the interface.
    virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    // Protected and not virtual, so no one can delete an object through an interface pointer;
    // Release is the way to let go of it.
    ~IUnknown() = default;
};

struct VARIANT;
struct DISPPARAMS {
    // A call f(1, 2, 3) has cArgs 3, with 3 in rgvarg[0] and 1 in rgvarg[2].
    VARIANT* rgvarg;  // arguments in reverse order, as COM passes them
    DISPID* rgdispidNamedArgs;
    unsigned cArgs;
    unsigned cNamedArgs;
};
struct EXCEPINFO {
    WORD wCode;
    BSTR bstrSource;
    BSTR bstrDescription;
    HRESULT scode;
};
struct ITypeInfo;

struct IDispatch : IUnknown {
    virtual HRESULT GetTypeInfoCount(unsigned* count) = 0;
    virtual HRESULT GetTypeInfo(unsigned index, LCID lcid, ITypeInfo** info) = 0;
    virtual HRESULT GetIDsOfNames(REFIID iid, const wchar_t** names, unsigned count, LCID lcid, DISPID* ids) = 0;
    virtual HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                           EXCEPINFO* excep, unsigned* argErr) = 0;

protected:
    ~IDispatch() = default;
};

// Smallest stream the host hands out for named document storage.
struct IStream : IUnknown {
    virtual HRESULT Read(void* buf, ULONG size, ULONG* read) = 0;

protected:
    ~IStream() = default;
};

// Release and null an interface pointer.
template <class T> void safeRelease(T*& p) {
    // The pointer comes in by reference, so the caller's own variable is nulled and a second call
    // on it does nothing.
    if (p) {
        p->Release();
        p = nullptr;
    }
}

// Looks a method up by name and invokes it with no arguments (or the given
// ones, in natural order); answers the HRESULT and fills *result when given.
QMLAPI HRESULT invokeByName(IDispatch* disp, const wchar_t* name, VARIANT* result = nullptr, VARIANT* args = nullptr,
                            unsigned argCount = 0);
