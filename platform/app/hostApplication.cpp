/*
 * Answers add-ins through COM-style interfaces: it registers their objects, hands out the command
 * manager and looks up open documents in CAmApp. Registration comes first, because its cookie is
 * what the callback and command manager calls are checked against. Interface pointers given out
 * carry a reference the caller must release, and a lookup that finds nothing answers S_FALSE with
 * a null result. Events go through m_events, to which the connection point calls are passed on.
 */
#include "app/hostApplication.h"
#include "afx/CString.h"
#include "app/CAmApp.h"
#include "app/hostCommandManager.h"
#include "app/hostDocument.h"
#include "com/comRefCounted.h"
#include "log/hostLog.h"
#include "ui/uiModelDoc.h"
#include "win/files.h"

const IID IID_IQmlApp = {0x3F0C7A10, 0x2B6E, 0x4C11, {0x8E, 0x21, 0x61, 0x0D, 0x4A, 0x90, 0x00, 0x01}};
// A second name for the same id, so a query for either one takes the same branch of
// QueryInterface.
const IID IID_IQmlHost = IID_IQmlApp;
const IID IID_IQmlDoc = {0x3F0C7A10, 0x2B6E, 0x4C11, {0x8E, 0x21, 0x61, 0x0D, 0x4A, 0x90, 0x00, 0x02}};
const IID IID_IQmlModelDoc = {0x3F0C7A10, 0x2B6E, 0x4C11, {0x8E, 0x21, 0x61, 0x0D, 0x4A, 0x90, 0x00, 0x03}};
const IID DIID_QmlAppEvents = {0x3F0C7A10, 0x2B6E, 0x4C11, {0x8E, 0x21, 0x61, 0x0D, 0x4A, 0x90, 0x01, 0x01}};
const IID DIID_QmlPartDocEvents = {0x3F0C7A10, 0x2B6E, 0x4C11, {0x8E, 0x21, 0x61, 0x0D, 0x4A, 0x90, 0x01, 0x02}};
const IID DIID_QmlAssemblyDocEvents = {0x3F0C7A10, 0x2B6E, 0x4C11, {0x8E, 0x21, 0x61, 0x0D, 0x4A, 0x90, 0x01, 0x03}};
const IID DIID_QmlDrawingDocEvents = {0x3F0C7A10, 0x2B6E, 0x4C11, {0x8E, 0x21, 0x61, 0x0D, 0x4A, 0x90, 0x01, 0x04}};

namespace {
// Snapshot enumerator of the open documents.
class docEnum_c final : public comRefCounted_t<IEnumQmlDocs, IID_IUnknown> {
public:
    // Documents without a COM object are left out. Each one kept gets a reference, which the
    // destructor drops, so the snapshot stays valid when a document closes during enumeration.
    explicit docEnum_c(const std::vector<uiModelDoc_c*>& docs) {
        for (auto* d : docs)
            if (d->comObject()) {
                d->comObject()->AddRef();
                m_docs.push_back(d->comObject());
            }
    }
    // Continues from where the last call stopped. With 5 documents and a count of 3, the first
    // call gives 3 and S_OK, the second gives 2 and S_FALSE. Each pointer carries its own
    // reference for the caller.
    HRESULT Next(unsigned count, IQmlDoc** docs, unsigned* fetched) override {
        if (!docs) return E_POINTER;
        unsigned n = 0;
        while (n < count && m_pos < m_docs.size()) {
            docs[n] = m_docs[m_pos++];
            docs[n]->AddRef();
            ++n;
        }
        if (fetched) *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }

private:
    ~docEnum_c() {
        for (auto* d : m_docs) d->Release();
    }
    std::vector<hostDocument_c*> m_docs;
    size_t m_pos = 0;
};
}  // namespace

hostApplication_c::hostApplication_c(CAmApp* app)
    : m_app(app), m_events(static_cast<IQmlApp*>(this), DIID_QmlAppEvents), m_cmdMgr(new hostCommandManager_c(this)) {}

// The manager's Release never goes below 1, so it is deleted directly, whatever count it has.
hostApplication_c::~hostApplication_c() {
    releaseAddins();
    delete m_cmdMgr;
}

