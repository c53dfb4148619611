#pragma once
#include "autoroute/uiCircOrthRoute.h"

// Legs along Y, then Z, then X.
class QMLAPI uiOrthRouteYZX : public uiCircOrthRoute {
public:
    uiOrthRouteYZX(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc);
    ~uiOrthRouteYZX() override;
    int getIntermediatePoints() override;
};
