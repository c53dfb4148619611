/*
 * Works out whether routing commands are enabled or checked, from the active document, the kind of
 * route available or in edit, and the open page. Small helpers wrap these queries and the update
 * methods join them into conditions, mostly asking A() first so that the later queries are skipped
 * when routing is unavailable. Some polls also change state: they relabel menu entries, clear the
 * guideline flag or the manipulator preference, or set the highlight entry once. Such methods
 * depend on the order of their steps, so a guard moved past a write changes behaviour.
 */
#include "addin/commandGuards.h"
#include "addin/routeDocCalls.h"
#include "addin/routingAddinObject.h"
#include "addin/routingLibraries.h"
#include "addin/routingMenus.h"
#include "addin/rtuiApiToolbar.h"
#include "app/CAmApp.h"
#include "app/uiEnvironment.h"
#include "model/moComponent.h"
#include "model/moDrawing.h"
#include "model/moRouteAssembly.h"
#include "pagedata/routeCommandIds.h"
#include "pagedata/routePageIds.h"
#include "ui/baseDocInterface.h"
#include "ui/modelDocInterface.h"
#include "ui/modelDocSketch.h"
#include "ui/uiModelDoc.h"
#include "ui/uoSketch.h"
#include "win/moduleLoader.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

// State methods answer 0 disabled, 1 enabled or 3 checked. Methods that share
// one rule call the method that holds it. A state method never shows a
// message: the host polls them whenever it refreshes menus and toolbars.

namespace {
constexpr int kDisabled = 0;
constexpr int kEnabled = 1;
constexpr int kChecked = 3;

// Asked afresh on each call, as the active document can change between polls. The result can be
// null, so callers test it or its document type before they use its members.
uiModelDoc_c* activeDoc() {
    return am_GetApp()->activeRecipeDoc();
}
int A() {
    return isRoutingCommandAvailable();
}
// T and TE differ in the second argument, 0 here and 1 in TE, so they are not interchangeable. The
// -1 stands where OnAddSlopeUpdate passes a second route kind.
int T(int kind) {
    return isRouteTypeAvailable(kind, 0, -1);
}
int TE(int kind) {
    return isRouteTypeAvailable(kind, 1, -1);
}
// Null asks just whether a route sketch is in edit; a caller that needs the kind passes a pointer,
// as routeTypeToolbarState does.
int S() {
    return getSketchEditedRouteType(nullptr);
}
int R() {
    return isRibbonCableRouteActive(nullptr);
}
int D() {
    return isDuctingRouteActive(nullptr);
}
int D2() {
    return isSpecialDuctingRoute(nullptr);
}
// Gives 1 when the edit target has a non-empty unique id. The commands that ask this use it
// negated, so such a target disables them.
int U() {
    return getEditTargetUniqId(activeDoc()).IsEmpty() ? 0 : 1;
}
int P() {
    return getActiveRoutePageId();
}
// Flattens a truthy answer to 1, so a helper's 3 would lose its check mark here. Methods that must
// keep a helper's own answer, such as OnAddSpliceUpdate, return it without this call.
int on(bool b) {
    return b ? kEnabled : kDisabled;
}
// The active page is queried once per call and compared with the whole list.
bool pageIn(std::initializer_list<int> ids) {
    return std::find(ids.begin(), ids.end(), P()) != ids.end();
}

// Set at load; cleared by the first highlight poll that gets past its guards.
int g_highlightFirstPoll = 1;

// The kind of the edited route, or -1 when no route is the edit target.
int editedKind() {
    // The query's return value decides, not the variable, so whatever is left in kind after a
    // failed query is ignored.
    int kind = routeKindNone;
    return getEditedRouteType(&kind) ? kind : routeKindNone;
}

// No route as the edit target, or an electrical one that passes its check.
bool noRouteOrCheckedElectrical() {
    // A route of another kind as the edit target gives false: with a piping route in edit, both
    // OnAddBendsUpdate and OnAddSpliceUpdate answer disabled.
    int kind = routeKindNone;
    if (!getEditedRouteType(&kind)) return true;
    return kind == moRouteElectrical && passesElectricalRouteCheck();
}

// The edit target's component refers to a route sub-assembly.
bool editTargetComponentIsRoute(uiModelDoc_c* doc) {
    // A missing target or owner component gives false, so a model that is not edited as a
    // component does not count as a route here.
    moModel_c* target = doc->getEditTargetModel();
    moComponent_c* comp = target ? target->getOwnerComponent() : nullptr;
    return comp && isRouteAssembly(comp->getModel(1));
}

// A toggled route-type toolbar: its visibility (remembered), unless routing
// is unavailable or a route sketch of another kind is in edit.
int routeTypeToolbarState(int toolbar, int kind) {
    // Read before the guards, so the stored state is fetched even on polls that end up disabled.
    int visible = rtuiApiToolbar_c::readToolbarState(toolbar);
    if (!A()) return kDisabled;
    int edited = routeKindNone;
    // With a tubing sketch in edit, the piping toolbar answers 0 while the tubing toolbar still
    // answers its own visibility. With no route sketch in edit, no kind is excluded.
    if (getSketchEditedRouteType(&edited) && edited != kind) return kDisabled;
    return visible;
}

// Switches the entry between texts 59151 and 59220 by whether a spool folder is selected. 59151 is
// also the name the piping and tubing tables give this item.
void renameSpool(int key) {
    setMenuItemText(key, askRoutingUIExport("isSpoolFolderSelected", nullptr), 59151, 59220);
}

// The route-point and connection-point insertions: blocked by id.
int insertPointState(int blockedId) {
    // The null test must come first because the lock word is read from the document. A new-route
    // page or a route as the edit target also rules the insertion out.
    uiModelDoc_c* doc = activeDoc();
    if (!doc || doc->m_lockWord == 1 || P() == kPageNewRoute || getEditedRouteType(nullptr)) return kDisabled;
    // The block manager can only veto: when the document has none, the command stays enabled.
    uiBlockMan_c* b = baseDocInterface_c::getBlockMan(doc);
    return on(!(b && b->shouldBlockThisId(blockedId)));
}
}  // namespace

