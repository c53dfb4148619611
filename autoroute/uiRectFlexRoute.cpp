/*
 * Draws the spline, updates the sketch, then registers the spline; a missing sketch or ribbon
 * manager is skipped and the result is still 1.
 */
#include "autoroute/uiRectFlexRoute.h"
#include "routing/rtmoRibbonCableMgrBase.h"
#include "sketch/sgSketch.h"

#include <memory>

uiRectFlexRoute::uiRectFlexRoute(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc)
    : uiFlexRoute(assemblyDoc, routeDoc) {}

uiRectFlexRoute::~uiRectFlexRoute() = default;

int uiRectFlexRoute::generate(sgPointHandle* start, sgPointHandle* end, bool) {
    if (!start || !end) return 0;
    // This handle is freed on return, so the manager must not keep its address.
    std::unique_ptr<sgSplineHandle> spline(createTwoPointSpline(start, end, 1));
    if (!spline) return 0;
    if (sketch) sketch->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
    if (ribbonCableMgr) {
        ribbonCableMgr->addRibbonSpline(*spline);
        ribbonCableMgr->refresh();
    }
    return 1;
}
