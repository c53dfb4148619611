// The command map's handlers of piping and tubing work: coverings, in-line
// fittings, pipe slopes, spools, the route diameter and elbow angles.
#include "app/CAmApp.h"
#include "app/appRouteDocCreator.h"
#include "app/messageBox.h"
#include "commandmap/qmlRoutingUIMap.h"
#include "commandmap/routeCommandChecks.h"
#include "commandmap/routeSelectionFlow.h"
#include "commandmap/routingExports.h"
#include "fabrication/rtuiPipeSlopeCmd.h"
#include "fabrication/uoSelRoutingSpool.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutingSpoolFolder.h"
#include "model/moTubeBodyFeature.h"
#include "pagedata/ElbowAnglesDlgClosure.h"
#include "pagedata/dveRoutingPropClosure.h"
#include "pagedata/editSpoolClosure.h"
#include "pagedata/pipeSlopeClosure.h"
#include "pagedata/routePageIds.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/routeMessageIds.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moCoveringData.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSlopeMgr.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteType.h"
#include "sketch/sgLineHandle.h"
#include "ui/dlgLoader.h"
#include "ui/uiBaseView.h"
#include "ui/uiCommandManager.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelFrame.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelSketchPoint.h"
#include "ui/uoSelTubeBodyFeature.h"
#include "ui/uoSelectedObj.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {
// Handles coverings, fittings, slopes, spools, diameters and elbow angles of routes. A typical
// handler takes the active document, runs the route selection, checks that the same document is
// still active, and then opens a page or starts a command. The selection can change the active
// document or close it, so the check has to come between the two. Data reaches a page through a
// closure, which either passes to the page or stays with the handler, and the two cases must not
// be mixed up. Slope removal alone works through commands built here, one for the whole selection
// or one per segment.
constexpr int kMsgRemoveFixedCoverings = 32232;
constexpr int kMsgRemovePlainCoverings = 32231;
constexpr int kMsgResolveAfterDiameter = 23975;
constexpr int kCoveringPage = 15711;
constexpr int kDuctCoveringPage = 28541;
constexpr int kFixedCoveringPage = 27045;
constexpr int kPipeSlopePage = 21696;
constexpr int kElbowAnglesPage = 55009;
constexpr int kUserKindDucting = 1000;
constexpr int kCoveringKindDefault = 1020;
constexpr int kAddFittingCmd = 20761;
constexpr const wchar_t* kPages = L"qmlroutingdve";

bool isAssembly(const uiModelDoc_c* doc) {
    return doc && modelDocState_c::isAssemblyDoc(doc);
}

// The flag word of the configuration the model is in.
int activeConfigFlags(const moModel_c* model) {
    const moConfigurationMgr_c* mgr = model ? model->configurationMgr() : nullptr;
    const moConfigurationMgr_c::configuration_s* c = mgr ? mgr->getConfiguration(mgr->getActiveIndex()) : nullptr;
    // Without a model, manager or configuration the word is 0, so a test for any flag fails and
    // the handlers go on.
    return c ? c->flags : 0;
}

// The segment the newest selected object names: a sketch item's entity;
// with tubeBodies, also the first segment of the route's tube whose body a
// route-made tube body is.
const sgEntHandle* selectedSegment(uiModelDoc_c* doc, moFabricatedRoute_c* route, int tubeBodies) {
    // The pointer returned belongs to the selected item or to the tube, so callers must not free
    // it and should use it before either one changes.
    uiSelectionMan_c* sel = doc ? doc->getSelectionMan() : nullptr;
    uoSelectedObj_c* last = sel ? sel->getLastSelected() : nullptr;
    if (!last) return nullptr;
    if (last->isSketchItem()) return last->getSketchEntity();
    if (!tubeBodies || !route || !last->IsKindOf(RUNTIME_CLASS(uoSelTubeBodyFeature_c))) return nullptr;
    const moTubeBodyFeature_c* body = static_cast<uoSelTubeBodyFeature_c*>(last)->getTubeBodyFeature();
    moRoutePartFtrFolderInfo_s info;
    if (!body || !body->getTubePropertiesInfo(&info) || !info.routeMade) return nullptr;
    // Names are compared without case, and the first tube that matches decides: if it has no
    // segments the answer is null and no later tube is tried.
    for (const moFabRouteTubeRef_c* tube : route->getTubes())
        if (tube->getBodyName().CompareNoCase(body->getName()) == 0)
            return tube->getTubeSegments().empty() ? nullptr : &tube->getTubeSegments().front();
    return nullptr;
}