int routingAddinObject::OnPipingToolbarUpdate() {
    return routeTypeToolbarState(rtuiApiToolbar_c::toolbarPiping, moRoutePiping);
}
int routingAddinObject::OnTubingToolbarUpdate() {
    return routeTypeToolbarState(rtuiApiToolbar_c::toolbarTubing, moRouteTubing);
}
int routingAddinObject::OnElectricalToolbarUpdate() {
    return routeTypeToolbarState(rtuiApiToolbar_c::toolbarElectrical, moRouteElectrical);
}
int routingAddinObject::OnUserDefinedRouteToolbarUpdate() {
    return routeTypeToolbarState(rtuiApiToolbar_c::toolbarUserDefinedRoute, moRouteUserDefined);
}
int routingAddinObject::OnRoutingToolsToolbarUpdate() {
    // Skips routeTypeToolbarState because this toolbar belongs to no single route kind; its stored
    // state is returned even when routing is unavailable.
    return rtuiApiToolbar_c::readToolbarState(rtuiApiToolbar_c::toolbarRoutingTools);
}

int routingAddinObject::OnPipingRouteGuideUpdate() {
    uiModelDoc_c* doc = activeDoc();
    // Does not ask A(), unlike the guides below: it needs an open document that is not an
    // assembly, not a shrink wrap and not in the abbreviated view.
    return on(doc && !modelDocState_c::isAssemblyDoc(doc) && !doc->isAbbrViewActive(1) &&
              !modelDocState_c::isShrinkWrap(doc) && !isEditingShrinkWrapSubassembly());
}
int routingAddinObject::OnFlexTubingRouteGuideUpdate() {
    return on(A());
}
int routingAddinObject::OnElecRouteGuideUpdate() {
    return OnFlexTubingRouteGuideUpdate();
}
int routingAddinObject::OnCreatePipingRtbyPnIDUpdate() {
    return OnFlexTubingRouteGuideUpdate();
}

