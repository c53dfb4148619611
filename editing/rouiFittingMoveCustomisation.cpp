/*
 * Ties a component drag to a route. initForComponent looks for the component's fitting in the
 * route or, failing that, for a sketch entity related to the component, then refuses the drag,
 * lets it run as an ordinary move, or binds fitting, route and route sketch. Derived
 * customisations change the sketch and record it in sketchChanged; onDragEnd reads that flag, with
 * axisReferenced and fittingFollows, to decide whether to update the route. initForSecondComponent
 * works only once a route is bound. After a sketch rollback the fitting pointers are found again
 * through the components.
 */
#include "editing/rouiFittingMoveCustomisation.h"
#include "editing/rouiFittingDrivingStateSuppressor.h"
#include "editing/rtFittingDragIds.h"
#include "model/mo3DProfileFeature.h"
#include "model/moCompRefAxis.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "model/moUpdateEngine.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/rtFittingMoveHelper.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "ui/QmlGrSketchInterface.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiCommand.h"
#include "ui/uiCommandKeeper.h"
#include "ui/uiDocDrawMan.h"
#include "ui/uiDragObject.h"
#include "ui/uiModelDoc.h"
#include "ui/uiNotifyObject.h"
#include "ui/uoSketch.h"

#include <memory>

IMPLEMENT_DYNAMIC(rouiFittingMoveCustomisation_c, asmuiComponentMoveCustomisation_c)

rouiFittingMoveCustomisation_c::rouiFittingMoveCustomisation_c(moComponent_c* owner) : componentCopy(owner) {}

rouiFittingMoveCustomisation_c::~rouiFittingMoveCustomisation_c() {
    // The list owns the handles put in it; the components, fittings, route and sketch are only
    // referred to and are left alone.
    dragPointList.deleteAll();
}

moComponent_c* rouiFittingMoveCustomisation_c::draggedComponent() const {
    if (uiDragObject_c* d = getDragObject())
        if (d->getDraggedComponent()) return d->getDraggedComponent();
    return m_dragged;
}

// Returns 1 to let the drag run and 0 to refuse it. A 1 does not tell that a fitting was bound, as
// ordinary moves get it too.
int rouiFittingMoveCustomisation_c::initForComponent(moComponent_c* dragged, unsigned int* messageId) {
    if (messageId) *messageId = 0;
    moModel_c* model = componentCopy ? componentCopy->getModel(0) : nullptr;
    if (!dragged || !model) return 0;
    m_dragged = dragged;
    moFabricatedRoute_c* r = routeOfModel(model);
    // A route laid out flat: the drag of one of its components is refused,
    // and any other drag runs as an ordinary move, without the route.
    if (r && r->getFlattenedRoute()) {
        if (dragged->parent() != model) return 1;
        if (messageId) *messageId = msgFittingCannotMove;
        return 0;
    }
    moFabRouteCompFactory_c* fitting = nullptr;
    if (r && r->hasRouteSketchFeature()) {
        suObList found(10);
        rtFittingMoveHelper_c::findFittings(r, dragged, &found);
        // The search can give several records; the first with a route point is taken, because the
        // drag works through that point. Each getRoutePoint result is a new handle, freed here on
        // every pass.
        for (POSITION pos = found.GetHeadPosition(); pos && !fitting;) {
            auto* f = static_cast<moFabRouteCompFactory_c*>(found.GetNext(pos));
            std::unique_ptr<sgPointHandle> p(f->getRoutePoint());
            if (p) fitting = f;
        }
        // Lets onDragEnd update the route even when no sketch step has set sketchChanged.
        if (fitting && fitting->isComponentFollowing()) fittingFollows = 1;
        // The relations are searched only when no fitting was found, so a fitting takes precedence
        // over an axis reference.
        if (!fitting) {
            std::unique_ptr<sgEntHandle> e(findAxisReferencedEntity(dragged, r));
            axisReferenced = e ? 1 : 0;
        }
    }
    // A route sketch edited in the context of an assembly above the route
    // is that edit's to change: no fitting drag goes through it.
    if (r && r->hasRouteSketchFeature())
        if (uiModelDoc_c* doc = getDocument()) {
            uoSketch view(doc, doc->getEditTargetComponent(), r->getRouteSketch());
            // Refused with *messageId still 0, so the caller gets no message to show.
            if (view.isBeingEditedInAssemContext()) return 0;
        }
    // A suppressed route, or route sketch, takes no part in the update: the
    // drag runs as an ordinary move.
    if (r && r->isSuppressed()) return 1;
    if (const mo3DProfileFeature_c* feature = r ? mo3DProfileFeature_c::cast(r->getRouteSketch()) : nullptr;
        feature && feature->isSuppressed())
        return 1;
    // The component has no tie to the route. Bindings from an earlier call are dropped, so that
    // the operations testing them return early during this move.
    if (!fitting && !axisReferenced) {
        draggedFitting = nullptr;
        route = nullptr;
        routeSketch = nullptr;
        dragPointList.deleteAll();
        return 1;
    }
    // Must come before the binding below: the rotation customisation, when given an axis, refuses
    // as soon as draggedFitting is set. An axis-referenced component has no fitting to ask about.
    if (fitting && !axisReferenced && !canMoveFitting(fitting, r, r->getRouteSketch(), messageId)) return 0;
    // If the dragged component leads to the fitting already held as the second one, draggedFitting
    // stays null, so the same record is not bound in both roles.
    draggedFitting = fitting != secondFitting ? fitting : nullptr;
    route = r;
    routeSketch = r->getRouteSketch();
    return 1;
}

