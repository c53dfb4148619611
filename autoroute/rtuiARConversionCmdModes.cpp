// The kinds of auto-route request: which generators fill the queue, in
// which order, and the point-to-surface route with its distance dimension.
#include "app/messageBox.h"
#include "app/suEventLog.h"
#include "autoroute/rtuiARConversionCmd.h"
#include "autoroute/rtuiARConversionCmdIds.h"
#include "autoroute/rtuiRouteCompRats.h"
#include "autoroute/rtuiRouteCompRatsData.h"
#include "autoroute/rtuiRouteUpdateGuard.h"
#include "autoroute/uiAutoRouteGenerator.h"
#include "autoroute/uiCircFlexRoute.h"
#include "autoroute/uiCircShortestRoute.h"
#include "autoroute/uiCoplanarRoute.h"
#include "autoroute/uiOrthRouteXYZ.h"
#include "autoroute/uiOrthRouteXZY.h"
#include "autoroute/uiOrthRouteYXZ.h"
#include "autoroute/uiOrthRouteYZX.h"
#include "autoroute/uiOrthRouteZXY.h"
#include "autoroute/uiOrthRouteZYX.h"
#include "gfx/QmlGrSuspendRenderingHelper.h"
#include "log/hostLog.h"
#include "model/moDisplayDistanceDim.h"
#include "pagedata/routePageIds.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/routeMessageIds.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moDiscreteWire.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sg3DPlaneHandle.h"
#include "sketch/sgDimension.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSplineHandle.h"
#include "ui/modelDocSketch.h"
#include "ui/routingSketchUndoObject.h"
#include "ui/skUndoObject.h"
#include "ui/uiBaseView.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelFrame.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoObject.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelSketchSegment.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"

#include <memory>

namespace {
// Points closer than this are one (auto-routing's tolerance).
constexpr double kSamePoint = 1e-8;

template <class T> uiAutoRouteGenerator* make(uiAssemblyDoc_c* a, uiRouteFab_c* r) {
    return new T(a, r);
}
}  // namespace

int rtuiARConversionCmd_c::generateOrthRoute() {
    rtuiRouteUpdateGuard_c guard(m_routeDoc);
    clearGeneratorQueue();
    for (auto maker : {make<uiOrthRouteXYZ>, make<uiOrthRouteXZY>, make<uiOrthRouteYXZ>, make<uiOrthRouteYZX>,
                       make<uiOrthRouteZXY>, make<uiOrthRouteZYX>}) {
        uiAutoRouteGenerator* g = maker(m_assemblyDoc, m_routeDoc);
        // The command's own orthogonal generator carries the switches that
        // a request passes on.
        g->addEndTangency = m_orthRoute ? m_orthRoute->addEndTangency : 0;
        g->directMode = m_orthRoute ? m_orthRoute->directMode : 0;
        m_queue.push_back(g);
    }
    const int made = handleGeneratorQueue();
    if (made) setCommandState(uiBaseCommand_c::kHostStateAlternatives);
    return made;
}

