#pragma once
#include "autoroute/uiShortestRoute.h"

// One straight line from the start to the end point, filleted into both
// port lines at the bend radius.
class QMLAPI uiCircShortestRoute : public uiShortestRoute {
public:
    uiCircShortestRoute(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc);
    uiCircShortestRoute();
    ~uiCircShortestRoute() override;
    // correctBendRadius is not read. 0 without documents.
    int generate(sgPointHandle* start, sgPointHandle* end, bool correctBendRadius) override;
};
