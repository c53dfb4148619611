// Registration entry of the route-function library.
#include "log/hostLog.h"
#include "com/comBase.h"

QML_EXTERN_C HRESULT DllRegisterServer() {
    hostLogLine("conduvia registered");
    return S_OK;
}
