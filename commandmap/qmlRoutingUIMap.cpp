/*
 * Takes the routing commands of an assembly document and, for the commands handled here, leads
 * from a command id to an open property page. The message table picks the handler; a handler that
 * opens a page passes editingPrologue, lets the user select a route, tests the document and its
 * model again, and loads the page with a closure that carries the command's options. The second
 * round of tests is needed because the selection runs a message loop, after which earlier answers
 * may no longer hold. These commands work on the application's active document, while m_doc
 * supplies the selection that OnRouteExtendFromSegment restores.
 */
#include "commandmap/qmlRoutingUIMap.h"
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "commandmap/routeCommandChecks.h"
#include "commandmap/routeSelectionFlow.h"
#include "commandmap/routingExports.h"
#include "model/moModel.h"
#include "pagedata/dveRouteExtendClosure.h"
#include "pagedata/routeCommandIds.h"
#include "pagedata/routePageIds.h"
#include "routedoc/uiRouteFab.h"
#include "ui/dlgLoader.h"
#include "ui/uiBaseView.h"
#include "ui/uiCommandManager.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelFrame.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelSketchSegment.h"
#include "ui/uoSketch.h"

#include <algorithm>
#include <new>
#include <vector>

// The document is only pointed to, so it can close while a handler is still running; handlers ask
// stillOpen before they use it after a page or a message loop.
qmlRoutingUIMap_c::qmlRoutingUIMap_c(uiAssemblyDoc_c* doc) : m_doc(doc) {}
qmlRoutingUIMap_c::~qmlRoutingUIMap_c() = default;

// The virtual form lets command routing reach the table through a base pointer, and the static
// form needs no object. The table is built on the first call and shared by every map, so the
// returned pointer stays valid and must not be freed.
const afxMsgMap_s* qmlRoutingUIMap_c::GetMessageMap() const {
    return GetThisMessageMap();
}

