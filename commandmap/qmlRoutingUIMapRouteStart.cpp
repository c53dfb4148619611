// Starting a route, ending the route started on the fly, making a route the
// edited one, route properties and the simple route: the handlers decide from
// the selection and the edit state which host operation or which page of the
// page library takes over, and hand over.
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "app/uiEnvironment.h"
#include "commandmap/qmlRoutingUIMap.h"
#include "commandmap/routeCommandChecks.h"
#include "commandmap/routeSelectionFlow.h"
#include "commandmap/routingExports.h"
#include "commandmap/rtuiCreateSimpleRouteCmd.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "pagedata/dveRoutingClosure.h"
#include "pagedata/routePageIds.h"
#include "resources/stringTable.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moRouteType.h"
#include "ui/CMainFrame.h"
#include "ui/dlgLoader.h"
#include "ui/modelDocInterface.h"
#include "ui/uiBaseView.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDveMessageDlg.h"
#include "ui/uiDveSheet.h"
#include "ui/uiEditScope.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelMap.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"

#include <new>
#include <vector>

namespace {
constexpr int kMsgRouteStartRefused = 22616;
constexpr int kMsgSeveralConnectionPoints = 12602;
constexpr int kAskEditRouteAssembly = 59097;
constexpr int kAskSaveNewAssembly = 12695;
constexpr int kMsgSaveFailed = 12605;
constexpr unsigned kStyleYesNo = 4;
constexpr int kAnswerYes = 6;
constexpr int kEndViewPage = 9829;
constexpr int kConnectionPointParamsPage = 27107;
constexpr int kRoutingOptionsPage = 28516;
constexpr unsigned kHostPropertiesCommand = 497;

// The edit target refuses a route start (message 22616).
bool startRefused(uiModelDoc_c* doc) {
    moModel_c* target = doc->getEditTargetModel();
    if (!target || !target->refusesRouteStart()) return false;
    ui_MessageBoxId(kMsgRouteStartRefused, MB_ICONEXCLAMATION);
    return true;
}

// Where the route starts: the document whose selection is read and its route
// controller. Without a controller of its own the top document of the
// active document gives both; asking makes the document handed in the top,
// so it is the active assembly, the edit document only when the active
// document is no assembly.
struct startPlace_s {
    uiModelDoc_c* working = nullptr;
    uiRouteAppCtrl_c* controller = nullptr;
};

startPlace_s startPlace(uiModelDoc_c* doc, uiModelDoc_c* editDoc) {
    startPlace_s p{doc, nullptr};
    if (uiAssemblyDoc_c* a = asAssembly(doc)) p.controller = a->getActiveRouteApp();
    if (!p.controller) {
        uiAssemblyDoc_c* from = asAssembly(doc);
        if (!from && editDoc) from = asAssembly(editDoc);
        if (uiAssemblyDoc_c* top = from ? uiAssemblyDoc_c::getOrSetTop(nullptr, from, 0) : nullptr) {
            p.working = top;
            p.controller = top->getActiveRouteApp();
        }
    }
    return p;
}

// The route starts at the one selected connection point: 1 when the handler
// is done (started there, or refused with 12602), 0 to go on.
int startAtSelectedConnectionPoint(const startPlace_s& p) {
    uiSelectionMan_c* sel = p.working ? p.working->getSelectionMan() : nullptr;
    if (!sel || sel->getSelectionCount() == 0) return 0;
    std::vector<uoSelectedObj_c*> points = sel->getSelectedObjects(uoSelType_connectionPoint);
    if (points.size() > 1) {
        ui_MessageBoxId(kMsgSeveralConnectionPoints, MB_ICONEXCLAMATION);
        return 1;
    }
    if (points.size() != 1 || p.working->getSketchInProgress() || !p.controller) return 0;
    moComponent_c* comp = points.front()->getLocaleComponent();
    CObject* o = points.front()->getObject();
    if (!comp || !o || !o->IsKindOf(RUNTIME_CLASS(moConnectionPoint_c))) return 0;
    p.controller->OnRouteStartAtConnPoint(static_cast<moConnectionPoint_c*>(o), comp, 0);
    return 1;
}

// Any of the selection types is selected inside a route.
int selectionInRoute(std::initializer_list<int> types) {
    for (int t : types)
        if (isSelectionInRoute(t)) return 1;
    return 0;
}
}  // namespace

