// The route rebuild and the part-making operations of the route document.
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "app/suEventLog.h"
#include "app/suIncrementalTimerHelper.h"
#include "app/uiEnvironment.h"
#include "electrical/uiFormBoardEditToolsPopup.h"
#include "gfx/moRouteDispatcherUtility.h"
#include "gfx/moSolidSegmentInfo.h"
#include "log/hostLog.h"
#include "model/mo3DProfileFeature.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "model/moRouteAssemblySketch.h"
#include "rebuild/openModelCache.h"
#include "rebuild/rebuildIds.h"
#include "rebuild/routeCorners.h"
#include "routedoc/routeAssemblyModel.h"
#include "routedoc/routeOwnTop.h"
#include "routedoc/rtuiDisplaySwitcher.h"
#include "routedoc/rtuiSketchEditHelper.h"
#include "routedoc/uiFastenerUpdate.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/ADisplayError.h"
#include "routeservices/pageMessageLoop.h"
#include "routeservices/routeMessageIds.h"
#include "routeservices/rtErrorManager.h"
#include "routeservices/sketchEntityId.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSketchMap.h"
#include "routing/moPipeSlopeMgr.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteCompUtils.h"
#include "routing/moRouteSegmentGraph.h"
#include "routing/moRouteType.h"
#include "sketch/gcCurve.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSplineHandle.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiDocDrawMan.h"
#include "ui/uiNotifyObject.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiWhatsWrongBaseDlg.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

using Quellmarin::Routing::Errors::ADisplayError;
using Quellmarin::Routing::Errors::fixedLengthRouteError;
using Quellmarin::Routing::Errors::MinBendRadiusArcError;
using Quellmarin::Routing::Errors::MinBendRadiusSplineError;
using Quellmarin::Routing::Errors::RemovedXYZConstraintsError;
using Quellmarin::Routing::Errors::rtErrorManager;
using Quellmarin::Routing::Errors::StubsWrongDirectionError;

