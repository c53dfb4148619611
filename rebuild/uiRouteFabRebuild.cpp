// The route rebuild and the part-making operations of the route document.
#include "app/notBuiltYet.h"
#include "routedoc/rtuiDisplaySwitcher.h"
#include "routedoc/rtuiSketchEditHelper.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"

namespace {
// Holds the document's update mode at a value for one scope and puts the
// value it found back on every way out.
class updateModeScope_c {
public:
    updateModeScope_c(uiRouteFab_c* doc, int mode) : m_doc(doc), m_saved(doc->getUpdateModeOfRebuild()) {
        doc->setUpdateModeOfRebuild(mode);
    }
    ~updateModeScope_c() { m_doc->setUpdateModeOfRebuild(m_saved); }
    updateModeScope_c(const updateModeScope_c&) = delete;
    updateModeScope_c& operator=(const updateModeScope_c&) = delete;

private:
    uiRouteFab_c* m_doc;
    int m_saved;
};
}  // namespace

int uiRouteFab_c::updateFabRoute() {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    if (!r || !r->getPropertySketchMap()) return 1;
    if (m_rebuildGuard) return 0;
    m_rebuildGuard = 1;
    int done = notBuiltYet("uiRouteFab_c::updateFabRoute");
    m_rebuildGuard = 0;
    return done;
}

void uiRouteFab_c::makeRouteActive(moComponent_c* comp, int) {
    m_selectionSlot = nullptr;
    m_spareSlot = nullptr;
    m_constructionSeg = nullptr;
    // The route's document is the one that holds the component.
    if (!getParentDoc())
        if (uiAssemblyDoc_c* holder = documentHoldingComponent(comp)) setParentDoc(holder);
    notBuiltYet("uiRouteFab_c::makeRouteActive");
}

int uiRouteFab_c::useCustomPipeConfig(moComponent_c*, int) {
    updateModeScope_c scope(this, 2);
    return notBuiltYet("uiRouteFab_c::useCustomPipeConfig");
}

void uiRouteFab_c::updateRemovedPipeLength(sgLineHandle*, int) { notBuiltYet("uiRouteFab_c::freezeRemovedPipeLength"); }

bool uiRouteFab_c::isComponentHiddenForSketchEdit(moComponent_c* comp) {
    rtuiDisplaySwitcher_c* switcher = m_sketchHelper ? m_sketchHelper->getDisplaySwitcher() : nullptr;
    return switcher && switcher->isComponentHidden(comp);
}

int uiRouteFab_c::routeIsRibbonCable(moFabricatedRoute_c* route) {
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    moBaseRouteProperty_c* p = map ? map->getDefaultProperty() : nullptr;
    if (!p) return 0;
    int sub = p->subType() >= 0 ? p->subType() : route->getRouteSubType();
    return moIsRibbonSubType(sub);
}

int uiRouteFab_c::updateAndCreateNewElbows(moPipeSketchMap_c*, int*) {
    return notBuiltYet("uiRouteFab_c::updateAndCreateNewElbows");
}
void uiRouteFab_c::displayFixedLengthDlg(sgEntHandle*, moFabricatedRoute_c*, void*, int, int) {
    notBuiltYet("uiRouteFab_c::displayFixedLengthDlg");
}
int uiRouteFab_c::doAlignWithSketch(void*, void*, void*) { return notBuiltYet("uiRouteFab_c::doAlignWithSketch"); }
int uiRouteFab_c::deleteTubes2(suObList*, moPipeSketchMap_c*, suObList*) {
    return notBuiltYet("uiRouteFab_c::deleteTubes2");
}
int uiRouteFab_c::addSlope(const CString&, int, utStatus_c*) { return notBuiltYet("uiRouteFab_c::addSlope"); }

void uiRouteFab_c::OnDisplayXmlRules(CStringArray&, sgPointHandle&) { notBuiltYet("uiRouteFab_c::OnDisplayXmlRules"); }
int uiRouteFab_c::doRemovePipe(const sgEntHandle*, int) { return notBuiltYet("uiRouteFab_c::doRemovePipe"); }
void uiRouteFab_c::ModifyRouteDiameter(int) { notBuiltYet("uiRouteFab_c::ModifyRouteDiameter"); }
void uiRouteFab_c::EditWiresOfRoute() { notBuiltYet("uiRouteFab_c::EditWiresOfRoute"); }
void uiRouteFab_c::UpdateFormBoardEditToolsPopup(int, double, int) {
    notBuiltYet("uiRouteFab_c::UpdateFormBoardEditToolsPopup");
}

moComponent_c* uiRouteFab_c::addPartFileAsComponent(const CString&, int, const CString&, int, int) {
    notBuiltYet("uiRouteFab_c::addPartFileAsComponent");
    return nullptr;
}
void uiRouteFab_c::calcNewPartFolder(CString* folder) {
    if (folder) *folder = CString();
    notBuiltYet("uiRouteFab_c::calcNewPartFolder");
}
void uiRouteFab_c::createFixedLengthManipulators(rtFixedLengthData_c*) {
    notBuiltYet("uiRouteFab_c::createFixedLengthManipulators");
}
void uiRouteFab_c::deleteFixedLengthManipulators(int) { notBuiltYet("uiRouteFab_c::deleteFixedLengthManipulators"); }
int uiRouteFab_c::deleteTubesAndCoverings(suObList*, moPipeSketchMap_c*, int*, int, int) {
    return notBuiltYet("uiRouteFab_c::deleteTubesAndCoverings");
}
int uiRouteFab_c::getLocalTubeFile(const CString&, const CString&, const CString&, const CString&, CString*, CString*,
                                   int* found, double, int, int) {
    if (found) *found = 0;
    return notBuiltYet("uiRouteFab_c::getLocalTubeFile");
}
