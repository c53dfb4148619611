// Starting a route at a component: the route's 3D sketch, its route model,
// the start connection point and the start undo step; and the sketch
// geometry made at a component's route points.
#include "afx/suPtrArray.h"
#include "app/CAmApp.h"
#include "app/appApiBridge.h"
#include "app/messageBox.h"
#include "app/uiEnvironment.h"
#include "com/comBase.h"
#include "model/mo3DProfileFeature.h"
#include "model/moChainComponent.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "model/moRouteCompType.h"
#include "model/moRoutePoint.h"
#include "pagedata/routePageIds.h"
#include "resources/stringTable.h"
#include "routedoc/routeDropManipulator.h"
#include "routedoc/uiRouteFab.h"
#include "routedoc/uiRouteFabIds.h"
#include "routeservices/pageMessageLoop.h"
#include "routeservices/rtErrorManager.h"
#include "routing/StdCableData.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteOptions.h"
#include "sketch/sgSketch.h"
#include "ui/CMainFrame.h"
#include "ui/asmRouteCompAndSketchUndoObject.h"
#include "ui/asmRouteCompUndoObject.h"
#include "ui/uiBaseView.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelFrame.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoNotSupported.h"
#include "ui/uiUndoObject.h"
#include "ui/uiUndoStack.h"
#include "ui/uoAxisManipulator.h"
#include "ui/uoSelSketchPoint.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"
#include "win/messageQueue.h"

#include <memory>
#include <utility>
#include <vector>

using Quellmarin::Routing::Errors::rtErrorManager;