int rtuiARConversionCmd_c::generateRoute(std::vector<converionModeType_e>& modes) {
    clearGeneratorQueue();
    std::string modeText = "auto route modes";
    for (converionModeType_e mode : modes) modeText += " " + std::to_string(static_cast<int>(mode));
    hostLogLine(modeText);
    bool flexible = false;
    for (converionModeType_e mode : modes) {
        switch (mode) {
        case convModeOrthogonal:
            // The coplanar layout first; X-Y-Z is not offered here.
            for (auto maker : {make<uiCoplanarRoute>, make<uiOrthRouteXZY>, make<uiOrthRouteYXZ>, make<uiOrthRouteYZX>,
                               make<uiOrthRouteZXY>, make<uiOrthRouteZYX>})
                m_queue.push_back(maker(m_assemblyDoc, m_routeDoc));
            break;
        case convModeFlexible:
            m_queue.push_back(new uiCircFlexRoute(m_assemblyDoc, m_routeDoc));
            flexible = true;
            break;
        case convModeShortest: m_queue.push_back(new uiCircShortestRoute(m_assemblyDoc, m_routeDoc)); break;
        default: break;
        }
    }
    const size_t asked = modes.size();
    const int made = handleGeneratorQueue();
    if (asked > 1 || (asked == 1 && made && !flexible)) {
        setCommandState(uiBaseCommand_c::kHostStateAlternatives);
        return made;
    }
    // While the guideline page is up, the P&ID guidelines are drawn again.
    if (m_guidelines && m_guidelines->shouldReshowGuidelines() && m_assemblyDoc) {
        uiBaseView_c* view = m_assemblyDoc->activeBrepView();
        uiModelFrame_c* frame = view ? view->GetParentFrame() : nullptr;
        uiDvePage_c* page = frame ? frame->getActiveDVEDialog() : nullptr;
        if (page && page->getTemplateId() == kPageAutoRoute) showGuidelines();
    }
    m_state = 0;
    setCommandState(0);
    // Ends (and may free) the command: nothing of it is touched afterwards.
    onOk();
    return made;
}

int rtuiARConversionCmd_c::generatePointToSurfaceRoute() {
    m_currentSurfacePoint = -2;
    rtuiRouteUpdateGuard_c guard(m_routeDoc);
    clearGeneratorQueue();
    // None of these runs: they only tell that alternatives exist.
    for (auto maker : {make<uiOrthRouteXYZ>, make<uiOrthRouteXZY>, make<uiOrthRouteYXZ>, make<uiOrthRouteYZX>,
                       make<uiOrthRouteZXY>, make<uiOrthRouteZYX>, make<uiCoplanarRoute>, make<uiCircShortestRoute>})
        m_queue.push_back(maker(m_assemblyDoc, m_routeDoc));
    const int made = handleSurfaceGeneratorQueue();
    if (made) setCommandState(uiBaseCommand_c::kHostStatePointToSurface);
    return made;
}

