#pragma once
#include "autoroute/uiAutoRouteFactory.h"

// Generators of ribbon cables: only the flexible one.
class QMLAPI uiRectRouteFactory : public uiAutoRouteFactory {
public:
    uiRectRouteFactory(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc);
    ~uiRectRouteFactory() override;
    uiAutoRouteGenerator* getFlexRoute() override;
};
