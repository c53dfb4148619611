#pragma once
#include "autoroute/rtuiRouteCompRats.h"

// Guidelines of a tubing or piping route: the fitting-movement pairs and
// the pipe and tube links of the P&ID line data.
class QMLAPI rtuiPnIDGuidelines_c : public rtuiRouteCompRats_c {
public:
    using rtuiRouteCompRats_c::rtuiRouteCompRats_c;
    void showGuidelines() override;
    // One generateRoute of the running auto-route command with all the
    // guidelines: orthogonal and shortest, flexible first for a tubing
    // route whose guideline ends are flexible.
    int convertToRoute(suObList& guidelines, int routeType) override;
    int shouldReshowGuidelines() override;
    void generatePnIDGuidelines();
};
