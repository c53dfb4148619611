/*
 * Declares the object through which COM clients see a document and subscribe to its events. It
 * lives by its reference count and not by the document's lifetime, so a client may still hold it
 * after the document has closed. The document pointer is therefore cleared on closing, while the
 * event source stays a member until the last release.
 */
#pragma once
#include "app/hostInterfaces.h"

class uiModelDoc_c;

// A document's COM face with its event source. Reference counted: the
// document holds one reference until it is closed.
class QMLAPI hostDocument_c final : public IQmlDoc,
                                    public IQmlModelDoc,
                                    public IConnectionPointContainer,
                                    public IProvideClassInfo2 {
public:
    explicit hostDocument_c(uiModelDoc_c* doc);
    hostDocument_c(const hostDocument_c&) = delete;
    hostDocument_c& operator=(const hostDocument_c&) = delete;

    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override;
    HRESULT GetTypeInfoCount(unsigned* c) override {
        if (c) *c = 0;
        return S_OK;
    }
    // Type information and late binding are not offered, which agrees with the count of 0 above.
    HRESULT GetTypeInfo(unsigned, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, const wchar_t**, unsigned, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, unsigned*) override {
        return E_NOTIMPL;
    }

    HRESULT GetType(int* type) override;
    HRESULT GetPathName(BSTR* path) override;
    HRESULT OpenNamedStorage(const wchar_t* name, int readOnly, IStream** out) override;
    HRESULT ReleaseNamedStorage(const wchar_t* name) override;
    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** cp) override;
    HRESULT GetGUID(uint32_t kind, GUID* out) override;

    comEventSource_c& events() { return m_events; }
    // The document is gone; the face answers for nothing more.
    void detachDocument() { m_doc = nullptr; }
    // Null once detachDocument has run, so callers have to test it.
    uiModelDoc_c* document() const { return m_doc; }

private:
    // Private, so that outside code cannot delete the object or put it on the stack; it ends
    // through Release.
    ~hostDocument_c();
    uiModelDoc_c* m_doc;
    // Starts at 1 for whoever creates the object, who therefore needs no AddRef of their own.
    ULONG m_refs = 1;
    comEventSource_c m_events;
};
