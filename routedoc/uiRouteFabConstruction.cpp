// Route construction operations of the route document whose work comes with
// the later steps of route construction.
#include "model/moComponent.h"
#include "routedoc/rtuiSketchEditHelper.h"
#include "routedoc/uiFastenerUpdate.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "ui/uoSelRoute.h"

void uiRouteFab_c::produceChainAndCompTarget(moComponent_c* comp, moComponent_c* target, moChainComponent_c** chain,
                                             moComponent_c** outTarget) {
    iProduceChainAndCompTarget(comp, target, chain, outTarget);
}

// Does nothing when the document has no fabricated route.
void uiRouteFab_c::toggleRouteDisplayMode() {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    if (!r) return;
    int s = r->getDisplayState();
    // States 0 and 1 both go to 2, but 2 goes back only to 1: a route starting at 0 runs 0, 2, 1,
    // 2 and does not return to 0 here. Other states stay as they are.
    if (s == 0 || s == 1) r->setDisplayState(2);
    else if (s == 2) r->setDisplayState(1);
}

void uiRouteFab_c::updateFasteners() {
    // No method is called on this local: the work rests on its constructor and destructor, both
    // finished when the function returns.
    uiFastenerUpdate_c update(this);
}
