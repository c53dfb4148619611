// Bending a dropped route into place: its junctions move to where the
// fittings at the ends of their branches put them, recorded lengths become
// dimensions, splines leave their neighbours tangentially, and fixed lengths
// are applied again.
#include "app/CAmApp.h"
#include "editing/reuse/reUseDimensions.h"
#include "editing/reuse/reUseRouteAssemblyWrapperCmd.h"
#include "editing/reuse/reUseRouteSplines.h"
#include "geom/mgBBox.h"
#include "model/moAssembly.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moDisplayDim.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routedoc/uiRouteDocCreator.h"
#include "routeservices/sketchEntityId.h"
#include "routeservices/uiFabRoutePropertyHelper.h"
#include "routing/RTGraph.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moJunction.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteSegmentGraph.h"
#include "routing/moRouteType.h"
#include "routing/rtFixedLengthData.h"
#include "sketch/sgDimension.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSplineHandle.h"
#include "sketch/suDynamicArray.h"
#include "ui/uiModelDoc.h"
#include "ui/uoSketch.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {
void solve(sgSketch* sk) {
    sk->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
}

// A solve on a solver built from the sketch as it is now, kept for the
// solves that follow.
void solveAfresh(sgSketch* sk) {
    sk->setPersistentSolving(1);
    sk->invalidatePersistentSolver();
    solve(sk);
}

bool isRouteAssemblyOf(moModel_c* model, const moFabricatedRoute_c* route) {
    return model && isRouteAssembly(model) && static_cast<moRouteAssembly_c*>(model)->getRoute() == route;
}

moComponent_c* componentHoldingRoute(moModel_c* model, const moFabricatedRoute_c* route, int depth) {
    if (!model || depth > 8) return nullptr;
    for (moComponent_c* c : model->getComponents()) {
        if (!c) continue;
        if (isRouteAssemblyOf(c->getModel(0), route)) return c;
        if (moComponent_c* below = componentHoldingRoute(c->getModel(0), route, depth + 1)) return below;
    }
    return nullptr;
}

bool holdsRoute(moModel_c* model, const moFabricatedRoute_c* route) {
    return isRouteAssemblyOf(model, route) || componentHoldingRoute(model, route, 0);
}

}  // namespace

moComponent_c* reUseComponentHoldingRoute(moModel_c* model, const moFabricatedRoute_c* route) {
    return route ? componentHoldingRoute(model, route, 0) : nullptr;
}

reUseRouteSketchInEdit_c::reUseRouteSketchInEdit_c(uiModelDoc_c* doc, moComponent_c* through, sgSketch* sketch) {
    if (!doc || !sketch) return;
    if (doc->getSketchInProgress() && doc->getSketchInProgress()->getSketch() == sketch) return;
    // An edit of another sketch is set aside whole and given back after.
    m_setAside = doc->releaseSketchInProgress();
    doc->setSketchInProgress(new uoSketch(doc, through, sketch));
    m_doc = doc;
}

reUseRouteSketchInEdit_c::~reUseRouteSketchInEdit_c() {
    if (!m_doc) return;
    m_doc->setSketchInProgress(nullptr);
    m_doc->setSketchInProgress(m_setAside);
}

uiModelDoc_c* reUseDocumentHoldingRoute(const moFabricatedRoute_c* route, uiModelDoc_c* preferred) {
    if (!route) return nullptr;
    if (preferred && holdsRoute(preferred->getModel(), route)) return preferred;
    for (uiModelDoc_c* d : am_GetApp()->documents())
        if (d && holdsRoute(d->getModel(), route)) return d;
    return nullptr;
}

namespace {
int solvedWell(const sgEntHandle& h) {
    const int s = h.getConstraintStatus();
    return s == 1 || s == 2;
}

// One member of a junction: where its branch ends at a fitting and the box
// that fitting's connection point reaches out to.
struct junctionPlacement_s {
    mgBBox_c box;
    mgVector_c weighted;
    int withFitting = 0;
    double fittedLength = 0.0;  // the members that went into weighted
    int boxRuleAllowed = 1;
    sgPointHandle fittingEnd, junctionEnd;
};

// A spline beside one whose dimension goes gets a shape point at its
// parameter middle, unless it has an inner defining point already.
void addShapePoint(sgSketch* sk, const sgSplineHandle& n) {
    double t0 = 0.0, t1 = 1.0;
    n.getEndParams(&t0, &t1);
    const double tm = t0 + (t1 - t0) * 0.5;
    const mgPoint_c m = n.getParamPt(tm);
    suDynamicArray<sgPointHandle> pts;
    n.getPointList(&pts);
    for (const sgPointHandle& p : pts) {
        if (!p.isValid()) continue;
        const double t = n.getParameterOfPoint(p);
        if (t != 0.0 && t != 1.0) return;
    }
    sgPointHandle added;
    sk->addNewPoint(m, 4, 0, &added);
    sgSplineHandle target(n);
    target.insertSplinePoint(added, 1, tm, 0);
}
}  // namespace

