// The route rebuild and the part-making operations of the route document.
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "app/uiEnvironment.h"
#include "electrical/uiFormBoardEditToolsPopup.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "routedoc/rtuiDisplaySwitcher.h"
#include "routedoc/rtuiSketchEditHelper.h"
#include "routedoc/uiFastenerUpdate.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/ADisplayError.h"
#include "routeservices/rtErrorManager.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSketchMap.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteCompUtils.h"
#include "routing/moRouteSegmentGraph.h"
#include "routing/moRouteType.h"
#include "sketch/gcCurve.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSplineHandle.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiDocDrawMan.h"
#include "ui/uiNotifyObject.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiSelectionMan.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {
// Bits of the top document's pending notifications the rebuild answers: the
// components and the configurations changed.
constexpr int kNotifyComponentsChanged = 1;
constexpr int kNotifyConfigurationChanged = 10;
}  // namespace

using Quellmarin::Routing::Errors::fixedLengthRouteError;
using Quellmarin::Routing::Errors::MinBendRadiusSplineError;
using Quellmarin::Routing::Errors::rtErrorManager;

namespace {
// Splines of the route that bend tighter than their segment's bend radius
// are route errors; a spline that no longer does loses its error.
void checkSplineRadii(moFabricatedRoute_c* route, rtErrorManager* errors) {
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    sgSketch* sk = route->getRouteSketch();
    if (!errors || !map || !sk) return;
    const moRouteSegmentGraph_c segments = moRouteSegmentGraph_c::ofRoute(route);
    for (const moRouteSegmentGraph_c::segment_s& seg : segments.segments())
        errors->removeSegmentErrorsOfKind(seg.id, RUNTIME_CLASS(MinBendRadiusSplineError));
    for (sgSplineHandle h = sk->splineBegin(); h != sk->splineEnd(); sk->nextHandle(h)) {
        if (!h.isValid() || h.isConstructionGeom()) continue;
        const moRouteSegmentGraph_c::segment_s* seg = segments.findByEntity(h.getType(), h.getIndex());
        moBaseRouteProperty_c* p = map->getProperty(&h);
        if (!p) p = map->getDefaultProperty();
        const double allowed = p && p->bendRadius() > 0 ? p->bendRadius() : route->getBendRadius(0);
        std::unique_ptr<gcCurve_w> curve(h.getSplineCurve());
        double r = 0.0;
        if (!seg || !curve || allowed <= 0 || !curve->findMinRadius(&r) || r >= allowed - 1e-9) continue;
        errors->addMinBendRadiusSplineError(seg->id, curve->evaluate(0.5));
    }
}
}  // namespace

int uiRouteFab_c::updateFabRoute() {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    // The route model is checked before its property map is read.
    if (!route) return 0;
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    if (!map) return 1;
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    if (m_rebuildGuard) return 0;
    m_rebuildGuard = 1;
    hostLogLine("routing event 59460");
    if (route->getSketchEditFlag()) removeFilteredConnectionsDlgAndGuidelines();
    int done = 0;
    CAmApp* app = am_GetApp();
    if (getParentDoc() && top && route->getRouteSketch()) {
        if (app) app->m_routeOperation = 1;
        route->setSketchEditFlag(0);
        m_componentsChanged = 0;
        // The user's view is kept across the rebuild: a step may zoom it.
        uiDocDrawMan_c* view = uiDocDrawMan_c::of(top);
        const mgXform_c savedView = view->getPanZoomXform();
        route->suspendUpdate(4, 0);
        if (route->getLibraryPath().IsEmpty()) {
            CString lib;
            getRouteLibraryPath(lib);
            route->setLibraryPath(lib);
        }
        map->update();
        if (route->isElectricalRoute()) {
            if (!route->getFromToList()) route->readWriteRoutingOLEStream(0, 8);
            updateWireRouting(1, 0, 126);
            route->createCompRefData();
        }
        moPipeSketchMap_c pipeMap(route);
        uiFastenerUpdate_c clips(this);
        int changed = clips.getChanged();
        updateInLineFittingsAndConnectors(&pipeMap, &changed);
        map->update();
        updateAndCreateNewElbows(&pipeMap, &changed);
        updateAndCreateNewPipes(&pipeMap, &changed);
        AddCouplingsAtStockLengths();
        // The pipe step's modes: the pipes end at the couplings just placed.
        if (m_updateMode == 0 || m_updateMode == 2) cutPipesAtCouplings(&pipeMap, 1, &changed);
        updateAndCreateNewTubes(&pipeMap, &changed);
        updateAllCoverings(&pipeMap, &changed);
        updateAllFittingCoverings(&pipeMap, &changed);
        moModel_c* topModel = top->getModel();
        moConfigurationMgr_c* configs = topModel ? topModel->configurationMgr() : nullptr;
        // Parts inserted while a configuration is active: it is rebuilt
        // before it is next shown.
        if (m_componentsChanged && configs && configs->getActiveIndex() >= 0)
            configs->setNeedsRebuildAll(topModel, 1, 0, 0);
        int rebuilt = 0;
        if (changed && topModel) {
            top->iConfigure(nullptr, 1, 0, 1, 0, 1, false);
            rebuilt = 1;
        }
        route->suspendUpdate(0, 0);
        addConnectorCustomProps(getParentDoc(), CString(), CString());
        uiEnvironment_c::get()->setBOOL(prefRouteRebuilt, 1);
        if (uiBaseDoc_c* holder = getParentDoc(); holder && holder->IsKindOf(RUNTIME_CLASS(uiModelDoc_c)))
            top->postProcessFeatureEdit(static_cast<uiModelDoc_c*>(holder), 0, 0, 0, 0, 0);
        // Notifications raised while the parts changed: a full rebuild
        // processes them, the others only mark them handled.
        uiNotifyObject_c* notes = top->getNotificationObject();
        if (notes->isPending(kNotifyComponentsChanged) || notes->isPending(kNotifyConfigurationChanged)) {
            if (m_updateMode == 0) {
                notes->processPending();
            } else {
                uiNotifyObject_c::bits_t both;
                both.set(kNotifyComponentsChanged);
                both.set(kNotifyConfigurationChanged);
                notes->handled(both);
            }
        }
        if (app) app->m_routeOperation = 0;
        if (uiSelectionMan_c* sel = top->getSelectionMan()) sel->clear(1, 1, 1, 0, 0, 1);
        if (!view->getPanZoomXform().equals(savedView, -1.0)) view->setPanZoomXform(savedView);
        ignoreStdCableFittingsInBOM(route);
        deleteFixedLengthManipulators(-1);
        // The electrical lists follow a full rebuild only.
        if (m_updateMode == 0 && route->isElectricalRoute()) outputFromToAndSegmentLists();
        m_openModels.clear();
        if (rebuilt) uiBrowserMgr_c::buildTree(top, nullptr, 0, 0, true);
        if (uiRouteAppCtrl_c* ctrl = top->getActiveRouteApp()) ctrl->setAmRouting(0);
        checkFixedLengths(route);
        auto* mgr = route->getRouteErrorManager();
        if (mgr && mgr->IsKindOf(RUNTIME_CLASS(rtErrorManager)))
            checkSplineRadii(route, static_cast<rtErrorManager*>(mgr));
        forgetRebuildCaches();
        m_configRefresh = 0;
        CleanupRouteFabSketchHelper();
        done = 1;
    }
    m_rebuildGuard = 0;
    return done;
}