int routingAddinObject::OnCreatePipingRtbyDragDropUpdate() {
    // The piping, tubing and user-defined start commands share this rule. The electrical ones use
    // an equal condition in OnCreateElecRtbyFromToImportUpdate, so a change here does not reach
    // them.
    return on(A() && canStartNewRoute());
}
int routingAddinObject::OnCreatePipingRtOnFlyUpdate() {
    return OnCreatePipingRtbyDragDropUpdate();
}
int routingAddinObject::OnCreateFlexTubingRtbyDragDropUpdate() {
    return OnCreatePipingRtbyDragDropUpdate();
}
int routingAddinObject::OnCreateFlexTubingRtOnFlyUpdate() {
    return OnCreatePipingRtbyDragDropUpdate();
}
int routingAddinObject::OnCreateStandardTubeUpdate() {
    return OnCreatePipingRtbyDragDropUpdate();
}
int routingAddinObject::OnCreateUserdefinedRtbyDragDropUpdate() {
    return OnCreatePipingRtbyDragDropUpdate();
}
int routingAddinObject::OnCreateUserdefinedRtOnFlyUpdate() {
    return OnCreatePipingRtbyDragDropUpdate();
}
int routingAddinObject::OnCreateElecRtbyFromToImportUpdate() {
    return on(A() && canStartNewRoute());
}
int routingAddinObject::OnCreateElecRtbyDragDropUpdate() {
    return OnCreateElecRtbyFromToImportUpdate();
}
int routingAddinObject::OnCreateElecRtOnFlyUpdate() {
    return OnCreateElecRtbyFromToImportUpdate();
}
int routingAddinObject::OnStandardCableUpdate() {
    return OnCreateElecRtbyFromToImportUpdate();
}

int routingAddinObject::OnAddFittingUpdate() {
    // Either kind is enough, but both branches refuse an edit target that has a unique id.
    return on(A() && ((TE(moRoutePiping) && !U()) || (TE(moRouteTubing) && !U())));
}
int routingAddinObject::OnAddUserdefinedFittingUpdate() {
    return on(A() && TE(moRouteUserDefined) && !U());
}
int routingAddinObject::OnInsertConnectorUpdate() {
    return on(A() && TE(moRouteElectrical) && !U());
}
int routingAddinObject::OnEndPipingRtOnFlyUpdate() {
    return on(A() && (TE(moRoutePiping) || TE(moRouteTubing)));
}
int routingAddinObject::OnEndFlexTubingRtOnFlyUpdate() {
    return OnEndPipingRtOnFlyUpdate();
}
int routingAddinObject::OnEndElecRtOnFlyUpdate() {
    return on(A() && TE(moRouteElectrical));
}
int routingAddinObject::OnEndUserdefinedRtOnFlyUpdate() {
    return on(A() && TE(moRouteUserDefined));
}
int routingAddinObject::OnAddSlopeUpdate() {
    // One query covers both kinds: piping is the main one and tubing goes in as the second.
    return on(A() && isRouteTypeAvailable(moRoutePiping, 1, moRouteTubing));
}
int routingAddinObject::OnWeldGapUpdate() {
    return OnAddSlopeUpdate();
}

int routingAddinObject::OnEditExistingPipingRtUpdate() {
    // S() does not ask for the kind, so a route sketch of whatever kind in edit blocks opening an
    // existing route.
    return on(A() && T(moRoutePiping) && !S());
}
int routingAddinObject::OnEditExistingFlexTubingRtUpdate() {
    return on(A() && T(moRouteTubing) && !S());
}
int routingAddinObject::OnEditExistingElecRtUpdate() {
    return on(A() && T(moRouteElectrical) && !S());
}
int routingAddinObject::OnEditExistingUserdefinedRtUpdate() {
    return on(A() && T(moRouteUserDefined) && !S());
}

