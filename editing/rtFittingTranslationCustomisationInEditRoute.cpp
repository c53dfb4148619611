/*
 * Carries the route sketch through a translation drag. Each step records its transform, takes a
 * watch of the sketch, sorts the geometry at the fittings into freed and marked, moves detached
 * components, then pastes, drags and solves. If the solver or the watch refuses, sketch and
 * components go back and a shorter step up to the bound may be tried; the caller learns of it
 * because proposed is rewritten. Subclasses cut lines beforehand and hook in through
 * collectDragPoints and restoreDetachedConstraints. The end of the drag drops the lists, restores
 * all relations and updates the route.
 */
#include "editing/rtFittingTranslationCustomisationInEditRoute.h"
#include "editing/rouiFittingDrivingStateSuppressor.h"
#include "editing/rtFittingDragIds.h"
#include "model/moComponent.h"
#include "model/moUpdateEngine.h"
#include "routeservices/isNotConstructionGeometry.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtFittingMoveHelper.h"
#include "sketch/sgKeptState.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "ui/skUndoObject.h"

#include <algorithm>
#include <memory>

namespace {
// The description the host gives the end points of an olet's construction
// line; compared without case.
constexpr const wchar_t* kOletConstructionLine = L"OLet_ConstructionLine";

bool isOletConstructionPoint(const sgPointHandle& p) {
    // Validity is tested first, so no description is asked of an invalid point.
    return p.isValid() && sgGetDescription(p).CompareNoCase(kOletConstructionLine) == 0;
}
}  // namespace

IMPLEMENT_DYNAMIC(rtFittingTranslationCustomisationInEditRoute_c, rouiFittingTranslationCustomisation_c)

rtFittingTranslationCustomisationInEditRoute_c::rtFittingTranslationCustomisationInEditRoute_c(moComponent_c* owner)
    : rouiFittingTranslationCustomisation_c(owner) {}

int rtFittingTranslationCustomisationInEditRoute_c::initForComponent(moComponent_c* dragged, unsigned int* messageId) {
    if (dragged) startXform = dragged->getTransform();
    // The base result is not used; only the mates test below can refuse.
    rouiFittingTranslationCustomisation_c::initForComponent(dragged, messageId);
    m_edit.draggedFittings.RemoveAll();
    rtFittingMoveHelper_c::findFittings(route, dragged, &m_edit.draggedFittings);
    bool inLine = draggedFitting && draggedFitting->isInLineFitting();
    // An in-line fitting may be moved in spite of mates, whereas the rotation class refuses
    // in-line fittings altogether.
    if (!inLine && dragged && dragged->getMates(nullptr, 0)) {
        if (messageId) *messageId = msgComponentHasMates;
        return 0;
    }
    return 1;
}

int rtFittingTranslationCustomisationInEditRoute_c::initForSecondComponent(moComponent_c* second,
                                                                           unsigned int* messageId) {
    rouiFittingTranslationCustomisation_c::initForSecondComponent(second, messageId);
    return rtInEditDrag::initSecond(route, draggedFitting, secondFitting, second, &m_edit.pathSegmentIds, messageId);
}

int rtFittingTranslationCustomisationInEditRoute_c::canMoveFitting(moFabRouteCompFactory_c* fitting,
                                                                   moFabricatedRoute_c*, sgSketch*,
                                                                   unsigned int* messageId) {
    return rtInEditDrag::canMoveFitting(fitting, messageId);
}

void rtFittingTranslationCustomisationInEditRoute_c::getDraggedFittings(suObList* out) {
    rtInEditDrag::appendAll(out, m_edit.draggedFittings);
}

void rtFittingTranslationCustomisationInEditRoute_c::getDetachedFittings(suObList* out) {
    rtInEditDrag::appendAll(out, m_edit.detachedFittings);
}

void rtFittingTranslationCustomisationInEditRoute_c::rebindFittings() {
    rouiFittingTranslationCustomisation_c::rebindFittings();
    m_edit.draggedFittings.RemoveAll();
    rtFittingMoveHelper_c::findFittings(route, m_dragged, &m_edit.draggedFittings);
}

int rtFittingTranslationCustomisationInEditRoute_c::updateDragXformAlt(mgXform_c& proposed) {
    // The result is 0 whatever happens; a refused or shortened step shows in proposed, which is
    // passed by reference.
    updateDragXform(proposed);
    return 0;
}

int rtFittingTranslationCustomisationInEditRoute_c::applyFinalXform(const mgXform_c& final) {
    // Just records the transform and reports success. Unlike the rotation class it runs no step
    // here.
    m_edit.dragXform = final;
    return 1;
}

