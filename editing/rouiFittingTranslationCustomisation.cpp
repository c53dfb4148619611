#include "editing/rouiFittingTranslationCustomisation.h"
#include "editing/rouiFittingDrivingStateSuppressor.h"
#include "editing/rtFittingDragIds.h"
#include "editing/rtInEditDragSteps.h"
#include "routeservices/isNotConstructionGeometry.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/rtmoCanMoveFitting.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "ui/skUndoObject.h"

#include <memory>
#include <vector>

IMPLEMENT_DYNAMIC(rouiFittingTranslationCustomisation_c, rouiFittingMoveCustomisation_c)

rouiFittingTranslationCustomisation_c::rouiFittingTranslationCustomisation_c(moComponent_c* owner)
    : rouiFittingMoveCustomisation_c(owner) {}

rouiFittingTranslationCustomisation_c::~rouiFittingTranslationCustomisation_c() {
    delete stepUndoGuard;
    delete lastAppliedXform;
}

int rouiFittingTranslationCustomisation_c::canMoveFitting(moFabRouteCompFactory_c* fitting, moFabricatedRoute_c*,
                                                          sgSketch*, unsigned int* messageId) {
    if (!fitting) return 0;
    bool ok = fitting->canBeTranslated() == rtmoCanMoveFitting;
    if (messageId) *messageId = ok ? 0 : msgFittingCannotMove;
    return ok ? 1 : 0;
}

sgPointHandle* rouiFittingTranslationCustomisation_c::findLineFarEnd(const sgEntHandle* point) {
    if (!point || !point->isPoint()) return nullptr;
    suDynamicArray<sgEntHandle> at;
    sgPointHandle(*point).getEntitiesUsingPoint(-1, 0, isNotConstructionGeometry, &at);
    for (const sgEntHandle& e : at) {
        if (e.getType() != sgEntHandle::typeLine) continue;
        sgSegmentHandle l(e);
        sgPointHandle s = l.getStartPointHandle();
        return new sgPointHandle(s.getIndex() != point->getIndex() ? s : l.getEndPointHandle());
    }
    return nullptr;
}

namespace {
// The line a stop relation holds: its first entity, or its second when the
// first is external. Null for any other relation.
const sgEntHandle* stopLineOf(const sgRelation_s* r) {
    if (!r || r->deleted || !r->stopRoutingFlipping || r->state != 0) return nullptr;
    if (r->kind != sgConstraintCollinear && r->kind != sgConstraintParallel) return nullptr;
    const sgEntHandle& e = r->entCount > 1 && r->ents[0].isExternal(1) ? r->ents[1] : r->ents[0];
    return e.getType() >= sgEntHandle::typeLine && e.isValid() ? &e : nullptr;
}
}  // namespace

bool rouiFittingTranslationCustomisation_c::isStopPoint(sgSketch* sketch, const sgPointHandle& point) {
    if (!sketch || !point.isValid()) return false;
    suDynamicArray<sgEntHandle> at;
    point.getEntitiesUsingPoint(-1, 0, nullptr, &at);
    std::vector<int> relations;
    for (const sgEntHandle& e : at) {
        if (e.getType() < sgEntHandle::typeLine) continue;
        relations.clear();
        sketch->getConstraints(e, &relations);
        for (int i : relations) {
            const sgEntHandle* held = stopLineOf(sketch->getRelation(i));
            if (!held || !(*held == e)) continue;
            sgSegmentHandle seg(*held);
            if (seg.getStartPointHandle() == point || seg.getEndPointHandle() == point) return true;
        }
    }
    return false;
}

