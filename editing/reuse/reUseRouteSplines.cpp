// A dropped route made ready to be pulled into its new place: the middle
// of every route segment becomes one spline between the straight pieces
// kept at fittings and open ends, and the old lengths are recorded.
#include "editing/reuse/reUseRouteSplines.h"
#include "app/CAmApp.h"
#include "autoroute/uiCircFlexRoute.h"
#include "editing/reuse/reUseDimensions.h"
#include "editing/reuse/reUseRouteAssemblyWrapperCmd.h"
#include "editing/reuse/reUseRouteDragDropCmd.h"
#include "editing/reuse/reUseTubingRouteDragDropCmd.h"
#include "routedoc/uiRouteDocCreator.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/sketchEntityId.h"
#include "routing/RTGraph.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moBranchPointRef.h"
#include "routing/moFabRouteCompFactory.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moJunction.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgConstraintType.h"
#include "sketch/sgKeptState.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSketchSnapshot.h"
#include "sketch/sgSplineHandle.h"
#include "sketch/suDynamicArray.h"
#include "ui/uiModelDoc.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {
void solve(sgSketch* sk) {
    sk->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
}

// The route's fittings by the sketch point they sit on: the route's own
// lookup walks every fitting, and a pass asks at every segment end. The
// fittings do not change while a pass runs.
class fittingsByPoint_c {
public:
    explicit fittingsByPoint_c(moFabricatedRoute_c* route) {
        suObArray& all = route->getSkConArray();
        for (int i = 0; i < all.GetSize(); ++i) {
            CObject* o = all.GetAt(i);
            if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteFittingRef_c))) continue;
            auto* f = static_cast<moFabRouteFittingRef_c*>(o);
            if (f->getHandle() && f->getHandle()->getType() == sgEntHandle::typePoint)
                m_at.emplace(f->getHandle()->getIndex(), f);  // the first one found, as the route's lookup
        }
    }
    moFabRouteFittingRef_c* at(const sgPointHandle& p) const {
        if (!p.isValid()) return nullptr;
        auto it = m_at.find(p.getIndex());
        return it == m_at.end() ? nullptr : it->second;
    }

private:
    std::map<int, moFabRouteFittingRef_c*> m_at;
};

// The entity is the only one at the point.
bool aloneAt(const sgPointHandle& p) {
    suDynamicArray<sgEntHandle> at;
    return p.getEntitiesUsingPoint(-1, 1, nullptr, &at) == 1;
}

// The tube references lose the entity; a tube left without segments goes.
void dropFromTubes(moFabricatedRoute_c* route, const sgEntHandle& entity) {
    const std::vector<moFabRouteTubeRef_c*> tubes = route->getTubes();
    for (moFabRouteTubeRef_c* tube : tubes) {
        std::vector<sgEntHandle> segs = tube->getTubeSegments();
        const auto gone = std::remove_if(segs.begin(), segs.end(), [&](const sgEntHandle& h) {
            return h.getType() == entity.getType() && h.getIndex() == entity.getIndex();
        });
        if (gone == segs.end()) continue;
        segs.erase(gone, segs.end());
        tube->setTubeSegments(segs);
        if (!segs.empty()) continue;
        tube->deleteMultiBodyFeature();
        route->removeSmartTubeRef(tube);
        moFabRouteCompFactory_c::Release(tube);
    }
}

// The points a line's symmetry relations hold (the first point of each).
void symmetryPoints(sgSketch* sk, const sgEntHandle& line, std::vector<int>* points) {
    std::vector<int> rels;
    sk->getConstraints(line, &rels);
    for (int i : rels) {
        const sgRelation_s* r = sk->getRelation(i);
        if (!r || r->deleted || r->kind != sgConstraintSymmetric) continue;
        for (int k = 0; k < r->entCount; ++k)
            if (r->ents[k].getType() == sgEntHandle::typePoint) {
                if (std::find(points->begin(), points->end(), r->ents[k].getIndex()) == points->end())
                    points->push_back(r->ents[k].getIndex());
                break;
            }
    }
}

struct segmentPlan_s {
    std::vector<sgEntHandle> ends;      // kept: at fittings or open ends
    std::vector<sgEntHandle> interior;  // replaced by the spline
    int single = 0;
    sgPointHandle a, b;
};

// What a pass over the route's segments works with; the graph and the
// fittings are read once, before any entity goes.
struct splinePass_s {
    moFabricatedRoute_c* route;
    moPropertySketchMap_c* map;
    sgSketch* sk;
    reUseRouteAssemblyWrapperCmd_c* wrapper;
    reUseTubingRouteDragDropCmd_c* tubing;
    uiAssemblyDoc_c* assembly;
    uiRouteFab_c* routeDoc;
    const RTGraph& graph;
    const fittingsByPoint_c& fittingAt;
    bool hasFittingAt(const sgPointHandle& p) const { return fittingAt.at(p) != nullptr; }
};

