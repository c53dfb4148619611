// Editing a route that exists: repair, alignments, the unique id, fixed
// lengths and their manipulators, fixed-diameter highlighting, finishing the
// changes, clips, the junction triad, re-use, hiding the parts again,
// suspending route errors and aborting a sketch command in a ribbon-cable
// route. Each handler checks the document and the edited route and hands the
// work to the route document, a command, a manipulator or a page.
#include "app/CAmApp.h"
#include "app/appRouteDocCreator.h"
#include "app/messageBox.h"
#include "app/uiEnvironment.h"
#include "commandmap/filterRouteAssemForFixedLength.h"
#include "commandmap/qmlRoutingUIMap.h"
#include "commandmap/routeCommandChecks.h"
#include "commandmap/routeSelectionFlow.h"
#include "commandmap/routingExports.h"
#include "editing/uoRouteJunctionPtManipulator.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "pagedata/fixedLengthRouteClosure.h"
#include "pagedata/routeCommandIds.h"
#include "pagedata/routePageIds.h"
#include "rebuild/rtFixedLengthUndoObject.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/routeMessageIds.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteCompUtils.h"
#include "routing/moRouteType.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "ui/CQuickTipsHelper.h"
#include "ui/baseDocInterface.h"
#include "ui/dlgLoader.h"
#include "ui/modelDocInterface.h"
#include "ui/uiBaseView.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDveMessageDlg.h"
#include "ui/uiDvePage.h"
#include "ui/uiDveSheet.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelFrame.h"
#include "ui/uiModelMap.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiSketchCommand.h"
#include "ui/uiUndoStack.h"
#include "ui/uoAxisManipulator.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"

#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {
constexpr int kTipDiscreteBundle = 1644;
constexpr int kUnhookPage = 9849;
constexpr UINT kWmClose = 16;

// Anything but a route document, null included, comes back as null. The runtime class test runs
// before the static_cast, so the cast is reached only for a uiRouteFab_c and callers need a single
// null test.
uiRouteFab_c* asRouteDoc(uiAssemblyDoc_c* d) {
    return d && d->IsKindOf(RUNTIME_CLASS(uiRouteFab_c)) ? static_cast<uiRouteFab_c*>(d) : nullptr;
}

// The route document of the document's active route controller; with the
// top fallback a document without a controller asks its top document's.
uiRouteFab_c* activeRouteDoc(uiModelDoc_c* doc, bool topFallback) {
    uiAssemblyDoc_c* assembly = asAssembly(doc);
    if (!assembly) return nullptr;
    uiRouteAppCtrl_c* app = assembly->getActiveRouteApp();
    // The fallback hangs on the missing controller alone. A document that has a controller, but
    // whose active route is absent or of another class, gives null without the top document being
    // asked.
    if (!app && topFallback) {
        // The top is looked up from the edit document when that is an assembly, and otherwise from
        // the assembly handed in.
        uiAssemblyDoc_c* from = asAssembly(modelDocInterface_c::getEditDocument(doc));
        if (uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, from ? from : assembly, 0))
            app = top->getActiveRouteApp();
    }
    return app ? asRouteDoc(app->getActiveRoute()) : nullptr;
}

// A sketch is edited in the document, and not in an assembly's context.
uoSketch* sketchEditedHere(uiModelDoc_c* doc) {
    uoSketch* sk = doc ? doc->getSketchInProgress() : nullptr;
    // Null stands both for no sketch and for a sketch edited in context, so callers cannot tell
    // the two apart. OnRepairRoute has a message for the second case and therefore makes the tests
    // itself.
    return sk && !sk->isBeingEditedInAssemContext() ? sk : nullptr;
}

// The handler needs a selection: the host asks the user for one and issues
// the command again.
void askForSelection(uiModelDoc_c* doc, int commandId) {
    doc->setPendingCommand(commandId);
    doc->insertPostSelect(static_cast<unsigned>(commandId), 1);
}

// Answers 1 as soon as one sketch point or one sketch segment is selected, and 0 when there is no
// document or no selection manager.
int pointsOrSegmentsSelected(uiModelDoc_c* doc) {
    uiSelectionMan_c* sel = doc ? doc->getSelectionMan() : nullptr;
    return sel && (sel->countOfType(uoSelType_sketchPoint) || sel->countOfType(uoSelType_sketchSegment)) ? 1 : 0;
}