// Every routing command id once, in the order of the command table; ids
// outside it go to the base table, which handles none of them.
const afxMsgMap_s* qmlRoutingUIMap_c::GetThisMessageMap() {
    // clang-format off
    static const afxMsgMap_s map{nullptr, {
        afxOnCommand<qmlRoutingUIMap_c>(20620, &qmlRoutingUIMap_c::OnPipingRouteGuide),
        afxOnCommand<qmlRoutingUIMap_c>(20578, &qmlRoutingUIMap_c::OnCreatePipingRtbyDragDrop),
        afxOnCommand<qmlRoutingUIMap_c>(20626, &qmlRoutingUIMap_c::OnCreatePipingRtOnFly),
        afxOnCommand<qmlRoutingUIMap_c>(20761, &qmlRoutingUIMap_c::OnAddFitting),
        afxOnCommand<qmlRoutingUIMap_c>(23728, &qmlRoutingUIMap_c::OnEndPipingRtOnFly),
        afxOnCommand<qmlRoutingUIMap_c>(5100, &qmlRoutingUIMap_c::OnAddSlope),
        afxOnCommand<qmlRoutingUIMap_c>(58694, &qmlRoutingUIMap_c::OnWeldGap),
        afxOnCommand<qmlRoutingUIMap_c>(20569, &qmlRoutingUIMap_c::OnEditExistingPipingRt),
        afxOnCommand<qmlRoutingUIMap_c>(20571, &qmlRoutingUIMap_c::OnPipingRtProperties),
        afxOnCommand<qmlRoutingUIMap_c>(59151, &qmlRoutingUIMap_c::OnDeriveSpool),
        afxOnCommand<qmlRoutingUIMap_c>(58284, &qmlRoutingUIMap_c::OnIsoDrawPipeDirect),
        afxOnCommand<qmlRoutingUIMap_c>(58288, &qmlRoutingUIMap_c::OnIsoDrawPipe),
        afxOnCommand<qmlRoutingUIMap_c>(58127, &qmlRoutingUIMap_c::OnCreatePipingRtbyPnID),
        afxOnCommand<qmlRoutingUIMap_c>(20624, &qmlRoutingUIMap_c::OnFlexTubingRouteGuide),
        afxOnCommand<qmlRoutingUIMap_c>(20582, &qmlRoutingUIMap_c::OnCreateFlexTubingRtbyDragDrop),
        afxOnCommand<qmlRoutingUIMap_c>(20628, &qmlRoutingUIMap_c::OnCreateFlexTubingRtOnFly),
        afxOnCommand<qmlRoutingUIMap_c>(20763, &qmlRoutingUIMap_c::OnStandardTube),
        afxOnCommand<qmlRoutingUIMap_c>(23729, &qmlRoutingUIMap_c::OnEndFlexTubingRtOnFly),
        afxOnCommand<qmlRoutingUIMap_c>(20570, &qmlRoutingUIMap_c::OnEditExistingFlexTubingRt),
        afxOnCommand<qmlRoutingUIMap_c>(20572, &qmlRoutingUIMap_c::OnFlexTubingRtProperties),
        afxOnCommand<qmlRoutingUIMap_c>(10833, &qmlRoutingUIMap_c::OnIsoDrawTubeDirect),
        afxOnCommand<qmlRoutingUIMap_c>(10834, &qmlRoutingUIMap_c::OnIsoDrawTube),
        afxOnCommand<qmlRoutingUIMap_c>(20622, &qmlRoutingUIMap_c::OnElecRouteGuide),
        afxOnCommand<qmlRoutingUIMap_c>(20566, &qmlRoutingUIMap_c::OnCreateElecRtbyFromToImport),
        afxOnCommand<qmlRoutingUIMap_c>(20580, &qmlRoutingUIMap_c::OnCreateElecRtbyDragDrop),
        afxOnCommand<qmlRoutingUIMap_c>(20630, &qmlRoutingUIMap_c::OnCreateElecRtOnFly),
        afxOnCommand<qmlRoutingUIMap_c>(20765, &qmlRoutingUIMap_c::OnStandardCable),
        afxOnCommand<qmlRoutingUIMap_c>(24722, &qmlRoutingUIMap_c::OnReimportFromToLst),
        afxOnCommand<qmlRoutingUIMap_c>(54769, &qmlRoutingUIMap_c::OnInsertConnector),
        afxOnCommand<qmlRoutingUIMap_c>(23730, &qmlRoutingUIMap_c::OnEndElecRtOnFly),
        afxOnCommand<qmlRoutingUIMap_c>(20618, &qmlRoutingUIMap_c::OnAddBends),
        afxOnCommand<qmlRoutingUIMap_c>(59314, &qmlRoutingUIMap_c::OnAddSplice),
        afxOnCommand<qmlRoutingUIMap_c>(20574, &qmlRoutingUIMap_c::OnElecRtEditWire),
        afxOnCommand<qmlRoutingUIMap_c>(28821, &qmlRoutingUIMap_c::OnElecRtEditConnector),
        afxOnCommand<qmlRoutingUIMap_c>(20568, &qmlRoutingUIMap_c::OnEditExistingElecRt),
        afxOnCommand<qmlRoutingUIMap_c>(20573, &qmlRoutingUIMap_c::OnElecRtProperties),
        afxOnCommand<qmlRoutingUIMap_c>(55477, &qmlRoutingUIMap_c::OnElectricalAttributes),
        afxOnCommand<qmlRoutingUIMap_c>(31818, &qmlRoutingUIMap_c::OnEndViewCreation),
        afxOnCommand<qmlRoutingUIMap_c>(20669, &qmlRoutingUIMap_c::OnRouteFlatten),
        afxOnCommand<qmlRoutingUIMap_c>(20667, &qmlRoutingUIMap_c::OnSelectRouteToFlatten),
        afxOnCommand<qmlRoutingUIMap_c>(55868, &qmlRoutingUIMap_c::OnIsoDrawElectrical),
        afxOnCommand<qmlRoutingUIMap_c>(31370, &qmlRoutingUIMap_c::OnIsoDrawElecRoute),
        afxOnCommand<qmlRoutingUIMap_c>(49037, &qmlRoutingUIMap_c::OnReUseRoute),
        afxOnCommand<qmlRoutingUIMap_c>(20586, &qmlRoutingUIMap_c::OnWizardFromTo),
        afxOnCommand<qmlRoutingUIMap_c>(29775, &qmlRoutingUIMap_c::OnCreateUserdefinedRtbyDragDrop),
        afxOnCommand<qmlRoutingUIMap_c>(29776, &qmlRoutingUIMap_c::OnCreateUserdefinedRtOnFly),
        afxOnCommand<qmlRoutingUIMap_c>(30524, &qmlRoutingUIMap_c::OnAddUserdefinedFitting),
        afxOnCommand<qmlRoutingUIMap_c>(29777, &qmlRoutingUIMap_c::OnEndUserdefinedRtOnFly),
        afxOnCommand<qmlRoutingUIMap_c>(29779, &qmlRoutingUIMap_c::OnEditExistingUserdefinedRt),
        afxOnCommand<qmlRoutingUIMap_c>(29770, &qmlRoutingUIMap_c::OnUserdefinedRtProperties),
        afxOnCommand<qmlRoutingUIMap_c>(25709, &qmlRoutingUIMap_c::OnCreateSimpleRt),
        afxOnCommand<qmlRoutingUIMap_c>(20813, &qmlRoutingUIMap_c::OnConnectionPoint),
        afxOnCommand<qmlRoutingUIMap_c>(20814, &qmlRoutingUIMap_c::OnRoutePoint),
        afxOnCommand<qmlRoutingUIMap_c>(42662, &qmlRoutingUIMap_c::OnViewEditCPointParams),
        afxOnCommand<qmlRoutingUIMap_c>(43802, &qmlRoutingUIMap_c::OnAutoRoute),
        afxOnCommand<qmlRoutingUIMap_c>(38363, &qmlRoutingUIMap_c::OnRouteExtend),
        afxOnCommand<qmlRoutingUIMap_c>(40747, &qmlRoutingUIMap_c::OnRouteExtendEx),
        afxOnCommand<qmlRoutingUIMap_c>(kCmdShowGuidelines, &qmlRoutingUIMap_c::OnShowGuidelines),
        afxOnCommand<qmlRoutingUIMap_c>(20759, &qmlRoutingUIMap_c::OnAddCovering),
        afxOnCommand<qmlRoutingUIMap_c>(52570, &qmlRoutingUIMap_c::OnAddFixedLengthCovering),
        afxOnCommand<qmlRoutingUIMap_c>(37450, &qmlRoutingUIMap_c::OnRotateClip),
        afxOnCommand<qmlRoutingUIMap_c>(40748, &qmlRoutingUIMap_c::OnRotateClipEx),
        afxOnCommand<qmlRoutingUIMap_c>(20614, &qmlRoutingUIMap_c::OnRotateThrough),
        afxOnCommand<qmlRoutingUIMap_c>(40749, &qmlRoutingUIMap_c::OnNoOpCommand),
        afxOnCommand<qmlRoutingUIMap_c>(19492, &qmlRoutingUIMap_c::OnUnhookFrom),
        afxOnCommand<qmlRoutingUIMap_c>(40750, &qmlRoutingUIMap_c::OnUnhookFromEx),
        afxOnCommand<qmlRoutingUIMap_c>(20757, &qmlRoutingUIMap_c::OnChngRouteDia),
        afxOnCommand<qmlRoutingUIMap_c>(20632, &qmlRoutingUIMap_c::OnRepairRoute),
        afxOnCommand<qmlRoutingUIMap_c>(kCmdSplitRoute, &qmlRoutingUIMap_c::OnSplitRoute),
        afxOnCommand<qmlRoutingUIMap_c>(40828, &qmlRoutingUIMap_c::OnSplitRouteDirect),
        afxOnCommand<qmlRoutingUIMap_c>(40751, &qmlRoutingUIMap_c::OnSplitRouteEx),
        afxOnCommand<qmlRoutingUIMap_c>(43656, &qmlRoutingUIMap_c::OnFixedLengthRoute),
        afxOnCommand<qmlRoutingUIMap_c>(29618, &qmlRoutingUIMap_c::OnShowHideFixedLengthRouteManipulators),
        afxOnCommand<qmlRoutingUIMap_c>(18781, &qmlRoutingUIMap_c::OnHilightRouteFixedDia),
        afxOnCommand<qmlRoutingUIMap_c>(20703, &qmlRoutingUIMap_c::OnLaunchRoutingOptions),
        afxOnCommand<qmlRoutingUIMap_c>(40745, &qmlRoutingUIMap_c::OnPipingRouteGuideEx),
        afxOnCommand<qmlRoutingUIMap_c>(49041, &qmlRoutingUIMap_c::OnEditPipeSlope),
        afxOnCommand<qmlRoutingUIMap_c>(49062, &qmlRoutingUIMap_c::OnRemovePipeSlope),
        afxOnCommand<qmlRoutingUIMap_c>(40746, &qmlRoutingUIMap_c::OnElecRouteGuideEx),
        afxOnCommand<qmlRoutingUIMap_c>(21818, &qmlRoutingUIMap_c::OnClearRouteUniqueId),
        afxOnCommand<qmlRoutingUIMap_c>(38475, &qmlRoutingUIMap_c::OnEditRouteInContext),
        afxOnCommand<qmlRoutingUIMap_c>(59341, &qmlRoutingUIMap_c::OnAddSplice),
        afxOnCommand<qmlRoutingUIMap_c>(58259, &qmlRoutingUIMap_c::OnEmptyCommand),
        afxOnCommand<qmlRoutingUIMap_c>(23026, &qmlRoutingUIMap_c::OnEditFlattenRoute),
        afxOnCommand<qmlRoutingUIMap_c>(20601, &qmlRoutingUIMap_c::OnFinishRouteChanges),
        afxOnCommand<qmlRoutingUIMap_c>(kCmdAddBendsAtPoints, &qmlRoutingUIMap_c::OnAddBendsAtPoints),
        afxOnCommand<qmlRoutingUIMap_c>(kCmdRepairSelectedSegments, &qmlRoutingUIMap_c::OnRepairSelectedSegments),
        afxOnCommand<qmlRoutingUIMap_c>(20845, &qmlRoutingUIMap_c::OnWzdComponentLibrary),
        afxOnCommand<qmlRoutingUIMap_c>(20846, &qmlRoutingUIMap_c::OnWzdCableWireLibrary),
        afxOnCommand<qmlRoutingUIMap_c>(18577, &qmlRoutingUIMap_c::OnImportElectricalCabData),
        afxOnCommand<qmlRoutingUIMap_c>(18578, &qmlRoutingUIMap_c::OnImportElectricalCompData),
        afxOnCommand<qmlRoutingUIMap_c>(38471, &qmlRoutingUIMap_c::OnOpenCableWireLibrary),
        afxOnCommand<qmlRoutingUIMap_c>(38472, &qmlRoutingUIMap_c::OnOpenComponentLibrary),
        afxOnCommand<qmlRoutingUIMap_c>(20551, &qmlRoutingUIMap_c::OnRouteGuide),
        afxOnCommand<qmlRoutingUIMap_c>(59815, &qmlRoutingUIMap_c::OnSuspendRouteErrors),
        afxOnCommand<qmlRoutingUIMap_c>(59816, &qmlRoutingUIMap_c::OnResumeRouteErrors),
        afxOnCommand<qmlRoutingUIMap_c>(25846, &qmlRoutingUIMap_c::OnReHideAllParts),
        afxOnCommand<qmlRoutingUIMap_c>(30820, &qmlRoutingUIMap_c::OnHighlightFlatRouteComponent),
        afxOnCommand<qmlRoutingUIMap_c>(30821, &qmlRoutingUIMap_c::OnHighlightFlatRouteSegment),
        afxOnCommand<qmlRoutingUIMap_c>(31065, &qmlRoutingUIMap_c::OnMoveCopyFlatRouteSegments),
        afxOnCommand<qmlRoutingUIMap_c>(kCmdMergeToBundle, &qmlRoutingUIMap_c::OnMergeToBundle),
        afxOnCommand<qmlRoutingUIMap_c>(kCmdConvertToRoute, &qmlRoutingUIMap_c::OnConvertToRoute),
        afxOnCommand<qmlRoutingUIMap_c>(kCmdJoinToBundle, &qmlRoutingUIMap_c::OnJoinToBundle),
        afxOnCommand<qmlRoutingUIMap_c>(54896, &qmlRoutingUIMap_c::OnDisplayGuidelines),
        afxOnCommand<qmlRoutingUIMap_c>(54879, &qmlRoutingUIMap_c::OnCloseFilteredGuidelinesDlg),
        afxOnCommand<qmlRoutingUIMap_c>(58717, &qmlRoutingUIMap_c::OnDeleteGuidelines),
        afxOnCommand<qmlRoutingUIMap_c>(59459, &qmlRoutingUIMap_c::OnJunctionPointManipulator),
        afxOnCommand<qmlRoutingUIMap_c>(59512, &qmlRoutingUIMap_c::OnFlipSplineThroughClip),
        afxOnCommand<qmlRoutingUIMap_c>(59166, &qmlRoutingUIMap_c::OnTubeProperties),
        afxOnCommand<qmlRoutingUIMap_c>(59298, &qmlRoutingUIMap_c::OnTubeProperties),
        afxOnCommand<qmlRoutingUIMap_c>(44091, &qmlRoutingUIMap_c::OnElbowAngles),
        afxOnCommand<qmlRoutingUIMap_c>(59220, &qmlRoutingUIMap_c::OnEditSpool),
        afxOnCommand<qmlRoutingUIMap_c>(51347, &qmlRoutingUIMap_c::OnUpdateRibbonCableManipulators),
        afxOnCommand<qmlRoutingUIMap_c>(49003, &qmlRoutingUIMap_c::OnPruneRibbonCableManipulators),
        afxOnCommand<qmlRoutingUIMap_c>(49004, &qmlRoutingUIMap_c::OnShowRibbonCableManipulators),
        afxOnCommand<qmlRoutingUIMap_c>(49005, &qmlRoutingUIMap_c::OnHideRibbonCableManipulators),
        afxOnCommand<qmlRoutingUIMap_c>(17689, &qmlRoutingUIMap_c::OnUpdateRibbonCable),
        afxOnCommand<qmlRoutingUIMap_c>(12630, &qmlRoutingUIMap_c::OnAbortSketchCommandInRoute),
        afxOnCommand<qmlRoutingUIMap_c>(5101, &qmlRoutingUIMap_c::OnEditFixedLengthRoute),
        afxOnCommand<qmlRoutingUIMap_c>(5103, &qmlRoutingUIMap_c::OnUpdateFixedLengthManipulators),
        afxOnCommand<qmlRoutingUIMap_c>(32190, &qmlRoutingUIMap_c::OnDeleteSplice),
        afxOnCommand<qmlRoutingUIMap_c>(48173, &qmlRoutingUIMap_c::OnDeleteRouteAlignments),
        afxOnCommand<qmlRoutingUIMap_c>(48541, &qmlRoutingUIMap_c::OnRemoveWireFromDiscreteBundle),
        afxOnCommand<qmlRoutingUIMap_c>(31292, &qmlRoutingUIMap_c::OnRouteExtendFromSegment),
    }};
    // clang-format on
    return &map;
}