// Moves a junction to where the fittings at its branches' far ends put
// it: the middle of the boxes their connection points reach, or else the
// branches' fitting ends weighted by the branches' lengths.
void reUseRouteAssemblyWrapperCmd_c::placeJunction(moJunction_c* j, moFabricatedRoute_c* route,
                                                   moPropertySketchMap_c* map, const RTGraph& graph) {
    sgSketch* sk = route->getRouteSketch();
    junctionPlacement_s at;
    for (const auto& member : j->getComponentList()) {
        const sgEntHandle& item = member->getEntity();
        const unsigned s = item.isValid() ? map->getSegmentID(&item) : moBaseRouteProperty_c::kNoSegment;
        const double length = s == moBaseRouteProperty_c::kNoSegment ? 0.0 : map->getRouteSegmentLength(s);
        int from = -1, to = -1;
        if (const RTGraph::edge_s* edge =
                s == moBaseRouteProperty_c::kNoSegment ? nullptr : graph.getEdgefromSegID(s)) {
            from = edge->nodes[0]->pointIndex;
            to = edge->nodes[1]->pointIndex;
        } else if (const moRouteSegmentGraph_c::segment_s* seg =
                       s == moBaseRouteProperty_c::kNoSegment ? nullptr : map->segmentGraph()->find(s)) {
            // The graph made above no longer has the segment: the map's
            // own segment ends stand in.
            from = seg->from;
            to = seg->to;
        }
        if (from < 0 || to < 0) continue;
        const sgPointHandle p(sk, from), q(sk, to);
        moFabRouteFittingRef_c* f1 = route->findFitting(&p, 1);
        moFabRouteFittingRef_c* f2 = f1 ? nullptr : route->findFitting(&q, 1);
        if (!f1 && !f2) continue;
        at.fittingEnd = f1 ? p : q;
        at.junctionEnd = f1 ? q : p;
        at.weighted += (at.fittingEnd.getPoint() - mgPoint_c()) * length;
        at.fittedLength += length;
        ++at.withFitting;
        if (!at.fittingEnd.isValid()) continue;
        // The branch's entity at the fitting and the way it leaves it.
        suDynamicArray<sgEntHandle> ents;
        at.fittingEnd.getEntitiesUsingPoint(-1, 1, nullptr, &ents);
        sgEntHandle atFitting;
        for (const sgEntHandle& e : ents)
            if (map->getSegmentID(&e) == s) {
                atFitting = e;
                break;
            }
        if (!atFitting.isValid()) continue;
        if (atFitting == item) at.boxRuleAllowed = 0;
        const sgSegmentHandle seg(atFitting);
        const double d = seg.getStartPoint().distance(seg.getEndPoint());
        moConnectionPoint_c* cp = f1 ? f1->getConnectionPointFor(&at.fittingEnd, &atFitting, 0) : nullptr;
        if (!cp && f2) cp = f2->getConnectionPointFor(&at.fittingEnd, &atFitting, 0);
        if (!cp) continue;
        const mgPoint_c target = cp->getPointInAssembly() + cp->getDirectionInAssembly() * (2.0 * d);
        const mgBBox_c reach(target, length);
        if (at.box.isValid()) {
            const mgBBox_c common = at.box.intersect(reach);
            if (common.isValid()) at.box = common;
        } else {
            at.box = reach;
        }
    }
    if (at.box.isValid()) {
        if (at.boxRuleAllowed && at.junctionEnd.isValid()) at.junctionEnd.set(at.box.sphCenter(), nullptr);
    } else if (at.withFitting > 0 && at.junctionEnd.isValid() && at.fittedLength > 0.0) {
        // Divided by the lengths that went into the sum only: a branch
        // without a fitting must not pull the junction towards the
        // sketch origin, whose place is arbitrary.
        at.junctionEnd.set(mgPoint_c() + at.weighted / at.fittedLength, nullptr);
    }
    // The splines made tangent to a branch's line at the junction had
    // their end tangents from the line as it ran before the move.
    if (at.junctionEnd.isValid()) followMovedPoint(at.junctionEnd);
}

