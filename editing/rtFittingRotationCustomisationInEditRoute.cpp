/*
 * Carries the route sketch through a rotation drag. Init finds the dragged fittings and refuses
 * cases that cannot turn; each step gathers the geometry to free, marks what turns, pastes and
 * turns copies of it, puts relations back and solves. A refused solve undoes the sketch and resets
 * m_edit.dragXform to the identity, by which applyFinalXform tells that the turn failed. The
 * subclasses hook in through collectDragPoints and restoreDetachedConstraints.
 */
#include "editing/rtFittingRotationCustomisationInEditRoute.h"
#include "editing/rtFittingDragIds.h"
#include "model/moComponent.h"
#include "routing/moFabRouteCompFactory.h"
#include "routing/moFabricatedRoute.h"
#include "routing/rtFittingMoveHelper.h"
#include "sketch/sgSketch.h"
#include "ui/skUndoObject.h"

#include <memory>
#include <utility>
#include <vector>

IMPLEMENT_DYNAMIC(rtFittingRotationCustomisationInEditRoute_c, rouiFittingRotationCustomisation_c)

rtFittingRotationCustomisationInEditRoute_c::rtFittingRotationCustomisationInEditRoute_c(moComponent_c* owner,
                                                                                         const sgEntHandle* axis)
    : rouiFittingRotationCustomisation_c(owner, axis) {}

int rtFittingRotationCustomisationInEditRoute_c::initForComponent(moComponent_c* dragged, unsigned int* messageId) {
    // Called for what it sets up; its verdict is not used, and the tests below decide.
    int bound = rouiFittingRotationCustomisation_c::initForComponent(dragged, messageId);
    (void)bound;
    m_edit.draggedFittings.RemoveAll();
    rtFittingMoveHelper_c::findFittings(route, dragged, &m_edit.draggedFittings);
    // Tested before the mates, so an in-line fitting that also has mates is reported as in-line.
    bool inLine = draggedFitting && draggedFitting->isInLineFitting();
    if (inLine) {
        if (messageId) *messageId = msgInLineFittingRotation;
        return 0;
    }
    if (dragged && dragged->getMates(nullptr, 0)) {
        if (messageId) *messageId = msgComponentHasMates;
        return 0;
    }
    return 1;
}

int rtFittingRotationCustomisationInEditRoute_c::initForSecondComponent(moComponent_c* second,
                                                                        unsigned int* messageId) {
    rouiFittingRotationCustomisation_c::initForSecondComponent(second, messageId);
    // Fills pathSegmentIds, which the steps read.
    return rtInEditDrag::initSecond(route, draggedFitting, secondFitting, second, &m_edit.pathSegmentIds, messageId);
}

int rtFittingRotationCustomisationInEditRoute_c::canMoveFitting(moFabRouteCompFactory_c* fitting, moFabricatedRoute_c*,
                                                                sgSketch*, unsigned int* messageId) {
    return rtInEditDrag::canMoveFitting(fitting, messageId);
}

void rtFittingRotationCustomisationInEditRoute_c::getDraggedFittings(suObList* out) {
    rtInEditDrag::appendAll(out, m_edit.draggedFittings);
}

void rtFittingRotationCustomisationInEditRoute_c::getDetachedFittings(suObList* out) {
    rtInEditDrag::appendAll(out, m_edit.detachedFittings);
}

void rtFittingRotationCustomisationInEditRoute_c::rebindFittings() {
    rouiFittingRotationCustomisation_c::rebindFittings();
    // The list borrows its fittings, so it is emptied without deleting them and filled from the
    // route as it is now.
    m_edit.draggedFittings.RemoveAll();
    rtFittingMoveHelper_c::findFittings(route, m_dragged, &m_edit.draggedFittings);
}

int rtFittingRotationCustomisationInEditRoute_c::applyFinalXform(const mgXform_c& final) {
    // The route sketch's own placement is the identity here.
    m_edit.dragXform = final;
    // The step ignores its argument and turns by m_edit.dragXform, so the field has to be set
    // first. A refused turn leaves the identity there, and the comparison below then gives 0
    // unless final was the identity itself.
    updateDragXform(m_edit.dragXform);
    // A turn taken back leaves the drag without its transform.
    return m_edit.dragXform.equals(final, -1.0) ? 1 : 0;
}

void rtFittingRotationCustomisationInEditRoute_c::onDragEnd() {
    // The split lines are owned copies and are deleted; the two fitting lists only borrow and are
    // just emptied.
    m_edit.splitLines.deleteAll();
    m_edit.detachedFittings.RemoveAll();
    m_edit.draggedFittings.RemoveAll();
}

