// Route construction operations of the route document whose work comes with
// the later steps of route construction.
#include "app/notBuiltYet.h"
#include "model/moComponent.h"
#include "routedoc/rtuiSketchEditHelper.h"
#include "routedoc/uiFastenerUpdate.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "ui/uoSelRoute.h"

int uiRouteFab_c::onRealignInLineFitting(moComponent_c*, moFabricatedRoute_c*) {
    return notBuiltYet("uiRouteFab_c::onRealignInLineFitting");
}
void uiRouteFab_c::produceChainAndCompTarget(moComponent_c* comp, moComponent_c* target, moChainComponent_c** chain,
                                             moComponent_c** outTarget) {
    iProduceChainAndCompTarget(comp, target, chain, outTarget);
}


void uiRouteFab_c::toggleRouteDisplayMode() {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    if (!r) return;
    int s = r->getDisplayState();
    if (s == 0 || s == 1) r->setDisplayState(2);
    else if (s == 2) r->setDisplayState(1);
}

void uiRouteFab_c::doRealignFittings(moComponent_c*) {
    notBuiltYet("uiRouteFab_c::doRealignFittings");
}
void uiRouteFab_c::updateFasteners() {
    uiFastenerUpdate_c update(this);
}
int uiRouteFab_c::isComponentisAligned(uoSelectedObj_c*) {
    return notBuiltYet("uiRouteFab_c::isComponentisAligned");
}
int uiRouteFab_c::isComponentConstrained(uoSelectedObj_c*) {
    return notBuiltYet("uiRouteFab_c::isComponentConstrained");
}

void uiRouteFab_c::editBackshellAlignment(uoSelectedObj_c*) {
    notBuiltYet("uiRouteFab_c::editBackshellAlignment");
}
void uiRouteFab_c::moveFittingWithManipulator(uoSelectedObj_c*) {
    notBuiltYet("uiRouteFab_c::moveFittingWithManipulator");
}