// Coverings of a segment are asked about before another kind is added:
// answers 0 when the user keeps them (the handler stops).
int clearOtherCoverings(moFabricatedRoute_c* route, const sgEntHandle* seg, uiRouteFab_c* routeDoc, int fixedPage) {
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    moBaseRouteProperty_c* prop = map && seg ? map->getProperty(seg) : nullptr;
    // Without a map, a segment or a property there is nothing to clear, and the handler may go on.
    if (!prop) return 1;
    const bool fixed = !prop->getFixedLengthCoverings().empty();
    const bool plain = !prop->getCoverings().empty();
    // The fixed-length page asks only about a segment with nothing but plain coverings; the plain
    // page asks whenever there are fixed-length ones. A segment that has both kinds is thus asked
    // about for the plain page and not for the fixed-length one.
    const bool ask = fixedPage ? !fixed && plain : fixed;
    if (!ask) return 1;
    // Any answer other than Yes counts as keeping the coverings.
    if (ui_MessageBoxId(fixedPage ? kMsgRemovePlainCoverings : kMsgRemoveFixedCoverings, MB_YESNO) != IDYES) return 0;
    prop->removeCoverings();
    // The segment loses the colour its coverings gave it.
    if (routeDoc) routeDoc->updateColorOfRouteSegment(prop->routeSegmentId(), moFabricatedRoute_c::kNoColour);
    return 1;
}

// Picks the covering page from the route's type and the selected segment, after any conflicting
// coverings have been dealt with. Nothing is opened for a model that is no route assembly or that
// has a route unique id.
void openCoveringPage(uiModelDoc_c* doc, int fixedPage) {
    // May be null; it is only handed to clearOtherCoverings(), which tests it before recolouring
    // the segment.
    uiRouteFab_c* routeDoc = activeRouteDocument(doc, 1);
    moModel_c* model = doc->getEditTargetModel();
    if (!isRouteAssembly(model) || hasRouteUniqueId(model)) return;
    // These defaults lead to the plain covering page. Only an electrical route changes the sub
    // type and only a user-defined one changes the kind, so piping and tubing keep both.
    int subType = moRouteSubTypeElectrical20, kind = kCoveringKindDefault;
    if (moFabricatedRoute_c* route = routeOfModel(model)) {
        const int type = route->getRouteType(0);
        // Only the plain covering takes a picked tube body.
        const sgEntHandle* seg = selectedSegment(doc, route, !fixedPage);
        if (!clearOtherCoverings(route, seg, routeDoc, fixedPage)) return;
        if (type == moRouteElectrical)
            subType = seg ? route->getRouteSubTypeForSketchEntity(seg) : route->getRouteSubType();
        else if (type == moRouteUserDefined) kind = route->getUserRouteKind(seg);
    }
    auto* closure = new (std::nothrow) dveRoutingPropClosure_c(doc, nullptr, nullptr, nullptr, 0, nullptr);
    if (!closure) return;
    if (modelDocState_c::isAssemblyDoc(doc))
        closure->m_routeApp = static_cast<uiAssemblyDoc_c*>(doc)->getActiveRouteApp();
    closure->m_coveringMode = 1;
    // The order matters: fixedPage wins over everything, then ducting is recognised by kind or by
    // sub type. Page 0 stands for no page at all, which is what a moRouteSubTypeRibbonNoExtend
    // route gets for a plain covering.
    int page = kCoveringPage;
    if (fixedPage) page = kFixedCoveringPage;
    else if (kind == kUserKindDucting || subType == moRouteSubTypeDucting) page = kDuctCoveringPage;
    else if (subType == moRouteSubTypeRibbonNoExtend) page = 0;
    if (!page) {
        // No page was opened to take over the closure, so it has to be freed here.
        delete closure;
        return;
    }
    // The page owns the closure from here on.
    dlgLoader_c loader(page, kPages, doc, closure);
}