int rtuiARConversionCmd_c::handleSurfaceGeneratorQueue() {
    // Nothing is drawn while the leg is made, dimensioned and maybe taken
    // back.
    const QmlGrSuspendRenderingHelper_c noRendering;
    sgPointHandle start, end;
    sgSplineHandle spline;
    std::vector<sgEntHandle*> targets;
    skUndoObject* made = nullptr;
    if (!getStartAndEndPoints(start, end, spline, targets, &made, nullptr, true)) return 0;
    std::unique_ptr<skUndoObject> attempt(made);
    // What the resolution added goes again on every way out but success.
    auto rollBack = [&] {
        freeEndTargetPair(targets);
        if (attempt) attempt->undo();
        return 0;
    };
    // Only a surface end is finished here: two plain points are never
    // merged into one.
    if (targets.size() != 2 || areEndsJoinedBySegment(start, end)) return rollBack();
    if (suEventLog_c* events = suEventLog_c::ofApp()) events->logRoutingCommandData(0, kEventPointToSurface, 0);
    if (m_queue.empty()) {
        ui_MessageBoxId(kNoRouteFoundMsg, MB_ICONEXCLAMATION);
        return rollBack();
    }
    m_state = kStatePointToSurface;
    moFabricatedRoute_c* route = getRouteModel();
    sgSketch* routeSketch = route ? route->getRouteSketch() : nullptr;
    if (!attempt)
        attempt.reset(
            new skUndoObject(m_assemblyDoc, routeSketch, uiUndoObject_c::nameOfString(kStrAutoRoute), 0, nullptr, 1));
    const bool lastAlternative = m_queue.size() == 1;

    // The leg's outer end becomes the start: the leg now reaches the route.
    if (!end.isSame(start)) {
        sgSketch* sk = start.getSketch();
        if (!sk || !sk->addConstraint(sgConstraintMergePoints, &end, &start)) {
            delete m_queue.front();
            m_queue.pop_front();
            return rollBack();
        }
        // A held end point stays and the start goes into it.
        if (!start.isValid()) start = end;
    }
    sgLineHandle bend[2];
    suDynamicArray<sgEntHandle> attached;
    if (start.getAttachedEnts(0, 0, &attached) == 2 && attached[0].getType() == sgEntHandle::typeLine &&
        attached[1].getType() == sgEntHandle::typeLine) {
        bend[0] = sgLineHandle(attached[0]);
        bend[1] = sgLineHandle(attached[1]);
    }
    if (!routeSketch || !route->getProfileFeature()) return rollBack();
    {
        rtuiRouteUpdateGuard_c guard(m_routeDoc);
        createSurfaceDimension(targets, start, end);
        freeEndTargetPair(targets);
    }

    if (bend[0].isValid() && bend[1].isValid() && !(bend[0].isConstructionGeom() && bend[1].isConstructionGeom())) {
        uoSketch* edit = modelDocSketch_c::moSketchInProgr(m_assemblyDoc);
        if (!edit || !edit->getSketch()) return rollBack();
        double radius = 0.0;
        if (!route->getLineValue(&bend[0], moBaseRouteProperty_c::valBendRadius, &radius) || radius <= 0)
            radius = route->getBendRadius(0);
        // The fillet's outcome is not acted upon: a bend that cannot be
        // rounded stays a corner.
        if (radius > 0) routeSketch->addFillet(bend[0], bend[1], radius, 1, nullptr, nullptr, nullptr, -2, -2);
    }

    uiAssemblyDoc_c* active = m_assemblyDoc ? m_assemblyDoc->getActiveRoute() : nullptr;
    moFabricatedRoute_c* activeRoute = active && active->IsKindOf(RUNTIME_CLASS(uiRouteFab_c))
                                           ? static_cast<uiRouteFab_c*>(active)->getMoFabricatedRoute()
                                           : route;
    if (activeRoute) activeRoute->removeConnectionForFittingRotation(start, end);
    if (uiSelectionMan_c* sel = m_assemblyDoc ? m_assemblyDoc->getSelectionMan() : nullptr) {
        std::vector<uoSelectedObj_c*> segments = sel->getSelectedObjects(uoSelType_sketchSegment);
        CObject* o = segments.empty() ? nullptr : segments.front()->getObject();
        if (o && o->IsKindOf(RUNTIME_CLASS(sgEntHandle))) {
            sgEntHandle h = *static_cast<sgEntHandle*>(o);
            if (h.getType() == sgEntHandle::typeSpline && h.isTempRatsEnt()) {
                h.doDelete();
                sel->remove(segments.front());
            }
        }
    }
    if (m_secondDimension && m_secondDimension->IsKindOf(RUNTIME_CLASS(moDisplayDistanceDim_c))) {
        // Shown once to be redrawn, then out of the way again.
        static_cast<moDisplayDistanceDim_c*>(m_secondDimension)->setShown(1);
        static_cast<moDisplayDistanceDim_c*>(m_secondDimension)->setShown(0);
    }
    if (uoSketch* edit = modelDocSketch_c::moSketchInProgr(m_assemblyDoc))
        if (edit->getSketch()) edit->getSketch()->update();
    updateSketchGraphics();

    // The attempt is one undo step, which Tab takes back.
    if (!m_skipUndoPush && m_assemblyDoc) {
        m_shownAttempt = attempt.get();
        m_assemblyDoc->getUndoStack()->push(attempt.release());
    }
    // Ends (and may free) the command: nothing of it is touched afterwards.
    if (lastAlternative) onOk();
    return 1;
}