void qmlRoutingUIMap_c::startRouteAtConnectionPoint(int routeType) {
    uiModelDoc_c* doc = activeDocument();
    if (!doc || startRefused(doc)) return;
    uiModelDoc_c* editDoc = modelDocInterface_c::getEditDocument(doc);
    startPlace_s p = startPlace(doc, editDoc);
    // Components picked with the point are not what the route starts at.
    if (uiSelectionMan_c* sel = p.working ? p.working->getSelectionMan() : nullptr)
        for (uoSelectedObj_c* c : sel->getSelectedObjects(uoSelType_component)) sel->remove(c);
    if (startAtSelectedConnectionPoint(p)) return;
    uiModelDoc_c* own = editDoc ? editDoc : doc;
    if (isRouteAssembly(own->getEditTargetModel()) && ui_MessageBoxId(kAskEditRouteAssembly, kStyleYesNo) != kAnswerYes)
        return;
    if (!p.controller || !p.controller->acceptsDocument(asAssembly(p.working), 0)) return;
    openNewRouteProperties(activeDocument(), routeType);
}

void qmlRoutingUIMap_c::openNewRouteProperties(uiModelDoc_c* doc, int routeType) {
    if (!doc) return;
    moModel_c* target = doc->getEditTargetModel();
    moFabricatedRoute_c* route = routeOfModel(target);
    uiAssemblyDoc_c* assembly = asAssembly(doc);
    // The route already being made: its sketch goes into edit with the page.
    if (assembly && route && route->getRouteSketch()) {
        uoSketch* inEdit = doc->getSketchInProgress();
        // A page the edit's start waited on may have closed the document,
        // and this command map with it: no page opens then.
        if ((!inEdit || inEdit->getSketch() != route->getRouteSketch()) &&
            !assembly->iDoEditSketch(doc->getEditTargetComponent(), route->getRouteSketch(), 0, 0) && !stillOpen(doc))
            return;
    }
    auto* closure = new (std::nothrow) dveRoutingClosure_c;
    if (!closure) return;
    static const int kChoices[] = {1, 2, 4, 8};
    closure->setChoiceList(kChoices, 4);
    closure->m_pageMode1 = 0;
    closure->m_pageMode2 = 5;
    closure->m_routeType = routeType;
    // The page owns the closure from here on.
    dlgLoader_c page(kPageNewRoute, L"qmlRoutingDve", doc, closure);
}

void qmlRoutingUIMap_c::endRouteOnFly(std::vector<int> routeTypes, int pageRouteType) {
    // The page opens whatever the select-route flow answered: without routes
    // to choose from the user starts a new one on it.
    uiModelDoc_c* doc = activeDocument();
    manageRouteAssemSelection(&routeTypes, 1, 1, 0, nullptr);
    // The select-route page ran a message loop: the document may be gone,
    // and this command map with it.
    if (!stillOpen(doc)) return;
    openNewRouteProperties(doc, pageRouteType);
}

void qmlRoutingUIMap_c::editExistingRoute(int routeType) {
    uiModelDoc_c* doc = activeDocument();
    if (!doc) return;
    // Anything picked in a route, a segment or point of its flattened sketch
    // too, names the route to edit.
    if (selectionInRoute({uoSelType_routePoint, uoSelType_component, uoSelType_sketchSegment,
                          uoSelType_extSketchSegment, uoSelType_sketchPoint, uoSelType_extSketchPoint})) {
        doc->OnMakeActiveFabRoute();
        return;
    }
    selectFlags_s flags;
    flags.f3 = 1;
    selectRouteForCommand({routeType}, flags);
}

