#pragma once
#include "autoroute/uiCircOrthRoute.h"

// Legs along Z, then Y, then X.
class QMLAPI uiOrthRouteZYX : public uiCircOrthRoute {
public:
    uiOrthRouteZYX(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc);
    ~uiOrthRouteZYX() override;
    int getIntermediatePoints() override;
};
