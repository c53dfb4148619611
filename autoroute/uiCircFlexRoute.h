#pragma once
#include "autoroute/uiFlexRoute.h"

#include <memory>

// One spline for a tube or a round cable: along a guideline drawn between
// the two points and tangent to their port geometry, or (direct mode) a
// plain two-point spline whose ends are then made tangent to the port lines.
class QMLAPI uiCircFlexRoute : public uiFlexRoute {
public:
    uiCircFlexRoute(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc);
    ~uiCircFlexRoute() override;

    // 1 with the spline in getCreatedSpline, or 0. With correctBendRadius
    // a two-point spline has its bend-radius faults corrected.
    int generate(sgPointHandle* start, sgPointHandle* end, bool correctBendRadius) override;
    // The spline of the last generate; null when it made none. The generator
    // keeps it until the next generate or its end: copy it to keep it.
    sgSplineHandle* getCreatedSpline() const { return createdSpline.get(); }

private:
    std::unique_ptr<sgSplineHandle> createdSpline;
};