// Every refusal answers null, and the caller then just returns; only the two edit tests tell the
// user why. All refusals come before the first change, so the order of the steps matters. A
// document without an edit-target model skips both edit tests and is still answered, which is why
// callers that need the model test it themselves.
uiModelDoc_c* qmlRoutingUIMap_c::editingPrologue(int wizardForm) {
    CAmApp* app = am_GetApp();
    uiModelDoc_c* doc = app->activeRecipeDoc();
    if (!app->isRoutingUiLoaded(0) || !doc) return nullptr;
    // The wizard blocks only callers that pass a non-zero wizardForm: OnRotateThrough passes 1 and
    // stops here, while openRouteExtendPage passes 0 and goes on.
    if (wizardForm && doc->isRouteCompWizDlgActive()) return nullptr;
    // A refused command leaves the running command and its page as they are.
    if (moModel_c* model = doc->getEditTargetModel()) {
        // Only edit state 2 lets the command go on. The restriction is tested second, so a model
        // that fails both tests shows message 12603 alone.
        if (model->getEditState() != 2) {
            ui_MessageBoxId(12603, 0);
            return nullptr;
        }
        if (model->getEditRestriction() != 0) {
            ui_MessageBoxId(25270, 0);
            return nullptr;
        }
    }
    // From here on the command is accepted, and whatever was running is given up even if the
    // caller later finds that it cannot open its page.
    uiCommandManager_c::get().abortAllRunningCommands(nullptr, 0);
    // Without a view or a parent frame there is nothing to unlock; the reset below still runs and
    // the document is still answered.
    if (uiBaseView_c* view = doc->activeBrepView())
        if (uiModelFrame_c* frame = view->GetParentFrame()) frame->lockDVE(0);
    s_DveInit(nullptr, doc);
    return doc;
}

