/*
 * Answers the host's questions about routes in the active document, mostly as 1 or 0, and runs the
 * select-route step that comes before a command. The queries look the document up afresh on each
 * call and keep no state here. Several depend on the route assembly being edited in place, while
 * others search the model for route sub-assemblies or read the selection or the running command.
 * The two manage functions return 1 at once while a route is being edited; otherwise they open the
 * page through the selection flow and then pump messages until it closes.
 */
#include "commandmap/routingExports.h"
#include "afx/suObList.h"
#include "app/CAmApp.h"
#include "commandmap/filterRouteAssem.h"
#include "commandmap/qmlRoutingUIMap.h"
#include "commandmap/routeSelectionFlow.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "pagedata/routePageIds.h"
#include "routeservices/pageMessageLoop.h"
#include "routing/moFabricatedRoute.h"
#include "ui/uiBaseCommand.h"
#include "ui/uiBaseView.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelFrame.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"

#include <new>

namespace {

uiModelDoc_c* activeDoc() {
    return am_HasApp() ? am_GetApp()->activeRecipeDoc() : nullptr;
}

// The route sub-assembly edited in place in the active assembly, or null.
moRouteAssembly_c* editedRouteAssembly() {
    uiModelDoc_c* doc = activeDoc();
    // doc can still be null here, so this test has to reject null before the next line
    // dereferences it.
    if (!modelDocState_c::isAssemblyDoc(doc)) return nullptr;
    moModel_c* m = doc->getEditTargetModel();
    // The type test must stay ahead of the cast below. A route assembly that is the edit target
    // but not edited in place gives null too.
    if (!isRouteAssembly(m) || !m->isEditedInPlace()) return nullptr;
    return static_cast<moRouteAssembly_c*>(m);
}

// After the select-route page was opened: keep the messages flowing while
// it is up.
int waitForSelectRoutePage() {
    uiModelDoc_c* doc = activeDoc();
    uiDvePage_c* page = doc ? doc->activeDvePage() : nullptr;
    // The flow also reports success when no page was needed, so finding another page or none means
    // the command goes on with 1.
    if (page && page->isTemplateByNumber() && page->getTemplateId() == kPageSelectRoute)
        return runPageMessageLoop(doc, kPageSelectRoute);
    return 1;
}

}  // namespace

QML_EXTERN_C CCmdTarget* createRouteUIMap(uiAssemblyDoc_c* doc) {
    return new (std::nothrow) qmlRoutingUIMap_c(doc);
}

QML_EXTERN_C int isEditingRoute() {
    return editedRouteAssembly() ? 1 : 0;
}

// 0 has two meanings: no route is being edited, or the edited one has exactly this type. Callers
// that must tell them apart need isEditingRoute.
QML_EXTERN_C int isEditingRouteExcept(int* routeType) {
    moRouteAssembly_c* ra = editedRouteAssembly();
    moFabricatedRoute_c* r = ra ? ra->getRoute() : nullptr;
    if (!ra || !routeType) return 0;
    // An edited route without its route object has no type to match.
    return !r || r->getRouteType(0) != *routeType ? 1 : 0;
}

QML_EXTERN_C int hasAtLeastOneRouteAssem(int* routeType) {
    uiModelDoc_c* doc = activeDoc();
    moModel_c* model = doc ? doc->getModel() : nullptr;
    if (!model || !routeType) return 0;
    // An active model that is itself a route assembly is judged by its own route; any other
    // assembly is searched, stopping at the first hit because only existence matters.
    if (!isRouteAssembly(model)) {
        if (!modelDocState_c::isAssemblyDoc(doc)) return 0;
        suObList scratch;
        return collectRoutesOfType(model, &scratch, *routeType, 1, 0);
    }
    // Answered before the route object is fetched, so a route assembly without one still counts
    // for any type.
    if (*routeType == moRouteAny) return 1;
    moFabricatedRoute_c* r = static_cast<moRouteAssembly_c*>(model)->getRoute();
    return r && r->getRouteType(0) == *routeType ? 1 : 0;
}

QML_EXTERN_C int hasAtLeastOneRouteAssemSubType(std::vector<int>* subTypes) {
    if (!subTypes) return 0;
    uiModelDoc_c* doc = activeDoc();
    moModel_c* model = doc ? doc->getModel() : nullptr;
    if (!model || !modelDocState_c::isAssemblyDoc(doc)) return 0;
    // One matching sub-type is enough; an empty list gives 0.
    for (int t : *subTypes) {
        suObList scratch;
        if (collectRoutesOfSubType(model, &scratch, t, 1, 0)) return 1;
    }
    return 0;
}

