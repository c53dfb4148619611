#pragma once
#include "autoroute/uiOrthRoute.h"

// For two ends whose offset lies in a plane of two sketch axes, where three
// legs cannot work: the port lines are joined directly. Where their lines
// meet ahead of both ports, by one fillet; where they meet behind one, by
// two legs parallel to the port lines; parallel port lines by a middle line
// square to both, each port line running on to it; collinear ones by one
// line between their far ends.
class QMLAPI uiCoplanarRoute : public uiOrthRoute {
public:
    uiCoplanarRoute(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc);
    ~uiCoplanarRoute() override;

    // correctBendRadius is not read.
    int generate(sgPointHandle* start, sgPointHandle* end, bool correctBendRadius) override;
    // 1 when the offset has no extent along one of the axes.
    virtual int checkIntermediatePoints();

private:
    // The port line at *end runs on by length along direction: *end and
    // *portLine then name the new end and the line that reaches it. 1 done
    // (also for no length).
    int runOn(sgPointHandle* end, sgLineHandle* portLine, const mgVector_c& direction, double length);
};
