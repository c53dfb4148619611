#pragma once
#include "autoroute/uiFlexRoute.h"

// A ribbon cable: a two-point spline handed to the route's ribbon-cable
// manager.
class QMLAPI uiRectFlexRoute : public uiFlexRoute {
public:
    uiRectFlexRoute(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc);
    ~uiRectFlexRoute() override;
    // correctBendRadius is not read.
    int generate(sgPointHandle* start, sgPointHandle* end, bool correctBendRadius) override;
};
