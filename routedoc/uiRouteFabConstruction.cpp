// Route construction operations of the route document whose work comes with
// the later steps of route construction.
#include "app/notBuiltYet.h"
#include "routedoc/rtuiSketchEditHelper.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabricatedRoute.h"
#include "ui/uoSelRoute.h"

void uiRouteFab_c::OnSplitRoute() { notBuiltYet("uiRouteFab_c::OnSplitRoute"); }
int uiRouteFab_c::addElbowCompToRoute(moComponent_c*) { return notBuiltYet("uiRouteFab_c::addElbowCompToRoute"); }
int uiRouteFab_c::onRealignInLineFitting(moComponent_c*, moFabricatedRoute_c*) {
    return notBuiltYet("uiRouteFab_c::onRealignInLineFitting");
}
int uiRouteFab_c::isCpointOkToAdd(moConnectionPoint_c*) { return notBuiltYet("uiRouteFab_c::isCpointOkToAdd"); }
void uiRouteFab_c::createSpliceAtJunctionPoint(sgPointHandle*, moReference_c*, sgEntHandle*, int) {
    notBuiltYet("uiRouteFab_c::createSpliceAtJunctionPoint");
}
sgLineHandle uiRouteFab_c::addSpliceStub(sgPointHandle*, double, int*, int, moModel_c*, int, int) {
    notBuiltYet("uiRouteFab_c::addSpliceStub");
    return sgLineHandle();
}
int uiRouteFab_c::addSpliceAtJunction(moModel_c*, uiBaseView_c*, const CString&, sgPointHandle*, int*, sgLineHandle*,
                                      mgXform_c*, int*, moReference_c** ref, int, int) {
    if (ref) *ref = nullptr;
    return notBuiltYet("uiRouteFab_c::addSpliceAtJunction");
}
int uiRouteFab_c::GetSplicesOnRoute(long, VARIANT*) { return notBuiltYet("uiRouteFab_c::GetSplicesOnRoute"); }
void uiRouteFab_c::createMatedInlineFittingRef(void*, void*, void*, moReference_c*) {
    notBuiltYet("uiRouteFab_c::createMatedInlineFittingRef");
}
int uiRouteFab_c::replaceFitting(moReference_c*, const CString&, moModel_c*, CString*, int) {
    return notBuiltYet("uiRouteFab_c::replaceFitting");
}
void uiRouteFab_c::produceChainAndCompTarget(moComponent_c* comp, moComponent_c* target, moChainComponent_c** chain,
                                             moComponent_c** outTarget) {
    iProduceChainAndCompTarget(comp, target, chain, outTarget);
}
void uiRouteFab_c::iProduceChainAndCompTarget(moComponent_c*, moComponent_c*, moChainComponent_c** chain,
                                              moComponent_c** outTarget) {
    if (chain) *chain = nullptr;
    if (outTarget) *outTarget = nullptr;
    notBuiltYet("uiRouteFab_c::iProduceChainAndCompTarget");
}

int uiRouteFab_c::addAllCPointsToRoute() { return notBuiltYet("uiRouteFab_c::addAllCPointsToRoute"); }
int uiRouteFab_c::addAllCompCPointsToRoute(moComponent_c*, int) {
    return notBuiltYet("uiRouteFab_c::addAllCompCPointsToRoute");
}
int uiRouteFab_c::addCompCPointsToRoute(moComponent_c*, int, int, int) {
    return notBuiltYet("uiRouteFab_c::addCompCPointsToRoute");
}
int uiRouteFab_c::fixCompStubDir(moComponent_c*, int) { return notBuiltYet("uiRouteFab_c::fixCompStubDir"); }
int uiRouteFab_c::startRoute(void*, suPtrArray*, CObject*, CObject*, moComponent_c*, int) {
    return notBuiltYet("uiRouteFab_c::startRoute");
}
int uiRouteFab_c::startEmptyRoute() { return notBuiltYet("uiRouteFab_c::startEmptyRoute"); }
int uiRouteFab_c::startRouteFromSelection(void*, suPtrArray*, CObject*, CObject*, moComponent_c*) {
    return notBuiltYet("uiRouteFab_c::startRouteFromSelection");
}
int uiRouteFab_c::addInLineFittingAtCPoint(moComponent_c*, moConnectionPoint_c*, int, int, int) {
    return notBuiltYet("uiRouteFab_c::addInLineFittingAtCPoint");
}
void uiRouteFab_c::addFittingAtSketchPoint(uoSelectedObj_c*) { notBuiltYet("uiRouteFab_c::addFittingAtSketchPoint"); }

void uiRouteFab_c::toggleRouteDisplayMode() {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    if (!r) return;
    int s = r->getDisplayState();
    if (s == 0 || s == 1) r->setDisplayState(2);
    else if (s == 2) r->setDisplayState(1);
}