void rtFittingTranslationCustomisationInEditRoute_c::updateDragXform(mgXform_c& proposed) {
    m_edit.dragXform = proposed;
    // A step without translation leaves the sketch alone, though its transform has already been
    // stored. Past this point the translation is not zero, which the ray direction below relies
    // on.
    if (!draggedFitting || proposed.getTranslation().isZero()) return;
    if (!routeSketch) return;
    // The step is taken back whole when the solver cannot make it, when a
    // fitting that does not move with the drag would leave its place, or
    // when a line at the fitting turns round (past its far end or a stop
    // point): the component then stays where it was.
    std::unique_ptr<skUndoObject> guard(
        getDocument() ? new skUndoObject(getDocument(), routeSketch, kRoutingInternalDrag, 0, nullptr, 1) : nullptr);
    suObList moving(10);
    rtInEditDrag::appendAll(&moving, m_edit.draggedFittings);
    rtInEditDrag::appendAll(&moving, m_edit.detachedFittings);
    // Taken before anything is changed, because stepKept compares the solved sketch with this
    // state.
    const rtInEditDrag::stepWatch_s watch = rtInEditDrag::watchStep(route, moving, draggedFitting);
    suObList dragList(10);
    suDynamicArray<sgEntHandle> toFree;
    mgPoint_c P;
    mgXform_c xf;
    // The point and the shift are declared outside the loop on purpose: the values of the last
    // fitting handled become the target of the drag below.
    for (POSITION pos = m_edit.draggedFittings.GetHeadPosition(); pos;) {
        auto* f = static_cast<moFabRouteCompFactory_c*>(m_edit.draggedFittings.GetNext(pos));
        // Where the host puts the component with this step, from where it was.
        mgVector_c t = f->getComponent() ? (f->getComponent()->getTransform() * proposed).getTranslation() -
                                               f->getComponent()->getTransform().getTranslation()
                                         : proposed.getTranslation();
        xf = mgXform_c::translation(t);
        if (!draggedFitting || !route || !routeSketch) break;
        flagTubesAtFittingPoint();
        std::unique_ptr<sgPointHandle> p(f->getRoutePoint(&P));
        if (!getDocument()) break;
        // Ends the gathering, not the step: what earlier fittings have added is still freed and
        // dragged.
        if (!p) break;
        // A clone, as the list outlives the handle; it is deleted after the solve.
        dragList.AddTail(p->clone());
        suDynamicArray<sgEntHandle> gathered;
        if (f->isInLineFitting()) {
            // Relations are tried first. A fitting that follows the drag, or whose relations yield
            // nothing, brings its own geometry instead.
            if (f->isFollowingDrag() || !rtInEditDrag::gatherFromRelations(*p, &gathered))
                collectDragPoints(f, &gathered);
        } else gathered.add(*p);
        for (const sgEntHandle& e : gathered) {
            // A fitting that is not in-line gathers just its route point, so this skips everything
            // it has; that point is already in the drag list.
            if (e.getType() == sgEntHandle::typePoint || !e.isValid()) continue;
            sgSegmentHandle seg(e);
            sgPointHandle S = seg.getStartPointHandle(), E = seg.getEndPointHandle();
            int sub = route->getRouteSubTypeForSketchEntity(&e);
            bool subOk = sub == 20 || sub == 2;
            // The end away from the fitting's route point.
            sgPointHandle F = S.isSame(*p) ? E : S;
            // Lines of other subtypes, or without a valid far end, are not tested for what sits
            // there. For an in-line fitting they lose their display dimensions, which could
            // otherwise hold the fitting in place.
            if (!subOk || !F.isValid()) {
                if (f->isInLineFitting()) rtFittingMoveHelper_c::deleteDisplayDimConstraints(e);
                else {
                    toFree.add(e);
                    toFree.add(S);
                    toFree.add(E);
                    routeSketch->markEntity(e, 1);
                }
                continue;
            }
            bool held;
            moFabRouteFittingRef_c* at = route->findFitting(&F, 1);
            // A fitting at the far end counts as held when it is the second one or has been
            // detached, since it then goes along with the drag. One whose component is following
            // is treated as if no fitting were there, and the other lines at the point decide.
            if (at && !at->isComponentFollowing())
                held = at == secondFitting || rtInEditDrag::contains(m_edit.detachedFittings, at);
            else {
                suDynamicArray<sgEntHandle> users;
                F.getEntitiesUsingPoint(-1, 0, isNotConstructionGeometry, &users);
                // A loose far end, used by this line alone, stays held and is left as it is. With
                // one other line there, it is held just when that line is a split one.
                held = true;
                for (const sgEntHandle& u : users)
                    if (u != e) held = rtInEditDrag::containsEntity(m_edit.splitLines, u);
            }
            if (!held) {
                // A far end that is not held is marked and freed, so that the line can change its
                // length while its neighbour there stays connected.
                routeSketch->markEntity(F, 1);
                if (F.getPointType() != 1) F.setType(1);
                toFree.add(F);
            }
        }
    }
    // Old placements of the components moved here, put back by hand if the step is refused, since
    // the undo object is made for the sketch.
    std::vector<std::pair<moComponent_c*, mgXform_c>> carried;
    for (POSITION pos = m_edit.detachedFittings.GetHeadPosition(); pos;) {
        auto* f = static_cast<moFabRouteCompFactory_c*>(m_edit.detachedFittings.GetNext(pos));
        // The dragged and second fittings are left out; their components are not placed by this
        // loop.
        if (f != secondFitting && f != draggedFitting && f->getComponent()) {
            carried.emplace_back(f->getComponent(), f->getComponent()->getTransform());
            f->getComponent()->setTransform(f->getComponent()->getTransform() * m_edit.dragXform);
        }
    }
    // A split line whose far end goes with the drag is carried whole;
    // otherwise only the detached fitting's point is. A split line that
    // meets no fitting moving with the drag (the piece a cut left with the
    // route's rest) is not carried: it would pull the rest along with the
    // fitting instead of leaving the cut for the connection splines.
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    for (POSITION pos = m_edit.splitLines.GetHeadPosition(); pos;) {
        auto* l = static_cast<sgEntHandle*>(m_edit.splitLines.GetNext(pos));
        // Null when the line meets no detached fitting; the line is then freed, and its far end
        // counts as held below.
        moFabRouteCompFactory_c* f = rtFittingMoveHelper_c::findFittingForEntity(&m_edit.detachedFittings, *l);
        // A line aligned with the step keeps its relations; any other split line is freed.
        if (!(f && rtFittingMoveHelper_c::isAlignedWithEntity(f, *l, m_edit.dragXform))) toFree.add(*l);
        if (!l->isValid() || l->getType() != sgEntHandle::typeLine) continue;
        const sgSegmentHandle seg(*l);
        const sgPointHandle S = seg.getStartPointHandle(), E = seg.getEndPointHandle();
        std::unique_ptr<sgPointHandle> q(f ? f->getRoutePoint() : nullptr);
        // Stays invalid when no detached fitting was found, which skips the far end test.
        const sgPointHandle F = !q ? sgPointHandle() : S.isSame(*q) ? E : S;
        bool held = true;
        if (q && F.isValid()) {
            moFabRouteFittingRef_c* at = route->findFitting(&F, 1);
            // Held when the far end has no fitting, or one that goes along. Other lines at that
            // point then take over the answer; if the split line is alone there, the fitting's
            // answer stands.
            held = !at || at == secondFitting || rtInEditDrag::contains(m_edit.detachedFittings, at);
            suDynamicArray<sgEntHandle> users;
            F.getEntitiesUsingPoint(-1, 0, isNotConstructionGeometry, &users);
            for (const sgEntHandle& u : users)
                if (u != *l) held = rtInEditDrag::containsEntity(m_edit.splitLines, u);
        }
        const unsigned id = map ? map->getSegmentID(l) : moBaseRouteProperty_c::kNoSegment;
        // With two components selected the path between them limits what is marked. A line off the
        // path gets no mark, yet it may already have been freed above. An empty list sets no
        // limit.
        if (!m_edit.pathSegmentIds.empty() &&
            std::find(m_edit.pathSegmentIds.begin(), m_edit.pathSegmentIds.end(), id) == m_edit.pathSegmentIds.end())
            continue;
        // For example, a split line with a fitting at its far end that is neither detached nor the
        // second one, and no other line there, is not held: just the near point is marked and the
        // line stretches. If the far fitting is detached, the line is marked whole.
        if (!held) {
            if (q) routeSketch->markEntity(*q, 1);
        } else if (rtInEditDrag::meetsMovingFitting(route, *l, moving, secondFitting)) {
            routeSketch->markEntity(*l, 1);
        }
    }
    // Release comes first and restoring second, or the relations put back would be freed again.
    // Both come before the paste here, while the rotation step pastes first.
    rtInEditDrag::release(route, toFree);
    restoreDetachedFittingConstraints();
    restoreDetachedConstraints();
    rtInEditDrag::pasteMarked(routeSketch);
    // Moves the pasted copies by this step, and must do so before cleanAfterPaste closes the
    // paste.
    rtInEditDrag::carryPasteCopies(routeSketch, m_edit.dragXform, route, &moving);
    routeSketch->cleanAfterPaste(0);
    // Stays 0 when the drag cannot be set up or the ray drag fails; the watch alone then decides
    // whether the step is kept.
    int status = 0;
    // Each call runs only if the one before it succeeded. The ray goes through the target point at
    // right angles to the step; a ray along the step would not fix how far along it the point
    // should go.
    if (routeSketch->setupDrag(&dragList, 0, 1) &&
        routeSketch->doDrag3dByRay(P * xf, m_edit.dragXform.getTranslation().anyUnitNormal(0)))
        status = routeSketch->cleanupDrag(1, 1, 0.0);
    routeSketch->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
    dragList.deleteAll();
    // Refused on status 2 or 3, or when the watch finds that something which had to stay has moved
    // or turned round. Without a document there is no guard, and the result is kept as it is.
    if (guard && (status == 2 || status == 3 || !rtInEditDrag::stepKept(watch, routeSketch))) {
        routeSketch->endDrag();
        guard->undo();
        // Closed before the retry below, which opens an undo object of its own on the same sketch.
        guard.reset();
        for (const auto& [comp, x] : carried) comp->setTransform(x);
        rebindFittings();
        // Copied first, because proposed is reset to the identity to tell the caller that nothing
        // moved, while stepToBound still needs the step that failed.
        const mgXform_c refused = proposed;
        proposed = mgXform_c();
        m_edit.dragXform = proposed;
        // A step past the bound of the runs goes as far as the bound.
        if (stepToBound(watch, refused, &proposed)) {
            // Set for the length of the nested step, so that it can be told from one proposed by
            // the user.
            m_toBound = true;
            // A virtual call, so a bounded fitting cuts its lines again for the shorter step.
            // Proposed is passed on by reference and returns to the caller with what the retry
            // made of it.
            updateDragXform(proposed);
            m_toBound = false;
        }
        return;
    }
    // Runs on accepted steps alone, after the solve, so that the fitting is aligned to the lines
    // as they now lie.
    if (draggedFitting->isInLineFitting()) {
        draggedFitting->updateInLineFitting(1);
        draggedFitting->alignInLineFitting();
    }
    rtInEditDrag::placeMoveManipulator(getDocument(), draggedFitting);
    sketchChanged = 1;
}