// The route model of the last selected component's model, or null.
moModel_c* lastSelectedComponentModel(uiModelDoc_c* doc) {
    uiSelectionMan_c* sel = doc ? doc->getSelectionMan() : nullptr;
    std::vector<uoSelectedObj_c*> comps =
        sel ? sel->getSelectedObjects(uoSelType_component) : std::vector<uoSelectedObj_c*>{};
    moComponent_c* comp = comps.empty() ? nullptr : comps.front()->getEditComponent();
    return comp ? comp->getModel(1) : nullptr;
}

moFabricatedRoute_c* routeOf(moModel_c* m) {
    return routeOfModel(m);
}

// The edited route of the document answers the ribbon-cable query.
bool editsRibbonCableRoute(uiModelDoc_c* doc) {
    // The edit target is read only when the document is an assembly; in other documents the route
    // stays null and the answer is false.
    moFabricatedRoute_c* r = asAssembly(doc) ? routeOf(doc->getEditTargetModel()) : nullptr;
    return r && r->isRibbonCable();
}

// Selects the electrical route, else one of the given types, for a clip
// command.
void selectClipRoute(int otherType) {
    // The second selection runs only when the electrical one answers 0. Neither result reaches the
    // caller, so OnUnhookFrom and OnRotateClip find out for themselves whether a sketch is in edit
    // afterwards.
    if (selectElectricalRoute(0, 1, 1, 0, 0, nullptr)) return;
    std::vector<int> types{otherType};
    manageRouteAssemSelection(&types, 1, 1, 0, nullptr);
}
}  // namespace

// Takes segments that belong to a discrete bundle out of the selection, in one of two ways. With
// showTip 0 it removes all it finds and still returns 0; otherwise it stops at the first and
// returns 1, which tells the caller to give up. With three such segments selected, showTip 0
// removes three and returns 0, while showTip 1 removes one, leaves two and returns 1.
int qmlRoutingUIMap_c::removeDiscreteBundleSelections(int showTip) {
    uiSelectionMan_c* sel = m_doc ? m_doc->getSelectionMan() : nullptr;
    uiRouteAppCtrl_c* app = m_doc ? m_doc->getActiveRouteApp() : nullptr;
    uiRouteFab_c* routeDoc = app ? asRouteDoc(app->getActiveRoute()) : nullptr;
    moFabricatedRoute_c* route = routeDoc ? routeDoc->getMoFabricatedRoute() : nullptr;
    if (!sel || !route) return 0;
    for (uoSelectedObj_c* item : sel->getSelectedObjects(uoSelType_sketchSegment)) {
        sgEntHandle* ent = item->getSketchEntity();
        if (!ent || !route->isEntityInDiscreteBundle(ent)) continue;
        sel->remove(item);
        if (!showTip) continue;
        // Only the tip depends on the helper. Without one the segment is still removed and the
        // answer is still 1.
        if (CQuickTipsHelper* tips = CQuickTipsHelper::get())
            tips->showScreenQuickTip(eQuickTipPointAt, 0, CString(), ut_LoadString(kTipDiscreteBundle), nullptr, 0,
                                     nullptr, nullptr, 0);
        return 1;
    }
    return 0;
}

void qmlRoutingUIMap_c::suspendRouteErrorHandlers(int suspend) {
    uiAssemblyDoc_c* doc = asAssembly(activeDocument());
    if (!doc) return;
    // The collector is given the fabricated route class, and the static_cast in the loop relies on
    // that filter.
    assemblyFeatureCollector routes(doc->getModel(), RUNTIME_CLASS(moFabricatedRoute_c), 1);
    for (CObject* o : routes.features()) {
        auto* route = static_cast<moFabricatedRoute_c*>(o);
        // The state is read afresh on each call, and routes that are not active keep their handler
        // as it is. The flag is passed straight on: 1 from OnSuspendRouteErrors, 0 from
        // OnResumeRouteErrors.
        if (route->isRouteStateActive()) route->suspendErrorHandler(suspend);
    }
}

