#pragma once
#include "autoroute/uiCircOrthRoute.h"

// Legs along Z, then X, then Y.
class QMLAPI uiOrthRouteZXY : public uiCircOrthRoute {
public:
    uiOrthRouteZXY(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc);
    ~uiOrthRouteZXY() override;
    int getIntermediatePoints() override;
};
