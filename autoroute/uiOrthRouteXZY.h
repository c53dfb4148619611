#pragma once
#include "autoroute/uiCircOrthRoute.h"

// Legs along X, then Z, then Y.
class QMLAPI uiOrthRouteXZY : public uiCircOrthRoute {
public:
    uiOrthRouteXZY(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc);
    ~uiOrthRouteXZY() override;
    int getIntermediatePoints() override;
};