// Both flags go into the closure behind a leading 0, except that a ducting route clears
// keepSegment. OnAutoRoute's (1, 0) becomes the closure (0, 1, 0). OnRouteExtendFromSegment's (0,
// 1) becomes (0, 0, 1) on the ordinary page, but (0, 0, 0) on page 22118 when the route is a
// ducting one. Nothing is reported back, so a caller cannot tell a refusal from an opened page.
void qmlRoutingUIMap_c::openRouteExtendPage(int autoRoute, int keepSegment) {
    uiModelDoc_c* doc = editingPrologue(0);
    if (!doc) return;
    std::vector<int> anyType{5};
    manageRouteAssemSelection(&anyType, 1, 1, 0, nullptr);
    // The select-route page ran a message loop: the document may be gone.
    if (!stillOpen(doc)) return;
    // The model is read only now, because the one that editingPrologue tested dates from before
    // the route selection. The outcome of the selection is judged by the state it leaves: without
    // an available sketch, or a model that allows a route sketch, no page opens.
    moModel_c* model = doc->getEditTargetModel();
    if (!doc->isAnySketchAvailable() || !model || !model->allowsRouteSketch()) return;
    int templateId = kPageRouteExtend;
    // The assembly test has to come before the cast to uiAssemblyDoc_c, since static_cast checks
    // nothing at run time. Any other kind of document keeps the ordinary page.
    if (modelDocState_c::isAssemblyDoc(doc)) {
        uiAssemblyDoc_c* route = static_cast<uiAssemblyDoc_c*>(doc)->getActiveRoute();
        // The active route may be null or of another class, and IsKindOf guards the second cast in
        // the same way. Only an answer above 0 counts as ducting; 0 or a negative answer leaves
        // the template and keepSegment unchanged.
        if (route && route->IsKindOf(RUNTIME_CLASS(uiRouteFab_c)) &&
            static_cast<uiRouteFab_c*>(route)->isDuctingForSketchEntity(nullptr) > 0) {
            templateId = 22118;
            keepSegment = 0;
        }
    }
    // The page owns the closure from here on.
    auto* closure = new (std::nothrow) dveRouteExtendClosure_c(0, autoRoute, static_cast<unsigned char>(keepSegment));
    // The loader is a local object that ends with this method, so the closure lives on the heap,
    // where it can last as long as the page that owns it.
    dlgLoader_c page(templateId, L"qmlroutingdve", doc, closure);
}