void qmlRoutingUIMap_c::openRouteProperties(int routeType) {
    int post = selectionInRoute({uoSelType_routePoint, uoSelType_component});
    if (!post) {
        int type = routeType;
        post = !isEditingRouteExcept(&type) && isValidRouteSegmentSelection(nullptr);
    }
    if (post) {
        uiModelDoc_c* doc = activeDocument();
        if (uiBaseView_c* view = doc ? doc->activeBrepView() : nullptr)
            PostMessageW(view->getViewWindow(), WM_COMMAND, kHostPropertiesCommand, 0);
        return;
    }
    selectFlags_s flags;
    flags.f1 = 1;
    selectRouteForCommand({routeType}, flags);
}

void qmlRoutingUIMap_c::showDveMessagePage(uiModelDoc_c* doc, int stringId) {
    auto* page = new (std::nothrow) uiDveMessageDlg_c(doc, stringId, 0, 0, nullptr, 0);
    if (!page) return;
    if (!uiDveSheet_c::getNewSheet(doc, page, nullptr, 0, 1)) {
        delete page;
        return;
    }
    page->setMessageString(ut_LoadString(stringId), 3);
}

void qmlRoutingUIMap_c::OnCreatePipingRtOnFly() {
    startRouteAtConnectionPoint(moRoutePiping);
}
void qmlRoutingUIMap_c::OnCreateFlexTubingRtOnFly() {
    startRouteAtConnectionPoint(moRouteTubing);
}
void qmlRoutingUIMap_c::OnCreateElecRtOnFly() {
    startRouteAtConnectionPoint(moRouteElectrical);
}
void qmlRoutingUIMap_c::OnCreateUserdefinedRtOnFly() {
    startRouteAtConnectionPoint(moRouteUserDefined);
}

void qmlRoutingUIMap_c::OnEndPipingRtOnFly() {
    endRouteOnFly({moRoutePiping, moRouteTubing}, moRoutePiping);
}
void qmlRoutingUIMap_c::OnEndFlexTubingRtOnFly() {
    endRouteOnFly({moRouteTubing}, moRouteTubing);
}
void qmlRoutingUIMap_c::OnEndElecRtOnFly() {
    endRouteOnFly({moRouteElectrical}, moRouteElectrical);
}
void qmlRoutingUIMap_c::OnEndUserdefinedRtOnFly() {
    endRouteOnFly({moRouteUserDefined}, moRouteUserDefined);
}

void qmlRoutingUIMap_c::OnEditExistingPipingRt() {
    editExistingRoute(moRoutePiping);
}
void qmlRoutingUIMap_c::OnEditExistingFlexTubingRt() {
    editExistingRoute(moRouteTubing);
}
void qmlRoutingUIMap_c::OnEditExistingElecRt() {
    editExistingRoute(moRouteElectrical);
}
void qmlRoutingUIMap_c::OnEditExistingUserdefinedRt() {
    editExistingRoute(moRouteUserDefined);
}

void qmlRoutingUIMap_c::OnPipingRtProperties() {
    openRouteProperties(moRoutePiping);
}
void qmlRoutingUIMap_c::OnFlexTubingRtProperties() {
    openRouteProperties(moRouteTubing);
}
void qmlRoutingUIMap_c::OnElecRtProperties() {
    openRouteProperties(moRouteElectrical);
}
void qmlRoutingUIMap_c::OnUserdefinedRtProperties() {
    openRouteProperties(moRouteUserDefined);
}

void qmlRoutingUIMap_c::OnCreateSimpleRt() {
    uiModelDoc_c* doc = activeDocument();
    if (!doc || startRefused(doc)) return;
    uiModelDoc_c* editDoc = doc->hasValidEditTarget() ? modelDocInterface_c::getEditDocument(doc) : nullptr;
    startPlace_s p{doc, nullptr};
    if (doc->hasValidEditTarget()) p = startPlace(doc, editDoc);
    else if (uiAssemblyDoc_c* a = asAssembly(doc)) p.controller = a->getActiveRouteApp();
    if (startAtSelectedConnectionPoint(p)) return;
    uiEnvironment_c* env = uiEnvironment_c::get();
    if (uiAssemblyDoc_c* edit = asAssembly(editDoc);
        edit && env->getBOOL(prefSaveBeforeSimpleRoute) && edit->GetPathName().IsEmpty()) {
        moModel_c* target = edit->getEditTargetModel();
        if (ui_MessageBoxId(kAskSaveNewAssembly, kStyleYesNo) != kAnswerYes || !target) return;
        // The model's flag is held at 0 while the host saves it.
        const int kept = target->m_keptWhileSaving;
        target->m_keptWhileSaving = 0;
        const int saved = edit->DoSave(nullptr, 1);
        target->m_keptWhileSaving = kept;
        if (!saved) {
            ui_MessageBoxId(kMsgSaveFailed, MB_ICONEXCLAMATION);
            return;
        }
    }
    uiCommandManager_c::get().abortAllRunningCommands(nullptr, 0);
    if (auto* cmd = new (std::nothrow) rtuiCreateSimpleRouteCmd_c(m_doc)) cmd->run();
}

