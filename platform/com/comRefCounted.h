#pragma once
#include "com/comBase.h"

// An object of one interface that counts its own references: it answers
// IUnknown and `Id`, starts with one reference and frees itself at the last
// Release.
template <class Iface, const IID& Id> class comRefCounted_t : public Iface {
public:
    HRESULT QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == Id) {
            *out = static_cast<Iface*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override {
        ULONG r = --m_refs;
        if (r == 0) delete this;
        return r;
    }

protected:
    virtual ~comRefCounted_t() = default;

private:
    ULONG m_refs = 1;
};

// A dispatch object with no type information and no names: it answers no
// call unless a subclass overrides Invoke (an event sink, a feature's bare
// automation face).
class comBareDispatch_c : public comRefCounted_t<IDispatch, IID_IDispatch> {
public:
    HRESULT GetTypeInfoCount(unsigned* count) override {
        if (count) *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(unsigned, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, const wchar_t**, unsigned, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, unsigned*) override {
        return E_NOTIMPL;
    }
};
