/*
 * SetQM reports the host to conduviaCalls_c and then keeps it in a static member shared by the
 * whole process.
 */
#include "conduvia/CUtilityProxy.h"
#include "conduvia/conduviaCalls.h"

// Null until the first SetQM; the pointer is stored without taking a reference.
IQmlHost* CUtilityProxy::s_host = nullptr;

void CUtilityProxy::SetQM(IQmlHost* host) {
    conduviaCalls_c::get().call("CUtilityProxy::SetQM", conduviaArgs::join(host), 0);
    s_host = host;
}
