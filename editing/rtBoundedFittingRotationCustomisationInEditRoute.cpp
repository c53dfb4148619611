/*
 * Adds line cutting to the rotation drag. The route is cut when the drag starts and again at each
 * step, before the base step runs, because that step reads the split lines and detached fittings
 * held in m_edit. The base step calls back restoreDetachedConstraints once it has released the
 * relations. One detacher serves the cuts, the restoring and the connections shown at the end.
 */
#include "editing/rtBoundedFittingRotationCustomisationInEditRoute.h"
#include "editing/rouiFittingDrivingStateSuppressor.h"
#include "sketch/sgSketch.h"

#include <memory>

IMPLEMENT_DYNAMIC(rtBoundedFittingRotationCustomisationInEditRoute_c, rtFittingRotationCustomisationInEditRoute_c)

rtBoundedFittingRotationCustomisationInEditRoute_c::rtBoundedFittingRotationCustomisationInEditRoute_c(
    moComponent_c* owner, const sgEntHandle* axis, const suObList* lines)
    : rtFittingRotationCustomisationInEditRoute_c(owner, axis) {
    rtInEditDrag::addUniqueLines(&boundedLines, lines);
}

rtBoundedFittingRotationCustomisationInEditRoute_c::~rtBoundedFittingRotationCustomisationInEditRoute_c() {
    // The list owns its line copies, so they are freed here with the drag object.
    boundedLines.deleteAll();
}

int rtBoundedFittingRotationCustomisationInEditRoute_c::restoreDetachedConstraints() {
    detacher.restoreConstraints();
    return 0;
}

void rtBoundedFittingRotationCustomisationInEditRoute_c::onDragStart() {
    std::unique_ptr<sgEntHandle> start(findFittingRoutePoint(nullptr));
    rtInEditDrag::cutBoundedLinesAtStart(route, &detacher, &m_edit, boundedLines, start.get());
    if (!m_edit.detachedFittings.IsEmpty()) detachFittingsFromRoute();
}

void rtBoundedFittingRotationCustomisationInEditRoute_c::updateDragXform(mgXform_c& proposed) {
    // Stays in force until the method returns, so it covers both the cut and the base step.
    rouiFittingDrivingStateSuppressor_c suppress(draggedFitting);
    detachFittingsFromRoute();
    rtFittingRotationCustomisationInEditRoute_c::updateDragXform(proposed);
}

void rtBoundedFittingRotationCustomisationInEditRoute_c::onDragEnd() {
    rtFittingRotationCustomisationInEditRoute_c::onDragEnd();
    rtInEditDrag::showDetachedConnections(route, &detacher, 1);
    // The base end clears its lists without solving, so the sketch is solved here, once the
    // connections are in place.
    if (routeSketch) routeSketch->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
}

int rtBoundedFittingRotationCustomisationInEditRoute_c::detachFittingsFromRoute() {
    return rtInEditDrag::cutBoundedLinesAtStep(route, &detacher, &m_edit, &boundedLines, draggedFitting, secondFitting,
                                               true);
}