void rouiFittingTranslationCustomisation_c::updateDragXform(mgXform_c& proposed) {
    if (!draggedFitting) return;
    int wasDriving = draggedFitting->isDrivingFitting();
    rouiFittingDrivingStateSuppressor_c suppress(draggedFitting);
    mgXform_c saved = proposed;
    proposed = mgXform_c();
    if (!route || !routeSketch || saved.getTranslation().isZero()) return;
    flagTubesAtFittingPoint();
    mgPoint_c P;
    std::unique_ptr<sgEntHandle> p(findFittingRoutePoint(&P));
    if (!getDocument()) return;
    auto* guard = new skUndoObject(getDocument(), routeSketch, kRoutingInternalDrag, 0, nullptr, 1);
    std::unique_ptr<sgPointHandle> f(findLineFarEnd(p.get()));
    mgVector_c d0;
    if (f) {
        d0 = P - f->getPoint();
        d0.normalise();
    }
    if (!p) {
        delete guard;
        return;
    }
    suObList list(10);
    list.AddTail(p->clone());
    // A fitting within a run (a valve between its pipes) slides on it: only
    // its point moves, the runs' far ends stay, and it may go no nearer a
    // far end than its body leaves room for, carrying no other part along.
    // The runs it sits between are its lines too once the route was built,
    // but they are not stubs: carried with the point they would take the
    // whole route, and the parts at their ends, with the fitting.
    const bool inRun = draggedFitting->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c)) &&
                       rtInEditDrag::runsThrough(sgPointHandle(*p));
    rtInEditDrag::stepWatch_s watch;
    if (inRun) {
        suObList moving(10);
        moving.AddTail(draggedFitting);
        watch = rtInEditDrag::watchStep(route, moving, draggedFitting);
        // A dimension on the point holds the run's length: no bound of the
        // runs applies, as no flip check does.
        if (routeSketch->getDisplayDims(*p, nullptr) != 0) watch.lines.clear();
    } else if (draggedFitting->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))) {
        // A stub runs along its connection point, which moves with the
        // component: it goes with the point.
        auto* inLine = static_cast<moFabRouteInLineFittingRef_c*>(draggedFitting);
        suDynamicArray<sgEntHandle> at;
        sgPointHandle(*p).getEntitiesUsingPoint(sgEntHandle::typeLine, 0, isNotConstructionGeometry, &at);
        for (const sgEntHandle& e : at)
            if (inLine->usesLine(e.getIndex()) || at.count() == 1) list.AddTail(e.clone());
    }
    mgPoint_c target = P * saved;
    mgVector_c n = saved.getTranslation().anyUnitNormal(0);
    bool dragged = false, ok = false;
    if (routeSketch->setupDrag(&list, 0, 1) && routeSketch->doDrag3dByRay(target, n)) {
        dragged = true;
        routeSketch->updateToDrag();
        int status = routeSketch->cleanupDrag(1, 1, 0.0);
        ok = (status == 0 || status == 1) && (!inRun || rtInEditDrag::stepKept(watch, routeSketch));
    }
    list.deleteAll();
    if (dragged && f && routeSketch->getDisplayDims(*p, nullptr) == 0 && ok) {
        sgPointHandle pp(*p);
        mgVector_c d1 = pp.getPoint() - f->getPoint();
        d1.normalise();
        // The line at the fitting turned by more than a right angle: the
        // fitting went past the far end.
        if (d1.dot(d0) < 0) ok = false;
        else {
            if (isStopPoint(routeSketch, *f)) {
                mgVector_c step = (pp.getPoint() * saved) - pp.getPoint();
                if (step.length() > pp.getPoint().distance(f->getPoint())) ok = false;
            }
        }
        if (!ok && wasDriving) draggedFitting->setDrivingState(wasDriving, 0);
    }
    routeSketch->endDrag();
    if (!ok) {
        guard->undo();
        delete guard;
        rebindFittings();
        // The route point stayed: a fitting that goes with it stays too.
        proposed = draggedFitting->movesWithRoutePoint() ? mgXform_c() : saved;
        // A step past the bound of its runs goes as far as the bound, as a
        // drag in small steps stops at the last one taken.
        if (inRun && draggedFitting->movesWithRoutePoint() && stepToBound(watch, saved, &proposed)) {
            m_toBound = true;
            updateDragXform(proposed);
            m_toBound = false;
            return;
        }
    } else {
        delete stepUndoGuard;
        stepUndoGuard = guard;
        mgPoint_c P2;
        std::unique_ptr<sgEntHandle> again(findFittingRoutePoint(&P2));
        proposed = draggedFitting->movesWithRoutePoint() ? mgXform_c::translation(P2 - P) : saved;
    }
    delete lastAppliedXform;
    lastAppliedXform = new mgXform_c(proposed);
}

bool rouiFittingTranslationCustomisation_c::stepToBound(const rtInEditDrag::stepWatch_s& watch,
                                                        const mgXform_c& refused, mgXform_c* shorter) {
    if (m_toBound || !routeSketch) return false;
    const mgVector_c step = refused.getTranslation();
    const double share = rtInEditDrag::roomForStep(watch, routeSketch, step);
    // Nothing of the step is left, or the whole step was refused for another
    // reason than the bound.
    if (!(share > 1e-9 && share < 1.0 - 1e-9) || (step * share).length() <= 1e-9) return false;
    *shorter = mgXform_c::translation(step * share);
    return true;
}

int rouiFittingTranslationCustomisation_c::applyFinalXform(const mgXform_c& final) {
    if (!draggedFitting || !route || !routeSketch) return 1;
    if (!lastAppliedXform && !final.getTranslation().isZero()) {
        mgXform_c copy = final;
        updateDragXform(copy);
    }
    int same = 0;
    if (lastAppliedXform) {
        same = lastAppliedXform->equals(final, -1.0);
        delete lastAppliedXform;
        lastAppliedXform = nullptr;
    }
    if (same) {
        // Only a kept step changed the route; a drag whose every step was
        // refused leaves it, and the document, as they were.
        if (stepUndoGuard) sketchChanged = 1;
        delete stepUndoGuard;
    } else if (stepUndoGuard) {
        stepUndoGuard->undo();
        delete stepUndoGuard;
        rebindFittings();
    }
    stepUndoGuard = nullptr;
    return same;
}