namespace {
constexpr unsigned long kSpliceSphereColour = 0xFF00;  // green

// Splines of the route that bend tighter than their segment allows (its
// bend radius, and its tube's minimum when that is larger) are route
// errors; a spline that no longer does loses its error.
void checkSplineRadii(moFabricatedRoute_c* route, rtErrorManager* errors) {
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    sgSketch* sk = route->getRouteSketch();
    if (!errors || !map || !sk) return;
    const moRouteSegmentGraph_c segments = moRouteSegmentGraph_c::ofRoute(route);
    // Judged anew: also the error of a segment that is gone goes.
    errors->removeAllSegmentErrorsOfKind(RUNTIME_CLASS(MinBendRadiusSplineError));
    for (sgSplineHandle h = sk->splineBegin(); h != sk->splineEnd(); sk->nextHandle(h)) {
        if (!h.isValid() || h.isConstructionGeom()) continue;
        const moRouteSegmentGraph_c::segment_s* seg = segments.findByEntity(h.getType(), h.getIndex());
        moBaseRouteProperty_c* p = map->getProperty(&h);
        if (!p) p = map->getDefaultProperty();
        const double bend = p && p->bendRadius() > 0 ? p->bendRadius() : route->getBendRadius(0);
        const double allowed = std::max(bend, p ? p->minBendRadius() : 0.0);
        std::unique_ptr<gcCurve_w> curve(h.getSplineCurve());
        double r = 0.0;
        if (!seg || !curve || allowed <= 0 || !curve->findMinRadius(&r) || r >= allowed - 1e-9) continue;
        errors->addMinBendRadiusSplineError(seg->id, curve->evaluate(0.5));
    }
}

// Bends of a tube route tighter than the tube's minimum bend radius, and
// corners it turns at with no bend, are route errors, one at each bend: the
// route was bent at a radius the tube does not take (its minimum raised
// since, or a route made before starts were checked), and its bend table
// would list bends no bender makes.
void checkTubeBendRadii(moFabricatedRoute_c* route, rtErrorManager* errors) {
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    sgSketch* sk = route->getRouteSketch();
    if (!errors || !map || !sk) return;
    errors->removeAllPointErrorsOfKind(RUNTIME_CLASS(MinBendRadiusArcError));
    if (route->getRouteType(0) != moRouteTubing) return;
    for (sgArcHandle h = sk->arcBegin(); h != sk->arcEnd(); sk->nextHandle(h)) {
        if (!h.isValid() || h.isConstructionGeom()) continue;
        moBaseRouteProperty_c* p = map->getProperty(&h);
        if (!p) p = map->getDefaultProperty();
        const double least = p ? p->minBendRadius() : 0.0;
        if (least <= 0.0 || h.getRadius() >= least - 1e-9) continue;
        errors->addMinBendRadiusArcError(sketchEntityId(h), h.getPointAtAngle(h.getAngle() / 2));
    }
    // A tube turns only in a bend: where two of its lines meet at an angle
    // with no arc between them, the bend has no radius at all, and the
    // tube's bend table would list a bend of radius 0.
    for (const sgPointHandle& corner : sharpRouteCorners(route, moRouteTubing))
        errors->addMinBendRadiusArcError(static_cast<unsigned>(corner.getIndex()), corner.getPoint());
}

// Lines of the route that lost the relation holding them along a global axis
// (the relation deleted and none put back) are route errors at the line.
void checkRemovedAxisRelations(moFabricatedRoute_c* route, rtErrorManager* errors) {
    sgSketch* sk = route->getRouteSketch();
    if (!errors || !sk) return;
    // Every such error is judged again: a deletion undone leaves no deleted
    // relation behind to find its line by.
    std::vector<ADisplayError*> kept;
    errors->getAllErrors(&kept);
    std::vector<unsigned> ids;
    for (ADisplayError* e : kept)
        if (e->mainTextId() == RemovedXYZConstraintsError::kMainText) ids.push_back(e->id());
    for (unsigned id : ids) errors->removePointErrorsOfKind(id, RUNTIME_CLASS(RemovedXYZConstraintsError));
    const int axisKinds[] = {sgConstraintAlongX, sgConstraintAlongY, sgConstraintAlongZ};
    const moPipeSlopeMgr_c* slopes = route->getPipeSlopeMgr();
    for (int i = 0; i < sk->relationCount(); ++i) {
        const sgRelation_s* r = sk->getRelation(i);
        if (!r || !r->deleted || r->entCount < 1 || r->ents[0].getType() != sgEntHandle::typeLine ||
            std::find(std::begin(axisKinds), std::end(axisKinds), r->kind) == std::end(axisKinds))
            continue;
        sgLineHandle line(sk, r->ents[0].getIndex());
        const unsigned id = sketchEntityId(line);
        errors->removePointErrorsOfKind(id, RUNTIME_CLASS(RemovedXYZConstraintsError));
        if (!line.isValid() || line.isConstructionGeom()) continue;
        // A slope turns its line off the axis on purpose.
        if (slopes && (slopes->hasSlope(&line) || slopes->isSlopeSplitLine(&line))) continue;
        bool held = false;
        for (int kind : axisKinds) held = held || sk->findConstraint(kind, &line) >= 0;
        if (!held) errors->addRemovedXYZConstraintsError(id, line.evaluate(0.5));
    }
}

// A route line leaving a fitting's point must leave it the way the
// fitting's connection point faces; one that runs back into the part is a
// stub in the wrong direction. Fittings of one connection point are judged
// (a part with several has no single way out).
void checkStubDirections(moFabricatedRoute_c* route, rtErrorManager* errors) {
    sgSketch* sk = route->getRouteSketch();
    if (!errors || !sk) return;
    // Judged anew: the error of a fitting no longer in the route goes too.
    errors->removeAllPointErrorsOfKind(RUNTIME_CLASS(StubsWrongDirectionError));
    suObArray& fittings = route->getSkConArray();
    for (int i = 0; i < fittings.GetSize(); ++i) {
        auto* ref = static_cast<moFabRouteCompFactory_c*>(fittings.GetAt(i));
        if (!ref->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))) continue;
        auto* fitting = static_cast<moFabRouteInLineFittingRef_c*>(ref);
        std::unique_ptr<sgPointHandle> at(fitting->getSketchPoint());
        moComponent_c* comp = fitting->getComponent();
        moModel_c* part = comp ? comp->getModel(0) : nullptr;
        if (!at || !part) continue;
        const unsigned id = static_cast<unsigned>(at->getIndex());
        if (part->getConnectionPoints().size() != 1) continue;
        const mgVector_c out =
            comp->getTransform().transform(mgVector_c(part->getConnectionPoints()[0]->getDirection()));
        suDynamicArray<sgEntHandle> lines;
        at->getEntitiesUsingPoint(sgEntHandle::typeLine, 0, isRouteSketchEntityUsable, &lines);
        const mgPoint_c p = at->getPoint();
        for (int k = 0; k < lines.count(); ++k) {
            sgLineHandle line(lines[k]);
            const mgPoint_c far =
                line.getStartPointHandle().getIndex() == at->getIndex() ? line.getEndPoint() : line.getStartPoint();
            if ((far - p).dot(out) < -1e-9) {
                errors->addStubsWrongDirectionError(id, p);
                break;
            }
        }
    }
}

}  // namespace

