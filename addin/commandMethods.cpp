/*
 * Turns picks in the add-in's menus and toolbars into WM_COMMAND messages to the main window. Both
 * senders first ask activeAssembly, so a pick in a part, in a drawing or without a document sends
 * nothing. A posted command runs after the method has returned, a sent one runs inside it. Methods
 * that also serve parts or drawings therefore test the document themselves and open a page
 * directly. The toolbar methods share the shown state that rtuiApiToolbar_c keeps.
 */
#include "addin/commandGuards.h"
#include "addin/routingAddinObject.h"
#include "addin/routingCommands.h"
#include "addin/routingMenus.h"
#include "addin/rtuiApiToolbar.h"
#include "afx/COleException.h"
#include "app/CAmApp.h"
#include "app/hostServices.h"
#include "app/uiEnvironment.h"
#include "model/moModel.h"
#include "pagedata/dveRoutingClosure.h"
#include "pagedata/routeCommandIds.h"
#include "ui/CMainFrame.h"
#include "ui/dlgLoader.h"
#include "ui/uiModelDoc.h"

#include <new>

// Most command methods only hand the pick on to qmlRTU by command id; the few
// others open a page of the page library, start a program or act on the host.

namespace {
// The active document when it is an assembly.
uiAssemblyDoc_c* activeAssembly() {
    uiModelDoc_c* doc = am_GetApp()->activeRecipeDoc();
    // The runtime class is checked as well as the document type, because the cast below is
    // unchecked.
    if (!modelDocState_c::isAssemblyDoc(doc) || !doc->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c))) return nullptr;
    return static_cast<uiAssemblyDoc_c*>(doc);
}

// Opens a page for the document with a routing closure of default values; the
// page holds the closure from then on and frees it when it closes.
void openRoutingPage(int templateId, const wchar_t* module, uiModelDoc_c* doc) {
    // The nothrow form hands the loader a null closure when memory runs out, instead of throwing
    // from a command method.
    dlgLoader_c page(templateId, module, doc, new (std::nothrow) dveRoutingClosure_c);
}

}  // namespace

// Queues the command and returns before it has run. The result tells only whether the message was
// queued, not whether the command succeeded; 0 also stands for no active assembly.
int postRoutingCommand(int id) {
    uiAssemblyDoc_c* doc = activeAssembly();
    if (!doc) return 0;
    uiAssemblyDoc_c::getOrSetTop(nullptr, doc, 0);
    return PostMessageW(AfxGetMainWnd(), WM_COMMAND, static_cast<WPARAM>(id), 0);
}

// Runs the command to its end before returning and gives back the handler's own result. A 0 can
// therefore mean no assembly, a caught exception or a handler that answered 0.
int sendRoutingCommand(int id) {
    uiAssemblyDoc_c* doc = activeAssembly();
    if (!doc) return 0;
    try {
        uiAssemblyDoc_c::getOrSetTop(nullptr, doc, 0);
        return static_cast<int>(SendMessageW(AfxGetMainWnd(), WM_COMMAND, static_cast<WPARAM>(id), 0));
    } catch (COleException* e) {
        // A failing command ends here: no exception goes back into the host.
        e->Delete();
    }
    return 0;
}

void routingAddinObject::toggleRouteTypeToolbar(int toolbar, int guideId) {
    // Read once before anything changes; the lines below all work from this old state. A hidden
    // piping toolbar gives 0, so it is shown, recorded as 1 and 20620 is posted; a second pick
    // reads 1, hides it, records 0 and posts 20551.
    int shown = rtuiApiToolbar_c::isToolbarShown(toolbar);
    rtuiApiToolbar_c::showRouteTypeToolbar(shown ? 0 : 1, toolbar);
    rtuiApiToolbar_c::setToolbarShown(toolbar, shown ? 0 : 1);
    // A toolbar just hidden leads back to the general route guide.
    postRoutingCommand(shown ? 20551 : guideId);
}

// A flag of 0 passes on the preference as it stands; any other value passes its opposite, for a
// pick whose command has not been handled yet. Without an unlocked edit target in an assembly the
// entry stays as it is.
void routingAddinObject::setHighlightMenuEntry(int flag) {
    if (!isEditTargetUnlocked()) return;
    int on = uiEnvironment_c::get()->getBOOL(prefHighlightFixedDiameter);
    setMenuItemText(43599, flag ? !on : on, 18781, 18783);
}

