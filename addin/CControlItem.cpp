/*
 * Connects a host object's default event interface to this object, so that the source's events end
 * in OnEvent. attach asks the source for the id of that interface, finds the matching connection
 * point and advises the nested sink; from then on the source calls Invoke, which wraps the call in
 * an AFX_EVENT and routes it through the owner. The sink has no reference count of its own: a
 * reference to it is a reference to the whole object. detach ends the connection.
 */
#include "addin/CControlItem.h"

CControlItem::CControlItem() {
    m_xEventHandler.owner = this;
}

CControlItem::~CControlItem() {
    // Inside a destructor the virtual call runs this class's own detach, not an override.
    detach();
    m_source = nullptr;
}

int CControlItem::attach(IUnknown* source) {
    // Kept without an AddRef; GetInterfaceHook only tests it for null.
    m_source = source;
    if (!source) return 0;
    void* p = nullptr;
    if (FAILED(source->QueryInterface(IID_IProvideClassInfo2, &p)) || !p) return 0;
    auto* info = static_cast<IProvideClassInfo2*>(p);
    info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &m_sourceIid);
    info->Release();

    void* unk = nullptr;
    if (FAILED(source->QueryInterface(IID_IUnknown, &unk)) || !unk) return 0;
    void* cont = nullptr;
    if (FAILED(static_cast<IUnknown*>(unk)->QueryInterface(IID_IConnectionPointContainer, &cont)) || !cont) {
        static_cast<IUnknown*>(unk)->Release();
        return 0;
    }
    auto* container = static_cast<IConnectionPointContainer*>(cont);
    IConnectionPoint* cp = nullptr;
    if (SUCCEEDED(container->FindConnectionPoint(m_sourceIid, &cp)) && cp) {
        m_connection = cp;
        // A cookie of 0 stands for no advise: detach then skips Unadvise but still releases the
        // point.
        if (FAILED(cp->Advise(static_cast<IDispatch*>(&m_xEventHandler), &m_cookie))) m_cookie = 0;
    }
    container->Release();
    static_cast<IUnknown*>(unk)->Release();
    return 1;
}

void CControlItem::detach() {
    if (!m_connection) return;
    IConnectionPoint* cp = m_connection;
    // Cleared before Unadvise, because that call makes the point release the sink and so reaches
    // the owner; a nested detach then returns at once instead of releasing the point twice.
    m_connection = nullptr;
    if (m_cookie) cp->Unadvise(m_cookie);
    m_cookie = 0;
    cp->Release();
}

void* CControlItem::GetInterfaceHook(REFIID iid) {
    if (m_source && iid == m_sourceIid) return static_cast<IDispatch*>(&m_xEventHandler);
    return nullptr;
}

HRESULT CControlItem::XEventHandler::QueryInterface(REFIID iid, void** out) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == owner->m_sourceIid) {
        *out = static_cast<IDispatch*>(this);
        owner->ExternalAddRef();
        return S_OK;
    }
    return owner->ExternalQueryInterface(iid, out);
}

ULONG CControlItem::XEventHandler::AddRef() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return owner->ExternalAddRef();
}

ULONG CControlItem::XEventHandler::Release() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return owner->ExternalRelease();
}

HRESULT CControlItem::XEventHandler::GetTypeInfoCount(unsigned* count) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (count) *count = 0;
    return S_OK;
}

HRESULT CControlItem::XEventHandler::GetTypeInfo(unsigned, LCID, ITypeInfo**) {
    return E_NOTIMPL;
}

HRESULT CControlItem::XEventHandler::GetIDsOfNames(REFIID, const wchar_t**, unsigned, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT CControlItem::XEventHandler::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                                            EXCEPINFO* excep, unsigned* argErr) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // A handler can change hResult through the pointer; the source receives that value.
    AFX_EVENT ev{id, params, excep, argErr, S_OK};
    // The handler may delete the sink (destroy events): touch nothing of it
    // after routing the event.
    int answer = owner->OnEvent(1, &ev);
    if (result) {
        VariantClear(result);
        result->vt = VT_BOOL;
        result->boolVal = answer ? VARIANT_TRUE : VARIANT_FALSE;
    }
    return ev.hResult;
}
