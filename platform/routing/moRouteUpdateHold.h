#pragma once
#include "qmlexport.h"

class moFabricatedRoute_c;

// What a route holds back while its updates are suspended: the route
// updates and refreshes asked for meanwhile, and the count of those that
// ran. One per route, made on first use; it goes with the route.
class QMLAPI moRouteUpdateHold_c {
public:
    static moRouteUpdateHold_c& of(const moFabricatedRoute_c* route);
    static void forget(const moFabricatedRoute_c* route);

    int heldUpdates = 0;
    int heldRefreshes = 0;
    int updatesRun = 0;
    int refreshesRun = 0;
};
