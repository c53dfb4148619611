// The route's list of connections a fitting drag cut apart, and its update
// at the end of a drag.
#include "log/hostLog.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgEntHandle.h"

#include <string>

namespace {
int (*g_updateHook)(moFabricatedRoute_c*) = nullptr;
}

int moFabricatedRoute_c::addToConnectioListForFittingRotation(
    const std::vector<std::pair<sgPointHandle, sgPointHandle>>& pairs) {
    int added = 0;
    for (const auto& [a, b] : pairs) {
        if (!a.isValid() || !b.isValid() || a.getIndex() == b.getIndex()) continue;
        bool listed = false;
        for (const auto& [x, y] : m_fittingPairs)
            listed = listed || (x == a.getIndex() && y == b.getIndex()) || (x == b.getIndex() && y == a.getIndex());
        if (listed) continue;
        addConnectionForFittingRotation(a.getIndex(), b.getIndex());
        ++added;
    }
    return added;
}

int moFabricatedRoute_c::updateRoute(int, int, int) {
    hostLogLine("route updated");
    return g_updateHook ? g_updateHook(this) : 1;
}

void moFabricatedRoute_c::setRouteUpdateHook(int (*hook)(moFabricatedRoute_c*)) {
    g_updateHook = hook;
}

void moFabricatedRoute_c::onUpdateEngine(void*) {
    hostLogLine("route update engine");
}

int moFabricatedRoute_c::iModifyRouteSegmentsForFixedLength(const sgEntHandle* point, int, int) {
    if (!point || !point->isValid()) return 0;
    hostLogLine("route fixed lengths applied " + std::to_string(point->getIndex()));
    return 1;
}