void rtFittingRotationCustomisationInEditRoute_c::updateDragXform(mgXform_c&) {
    if (!draggedFitting || !routeSketch) return;
    // A turn the solver cannot make (a held point would move, a line would
    // turn round) is taken back whole: sketch and carried fittings.
    std::unique_ptr<skUndoObject> guard(
        getDocument() ? new skUndoObject(getDocument(), routeSketch, kRoutingInternalDrag, 0, nullptr, 1) : nullptr);
    // The undo object is made for the sketch, so the placements of components moved below are kept
    // here to be put back by hand.
    std::vector<std::pair<moComponent_c*, mgXform_c>> carried;
    rtFittingMoveHelper_c helper;
    helper.setRouteSegmentsForMultipleSelection(m_edit.pathSegmentIds);
    suObList all(10);
    rtInEditDrag::appendAll(&all, m_edit.draggedFittings);
    rtInEditDrag::appendAll(&all, m_edit.detachedFittings);
    suDynamicArray<sgEntHandle> toFree;
    suObList dragList(10);
    for (POSITION pos = all.GetHeadPosition(); pos;) {
        auto* f = static_cast<moFabRouteCompFactory_c*>(all.GetNext(pos));
        if (!f) continue;
        std::unique_ptr<sgPointHandle> p(f->getRoutePoint());
        // The relations are consulted first; collectDragPoints steps in when they yield nothing,
        // when there is no route point, or when the fitting follows the drag.
        if (draggedFitting->isInLineFitting()) {
            // A fitting whose point has no relations brings its own geometry.
            if (draggedFitting->isFollowingDrag() || !p || !rtInEditDrag::gatherFromRelations(*p, &toFree))
                collectDragPoints(f, &toFree);
        }
        if (p) {
            toFree.add(*p);
            // A clone, because the handle is freed at the end of this pass while the list is
            // needed until the drag has been cleaned up.
            dragList.AddTail(p->clone());
        }
    }
    for (POSITION pos = m_edit.detachedFittings.GetHeadPosition(); pos;) {
        auto* f = static_cast<moFabRouteCompFactory_c*>(m_edit.detachedFittings.GetNext(pos));
        // The dragged and second fittings' components are not touched here; just the others
        // detached with them are turned.
        if (f != secondFitting && f != draggedFitting && f->getComponent()) {
            carried.emplace_back(f->getComponent(), f->getComponent()->getTransform());
            f->getComponent()->setTransform(f->getComponent()->getTransform() * m_edit.dragXform);
        }
    }
    // A split line turns with the drag where it meets a fitting that turns
    // with it. The piece a cut left with the route's rest stays: turned, it
    // would drag the rest along instead of leaving the cut for the
    // connection splines; the piece the cut left at the fitting turns in
    // its place.
    for (POSITION pos = m_edit.splitLines.GetHeadPosition(); pos;) {
        auto* l = static_cast<sgEntHandle*>(m_edit.splitLines.GetNext(pos));
        // Freed whether or not it turns, so that a line left behind does not hold the fitting
        // through its relations.
        toFree.add(*l);
        if (rtInEditDrag::meetsMovingFitting(route, *l, all, secondFitting)) {
            routeSketch->markEntity(*l, 1);
            continue;
        }
        const sgEntHandle piece = rtInEditDrag::pieceAtMovingFitting(*l, all);
        // A piece that is itself in the split list is dealt with on its own pass and is not marked
        // again here.
        if (piece.isValid() && !rtInEditDrag::containsEntity(m_edit.splitLines, piece)) {
            routeSketch->markEntity(piece, 1);
            toFree.add(piece);
        }
    }
    // The marks must be complete by now, since the copies are made from them.
    rtInEditDrag::pasteMarked(routeSketch);
    rtInEditDrag::release(route, toFree);
    // The relations go back after the release, which would otherwise take them away again, and
    // before the solve, which has to respect them.
    restoreDetachedFittingConstraints();
    restoreDetachedConstraints();
    // The copies have to be turned before cleanAfterPaste closes the paste.
    rtInEditDrag::carryPasteCopies(routeSketch, m_edit.dragXform);
    routeSketch->cleanAfterPaste(0);
    routeSketch->setupDrag(&dragList, 0, 1);
    routeSketch->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
    // The first solve runs before this restoring; the second brings these relations in, and the
    // status is read after it.
    restoreAllFittingConstraints();
    routeSketch->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
    const int status = routeSketch->cleanupDrag(1, 1, 0.0);
    routeSketch->clearAllSolverObjects(1);
    dragList.deleteAll();
    // Status 2 or 3 takes the turn back. Without a document there is no guard, and the sketch
    // stays as the solver left it.
    if (guard && (status == 2 || status == 3)) {
        guard->undo();
        for (const auto& [comp, x] : carried) comp->setTransform(x);
        // Looked up again, so that the dragged fittings are not used through pointers from before
        // the undo.
        rebindFittings();
        m_edit.dragXform = mgXform_c();
        return;
    }
    // Done after the solve, so that the fitting is updated and aligned from the sketch as it now
    // stands.
    if (draggedFitting->isInLineFitting()) {
        draggedFitting->updateInLineFitting(1);
        draggedFitting->alignInLineFitting();
    }
    rtInEditDrag::placeMoveManipulator(getDocument(), draggedFitting);
    // Set for an accepted turn alone; a refused one has returned above.
    sketchChanged = 1;
}