void qmlRoutingUIMap_c::OnEndViewCreation() {
    auto* closure = new (std::nothrow) dveRoutingClosure_c;
    if (!closure) return;
    uiModelDoc_c* doc = activeDocument();
    uiModelDoc_c* pageDoc = doc;
    uiSelectionMan_c* sel = doc ? doc->getSelectionMan() : nullptr;
    moComponent_c* target = doc && !(sel && sel->getSelectionCount()) ? doc->getEditTargetComponent() : nullptr;
    if (target && !isRouteAssembly(target->getModel(1)) && target->parent()) {
        uiModelDoc_c* editDoc = modelDocInterface_c::getEditDocument(doc);
        if (!editDoc) {
            delete closure;
            return;
        }
        uiSelectionMan_c* editSel = editDoc->getSelectionMan();
        editSel->clear(1, 1, 1, 0, 0, 1);
        auto* item = new uoSelectedObj_c(uoSelType_component, target, editDoc->activeBrepView());
        item->setComponents(target, target);
        editSel->submit(item, 1, 0);
        uiModelMap_c(editDoc).OnOpenInPos();
        pageDoc = editDoc;
    } else if (uiModelMap_c* map = uiModelMap_c::get()) {
        map->OnOpenInPos();
        pageDoc = activeDocument();
    }
    if (!pageDoc) {
        delete closure;
        return;
    }
    dlgLoader_c page(kEndViewPage, L"qmlRoutingDve", pageDoc, closure);
}

void qmlRoutingUIMap_c::OnConnectionPoint() {
    uiModelDoc_c* doc = activeDocument();
    if (doc && !doc->isRouteCompWizDlgActive()) doc->OnInsertConnectionPoint();
}

void qmlRoutingUIMap_c::OnRoutePoint() {
    uiModelDoc_c* doc = activeDocument();
    if (doc && !doc->isRouteCompWizDlgActive()) doc->OnInsertRoutePoint();
}

void qmlRoutingUIMap_c::OnViewEditCPointParams() {
    if (uiModelDoc_c* doc = activeDocument())
        dlgLoader_c page(kConnectionPointParamsPage, L"qmlroutingdve", doc, nullptr);
}

void qmlRoutingUIMap_c::OnLaunchRoutingOptions() {
    if (uiModelDoc_c* doc = activeDocument()) dlgLoader_c page(kRoutingOptionsPage, L"qmlroutingdve", doc, nullptr);
}

void qmlRoutingUIMap_c::OnEditRouteInContext() {
    uiAssemblyDoc_c* doc = asAssembly(activeDocument());
    if (!doc) return;
    if (isRouteAssembly(doc->getEditTargetModel())) {
        doc->editInContext();
        return;
    }
    (void)uiAssemblyDoc_c::getOrSetTop(nullptr, doc, 0);
    uiSelectionMan_c* sel = doc->getSelectionMan();
    std::vector<uoSelectedObj_c*> comps =
        sel ? sel->getSelectedObjects(uoSelType_component) : std::vector<uoSelectedObj_c*>{};
    moComponent_c* comp = comps.empty() ? nullptr : comps.front()->getEditComponent();
    if (!comp || !isRouteAssembly(comp->parent())) return;
    uiEditScope_c scope(comp);
    doc->setupForEdit(&scope);
}
