// The split handlers of the routing command map: a route split at the
// selected sketch point, or the split command that lets the user pick one.
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "commandmap/qmlRoutingUIMap.h"
#include "commandmap/routeCommandChecks.h"
#include "commandmap/routeSelectionFlow.h"
#include "commandmap/routingExports.h"
#include "editing/uiSplitRouteCmd.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "pagedata/dveRoutingPropClosure.h"
#include "pagedata/routePageIds.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/pageMessageLoop.h"
#include "routeservices/routeMessageIds.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moRouteCompUtils.h"
#include "routing/moRouteType.h"
#include "ui/dlgLoader.h"
#include "ui/uiCommandManager.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"

#include <vector>

namespace {
// The route types a route can be split in (host numbers), and the
// electrical sub-types asked for when none of them is chosen.
const std::vector<int> kSplitRouteTypes{moRoutePiping, moRouteTubing, 3, 4, moRouteAllConpoints, 8, moRouteUserDefined};
const std::vector<int> kSplitSubTypes{moRouteSubTypePlain,       moRouteSubTypePlain1,        moRouteSubTypeConduit,
                                      moRouteSubTypeElectrical3, moRouteSubTypeDucting,       moRouteSubTypeCableTray,
                                      moRouteSubTypeRibbon,      moRouteSubTypeRibbonNoExtend};

// The route's sketch is being edited in another open document.
int isRouteOpenInOtherDocument(const moFabricatedRoute_c* route, const uiModelDoc_c* doc) {
    if (!route || !route->getRouteSketch()) return 0;
    for (uiModelDoc_c* d : am_GetApp()->documents())
        if (d != doc && d->getSketchInProgress() && d->getSketchInProgress()->getSketch() == route->getRouteSketch())
            return 1;
    return 0;
}

// The route document of the document's active route controller, or of the
// top document's when the document has none.
uiRouteFab_c* activeRouteDocWithTopFallback(uiModelDoc_c* doc) {
    if (!doc || !modelDocState_c::isAssemblyDoc(doc)) return nullptr;
    auto* assembly = static_cast<uiAssemblyDoc_c*>(doc);
    uiRouteAppCtrl_c* app = assembly->getActiveRouteApp();
    if (!app)
        if (uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, assembly, 0)) app = top->getActiveRouteApp();
    uiAssemblyDoc_c* r = app ? app->getActiveRoute() : nullptr;
    return r && r->IsKindOf(RUNTIME_CLASS(uiRouteFab_c)) ? static_cast<uiRouteFab_c*>(r) : nullptr;
}
}  // namespace

void qmlRoutingUIMap_c::OnSplitRoute() {
    uiModelDoc_c* doc = editingPrologue(1);
    if (!doc) return;
    std::vector<int> types = kSplitRouteTypes;
    if (!manageRouteAssemSelection(&types, 1, 1, 1, nullptr)) {
        std::vector<int> subTypes = kSplitSubTypes;
        if (!manageRouteAssemSelectionSubType(&subTypes, 0, 1, 1, 0, 0, 0, 0, nullptr, 0)) return;
    }
    // The select-route page ran a message loop: the document may be gone,
    // and this command map with it. The split works on the active
    // document's selection and sketch, so it goes on only while that is
    // still the document it started on.
    if (!stillOpen(doc) || activeDocument() != doc) return;
    uoSketch* sk = doc->getSketchInProgress();
    if (!sk || sk->isBeingEditedInAssemContext()) return;
    uiRouteFab_c* routeDoc = activeRouteDocWithTopFallback(doc);
    if (!routeDoc) return;
    if (isSelectionInRoute(uoSelType_sketchPoint)) routeDoc->OnSplitRoute();
    else OnSplitRouteDirect();
}

void qmlRoutingUIMap_c::OnSplitRouteEx() {
    OnSplitRoute();
}

void qmlRoutingUIMap_c::OnSplitRouteDirect() {
    uiModelDoc_c* doc = am_GetApp()->activeRecipeDoc();
    uoSketch* sk = doc ? doc->getSketchInProgress() : nullptr;
    if (!sk || !uiSplitOpenSegmCmd_c::hasSplittableSegments(sk)) return;
    // The command belongs to the host's command manager once it runs.
    auto* cmd = new uiSplitRouteCmd_c(sk, m_doc, 1);
    cmd->run();
}

void qmlRoutingUIMap_c::OnAddSplice() {
    uiModelDoc_c* doc = am_GetApp()->activeRecipeDoc();
    if (!doc || !modelDocState_c::isAssemblyDoc(doc)) return;
    std::vector<int> subTypes{moRouteSubTypePlain, moRouteSubTypePlain1, moRouteSubTypeElectrical3,
                              moRouteSubTypeCableTray, moRouteSubTypeDucting};
    if (!manageRouteAssemSelectionSubType(&subTypes, 0, 1, 1, 0, 0, 0, 0, nullptr, 0)) return;
    // The select-route page ran a message loop: the document may be gone;
    // the splice goes only into the one the command came for.
    if (!stillOpen(doc)) return;
    moModel_c* target = doc->getEditTargetModel();
    if (!isRouteAssembly(target) || !moRouteCompUtils_c::GetUniqIdFromCustomProperty(target).IsEmpty()) return;
    if (isRouteOpenInOtherDocument(static_cast<moRouteAssembly_c*>(target)->getRoute(), doc)) {
        ui_MessageBoxId(kMsgEditedInContext, MB_ICONSTOP);
        return;
    }
    uiCommandManager_c::get().abortAllRunningCommands(nullptr, 0);
    // The page owns the closure from here on; it is modal.
    auto* closure = new dveRoutingPropClosure_c(doc, nullptr, nullptr, nullptr, 0, nullptr);
    dlgLoader_c page(kPageSplice, L"qmlroutingdve", doc, closure);
    if (page.askDialog()) runPageMessageLoop(doc, kPageSplice);
}
