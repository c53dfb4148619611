#pragma once
#include "autoroute/rtuiRouteCompRats.h"

// Guidelines of a route that is neither tubing nor piping (electrical in
// practice): the fitting-movement pairs and the from-to connections still
// to be routed.
class QMLAPI rtuiFromToGuidelines_c : public rtuiRouteCompRats_c {
public:
    using rtuiRouteCompRats_c::rtuiRouteCompRats_c;
    void showGuidelines() override;
    // One generateRoute of the running auto-route command per guideline,
    // with the modes the route type, its sub-type and check box 7345 of
    // the route-extend page choose; the route type argument is not used.
    int convertToRoute(suObList& guidelines, int routeType) override;
    void generateFromToGuidelines();
};