void rtFittingTranslationCustomisationInEditRoute_c::onDragEnd() {
    if (!route || !routeSketch) return;
    moFabRouteCompFactory_c* olet = nullptr;
    for (POSITION pos = m_edit.draggedFittings.GetHeadPosition(); pos;) {
        auto* f = static_cast<moFabRouteCompFactory_c*>(m_edit.draggedFittings.GetNext(pos));
        // Lives for one pass, so driving is suppressed for this fitting and released before the
        // next.
        rouiFittingDrivingStateSuppressor_c suppress(f);
        if (!draggedFitting) break;
        flagTubesAtFittingPoint();
        std::unique_ptr<sgPointHandle> p(f->getRoutePoint());
        if (!getDocument()) break;
        const skUndoObject turn(getDocument(), routeSketch, kRoutingInternalDrag, 0, nullptr, 1);
        if (!p) break;
        // A fitting on an olet's construction line is brought up to it.
        suDynamicArray<sgEntHandle> at;
        p->getEntitiesUsingPoint(sgEntHandle::typeLine, 0, isNotConstructionGeometry, &at);
        for (const sgEntHandle& e : at) {
            const sgSegmentHandle seg(e);
            // Either end may carry the description, as the line can run in either direction.
            if (isOletConstructionPoint(seg.getStartPointHandle()) ||
                isOletConstructionPoint(seg.getEndPointHandle())) {
                // One fitting is remembered; if several lie on such lines, the last one found is
                // aligned at the end.
                olet = f;
                f->updateInLineFitting(1);
            }
        }
    }
    routeSketch->cleanAfterPaste(0);
    // The split lines are owned copies and are deleted, while the detached fittings are only
    // borrowed. The dragged fittings stay listed, unlike in the rotation class.
    m_edit.splitLines.deleteAll();
    m_edit.detachedFittings.RemoveAll();
    // The relations return before the closing solve, so the sketch left behind satisfies them.
    restoreAllFittingConstraints();
    routeSketch->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
    routeSketch->cleanupDrag(1, 1, 0.0);
    routeSketch->clearAllSolverObjects(1);
    moUpdateEngine_c engine;
    // Comes after the solve and the solver's cleanup, so the route is rebuilt from the settled
    // sketch.
    route->onUpdateEngine(&engine);
    if (olet) {
        // Updated a second time, because the solve and the route update since the loop may have
        // moved the line it sits on. Only then are the alignment and the manipulator set.
        olet->updateInLineFitting(1);
        olet->alignInLineFitting();
        rtInEditDrag::placeMoveManipulator(getDocument(), olet);
    }
}
