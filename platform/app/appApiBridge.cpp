#include "app/appApiBridge.h"
#include "app/QmlSession.h"
#include "com/comBase.h"
#include "com/comRefCounted.h"

namespace {
// The automation face the host gives a feature: it is asked by handle and
// answers no method of its own.
class hostApiObject_c final : public comBareDispatch_c {
private:
    ~hostApiObject_c() = default;
};
}  // namespace

IDispatch* appApiBridge_c::getBridge(int64_t handle) {
    return QmlSession_c::get()->Api(handle);
}

int64_t appApiBridge_c::handleOf(const CObject* object) {
    if (!object) return 0;
    const auto handle = static_cast<int64_t>(reinterpret_cast<intptr_t>(object));
    if (IDispatch* known = QmlSession_c::get()->Api(handle)) {
        known->Release();
        return handle;
    }
    auto* made = new hostApiObject_c();
    QmlSession_c::get()->registerApiObject(handle, made);
    made->Release();
    return handle;
}