// A component of a route assembly selected in the top document is taken out
// of the selection, then the edited route is activated.
void deselectRouteComponentAndActivate(uiModelDoc_c* doc) {
    uiAssemblyDoc_c* top = topDocumentOf(doc);
    if (uiSelectionMan_c* sel = top ? top->getSelectionMan() : nullptr) {
        std::vector<uoSelectedObj_c*> comps = sel->getSelectedObjects(uoSelType_component);
        // Only the last entry of the list is looked at; other selected components stay selected.
        uoSelectedObj_c* last = comps.empty() ? nullptr : comps.back();
        moComponent_c* owner = last ? last->getLocaleComponent() : nullptr;
        if (owner && isRouteAssembly(owner->getModel(1))) sel->remove(last);
    }
    activateRouteOf(doc, doc->getEditTargetModel());
}

// Returns 0 if the document is not in a state to take a fitting, and 1 once the request was
// handled, even if that only meant asking for a point. It needs a sketch in progress that is not
// edited in assembly context.
int addFittingFlow(uiModelDoc_c* doc, int requireAssembly) {
    if (!sketchInProgress(doc) || sketchInAssemContext(doc)) return 0;
    if (requireAssembly && !isAssembly(doc)) return 0;
    uiSelectionMan_c* sel = doc->getSelectionMan();
    uoSelectedObj_c* last = sel ? sel->getLastSelected() : nullptr;
    if (!last) {
        // The host asks for a point and issues the command again: always
        // the piping one, which serves user-defined routes too.
        doc->insertPostSelect(kAddFittingCmd, 1);
        return 1;
    }
    // The document of the view where the point was picked can differ from doc, so the top assembly
    // is set from the view.
    if (uiModelDoc_c* viewDoc = last->getView() ? last->getView()->GetDocument() : nullptr)
        if (modelDocState_c::isAssemblyDoc(viewDoc))
            uiAssemblyDoc_c::getOrSetTop(nullptr, static_cast<uiAssemblyDoc_c*>(viewDoc), 0);
    CAmApp* app = am_GetApp();
    // While this is 1, runGuidelinesCommand() returns null and leaves the guidelines alone. There
    // is no return before the reset below, and none may be added without resetting it.
    app->m_routeOperation = 1;
    if (last->IsKindOf(RUNTIME_CLASS(uoSelSketchPoint_c))) {
        if (uiRouteFab_c* routeDoc = activeRouteDocument(doc, 0)) routeDoc->addFittingAtSketchPoint(last);
    } else {
        doc->insertPostSelect(kAddFittingCmd, 1);
    }
    app->m_routeOperation = 0;
    return 1;
}
}  // namespace

void qmlRoutingUIMap_c::OnAddCovering() {
    uiModelDoc_c* doc = activeDocument();
    if (!isAssembly(doc)) return;
    // Checked before the route selection, so the user is not led through choosing a route that
    // can't be edited in this configuration.
    if (activeConfigFlags(doc->getModel()) & moConfigurationMgr_c::kFlagFlattenedRoute) {
        ui_MessageBoxId(kMsgConfigNotEditable, MB_ICONEXCLAMATION);
        return;
    }
    std::vector<int> anyType{moRouteAny};
    if (!manageRouteAssemSelection(&anyType, 1, 1, 1, nullptr)) return;
    // The selection can change what is active, and the page must not open on a document other than
    // the one checked above.
    if (activeDocument() != doc || sketchInAssemContext(doc)) return;
    openCoveringPage(doc, 0);
}

void qmlRoutingUIMap_c::OnAddFixedLengthCovering() {
    uiModelDoc_c* doc = activeDocument();
    if (!isAssembly(doc)) return;
    if (activeConfigFlags(doc->getModel()) & moConfigurationMgr_c::kFlagFlattenedRoute) {
        ui_MessageBoxId(kMsgConfigNotEditable, MB_ICONEXCLAMATION);
        return;
    }
    std::vector<int> types{moRoutePiping, moRouteTubing};
    // A selection by type is tried first. Only if it fails is a second one run by sub type, and if
    // that fails too the handler ends.
    if (!manageRouteAssemSelection(&types, 1, 1, 1, nullptr)) {
        std::vector<int> subTypes{0, 1, 2, 3};
        if (!manageRouteAssemSelectionSubType(&subTypes, 0, 1, 0, 0, 0, 1, 0, nullptr, 0)) return;
    }
    if (activeDocument() != doc || sketchInAssemContext(doc)) return;
    openCoveringPage(doc, 1);
}

void qmlRoutingUIMap_c::OnAddFitting() {
    uiModelDoc_c* doc = editingPrologue(0);
    if (!doc) return;
    std::vector<int> types{moRoutePiping, moRouteTubing};
    // The result is not used: addFittingFlow() finds out for itself whether a sketch is being
    // edited.
    manageRouteAssemSelection(&types, 1, 1, 1, nullptr);
    if (activeDocument() != doc) return;
    addFittingFlow(doc, 1);
}

