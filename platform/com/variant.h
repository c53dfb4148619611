/*
 * Declares the VARIANT value type, the functions that manage it, BSTR strings and safe arrays,
 * with owning wrappers for the first two. The plain structures have no destructors that free what
 * they refer to, so code using them must pair VariantInit with VariantClear and
 * SafeArrayCreateVector with SafeArrayDestroy. CComVariant and CComBSTR do this pairing through
 * their constructors and destructors.
 */
#pragma once
#include "com/comBase.h"

#include <vector>

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_I8 = 20,
    VT_UI4 = 19,
    VT_INT = 22,
    // A flag combined with an element type: an array of VT_I4 has vt 0x2003.
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000
};

struct SAFEARRAY;

// Only the union member that vt names is meaningful, so set both together; a wrong vt would make
// VariantClear free a number as if it were a pointer.
struct VARIANT {
    VARTYPE vt;
    union {
        int32_t lVal;
        int64_t llVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        BSTR bstrVal;
        IDispatch* pdispVal;
        IUnknown* punkVal;
        SAFEARRAY* parray;
        HRESULT scode;
    };
};

QMLAPI void VariantInit(VARIANT* v);
QMLAPI HRESULT VariantClear(VARIANT* v);
QMLAPI HRESULT VariantCopy(VARIANT* dst, const VARIANT* src);
// Converts to the given type (I4, BOOL, R8, BSTR) or fails with DISP_E_TYPEMISMATCH.
QMLAPI HRESULT VariantChangeType(VARIANT* dst, const VARIANT* src, VARTYPE vt);

QMLAPI BSTR SysAllocString(const wchar_t* s);
QMLAPI BSTR SysAllocStringLen(const wchar_t* s, unsigned len);
QMLAPI void SysFreeString(BSTR s);
QMLAPI unsigned SysStringLen(BSTR s);

// One-dimensional safe arrays of one element type.
struct QMLAPI SAFEARRAY {
    VARTYPE vt;
    // Owned by the array: release them through SafeArrayDestroy, not with a plain delete.
    std::vector<VARIANT> items;
};
QMLAPI SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, long lbound, unsigned count);
QMLAPI HRESULT SafeArrayDestroy(SAFEARRAY* sa);
QMLAPI HRESULT SafeArrayPutElement(SAFEARRAY* sa, long index, const VARIANT* v);
QMLAPI HRESULT SafeArrayGetElement(SAFEARRAY* sa, long index, VARIANT* v);
QMLAPI unsigned SafeArrayCount(const SAFEARRAY* sa);

// Owning helper for a VARIANT on the stack.
struct QMLAPI CComVariant : VARIANT {
    CComVariant() { VariantInit(this); }
    explicit CComVariant(int32_t v) {
        VariantInit(this);
        vt = VT_I4;
        lVal = v;
    }
    explicit CComVariant(bool v) {
        VariantInit(this);
        vt = VT_BOOL;
        boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
    }
    explicit CComVariant(double v) {
        VariantInit(this);
        vt = VT_R8;
        dblVal = v;
    }
    explicit CComVariant(const wchar_t* s) {
        VariantInit(this);
        vt = VT_BSTR;
        bstrVal = SysAllocString(s);
    }
    explicit CComVariant(IDispatch* d) {
        VariantInit(this);
        vt = VT_DISPATCH;
        pdispVal = d;
        // Takes its own reference, so the caller keeps the one it had; the destructor gives this
        // one back.
        if (d) d->AddRef();
    }
    CComVariant(const CComVariant& o) {
        // Must come first: VariantCopy clears its destination and would otherwise act on a random
        // vt.
        VariantInit(this);
        VariantCopy(this, &o);
    }
    CComVariant& operator=(const CComVariant& o) {
        // Assigning to itself would clear the value before it is copied.
        if (this != &o) {
            VariantClear(this);
            VariantCopy(this, &o);
        }
        return *this;
    }
    ~CComVariant() { VariantClear(this); }
};

// BSTR owned for one scope.
class QMLAPI CComBSTR {
public:
    CComBSTR() = default;
    // Null text gives a null m_str, which the other members treat as an empty string.
    CComBSTR(const wchar_t* s) : m_str(SysAllocString(s)) {}
    CComBSTR(const CComBSTR& o) : m_str(o.m_str ? SysAllocStringLen(o.m_str, SysStringLen(o.m_str)) : nullptr) {}
    CComBSTR& operator=(const CComBSTR& o);
    ~CComBSTR() { SysFreeString(m_str); }
    // Lends the pointer without giving it up; the caller must not free it or keep it beyond this
    // object.
    operator BSTR() const { return m_str; }
    unsigned Length() const { return SysStringLen(m_str); }
    // Built from the stored length, so embedded nulls are kept.
    std::wstring str() const { return m_str ? std::wstring(m_str, SysStringLen(m_str)) : std::wstring(); }
    void Empty() {
        SysFreeString(m_str);
        m_str = nullptr;
    }
    BSTR m_str = nullptr;
};
