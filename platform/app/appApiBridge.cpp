#include "app/appApiBridge.h"
#include "app/QmlSession.h"

IDispatch* appApiBridge_c::getBridge(int64_t handle) {
    return QmlSession_c::get()->Api(handle);
}