void qmlRoutingUIMap_c::OnRepairRoute() {
    uiModelDoc_c* doc = editingPrologue(0);
    if (!doc) return;
    // An electrical route is tried first; the piping selection follows only when that answers 0.
    if (!selectElectricalRoute(0, 1, 1, 0, 0, nullptr)) {
        std::vector<int> piping{moRoutePiping};
        manageRouteAssemSelection(&piping, 1, 1, 0, nullptr);
    }
    // The select-route page ran a message loop: the document may be gone,
    // and this command map with it.
    if (!stillOpen(doc)) return;
    // No sketch in edit ends the command silently, whereas a sketch edited in an assembly's
    // context ends it with a message.
    uoSketch* sk = doc->getSketchInProgress();
    if (!sk) return;
    if (sk->isBeingEditedInAssemContext()) {
        ui_MessageBoxId(kMsgEditedInContext, MB_ICONEXCLAMATION);
        return;
    }
    // This silent pass must come first. OnRepairSelectedSegments makes the same check with the tip
    // switched on and returns at the first bundle segment it meets, so without this call a mixed
    // selection would stop the repair instead of going on with the remaining segments.
    removeDiscreteBundleSelections(0);
    OnRepairSelectedSegments();
}

void qmlRoutingUIMap_c::OnRepairSelectedSegments() {
    if (!m_doc) return;
    uiRouteFab_c* routeDoc = activeRouteDoc(m_doc, false);
    if (removeDiscreteBundleSelections(1)) return;
    uiSelectionMan_c* sel = m_doc->getSelectionMan();
    // The count is taken after the bundle check. It also covers a selection that OnRepairRoute has
    // just emptied of bundle segments, and the user is then asked to pick again.
    if (!sel || sel->countOfType(uoSelType_sketchSegment) == 0) {
        askForSelection(m_doc, kCmdRepairSelectedSegments);
        return;
    }
    if (routeDoc) routeDoc->checkContoursForBendRadius();
}

void qmlRoutingUIMap_c::OnDeleteRouteAlignments() {
    if (!m_doc) return;
    uiRouteFab_c* routeDoc = activeRouteDoc(m_doc, false);
    uiSelectionMan_c* sel = m_doc->getSelectionMan();
    if (!sel) return;
    // The components are read before the host flag is reset. The reset happens even when there is
    // no component or no route document to work on.
    std::vector<uoSelectedObj_c*> comps = sel->getSelectedObjects(uoSelType_component);
    // The selection is left ready for the next pick.
    sel->setHostFlag(0);
    // Works on one component, the last in the list, even when several are selected.
    if (routeDoc && !comps.empty()) routeDoc->deleteRouteAlignments(comps.back());
}

void qmlRoutingUIMap_c::OnClearRouteUniqueId() {
    uiModelDoc_c* doc = activeDocument();
    moModel_c* model = lastSelectedComponentModel(doc);
    // A component whose model holds no route is left untouched, its custom property included.
    if (!model || !routeOf(model)) return;
    moRouteCompUtils_c::SetUniqIdToCustomProperty(model, CString());
    // The model may be open in documents other than the active one, so the whole list is walked.
    // Only assembly documents whose own model is the changed one are considered.
    for (uiModelDoc_c* d : am_GetApp()->documents()) {
        if (d->getModel() != model || !modelDocState_c::isAssemblyDoc(d)) continue;
        uiBlockMan_c* blocks = baseDocInterface_c::getBlockMan(d);
        // The state is a set of bits, so the lock is tested with a mask and is found even when
        // other bits are set. The pop names the current blocker by its id.
        if (blocks && (blocks->getBlockState() & uiBlockMan_c::BS_CONFIG_LOCKED))
            blocks->popBlockState(blocks->getCurrentBlockerId(), 0, 0);
    }
    uiBrowserMgr_c::buildTree(doc, nullptr, 0, 0, true);
}