void uiRouteFab_c::forgetRebuildCaches() {
    m_namesInUse.clear();
    m_largestNumber.clear();
    m_componentNames.clear();
}

void uiRouteFab_c::checkFixedLengths(moFabricatedRoute_c* route) {
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    std::vector<moBaseRouteProperty_c*> props;
    map->getConnToPropMap(&props);
    auto* errors = route->getRouteErrorManager();
    auto* mgr =
        errors && errors->IsKindOf(RUNTIME_CLASS(rtErrorManager)) ? static_cast<rtErrorManager*>(errors) : nullptr;
    // A re-used route (one that carries a unique id) also warns by message.
    moComponent_c* routeComp = findRouteComponent(route, nullptr);
    bool reused = routeComp && !moRouteCompUtils_c::GetUniqIdFromCustomProperty(routeComp->getModel(0)).IsEmpty();
    std::vector<unsigned> seen;
    for (moBaseRouteProperty_c* p : props) {
        unsigned seg = p->routeSegmentId();
        if (p->fixedLength() <= 0 || std::find(seen.begin(), seen.end(), seg) != seen.end()) continue;
        seen.push_back(seg);
        double len = map->getRouteSegmentLength(seg, 0.0);
        // Only this check's own errors go: the pipe step's stay.
        if (mgr) mgr->removeSegmentErrorsOfKind(seg, RUNTIME_CLASS(fixedLengthRouteError));
        if (std::fabs(len - p->fixedLength()) <= 1e-7) continue;
        if (mgr) mgr->addFixedLengthRouteError(seg, segmentMidPoint(map, seg));
        if (reused && ui_MessageBoxId(29560, MB_ICONEXCLAMATION) == IDOK) reused = false;
    }
}

mgPoint_c uiRouteFab_c::segmentMidPoint(moPropertySketchMap_c* map, unsigned segmentId) {
    moFabricatedRoute_c* route = map ? map->route() : nullptr;
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    if (sk)
        for (auto& [type, index] : map->getSketchEntitiesForRouteSegment(segmentId, 0)) {
            sgSegmentHandle h(sk, index, type);
            if (h.isValid()) return h.evaluate(0.5);
        }
    return mgPoint_c();
}

bool uiRouteFab_c::isComponentHiddenForSketchEdit(moComponent_c* comp) {
    rtuiDisplaySwitcher_c* switcher = m_sketchHelper ? m_sketchHelper->getDisplaySwitcher() : nullptr;
    return switcher && switcher->isComponentHidden(comp);
}

int uiRouteFab_c::routeIsRibbonCable(moFabricatedRoute_c* route) {
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    moBaseRouteProperty_c* p = map ? map->getDefaultProperty() : nullptr;
    if (!p) return 0;
    int sub = p->subType() >= 0 ? p->subType() : route->getRouteSubType();
    return moIsRibbonSubType(sub);
}

void uiRouteFab_c::UpdateFormBoardEditToolsPopup(int tool, double value, int flag) {
    if (!m_formBoardPopup) return;
    if (tool == -1) {
        delete m_formBoardPopup;
        m_formBoardPopup = nullptr;
        return;
    }
    m_formBoardPopup->UpdateToolValue(tool, value, flag);
}
