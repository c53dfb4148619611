#pragma once
#include "afx/CObject.h"
#include "com/variant.h"

#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

class CCmdTarget;

// ---- argument conversion for dispatch and event maps ------------------------
template <class T> struct afxVt;
template <> struct afxVt<int> {
    static constexpr VARTYPE vt = VT_I4;
    static int get(const VARIANT& v) { return v.lVal; }
};
template <> struct afxVt<long> {
    static constexpr VARTYPE vt = VT_I4;
    static long get(const VARIANT& v) { return v.lVal; }
};
template <> struct afxVt<double> {
    static constexpr VARTYPE vt = VT_R8;
    static double get(const VARIANT& v) { return v.dblVal; }
};
template <> struct afxVt<bool> {
    static constexpr VARTYPE vt = VT_BOOL;
    static bool get(const VARIANT& v) { return v.boolVal != 0; }
};
template <> struct afxVt<IDispatch*> {
    static constexpr VARTYPE vt = VT_DISPATCH;
    static IDispatch* get(const VARIANT& v) { return v.pdispVal; }
};
template <> struct afxVt<const wchar_t*> {
    static constexpr VARTYPE vt = VT_BSTR;
    static const wchar_t* get(const VARIANT& v) { return v.bstrVal ? v.bstrVal : L""; }
};

// Arguments arrive converted to the entry's parameter types, natural order.
using afxCall_t = std::function<long(CCmdTarget&, const VARIANT* args)>;

namespace afxDetail {
template <class C, class R, class... A, size_t... I>
long call(C& self, R (C::*fn)(A...), const VARIANT* args, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        (self.*fn)(afxVt<std::decay_t<A>>::get(args[I])...);
        return 0;
    } else {
        return static_cast<long>((self.*fn)(afxVt<std::decay_t<A>>::get(args[I])...));
    }
}
}  // namespace afxDetail

// ---- dispatch map ----------------------------------------------------------
struct afxDispEntry_s {
    std::wstring name;
    VARTYPE vtResult;  // VT_EMPTY: no result
    std::vector<VARTYPE> params;
    afxCall_t call;
};
struct afxDispMap_s {
    std::vector<afxDispEntry_s> entries;
};

// One dispatch-map method bound to a member function; the result type is
// given, the parameter types follow from the function.
template <class C, class R, class... A>
afxDispEntry_s afxDispMethod(const wchar_t* name, VARTYPE vtResult, R (C::*fn)(A...)) {
    afxDispEntry_s e;
    e.name = name;
    e.vtResult = vtResult;
    e.params = {afxVt<std::decay_t<A>>::vt...};
    e.call = [fn](CCmdTarget& t, const VARIANT* args) -> long {
        return afxDetail::call(static_cast<C&>(t), fn, args, std::index_sequence_for<A...>{});
    };
    return e;
}

// ---- command message map ---------------------------------------------------
struct afxMsgEntry_s {
    unsigned idFirst;
    unsigned idLast;
    std::function<void(CCmdTarget&, unsigned id)> fn;
};
struct afxMsgMap_s {
    const afxMsgMap_s* base;
    std::vector<afxMsgEntry_s> entries;
};
template <class C> afxMsgEntry_s afxOnCommand(unsigned id, void (C::*fn)()) {
    return {id, id, [fn](CCmdTarget& t, unsigned) { (static_cast<C&>(t).*fn)(); }};
}
template <class C> afxMsgEntry_s afxOnCommandRange(unsigned first, unsigned last, void (C::*fn)(unsigned)) {
    return {first, last, [fn](CCmdTarget& t, unsigned id) { (static_cast<C&>(t).*fn)(id); }};
}