// Works as a switch on the last selected sketch item. If that item already has a fixed length, the
// length is taken off without a page; otherwise the fixed-length page opens to set one.
void qmlRoutingUIMap_c::OnFixedLengthRoute() {
    uiModelDoc_c* doc = editingPrologue(0);
    if (!doc) return;
    std::vector<int> types{moRouteTubing, moRouteElectrical};
    filterRouteAssemForFixedLength_c filter;
    manageRouteAssemSelection(&types, 1, 1, 0, &filter);
    // The select-route page ran a message loop: the document may be gone,
    // and this command map with it.
    if (!stillOpen(doc)) return;
    if (!doc->isAnySketchAvailable() || !isRouteAssembly(doc->getEditTargetModel())) return;
    uiSelectionMan_c* sel = doc->getSelectionMan();
    // Only the last selected item decides between removing and setting; earlier picks are not
    // looked at here.
    uoSelectedObj_c* last = sel ? sel->getLastSelected() : nullptr;
    moFabricatedRoute_c* route = routeOf(doc->getEditTargetModel());
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    moBaseRouteProperty_c* property =
        last && last->isSketchItem() && map ? map->getPropertyEx(last->getSketchEntity()) : nullptr;
    // Either sign counts as fixed: the flag, or a stored length above zero. With the flag off, a
    // length of 0.5 goes to removal, while 0.0 goes to the page.
    if (property && (property->isFixedLengthOn() || property->fixedLength() > 0.0)) {
        // Taking the fixed length off is one undo step, as setting it was.
        auto undo = std::make_unique<rtFixedLengthUndoObject_c>(doc, route, CString(L"Fixed Length"));
        uiRouteFab_c* routeDoc = activeRouteDoc(doc, false);
        // The undo object is built before the removal but goes on the stack only if the call
        // succeeds and the property then reads as not fixed. In any other case the unique_ptr
        // destroys it and no undo step appears; release() gives up ownership at the push.
        if (routeDoc && routeDoc->removeFixedLength(property, -1, 0) &&
            !(property->isFixedLengthOn() || property->fixedLength() > 0.0))
            doc->getUndoStack()->push(undo.release());
        // Returns after a failed removal too, so the page that sets a length does not open on an
        // item that was meant to lose it.
        return;
    }
    auto* closure = new (std::nothrow) fixedLengthRouteClosure_c(0);
    // The loader's constructor does the work, which is why the local is not used again. The
    // closure is not deleted here once it has been handed over.
    if (closure) dlgLoader_c page(kPageFixedLength, L"qmlroutingdve", doc, closure);
}

void qmlRoutingUIMap_c::OnEditFixedLengthRoute() {
    CAmApp* app = am_GetApp();
    uiModelDoc_c* doc = app->activeRecipeDoc();
    if (!app->isRoutingUiLoaded(0) || !doc || !isRouteAssembly(doc->getEditTargetModel())) return;
    // The same page and closure class as in OnFixedLengthRoute; the argument 1 instead of 0 marks
    // the edit of an existing fixed length.
    auto* closure = new (std::nothrow) fixedLengthRouteClosure_c(1);
    if (closure) dlgLoader_c page(kPageFixedLength, L"qmlroutingdve", doc, closure);
}

void qmlRoutingUIMap_c::OnUpdateFixedLengthManipulators() {
    if (!am_GetApp()->isRoutingUiLoaded(0)) return;
    if (uiRouteFab_c* routeDoc = activeRouteDoc(activeDocument(), false)) routeDoc->updateFixedLengthManipulators();
}

void qmlRoutingUIMap_c::OnShowHideFixedLengthRouteManipulators() {
    if (!am_GetApp()->isRoutingUiLoaded(0)) return;
    uiRouteFab_c* routeDoc = activeRouteDoc(activeDocument(), false);
    // Leaving here keeps the preference as it was: it is flipped only when there is a route
    // document to apply it to.
    if (!routeDoc) return;
    uiEnvironment_c* env = uiEnvironment_c::get();
    // The new value is the opposite of the stored one: a stored 1 gives 0 and hides the
    // manipulators, a stored 0 gives 1 and shows them. The same value is saved and passed on,
    // which keeps the preference and the display in step.
    const int show = env->getBOOL(prefFixedLengthManipulators) ? 0 : 1;
    env->setBOOL(prefFixedLengthManipulators, show);
    routeDoc->showHideFixedLengthManipulators(show);
}