uiAssemblyDoc_c* ownTopDocument(const uiRouteFab_c* doc) {
    if (!doc) return nullptr;
    if (uiAssemblyDoc_c* top = doc->getOrSetTop()) return top;
    const moFabricatedRoute_c* route = doc->getMoFabricatedRoute();
    for (CObject* o : {route ? route->getModelContext() : nullptr, static_cast<CObject*>(doc->getParentDoc())})
        if (o && o->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c)))
            if (uiAssemblyDoc_c* top = static_cast<uiAssemblyDoc_c*>(o)->getOrSetTop()) return top;
    return nullptr;
}

int uiRouteFab_c::updateFabRoute() {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    // The route model is checked before its property map is read.
    if (!route) return 0;
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    if (!map) return 1;
    // Timed whatever follows, a refused re-entry included.
    suIncrementalTimerHelper_c timer(rebuildIds::kTimerRebuild);
    // This document's own top: another plant may be the one in front.
    uiAssemblyDoc_c* top = ownTopDocument(this);
    // Spline user objects drawn for the sketch as it was go, even when this
    // call is a refused re-entry.
    if (top) uiDocDrawMan_c::of(top)->resetSplineUserObjectHelper();
    if (m_rebuildGuard) return 0;
    m_rebuildGuard = 1;
    uiEnvironment_c* env = uiEnvironment_c::get();
    const int savedSwitch = env->getUpdateSwitch();
    env->setUpdateSwitch(1);
    if (suEventLog_c* events = suEventLog_c::ofApp()) events->logRoutingCommandData(0, kEventRouteRebuild, 0);
    if (route->getSketchEditFlag()) removeFilteredConnectionsDlgAndGuidelines();
    uiDocDrawMan_c::suspendRendering();
    CAmApp* app = am_HasApp() ? am_GetApp() : nullptr;
    if (app) app->waitCursor(1);
    // A route document opened on its own finds its parent through the
    // document its route model was made in.
    if (!getParentDoc())
        if (CObject* context = route->getModelContext(); context && context->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c)))
            setParentDoc(static_cast<uiAssemblyDoc_c*>(context));
    const docCloseWatch_c watch(top);
    const int done = getParentDoc() && top && route->getRouteSketch() ? rebuildSteps(route, map, top) : 0;
    if (watch.closedSince()) {
        // The steps stopped on a page whose wait closed the document, this
        // route document with it: only the host's own state is put back.
        env->setUpdateSwitch(savedSwitch);
        if (app) app->waitCursor(-1);
        uiDocDrawMan_c::resumeRendering();
        return 0;
    }
    // Also when the steps ended early.
    emptyOpenModelCache(&m_openModels);
    env->setUpdateSwitch(savedSwitch);
    if (app) app->waitCursor(-1);
    uiDocDrawMan_c::resumeRendering();
    m_rebuildGuard = 0;
    return done;
}