int rouiFittingMoveCustomisation_c::initForSecondComponent(moComponent_c* second, unsigned int*) {
    // Without a route from initForComponent there is nothing to search, so the second component is
    // passed over; the drag is allowed either way.
    if (second && route) {
        m_second = second;
        secondFitting = fittingOf(second);
    }
    return 1;
}

// Prefers a record with a route point, as initForComponent does, but falls back to the first
// record found when none has one. The result can therefore lack a route point, and callers have to
// test for it.
moFabRouteCompFactory_c* rouiFittingMoveCustomisation_c::fittingOf(const moComponent_c* component) const {
    if (!route || !component) return nullptr;
    suObList found(10);
    rtFittingMoveHelper_c::findFittings(route, component, &found);
    for (POSITION pos = found.GetHeadPosition(); pos;) {
        auto* f = static_cast<moFabRouteCompFactory_c*>(found.GetNext(pos));
        std::unique_ptr<sgPointHandle> p(f->getRoutePoint());
        if (p) return f;
    }
    return found.IsEmpty() ? nullptr : static_cast<moFabRouteCompFactory_c*>(found.GetHead());
}

// Overwrites the member variables themselves, which is what a rouiFittingDrivingStateSuppressor_c
// bound to draggedFitting relies on to reach the new record. A pointer that was null stays null.
void rouiFittingMoveCustomisation_c::rebindFittings() {
    if (draggedFitting) draggedFitting = fittingOf(m_dragged);
    if (secondFitting) secondFitting = fittingOf(m_second);
}

void rouiFittingMoveCustomisation_c::onDragStart() {
    // Cleared so that onDragEnd sees only a change made by this drag.
    sketchChanged = 0;
    suppressStubDimension();
}

int rouiFittingMoveCustomisation_c::suppressStubDimension() {
    if (draggedFitting) draggedFitting->suppressStubDimension();
    return 1;
}

int rouiFittingMoveCustomisation_c::unSuppressStubDimension() {
    if (draggedFitting) draggedFitting->unSuppressStubDimension();
    return 1;
}

void rouiFittingMoveCustomisation_c::onDragEnd() {
    if (!componentCopy || !(sketchChanged || axisReferenced || fittingFollows)) return;
    unSuppressStubDimension();
    if (uiDragObject_c* d = getDragObject()) {
        d->finishDrag(1);
        d->refreshDragged();
    }
    // Looked up after the drag is finished, so that it is the point as the drag left it. Leaving
    // here is still possible because the route's drag update flag is not yet set.
    std::unique_ptr<sgEntHandle> p(findFittingRoutePoint(nullptr));
    if (!p || !route) return;
    route->iModifyRouteSegmentsForFixedLength(p.get(), 0, 1);
    // The line has to lie on the component's axis before updateRoute runs, or the route would be
    // updated from the line's old place.
    if (axisReferenced) moveLineToComponentAxis();
    route->updateRoute(1, 1, 0);
    // Stays on for the whole run of updates and is cleared at the end. A return added in between
    // would leave it set on the route.
    route->setDragUpdateFlag(1);
    // What follows is one run of updates.
    moUpdateEngine_c engine;
    componentCopy->prepareForUpdate(0);
    uiModelDoc_c* doc = getDocument();
    // Without a document, model or configuration manager the sketch, tree and view updates are
    // skipped, but the flag is still cleared below.
    if (doc && doc->getModel() && doc->getModel()->configurationMgr()) {
        // The move command that asked for the drag outlives what follows,
        // even when something on the way ends it.
        uiDragObject_c* drag = getDragObject();
        const uiCommandKeeper_c kept(drag ? drag->getCommand() : nullptr);
        if (routeSketch) routeSketch->update(nullptr, nullptr, nullptr, 0, 1, nullptr, 0.0);
        route->onUpdateEngine(&engine);
        // The moved fitting and its route are shown in the tree, the edited
        // features and the configuration as they now are.
        uiBrowserMgr_c::buildTree(doc, nullptr, 0, 0, true);
        QmlGrSketchInterface(routeSketch, 0);
        if (doc->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c))) {
            auto* assembly = static_cast<uiAssemblyDoc_c*>(doc);
            // The notify ids are bit positions, so each is shifted and the two are joined into one
            // mask.
            assembly->postProcessFeatureEdit(doc, (1u << uiNotifyFileDropped) | (1u << uiNotifyRebuildPending), 1, 1, 0,
                                             0);
            assembly->iConfigure(nullptr, 1, 0, 1, 0, 1, false);
        }
        if (doc->hasActiveBrepView()) SetHiddenRecal(doc->activeBrepView(), 1);
        uiDocDrawMan_c::of(doc)->EfficientUpdateAllViews(nullptr, 0, 0, 1);
    }
    route->setDragUpdateFlag(0);
}

