// Stand-in of the outside page library: the property pages of routing,
// opened by template id. Each page reads its closure, logs what it shows and
// then does what the script or test queued for its template; without an
// answer it is done at once (play-back).
#include "afx/CObject.h"
#include "app/CAmApp.h"
#include "app/appRouteDocCreator.h"
#include "autoroute/rtuiARConversionCmd.h"
#include "autoroute/uiCoplanarRoute.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "pagedata/createSimpleRouteClosure.h"
#include "pagedata/dveRouteExtendClosure.h"
#include "pagedata/dveRoutingPropClosure.h"
#include "pagedata/routeCommandIds.h"
#include "pagedata/routePageIds.h"
#include "pagedata/uiSelRouteClosure.h"
#include "pages/weldGapPage.h"
#include "routedoc/uiRouteFab.h"
#include "routing/RTSegment.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgSketch.h"
#include "sketch/suDynamicArray.h"
#include "ui/dlgLoader.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelSketchPoint.h"
#include "win/moduleLoader.h"

#include <memory>
#include <string>
#include <vector>

void newRoutePage(uiDvePage_c& page);
void simpleRouteCommandPage(uiDvePage_c& page);
void registerRouteCommandPages(pageRegistry_c& reg);

namespace {

void answerOrClose(uiDvePage_c& page) {
    pageRegistry_c::get().answerOrClose(page);
}

std::string idOf(const uiDvePage_c& page) {
    return std::to_string(page.getTemplateId());
}

// The chosen route sub-assembly becomes the one edited in place, with a
// route document made by the host's creator as the active route.
void makeRouteEdited(uiDvePage_c& page, moComponent_c* ref) {
    uiModelDoc_c* doc = page.getDocument();
    moModel_c* m = ref ? ref->getModel(1) : nullptr;
    if (!doc || !isRouteAssembly(m)) return;
    hostLogLine("page " + idOf(page) + " route chosen " + toUtf8(ref->name().str()));
    doc->setEditTargetModel(m);
    m->setEditedInPlace(1);
    if (!modelDocState_c::isAssemblyDoc(doc)) return;
    auto* asmDoc = static_cast<uiAssemblyDoc_c*>(doc);
    uiRouteAppCtrl_c* ctrl = asmDoc->getActiveRouteApp();
    moFabricatedRoute_c* route = static_cast<moRouteAssembly_c*>(m)->getRoute();
    if (!ctrl || !route || !CAmApp::routeDocCreator) return;
    uiBaseDoc_c* rd = CAmApp::routeDocCreator->newUiRouteFab_c(route, doc);
    if (rd && rd->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c))) {
        ctrl->setActiveRoute(static_cast<uiAssemblyDoc_c*>(rd), 1);
        ctrl->setAmRouting(1);
    } else {
        delete rd;
    }
}

void selectRoutePage(uiDvePage_c& page) {
    auto* c = static_cast<uiSelRouteClosure_c*>(page.getClosure());
    std::string names;
    int n = 0;
    if (c && c->m_candidates)
        for (POSITION p = c->m_candidates->GetHeadPosition(); p;) {
            auto* ref = static_cast<moComponent_c*>(c->m_candidates->GetNext(p));
            names += (n++ ? ", " : ": ") + toUtf8(ref->name().str());
        }
    hostLogLine("page " + idOf(page) + " offers " + std::to_string(n) + " route" + (n == 1 ? "" : "s") + names +
                (c ? " (route type " + std::to_string(c->m_routeType) + ")" : ""));
    page.onChoose = [](uiDvePage_c& p, int item) {
        auto* cl = static_cast<uiSelRouteClosure_c*>(p.getClosure());
        if (!cl || !cl->m_candidates || item < 1 || item > cl->m_candidates->GetCount()) {
            hostLogLine("page " + idOf(p) + " has no route " + std::to_string(item));
            return;
        }
        POSITION pos = cl->m_candidates->GetHeadPosition();
        CObject* chosen = nullptr;
        for (int i = 0; i < item && pos; ++i) chosen = cl->m_candidates->GetNext(pos);
        makeRouteEdited(p, static_cast<moComponent_c*>(chosen));
    };
    answerOrClose(page);
}

// ---- the route-extend page in auto-route mode ----------------------------------

