/*
 * Adds line cutting to the translation drag. A cut is made at the start and before each step, and
 * both write to m_edit, from which the base step takes the split lines and detached fittings it
 * has to carry. The detacher is shared by the cuts, the restoring that the base step asks for, and
 * the connections shown at the end.
 */
#include "editing/rtBoundedFittingTranslationCustomisationInEditRoute.h"
#include "sketch/sgSketch.h"

#include <memory>

IMPLEMENT_DYNAMIC(rtBoundedFittingTranslationCustomisationInEditRoute_c, rtFittingTranslationCustomisationInEditRoute_c)

rtBoundedFittingTranslationCustomisationInEditRoute_c::rtBoundedFittingTranslationCustomisationInEditRoute_c(
    moComponent_c* owner, const suObList* lines)
    : rtFittingTranslationCustomisationInEditRoute_c(owner) {
    rtInEditDrag::addUniqueLines(&boundedLines, lines);
}

rtBoundedFittingTranslationCustomisationInEditRoute_c::~rtBoundedFittingTranslationCustomisationInEditRoute_c() {
    boundedLines.deleteAll();
}

int rtBoundedFittingTranslationCustomisationInEditRoute_c::restoreDetachedConstraints() {
    detacher.restoreConstraints();
    return 0;
}

void rtBoundedFittingTranslationCustomisationInEditRoute_c::onDragStart() {
    rtFittingTranslationCustomisationInEditRoute_c::onDragStart();
    std::unique_ptr<sgEntHandle> start(findFittingRoutePoint(nullptr));
    rtInEditDrag::cutBoundedLinesAtStart(route, &detacher, &m_edit, boundedLines, start.get());
}

void rtBoundedFittingTranslationCustomisationInEditRoute_c::updateDragXform(mgXform_c& proposed) {
    // A step without translation leaves before the cut, so it neither splits a line nor replaces
    // the stored transform.
    if (proposed.getTranslation().isZero()) return;
    // Stored ahead of the base step, which would do it too late: the cut is handed m_edit and must
    // find this step's transform there.
    m_edit.dragXform = proposed;
    detachFittingsFromRoute();
    rtFittingTranslationCustomisationInEditRoute_c::updateDragXform(proposed);
}

void rtBoundedFittingTranslationCustomisationInEditRoute_c::onDragEnd() {
    // Shown before the base end, whose closing solve and route update then take the connections
    // in. The rotation class does it after and has to solve again itself.
    rtInEditDrag::showDetachedConnections(route, &detacher, 0);
    rtFittingTranslationCustomisationInEditRoute_c::onDragEnd();
}

int rtBoundedFittingTranslationCustomisationInEditRoute_c::detachFittingsFromRoute() {
    return rtInEditDrag::cutBoundedLinesAtStep(route, &detacher, &m_edit, &boundedLines, draggedFitting, secondFitting,
                                               false);
}
