// The rebuild's step for the route's in-line fittings and connectors: each
// is brought back onto its point, or leaves the route when it cannot be.
#include "afx/suObList.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"

namespace {
// Which records the update mode lets the step change.
int modeAllows(int mode, const moFabRouteCompFactory_c* ref) {
    switch (mode) {
    case 0: return 1;
    case 1: return ref->isInLineFitting();
    case 2: return ref->isSecondKind() ? 1 : ref->isInLineFitting() ? 0 : 1;
    default: return 0;
    }
}

// Takes a failed record off the route and its component out of the
// assembly.
void deleteWithComponent(moFabricatedRoute_c* route, moFabRouteCompFactory_c* ref, int* changed) {
    moComponent_c* comp = ref->getComponent();
    route->removeFitting(ref);
    moFabRouteCompFactory_c::Release(ref);
    if (comp && comp->parent() && comp->parent()->removeComponent(comp)) {
        hostLogLine("fitting component deleted " + toUtf8(comp->name().str()));
        delete comp;
    }
    if (changed) *changed = 1;
}
}  // namespace

int uiRouteFab_c::updateInLineFittingsAndConnectors(moPipeSketchMap_c* pipeMap, int* changed) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!route) return 1;
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    std::vector<moFabRouteCompFactory_c*> dropList, deleteList;
    // The walk works on a copy: nothing leaves the array before it ends.
    std::vector<moFabRouteCompFactory_c*> refs;
    for (int i = 0; i < route->getSkConArray().GetSize(); ++i)
        refs.push_back(static_cast<moFabRouteCompFactory_c*>(route->getSkConArray().GetAt(i)));
    for (moFabRouteCompFactory_c* ref : refs) {
        if (!ref || !ref->isHandledKind()) continue;
        if (!modeAllows(m_updateMode, ref)) {
            ref->reRegister(pipeMap);
            continue;
        }
        if (!ref->getComponent()) continue;
        bool failed = false;
        if (!ref->isPlaced()) {
            const bool aligned = ref->repairInvalidPointCompRef() &&
                                 (!ref->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c)) ||
                                  static_cast<moFabRouteInLineFittingRef_c*>(ref)->verifyFittingAlignmentPoints(route));
            failed = !aligned;
        }
        if (!failed) {
            int moved = 0;
            if (ref->updateFitting(pipeMap, &moved, 0, 0, 0, 0)) continue;
        }
        if (ref->isSuppressed()) continue;
        (ref->keepsComponent() ? dropList : deleteList).push_back(ref);
    }
    for (moFabRouteCompFactory_c* ref : dropList) {
        if (ref->getComponent()) hostLogLine("fitting dropped from route " + toUtf8(ref->getComponent()->name().str()));
        route->removeFitting(ref);
        moFabRouteCompFactory_c::Release(ref);
        if (changed) *changed = 1;
    }
    if (!dropList.empty() && map) map->update();
    for (moFabRouteCompFactory_c* ref : deleteList) deleteWithComponent(route, ref, changed);
    return 1;
}