// Which of a segment's entities are kept and which make way for the
// spline. End entities: at a node, of this segment, at a fitting or alone
// at one of their ends; each once. A segment of one such entity from node
// to node is `single`: it stays as it is.
segmentPlan_s planSegment(const splinePass_s& s, const RTGraph::edge_s* edge, const sgPointHandle& start,
                          const sgPointHandle& end) {
    auto inEdge = [&](const sgEntHandle& e) { return s.graph.getEdgeOfEntity(e.getType(), e.getIndex()) == edge; };
    segmentPlan_s plan;
    std::set<unsigned> seen;
    for (const sgPointHandle& node : {start, end}) {
        suDynamicArray<sgEntHandle> at;
        node.getEntitiesUsingPoint(-1, s.tubing ? 1 : -2, nullptr, &at);
        for (const sgEntHandle& e : at) {
            if (e.getType() < sgEntHandle::typeLine || !inEdge(e) || !seen.insert(sketchEntityId(e)).second) continue;
            if (s.tubing && (!s.wrapper || !s.wrapper->entitySegments().count(sketchEntityId(e)))) continue;
            const sgSegmentHandle seg(e);
            const sgPointHandle from = seg.getStartPointHandle(), to = seg.getEndPointHandle();
            if (s.hasFittingAt(to) || s.hasFittingAt(from) || aloneAt(from) || aloneAt(to)) plan.ends.push_back(e);
        }
    }
    for (const auto& [type, index] : edge->entities) {
        const sgEntHandle e(s.sk, index, type);
        if (!e.isValid()) continue;
        const bool isEnd =
            std::any_of(plan.ends.begin(), plan.ends.end(), [&](const sgEntHandle& x) { return x == e; });
        if (!isEnd) {
            plan.interior.push_back(e);
            continue;
        }
        const sgSegmentHandle seg(e);
        const sgPointHandle from = seg.getStartPointHandle(), to = seg.getEndPointHandle();
        plan.single = (from.isSame(start) && to.isSame(end)) || (from.isSame(end) && to.isSame(start)) ? 1 : 0;
    }
    return plan;
}

// The spline's ends, chosen before anything goes: away from the fittings
// at the kept pieces. False when the ends cannot be told apart: the
// segment then gets no spline and keeps its middle rather than being left
// with a gap.
bool chooseSplineEnds(const splinePass_s& s, const sgPointHandle& start, const sgPointHandle& end,
                      segmentPlan_s* plan) {
    if (!s.hasFittingAt(end)) plan->a = end;
    else if (!s.hasFittingAt(start)) plan->a = start;
    const bool fromEnds = s.tubing ? !plan->ends.empty() : plan->ends.size() == 1 || plan->ends.size() == 2;
    if (fromEnds) {
        for (const sgEntHandle& e : plan->ends) {
            const sgSegmentHandle seg(e);
            const sgPointHandle from = seg.getStartPointHandle(), to = seg.getEndPointHandle();
            const bool atS = s.hasFittingAt(from), atT = s.hasFittingAt(to);
            sgPointHandle away;
            if (atS) away = to;
            else if (atT) away = from;
            else if (plan->a.isSame(from) || plan->a.isSame(to)) away = plan->a.isSame(start) ? end : start;
            else away = to;
            if (!plan->b.isValid()) plan->b = away;
            else if (!plan->a.isValid() && (atS || atT)) plan->a = away;
        }
    } else {
        plan->b = plan->a.isSame(start) ? end : start;
    }
    return plan->a.isValid() && plan->b.isValid() && !plan->a.isSame(plan->b) &&
           plan->a.getPoint().distance(plan->b.getPoint()) > 1e-8;
}

// What the middle of a segment held before it goes: its curve length, the
// entities of other segments it was tied to (by id), the points its lines'
// symmetry relations hold, and the segment's property, which the spline
// carries on: without it the spline would belong to no segment, and the
// segment's length would be its kept ends alone.
struct middle_s {
    std::vector<unsigned> related;
    double removed = 0.0;
    std::vector<int> heldPoints;
    std::unique_ptr<moBaseRouteProperty_c> segmentProperty;
};

