// The rebuild's step for the route's in-line fittings and connectors: each
// is brought back onto its point, or leaves the route when it cannot be.
#include "afx/suObList.h"
#include "app/suIncrementalTimerHelper.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "rebuild/rebuildIds.h"
#include "routedoc/routeOwnTop.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/pageMessageLoop.h"
#include "routeservices/uiFabRoutePropertyHelper.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFittingCovering.h"
#include "routing/moPropertySketchMap.h"

int uiRouteFab_c::updateInLineFittingsAndConnectors(moPipeSketchMap_c* pipeMap, int* changed) {
    suIncrementalTimerHelper_c timer(rebuildIds::kTimerInLineStep);
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!route) return 1;
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    std::vector<moFabRouteCompFactory_c*> dropList, deleteList;
    int componentUpdated = 0;
    // The walk works on a copy: nothing leaves the array before it ends.
    std::vector<moFabRouteCompFactory_c*> refs;
    for (int i = 0; i < route->getSkConArray().GetSize(); ++i)
        refs.push_back(static_cast<moFabRouteCompFactory_c*>(route->getSkConArray().GetAt(i)));
    for (moFabRouteCompFactory_c* ref : refs) {
        if (!ref || !ref->isHandledKind()) continue;
        if (!iFilterFittingForUpdate(ref)) {
            ref->reRegister(pipeMap);
            continue;
        }
        if (!ref->getComponent()) continue;
        bool failed = false;
        if (!ref->isPlaced()) {
            // A fitting put back onto its point takes its covering off: the
            // covering step removes it with its cuts.
            if (moFittingCovering_c* covering = moFittingCovering_c::findFor(route, ref)) covering->setKeepFlag(0);
            const bool aligned = ref->repairInvalidPointCompRef() &&
                                 (!ref->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c)) ||
                                  static_cast<moFabRouteInLineFittingRef_c*>(ref)->verifyFittingAlignmentPoints(route));
            failed = !aligned;
            // Repaired, the fitting's connection points take the properties
            // they still wait for: on the page unless the route holds it off.
            if (aligned && ref->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))) {
                uiAssemblyDoc_c* top = ownTopDocument(this);
                const docCloseWatch_c watch(top);
                uiFabRoutePropertyHelper_c helper(route, top);
                const int pageAllowed = route->getSuppressPropertyDialog() ? 0 : 1;
                // A page's loop closed the document: the route went with it.
                if (!helper.setPropsForConnPoints(static_cast<moFabRouteInLineFittingRef_c*>(ref), 0, nullptr,
                                                  pageAllowed) ||
                    watch.closedSince())
                    return 0;
            }
        }
        if (!failed) {
            int moved = 0;
            if (ref->updateFitting(pipeMap, &moved, 0, 0, 0, 0)) {
                if (moved) componentUpdated = 1;
                continue;
            }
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
    // The map takes the drops in at its next update, as after a deletion.
    if (!dropList.empty() && map) map->markChanged();
    suObList doomed;
    for (moFabRouteCompFactory_c* ref : deleteList) doomed.AddTail(ref);
    int pending = 0;
    deleteFittings(&doomed, &pending, changed, componentUpdated);
    return 1;
}
