// The command map's weld-gap and isometric-drawing handlers.
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "commandmap/qmlRoutingUIMap.h"
#include "commandmap/routeCommandChecks.h"
#include "commandmap/routeSelectionFlow.h"
#include "commandmap/routingExports.h"
#include "fabrication/rtuiISODrawCmd.h"
#include "fabrication/rtuiWeldGapsCmd.h"
#include "model/moFtrFolder.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutingSpoolFolder.h"
#include "pagedata/routePageIds.h"
#include "routeservices/routeMessageIds.h"
#include "routing/moRouteType.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDveMessageDlg.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uoSketch.h"

#include <vector>

namespace {
constexpr int kMsgWeldGapsNotNow = 58920;

constexpr int kMsgResolveBeforeDrawing = 58507;
constexpr int kMsgRouteOpenElsewhere = 58511;

// Direct drawing of the route edited in the document. A route assembly has
// its components resolved first (asked) and must not be open elsewhere.
void isoDrawRoute(uiModelDoc_c* doc, int routeType) {
    moModel_c* model = doc ? doc->getEditTargetModel() : nullptr;
    if (!model) return;
    if (isRouteAssembly(model)) {
        if (hasUnresolvedComponents(model)) {
            if (doc->getSketchInProgress()) {
                ui_MessageBoxId(kMsgSketchInProgress, MB_ICONEXCLAMATION);
                return;
            }
            if (!resolveComponents(model, doc, kMsgResolveBeforeDrawing, MB_OKCANCEL, 1)) return;
        }
        if (isModelRouteOpenElsewhere(doc, model)) {
            ui_MessageBoxId(kMsgRouteOpenElsewhere, MB_ICONEXCLAMATION);
            return;
        }
        // The drawing names each part's spool: the spool folders are
        // brought in step with their lists first.
        uiModelDoc_c* active = am_GetApp()->activeRecipeDoc();
        if (moModel_c* edited = active ? active->getEditTargetModel() : nullptr)
            for (moFtrFolder_c* folder : edited->getFeatureFolders())
                if (folder && folder->IsKindOf(RUNTIME_CLASS(moRoutingSpoolFolder_c)))
                    static_cast<moRoutingSpoolFolder_c*>(folder)->update();
    }
    uiCommandManager_c::get().abortAllRunningCommands(nullptr, 1);
    (new rtuiISODrawCmd_c(doc, routeType))->run();
}

// Drawing of a route the user picks on the select-route page.
void isoDrawRouteViaSelection(int routeType) {
    uiModelDoc_c* active = am_GetApp()->activeRecipeDoc();
    if (active && active->getSketchInProgress()) {
        ui_MessageBoxId(kMsgSketchInProgress, MB_ICONEXCLAMATION);
        uiBaseCommand_c* running = uiCommandManager_c::get().getRunningCommand();
        if (running && running->IsKindOf(RUNTIME_CLASS(rtuiISODrawCmd_c))) running->abort();
        return;
    }
    selectFlags_s f;
    f.f2 = 1;
    f.f6 = routeType != moRouteElectrical ? 1 : 0;
    f.f9 = routeType == moRouteElectrical ? 1 : 0;
    selectRouteForCommand({routeType}, f);
}
}  // namespace

void qmlRoutingUIMap_c::OnWeldGap() {
    uiModelDoc_c* doc = getDocument();
    std::vector<int> types{moRoutePiping, moRouteTubing};
    manageRouteAssemSelection(&types, 1, 1, 0, nullptr);
    // The select-route page ran a message loop: the document may be gone.
    if (!stillOpen(doc)) return;
    uoSketch* sketch = doc->getSketchInProgress();
    if (!sketch || sketch->isBeingEditedInAssemContext()) return;
    // The auto-route page, or a message page, must be finished first.
    if (uiDvePage_c* page = doc->activeDvePage();
        page && (page->getTemplateId() == kPageAutoRoute || uiDveMessageDlg_c::isMessagePage(page))) {
        ui_MessageBoxId(kMsgWeldGapsNotNow, MB_ICONEXCLAMATION);
        return;
    }
    uiCommandManager_c::get().abortAllRunningCommands(nullptr, 1);
    (new rtuiWeldGapsCmd_c(doc))->run();
}

void qmlRoutingUIMap_c::OnIsoDrawPipeDirect() {
    isoDrawRoute(getDocument(), rtuiISODrawCmd_c::modePiping);
}
void qmlRoutingUIMap_c::OnIsoDrawTubeDirect() {
    isoDrawRoute(getDocument(), rtuiISODrawCmd_c::modeTubing);
}
void qmlRoutingUIMap_c::OnIsoDrawPipe() {
    isoDrawRouteViaSelection(rtuiISODrawCmd_c::modePiping);
}
void qmlRoutingUIMap_c::OnIsoDrawTube() {
    isoDrawRouteViaSelection(rtuiISODrawCmd_c::modeTubing);
}
void qmlRoutingUIMap_c::OnIsoDrawElecRoute() {
    isoDrawRouteViaSelection(moRouteElectrical);
}
