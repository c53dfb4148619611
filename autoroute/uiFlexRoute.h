#pragma once
#include "autoroute/uiAutoRouteGenerator.h"

// Base of the generators that lay one spline (tubes, cables).
class QMLAPI uiFlexRoute : public uiAutoRouteGenerator {
public:
    uiFlexRoute(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc);
    ~uiFlexRoute() override;
    int isFlexible() override;
};
