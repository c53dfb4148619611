/*
 * Walks the candidate list once and removes, in place, references that flattening cannot use.
 * Routes that are not plain electrical ones stay without the ducting test.
 */
#include "commandmap/filterDuctInHarnessForFlattening.h"
#include "afx/suObList.h"
#include "model/moComponent.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"

void filterDuctInHarnessForFlattening_c::filterCandidates(suObList* candidates) {
    if (!candidates) return;
    for (POSITION p = candidates->GetHeadPosition(); p;) {
        // GetNext moves p on, so the node's own position is kept for RemoveAt.
        POSITION at = p;
        auto* ref = static_cast<moComponent_c*>(candidates->GetNext(p));
        moModel_c* m = ref ? ref->getModel(1) : nullptr;
        moFabricatedRoute_c* r = routeOfModel(m);
        bool drop = !r;
        // A harness that holds a ducting route is not laid out flat.
        if (r && r->getRouteType(0) == moRouteElectrical && r->getRouteSubType() == moRouteSubTypePlain)
            drop = r->iIsDuctingRoutePresentInHarness() != 0;
        if (drop) candidates->RemoveAt(at);
    }
}
