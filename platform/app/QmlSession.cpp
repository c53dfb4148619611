/*
 * Keeps the process's single host session and its map from ids to host objects. The map holds one
 * reference for each object: registering adds it, replacing or clearing releases it. A lookup adds
 * a further one for its caller.
 */
#include "app/QmlSession.h"
#include "app/QmlVisualState.h"
#include "com/comBase.h"
#include "log/hostLog.h"

#include <map>

namespace {
std::map<int64_t, IDispatch*>& apiObjects() {
    static std::map<int64_t, IDispatch*> m;
    return m;
}
}  // namespace

QmlSession_c* QmlSession_c::get() {
    static QmlSession_c s;
    return &s;
}

// Stores the bare pointer and deletes nothing; null withdraws the interface.
void QmlSession_c::setQmlConduvia(QmlConduvia_c* c) {
    m_conduvia = c;
    hostLogLine(c ? "session route-function interface published" : "session route-function interface cleared");
}

IDispatch* QmlSession_c::Api(int64_t id) {
    auto it = apiObjects().find(id);
    if (it == apiObjects().end() || !it->second) return nullptr;
    // This reference belongs to the caller, who must release it.
    it->second->AddRef();
    return it->second;
}

void QmlSession_c::registerApiObject(int64_t id, IDispatch* obj) {
    auto& m = apiObjects();
    auto it = m.find(id);
    if (it != m.end() && it->second) it->second->Release();
    if (obj) obj->AddRef();
    m[id] = obj;
}

void QmlSession_c::clearApiObjects() {
    for (auto& kv : apiObjects())
        if (kv.second) kv.second->Release();
    apiObjects().clear();
}

QmlVisualState_c* QmlSession_c::QmlVisualState() {
    static QmlVisualState_c s;
    return &s;
}