void routingAddinObject::OnPipingToolbar() {
    toggleRouteTypeToolbar(rtuiApiToolbar_c::toolbarPiping, 20620);
}

void routingAddinObject::OnTubingToolbar() {
    toggleRouteTypeToolbar(rtuiApiToolbar_c::toolbarTubing, 20624);
}

void routingAddinObject::OnElectricalToolbar() {
    toggleRouteTypeToolbar(rtuiApiToolbar_c::toolbarElectrical, 20622);
}

// Posts 20620 when shown, the same guide id as the piping toolbar.
void routingAddinObject::OnUserDefinedRouteToolbar() {
    // The user-defined route group has no guide of its own.
    toggleRouteTypeToolbar(rtuiApiToolbar_c::toolbarUserDefinedRoute, 20620);
}

void routingAddinObject::OnRoutingToolsToolbar() {
    // The tools toolbar stands beside the route-type toolbars: it never
    // replaces one and posts nothing.
    int shown = rtuiApiToolbar_c::isToolbarShown(rtuiApiToolbar_c::toolbarRoutingTools) ? 0 : 1;
    // Here shown already holds the new state, unlike in toggleRouteTypeToolbar, where the variable
    // of that name holds the old one.
    rtuiApiToolbar_c::setToolbarShown(rtuiApiToolbar_c::toolbarRoutingTools, shown);
    rtuiApiToolbar_c::showToolbarOfClass(shown, rtuiApiToolbar_c::toolbarRoutingTools);
}

// The one-line methods from here on drop the result of the post, so a pick without an active
// assembly ends silently. The ids must match those that the command's handler is registered under;
// nothing here checks them.
void routingAddinObject::OnPipingRouteGuide() {
    postRoutingCommand(20620);
}

void routingAddinObject::OnCreatePipingRtbyDragDrop() {
    postRoutingCommand(20578);
}

void routingAddinObject::OnCreatePipingRtOnFly() {
    postRoutingCommand(20626);
}

void routingAddinObject::OnAddFitting() {
    postRoutingCommand(20761);
}

void routingAddinObject::OnEndPipingRtOnFly() {
    postRoutingCommand(23728);
}

void routingAddinObject::OnAddSlope() {
    postRoutingCommand(5100);
}

void routingAddinObject::OnWeldGap() {
    postRoutingCommand(58694);
}

void routingAddinObject::OnEditExistingPipingRt() {
    postRoutingCommand(20569);
}

void routingAddinObject::OnPipingRtProperties() {
    postRoutingCommand(20571);
}

void routingAddinObject::OnDeriveSpool() {
    postRoutingCommand(59151);
}

// Sent, not posted: the method returns only once the command is done, and a COleException from it
// ends in sendRoutingCommand.
void routingAddinObject::OnIsoDrawPipe() {
    sendRoutingCommand(58288);
}

void routingAddinObject::OnCreatePipingRtbyPnID() {
    postRoutingCommand(58127);
}

void routingAddinObject::OnFlexTubingRouteGuide() {
    postRoutingCommand(20624);
}

void routingAddinObject::OnCreateFlexTubingRtbyDragDrop() {
    postRoutingCommand(20582);
}

void routingAddinObject::OnCreateFlexTubingRtOnFly() {
    postRoutingCommand(20628);
}

void routingAddinObject::OnStandardTube() {
    postRoutingCommand(20763);
}

void routingAddinObject::OnEndFlexTubingRtOnFly() {
    postRoutingCommand(23729);
}

void routingAddinObject::OnEditExistingFlexTubingRt() {
    postRoutingCommand(20570);
}

void routingAddinObject::OnFlexTubingRtProperties() {
    postRoutingCommand(20572);
}

// Tubing and piping share one spool command, so a change to OnDeriveSpool acts on both.
void routingAddinObject::OnDeriveSpoolTube() {
    OnDeriveSpool();
}

// Sent like OnIsoDrawPipe, but under an id of its own.
void routingAddinObject::OnIsoDrawTube() {
    sendRoutingCommand(10834);
}