void uiRouteFab_c::iPrepareForEditSketch(moFeature_c*, moComponent_c*) {
    notBuiltYet("uiRouteFab_c::iPrepareForEditSketch");
}
int uiRouteFab_c::penetratePipe(sgEntHandle*, int) { return notBuiltYet("uiRouteFab_c::penetratePipe"); }
void uiRouteFab_c::removePenetration() { notBuiltYet("uiRouteFab_c::removePenetration"); }
int uiRouteFab_c::isPenetrationPresent(sgEntHandle*, sgPointHandle*) {
    return notBuiltYet("uiRouteFab_c::isPenetrationPresent");
}
int uiRouteFab_c::dropInLineFitting(moModel_c*, uiBaseView_c*, const CString&, const mgPoint_c*, mgXform_c*,
                                    moReference_c** ref) {
    if (ref) *ref = nullptr;
    return notBuiltYet("uiRouteFab_c::dropInLineFitting");
}
void uiRouteFab_c::doRealignFittings(moComponent_c*) { notBuiltYet("uiRouteFab_c::doRealignFittings"); }
int uiRouteFab_c::autoRouteOnDrop(sgPointHandle*, moComponent_c*) { return notBuiltYet("uiRouteFab_c::autoRouteOnDrop"); }
void uiRouteFab_c::updateFasteners() { notBuiltYet("uiRouteFab_c::updateFasteners"); }
int uiRouteFab_c::isComponentisAligned(uoSelectedObj_c*) { return notBuiltYet("uiRouteFab_c::isComponentisAligned"); }
int uiRouteFab_c::isComponentConstrained(uoSelectedObj_c*) {
    return notBuiltYet("uiRouteFab_c::isComponentConstrained");
}
int uiRouteFab_c::OnAddSplice(CString, CString, CString, int, int, moJunction_c** junction, CString, undoObject*, int) {
    if (junction) *junction = nullptr;
    return notBuiltYet("uiRouteFab_c::OnAddSplice");
}

void uiRouteFab_c::CleanupRouteFabSketchHelper() {
    if (!m_sketchHelper) return;
    notBuiltYet("rtuiSketchEditHelper_c::endEdit");
    delete m_sketchHelper;
    m_sketchHelper = nullptr;
}

int uiRouteFab_c::correctMinBendRadiusFaultsForGivenEntities(suObList*, std::vector<double>*) {
    return notBuiltYet("uiRouteFab_c::correctMinBendRadiusFaultsForGivenEntities");
}
void uiRouteFab_c::removeConnectionPoints(suObList*) { notBuiltYet("uiRouteFab_c::removeConnectionPoints"); }
void uiRouteFab_c::editBackshellAlignment(uoSelectedObj_c*) { notBuiltYet("uiRouteFab_c::editBackshellAlignment"); }
void uiRouteFab_c::moveFittingWithManipulator(uoSelectedObj_c*) {
    notBuiltYet("uiRouteFab_c::moveFittingWithManipulator");
}

void uiRouteFab_c::makeRouteFromSel(uoSelFabRoute_c* sel, int) {
    m_selectionSlot = nullptr;
    m_spareSlot = nullptr;
    m_constructionSeg = nullptr;
    // Binding the document to the selected route and its parent document is
    // all that is done until editing a selected route arrives.
    if (sel) m_route = sel->getRoute();
    uiAssemblyDoc_c* holder = nullptr;
    if (findRouteComponent(m_route, &holder)) setParentDoc(holder);
    notBuiltYet("uiRouteFab_c::makeRouteFromSel");
}

void uiRouteFab_c::refreshWhatsWrongDlg() { notBuiltYet("uiRouteFab_c::refreshWhatsWrongDlg"); }
int uiRouteFab_c::findInLineFittingAtPoint(const sgArcHandle*, CString*) {
    notBuiltYet("uiRouteFab_c::findInLineFittingAtPoint");
    return 1;
}
void uiRouteFab_c::iAddInLineFittingAtPoint(moComponent_c*, std::vector<moConnectionPoint_c*>*, sgLineHandle*) {
    notBuiltYet("uiRouteFab_c::iAddInLineFittingAtPoint");
}
int uiRouteFab_c::iAddCompCPointsToRoute(moComponent_c*, suPtrArray*, int, int, int) {
    return notBuiltYet("uiRouteFab_c::iAddCompCPointsToRoute");
}
int uiRouteFab_c::sketchLineAtConnectionPoint(moComponent_c*, moConnectionPoint_c*, sgSketch*, sgLineHandle*, int) {
    return notBuiltYet("uiRouteFab_c::sketchLineAtConnectionPoint");
}
void uiRouteFab_c::checkContoursForBendRadius() { notBuiltYet("uiRouteFab_c::checkContoursForBendRadius"); }
void uiRouteFab_c::OnFilletJunctions() { notBuiltYet("uiRouteFab_c::OnFilletJunctions"); }
void uiRouteFab_c::reHideAllParts() { notBuiltYet("uiRouteFab_c::reHideAllParts"); }
void uiRouteFab_c::addSpliceJunctionPtToFolder(moFeature_c*) { notBuiltYet("uiRouteFab_c::addSpliceJunctionPtToFolder"); }
