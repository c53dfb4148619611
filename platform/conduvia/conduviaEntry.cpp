// Registration entry of the route-function library.
#include "com/comBase.h"
#include "log/hostLog.h"

QML_EXTERN_C HRESULT DllRegisterServer() {
    hostLogLine("conduvia registered");
    return S_OK;
}