void qmlRoutingUIMap_c::OnHilightRouteFixedDia() {
    uiEnvironment_c* env = uiEnvironment_c::get();
    // Unlike the manipulator switch above, this preference is flipped before the route document is
    // looked up, so it changes even when there is none. The update has to follow the flip to work
    // with the new value.
    env->setBOOL(prefHighlightFixedDiameter, env->getBOOL(prefHighlightFixedDiameter) ? 0 : 1);
    if (uiRouteFab_c* routeDoc = activeRouteDoc(asAssembly(activeDocument()), false))
        routeDoc->updateSolidSegmentInfo();
}

void qmlRoutingUIMap_c::OnFinishRouteChanges() {
    if (uiRouteFab_c* routeDoc = activeRouteDoc(m_doc, false)) routeDoc->onFinishRouteChanges();
}

void qmlRoutingUIMap_c::OnFlipSplineThroughClip() {
    uiModelDoc_c* doc = editingPrologue(0);
    if (!sketchEditedHere(doc)) return;
    // The fallback lets the command work in a document without a route controller of its own,
    // through the top document's active route.
    uiRouteFab_c* routeDoc = activeRouteDoc(doc, true);
    if (routeDoc && pointsOrSegmentsSelected(doc)) routeDoc->flipSplinePassingThroughClip();
}

void qmlRoutingUIMap_c::OnUnhookFrom() {
    uiModelDoc_c* doc = editingPrologue(1);
    if (!doc) return;
    selectClipRoute(moRouteTubing);
    // The select-route page ran a message loop: the document may be gone.
    if (!stillOpen(doc) || !sketchEditedHere(doc)) return;
    uiRouteFab_c* routeDoc = activeRouteDoc(doc, true);
    if (!routeDoc) return;
    // A point or segment already selected is unhooked at once; the page opens only when neither is
    // selected.
    if (pointsOrSegmentsSelected(doc)) {
        routeDoc->unrouteThroughClip(0, 0, 0);
        return;
    }
    dlgLoader_c page(kUnhookPage, L"qmlroutingdve", doc, nullptr);
}

void qmlRoutingUIMap_c::OnUnhookFromEx() {
    // Without an active document nothing happens, not even the editing prologue that OnUnhookFrom
    // starts with.
    if (activeDocument()) OnUnhookFrom();
}

void qmlRoutingUIMap_c::OnRotateClip() {
    uiModelDoc_c* doc = editingPrologue(1);
    if (!doc) return;
    selectClipRoute(moRouteTubing);
    // The select-route page ran a message loop: the document may be gone.
    if (!stillOpen(doc) || !sketchEditedHere(doc)) return;
    uiDveSheet_c* sheet = uiDveSheet_c::getNewSheet(nullptr);
    // Tested before the page is created, so a missing sheet leaves no page behind to be freed.
    if (!sheet) return;
    // The sheet shows the page and belongs to the host from then on.
    sheet->addPage(new uiRotateClipDlg_c(doc, 1));
    // Comes after addPage, so the sheet already holds its page when it is initialised.
    sheet->initDve(0, nullptr);
}

void qmlRoutingUIMap_c::OnJunctionPointManipulator() {
    uiSelectionMan_c* sel = m_doc ? m_doc->getSelectionMan() : nullptr;
    std::vector<uoSelectedObj_c*> points =
        sel ? sel->getSelectedObjects(uoSelType_sketchPoint) : std::vector<uoSelectedObj_c*>{};
    sgEntHandle* ent = points.empty() ? nullptr : points.front()->getSketchEntity();
    // All later steps rest on this test: the entity must be a sketch point before its sketch and
    // id can be used to build a point handle.
    if (!ent || !points.front()->isSketchItem() || ent->getType() != sgEntHandle::typePoint) return;
    sgPointHandle point(ent->getSketch(), ent->getId());
    const mgPoint_c at = point.getPoint();
    uoAxisManipulator_c* manipulator = m_doc->getMoveManipulator();
    // A manipulator already set on the document is reused, and one is created only when there is
    // none. Either way the steps below move it to the point.
    if (!manipulator) {
        // create takes the address of its origin, so it gets a copy and the constant position
        // stays as it was for the update below.
        mgPoint_c origin = at;
        manipulator = uoRouteJunctionPtManipulator_c::create(m_doc, &origin, nullptr, nullptr, nullptr, nullptr);
        if (!manipulator) return;
        m_doc->setMoveManipulator(manipulator);
    }
    manipulator->update(nullptr, at, nullptr, 0);
    // Read after update, so that the screen point belongs to the new position. Both drag points
    // are given the same value, so a drag begins with no distance between them.
    manipulator->setLastDragPoint(manipulator->getScreenPoint());
    manipulator->setPreviousDragPoint(manipulator->getScreenPoint());
    manipulator->animateTriadOn();
    if (uiBaseView_c* view = m_doc->activeBrepView()) view->refreshGraphics();
}