middle_s readMiddle(const splinePass_s& s, const RTGraph::edge_s* edge, const segmentPlan_s& plan) {
    middle_s m;
    for (const sgEntHandle& e : plan.interior) {
        if (const moBaseRouteProperty_c* had = m.segmentProperty ? nullptr : s.map->getProperty(&e))
            m.segmentProperty = std::make_unique<moBaseRouteProperty_c>(*had);
        m.removed += entityCurveLength(&e);
        std::vector<int> rels;
        s.sk->getConstraints(e, &rels);
        for (int i : rels) {
            const sgRelation_s* r = s.sk->getRelation(i);
            if (!r || r->deleted || r->entCount != 2) continue;
            if (r->kind != sgConstraintTangent && r->kind != sgConstraintSplitJoin && r->kind != sgConstraintCollinear)
                continue;
            const sgEntHandle& other = r->ents[0] == e ? r->ents[1] : r->ents[0];
            const RTGraph::edge_s* of = s.graph.getEdgeOfEntity(other.getType(), other.getIndex());
            if (of && of != edge) m.related.push_back(sketchEntityId(other));
        }
        if (s.tubing && e.getType() == sgEntHandle::typeLine) symmetryPoints(s.sk, e, &m.heldPoints);
    }
    return m;
}

// The spline between the plan's ends, asked for with the middle gone (its
// ends then meet only the kept pieces): drawn straight between two free
// points, else by the route generator. A refused one gets the middle back,
// so the segment stays in one piece; null then.
std::unique_ptr<sgSplineHandle> splineInPlaceOfMiddle(const splinePass_s& s, const segmentPlan_s& plan) {
    std::unique_ptr<sgSketchSnapshot_c> middle = std::make_unique<sgSketchSnapshot_c>(s.sk);
    for (const sgEntHandle& e : plan.interior) sgEntHandle(e).doDelete();
    suDynamicArray<sgEntHandle> atA, atB;
    const int usedA = plan.a.getEntitiesUsingPoint(-1, 1, nullptr, &atA);
    const int usedB = plan.b.getEntitiesUsingPoint(-1, 1, nullptr, &atB);
    std::unique_ptr<sgSplineHandle> spline;
    if (!usedA && !usedB) {
        const int index = s.sk->addSpline({plan.a.getIndex(), plan.b.getIndex()}, 0);
        if (index >= 0) spline = std::make_unique<sgSplineHandle>(s.sk, index, -1);
    } else if (s.routeDoc) {
        uiCircFlexRoute generator(s.assembly, s.routeDoc);
        generator.directMode = 1;
        sgPointHandle from = usedA ? plan.b : plan.a, to = usedA ? plan.a : plan.b;
        if (generator.generate(&from, &to, true) && generator.getCreatedSpline())
            spline = std::make_unique<sgSplineHandle>(*generator.getCreatedSpline());
    }
    // A refused spline takes no junction and no tangency, and nothing of the
    // segment goes.
    if (!spline || !spline->isValid()) {
        middle->restore();
        return nullptr;
    }
    return spline;
}

// Junction members that stood on what went are put on the spline.
void junctionMembersOntoSpline(moPropertySketchMap_c* map, const segmentPlan_s& plan, const sgSplineHandle& spline) {
    std::vector<std::pair<moJunction_c*, size_t>> orphans;
    for (const sgPointHandle& p : {plan.a, plan.b})
        if (moJunction_c* j = map->getJunction(&p))
            for (size_t i = 0; i < j->getComponentList().size(); ++i)
                if (!j->getComponentList()[i]->isValid() &&
                    std::find(orphans.begin(), orphans.end(), std::pair{j, i}) == orphans.end())
                    orphans.emplace_back(j, i);
    const sgPointHandle splineEnd = spline.getEndPointHandle();
    const moJunction_c* atEnd = map->getJunction(&splineEnd);
    for (auto [j, i] : orphans) j->setMemberRef(i, std::make_unique<moBranchPointRef_w>(spline, j == atEnd ? 1 : 0));
}

