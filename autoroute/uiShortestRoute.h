#pragma once
#include "autoroute/uiAutoRouteGenerator.h"

// Base of the generators that join the two points by one straight line.
class QMLAPI uiShortestRoute : public uiAutoRouteGenerator {
public:
    uiShortestRoute(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc);
    // Without documents: it cannot generate until it has them.
    uiShortestRoute();
    ~uiShortestRoute() override;
};