// Takes the same path as route extend, with the same checks and page choice; only the autoRoute
// flag in the closure differs.
void qmlRoutingUIMap_c::OnAutoRoute() {
    openRouteExtendPage(1, 0);
}

// The table entry makes 58259 a handled id that has no effect, whatever the state of the document.
void qmlRoutingUIMap_c::OnEmptyCommand() {}

// Looks up the active document and drops the answer, so no editing check runs and no running
// command is aborted.
void qmlRoutingUIMap_c::OnNoOpCommand() {
    (void)activeDocument();
}

// The handlers below belong to commands whose work lands with its own
// subsystem; until then each says so through the shared helper, after the
// editing checks where the command starts with them.

void qmlRoutingUIMap_c::OnRouteExtend() {
    // Passes keepSegment as 0, so the selection is not carried over to the page;
    // OnRouteExtendFromSegment is the variant that does so.
    openRouteExtendPage(0, 0);
}

void qmlRoutingUIMap_c::OnRouteExtendEx() {
    OnRouteExtend();
}

// Unlike the other Ex handlers here, which forward at once, this one first makes sure that a
// document is active and otherwise does nothing.
void qmlRoutingUIMap_c::OnRotateClipEx() {
    if (am_GetApp()->activeRecipeDoc()) OnRotateClip();
}