namespace {
const wchar_t kStartRouteUndo[] = L"Start Route";

// How many steps the top document's undo list held when the route start
// under way began: only a step pushed since then (the start's own drop's)
// may give way to the start's own step. The list is only compared, never
// called: a page's wait may close its document during the start.
class startUndoMark_c {
public:
    explicit startUndoMark_c(uiAssemblyDoc_c* top) : m_undo(top ? top->getUndoStack() : nullptr) {
        if (m_undo) marks().push_back({m_undo, m_undo->size()});
    }
    ~startUndoMark_c() {
        if (m_undo) marks().pop_back();
    }
    startUndoMark_c(const startUndoMark_c&) = delete;
    startUndoMark_c& operator=(const startUndoMark_c&) = delete;
    static int stepsBefore(const uiUndoStack_c* undo) {
        for (auto it = marks().rbegin(); it != marks().rend(); ++it)
            if (it->first == undo) return it->second;
        return 0;
    }

private:
    static std::vector<std::pair<const uiUndoStack_c*, int>>& marks() {
        static std::vector<std::pair<const uiUndoStack_c*, int>> all;
        return all;
    }
    uiUndoStack_c* m_undo;
};

moComponent_c* editTargetComponent(uiModelDoc_c* doc) {
    moModel_c* m = doc && doc->hasValidEditTarget() ? doc->getEditTargetModel() : nullptr;
    return m ? m->getOwnerComponent() : nullptr;
}

// The component at the top of the document's model above comp (comp itself
// when it lies in the document's own model); null when comp is not in it.
moComponent_c* topLevelComponent(uiModelDoc_c* doc, moComponent_c* comp) {
    std::unique_ptr<moChainComponent_c> chain(moChainComponent_c::chainOf(comp));
    if (!doc || !chain || chain->links().empty()) return nullptr;
    moComponent_c* first = chain->links().front();
    return first->parent() == doc->getModel() ? first : nullptr;
}

moComponent_c* referenceOf(moComponent_c* comp) {
    if (comp && comp->IsKindOf(RUNTIME_CLASS(moChainComponent_c)))
        return static_cast<moChainComponent_c*>(comp)->getReference();
    return comp;
}

// The model test of routing commands (they refuse with 25270 when it fails).
bool passesModelTest(const moModel_c* m) {
    return m && m->getEditRestriction() == 0;
}

// What every start ends with: the route-extend command of a ribbon cable,
// the move manipulator on the dropped component. 0 without a route model.
int finishRouteStart(uiRouteFab_c* doc, uiAssemblyDoc_c* top, moComponent_c* comp) {
    moFabricatedRoute_c* route = doc->getMoFabricatedRoute();
    if (!route) return 0;
    if (route->getRouteSubType() == moRouteSubTypeRibbon) {
        uiDvePage_c* page = top ? top->activeDvePage() : nullptr;
        if (!page || page->getTemplateId() == kPageNewRoute) postCommandToMainWindow(kRouteExtendCmd);
    }
    moComponent_c* reference = referenceOf(comp);
    moModel_c* model = reference ? reference->getModel(0) : nullptr;
    if (model && !isRouteAssembly(model) && !uiRouteFab_c::routeIsRibbonCable(route))
        moveDroppedComponent(top, route, comp);
    if (top) uiBrowserMgr_c::buildTree(top, nullptr, 0, 0, true);
    // Listeners of the assembly hear that the route feature is being edited.
    if (top && route->getRouteSketch())
        if (IDispatch* feature = appApiBridge_c::getBridge(appApiBridge_c::handleOf(route->getRouteSketch()))) {
            top->FeatureEditPreNotify(feature);
            feature->Release();
        }
    return 1;
}

// A command for the document's active view (its window routes it to the
// document); 0 without a view.
int postCommandToActiveView(uiModelDoc_c* doc, unsigned id) {
    uiBaseView_c* view = doc ? doc->activeBrepView() : nullptr;
    return view ? PostMessageW(view->getViewWindow(), WM_COMMAND, static_cast<WPARAM>(id), 0) : 0;
}

// No bender makes a bend tighter than the tube allows: such a route is not
// started, rather than built into bends that cannot be made. True when the
// property asks for one (the person is told).
bool bendUnderMinimum(const moBaseRouteProperty_c* property) {
    const double least = property->minBendRadius(), bend = property->bendRadius();
    if (least <= 0.0 || bend <= 0.0 || bend >= least - 1e-9) return false;
    const auto mm = [](double v) {
        CString s;
        s.Format(L"%g mm", v * 1000.0);
        return s;
    };
    ui_MessageBox(ut_FormatStringN(kBendUnderMinimum, {mm(bend), mm(least)}), MB_ICONEXCLAMATION);
    return true;
}

// The connection point the route starts from: the first of `cpoints` when
// the component has more than one and it may be added, else the first of
// the component's that may. Null with *refused when the component has
// points but none may start it (with `cpoints` given, when none does).
moConnectionPoint_c* startConnectionPoint(uiRouteFab_c* doc, uiAssemblyDoc_c* parentDoc, uiAssemblyDoc_c* top,
                                          moComponent_c* comp, suPtrArray* cpoints, bool* refused) {
    moConnectionPoint_c* start = nullptr;
    suPtrArray points;
    StdCableData_c* cable = cpoints && top ? top->getAddingStandardCable() : nullptr;
    parentDoc->getConpointFromComp(comp, cable ? cable->m_routeType : moRouteAllConpoints, &points);
    if (cpoints && points.GetSize() > 1 && cpoints->GetSize() > 0 &&
        doc->isCpointOkToAdd(static_cast<moConnectionPoint_c*>(cpoints->GetAt(0))))
        start = static_cast<moConnectionPoint_c*>(cpoints->GetAt(0));
    for (int i = 0; i < points.GetSize() && !start; ++i)
        if (doc->isCpointOkToAdd(static_cast<moConnectionPoint_c*>(points.GetAt(i))))
            start = static_cast<moConnectionPoint_c*>(points.GetAt(i));
    *refused = !start && (cpoints || points.GetSize() > 0);
    return start;
}

// The component's connection points added to the route just started, as
// the route-on-drop mode says (the mode is answered); a component of a model
// routing may change is handed on in its chain form from here on.
int addStartConnectionPoints(uiRouteFab_c* doc, uiAssemblyDoc_c* parentDoc, uiAssemblyDoc_c* top,
                             moRouteAssembly_c* routeAsm, moFabricatedRoute_c* route, suPtrArray* cpoints, int addAll,
                             moComponent_c*& comp, std::unique_ptr<moChainComponent_c>& chainForm,
                             const docCloseWatch_c& watch) {
    uiUndoNotSupported_c marker(top, CString());
    int mode = doc->iRouteOnDropMode(comp);
    if (mode == 0 && cpoints && cpoints->GetSize() == 0) mode = 1;
    else if (mode == 1 && cpoints) mode = cpoints->GetSize() > 0 ? 2 : 1;
    moComponent_c* reference = referenceOf(comp);
    if (reference && passesModelTest(reference->parent())) {
        chainForm.reset(moChainComponent_c::chainOf(comp));
        comp = chainForm.get();
    }
    if (!routeAsm->getRouteText().IsEmpty()) return mode;
    if (mode == 0 || addAll == 1) {
        doc->iAddCompCPointsToRoute(comp, cpoints, 1, 1, 1);
    } else if (mode == 2) {
        doc->iAddCompCPointsToRoute(comp, cpoints, 0, 1, 1);
    } else if (comp && !doc->iAddPnIDCompCPoints(comp, 0, 1) && !watch.closedSince()) {
        moModel_c* m = referenceOf(comp) ? referenceOf(comp)->getModel(0) : nullptr;
        uiBaseView_c* view = top ? top->activeBrepView() : nullptr;
        if (m && !m->getConnectionPoints().empty() && view) {
            if (!route->isFromToLoaded()) route->readWriteRoutingOLEStream(0, 8);
            if (!route->getFromToList()) {
                uiSelectionMan_c* sel = parentDoc->getSelectionMan();
                sel->submit(new uoSelectedObj_c(uoSelType_component, referenceOf(comp), view), 1, 1);
                sel->setHostFlag(1);
                postCommandToActiveView(top, kSelectCpointsCmd);
            }
        }
    }
    return mode;
}
}  // namespace