int routingAddinObject::OnPipingRtPropertiesUpdate() {
    // The helper's answer goes through on(), so a nonzero result is reported as plain enabled.
    return on(A() && routePropertiesState(moRoutePiping));
}
int routingAddinObject::OnFlexTubingRtPropertiesUpdate() {
    return on(A() && routePropertiesState(moRouteTubing));
}
int routingAddinObject::OnElecRtPropertiesUpdate() {
    return on(A() && routePropertiesState(moRouteElectrical));
}
int routingAddinObject::OnUserdefinedRtPropertiesUpdate() {
    return on(A() && routePropertiesState(moRouteUserDefined));
}

int routingAddinObject::OnDeriveSpoolUpdate() {
    if (!(A() && (TE(moRoutePiping) || TE(moRouteTubing)))) return kDisabled;
    // Relabelled only on the enabled path; a disabled entry keeps the text of its last enabled
    // poll.
    renameSpool(43643);
    return kEnabled;
}
int routingAddinObject::OnDeriveSpoolTubeUpdate() {
    // Accepts the same two kinds as OnDeriveSpoolUpdate; the difference is the entry it relabels,
    // the tubing toolbar's 43633.
    if (!(A() && (TE(moRouteTubing) || TE(moRoutePiping)))) return kDisabled;
    renameSpool(43633);
    return kEnabled;
}
int routingAddinObject::OnIsoDrawPipeUpdate() {
    return on(A() && TE(moRoutePiping));
}
int routingAddinObject::OnIsoDrawTubeUpdate() {
    return on(A() && TE(moRouteTubing));
}

int routingAddinObject::OnReimportFromToLstUpdate() {
    return on(A() && TE(moRouteElectrical) && !R() && !D() && !U());
}
int routingAddinObject::OnAddBendsUpdate() {
    return on(A() && TE(moRouteElectrical) && !R() && noRouteOrCheckedElectrical());
}
int routingAddinObject::OnAddSpliceUpdate() {
    std::vector<int> subTypes{moRouteSubTypePlain, moRouteSubTypePlain1, moRouteSubTypeElectrical3,
                              moRouteSubTypeDucting, moRouteSubTypeCableTray};
    // The export is asked only when routing and an electrical route are available; otherwise the
    // answer is 0 and ok becomes false without the remaining queries.
    int answer = A() && TE(moRouteElectrical) ? askRoutingUIExport("hasAtLeastOneRouteAssemSubType", &subTypes) : 0;
    bool ok = answer && noRouteOrCheckedElectrical() && activeDoc() && !R() && !D2() && !U();
    uiModelDoc_c* doc = activeDoc();
    uiAssemblyDoc_c* route =
        modelDocState_c::isAssemblyDoc(doc) ? static_cast<uiAssemblyDoc_c*>(doc)->getActiveRoute() : nullptr;
    // Runs whatever ok says, so the label follows the splice point selection even while the
    // command is disabled. Outside an assembly the route passed is null.
    setMenuItemText(43622, routeDocIsSplicePointSelected(route), 59314, 59341);
    // Returns the export's own answer instead of a plain 1, so whatever state it reports reaches
    // the host.
    return ok ? answer : kDisabled;
}
int routingAddinObject::OnElecRtEditWireUpdate() {
    return on(A() && TE(moRouteElectrical) && !R() && isElectricalRouteSketchEdited() &&
              isElectricalRouteSketchReady());
}
int routingAddinObject::OnElecRtEditConnectorUpdate() {
    return OnElecRtEditWireUpdate();
}
int routingAddinObject::OnElectricalAttributesUpdate() {
    // The || binds tighter than the ?:, so this reads as (available or flattened route in edit) ?
    // TE : disabled. TE's answer is passed on unchanged.
    return A() || isFlattenedRouteEdited() ? TE(moRouteElectrical) : kDisabled;
}