// Follows the same steps as openRouteExtendPage but has its own route selection, sketch tests and
// page. It uses the wizard form of the prologue, so it does nothing while the routing component
// wizard is up.
void qmlRoutingUIMap_c::OnRotateThrough() {
    uiModelDoc_c* doc = editingPrologue(1);
    if (!doc) return;
    // An electrical route is tried first. Only when that answers 0 does the general selection
    // follow, limited to route type 1; when an electrical route was found, the user is not asked a
    // second time.
    if (!selectElectricalRoute(0, 1, 1, 0, 0, nullptr)) {
        std::vector<int> tubing{1};
        manageRouteAssemSelection(&tubing, 1, 1, 0, nullptr);
    }
    // The select-route page ran a message loop: the document may be gone.
    if (!stillOpen(doc)) return;
    // Sketch and model are fetched after the selection for the same reason as in
    // openRouteExtendPage. Here a sketch must actually be in progress, and one that is being
    // edited in the context of an assembly is refused.
    uoSketch* sketch = doc->getSketchInProgress();
    moModel_c* model = doc->getEditTargetModel();
    if (!sketch || sketch->isBeingEditedInAssemContext() || !model || !model->allowsRouteSketch()) return;
    // The page owns the closure from here on.
    auto* closure = new (std::nothrow) dveRouteExtendClosure_c(1, 1, 0);
    // The closure differs from that of route extend in its first argument, which is 1 here and 0
    // there, and keepSegment is fixed at 0.
    dlgLoader_c page(52284, L"qmlroutingdve", doc, closure);
}