// The page's action that routes between the ends picked on it.
constexpr int kRouteBetweenPicks = 1001;
// The page's check box that keeps an electrical route orthogonal.
constexpr int kOrthogonalOnlyCheckBox = 7345;
// The page's check box that merges guidelines as discrete wires.
constexpr int kDiscreteWiresCheckBox = 7346;

// The free end of the stub at the component's connection point: the end of
// the route line there that lies out of the part along the connection
// point's direction. A component
// on the route (a tee on a run) has lines at several connection points; the
// one whose far end nothing else holds is the stub to route from.
sgPointHandle stubEndOf(uiRouteFab_c* routeDoc, sgSketch* sketch, moComponent_c* comp) {
    moModel_c* part = comp ? comp->getModel(0) : nullptr;
    if (!part) return sgPointHandle();
    sgPointHandle first;
    for (moConnectionPoint_c* cp : part->getConnectionPoints()) {
        sgLineHandle stub;
        if (!routeDoc->sketchLineAtConnectionPoint(comp, cp, sketch, &stub)) continue;
        const mgPoint_c at = comp->getTransform().transform(cp->getPoint());
        const mgVector_c out = comp->getTransform().transform(mgVector_c(cp->getDirection()));
        sgPointHandle s = stub.getStartPointHandle(), e = stub.getEndPointHandle();
        // The free end lies out of the part the way the connection point
        // faces; the other end may sit farther from the point, inside the
        // part (a stub that starts at the part's route point and is shorter
        // beyond the port than the port lies from that point).
        const bool startIsFar = (s.getPoint() - at).dot(out) > (e.getPoint() - at).dot(out);
        sgPointHandle far = startIsFar ? s : e;
        suDynamicArray<sgEntHandle> users;
        far.getEntitiesUsingPoint(-1, 1, nullptr, &users);
        int segments = 0;
        for (int i = 0; i < users.count(); ++i) segments += users[i].isConstructionGeom() ? 0 : 1;
        if (segments == 1) return far;
        if (!first.isValid()) first = far;
    }
    return first;
}

struct autoRoutePage_s {
    rtuiARConversionCmd_c* cmd = nullptr;  // the host's once it runs
    std::vector<CString> picks;
    // The command while it still runs (the host frees it when it ends).
    rtuiARConversionCmd_c* live() const {
        for (uiBaseCommand_c* c : uiCommandManager_c::get().runningCommands())
            if (c == cmd) return cmd;
        return nullptr;
    }
};

// The ends named by the picks are selected and routed: orthogonally, unless
// their offset lies in a plane of two axes, where the three-leg orders have
// nothing to offer; then the routes in that plane come first and the
// shortest after them. A cable (an electrical route, the page's orthogonal
// box clear) runs flexibly between the two ends instead, through the route
// document's route-through-points automation: the route's own flexible
// generator lays it (a ribbon cable's with its ribbon frames).
void routeBetweenPicks(uiDvePage_c& page, const autoRoutePage_s& state) {
    rtuiARConversionCmd_c* cmd = state.live();
    uiAssemblyDoc_c* a = cmd ? cmd->getAssemblyDoc() : nullptr;
    uiRouteFab_c* routeDoc = cmd ? cmd->getRouteDoc() : nullptr;
    moFabricatedRoute_c* route = cmd ? cmd->getRouteModel() : nullptr;
    sgSketch* sketch = route ? route->getRouteSketch() : nullptr;
    uiSelectionMan_c* sel = a ? a->getSelectionMan() : nullptr;
    if (!routeDoc || !sketch || !sel) return;
    sel->clear(1, 1, 1, 0, 0, 1);
    std::vector<sgPointHandle> ends;
    for (const CString& name : state.picks) {
        sgPointHandle end = stubEndOf(routeDoc, sketch, a->findComponentByName(name));
        if (!end.isValid()) {
            hostLogLine("page " + idOf(page) + " finds no stub end at " + toUtf8(name.str()));
            return;
        }
        hostLogLine("page " + idOf(page) + " picked the stub end at " + toUtf8(name.str()));
        sel->submit(new uoSelSketchPoint_c(end, a->activeBrepView()), 1, 0);
        ends.push_back(end);
    }
    uiCoplanarRoute inPlane(a, routeDoc);
    if (ends.size() == 2) inPlane.setEndPoints(&ends[0], &ends[1]);
    int made = 0;
    if (ends.size() == 2 && route->getRouteType(0) == moRouteElectrical &&
        !page.IsDlgButtonChecked(kOrthogonalOnlyCheckBox)) {
        hostLogLine("page " + idOf(page) + " routes the cable between the ends");
        std::vector<long> types{sgEntHandle::typePoint, sgEntHandle::typePoint};
        std::vector<long> indices{ends[0].getIndex(), ends[1].getIndex()};
        routeDoc->iApiSketchPointsAutoRoute(1, 1, types, indices);
        made = route->isCommonSegmentExists(ends[0], ends[1]);
    } else if (ends.size() == 2 && inPlane.checkIntermediatePoints()) {
        hostLogLine("page " + idOf(page) + " asks for the routes in the ends' plane");
        std::vector<converionModeType_e> modes{convModeOrthogonal, convModeShortest};
        made = cmd->generateRoute(modes);
    } else {
        made = cmd->generateOrthRoute();
    }
    hostLogLine("page " + idOf(page) + " auto route answered " + std::to_string(made));
}