int uiRouteFab_c::rebuildSteps(moFabricatedRoute_c* route, moPropertySketchMap_c* map, uiAssemblyDoc_c* top) {
    CAmApp* app = am_GetApp();
    if (app) app->m_routeOperation = 1;
    route->setSketchEditFlag(0);
    m_componentsChanged = 0;
    // A handled error the steps find again stays forced.
    if (rtErrorManager* errors = rtErrorManager::of(route)) errors->holdForcedMarks(1);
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
    // The step answers 0 only when a property page's wait closed the
    // document, as the elbow step below.
    if (!updateInLineFittingsAndConnectors(&pipeMap, &changed)) {
        if (app) app->m_routeOperation = 0;
        return 0;
    }
    map->update();
    // The elbow step answers 0 only when a property page's wait closed the
    // document: the route, its maps and this route document went with it.
    if (!updateAndCreateNewElbows(&pipeMap, &changed)) {
        if (app) app->m_routeOperation = 0;
        return 0;
    }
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
    // A part inserted with a refresh asked for has the top configured even
    // when nothing else changed.
    if ((changed || m_configRefresh) && topModel) {
        // The assembly holds its configurations still while its document is
        // configured; its active one is then up to date.
        if (configs) configs->setRebuildBracket(1);
        top->iConfigure(nullptr, 1, 0, 1, 0, 1, false);
        if (configs) {
            configs->activeConfigurationUpdated(0);
            configs->setRebuildBracket(0);
        }
        rebuilt = 1;
    }
    // The route's features reach the route assembly's other configurations.
    if (moComponent_c* routeComp = findRouteComponent(route, nullptr))
        if (moModel_c* routeAsm = routeComp->getModel(0); routeAsm && routeAsm->configurationMgr())
            routeAsm->configurationMgr()->addOrUpdateFeaturesInOtherConfigs(routeComp->name());
    route->suspendUpdate(0, 0);
    route->setUpdateStamp(static_cast<unsigned long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count()));
    addConnectorCustomProps(getParentDoc(), CString(), CString());
    uiEnvironment_c::get()->setBOOL(prefRouteRebuilt, 1);
    if (uiBaseDoc_c* holder = getParentDoc(); holder && holder->IsKindOf(RUNTIME_CLASS(uiModelDoc_c)))
        top->postProcessFeatureEdit(static_cast<uiModelDoc_c*>(holder), 0, 0, 0, 0, 0);
    if (topModel) topModel->markNode(0, 1, 0);
    // Notifications raised while the parts changed: a full rebuild
    // processes them, the others only mark them handled.
    uiNotifyObject_c* notes = top->getNotificationObject();
    if (notes->isPending(uiNotifyFileDropped) || notes->isPending(uiNotifyRebuildPending)) {
        if (m_updateMode == 0) {
            top->rawHandlePendingNotification(0, 0);
        } else {
            uiNotifyObject_c::bits_t both;
            both.set(uiNotifyFileDropped);
            both.set(uiNotifyRebuildPending);
            notes->handled(both);
        }
    }
    if (app) app->m_routeOperation = 0;
    if (uiSelectionMan_c* sel = top->getSelectionMan()) sel->clear(1, 1, 1, 0, 0, 1);
    if (!view->getPanZoomXform().equals(savedView, -1.0)) view->setPanZoomXform(savedView);
    if (route->needsRegeneration(1)) route->regenerate();
    // The route keeps the solve state its sketch was left in.
    if (mo3DProfileFeature_c* profile = mo3DProfileFeature_c::cast(route->getRouteSketch())) {
        profile->markNode(0, 1, 0);
        route->setSketchState(profile->getConstrainedStatus());
    }
    // The what's-wrong list open on the top document follows a rebuild that
    // left the route without an update error.
    if (uiWhatsWrongBaseDlg_c::findOn(top) && !route->hasUpdateError()) uoUpdateEng_c(2, 0).doAfterRegen(top);
    ignoreStdCableFittingsInBOM(route);
    deleteFixedLengthManipulators(-1);
    // The P&ID's completion and the electrical lists follow a full rebuild
    // only.
    if (m_updateMode == 0 && !route->isElectricalRoute()) {
        route->updatePnIDPipeCompletionStatus(top->getPnIDData());
        if (app && app->isPnIDTabShown() && top->m_editDocument) app->refreshPnIDTab(top->m_editDocument->getModel());
    }
    if (m_updateMode == 0 && route->isElectricalRoute()) {
        if (uiBaseDoc_c* parent = getParentDoc(); parent && parent->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c)))
            static_cast<uiAssemblyDoc_c*>(parent)->ElectricalDataUpdateNotify(2);
        outputFromToAndSegmentLists();
    }
    emptyOpenModelCache(&m_openModels);
    if (rebuilt) {
        uiBrowserMgr_c::buildTree(top, nullptr, 0, 0, true);
        view->EfficientUpdateAllViews(nullptr, 0, 0, 1);
        // A route edited in its assembly's context: the assembly's active
        // configuration takes in the parts the steps deleted.
        moComponent_c* target = top->getEditTargetComponent();
        moModel_c* owner = target ? target->parent() : nullptr;
        moConfigurationMgr_c* ownerConfigs = owner ? owner->configurationMgr() : nullptr;
        if (ownerConfigs && ownerConfigs->getActiveIndex() >= 0) ownerConfigs->finishedBulkDelete(true);
    }
    if (uiRouteAppCtrl_c* ctrl = top->getActiveRouteApp()) ctrl->setAmRouting(0);
    CleanupRouteFabSketchHelper();
    moModel_c* routeAsm = routeAssemblyModelOf(route);
    if (route->isElectricalRoute()) {
        // Splice spheres stand for the splices while the route is not
        // edited: green, half the route's diameter, shown by its feature.
        const double radius = route->getPipeDiameter(0) / 2;
        mo3DProfileFeature_c* profile = mo3DProfileFeature_c::cast(route->getRouteSketch());
        if (moSolidSegmentInfo_c* info = moRouteDispatcherUtility_c::createNonEditRouteSpliceSphereInfo(
                profile, route, radius, kSpliceSphereColour)) {
            profile->displayTempSegments(1, radius, info);
            info->release();
        }
        if (isRouteAssembly(routeAsm)) moStoreRouteAssemblySketch(routeAsm, route->getRouteSketch());
    }
    route->clearConnectioListsForFittingRotation();
    checkFixedLengths(route);
    auto* mgr = route->getRouteErrorManager();
    if (mgr && mgr->IsKindOf(RUNTIME_CLASS(rtErrorManager))) {
        auto* errors = static_cast<rtErrorManager*>(mgr);
        checkSplineRadii(route, errors);
        checkTubeBendRadii(route, errors);
        checkRemovedAxisRelations(route, errors);
        checkStubDirections(route, errors);
    }
    if (rtErrorManager* errors = rtErrorManager::of(route)) errors->holdForcedMarks(0);
    forgetRebuildCaches();
    m_configRefresh = 0;
    return 1;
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
    // The route sub-assembly is told its route is rebuilt; a re-used route
    // (one that carries a unique id) also warns by message.
    moModel_c* routeAsm = routeAssemblyModelOf(route);
    if (isRouteAssembly(routeAsm)) static_cast<moRouteAssembly_c*>(routeAsm)->routeRebuildFinished(0);
    bool reused = isRouteAssembly(routeAsm) && !moRouteCompUtils_c::GetUniqIdFromCustomProperty(routeAsm).IsEmpty();
    // Only this check's own errors go, and all of them: a segment whose
    // fixed length was taken off, or that is gone, keeps none. The pipe
    // step's errors stay.
    if (mgr) mgr->removeAllSegmentErrorsOfKind(RUNTIME_CLASS(fixedLengthRouteError));
    // The warning walks every entry of the map (a segment's lines and arcs
    // each carry its fixed length) until the person answers OK; a segment
    // has its error when any of its entries misses, once.
    std::vector<unsigned> reported;
    for (moBaseRouteProperty_c* p : props) {
        if (p->fixedLength() <= 0) continue;
        const unsigned seg = p->routeSegmentId();
        const double len = map->getRouteSegmentLength(seg, 0.0);
        if (std::fabs(len - p->fixedLength()) <= 1e-7) continue;
        // A fixed length released (its switch off, as a re-use without
        // "fixed" leaves it) keeps its value but holds the segment to
        // nothing: no error names it.
        if (mgr && p->isFixedLengthOn() && std::find(reported.begin(), reported.end(), seg) == reported.end()) {
            reported.push_back(seg);
            mgr->addFixedLengthRouteError(seg, segmentMidPoint(map, seg));
        }
        if (reused && ui_MessageBoxId(rebuildIds::kMsgFixedLengthChanged, MB_ICONEXCLAMATION) == IDOK) reused = false;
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