void routingAddinObject::OnElecRouteGuide() {
    postRoutingCommand(20622);
}

void routingAddinObject::OnCreateElecRtbyFromToImport() {
    postRoutingCommand(20566);
}

void routingAddinObject::OnCreateElecRtbyDragDrop() {
    postRoutingCommand(20580);
}

void routingAddinObject::OnCreateElecRtOnFly() {
    postRoutingCommand(20630);
}

void routingAddinObject::OnStandardCable() {
    postRoutingCommand(20765);
}

void routingAddinObject::OnReimportFromToLst() {
    postRoutingCommand(24722);
}

void routingAddinObject::OnInsertConnector() {
    postRoutingCommand(54769);
}

void routingAddinObject::OnEndElecRtOnFly() {
    postRoutingCommand(23730);
}

void routingAddinObject::OnAddBends() {
    postRoutingCommand(20618);
}

void routingAddinObject::OnAddSplice() {
    postRoutingCommand(59314);
}

void routingAddinObject::OnElecRtEditWire() {
    postRoutingCommand(20574);
}

void routingAddinObject::OnElecRtEditConnector() {
    postRoutingCommand(28821);
}

void routingAddinObject::OnEditExistingElecRt() {
    postRoutingCommand(20568);
}

void routingAddinObject::OnElecRtProperties() {
    postRoutingCommand(20573);
}

void routingAddinObject::OnElectricalAttributes() {
    postRoutingCommand(55477);
}

void routingAddinObject::OnEndViewCreation() {
    uiModelDoc_c* doc = am_GetApp()->activeRecipeDoc();
    if (!doc) return;
    // A part has to be handled here, since postRoutingCommand would refuse it. The page opens
    // directly for a part; an assembly gets the posted command.
    if (modelDocState_c::isPartDoc(doc)) {
        openRoutingPage(9829, L"qmlRoutingDve", doc);
        return;
    }
    postRoutingCommand(31818);
}

void routingAddinObject::OnRouteFlatten() {
    postRoutingCommand(20669);
}

// The id 23026 is also what getActiveRoutePageId returns for the add-in page it knows by title, so
// the guards can tell that this command's number is up.
void routingAddinObject::OnEditFlattenRoute() {
    postRoutingCommand(23026);
}

void routingAddinObject::OnIsoDrawElectrical() {
    postRoutingCommand(31369);
}

void routingAddinObject::OnReUseRoute() {
    postRoutingCommand(49037);
}

void routingAddinObject::OnShowHideFlattenRouteItems() {
    uiModelDoc_c* doc = am_GetApp()->activeRecipeDoc();
    // For drawings only. There is no posted fallback, so in a part or an assembly the pick has no
    // effect.
    if (modelDocState_c::isDrawingDoc(doc)) openRoutingPage(21763, L"qmlRoutingDve", doc);
}

void routingAddinObject::OnWizardFromTo() {
    postRoutingCommand(20586);
}

void routingAddinObject::OnWzdComponentLibrary() {
    postRoutingCommand(20845);
}

void routingAddinObject::OnWzdCableWireLibrary() {
    postRoutingCommand(20846);
}

void routingAddinObject::OnImportElectricalCabData() {
    postRoutingCommand(18577);
}

void routingAddinObject::OnImportElectricalCompData() {
    postRoutingCommand(18578);
}

void routingAddinObject::OnOpenCableWireLibrary() {
    postRoutingCommand(38471);
}

void routingAddinObject::OnOpenComponentLibrary() {
    postRoutingCommand(38472);
}

void routingAddinObject::OnHarnessCommandsSection() {
    postRoutingCommand(20564);
}

void routingAddinObject::OnCreateUserdefinedRtbyDragDrop() {
    postRoutingCommand(29775);
}

void routingAddinObject::OnCreateUserdefinedRtOnFly() {
    postRoutingCommand(29776);
}

void routingAddinObject::OnAddUserdefinedFitting() {
    postRoutingCommand(30524);
}

// Piping, tubing, electrical and user-defined routes each have their own end command: 23728,
// 23729, 23730 and 29777.
void routingAddinObject::OnEndUserdefinedRtOnFly() {
    postRoutingCommand(29777);
}