// ---- event sink map ---------------------------------------------------------
struct AFX_EVENT {
    DISPID dispid;
    DISPPARAMS* params;
    EXCEPINFO* excepInfo;
    unsigned* argErr;
    HRESULT hResult;
};
struct afxEventEntry_s {
    DISPID dispid;
    std::vector<VARTYPE> params;
    afxCall_t call;
};
struct afxEventSinkMap_s {
    const afxEventSinkMap_s* base;
    std::vector<afxEventEntry_s> entries;
};
template <class C, class R, class... A> afxEventEntry_s afxOnEvent(DISPID id, R (C::*fn)(A...)) {
    afxEventEntry_s e;
    e.dispid = id;
    e.params = {afxVt<std::decay_t<A>>::vt...};
    e.call = [fn](CCmdTarget& t, const VARIANT* args) -> long {
        return afxDetail::call(static_cast<C&>(t), fn, args, std::index_sequence_for<A...>{});
    };
    return e;
}

// Converts DISPPARAMS (reverse order) to the entry's parameter types, natural
// order. Answers S_OK, DISP_E_BADPARAMCOUNT or DISP_E_TYPEMISMATCH.
QMLAPI HRESULT afxConvertArgs(const DISPPARAMS* dp, const std::vector<VARTYPE>& types, std::vector<CComVariant>& out,
                              unsigned* argErr);

// ---- the command target -----------------------------------------------------
class QMLAPI CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget();
    ~CCmdTarget() override;

    // Routes a command id through this target's message map and its bases.
    virtual int OnCmdMsg(unsigned id);
    virtual const afxMsgMap_s* GetMessageMap() const { return nullptr; }

    // Automation.
    void EnableAutomation();
    bool isAutomationEnabled() const { return m_automation; }
    IDispatch* GetIDispatch(bool addRef);
    virtual const afxDispMap_s* GetDispatchMap() const { return nullptr; }
    ULONG ExternalAddRef();
    ULONG ExternalRelease();
    HRESULT ExternalQueryInterface(REFIID iid, void** out);
    // Answers an interface of the object's own (an interface map entry).
    virtual void* GetInterfaceHook(REFIID iid);
    virtual void OnFinalRelease();
    ULONG refCount() const { return m_dwRef; }

    // Events routed from a sink's Invoke.
    virtual const afxEventSinkMap_s* GetEventSinkMap() const { return nullptr; }
    int OnEvent(unsigned ctrlId, AFX_EVENT* ev);

    // Dispatch by id (ids are positions in the dispatch map, from 1).
    HRESULT dispGetIDsOfNames(const wchar_t** names, unsigned count, DISPID* ids);
    HRESULT dispInvoke(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, unsigned* argErr);

private:
    struct dispatchPart_s;
    dispatchPart_s* m_dispatch = nullptr;
    bool m_automation = false;
    ULONG m_dwRef = 1;
};

// Module state: every COM entry of a library switches to that library's
// state and back, so resources and objects are looked up in it.
struct AFX_MODULE_STATE {
    const char* name;
};
QMLAPI AFX_MODULE_STATE* AfxGetModuleState();
QMLAPI AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* s);
class QMLAPI afxModuleStateGuard_c {
public:
    explicit afxModuleStateGuard_c(AFX_MODULE_STATE* s) : m_prev(AfxSetModuleState(s)) {}
    ~afxModuleStateGuard_c() { AfxSetModuleState(m_prev); }
    afxModuleStateGuard_c(const afxModuleStateGuard_c&) = delete;
    afxModuleStateGuard_c& operator=(const afxModuleStateGuard_c&) = delete;

private:
    AFX_MODULE_STATE* m_prev;
};
// Each library defines its own (hidden) static module state.
AFX_MODULE_STATE* AfxGetStaticModuleState();
#define AFX_DEFINE_MODULE_STATE(libname) \
    AFX_MODULE_STATE* AfxGetStaticModuleState() { \
        static AFX_MODULE_STATE s{libname}; \
        return &s; \
    }
#define AFX_MANAGE_STATE(p) afxModuleStateGuard_c afxStateGuard_(p)
