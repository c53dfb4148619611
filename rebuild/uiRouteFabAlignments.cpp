/*
 * Undoes the alignments that tie a route component to the route sketch. The component comes from
 * the selected object, and its fitting decides the path: an in-line split fitting loses the user's
 * constraints around its sketch point, while other components are unrouted axis by axis through
 * the selection manager. A multi-pin component with a mated connector first has its flattening
 * records reset. The second path needs a sketch in progress in the top document, and it replaces
 * whatever the user had selected.
 */
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRefAxis.h"
#include "model/moRouteAssembly.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteInLineSplitFittingRef.h"
#include "routing/moFabRouteMatedInlineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFlattenedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/moSkDimHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "ui/modelDocSketch.h"
#include "ui/uiBaseView.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelSketchSegment.h"
#include "ui/uoSelectedObj.h"

#include <memory>
#include <vector>

void uiRouteFab_c::deleteRouteAlignments(uoSelectedObj_c* sel) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    moComponent_c* comp = sel ? sel->getLocaleComponent() : nullptr;
    if (!route || !comp) return;
    moFabRouteCompFactory_c* fitting = route->getFittingOfReference(comp);
    if (fitting && fitting->IsKindOf(RUNTIME_CLASS(moFabRouteInLineSplitFittingRef_c))) {
        deleteFittingAlignments(comp, static_cast<moFabRouteInLineSplitFittingRef_c*>(fitting));
        return;
    }
    // A connector with a back shell mated to it: its segments and the back
    // shell's may be flattened again, and the layout takes the connector anew.
    if (moFabRouteMatedInlineFittingRef* mated =
            fitting && fitting->isMultiPinComponent() ? route->GetMattedConnector(comp) : nullptr) {
        std::vector<unsigned> ids;
        route->GetConnectedRouteSegment(mated->getComponent(), &ids);
        route->GetConnectedRouteSegment(comp, &ids);
        for (unsigned id : ids) {
            std::unique_ptr<sgEntHandle> ent(route->GetEntity(id));
            moBaseRouteProperty_c* p = ent && route->getPropertySketchMap()
                                           ? route->getPropertySketchMap()->getPropertyEx(ent.get())
                                           : nullptr;
            // The property's segment id is used when there is one; an entity without a property,
            // or whose property holds kNoSegment, goes by its own id instead.
            if (p && p->routeSegmentId() != moBaseRouteProperty_c::kNoSegment)
                route->RemoveNotToFlattenRouteIdForBackShell(p->routeSegmentId());
            else route->RemoveNotToFlattenRouteIdForBackShell(id);
        }
        uiBaseDoc_c* parent = getParentDoc();
        AddReplacedComponentReferenceID(static_cast<unsigned>(mated->getComponent()->getSerial()),
                                        parent && parent->IsKindOf(RUNTIME_CLASS(uiModelDoc_c))
                                            ? static_cast<uiModelDoc_c*>(parent)->getModel()
                                            : nullptr);
    }
    // The routing through each reference axis of the component goes.
    uiAssemblyDoc_c* top = topDocument();
    uoSketch* inProgress = top ? modelDocSketch_c::moSketchInProgr(top) : nullptr;
    moModel_c* model = comp->getModel(0);
    // Without a sketch in progress nothing is unrouted, but the property map below is still
    // updated.
    if (model && top && inProgress)
        for (const moRefAxis_c* axis : model->getRefAxes()) {
            int found = 0;
            std::unique_ptr<sgEntHandle> tied(
                axis ? retrieveRefAxisNames(comp->getCompRefAxis(axis->getName()), sel, &found) : nullptr);
            if (!tied || !tied->isValid()) continue;
            uiSelectionMan_c* selection = top->getSelectionMan();
            // unrouteThroughClip is given no entity, so the selection carries it: cleared first so
            // that only this axis's segment is in it, and cleared again so that nothing stays
            // selected for the next axis.
            selection->clear(1, 1, 1, 0, 0, 1);
            selection->submit(new uoSelSketchSegment_c(*tied, top->activeBrepView()), 1, 0);
            unrouteThroughClip(1, 1, 1);
            selection->clear(1, 1, 1, 0, 0, 1);
        }
    if (moPropertySketchMap_c* map = route->getPropertySketchMap()) map->update();
}

void uiRouteFab_c::deleteFittingAlignments(moComponent_c*, moFabRouteInLineSplitFittingRef_c* fitting) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    // The handle is owned here and released on return; a fitting without a valid sketch point has
    // nothing to undo.
    std::unique_ptr<sgPointHandle> point(fitting ? fitting->getSketchPoint() : nullptr);
    if (!route || !point || !point->isValid()) return;
    sgSketch* sk = point->getSketch();
    suDynamicArray<sgEntHandle> ents;
    // The entities are collected before any constraint is deleted, so the loop runs over a fixed
    // list.
    point->getEntitiesUsingPoint(-1, -1, nullptr, &ents);
    for (const sgEntHandle& e : ents) {
        if (!e.isValid() || e.isExternal()) continue;
        std::vector<int> ids;
        // Only constraints given by the user that concern both this entity and this fitting are
        // asked for; others at the point stay.
        route->GetUserGivenConstriantAssociatedWithEntity(&e, fitting, &ids);
        for (int id : ids) moSkDimHandleLogG2_c(sk, id).doDelete();
        // The view is redrawn only when a spline point was in fact removed.
        if (e.getType() == sgEntHandle::typeSpline && fitting->deleteSplinePointUsedInAlignment())
            if (uiAssemblyDoc_c* top = topDocument())
                if (uiBaseView_c* view = top->activeBrepView()) view->refreshGraphics();
    }
    // The sketch takes in the deletions first, so that the fitting is then updated against the
    // changed geometry.
    sk->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
    fitting->updateInLineFitting(0);
}

void uiRouteFab_c::AddReplacedComponentReferenceID(unsigned id, moModel_c* model) {
    // This check also guards the cast below: a model that is not a route assembly is left alone.
    if (!isRouteAssembly(model)) return;
    moFabricatedRoute_c* route = static_cast<moRouteAssembly_c*>(model)->getRoute();
    if (moFlattenedRoute_c* flat = route ? route->getFlattenedRoute() : nullptr)
        flat->AddReplacedComponentReferenceID(id);
}
