// Auto-routing and guideline operations of the route document.
#include "app/notBuiltYet.h"
#include "routedoc/uiRouteFab.h"

void uiRouteFab_c::removeFilteredConnectionsDlgAndGuidelines() {
    notBuiltYet("uiRouteFab_c::removeFilteredConnectionsDlgAndGuidelines");
}
int uiRouteFab_c::iApiCreatePointToPointRoute() { return notBuiltYet("uiRouteFab_c::iApiCreatePointToPointRoute"); }
int uiRouteFab_c::iApiShowGuidelines() { return notBuiltYet("uiRouteFab_c::iApiShowGuidelines"); }
int uiRouteFab_c::iApiDeleteGuidelines() { return notBuiltYet("uiRouteFab_c::iApiDeleteGuidelines"); }
int uiRouteFab_c::iApiMergeToBundle() { return notBuiltYet("uiRouteFab_c::iApiMergeToBundle"); }
int uiRouteFab_c::iApiSelectGuidelines() { return notBuiltYet("uiRouteFab_c::iApiSelectGuidelines"); }
int uiRouteFab_c::iApiConvertToRoute() { return notBuiltYet("uiRouteFab_c::iApiConvertToRoute"); }
int uiRouteFab_c::iApiSketchPointsAutoRoute() { return notBuiltYet("uiRouteFab_c::iApiSketchPointsAutoRoute"); }
void uiRouteFab_c::generateRatsNestLinks(std::vector<std::pair<sgPointHandle*, sgPointHandle*>*>*, suObList*) {
    notBuiltYet("uiRouteFab_c::generateRatsNestLinks");
}
void uiRouteFab_c::generatePnIDPipeLinks(std::vector<std::pair<sgPointHandle*, sgPointHandle*>*>*, suObList*) {
    notBuiltYet("uiRouteFab_c::generatePnIDPipeLinks");
}
void uiRouteFab_c::generatePnIDTubeLinks(std::vector<std::pair<sgPointHandle*, sgPointHandle*>*>*, suObList*) {
    notBuiltYet("uiRouteFab_c::generatePnIDTubeLinks");
}
int uiRouteFab_c::autoRouteAddEndTangency(sgPointHandle*, sgLineHandle*) {
    return notBuiltYet("uiRouteFab_c::autoRouteAddEndTangency");
}
// No filtered-guidelines dialog can exist before guidelines do.
void uiRouteFab_c::closeFilteredGuidelinesDlg() {}
void uiRouteFab_c::addPnIDCompToRoute(moComponent_c*) { notBuiltYet("uiRouteFab_c::addPnIDCompToRoute"); }
