#pragma once
#include "autoroute/uiOrthRoute.h"

// Three legs along the sketch axes from the start to the end point, each
// bend (those into the two port lines too) filleted at the bend radius. The
// order classes say in which order the axes are taken; this class on its
// own has no order and fails to generate.
class QMLAPI uiCircOrthRoute : public uiOrthRoute {
public:
    uiCircOrthRoute(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc);
    ~uiCircOrthRoute() override;

    // From the segment's start point to its end point.
    int generate(sgSegmentHandle* segment) override;
    // correctBendRadius is not read.
    int generate(sgPointHandle* start, sgPointHandle* end, bool correctBendRadius) override;
    // 1 when the layout in the corners can be built.
    virtual int checkIntermediatePoints();

protected:
    // Corners of the layout whose legs follow the axes in this order
    // (0 X, 1 Y, 2 Z); answers 1.
    int layCorners(int first, int second, int third);
};