// One route segment: its middle becomes one spline between the pieces kept
// at fittings and open ends, and the wrapper records the old lengths and
// the tangencies to restore.
void splineForSegment(const splinePass_s& s, const RTGraph::edge_s* edge) {
    const sgPointHandle start(s.sk, edge->nodes[0]->pointIndex), end(s.sk, edge->nodes[1]->pointIndex);
    segmentPlan_s plan = planSegment(s, edge, start, end);
    if (s.tubing) {
        // The fittings at the kept split lines hear of their split.
        for (const sgEntHandle& e : plan.ends) {
            const sgSegmentHandle seg(e);
            for (const sgPointHandle& p : {seg.getStartPointHandle(), seg.getEndPointHandle()})
                if (moFabRouteFittingRef_c* f = s.fittingAt.at(p)) f->onSegmentSplit();
        }
    }
    if (plan.single || !chooseSplineEnds(s, start, end, &plan)) return;
    middle_s m = readMiddle(s, edge, plan);
    std::unique_ptr<sgSplineHandle> spline = splineInPlaceOfMiddle(s, plan);
    if (!spline) return;
    // The segment's new spline, made here or by the generator, has its
    // curve computed from its ends and end tangents as they now are.
    sgUpdateSplineCurve(*spline);
    if (m.segmentProperty && !s.map->getProperty(spline.get()))
        s.map->setProperty(*spline, m.segmentProperty.release());

    for (const sgEntHandle& e : plan.interior) dropFromTubes(s.route, e);
    if (s.tubing)
        for (const sgEntHandle& e : plan.ends)
            if (e.getType() == sgEntHandle::typeLine) symmetryPoints(s.sk, e, &m.heldPoints);
    for (int p : m.heldPoints) {
        sgPointHandle point(s.sk, p);
        suDynamicArray<sgEntHandle> users;
        if (point.isValid() && point.getEntitiesUsingPoint(-1, 8, nullptr, &users) == 0) point.doDelete();
    }
    junctionMembersOntoSpline(s.map, plan, *spline);
    if (!s.wrapper) return;
    s.wrapper->setdataForEntity(sketchEntityId(*spline), m.removed, {});
    if (s.tubing)
        for (const sgEntHandle& e : plan.ends)
            s.wrapper->setdataForEntity(sketchEntityId(e), entityCurveLength(&e), {});
    for (unsigned id : m.related) {
        std::unique_ptr<sgEntHandle> other(sketchEntityFromId(id, s.sk));
        if (other) s.wrapper->addTangentsToEntities(spline.get(), other.get());
    }
}
}  // namespace

void rebuildRouteSegmentsAsSplines(reUseRouteDragDropCmd_c* cmd, moFabricatedRoute_c* route,
                                   reUseTubingRouteDragDropCmd_c* tubing) {
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    uiModelDoc_c* doc = map && sk ? reUseDocumentHoldingRoute(route, cmd->getDocument()) : nullptr;
    if (!doc) return;
    reUseRouteAssemblyWrapperCmd_c* wrapper = cmd->getInvokingCommand();
    uiAssemblyDoc_c* assembly =
        doc->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c)) ? static_cast<uiAssemblyDoc_c*>(doc) : nullptr;
    std::unique_ptr<uiBaseDoc_c> made(CAmApp::routeDocCreator ? CAmApp::routeDocCreator->newUiRouteFab_c(route, doc)
                                                              : nullptr);
    uiRouteFab_c* routeDoc =
        made && made->IsKindOf(RUNTIME_CLASS(uiRouteFab_c)) ? static_cast<uiRouteFab_c*>(made.get()) : nullptr;
    if (assembly) assembly->EditRebuild(0, 0, 0, 0, 1);
    // The splines are bent to the kept lines in the route sketch in edit.
    const reUseRouteSketchInEdit_c inEdit(doc, reUseComponentHoldingRoute(doc->getModel(), route), sk);

    if (wrapper) {
        wrapper->clearData();
        wrapper->setRoute(route);
    }
    if (tubing) tubing->AddSplitsAndAddDimensionsForRouteSegments(route);
    route->setUpdateMode(2, 0);
    route->setSuppressPropertyDialog(1);
    solve(sk);

    // One graph for the whole pass: segments are read before any entity goes.
    const RTGraph graph(route, map);
    const fittingsByPoint_c fittingAt(route);
    if (wrapper)
        for (const RTGraph::edge_s* e : graph.edges()) wrapper->segmentLengths().emplace(e->segmentId, e->length);
    if (!tubing) {
        suObArray& fittings = route->getSkConArray();
        for (int i = 0; i < fittings.GetSize(); ++i) {
            CObject* o = fittings.GetAt(i);
            if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteCompFactory_c))) continue;
            auto* f = static_cast<moFabRouteCompFactory_c*>(o);
            if (f->isMultiPinComponent() || f->isExternal()) continue;
            f->setStateFlag(1);
            f->updateState(0, 1);
        }
    }

    const splinePass_s pass{route, map, sk, wrapper, tubing, assembly, routeDoc, graph, fittingAt};
    for (const RTGraph::edge_s* edge : graph.edges()) splineForSegment(pass, edge);

    if (tubing) tubing->AddMinimalConstraintsAndSetDrivingState(&route->getSkConArray());
    made.reset();
    route->setSuppressPropertyDialog(0);
    route->setUpdateMode(0, 0);
    solve(sk);
    map->update();
}

int reUseRouteDragDropCmd_c::AddSplinesAndAddDimensionsForRouteSegments(moFabricatedRoute_c* route) {
    rebuildRouteSegmentsAsSplines(this, route, nullptr);
    return 0;
}

int reUseTubingRouteDragDropCmd_c::AddSplinesAndAddDimensionsForRouteSegments(moFabricatedRoute_c* route) {
    // The tube variant needs the route's sketch before it splits anything.
    if (!route || !route->getRouteSketch()) return 0;
    rebuildRouteSegmentsAsSplines(this, route, this);
    return 0;
}