// The recorded lengths of the dropped route made length dimensions in the
// sketch being edited (the electrical lines' and every spline's), the
// splines made tangent to their neighbours, and the dimensions that do not
// solve well taken off again, a shape point given to the splines beside one
// on a spline. 1 when the route has a sketch.
int reUseRouteAssemblyWrapperCmd_c::dimensionRouteSketch(moFabricatedRoute_c* route, uiAssemblyDoc_c* top, int type) {
    sgSketch* sk = route->getRouteSketch();
    if (!sk) return 0;
    moModel_c* target = getDocument() ? getDocument()->getEditTargetModel() : nullptr;
    moComponent_c* comp = target ? target->getOwnerComponent() : nullptr;
    uoSketch* inEdit = comp && top ? new uoSketch(top, comp, sk, 0, 0, 1, 0) : nullptr;
    if (top) top->setSketchInProgress(inEdit);
    if (inEdit) {
        // Entity (type, index) -> the entity and its new dimension; the
        // first entry of an entity is kept.
        std::map<std::pair<int, int>, std::pair<sgEntHandle, int>> dims;
        auto keep = [&dims](const sgEntHandle& h, int index) {
            dims.emplace(std::pair{h.getType(), h.getIndex()},
                         std::pair{sgEntHandle(h.getSketch(), h.getIndex(), h.getType()), index});
        };
        for (sgLineHandle h = sk->lineBegin(); h.getIndex() < sk->lineEnd().getIndex(); sk->nextHandle(h)) {
            if (!h.isValid() || h.isNotPermanent()) continue;
            const entityToGeometryData* record = getData(sketchEntityId(h));
            if (type != moRouteElectrical || !record || record->length <= 0.0) continue;
            moDisplayDim_c* dim = addEntityLengthDimension(&h, top, record->length);
            if (!dim) continue;
            solve(sk);
            if (!solvedWell(h)) keep(h, dim->getIndex());
        }
        for (sgSplineHandle h = sk->splineBegin(); h.getIndex() < sk->splineEnd().getIndex(); sk->nextHandle(h)) {
            if (!h.isValid() || h.isNotPermanent()) continue;
            const entityToGeometryData* record = getData(sketchEntityId(h));
            if (!record) continue;
            if (record->length > 0.0)
                if (moDisplayDim_c* dim = addEntityLengthDimension(&h, top, record->length)) {
                    solve(sk);
                    if (!solvedWell(h) || !m_allowSettingFixedLengths) keep(h, dim->getIndex());
                }
            for (unsigned id : record->relatedEntityIds) {
                std::unique_ptr<sgEntHandle> other(sketchEntityFromId(id, sk));
                if (other) addTangentsToEntities(&h, other.get());
            }
        }
        solve(sk);
        addTangentsForfittings(route);
        for (const auto& [key, kept] : dims) {
            const auto& [entity, index] = kept;
            if (solvedWell(entity) && m_allowSettingFixedLengths) continue;
            if (index >= 0) {
                const sgDimension_s* dim = sk->getDisplayDim(index);
                if (dim && !dim->deleted && dim->entCount == 1 && dim->ents[0].getType() == sgEntHandle::typeSpline) {
                    const sgSplineHandle d(dim->ents[0]);
                    suDynamicArray<sgEntHandle> beside;
                    for (const sgPointHandle& end : {d.getStartPointHandle(), d.getEndPointHandle()})
                        end.getEntitiesUsingPoint(-1, 8, isRouteSketchEntityUsable, &beside);
                    for (const sgEntHandle& n : beside)
                        if (n.getType() == sgEntHandle::typeSpline && n != d) addShapePoint(sk, sgSplineHandle(n));
                }
                sk->deleteDispDim(index);
            }
            solve(sk);
        }
    }
    sk->clearAllSolverObjects(1);
    sk->cleanupDrag(1, 1, 0.0);
    solveAfresh(sk);
    return 1;
}