QML_EXTERN_C int hasElectricalConduitAssem(void*) {
    // While a route is edited it alone decides, and the rest of the assembly is not looked at.
    if (moRouteAssembly_c* ra = editedRouteAssembly()) {
        moFabricatedRoute_c* r = ra->getRoute();
        return r && r->getRouteSubType() == moRouteSubTypeConduit ? 1 : 0;
    }
    uiModelDoc_c* doc = activeDoc();
    moModel_c* model = doc ? doc->getEditTargetModel() : nullptr;
    if (!model) return 0;
    suObList electrical;
    // Collects without stopping at the first, since one route of another kind changes the answer.
    // Returning on an empty list also keeps 0 == 0 from passing as a match below.
    if (!collectRoutesOfType(model, &electrical, moRouteElectrical, 0, 0)) return 0;
    int conduits = 0;
    for (POSITION p = electrical.GetHeadPosition(); p;) {
        auto* ref = static_cast<moComponent_c*>(electrical.GetNext(p));
        moModel_c* m = ref->getModel(1);
        moFabricatedRoute_c* r = routeOfModel(m);
        if (!r) continue;
        switch (r->getRouteSubType()) {
        case moRouteSubTypePlain:
        case moRouteSubTypePlain1:
        case moRouteSubTypeElectrical3:
        case moRouteSubTypeElectrical20:
        case moRouteSubTypeRibbon:
        case moRouteSubTypeRibbonNoExtend: return 0;
        case moRouteSubTypeConduit: ++conduits; break;
        default: break;  // other kinds are not counted
        }
    }
    // True only if all collected references are conduits. With three references, two conduits and
    // one uncounted kind or one without a route, 2 differs from 3 and the answer is 0.
    return conduits == electrical.GetCount() ? 1 : 0;
}

QML_EXTERN_C int hasGuidelinesData(void*) {
    uiModelDoc_c* doc = activeDoc();
    if (!modelDocState_c::isAssemblyDoc(doc)) return 0;
    if (static_cast<uiAssemblyDoc_c*>(doc)->hasGuidelineData()) return 1;
    // The edited route's own guideline data, or connections still to be
    // joined after a fitting moved.
    moRouteAssembly_c* ra = editedRouteAssembly();
    moFabricatedRoute_c* r = ra ? ra->getRoute() : nullptr;
    if (!r) return 0;
    return r->hasGuidelineData() || !r->getConnectioListForFittingMovement().empty() ? 1 : 0;
}

QML_EXTERN_C int isDuctingRouteSpecificItem(void*) {
    moRouteAssembly_c* ra = editedRouteAssembly();
    moFabricatedRoute_c* r = ra ? ra->getRoute() : nullptr;
    // The call yields a ducting kind rather than a flag, so positive kinds are reduced to 1.
    return r && r->isDuctingForSketchEntity(nullptr) > 0 ? 1 : 0;
}

QML_EXTERN_C int isSplitRtCmdRunning(void*) {
    uiBaseCommand_c* cmd = uiCommandManager_c::get().getRunningCommand();
    // The class is looked up by name at run time; if it is not registered the result is null and
    // the answer is 0. Derived commands match as well.
    CRuntimeClass* split = AfxFindRuntimeClass("uiSplitRouteCmd_c");
    return cmd && split && cmd->IsKindOf(split) ? 1 : 0;
}

QML_EXTERN_C int isSpoolFolderSelected(void*) {
    uiModelDoc_c* doc = activeDoc();
    uiSelectionMan_c* sel = doc ? doc->getSelectionMan() : nullptr;
    if (!sel || sel->getSelectionCount() == 0) return 0;
    // A mixed selection passes as long as it contains one spool folder.
    return sel->countOfType(uoSelType_spoolFolder) > 0 ? 1 : 0;
}

QML_EXTERN_C int isValidRouteSegmentSelection(void*) {
    return isSelectionInRoute(uoSelType_sketchSegment);
}

QML_EXTERN_C int manageRouteAssemSelection(std::vector<int>* routeTypes, int a, int b, int c,
                                           filterRouteAssem_c* filter) {
    if (isEditingRoute()) return 1;
    selectFlags_s f;
    // The page starts in its default mode unless the filter asks otherwise;
    // the filter itself is not applied here.
    f.f7 = filter && !filter->usesDefaultPageMode() ? 5 : 0;
    f.f2 = a;
    f.f3 = b;
    // Nonzero c leaves routes that carry a unique id out of the choice.
    f.f8 = c;
    // A null list is passed on as an empty one.
    std::vector<int> types = routeTypes ? *routeTypes : std::vector<int>{};
    if (!selectRouteForCommand(types, f)) return 0;
    return waitForSelectRoutePage();
}

QML_EXTERN_C int manageRouteAssemSelectionSubType(std::vector<int>* subTypes, int s1, int s2, int s3, int s4, int s5,
                                                  int s6, int s7, filterRouteAssem_c* filter, int s8) {
    if (isEditingRoute()) return 1;
    selectFlags_s f;
    f.f1 = s1;
    f.f2 = s2;
    f.f3 = s3;
    f.f4 = s4;
    f.f5 = s5;
    f.f6 = s6;
    // Flag 7 is fixed here, whatever the filter says. The filter, s7 (the unique-id check) and s8
    // (flag 11) travel as separate arguments, so flags 8 to 10 keep their zeros.
    f.f7 = 0;
    std::vector<int> types = subTypes ? *subTypes : std::vector<int>{};
    if (!selectRouteForCommandSubType(types, f, s7, filter, s8)) return 0;
    return waitForSelectRoutePage();
}