// ---- the start hooks -----------------------------------------------------------------

int uiRouteFab_c::startRoute(void*, suPtrArray* cpoints, CObject* routeProperty, CObject* routeOptions,
                             moComponent_c* comp, int addAll) {
    uiBaseDoc_c* parent = getParentDoc();
    if (!comp || !parent || !modelDocState_c::isAssemblyDoc(parent)) return 0;
    auto* parentDoc = static_cast<uiAssemblyDoc_c*>(parent);
    uiAssemblyDoc_c* top = topDocument();
    moModel_c* model = parentDoc->getEditTargetModel();
    if (!model || !routeProperty || !routeProperty->IsKindOf(RUNTIME_CLASS(moBaseRouteProperty_c)) || !routeOptions ||
        !routeOptions->IsKindOf(RUNTIME_CLASS(moRouteOptions_c)))
        return 0;
    auto* property = static_cast<moBaseRouteProperty_c*>(routeProperty);
    auto* options = static_cast<moRouteOptions_c*>(routeOptions);
    if (bendUnderMinimum(property)) return 0;

    // A component the assembly's own route holds as a fitting (a route
    // assembly opened on its own) stays that route's: taken into a new
    // route, it would leave the route it ends or passes through.
    if (moModel_c* own = top ? top->getModel() : nullptr; isRouteAssembly(own) && own != model) {
        moFabricatedRoute_c* owner = static_cast<moRouteAssembly_c*>(own)->getRoute();
        if (moComponent_c* reference = referenceOf(comp); owner && owner->getFittingOfReference(reference)) {
            ui_MessageBox(ut_FormatStringN(kStartAtOwnedFitting, {reference->name(), top->GetTitle()}),
                          MB_ICONEXCLAMATION);
            return 0;
        }
    }

    const int kind = parentDoc->isRouteComp(comp);
    if (kind != moRouteCompPart && kind != moRouteCompAssembly && !cpoints) return finishRouteStart(this, top, comp);

    // The steps the user made before this start stay theirs.
    const startUndoMark_c mark(top);
    uiRouteAppCtrl_c* topCtrl = top ? top->getActiveRouteApp() : nullptr;
    if (topCtrl) topCtrl->setAmRouting(1);
    // A refused start leaves routing as it was before the start.
    auto refuse = [&]() {
        if (topCtrl) topCtrl->setAmRouting(0);
        return 0;
    };
    // A route sub-assembly holds one route: a second one would take the
    // place of the first.
    if (!isRouteAssembly(model) || static_cast<moRouteAssembly_c*>(model)->getRoute()) return refuse();
    auto* routeAsm = static_cast<moRouteAssembly_c*>(model);

    bool noStart = false;
    moConnectionPoint_c* start = startConnectionPoint(this, parentDoc, top, comp, cpoints, &noStart);
    if (noStart) return refuse();

    if (top) top->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);

    StdCableData_c* ownCable = getAddingStandardCable();
    int mode = 0;
    int electricalStart = 0;
    // A component of a model that routing may change is handed on in its
    // chain form, to the end of the start.
    std::unique_ptr<moChainComponent_c> chainForm;
    // The sketch comes first: a start whose sketch cannot be made leaves no
    // route model, no edit and routing off.
    sgSketch* feature = make3DRouteSketch();
    if (!feature) {
        ui_MessageBoxId(kSketchNotMade, MB_ICONEXCLAMATION);
        return refuse();
    }
    if (!start) {
        auto* route = new moFabricatedRoute_c();
        setMoFabricatedRoute(route);
        route->setRouteSketch(feature);
        electricalStart = property->routeType() == moRouteElectrical || parentDoc->getAddingStandardCable() ? 1 : 0;
        route->suspendUpdate(4, 0);
        routeAsm->setRoute(route);
    } else {
        moComponent_c* editComp = top ? editTargetComponent(top) : nullptr;
        moChainComponent_c* chain = nullptr;
        moComponent_c* target = editComp;
        iProduceChainAndCompTarget(comp, editComp, &chain, &target);
        auto* route = new moFabricatedRoute_c(nullptr, target, cpoints ? start : nullptr, property, options,
                                              parentDoc->GetPathName());
        if (target != editComp) delete target;
        setMoFabricatedRoute(route);
        if (rtErrorManager* errors = rtErrorManager::of(route)) errors->setCalloutsHidden(0);
        delete chain;
        route->setRouteSketch(feature);
        electricalStart = property->routeType() == moRouteElectrical || parentDoc->getAddingStandardCable() ? 1 : 0;
        route->suspendUpdate(4, 0);
        routeAsm->setRoute(route);
        if (ownCable && route->getPropertySketchMap())
            route->getPropertySketchMap()->setDefaultProperty(new moBaseRouteProperty_c(*property));
        route->suspendUpdate(0, 0);
        // A property page the edit's start or the connection points wait on
        // may close the document, the route and this route document with it:
        // then no route is started and nothing of it is touched.
        const docCloseWatch_c watch(top);
        if (top) top->iDoEditSketch(editComp, feature, 1, 0);
        if (watch.closedSince()) return 0;

        mode = addStartConnectionPoints(this, parentDoc, top, routeAsm, route, cpoints, addAll, comp, chainForm, watch);
        if (watch.closedSince()) return 0;
    }

    if (topCtrl) topCtrl->setAmRouting(1);
    if (mode != 1 && electricalStart && top) postCommandToActiveView(top, kAfterStartCmd);
    if (top && top->getModel()) top->getModel()->regenerate(0, 0, 0, -1);

    moComponent_c* reference = referenceOf(comp);
    if (reference && reference->parent() == routeAsm && top) {
        addCompToFeatureFolder(reference, 1);
        createRouteStartUndo(top);
    }
    return finishRouteStart(this, top, comp);
}

