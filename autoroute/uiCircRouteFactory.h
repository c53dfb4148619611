#pragma once
#include "autoroute/uiAutoRouteFactory.h"

// Generators of routes of round section: orthogonal, flexible (not for
// piping) and shortest.
class QMLAPI uiCircRouteFactory : public uiAutoRouteFactory {
public:
    uiCircRouteFactory(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc);
    ~uiCircRouteFactory() override;
    uiAutoRouteGenerator* getOrthRoute() override;
    uiAutoRouteGenerator* getFlexRoute() override;
    // Made without documents.
    uiAutoRouteGenerator* getShortestRoute() override;
};
