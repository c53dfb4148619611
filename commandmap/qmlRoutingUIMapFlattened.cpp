// The command map's handlers that flatten an electrical route and edit its
// flattened copy.
#include "app/CAmApp.h"
#include "app/QmlConduvia.h"
#include "app/QmlSession.h"
#include "app/messageBox.h"
#include "commandmap/filterDuctInHarnessForFlattening.h"
#include "commandmap/qmlRoutingUIMap.h"
#include "commandmap/routeCommandChecks.h"
#include "commandmap/routeSelectionFlow.h"
#include "electrical/rtuiFlattenRouteCmd.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "pagedata/flattenRouteEditingMethodsClosure.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/routeMessageIds.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFlattenedRoute.h"
#include "routing/rtmoSimplifiedFlattenRoute.h"
#include "ui/dlgLoader.h"
#include "ui/uiCommandManager.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"

#include <map>
#include <new>
#include <string>

namespace {
// Starts the flattening of a route and opens the editors for a flattened one. Both flatten
// handlers go through one helper that takes a mode, and the flattening itself is left to a command
// run on the document. Editing reads the route of the active assembly, updates its user
// transformations and branches on the layout kind: a form-board layout gets a component map, the
// tool page and a popup, while other kinds get a property page. The popup needs exactly one picked
// sketch item and a route document, which is activated on demand.
constexpr int kMsgRouteOpenElsewhere = 25279;
constexpr int kMsgResolveBeforeEditing = 58538;
constexpr int kEditFlattenedPage = 15714;
constexpr int kFormBoardLayout = 6;

// Flattening, for a flattened route (mode 0) or an electrical drawing (1):
// components are resolved without a question and a route open elsewhere
// is refused (silently for a drawing).
void flatten(uiModelDoc_c* doc, int mode) {
    moModel_c* model = doc ? doc->getEditTargetModel() : nullptr;
    if (!model) return;
    // A model that is no route assembly skips both checks and still reaches the command below.
    if (isRouteAssembly(model)) {
        resolveComponents(model, doc, 0, 0, 1);
        if (isModelRouteOpenElsewhere(doc, model)) {
            if (mode == 0) ui_MessageBoxId(kMsgRouteOpenElsewhere, MB_ICONEXCLAMATION);
            return;
        }
    }
    // Running commands are ended only once the route has been accepted, so a refusal above leaves
    // them as they were.
    uiCommandManager_c::get().abortAllRunningCommands(nullptr, 1);
    if (auto* cmd = new (std::nothrow) rtuiFlattenRouteCmd_c(doc, mode)) cmd->run();
}
}  // namespace

void qmlRoutingUIMap_c::OnRouteFlatten() {
    flatten(getDocument(), 0);
}

void qmlRoutingUIMap_c::OnIsoDrawElectrical() {
    flatten(getDocument(), 1);
}

void qmlRoutingUIMap_c::OnSelectRouteToFlatten() {
    if (sketchInProgress(am_GetApp()->activeRecipeDoc())) {
        ui_MessageBoxId(kMsgSketchInProgress, MB_ICONEXCLAMATION);
        return;
    }
    // The filter is passed by address from this stack, so it can be used only until
    // selectElectricalRoute() returns.
    filterDuctInHarnessForFlattening_c filter;
    selectElectricalRoute(0, 1, 0, 0, 1, &filter);
}

void qmlRoutingUIMap_c::OnEditFlattenRoute() {
    // Unlike in flatten(), running commands end before any check, so they are gone even when the
    // handler then returns. The active document is read after that.
    uiCommandManager_c::get().abortAllRunningCommands(nullptr, 1);
    uiModelDoc_c* doc = am_GetApp()->activeRecipeDoc();
    if (!doc || !modelDocState_c::isAssemblyDoc(doc)) return;
    moModel_c* model = doc->getEditTargetModel();
    if (!isRouteAssembly(model)) return;
    // Here the user is asked, and a zero answer stops the edit before the route is read.
    if (!resolveComponents(model, m_doc, kMsgResolveBeforeEditing, MB_YESNO, 1)) return;
    moFabricatedRoute_c* route = routeOfModel(model);
    moFlattenedRoute_c* flat = route ? route->getFlattenedRoute() : nullptr;
    if (!flat) return;
    if (isRouteOpenInOtherDocument(topDocumentOf(doc), flat->getFlatSketch())) {
        ui_MessageBoxId(kMsgRouteOpenElsewhere, MB_ICONEXCLAMATION);
        return;
    }
    // Done ahead of the branch so that either editor starts from the updated transformations.
    flat->updateUserTransformations();
    if (flat->getLayoutKind() != kFormBoardLayout) {
        // The closure lives on this stack: the page reads it while it opens.
        flattenRouteEditingMethodsClosure_c closure(route, flat);
        dlgLoader_c loader(kEditFlattenedPage, L"qmlroutingdve", doc, &closure);
        return;
    }
    // A form-board layout is edited with the route-function library's tools,
    // which name each segment's component.
    std::map<long, std::wstring> components;
    rtmoSimplifiedFlattenRoute_c::createSegmentComponentMap(route, &components);
    // Without a session or engine the tool page is skipped, but the popup is still tried.
    if (QmlConduvia_c* engine = QmlSession_c::get() ? QmlSession_c::get()->QmlConduvia() : nullptr) {
        engine->setComponentMap(components);
        engine->LaunchFormBoardEditToolPage();
    }
    showFormBoardPopup();
}

void qmlRoutingUIMap_c::showFormBoardPopup() {
    uiSelectionMan_c* sel = m_doc ? m_doc->getSelectionMan() : nullptr;
    if (!sel) return;
    // The three kinds are added up, so one segment plus one point gives 2 and no popup.
    const size_t picked = sel->getSelectedObjects(uoSelType_sketchSegment).size() +
                          sel->getSelectedObjects(uoSelType_sketchPoint).size() +
                          sel->getSelectedObjects(uoSelType_extSketchSegment).size();
    if (picked != 1) return;
    if (uiRouteFab_c* routeDoc = activeRouteDocument(m_doc, 0)) {
        routeDoc->showFormBoardEditToolsPopup();
        return;
    }
    // No route document yet: the edited route gets one.
    activateRouteOf(m_doc, m_doc->getEditTargetModel());
    // Looked up again because the activation above may have produced the route document; if there
    // is still none, nothing is shown.
    if (uiRouteFab_c* routeDoc = activeRouteDocument(m_doc, 0)) routeDoc->showFormBoardEditToolsPopup();
}
