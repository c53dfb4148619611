/*
 * Supplies the translation step with an electrical fitting's geometry and relations. The base step
 * stores its transform, then calls collectDragPoints, which tests alignment against it and fills
 * the detacher; restoreDetachedConstraints follows after the release and before the sketch is
 * dragged.
 */
#include "editing/rtElectricalFittingTranslationCustomisationInEditRoute.h"
#include "editing/rtElectricalDragPoints.h"
#include "routing/moFabRouteCompFactory.h"

IMPLEMENT_DYNAMIC(rtElectricalFittingTranslationCustomisationInEditRoute_c,
                  rtFittingTranslationCustomisationInEditRoute_c)

rtElectricalFittingTranslationCustomisationInEditRoute_c::rtElectricalFittingTranslationCustomisationInEditRoute_c(
    moComponent_c* owner)
    : rtFittingTranslationCustomisationInEditRoute_c(owner) {}

int rtElectricalFittingTranslationCustomisationInEditRoute_c::restoreDetachedConstraints() {
    detacher.restoreConstraintsWithoutCheckforMoving();
    return 0;
}

void rtElectricalFittingTranslationCustomisationInEditRoute_c::collectDragPoints(moFabRouteCompFactory_c* fitting,
                                                                                 suDynamicArray<sgEntHandle>* points) {
    // The base step passes over the plain points in this result and sorts the lines and splines by
    // route subtype and far end.
    collectElectricalDragPoints(fitting, getDragXform(), electricalDragReach_e::linesAndSplines, &detacher, points);
}