void qmlRoutingUIMap_c::OnAddUserdefinedFitting() {
    uiModelDoc_c* doc = editingPrologue(0);
    if (!doc) return;
    std::vector<int> types{moRouteUserDefined};
    manageRouteAssemSelection(&types, 1, 1, 1, nullptr);
    if (activeDocument() != doc) return;
    // With 0 the document need not be an assembly, unlike in OnAddFitting().
    addFittingFlow(doc, 0);
}

namespace {
// Shared by adding a slope, with mode 0, and editing one, with mode 1. The mode reaches the page
// inside the closure.
void openPipeSlopePage(uiModelDoc_c* doc, int mode) {
    if (!doc || !sketchInProgress(doc) || sketchInAssemContext(doc)) return;
    // The page owns the closure from here on.
    auto* closure = new (std::nothrow) pipeSlopeClosure_c(mode);
    dlgLoader_c loader(kPipeSlopePage, kPages, doc, closure);
}
}  // namespace

void qmlRoutingUIMap_c::OnAddSlope() {
    uiModelDoc_c* doc = activeDocument();
    std::vector<int> types{moRoutePiping, moRouteTubing};
    manageRouteAssemSelection(&types, 1, 1, 0, nullptr);
    // The select-route page ran a message loop: the document may be gone.
    if (!stillOpen(doc)) return;
    openPipeSlopePage(doc, 0);
}

void qmlRoutingUIMap_c::OnEditPipeSlope() {
    openPipeSlopePage(activeDocument(), 1);
}

// Removes the slope from the selected lines, in one command when they have a common fixed point
// and otherwise segment by segment. The selection is cleared at the end even if the model had no
// route.
void qmlRoutingUIMap_c::OnRemovePipeSlope() {
    uiModelDoc_c* doc = activeDocument();
    if (!doc || !sketchInProgress(doc) || sketchInAssemContext(doc) || !isAssembly(doc)) return;
    uiSelectionMan_c* sel = doc->getSelectionMan();
    if (!sel) return;
    moModel_c* model = doc->getEditTargetModel();
    moFabricatedRoute_c* route = routeOfModel(model);
    if (route) {
        // In selection order: one command per segment runs oldest first.
        std::vector<uoSelectedObj_c*> segs = sel->getSelectedObjects(uoSelType_sketchSegment);
        std::reverse(segs.begin(), segs.end());
        // Each selected line, and per segment its own list (empty for a
        // segment that is no line).
        std::vector<sgLineHandle> lines;
        // For a line, an arc and a line selected in that order, lines holds 2 entries and
        // perSegment holds lists of 1, 0 and 1. Removal by segment then runs three commands, the
        // second with an empty list.
        std::vector<std::vector<sgLineHandle>> perSegment;
        for (uoSelectedObj_c* s : segs) {
            const sgEntHandle* e = s->getSketchEntity();
            perSegment.emplace_back();
            if (e && e->getType() == sgEntHandle::typeLine) {
                lines.emplace_back(*e);
                perSegment.back().emplace_back(*e);
            }
        }
        auto removeOnce = [doc](const std::vector<sgLineHandle>& list) {
            suObList objs;
            // suObList holds bare pointers, so each handle is copied to the heap for the command
            // and freed below.
            for (const sgLineHandle& l : list) objs.AddTail(new sgLineHandle(l));
            auto* cmd = new (std::nothrow) rtuiPipeSlopeCmd_c(doc);
            if (cmd && cmd->run()) {
                cmd->removeSlope(objs);
                cmd->done();
            }
            // GetNext() moves p on before the object is deleted. This also runs when the command
            // could not be created or started, so the copies do not leak.
            for (POSITION p = objs.GetHeadPosition(); p;) delete objs.GetNext(p);
        };
        if (moPipeSlopeMgr_c* slopes = route->getPipeSlopeMgr()) {
            // Only the answer 1 joins the lines into one command; any other value takes the path
            // by segment.
            if (slopes->hasCommonFixedPoint(lines) == 1) removeOnce(lines);
            else
                for (const auto& one : perSegment) removeOnce(one);
        }
    }
    sel->clear(1, 1, 1, 0, 0, 1);
    s_DveInit(nullptr, doc);
}

