#pragma once
#include "app/hostInterfaces.h"
#include "qmlexport.h"

// The route-function library's static entry points: connection to the host
// and isometric drawings.
class QMLAPI IConduvia {
public:
    static int ConnectToQM(IQmlHost* host, int reserved, int flag);
    static int DisConnectToQM();
    static int LaunchPipingIsoMetricDrawing(IQmlHost* host);
    static int LaunchTubingIsoMetricDrawing(IQmlHost* host);
};
