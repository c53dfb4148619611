/*
 * Holds a login name and two cache folders in one state for the whole process: the setters replace
 * a value and the queries read it. All three start empty.
 */
#include "app/qmKvUtils.h"

namespace {
struct kvState_s {
    CString login;
    CString localCache;
    CString platformCache;
};
kvState_s& state() {
    static kvState_s s;
    return s;
}
}  // namespace

CString qmKvUtils_c::GetLoginInformation(int kind, const CString& defaultText) {
    // Any kind but 13 gets the caller's default back, as does an empty login.
    return kind == 13 && !state().login.IsEmpty() ? state().login : defaultText;
}

bool qmKvUtils_c::IsLocalCacheFolderInPath(const CString& path) {
    const CString& cache = state().localCache;
    // Without the empty test, a cache folder not set would match every path.
    return !cache.IsEmpty() && path.GetLength() >= cache.GetLength() &&
           path.Left(cache.GetLength()).CompareNoCase(cache) == 0;
}

CString qmKvUtils_c::getOrvendiaplexCacheFolder() {
    return state().platformCache;
}

void qmKvUtils_c::setLoginName(const CString& name) {
    state().login = name;
}
void qmKvUtils_c::setLocalCacheFolder(const CString& folder) {
    state().localCache = folder;
}
void qmKvUtils_c::setOrvendiaplexCacheFolder(const CString& folder) {
    state().platformCache = folder;
}