int uiRouteFab_c::startRouteFromSelection(void* cpoints, suPtrArray* unused, CObject* routeProperty,
                                          CObject* routeOptions, moComponent_c* comp) {
    uiAssemblyDoc_c* top = topDocument();
    if (!top) return 0;
    // The arguments come from the selection in the other order.
    int started = startRoute(unused, static_cast<suPtrArray*>(cpoints), routeProperty, routeOptions, comp, 0);
    top->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
    return started;
}

int uiRouteFab_c::startEmptyRoute() {
    uiBaseDoc_c* parent = getParentDoc();
    moModel_c* model =
        modelDocState_c::isAssemblyDoc(parent) ? static_cast<uiModelDoc_c*>(parent)->getEditTargetModel() : nullptr;
    if (!model || !isRouteAssembly(model) || static_cast<moRouteAssembly_c*>(model)->getRoute()) return 0;
    sgSketch* feature = make3DRouteSketch();
    if (!feature) return 0;
    auto* route = new moFabricatedRoute_c();
    setMoFabricatedRoute(route);
    route->setRouteSketch(feature);
    route->suspendUpdate(4, 0);
    static_cast<moRouteAssembly_c*>(model)->setRoute(route);
    return 1;
}

sgSketch* uiRouteFab_c::make3DRouteSketch() {
    uiBaseDoc_c* parent = getParentDoc();
    if (!modelDocState_c::isAssemblyDoc(parent)) return nullptr;
    auto* doc = static_cast<uiModelDoc_c*>(parent);
    moModel_c* model = doc->getEditTargetModel();
    if (!model) return nullptr;
    mgPlane_c plane = uoSketch::createRefPlane(doc, 0);
    mo3DProfileFeature_c* feature =
        mo3DProfileFeature_c::create3DProfileFeature(model, model->getSelfComponent(), &plane, 0);
    if (feature) feature->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
    return feature;
}