moDisplayDistanceDim_c* rtuiARConversionCmd_c::makeSurfaceDimension(const sgEntHandle& point,
                                                                    const sgEntHandle& surface,
                                                                    const mgPoint_c& textPoint) {
    sgSketch* sk = point.getSketch();
    if (!sk || !modelDocSketch_c::moSketchInProgr(m_assemblyDoc)) return nullptr;
    const int index = sk->addDisplayDim(sgDimension_s::distance, &point, &surface, m_offsetValue, 1, textPoint);
    moDisplayDistanceDim_c* d = distanceDimensionOf(sk, index);
    if (!d) return nullptr;
    moFabricatedRoute_c* route = getRouteModel();
    d->setFeatureOwner(route ? route->getRouteSketch() : nullptr, 1);
    d->setIncludeCovering(m_includeCovering);
    d->setRouteCenterlineDim(m_useCenterlineDim);
    d->setShown(1);
    return d;
}

void rtuiARConversionCmd_c::createSurfaceDimension(std::vector<sgEntHandle*>& targets, sgPointHandle&, sgPointHandle&) {
    moFabricatedRoute_c* route = getRouteModel();
    sgSketch* routeSketch = route ? route->getRouteSketch() : nullptr;
    if (targets.size() != 2 || !targets[0] || !targets[1] || !routeSketch || !route->getProfileFeature()) return;
    // The dimension's text sits on the surface.
    sg3DPlaneHandle surface(*targets[0]);
    mgPoint_c textPoint = surface.isValid() ? surface.origin() : sgPointHandle(*targets[1]).getPoint();
    moDisplayDistanceDim_c* d = makeSurfaceDimension(*targets[1], *targets[0], textPoint);
    if (!d) return;
    routeSketch->update();
    m_dimension = d;
}

void rtuiARConversionCmd_c::flipSurfaceDimension() {
    if (!m_dimension) return;
    sgSketch* sk = m_dimension->getSketch();
    const sgDimension_s* record = m_dimension->getRecord();
    if (!sk || !record || record->deleted) return;
    sgPointHandle routed(record->entCount > 0 ? record->ents[0] : sgEntHandle());
    // Without a plane there is no other side to flip to.
    sg3DPlaneHandle surface(record->entCount > 1 ? record->ents[1] : sgEntHandle());
    if (!surface.isValid()) return;
    const mgPoint_c p = routed.isValid() ? routed.getPoint() : mgPoint_c();
    const mgPlane_c plane = surface.getPlane();
    mgPoint_c foot;
    if (!plane.projectToPlaneOnViewLine(p, plane.normal(), &foot)) return;
    // A point on the plane has no side to leave: it goes against the
    // normal, the side a new leg does not start on.
    const mgVector_c towardsPlane = foot - p;
    const mgVector_c across =
        towardsPlane.length() > kSamePoint ? towardsPlane.normalised() : mgVector_c(-plane.normal());
    const mgPoint_c flipped = foot + across * m_offsetValue;
    routed.set(flipped);

    sk->deleteDispDim(m_dimension->getIndex());
    m_dimension = nullptr;
    if (routed.isValid()) m_dimension = makeSurfaceDimension(routed, surface, flipped);
    updateSketchGraphics();
}