int routingAddinObject::OnEndViewCreationUpdate() {
    uiModelDoc_c* doc = activeDoc();
    if (modelDocState_c::isDrawingDoc(doc)) return kDisabled;
    // No document, or one that is neither drawing nor assembly, is enabled at once; the tests
    // below concern assemblies.
    if (!doc || !modelDocState_c::isAssemblyDoc(doc)) return kEnabled;
    if (editTargetComponentIsRoute(doc)) return kDisabled;
    moModel_c* target = doc->getEditTargetModel();
    // In an assembly a target that is ready and unrestricted disables the command, so it stays
    // enabled when the target is missing, not ready or restricted.
    if (target && target->isReady() && !target->getEditRestriction()) return kDisabled;
    return kEnabled;
}

int routingAddinObject::OnRouteFlattenUpdate() {
    uiModelDoc_c* doc = activeDoc();
    // Unavailable routing is not final here: a flattened route in edit still goes on to the checks
    // below, unless the assembly reports isEditLDR.
    if (!A()) {
        if (!isFlattenedRouteEdited()) return kDisabled;
        if (modelDocState_c::isAssemblyDoc(doc) && static_cast<uiAssemblyDoc_c*>(doc)->isEditLDR()) return kDisabled;
    }
    int r = TE(moRouteElectrical);
    // Ducting and conduit are asked about only when an electrical route is available, which saves
    // the export call on other polls.
    if (r && (D() || askRoutingUIExport("hasElectricalConduitAssem", nullptr))) return kDisabled;
    if (!doc) return kDisabled;
    // While an assembly has a sketch in progress, the command survives only if that sketch is the
    // pretend editing sketch; another sketch gives 0 even when r is 1.
    if (modelDocState_c::isAssemblyDoc(doc) && modelDocSketch_c::moSketchInProgr(doc))
        return modelDocSketch_c::moSketchInProgr(doc) == uoSketch::getPretendEditingSketch() ? r : kDisabled;
    return r;
}
int routingAddinObject::OnIsoDrawElectricalUpdate() {
    return OnRouteFlattenUpdate();
}

int routingAddinObject::OnEditFlattenRouteUpdate() {
    if (!isFlattenedRouteEdited()) return kDisabled;
    uiModelDoc_c* doc = activeDoc();
    return modelDocState_c::isAssemblyDoc(doc) && static_cast<uiAssemblyDoc_c*>(doc)->isEditLDR() ? kDisabled
                                                                                                  : kEnabled;
}

int routingAddinObject::OnReUseRouteUpdate() {
    uiModelDoc_c* doc = activeDoc();
    if (!A() || pageIn({7508, kPageSelectRoute, kPageNewRoute, kPageWireData, 21774}) || R() ||
        !modelDocState_c::isAssemblyDoc(doc))
        return kDisabled;
    // Enabled only when the edit target sits in a component whose model exists and is not itself a
    // route assembly. A target without an owner component gives disabled.
    moModel_c* target = doc->getEditTargetModel();
    moComponent_c* comp = target ? target->getOwnerComponent() : nullptr;
    return on(comp && comp->getModel(1) && !isRouteAssembly(comp->getModel(1)));
}

int routingAddinObject::OnShowHideFlattenRouteItemsUpdate() {
    uiModelDoc_c* doc = activeDoc();
    if (!modelDocState_c::isDrawingDoc(doc)) return kDisabled;
    moModel_c* m = modelDocInterface_c::getModel(doc);
    // The class check is what makes the cast below valid; the final state then comes from the
    // drawing's flatten annotations.
    if (!m || !m->IsKindOf(RUNTIME_CLASS(moDrawing_c))) return kDisabled;
    return static_cast<moDrawing_c*>(m)->getFlattenAnnotations()->getShowHideState();
}

int routingAddinObject::OnWizardFromToUpdate() {
    return on(A() && !pageIn({7508, kPageNewRoute, kPageWireData}) && !D());
}

