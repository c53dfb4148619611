/*
 * Forwards the connection and drawing entry points to the shared conduviaCalls_c by name and
 * returns its answer. The connection calls pass 0 as the last argument and the drawing launches
 * pass 1, so the two groups don't share one success value.
 */
#include "conduvia/IConduvia.h"
#include "conduvia/conduviaCalls.h"

using conduviaArgs::join;

int IConduvia::ConnectToQM(IQmlHost* host, int reserved, int flag) {
    return conduviaCalls_c::get().call("IConduvia::ConnectToQM", join(host, reserved, flag), 0);
}

int IConduvia::DisConnectToQM() {
    return conduviaCalls_c::get().call("IConduvia::DisConnectToQM", "", 0);
}

int IConduvia::LaunchPipingIsoMetricDrawing(IQmlHost* host) {
    return conduviaCalls_c::get().call("IConduvia::LaunchPipingIsoMetricDrawing", join(host), 1);
}

int IConduvia::LaunchTubingIsoMetricDrawing(IQmlHost* host) {
    return conduviaCalls_c::get().call("IConduvia::LaunchTubingIsoMetricDrawing", join(host), 1);
}
