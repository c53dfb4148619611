// The route rebuild and the part-making operations of the route document.
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "electrical/uiFormBoardEditToolsPopup.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "routedoc/rtuiDisplaySwitcher.h"
#include "routedoc/rtuiSketchEditHelper.h"
#include "routedoc/uiFastenerUpdate.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/rtErrorManager.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSketchMap.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteCompUtils.h"
#include "routing/moRouteType.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"

#include <algorithm>
#include <cmath>
#include <vector>

using Quellmarin::Routing::Errors::rtErrorManager;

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
        if (m_componentsChanged) hostLogLine("configuration marked for rebuild");
        if (changed) hostLogLine("top document rebuilt");
        route->suspendUpdate(0, 0);
        addConnectorCustomProps(getParentDoc(), CString(), CString());
        if (app) app->m_routeOperation = 0;
        ignoreStdCableFittingsInBOM(route);
        deleteFixedLengthManipulators(-1);
        // The electrical lists follow a full rebuild only.
        if (m_updateMode == 0 && route->isElectricalRoute()) outputFromToAndSegmentLists();
        checkFixedLengths(route);
        m_openModels.clear();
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
        if (mgr) mgr->removeSegmentErrors(seg);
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