void qmlRoutingUIMap_c::OnDeriveSpool() {
    uiModelDoc_c* doc = activeDocument();
    if (!doc) return;
    // A selected spool folder means that an existing spool is wanted, so the edit handler takes
    // over and runs its own route selection.
    if (isSpoolFolderSelected(nullptr)) {
        OnEditSpool();
        return;
    }
    std::vector<int> types{moRoutePiping, moRouteTubing};
    manageRouteAssemSelection(&types, 1, 0, 0, nullptr);
    if (activeDocument() != doc || sketchInAssemContext(doc)) return;
    if (!isRouteAssembly(doc->getEditTargetModel())) return;
    deselectRouteComponentAndActivate(doc);
    // The same page serves both spool handlers: a null closure is passed here, while OnEditSpool()
    // passes one that names the folder.
    dlgLoader_c loader(kPageSpool, kPages, topDocumentOf(doc), nullptr);
}

void qmlRoutingUIMap_c::OnEditSpool() {
    uiModelDoc_c* doc = activeDocument();
    if (!doc) return;
    std::vector<int> types{moRoutePiping, moRouteTubing};
    uiSelectionMan_c* sel = doc->getSelectionMan();
    if (!sel) {
        manageRouteAssemSelection(&types, 1, 0, 0, nullptr);
        return;
    }
    std::vector<uoSelectedObj_c*> folders = sel->getSelectedObjects(uoSelRoutingSpool_c::kSelType);
    // Cloned before the route selection runs, since that may drop the original from the selection.
    // Until it is submitted the clone belongs to this handler, and each way out below has to free
    // it or hand it over.
    uoSelectedObj_c* clone = folders.empty() ? nullptr : folders.back()->clone();
    manageRouteAssemSelection(&types, 1, 0, 0, nullptr);
    if (!clone) return;
    if (activeDocument() != doc) {
        delete clone;
        return;
    }
    // The select-route flow may have dropped the folder from the selection:
    // it is selected again. A clone the selection does not take is freed.
    bool selected = false;
    // Compared by the object behind the items, because the clone is a different selection item
    // from the one it was made of.
    for (uoSelectedObj_c* f : sel->getSelectedObjects(uoSelRoutingSpool_c::kSelType))
        selected = selected || f->getObject() == clone->getObject();
    // Read before the clone is submitted or deleted, as the clone must not be touched after
    // either.
    auto* folder = static_cast<moRoutingSpoolFolder_c*>(clone->getObject());
    if (!selected) sel->submit(clone, 1, 1);
    else delete clone;
    if (!folder || sketchInAssemContext(doc)) return;
    deselectRouteComponentAndActivate(doc);
    // The closure lives on this stack: the page reads it while it opens.
    editSpoolClosure_c closure(folder);
    dlgLoader_c loader(kPageSpool, kPages, topDocumentOf(doc), &closure);
}

void qmlRoutingUIMap_c::OnChngRouteDia() {
    uiModelDoc_c* doc = editingPrologue(0);
    if (!doc) return;
    // With a segment of the route already selected the diameter is changed at once; otherwise the
    // user is first led to a piping or tubing route.
    if (isSelectionInRoute(uoSelType_sketchSegment)) {
        if (uiRouteFab_c* routeDoc = activeRouteDocument(doc, 0)) routeDoc->ModifyRouteDiameter(0);
    } else {
        selectFlags_s f;
        f.f2 = 1;
        f.f3 = 1;
        f.f7 = 4;
        selectRouteForCommand({moRoutePiping, moRouteTubing}, f);
    }
    if (activeDocument() != doc) return;
    // Runs last, on whichever model is the edit target by then. The answer is not looked at
    // because nothing follows it.
    resolveComponents(doc->getEditTargetModel(), doc, kMsgResolveAfterDiameter, MB_YESNO, 0);
}

void qmlRoutingUIMap_c::OnElbowAngles() {
    if (!am_GetApp()->isRoutingUiLoaded(0)) return;
    auto* closure = new (std::nothrow) ElbowAnglesDlgClosure_c();
    if (!closure) return;
    { dlgLoader_c loader(kElbowAnglesPage, kPages, activeDocument(), closure); }
    // This handler keeps ownership of the closure, unlike the covering and slope pages. The braces
    // above destroy the loader first, so it is gone before the closure it was given is freed.
    delete closure;
}
