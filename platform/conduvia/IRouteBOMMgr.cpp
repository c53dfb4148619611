/*
 * Passes each manager operation by name to the shared conduviaCalls_c through enter and returns
 * the answer. Op15 alone also looks at state kept in the manager, the answers set per object with
 * setFilterAnswer.
 */
#include "conduvia/IRouteBOMMgr.h"
#include "com/comBase.h"
#include "conduvia/conduviaCalls.h"

using conduviaArgs::join;

namespace {
// Adds the class prefix, so "Op3" is called as "IRouteBOMMgr::Op3".
int enter(const char* op, const std::string& args, int def) {
    return conduviaCalls_c::get().call(std::string("IRouteBOMMgr::") + op, args, def);
}
}  // namespace

int IRouteBOMMgr::Op3(IDispatch* document, IUnknown* model) {
    return enter("Op3", join(document, model), 0);
}

int IRouteBOMMgr::Op7(const wchar_t* first, int a, int b, int c, const wchar_t* second) {
    return enter("Op7", join(first, a, b, c, second), 0);
}

int IRouteBOMMgr::Op11() {
    return enter("Op11", "", 1);
}
int IRouteBOMMgr::Op12() {
    return enter("Op12", "", 1);
}
int IRouteBOMMgr::Op13() {
    return enter("Op13", "", 1);
}

int IRouteBOMMgr::Op14(bool a, bool b, bool c, int64_t value) {
    // int64_t is long on some platforms and long long on others; the cast gives join the same type
    // everywhere.
    return enter("Op14", join(a, b, c, static_cast<long long>(value)), 1);
}

bool IRouteBOMMgr::Op15(IDispatch* object, int64_t value) {
    int r = enter("Op15", join(object, static_cast<long long>(value)), 1);
    // The call above is made even when an answer was set, and then that answer wins. Objects are
    // matched by pointer alone; value plays no part in the lookup.
    auto it = m_filter.find(object);
    return it == m_filter.end() ? r != 0 : it->second;
}

IRouteBOMMgr* GetRouteBOMMgr() {
    // Created at the first call and shared by all callers, who must not delete it.
    static IRouteBOMMgr mgr;
    return &mgr;
}