// With a bound fitting, the fitting supplies both point and position. For an axis reference, a
// related line gives its start point and leaves *position untouched, while a related point gives
// itself and fills *position. Any other entity gives null.
sgEntHandle* rouiFittingMoveCustomisation_c::findFittingRoutePoint(mgPoint_c* position) {
    if (draggedFitting) return draggedFitting->getRoutePoint(position);
    if (!axisReferenced || !route) return nullptr;
    std::unique_ptr<sgEntHandle> e(findAxisReferencedEntity(draggedComponent(), route));
    if (!e) return nullptr;
    if (e->getType() == sgEntHandle::typeLine) return new sgPointHandle(sgSegmentHandle(*e).getStartPointHandle());
    if (e->getType() == sgEntHandle::typePoint) {
        auto* p = new sgPointHandle(*e);
        if (position) *position = p->getPoint();
        return p;
    }
    return nullptr;
}

// Returns the first match in relation order. It may be a point as well as a line, which is why
// findFittingRoutePoint tests the type.
sgEntHandle* rouiFittingMoveCustomisation_c::findAxisReferencedEntity(moComponent_c* component,
                                                                      moFabricatedRoute_c* route) {
    sgSketch* sk = route && component ? route->getRouteSketch() : nullptr;
    if (!sk) return nullptr;
    for (int i = 0; i < sk->relationCount(); ++i) {
        const sgRelation_s* r = sk->getRelation(i);
        if (r->deleted || r->entCount < 2) continue;
        const sgEntHandle &a = r->ents[0], &b = r->ents[1];
        if (!a.isExternal(1) && !b.isExternal(1)) continue;
        // Either side of the relation may be the external one. With the route line in ents[0] and
        // the component's axis in ents[1], ext is ents[1] and other is ents[0]. If both are
        // external, other is external too and the relation is passed over below.
        const sgEntHandle& ext = a.isExternal(1) ? a : b;
        const sgEntHandle& other = a.isExternal(1) ? b : a;
        std::vector<sgRefWrapper_s> w = ext.getRefWrappers();
        if (!w.empty() && w.front().component == component && other.isValid() && !other.isExternal(1))
            return other.clone();
    }
    return nullptr;
}

// Works from the fitting's route point only, so an axis-referenced drag flags nothing here.
// Entities at the point that have no tube are skipped.
void rouiFittingMoveCustomisation_c::flagTubesAtFittingPoint() {
    if (!route) return;
    std::unique_ptr<sgPointHandle> p(draggedFitting ? draggedFitting->getRoutePoint() : nullptr);
    if (!p) return;
    suDynamicArray<sgEntHandle> at;
    p->getEntitiesUsingPoint(-1, 0, nullptr, &at);
    for (const sgEntHandle& e : at)
        if (moFabRouteTubeRef_c* t = e.isValid() ? route->findTube(&e) : nullptr) t->setRegenerate(1);
}

int rouiFittingMoveCustomisation_c::addFittingConstraints(moFabRouteCompFactory_c* fitting, int driving) {
    if (!fitting) return 0;
    std::unique_ptr<sgPointHandle> p(fitting->getRoutePoint());
    if (!p) return 1;
    if (fitting->isDrivingFitting()) {
        rouiFittingDrivingStateSuppressor_c release(fitting);
        return 0;
    }
    suDynamicArray<sgEntHandle> ents;
    rtFittingMoveHelper_c::getEntitisForFitting(fitting, &ents, 0);
    // Only a line that is not construction geometry may come first in a pair, but anything may
    // come second. For lines A and B and a construction line C the pairs are A-B, A-C, B-A and
    // B-C; none starts with C.
    for (int i = 0; i < ents.count(); ++i) {
        if (ents[i].isConstructionGeom() || ents[i].getType() != sgEntHandle::typeLine) continue;
        for (int j = 0; j < ents.count(); ++j)
            if (j != i) rtFittingMoveHelper_c::addConstraints(ents[i], ents[j], driving);
    }
    return 0;
}

