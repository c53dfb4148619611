/*
 * Presents an open document to COM clients: its type, its path, its named storages as streams and
 * the connection points of its events. Calls about the document go through a plain pointer that
 * may have been cleared, so each tests it and answers E_FAIL when it is null. Event calls go to
 * the event source, which does not depend on that pointer.
 */
#include "app/hostDocument.h"
#include "com/comRefCounted.h"
#include "ui/uiModelDoc.h"

#include <cstring>
#include <string>

namespace {
// Read-only stream over a copy of a named storage.
class storageStream_c final : public comRefCounted_t<IStream, IID_IStream> {
public:
    explicit storageStream_c(std::string data) : m_data(std::move(data)) {}
    HRESULT Read(void* buf, ULONG size, ULONG* read) override {
        // Reads stop at the end of the data: with 10 bytes held and the position at 8, a request
        // for 4 copies 2 and answers S_FALSE, and the next one copies none.
        size_t n = std::min<size_t>(size, m_data.size() - m_pos);
        if (n) std::memcpy(buf, m_data.data() + m_pos, n);
        m_pos += n;
        if (read) *read = static_cast<ULONG>(n);
        return n == size ? S_OK : S_FALSE;
    }

private:
    virtual ~storageStream_c() = default;
    std::string m_data;
    size_t m_pos = 0;
};

// Any document that is neither an assembly nor a drawing gets the part events.
const IID& eventsOf(const uiModelDoc_c* d) {
    if (d->isAssemblyDoc()) return DIID_QmlAssemblyDocEvents;
    if (d->isDrawingDoc()) return DIID_QmlDrawingDocEvents;
    return DIID_QmlPartDocEvents;
}
}  // namespace

// The document is dereferenced here to choose its event interface, so it must not be null at
// construction, though it may become so later.
hostDocument_c::hostDocument_c(uiModelDoc_c* doc) : m_doc(doc), m_events(static_cast<IQmlDoc*>(this), eventsOf(doc)) {}
hostDocument_c::~hostDocument_c() = default;

ULONG hostDocument_c::Release() {
    // The count is kept in a local because the member is gone after the delete.
    ULONG r = --m_refs;
    if (r == 0) delete this;
    return r;
}

HRESULT hostDocument_c::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // IUnknown is reached through several bases, so one of them is always used; COM clients
    // compare that pointer to tell whether two interfaces belong to one object.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IQmlDoc) *out = static_cast<IQmlDoc*>(this);
    else if (iid == IID_IQmlModelDoc) *out = static_cast<IQmlModelDoc*>(this);
    else if (iid == IID_IConnectionPointContainer) *out = static_cast<IConnectionPointContainer*>(this);
    else if (iid == IID_IProvideClassInfo2) *out = static_cast<IProvideClassInfo2*>(this);
    else return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

HRESULT hostDocument_c::GetType(int* type) {
    if (!type) return E_POINTER;
    *type = m_doc ? m_doc->docType() : 0;
    return m_doc ? S_OK : E_FAIL;
}

HRESULT hostDocument_c::GetPathName(BSTR* path) {
    if (!path) return E_POINTER;
    *path = SysAllocString(m_doc ? m_doc->GetPathName().GetString() : L"");
    // Even on E_FAIL the caller receives an allocated empty string and has to free it.
    return m_doc ? S_OK : E_FAIL;
}

HRESULT hostDocument_c::OpenNamedStorage(const wchar_t* name, int, IStream** out) {
    if (!out || !name) return E_POINTER;
    *out = nullptr;
    if (!m_doc) return E_FAIL;
    auto it = m_doc->storages().find(name);
    if (it == m_doc->storages().end()) return STG_E_FILENOTFOUND;
    *out = new storageStream_c(it->second);
    return S_OK;
}

HRESULT hostDocument_c::ReleaseNamedStorage(const wchar_t*) {
    return S_OK;
}

HRESULT hostDocument_c::FindConnectionPoint(REFIID iid, IConnectionPoint** cp) {
    return m_events.findConnectionPoint(iid, cp);
}

HRESULT hostDocument_c::GetGUID(uint32_t kind, GUID* out) {
    return m_events.defaultSourceGuid(kind, out);
}