int rtuiARConversionCmd_c::generateFlexRoute() {
    moFabricatedRoute_c* route = getRouteModel();
    sgSketch* routeSketch = route ? route->getRouteSketch() : nullptr;
    if (!route || !m_assemblyDoc) return 0;
    // The step belongs to the model being edited, so undoing it also puts
    // back what the route's configurations suppress and hide.
    std::unique_ptr<skUndoObject> undo(new routingSketchUndoObject(
        m_assemblyDoc, m_assemblyDoc->getEditTargetModel(), uiUndoObject_c::nameOfString(kStrAutoRoute), routeSketch));

    suDynamicArray<sgEntHandle> atSplineEnds;
    collectSegmentsAtSplineEnds(&atSplineEnds);

    // Only the most recently selected segment is routed, and only when it
    // is a spline (a guideline or a bundle of discrete wires).
    std::vector<uoSelectedObj_c*> segments =
        m_assemblyDoc->getSelectionMan()->getSelectedObjects(uoSelType_sketchSegment);
    moDiscreteWire_c* wires = route->getDiscreteWire();
    std::vector<sgEntHandle> guidelines;
    bool bundleMode = false;
    suDynamicArray<sgEntHandle> bundleEntities, keptLines, extra;
    std::multimap<int, mgPoint_c> wirePoints;
    std::map<int, int> wireOfLine;
    std::vector<int> wireIds;
    if (!segments.empty()) {
        CObject* o = segments.front()->getObject();
        if (o && o->IsKindOf(RUNTIME_CLASS(sgEntHandle)) &&
            static_cast<sgEntHandle*>(o)->getType() == sgEntHandle::typeSpline) {
            const sgEntHandle& picked = *static_cast<sgEntHandle*>(o);
            guidelines.push_back(picked);
            bundleMode = route->isEntityInDiscreteBundle(&picked) != 0;
        }
    }
    if (bundleMode) {
        const sgEntHandle& picked = guidelines.front();
        if (!segments.front()->getObject()->IsKindOf(RUNTIME_CLASS(sgSplineHandle))) {
            // Nothing is routed: the segments held for the route go free.
            for (sgEntHandle& seg : atSplineEnds) markSegmentForClipRouting(&seg, 0);
            return 0;
        }
        auto* item = segments.front()->IsKindOf(RUNTIME_CLASS(uoSelSketchSegment_c))
                         ? static_cast<uoSelSketchSegment_c*>(segments.front())
                         : nullptr;
        const mgPoint_c at = item && item->hasPickPoint() ? item->getPickPoint() : mgPoint_c();
        // The wire data is taken before the route sketch changes, unless the
        // bundle was cut at a junction there: the pieces carry their wires.
        if (wires && !wires->splitAllEntitiesInBundleAtJunctionPoint(&picked, at)) {
            bundleEntities.add(picked);
            wireIds = wires->createDiscreteWireDataForRouteThroughClip(bundleEntities, &extra, &wirePoints, &wireOfLine,
                                                                       true);
        }
    }
    {
        rtuiRouteUpdateGuard_c guard(m_routeDoc);
        for (sgEntHandle& guideline : guidelines) {
            onExtraSplineDeselected();
            sgPointHandle start, end;
            sgSplineHandle spline;
            std::vector<sgEntHandle*> targets;
            if (!getStartAndEndPoints(start, end, spline, targets, nullptr, &guideline, !bundleMode)) {
                freeEndTargetPair(targets);
                // The segments held for the route are let go again: nothing
                // was routed, and the sketch keeps no mark of the attempt,
                // nor of a bundle cut at its junction for it.
                for (sgEntHandle& seg : atSplineEnds) markSegmentForClipRouting(&seg, 0);
                undo->undo();
                return 0;
            }
            freeEndTargetPair(targets);
            const int made = m_flexRoute && m_flexRoute->generate(&end, &start, !bundleMode);
            if (bundleMode) {
                std::unique_ptr<sgLineHandle> line(addRouteLineToRelated());
                if (line && line->isValid()) keptLines.add(*line);
            }
            for (sgEntHandle& seg : atSplineEnds) markSegmentForClipRouting(&seg, 0);
            if (!made) {
                undo->undo();
                undo.reset();
                // Ends (and may free) the command: nothing of it is touched
                // afterwards.
                onOk();
                return 0;
            }
            route->removeConnectionForFittingRotation(start, end);
        }
    }
    // The wires' places after the route are what the packing through the
    // clip puts them back to.
    if (!segments.empty() && bundleMode && wires)
        m_rememberedLineEnds =
            wires->postProcessDiscreteWireDataForRouteThroughClip(keptLines, wirePoints, wireOfLine, wireIds, true);
    m_assemblyDoc->getUndoStack()->push(undo.release());
    updateSketchGraphics();
    return 1;
}