int routingAddinObject::OnWzdComponentLibraryUpdate() {
    uiModelDoc_c* doc = activeDoc();
    // The four library commands share this rule, which also holds them back while the component
    // wizard dialog is open.
    return on(A() && doc && !doc->isRouteCompWizDlgActive() && !pageIn({kPageWireData, 7508, kPageNewRoute}));
}
int routingAddinObject::OnWzdCableWireLibraryUpdate() {
    return OnWzdComponentLibraryUpdate();
}
int routingAddinObject::OnOpenCableWireLibraryUpdate() {
    return OnWzdComponentLibraryUpdate();
}
int routingAddinObject::OnOpenComponentLibraryUpdate() {
    return OnWzdComponentLibraryUpdate();
}

int routingAddinObject::OnImportElectricalCabDataUpdate() {
    // Passes on the answer of isEditTargetUnlocked, so a locked edit target disables the import
    // even on an allowed page.
    return A() && !pageIn({kPageWireData, kPageNewRoute}) ? isEditTargetUnlocked() : kDisabled;
}
int routingAddinObject::OnImportElectricalCompDataUpdate() {
    return OnImportElectricalCabDataUpdate();
}

int routingAddinObject::OnHarnessCommandsSectionUpdate() {
    // Asks isRouteTypeCached where other electrical commands use T or TE, so the answer comes from
    // another query than theirs.
    return on(A() && isRouteTypeCached(moRouteElectrical) && !D());
}

int routingAddinObject::OnCreateSimpleRtUpdate() {
    return on(P() != kPageNewRoute && !isDocLockedForRouting(1) && !isFlattenedRouteEdited() && A() && !S());
}

int routingAddinObject::OnLaunchCompWizUpdate() {
    uiModelDoc_c* doc = activeDoc();
    // Restrictions apply to an open document; with none open, the wizard's own state decides.
    if (doc && (isDocModifyBlocked(doc) || doc->m_lockWord || doc->isAbbrViewActive(1))) return kDisabled;
    // GetModuleHandleW neither loads the library nor adds a reference. When it is not loaded its
    // property sheet cannot be showing, so the command is enabled.
    HMODULE pages = GetModuleHandleW(L"qmlroutingdve");
    if (!pages) return kEnabled;
    using activeFn_t = int (*)();
    auto fn = reinterpret_cast<activeFn_t>(GetProcAddress(pages, "isCompWizPropSheetActive"));
    // A missing export counts as no active sheet. The address is looked up on each poll and not
    // kept, so it cannot outlive the library.
    return fn && fn() ? kDisabled : kEnabled;
}

int routingAddinObject::OnConnectionPointUpdate() {
    return insertPointState(33568);
}
int routingAddinObject::OnRoutePointUpdate() {
    return insertPointState(33567);
}

int routingAddinObject::OnViewEditCPointParamsUpdate() {
    return modelDocState_c::isAssemblyDoc(activeDoc()) ? kDisabled : kEnabled;
}

int routingAddinObject::OnAutoRouteUpdate() {
    return on(A() && T(moRouteAny));
}
int routingAddinObject::OnSplitRouteUpdate() {
    return OnAutoRouteUpdate();
}

int routingAddinObject::OnShowGuidelinesUpdate() {
    if (!A()) return kDisabled;
    uiEnvironment_c* env = uiEnvironment_c::get();
    // The route-extend page counts as a route here, which keeps the flag from being cleared below
    // while that page is open.
    if (T(moRouteAny) || P() == kPageRouteExtend) {
        if (!S() || D()) return kDisabled;
        return env->m_guidelinesShown ? kChecked : kEnabled;
    }
    // Forgets the setting once routing is available but no route is. If the flag was 1, the next
    // route starts with the command enabled and unchecked. When A() fails, the flag is left as it
    // was.
    env->m_guidelinesShown = 0;
    return kDisabled;
}