// The page's box "discrete wires": ticked, merged guidelines become
// discrete wires of the route's wire data instead of bundle splines.
void discreteWiresTicked(uiDvePage_c& page, const autoRoutePage_s& state) {
    page.CheckDlgButton(kDiscreteWiresCheckBox, 1);
    if (rtuiARConversionCmd_c* cmd = state.live()) cmd->setBundleWireFlag(1);
    hostLogLine("page " + idOf(page) + " discrete wires ticked");
}

// The guideline commands reach the page while it is up: it runs them on its
// own auto-route command.
void guidelineCommand(uiDvePage_c& page, const autoRoutePage_s& state, int commandId) {
    rtuiARConversionCmd_c* cmd = state.live();
    if (!cmd) return;
    int answered = 0;
    switch (commandId) {
    case static_cast<int>(kCmdConvertToRoute): answered = cmd->convertToRoute(); break;
    case static_cast<int>(kCmdMergeToBundle): answered = cmd->mergeToBundle(true); break;
    case static_cast<int>(kCmdJoinToBundle): answered = cmd->joinToBundle(); break;
    default: return;
    }
    hostLogLine("page " + idOf(page) + " command " + std::to_string(commandId) + " answered " +
                std::to_string(answered));
}

// In auto-route mode the page builds the auto-route command and drives it:
// the ends picked on the page are routed, Tab offers the alternatives, OK
// keeps the route on show, Cancel or Escape takes it back.
std::shared_ptr<autoRoutePage_s> startAutoRoute(uiDvePage_c& page) {
    uiModelDoc_c* doc = page.getDocument();
    if (!doc || !modelDocState_c::isAssemblyDoc(doc)) return nullptr;
    auto* asmDoc = static_cast<uiAssemblyDoc_c*>(doc);
    uiAssemblyDoc_c* route = asmDoc->getActiveRoute();
    if (!route || !route->IsKindOf(RUNTIME_CLASS(uiRouteFab_c))) {
        hostLogLine("page " + idOf(page) + " has no route to work on");
        return nullptr;
    }
    auto state = std::make_shared<autoRoutePage_s>();
    state->cmd = new rtuiARConversionCmd_c(asmDoc, route, &page, nullptr);
    // The page ends the command itself: OK accepts, Escape abandons.
    state->cmd->setExternallyDriven(1);
    if (!state->cmd->run()) return nullptr;
    page.onAction = [state](uiDvePage_c& p, int action) {
        if (action == kRouteBetweenPicks) routeBetweenPicks(p, *state);
        else if (action == kDiscreteWiresCheckBox) discreteWiresTicked(p, *state);
        else guidelineCommand(p, *state, action);
    };
    page.onClose = [state](uiDvePage_c&, int result) {
        rtuiARConversionCmd_c* cmd = state->live();
        if (!cmd) return;
        if (result == PAGE_IDOK) {
            cmd->onOk();
            cmd->done();
        } else {
            cmd->onEscape();
        }
    };
    return state;
}

