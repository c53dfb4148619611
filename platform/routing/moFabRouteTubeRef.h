#pragma once
#include "routing/moFabRouteCompFactory.h"

// A tube or covering of the route.
class QMLAPI moFabRouteTubeRef_c : public moFabRouteCompFactory_c {
    DECLARE_DYNAMIC(moFabRouteTubeRef_c)
public:
    moFabRouteTubeRef_c(moFabricatedRoute_c* route, moComponent_c* comp) : moFabRouteCompFactory_c(route, comp) {}
};