void qmlRoutingUIMap_c::OnPipingRouteGuideEx() {
    OnPipingRouteGuide();
}

void qmlRoutingUIMap_c::OnElecRouteGuideEx() {
    OnElecRouteGuide();
}

// Works in three steps whose order matters: build a second selection object from the current
// selection, open the page, then submit that object. Built after the page's start, it would find
// the selection already reset. Until it is submitted this method owns the object, so each way out
// must either hand it over or delete it.
void qmlRoutingUIMap_c::OnRouteExtendFromSegment() {
    // The segment selected first is selected again once the page is up: the
    // page's start resets the selection.
    uoSelSketchSegment_c* again = nullptr;
    // The sketch test uses the active document, while the selection is read from the map's own
    // document. If no document is active, nothing is prepared for selecting again, but the page is
    // still tried.
    uiModelDoc_c* active = activeDocument();
    if (uiSelectionMan_c* sel = m_doc ? m_doc->getSelectionMan() : nullptr) {
        std::vector<uoSelectedObj_c*> segs = sel->getSelectedObjects(uoSelType_sketchSegment);
        // The last entry of the list is the one taken: with three segments selected that is index
        // 2. An empty list gives null, and the handler then acts like a plain route extend with
        // keepSegment set.
        uoSelectedObj_c* first = segs.empty() ? nullptr : segs.back();
        CObject* o = first ? first->getObject() : nullptr;
        // IsKindOf proves that the object is a sgEntHandle before the cast. If any part of the
        // test fails, again stays null and the command goes on without restoring a selection.
        if (first && first->isSketchItem() && o && o->IsKindOf(RUNTIME_CLASS(sgEntHandle)) && active &&
            active->getSketchInProgress())
            again = new uoSelSketchSegment_c(*static_cast<sgEntHandle*>(o), first->getView());
    }
    // Passes keepSegment as 1 even when nothing was prepared above. The call may run a message
    // loop, so m_doc cannot be relied on afterwards without asking stillOpen.
    openRouteExtendPage(0, 1);
    if (!again) return;
    // Submitting hands the object over, so it is deleted here only when the document has closed. A
    // non-null again means that m_doc and its selection manager were both found before the page
    // opened.
    if (stillOpen(m_doc)) m_doc->getSelectionMan()->submit(again, 1, 0);
    else delete again;
}
