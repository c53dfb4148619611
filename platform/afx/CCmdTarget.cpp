/*
 * Routes commands, automation calls and control events to member functions found in lookup tables.
 * Command and event searches start at the target's own map and follow the base links, so a derived
 * entry hides a base entry for the same id. Automation passes through one IDispatch part that
 * forwards to its target, and arguments are converted to the declared types before the function
 * runs. Part and target share one reference count, and OnFinalRelease runs when it reaches zero.
 * EnableAutomation must come before GetIDispatch, which answers null until then.
 */
#include "afx/CCmdTarget.h"
#include "afx/CString.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

// The IDispatch built from a target's dispatch map.
struct CCmdTarget::dispatchPart_s final : IDispatch {
    explicit dispatchPart_s(CCmdTarget* o) : owner(o) {}
    HRESULT QueryInterface(REFIID iid, void** out) override { return owner->ExternalQueryInterface(iid, out); }
    ULONG AddRef() override { return owner->ExternalAddRef(); }
    // With the default OnFinalRelease the last release deletes the owner, whose destructor deletes
    // this part, so no member may be used after this call.
    ULONG Release() override { return owner->ExternalRelease(); }
    HRESULT GetTypeInfoCount(unsigned* count) override {
        // Zero tells the caller that there is no type information, in line with GetTypeInfo
        // answering E_NOTIMPL.
        if (count) *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(unsigned, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, const wchar_t** names, unsigned count, LCID, DISPID* ids) override {
        return owner->dispGetIDsOfNames(names, count, ids);
    }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                   unsigned* argErr) override {
        return owner->dispInvoke(id, flags, params, result, argErr);
    }
    CCmdTarget* owner;
};

CCmdTarget::CCmdTarget() = default;
CCmdTarget::~CCmdTarget() {
    delete m_dispatch;
}

// Runs the first entry whose range holds the id, both ends included, and stops there. The result 1
// means a handler ran, 0 that no map in the chain knows the id.
int CCmdTarget::OnCmdMsg(unsigned id) {
    for (const afxMsgMap_s* m = GetMessageMap(); m; m = m->base)
        for (const auto& e : m->entries)
            if (id >= e.idFirst && id <= e.idLast) {
                e.fn(*this, id);
                return 1;
            }
    return 0;
}

void CCmdTarget::EnableAutomation() {
    m_automation = true;
    // Repeated calls keep the existing part, so interface pointers already handed out stay valid.
    if (!m_dispatch) m_dispatch = new dispatchPart_s(this);
}

IDispatch* CCmdTarget::GetIDispatch(bool addRef) {
    if (!m_dispatch) return nullptr;
    if (addRef) ExternalAddRef();
    return m_dispatch;
}

ULONG CCmdTarget::ExternalAddRef() {
    return ++m_dwRef;
}

// The new count is kept in a local because OnFinalRelease may delete the object. A release at zero
// is ignored, which keeps the unsigned count from wrapping.
ULONG CCmdTarget::ExternalRelease() {
    if (m_dwRef == 0) return 0;
    ULONG r = --m_dwRef;
    if (r == 0) OnFinalRelease();
    return r;
}

void* CCmdTarget::GetInterfaceHook(REFIID) {
    return nullptr;
}