void qmlRoutingUIMap_c::OnReUseRoute() {
    uiModelDoc_c* doc = activeDocument();
    moFabricatedRoute_c* route = routeOf(lastSelectedComponentModel(doc));
    // The creator is a hook that may be unset; without it the command does nothing.
    if (!CAmApp::routeDocCreator) return;
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    // The creator returns a base document pointer, hence the runtime class check before reUseRoute
    // is called.
    uiBaseDoc_c* made = CAmApp::routeDocCreator->newUiRouteFab_c(route, top);
    // The temporary route document goes whether or not the page opened.
    if (uiRouteFab_c* routeDoc =
            made && made->IsKindOf(RUNTIME_CLASS(uiRouteFab_c)) ? static_cast<uiRouteFab_c*>(made) : nullptr)
        routeDoc->reUseRoute();
    // Deletes through the pointer the creator returned, not the checked one, so a document of
    // another class goes as well. Deleting null does nothing, so no test is needed.
    delete made;
}

void qmlRoutingUIMap_c::OnReHideAllParts() {
    // The lookups and checks lie inside the try too, so an exception from them also ends in the
    // log. The second handler takes whatever does not derive from std::exception.
    try {
        uiModelDoc_c* doc = activeDocument();
        moModel_c* target = doc ? doc->getEditTargetModel() : nullptr;
        if (!isRouteAssembly(target)) return;
        if (uiRouteFab_c* routeDoc = activeRouteDoc(doc, false)) routeDoc->reHideAllParts();
    } catch (const std::exception& e) {
        // Hiding again is a courtesy: a failure leaves the parts as they
        // were and goes no further than the log.
        hostLogLine(std::string("parts not hidden again: ") + e.what());
    } catch (...) { hostLogLine("parts not hidden again"); }
}

void qmlRoutingUIMap_c::OnSuspendRouteErrors() {
    suspendRouteErrorHandlers(1);
}

void qmlRoutingUIMap_c::OnResumeRouteErrors() {
    suspendRouteErrorHandlers(0);
}

void qmlRoutingUIMap_c::OnAbortSketchCommandInRoute() {
    const std::vector<uiBaseCommand_c*>& running = uiCommandManager_c::get().runningCommands();
    uiModelDoc_c* doc = activeDocument();
    if (running.empty() || !editsRibbonCableRoute(doc)) return;
    // back() needs a list that is not empty, which the test above guarantees. The pointer is taken
    // out before abort, and the list is not read again afterwards.
    uiBaseCommand_c* cmd = running.back();
    // Only the last running command is considered, and it is aborted only if it is a sketch
    // command still running. The page check below runs in either case.
    if (cmd->IsKindOf(RUNTIME_CLASS(uiSketchCommand_c)) && cmd->isRunning()) cmd->abort();
    uiBaseView_c* view = m_doc ? m_doc->activeBrepView() : nullptr;
    uiModelFrame_c* frame = view ? view->GetParentFrame() : nullptr;
    uiDvePage_c* page = frame ? frame->getActiveDVEDialog() : nullptr;
    // The template id limits this to the route extend page; another active page stays open. The
    // close message is posted, not sent, so this handler does not wait for the page to deal with
    // it.
    if (page && page->getTemplateId() == kPageRouteExtend) PostMessageW(page, kWmClose, 0, 0);
}
