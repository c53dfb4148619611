#include "electrical/rtuiFlattenRouteCmd.h"
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "electrical/rtuiFlattenRouteCmdIds.h"
#include "electrical/rtuiFlattenRouteMode.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "pagedata/flattenRouteClosure.h"
#include "routeservices/routeMessageIds.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/utStatus.h"
#include "ui/CMainFrame.h"
#include "ui/dlgLoader.h"
#include "ui/mfcutAdvancedMessageBox.h"
#include "ui/uiBaseView.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelFrame.h"
#include "win/messageQueue.h"

#include <new>

using namespace rtuiFlattenRouteIds;

namespace {
// The loop warning's don't-ask-again answer, declared while the library is
// loaded; nothing here asks it or sets it.
const mfcutDontAskAgainVariable_c s_warnLoopFlattenEdit(CString(kAskLoopFlattenEdit), 0, kMsgLoopFlattenEdit);
}  // namespace

IMPLEMENT_DYNAMIC(rtuiFlattenRouteCmd_c, uiCommand_c)

rtuiFlattenRouteCmd_c::rtuiFlattenRouteCmd_c(uiModelDoc_c* document, int electricalDrawing)
    : uiCommand_c(document, new rtuiFlattenRouteMode_c(), 0), m_electricalDrawing(electricalDrawing) {
    getMode()->setCommand(this);
}

rtuiFlattenRouteCmd_c::~rtuiFlattenRouteCmd_c() = default;

namespace {
// The document a model is edited in: the open document whose model it is,
// else the one whose model holds it.
uiModelDoc_c* documentOfModel(const moModel_c* model) {
    if (!model || !am_HasApp()) return nullptr;
    for (uiModelDoc_c* d : am_GetApp()->documents())
        if (d->getModel() == model) return d;
    for (uiModelDoc_c* d : am_GetApp()->documents()) {
        std::vector<const moModel_c*> open{d->getModel()};
        while (!open.empty()) {
            const moModel_c* m = open.back();
            open.pop_back();
            if (!m) continue;
            for (moComponent_c* c : m->getComponents()) {
                if (c->getModel(0) == model) return d;
                open.push_back(c->getModel(0));
            }
        }
    }
    return nullptr;
}

const moConfigurationMgr_c::configuration_s* activeConfiguration(const moModel_c* model) {
    const moConfigurationMgr_c* mgr = model ? model->configurationMgr() : nullptr;
    return mgr && mgr->getActiveIndex() >= 0 ? mgr->getConfiguration(mgr->getActiveIndex()) : nullptr;
}

void openFlattenPage(uiModelDoc_c* doc, moFabricatedRoute_c* route) {
    // The page reads the route from the closure while the loader runs.
    flattenRouteClosure_c closure(route);
    dlgLoader_c page(kFlattenPage, L"qmlroutingdve", doc, &closure);
}
}  // namespace

int rtuiFlattenRouteCmd_c::refusal() {
    uiModelDoc_c* doc = getDocument();
    moModel_c* model = doc->getModel();
    moFabricatedRoute_c* route = static_cast<moRouteAssembly_c*>(model)->getRoute();
    const bool hasConfig = activeConfiguration(model) != nullptr;
    uiModelDoc_c* editDoc = documentOfModel(doc->getEditTargetModel());
    uiAssemblyDoc_c* assemblyDoc =
        editDoc && editDoc->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c)) ? static_cast<uiAssemblyDoc_c*>(editDoc) : nullptr;
    int panelType = assemblyDoc ? assemblyDoc->getRoutingPanelAssemblyType() : 0;
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    int segments = 0, okToFlatten = 0;
    if (map) {
        if (map->needsUpdate()) map->update();
        map->getAllRouteSegmentIds(&segments, nullptr, 1);
        okToFlatten = map->isOKToFlatten();
    }
    if ((!route || !okToFlatten) && hasConfig) return kMsgNotOkToFlatten;
    if (panelType == kRefusedPanelType) return kMsgPanelAssembly;
    if (route && map && map->hasFlattenRefusal()) return kMsgFormBoardEdits;
    if (route && segments < 1) return kMsgNoSegments;
    if (route) {
        utStatus_c status;
        if (route->routeContainsLoops(&status, 0)) return status.isOk() ? kMsgLoops : kMsgFlattenFailed;
    }
    if (!assemblyDoc) return kMsgNotInAssembly;
    return 0;
}

int rtuiFlattenRouteCmd_c::iRun() {
    uiModelDoc_c* doc = getDocument();
    moModel_c* model = doc ? doc->getModel() : nullptr;
    if (!::isRouteAssembly(model)) {
        // The command map lets the person pick an electrical route first;
        // the document's view hands the command on to it. Without a view
        // (no document, or its window closed) nothing can take the pick
        // over: the command ends instead of waiting for it.
        uiBaseView_c* view = doc ? doc->activeBrepView() : nullptr;
        if (!view) {
            abort();
            return 1;
        }
        SendMessageW(view->getViewWindow(), WM_COMMAND,
                     m_electricalDrawing ? kCmdIsoDrawElecRoute : kCmdSelectRouteToFlatten, 0);
        return 1;
    }
    m_routeAssembly = 1;
    moFabricatedRoute_c* route = static_cast<moRouteAssembly_c*>(model)->getRoute();
    const moConfigurationMgr_c::configuration_s* config = activeConfiguration(model);
    if (config && (config->flags & moConfigurationMgr_c::kFlagFlattenedRoute)) {
        // A flattened-route configuration: the page opens without checks.
        // The page area belongs to the view's frame; without a view there
        // is none to clear and the page still opens.
        if (uiBaseView_c* view = doc->activeBrepView())
            if (uiModelFrame_c* frame = view->GetParentFrame()) frame->resetDVE();
        openFlattenPage(doc, route);
        return 1;
    }
    if (int message = refusal()) {
        ui_MessageBoxId(message, MB_OK);
        abort();
        return 1;
    }
    openFlattenPage(doc, route);
    return 1;
}
