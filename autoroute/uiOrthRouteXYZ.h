#pragma once
#include "autoroute/uiCircOrthRoute.h"

// Legs along X, then Y, then Z.
class QMLAPI uiOrthRouteXYZ : public uiCircOrthRoute {
public:
    uiOrthRouteXYZ(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc);
    ~uiOrthRouteXYZ() override;
    int getIntermediatePoints() override;
};