// The class has three COM bases, each with its own table of methods, so each id needs its own
// cast. IUnknown is always answered with the IQmlApp pointer, which keeps the object's identity
// the same for every query.
HRESULT hostApplication_c::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IQmlApp) *out = static_cast<IQmlApp*>(this);
    else if (iid == IID_IConnectionPointContainer) *out = static_cast<IConnectionPointContainer*>(this);
    else if (iid == IID_IProvideClassInfo2) *out = static_cast<IProvideClassInfo2*>(this);
    else return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

HRESULT hostApplication_c::RegisterAddinObject(const wchar_t* clsid, int, IDispatch* object, int* cookie) {
    if (!clsid || !object || !cookie) return E_POINTER;
    // The record keeps a raw pointer, so it needs this reference; releaseAddins gives it back.
    object->AddRef();
    m_addins.push_back({m_nextCookie, clsid, object, L""});
    *cookie = m_nextCookie++;
    hostLogLine("add-in object registered " + toUtf8(clsid) + " cookie " + std::to_string(*cookie));
    return S_OK;
}

HRESULT hostApplication_c::SetAddinCallback(int cookie, const wchar_t* methodName) {
    for (auto& a : m_addins)
        if (a.cookie == cookie) {
            a.callback = methodName ? methodName : L"";
            hostLogLine("add-in callback set " + toUtf8(a.callback));
            return S_OK;
        }
    return E_INVALIDARG;
}

HRESULT hostApplication_c::GetCommandManager(int cookie, ICommandManager** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    bool known = false;
    for (auto& a : m_addins) known = known || a.cookie == cookie;
    // An unregistered cookie and a manager switched off by the test hook give the same E_FAIL.
    if (!known || !m_cmdMgrAvailable) return E_FAIL;
    m_cmdMgr->AddRef();
    *out = m_cmdMgr;
    return S_OK;
}

HRESULT hostApplication_c::GetFirstDocument(IUnknown** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (m_app->documents().empty()) return S_FALSE;
    // Only the front document is looked at: if it has no COM object the answer is S_FALSE, even
    // when later documents have one.
    hostDocument_c* d = m_app->documents().front()->comObject();
    if (!d) return S_FALSE;
    d->AddRef();
    *out = static_cast<IQmlDoc*>(d);
    return S_OK;
}

HRESULT hostApplication_c::GetActiveDocument(IQmlDoc** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    uiModelDoc_c* a = m_app->activeRecipeDoc();
    if (!a || !a->comObject()) return S_FALSE;
    a->comObject()->AddRef();
    *out = a->comObject();
    return S_OK;
}

// With no open documents this still succeeds, and the enumerator is simply empty.
HRESULT hostApplication_c::GetOpenDocuments(IEnumQmlDocs** out) {
    if (!out) return E_POINTER;
    *out = new docEnum_c(m_app->documents());
    return S_OK;
}

HRESULT hostApplication_c::GetOpenDocumentByName(const wchar_t* fileName, IQmlDoc** out) {
    if (!out || !fileName) return E_POINTER;
    *out = nullptr;
    uiModelDoc_c* d = m_app->findDocument(fileName);
    if (!d || !d->comObject()) return S_FALSE;
    d->comObject()->AddRef();
    *out = d->comObject();
    return S_OK;
}

HRESULT hostApplication_c::FindConnectionPoint(REFIID iid, IConnectionPoint** cp) {
    return m_events.findConnectionPoint(iid, cp);
}

HRESULT hostApplication_c::GetGUID(uint32_t kind, GUID* out) {
    return m_events.defaultSourceGuid(kind, out);
}

HRESULT hostApplication_c::callAddin(const wchar_t* method, VARIANT* result, VARIANT* args, unsigned argCount) {
    if (m_addins.empty()) return E_FAIL;
    return invokeByName(m_addins.front().object, method, result, args, argCount);
}

void hostApplication_c::releaseAddins() {
    std::vector<addinRecord_s> a;
    // The list is emptied before the first Release, so code run by a release sees no add-ins and a
    // repeated call, such as the destructor's, releases nothing twice.
    a.swap(m_addins);
    for (auto& r : a)
        if (r.object) r.object->Release();
}
