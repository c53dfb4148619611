#pragma once
#include "routing/moFabRouteInLineSplitFittingRef.h"

// A fitting without connection points that sits in the middle of a route
// segment without splitting it (a part with a reference axis and no route
// point, or several).
class QMLAPI moFabRouteInLineMiddleFittingRef_c : public moFabRouteInLineSplitFittingRef_c {
    DECLARE_DYNAMIC(moFabRouteInLineMiddleFittingRef_c)
public:
    moFabRouteInLineMiddleFittingRef_c(moFabricatedRoute_c* route, moComponent_c* comp, const sgPointHandle* point,
                                       moComponent_c* target, moRoutePoint_c* routePoint)
        : moFabRouteInLineSplitFittingRef_c(route, comp, point, target, routePoint) {}
    moFabRouteFittingRef_c* clone() const override;
};