// The fixed lengths applied again on the route as it is now: each segment's
// first property takes the length its edge answers (or its record's), and
// the segment's other entries follow it.
void reUseRouteAssemblyWrapperCmd_c::applyFixedLengths(moFabricatedRoute_c* route, moPropertySketchMap_c* map,
                                                       const RTGraph& graph, int type) {
    sgSketch* sk = route->getRouteSketch();
    std::map<std::pair<int, int>, std::vector<const RTGraph::edge_s*>> byEnds;
    for (const RTGraph::edge_s* e : graph.edges()) {
        const int a = e->nodes[0] ? e->nodes[0]->pointIndex : -2, b = e->nodes[1] ? e->nodes[1]->pointIndex : -2;
        byEnds[{std::min(a, b), std::max(a, b)}].push_back(e);
    }
    // The first property of each segment id, as the map holds them; the
    // segment's other entries (one per line or arc) follow it, so that the
    // segment answers one fixed length whichever entry is asked.
    std::map<unsigned, std::vector<moBaseRouteProperty_c*>> propertiesOf;
    std::vector<moBaseRouteProperty_c*> props;
    map->getConnToPropMap(&props);
    for (moBaseRouteProperty_c* p : props)
        if (p) propertiesOf[p->routeSegmentId()].push_back(p);
    for (const RTGraph::edge_s* edge : graph.edges()) {
        auto found = propertiesOf.find(edge->segmentId);
        if (found == propertiesOf.end()) continue;
        moBaseRouteProperty_c* p = found->second.front();
        struct spread_s {
            const std::vector<moBaseRouteProperty_c*>& all;
            ~spread_s() {
                for (moBaseRouteProperty_c* other : all) {
                    if (other == all.front()) continue;
                    other->setFixedLength(all.front()->fixedLength(), all.front()->isFixedLengthOn());
                    other->setFixedLengthRecordId(all.front()->fixedLengthRecordId());
                }
            }
        } const spread{found->second};
        double length = fixLengthFrom(edge, byEnds);
        bool singleLine = false;
        if (m_allowSettingFixedLengths) {
            // The property's record id: none is -1.
            if (length > 0.0 && p->fixedLengthRecordId() == -1) {
                for (rtFixedLengthData_c* r : route->getFixedLengthData())
                    if (r && std::fabs(r->getLength() - length) <= 1e-8) {
                        p->setFixedLengthRecordId(r->getId());
                        break;
                    }
            } else if (length <= 0.0) {
                for (rtFixedLengthData_c* r : route->getFixedLengthData())
                    if (r && r->getId() == p->fixedLengthRecordId()) {
                        length = r->getLength();
                        break;
                    }
            }
            p->setFixedLength(length, 1);
            sgSplineHandle spline;
            for (const auto& [t, i] : edge->entities)
                if (t == sgEntHandle::typeSpline) {
                    spline = sgSplineHandle(sk, i, -1);
                    break;
                }
            singleLine = edge->entities.size() == 1 && edge->entities[0].first == sgEntHandle::typeLine;
            if (spline.isValid()) route->iModifyRouteSegmentsForFixedLength(&spline, 1, 1);
            if (!singleLine) continue;
        }
        const int kind = p->routeType() < 0 ? type : p->routeType();
        if (kind == moRouteElectrical) p->setFixedLength(length, p->isFixedLengthOn());
        p->setFixedLength(p->fixedLength(), 0);
        p->setFixedLengthRecordId(-1);
    }
}

int reUseRouteAssemblyWrapperCmd_c::repositionJunctionPointsAndAddTangents(moFabricatedRoute_c* route) {
    if (!m_route) return 0;
    const int type = route ? route->getRouteType(0) : moRouteAny;
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    uiModelDoc_c* doc = route ? reUseDocumentHoldingRoute(route, getDocument()) : nullptr;
    if (!map || !doc) return 0;

    std::unique_ptr<uiBaseDoc_c> routeDoc(CAmApp::routeDocCreator ? CAmApp::routeDocCreator->newUiRouteFab_c(route, doc)
                                                                  : nullptr);
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    std::unique_ptr<uiFabRoutePropertyHelper_c> helper(new uiFabRoutePropertyHelper_c(route, top));
    sgSketch* sk = route->getRouteSketch();
    // The assemblies above the edited one are brought up to date first, so
    // the fittings' connection points read below are where the top shows
    // them.
    if (moModel_c* edited = top ? top->getEditTargetModel() : nullptr;
        edited && edited->IsKindOf(RUNTIME_CLASS(moAssembly_c))) {
        edited->setUpdateFlag(1);
        static_cast<moAssembly_c*>(edited)->forceUpdateTopAssem(nullptr, nullptr);
        edited->setUpdateFlag(0);
    }
    route->setSuppressPropertyDialog(1);
    if (sk) {
        sk->cleanupDrag(1, 1, 0.0);
        solveAfresh(sk);
    }

    // Junctions at the ends of the route's segments, each once, in order.
    std::unique_ptr<RTGraph> graph(new RTGraph(route, map));
    std::vector<moJunction_c*> junctions;
    for (const RTGraph::edge_s* e : graph->edges())
        for (const RTGraph::node_s* n : e->nodes) {
            moJunction_c* j = n ? map->getJunction(n->pointIndex) : nullptr;
            if (j && std::find(junctions.begin(), junctions.end(), j) == junctions.end()) junctions.push_back(j);
        }

    for (moJunction_c* j : junctions) placeJunction(j, route, map, *graph);

    const int result = dimensionRouteSketch(route, top, type);

    // Fixed lengths, on the route as it is now.
    routeDoc.reset();
    route->setSuppressPropertyDialog(0);
    graph.reset();
    map->update();
    graph.reset(new RTGraph(route, map));
    applyFixedLengths(route, map, *graph, type);
    route->onUpdateEngine(nullptr);
    graph.reset();
    helper.reset();
    return result;
}