// ---- the start undo step -----------------------------------------------------------------

int uiRouteFab_c::createRouteStartUndo(uiAssemblyDoc_c* topDoc) {
    if (!topDoc) return 0;
    moComponent_c* editComp = editTargetComponent(topDoc);
    moComponent_c* topLevel = topLevelComponent(topDoc, editComp);
    const CString startAndSketch = ut_LoadString(kStartAndSketchUndo);
    if (!editComp || editComp->name().IsEmpty()) return 0;
    uiUndoStack_c* undo = topDoc->getUndoStack();
    if (!hasSeveralCPointComps()) {
        // The route's first component: its placement is the start, and a step
        // the start's own drop left (other than the connection points' own)
        // gives way to it. A step that was on the list before the start is
        // the user's previous one: it stays for their next Undo.
        const CString cpointsText = ut_LoadString(kCpointsUndo);
        if (uiUndoObject_c* last = undo->top(); last && undo->size() > startUndoMark_c::stepsBefore(undo) &&
                                                last->getName().CompareNoCase(cpointsText) != 0)
            undo->discardTop();
        undo->push(new asmRouteCompUndoObject(topDoc, topLevel, kStartRouteUndo, editComp->name(), topLevel));
    } else {
        undo->push(new asmRouteCompAndSketchUndoObject(topDoc, getMoFabricatedRoute(), startAndSketch, editComp->name(),
                                                       nullptr, nullptr));
    }
    return 1;
}

int uiRouteFab_c::hasSeveralCPointComps() {
    uiAssemblyDoc_c* top = topDocument();
    if (!top || !top->hasValidEditTarget()) return 1;
    int withPoints = 0;
    for (moComponent_c* c : top->getEditTargetModel()->getComponents()) {
        moModel_c* m = c->getModel(0);
        if (!m) return 1;
        if (!m->getConnectionPoints().empty() && ++withPoints > 1) return 1;
    }
    return 0;
}

// ---- sketch geometry at a component's route points -------------------------------------

namespace {
// Model space of the component's model into the space of the route sketch
// (the top model's).
mgXform_c placementOf(const moComponent_c* comp) {
    if (comp->IsKindOf(RUNTIME_CLASS(moChainComponent_c))) return comp->getTransform();
    return comp->getTotalTransform();
}
}  // namespace

bool uiRouteFab_c::hasMultipleRoutePoints(moComponent_c* ref) {
    moModel_c* m = ref ? ref->getModel(0) : nullptr;
    return m && m->getRoutePoints().size() > 1;
}

void uiRouteFab_c::drawLineThroughCompRoutePoints(moComponent_c* ref, sgLineHandle* out) {
    if (!out || !hasMultipleRoutePoints(ref)) return;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    if (!sk) return;
    const auto& rps = ref->getModel(0)->getRoutePoints();
    const mgXform_c x = placementOf(ref);
    sgPointHandle ends[2];
    for (int i = 0; i < 2; ++i) {
        ends[i] = sk->addNewPointH(rps[i]->getPoint() * x);
        ends[i].makeSelfPermanent();
    }
    int line = sk->addLine(ends[0], ends[1]);
    if (line < 0) return;
    *out = sgLineHandle(sk, line);
    // Each end is tied to its route point, which the sketch references.
    for (int i = 0; i < 2; ++i) {
        int ext = sk->addExternalPoint(rps[i]->getPoint() * x, rps[i]);
        if (ext < 0) continue;
        sgPointHandle extPoint(sk, ext);
        sk->addConstraint(sgConstraintCoincident, &ends[i], &extPoint);
    }
}

void uiRouteFab_c::drawPointAtCompRoutePoint(moComponent_c* ref, sgPointHandle* out) {
    moModel_c* m = ref ? ref->getModel(0) : nullptr;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    if (!out || !sk || !m || m->getRoutePoints().size() != 1) return;
    *out = sk->addNewPointH(m->getRoutePoints().front()->getPoint() * placementOf(ref));
    out->makeSelfPermanent();
}
