/*
 * Supplies the rotation step with an electrical fitting's geometry and relations. The base step
 * calls collectDragPoints while gathering, which fills the detacher, then releases the geometry
 * and calls restoreDetachedConstraints before it solves, so the relations are registered before
 * they are released.
 */
#include "editing/rtElectricalFittingRotationCustomisationInEditRoute.h"
#include "editing/rtElectricalDragPoints.h"
#include "routing/moFabRouteCompFactory.h"

IMPLEMENT_DYNAMIC(rtElectricalFittingRotationCustomisationInEditRoute_c, rtFittingRotationCustomisationInEditRoute_c)

rtElectricalFittingRotationCustomisationInEditRoute_c::rtElectricalFittingRotationCustomisationInEditRoute_c(
    moComponent_c* owner, const sgEntHandle* axis)
    : rtFittingRotationCustomisationInEditRoute_c(owner, axis) {}

int rtElectricalFittingRotationCustomisationInEditRoute_c::restoreDetachedConstraints() {
    detacher.restoreConstraintsWithoutCheckforMoving();
    return 0;
}

void rtElectricalFittingRotationCustomisationInEditRoute_c::collectDragPoints(moFabRouteCompFactory_c* fitting,
                                                                              suDynamicArray<sgEntHandle>* points) {
    // getDragXform gives the transform of the current step, against which alignment is tested.
    collectElectricalDragPoints(fitting, getDragXform(), electricalDragReach_e::linesOnly, &detacher, points);
}