void routingAddinObject::OnEditExistingUserdefinedRt() {
    postRoutingCommand(29779);
}

void routingAddinObject::OnUserdefinedRtProperties() {
    postRoutingCommand(29770);
}

void routingAddinObject::OnCreateSimpleRt() {
    postRoutingCommand(25709);
}

void routingAddinObject::OnLaunchCompWiz() {
    // A missing program is not reported.
    CString program = ui_GetQmlhostDir() + L"\\qmlrtlibmgr.EXE";
    // Needs no document. The program is named by its full path in the host's directory, and the
    // call returns without waiting for it to finish.
    ShellExecuteW(nullptr, L"open", program, nullptr, nullptr, 1);
}

void routingAddinObject::OnConnectionPoint() {
    uiModelDoc_c* doc = am_GetApp()->activeRecipeDoc();
    // Calls the document directly rather than through a message, so it is not limited to
    // assemblies. Nothing is inserted while the routing component wizard's dialog is active.
    if (doc && !doc->isRouteCompWizDlgActive()) doc->OnInsertConnectionPoint();
}

void routingAddinObject::OnRoutePoint() {
    uiModelDoc_c* doc = am_GetApp()->activeRecipeDoc();
    if (doc && !doc->isRouteCompWizDlgActive()) doc->OnInsertRoutePoint();
}

void routingAddinObject::OnViewEditCPointParams() {
    uiModelDoc_c* doc = am_GetApp()->activeRecipeDoc();
    if (!doc) return;
    // Same split as in OnEndViewCreation: the page is opened here for a part, and the post serves
    // an assembly.
    if (modelDocState_c::isPartDoc(doc)) {
        openRoutingPage(27107, L"qmlRoutingDve", doc);
        return;
    }
    postRoutingCommand(31870);
}

void routingAddinObject::OnAutoRoute() {
    postRoutingCommand(43802);
}

void routingAddinObject::OnShowGuidelines() {
    // The handler of 58697 shows or deletes the guidelines by this flag.
    uiEnvironment_c* env = uiEnvironment_c::get();
    // Flipped before the post, so the handler meets the new value: 0 becomes 1 and any other value
    // becomes 0.
    env->m_guidelinesShown = env->m_guidelinesShown ? 0 : 1;
    postRoutingCommand(kCmdShowGuidelines);
}

void routingAddinObject::OnAddCovering() {
    postRoutingCommand(20759);
}

// Runs the same command as OnAddCovering; the two differ only in name.
void routingAddinObject::OnAddFixedLengthCovering() {
    OnAddCovering();
}

void routingAddinObject::OnRotateClip() {
    postRoutingCommand(37450);
}

void routingAddinObject::OnRotateThrough() {
    postRoutingCommand(20614);
}

void routingAddinObject::OnUnhookFrom() {
    postRoutingCommand(19492);
}

void routingAddinObject::OnChngRouteDia() {
    postRoutingCommand(20757);
}

void routingAddinObject::OnRepairRoute() {
    postRoutingCommand(20632);
}

// getActiveRoutePageId returns this same id while the split page is up, and the guards that list
// it then refuse to start other route commands.
void routingAddinObject::OnSplitRoute() {
    postRoutingCommand(kCmdSplitRoute);
}

void routingAddinObject::OnFixedLengthRoute() {
    postRoutingCommand(43656);
}

void routingAddinObject::OnShowHideFixedLengthRouteManipulators() {
    postRoutingCommand(29618);
}

void routingAddinObject::OnHilightRouteFixedDia() {
    // The preference is read before the posted command is handled, so the flag 1 asks for the
    // opposite value: with the highlight on, the entry is set with 0.
    setHighlightMenuEntry(1);
    postRoutingCommand(18781);
}

void routingAddinObject::OnLaunchRoutingOptions() {
    uiModelDoc_c* doc = am_GetApp()->activeRecipeDoc();
    if (!doc) return;
    // Parts and drawings get the page directly because the post below only reaches an assembly.
    if (modelDocState_c::isPartDoc(doc) || modelDocState_c::isDrawingDoc(doc)) {
        // The options page takes no data.
        dlgLoader_c page(28516, L"qmlroutingdve", doc, nullptr);
        return;
    }
    postRoutingCommand(20703);
}