int routingAddinObject::OnAddCoveringUpdate() {
    return on(A() && T(moRouteAny) && !R() && !U());
}
int routingAddinObject::OnAddFixedLengthCoveringUpdate() {
    // Same rule as OnAddCoveringUpdate with one more exclusion: a ducting route takes no
    // fixed-length covering.
    return on(A() && T(moRouteAny) && !R() && !D() && !U());
}

int routingAddinObject::OnRotateClipUpdate() {
    // An electrical route must also have its sketch ready, while a tubing route needs no such
    // check.
    return on(A() && ((TE(moRouteElectrical) && isElectricalRouteSketchReady()) || TE(moRouteTubing)) && activeDoc() &&
              !R() && !D2());
}
int routingAddinObject::OnRotateThroughUpdate() {
    return OnRotateClipUpdate();
}
int routingAddinObject::OnUnhookFromUpdate() {
    return OnRotateClipUpdate();
}

int routingAddinObject::OnChngRouteDiaUpdate() {
    return on(A() && (TE(moRoutePiping) || TE(moRouteTubing)) && !D() && !U());
}

int routingAddinObject::OnRepairRouteUpdate() {
    if (!(A() && (TE(moRouteElectrical) || TE(moRouteTubing)) && !R())) return kDisabled;
    int kind = routeKindNone;
    // Only an edited electrical route has to pass the check; with no route as the edit target, or
    // a tubing one, the command is enabled straight away.
    if (!getEditedRouteType(&kind) || kind != moRouteElectrical) return kEnabled;
    return on(passesElectricalRouteCheck());
}

int routingAddinObject::OnFixedLengthRouteUpdate() {
    if (!(A() && T(moRouteAny)) || editedKind() == moRouteUserDefined) return kDisabled;
    uiModelDoc_c* doc = activeDoc();
    uiAssemblyDoc_c* route =
        modelDocState_c::isAssemblyDoc(doc) ? static_cast<uiAssemblyDoc_c*>(doc)->getActiveRoute() : nullptr;
    // Checked when the assembly's active route has a fixed length. Outside an assembly the route
    // passed is null.
    return routeDocIsFixedLengthRoute(route) ? kChecked : kEnabled;
}

int routingAddinObject::OnShowHideFixedLengthRouteManipulatorsUpdate() {
    if (!A()) return kDisabled;
    uiEnvironment_c* env = uiEnvironment_c::get();
    if (T(moRouteAny)) {
        if (!S() || D()) return kDisabled;
        return env->getBOOL(prefFixedLengthManipulators) ? kChecked : kEnabled;
    }
    // Works like OnShowGuidelinesUpdate but writes a preference, and the route-extend page is no
    // exception: an available routing state without a route turns the manipulators off.
    env->setBOOL(prefFixedLengthManipulators, 0);
    return kDisabled;
}

int routingAddinObject::OnHilightRouteFixedDiaUpdate() {
    if (!A() || R() || pageIn({kPageNewRoute, kPageSplice, kCmdSplitRoute}) || !isElectricalRouteSketchEdited() ||
        !isElectricalRouteSketchReady())
        return kDisabled;
    // Runs once per load, since nothing sets the flag again. It must stay after the guards, or the
    // entry would be set before a ready electrical sketch exists.
    if (g_highlightFirstPoll) {
        setHighlightMenuEntry(0);
        g_highlightFirstPoll = 0;
    }
    return uiEnvironment_c::get()->getBOOL(prefHighlightFixedDiameter) ? kChecked : kEnabled;
}

int routingAddinObject::OnLaunchRoutingOptionsUpdate() {
    uiModelDoc_c* doc = activeDoc();
    // Does not ask A(), so the options can open while routing is unavailable. The null test comes
    // first because later terms read the document.
    return on(doc && !isDocModifyBlocked(doc) && !doc->isRouteCompWizDlgActive() &&
              !uiEnvironment_c::get()->isLibFeatWndActive() && !doc->isAbbrViewActive(1) &&
              !pageIn({7508, kPageNewRoute, kPageWireData, kCmdSplitRoute, kPageChangeRoute}));
}