HRESULT CCmdTarget::ExternalQueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // The hook is asked first, so a class can supply its own answer even for IUnknown or
    // IDispatch. The reference for the caller is counted here, on the target.
    if (void* p = GetInterfaceHook(iid)) {
        *out = p;
        ExternalAddRef();
        return S_OK;
    }
    if (m_dispatch && (iid == IID_IUnknown || iid == IID_IDispatch)) {
        *out = static_cast<IDispatch*>(m_dispatch);
        ExternalAddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

void CCmdTarget::OnFinalRelease() {
    delete this;
}

// Fills every slot of ids even after a failure, so the caller can see which names were unknown.
// The first name is the method; later ones would be parameter names, which the map does not hold,
// so they get DISPID_UNKNOWN.
HRESULT CCmdTarget::dispGetIDsOfNames(const wchar_t** names, unsigned count, DISPID* ids) {
    if (!names || !ids || count == 0) return E_INVALIDARG;
    const afxDispMap_s* map = GetDispatchMap();
    HRESULT hr = S_OK;
    for (unsigned k = 0; k < count; ++k) {
        ids[k] = DISPID_UNKNOWN;
        if (k > 0 || !map || !names[k]) {
            hr = DISP_E_UNKNOWNNAME;
            continue;
        }
        // Automation looks names up without regard to case.
        for (size_t i = 0; i < map->entries.size(); ++i)
            if (equalNoCase(map->entries[i].name, names[k])) {
                // Ids are positions counted from 1, so entry 0 gets id 1 and dispInvoke subtracts
                // 1 again. Reordering a dispatch map therefore changes the ids clients may have
                // stored.
                ids[k] = static_cast<DISPID>(i + 1);
                break;
            }
        if (ids[k] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

// The argument count must match exactly, as there are no optional parameters; a null dp counts as
// no arguments. On failure out may be partly filled.
HRESULT afxConvertArgs(const DISPPARAMS* dp, const std::vector<VARTYPE>& types, std::vector<CComVariant>& out,
                       unsigned* argErr) {
    unsigned n = dp ? dp->cArgs : 0;
    if (n != types.size()) return DISP_E_BADPARAMCOUNT;
    out.assign(n, CComVariant());
    for (unsigned i = 0; i < n; ++i) {
        // DISPPARAMS holds the arguments last first: with n = 3, parameter 0 is read from
        // rgvarg[2]. argErr reports that reversed index, not the parameter's position.
        const VARIANT& src = dp->rgvarg[n - 1 - i];
        // Objects are taken as they are, without coercion. An empty or null variant stands for a
        // null object pointer, so the called function must expect null.
        if (types[i] == VT_DISPATCH) {
            if (src.vt == VT_DISPATCH) VariantCopy(&out[i], &src);
            else if (src.vt == VT_EMPTY || src.vt == VT_NULL) {
                out[i].vt = VT_DISPATCH;
                out[i].pdispVal = nullptr;
            } else {
                if (argErr) *argErr = n - 1 - i;
                return DISP_E_TYPEMISMATCH;
            }
            continue;
        }
        if (FAILED(VariantChangeType(&out[i], &src, types[i]))) {
            if (argErr) *argErr = n - 1 - i;
            return DISP_E_TYPEMISMATCH;
        }
    }
    return S_OK;
}

HRESULT CCmdTarget::dispInvoke(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, unsigned* argErr) {
    const afxDispMap_s* map = GetDispatchMap();
    if (!map || id < 1 || static_cast<size_t>(id) > map->entries.size()) return DISP_E_MEMBERNOTFOUND;
    // Map entries are methods, so a request flagged as a property get or put alone finds no
    // member.
    if (!(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    const afxDispEntry_s& e = map->entries[static_cast<size_t>(id - 1)];
    std::vector<CComVariant> args;
    HRESULT hr = afxConvertArgs(params, e.params, args, argErr);
    if (FAILED(hr)) return hr;
    long r = e.call(*this, args.empty() ? nullptr : args.data());
    if (result) {
        // Clearing first leaves VT_EMPTY when the entry declares neither VT_BOOL nor VT_I4 as its
        // result.
        VariantClear(result);
        if (e.vtResult == VT_BOOL) {
            result->vt = VT_BOOL;
            result->boolVal = r ? VARIANT_TRUE : VARIANT_FALSE;
        } else if (e.vtResult == VT_I4) {
            result->vt = VT_I4;
            result->lVal = static_cast<int32_t>(r);
        }
    }
    return S_OK;
}

// The first entry with the event's dispid decides, even if its arguments fail to convert. A
// handler without a result yields 0, just like an unmatched event, so the return value does not
// show whether a handler ran.
int CCmdTarget::OnEvent(unsigned, AFX_EVENT* ev) {
    if (!ev) return 0;
    for (const afxEventSinkMap_s* m = GetEventSinkMap(); m; m = m->base)
        for (const auto& e : m->entries) {
            if (e.dispid != ev->dispid) continue;
            std::vector<CComVariant> args;
            HRESULT hr = afxConvertArgs(ev->params, e.params, args, ev->argErr);
            if (FAILED(hr)) {
                ev->hResult = hr;
                return 0;
            }
            ev->hResult = S_OK;
            return e.call(*this, args.empty() ? nullptr : args.data()) ? 1 : 0;
        }
    ev->hResult = S_OK;
    return 0;
}

namespace {
AFX_MODULE_STATE g_hostState{"qmlhost"};
AFX_MODULE_STATE* g_current = &g_hostState;
}  // namespace

AFX_MODULE_STATE* AfxGetModuleState() {
    return g_current;
}
// Hands back the previous state so that a guard can restore it, which lets nested switches unwind
// in reverse order. Null selects the host's state, so the current state is not null.
AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* s) {
    AFX_MODULE_STATE* prev = g_current;
    g_current = s ? s : &g_hostState;
    return prev;
}