void routeExtendPage(uiDvePage_c& page) {
    auto* c = static_cast<dveRouteExtendClosure_c*>(page.getClosure());
    if (c)
        hostLogLine("page " + idOf(page) + " route extend mode " + std::to_string(c->m_mode) + " auto route " +
                    std::to_string(c->m_autoRoute) + " keep segment " + std::to_string(c->m_keepSegment));
    std::shared_ptr<autoRoutePage_s> autoRoute;
    if (c && c->m_mode == 0 && c->m_autoRoute) autoRoute = startAutoRoute(page);
    pageAnswer_s a;
    if (!pageRegistry_c::get().takeAnswer(page.getTemplateId(), &a)) {
        page.close(PAGE_IDOK);
        return;
    }
    if (a.kind == pageAnswer_s::pick && autoRoute) {
        // The picks reach the page as the person makes them: once it is up.
        autoRoute->picks = a.names;
        PostMessageW(&page, WM_PAGE_ACTION, kRouteBetweenPicks, 0);
        return;
    }
    pageRegistry_c::postAnswer(page, a);
}

// The route-properties page shows the edited property under its two labels;
// OK takes the values on the page as the property's, which is then no
// longer pending.
void routePropertiesPage(uiDvePage_c& page) {
    auto* any = static_cast<dveRoutingClosure_c*>(page.getClosure());
    if (any && any->getClosureKind() != 3) return newRoutePage(page);
    auto* c = static_cast<dveRoutingPropClosure_c*>(page.getClosure());
    moBaseRouteProperty_c* p = c ? c->m_editedProperty : nullptr;
    if (c && p)
        hostLogLine("page " + idOf(page) + " property of " + toUtf8(c->m_firstLabel.str()) +
                    (c->m_secondLabel.IsEmpty() ? std::string() : " on " + toUtf8(c->m_secondLabel.str())) +
                    " route type " + std::to_string(p->routeType()) + " caller " + std::to_string(c->m_callerValue) +
                    " result wanted " + std::to_string(c->m_resultWanted));
    page.onClose = [p](uiDvePage_c&, int result) {
        if (p && result == PAGE_IDOK) p->setPending(0);
    };
    answerOrClose(page);
}

// The simple-route page shows the property of a segment or the route's
// default property.
void simpleRoutePage(uiDvePage_c& page) {
    auto* c = static_cast<createSimpleRouteClosure_c*>(page.getClosure());
    if (c && !c->m_editedProperty) return simpleRouteCommandPage(page);
    if (c && c->m_editedProperty) {
        auto* seg = static_cast<Quellmarin::Routing::RTSegment_c*>(c->m_editedSegment);
        hostLogLine("page " + idOf(page) + " property of " +
                    (seg ? "a segment of " + std::to_string(seg->getSketchEntities().size()) + " entities"
                         : std::string("the default")) +
                    " route type " + std::to_string(c->m_editedProperty->routeType()) + " in " +
                    toUtf8(c->m_documentName.str()));
    }
    answerOrClose(page);
}

}  // namespace

void registerFlattenPage(pageRegistry_c& reg);
void registerSpoolPage(pageRegistry_c& reg);
void clipPage(uiDvePage_c& page);
void registerReUsePage(pageRegistry_c& reg);
void splicePage(uiDvePage_c& page);
void registerFixedLengthPage(pageRegistry_c& reg);
void registerChangeRoutePage(pageRegistry_c& reg);
void registerRulesPage(pageRegistry_c& reg);
void registerTubePropertiesPage(pageRegistry_c& reg);

QML_EXTERN_C int DllMain(HINSTANCE, unsigned reason, void*) {
    pageRegistry_c& reg = pageRegistry_c::get();
    if (reason == DLL_PROCESS_ATTACH) {
        reg.registerBehaviour(kPageSelectRoute, selectRoutePage);
        reg.registerBehaviour(43827, weldGapPage);
        reg.registerBehaviour(kPageNewRoute, routePropertiesPage);
        reg.registerBehaviour(54808, simpleRoutePage);
        for (int id : {kPageRouteExtend, 22118}) reg.registerBehaviour(id, routeExtendPage);
        reg.registerBehaviour(52284, clipPage);
        registerFlattenPage(reg);
        registerSpoolPage(reg);
        registerReUsePage(reg);
        reg.registerBehaviour(16986, splicePage);
        registerFixedLengthPage(reg);
        registerChangeRoutePage(reg);
        registerRouteCommandPages(reg);
        registerRulesPage(reg);
        registerTubePropertiesPage(reg);
        reg.setFallbackBehaviour(answerOrClose);
    } else if (reason == DLL_PROCESS_DETACH) {
        reg.unregisterAll();
    }
    return 1;
}