// Goes through the dragged fittings, then the detached ones, as the derived class lists them; with
// the empty lists of the base it returns 0 at once. The records belong to the route, so the list
// is not emptied with deleteAll.
int rouiFittingMoveCustomisation_c::restoreAllFittingConstraints() {
    suObList all(10);
    getDraggedFittings(&all);
    getDetachedFittings(&all);
    for (POSITION pos = all.GetHeadPosition(); pos;) {
        auto* f = static_cast<moFabRouteCompFactory_c*>(all.GetNext(pos));
        std::unique_ptr<sgPointHandle> p(f ? f->getRoutePoint() : nullptr);
        // Stops at the first fitting without a route point; those handled before it keep their
        // restored relations.
        if (!p) return 1;
        addFittingConstraints(f, 1);
        onFittingConstraintsRestored(f);
    }
    return 0;
}

// Unlike restoreAllFittingConstraints, passes 0 for driving and does not call
// onFittingConstraintsRestored.
int rouiFittingMoveCustomisation_c::restoreDetachedFittingConstraints() {
    suObList all(10);
    getDetachedFittings(&all);
    for (POSITION pos = all.GetHeadPosition(); pos;) {
        auto* f = static_cast<moFabRouteCompFactory_c*>(all.GetNext(pos));
        std::unique_ptr<sgPointHandle> p(f ? f->getRoutePoint() : nullptr);
        if (!p) return 1;
        addFittingConstraints(f, 0);
    }
    return 0;
}

// Puts the route point first, then three entries for each line not aligned with the fitting: both
// ends and the line itself. Two such lines give 1 + 2 * 3 = 7 entries.
void rouiFittingMoveCustomisation_c::collectDragPoints(moFabRouteCompFactory_c* fitting,
                                                       suDynamicArray<sgEntHandle>* points) {
    std::unique_ptr<sgPointHandle> p(fitting ? fitting->getRoutePoint() : nullptr);
    if (!p || !points) return;
    points->add(*p);
    suDynamicArray<sgEntHandle> ents;
    rtFittingMoveHelper_c::getEntitisForFitting(fitting, &ents, 0);
    for (const sgEntHandle& e : ents) {
        if (!e.isValid()) continue;
        // Comes before the alignment test, so aligned entities are marked as well although they
        // are not added.
        e.getSketch()->markEntity(e, 1);
        if (rtFittingMoveHelper_c::isAlignedWithEntity(fitting, e, getDragXform())) continue;
        sgSegmentHandle l(e);
        points->add(l.getStartPointHandle());
        points->add(l.getEndPointHandle());
        points->add(e);
    }
}

// Picks the sides of a relation as findAxisReferencedEntity does, but goes on through all
// relations, so every line tied to an axis of the component is moved.
void rouiFittingMoveCustomisation_c::moveLineToComponentAxis() {
    moComponent_c* comp = draggedComponent();
    sgSketch* sk = route && comp ? route->getRouteSketch() : nullptr;
    if (!sk) return;
    for (int i = 0; i < sk->relationCount(); ++i) {
        const sgRelation_s* r = sk->getRelation(i);
        if (r->deleted || r->entCount < 2) continue;
        const sgEntHandle &a = r->ents[0], &b = r->ents[1];
        if (!a.isExternal(1) && !b.isExternal(1)) continue;
        const sgEntHandle& ext = a.isExternal(1) ? a : b;
        const sgEntHandle& other = a.isExternal(1) ? b : a;
        std::vector<sgRefWrapper_s> w = ext.getRefWrappers();
        if (w.empty() || w.front().component != comp || other.getType() != sgEntHandle::typeLine || !other.isValid())
            continue;
        CObject* o = w.front().object;
        // The external reference may be some other kind of object; the cast below is valid only
        // after this test.
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moCompRefAxis_c))) continue;
        auto* axis = static_cast<moCompRefAxis_c*>(o);
        sgSegmentHandle line(other);
        // Both ends are set, so the line takes the axis's direction and length too. An axis from
        // (0,0,0) to (0,0,1) in a component shifted by (3,0,0) puts the line from (3,0,0) to
        // (3,0,1).
        line.getStartPointHandle().set(axis->getStart() * comp->getTransform());
        line.getEndPointHandle().set(axis->getEnd() * comp->getTransform());
    }
}
