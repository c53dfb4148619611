#pragma once
#include "autoroute/uiCircOrthRoute.h"

// Legs along Y, then X, then Z.
class QMLAPI uiOrthRouteYXZ : public uiCircOrthRoute {
public:
    uiOrthRouteYXZ(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc);
    ~uiOrthRouteYXZ() override;
    int getIntermediatePoints() override;
};
