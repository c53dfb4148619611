// A component's own alignment with the route sketch of its route.
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moRouteAssembly.h"

int moComponent_c::alignWithSketch() {
    if (!isRouteAssembly(parent())) return 0;
    m_alignedWithSketch = 1;
    hostLogLine("component aligned with sketch " + toUtf8(name().str()));
    return 1;
}
