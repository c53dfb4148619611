// Spline tangency of a re-used route: a spline that continues a line,
// another spline or a fitting's stub line leaves it smoothly.
#include "editing/reuse/reUseRouteAssemblyWrapperCmd.h"
#include "model/moComponent.h"
#include "routeservices/sketchEntityId.h"
#include "routing/RTGraph.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteCompFactory.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteType.h"
#include "sketch/sgConstraintType.h"
#include "sketch/sgKeptState.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSplineHandle.h"
#include "sketch/suDynamicArray.h"

#include <memory>
#include <vector>

namespace {
void solve(sgSketch* sk) {
    sk->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
}

// The tangent scaled by the spline's first (at its start) or last fit-point
// chord; a unit tangent for a spline of fewer than two fit points.
mgVector_c scaledByChord(const sgSplineHandle& spline, mgVector_c dir, int atEnd) {
    const std::vector<mgPoint_c> pts = spline.getPoints();
    // The chord next to the chosen end sets the length: for fit points (0,0), (3,0), (3,4) a unit
    // tangent is multiplied by 3 at the start and by 4 at the end.
    if (pts.size() >= 2) dir *= atEnd ? pts[pts.size() - 2].distance(pts.back()) : pts[0].distance(pts[1]);
    return dir;
}

// The unit direction of a segment at one of its ends, in its own sense.
mgVector_c directionAt(const sgSegmentHandle& seg, const sgPointHandle& p) {
    // The argument 1 asks for the end and 0 for the start. A closed segment, whose two ends are
    // both the point, is read at its start.
    return seg.getDirectionAtEnd(seg.getEndPointHandle().isSame(p) && !seg.getStartPointHandle().isSame(p) ? 1 : 0);
}

// The direction in which an entity arrives at the point: a spline's tangent
// there (reversed when the point is not its end), else from its other end.
mgVector_c arrivalAt(const sgEntHandle& e, const sgPointHandle& p) {
    if (e.getType() == sgEntHandle::typeSpline) {
        const sgSplineHandle s(e);
        mgVector_c t = s.getTangentAtPoint(p);
        // At its start point a spline's tangent leads away from the point, so it is turned round
        // to count as arriving.
        return s.getEndPointHandle().isSame(p) ? t : -t;
    }
    const sgSegmentHandle seg(e);
    // Not a unit vector: from (2,0) to a point at (5,0) it is (3,0). That is enough for
    // allignedTangents, which reads only the sign of a dot product.
    return p.getPoint() - seg.getOtherEndPointHandle(p).getPoint();
}

// The relation kinds that join two pieces of one run.
constexpr int kJoinKinds[] = {sgConstraintTangent, sgConstraintSplitJoin, sgConstraintCollinear};

bool relatedBy(sgSketch* sk, const sgEntHandle& a, const sgEntHandle& b, int kind) {
    std::vector<int> rels;
    sk->getConstraints(a, &rels);
    for (int i : rels) {
        const sgRelation_s* r = sk->getRelation(i);
        // Only live relations of exactly two entities count, and the pair may be stored in either
        // order.
        if (!r || r->deleted || r->kind != kind || r->entCount != 2) continue;
        if ((r->ents[0] == a && r->ents[1] == b) || (r->ents[0] == b && r->ents[1] == a)) return true;
    }
    return false;
}

// The host's string query of a fitting: its component's name.
int fittingHasName(const moFabRouteCompFactory_c* f) {
    return f->getComponent() && !f->getComponent()->name().IsEmpty() ? 1 : 0;
}

// Tangency at Q with the direction, then the curve refreshed.
void applyEndTangency(sgSketch* sk, sgSplineHandle& s, const sgLineHandle& line, const sgPointHandle& q,
                      const mgVector_c& dir) {
    // The condition is on the spline and its curve refreshed before the sketch gets the tangent
    // constraint, so the constraint is added to a curve that already has this direction at q.
    s.addTangencyCondition(q, dir, 0);
    sgUpdateSplineCurve(s);
    sk->addSplineTangentConstraint(s, &line, dir, &q, 1);
}
}  // namespace

// Takes the segment's direction at the common end as the spline's end condition, adds the tangent
// constraint and solves the sketch. It returns null after success as well, so a caller cannot tell
// the outcome from the result.
const sgRelation_s* reUseRouteAssemblyWrapperCmd_c::addTangentsToEntities(sgEntHandle* spline, sgEntHandle* other) {
    sgSketch* sk = spline ? spline->getSketch() : nullptr;
    if (!sk || !other || spline == other) return nullptr;
    const sgSplineHandle s(sk, spline->getIndex(), -1);
    sgSegmentHandle seg;
    seg.assign(*other);
    if (!s.isValid() || !seg.isValid()) return nullptr;
    const sgPointHandle ss = s.getStartPointHandle(), se = s.getEndPointHandle();
    const sgPointHandle es = seg.getStartPointHandle(), ee = seg.getEndPointHandle();
    sgPointHandle p;
    int atEnd = 0;
    // The spline's start is tried first, so a spline that meets the segment at both ends is
    // treated at its start. The last case is taken without a test: the caller must pass two
    // entities that share an end.
    if (ss.isSame(es)) p = es;
    else if (ss.isSame(ee)) p = ee;
    else if (se.isSame(es)) p = es, atEnd = 1;
    else p = ee, atEnd = 1;
    mgVector_c dir = directionAt(seg, p);
    if (atEnd) dir = -dir;
    dir = scaledByChord(s, dir, atEnd);
    sgSplineHandle target(s);
    target.addTangencyCondition(p, dir, 0);
    sk->addSplineTangentConstraint(target, &seg, dir, &p, 1);
    sk->updateSplineTangStatus(1);
    solve(sk);
    return nullptr;
}

// Brings the splines at the point back in step with the lines that end there: a spline with a
// tangent relation to such a line takes its end condition from the line's present direction.
// Relations are only read, and the sketch is not solved here.
void reUseRouteAssemblyWrapperCmd_c::followMovedPoint(const sgPointHandle& point) {
    sgSketch* sk = point.getSketch();
    if (!sk || !point.isValid()) return;
    suDynamicArray<sgEntHandle> at;
    point.getEntitiesUsingPoint(-1, 1, nullptr, &at);
    for (const sgEntHandle& e : at) {
        if (e.getType() != sgEntHandle::typeSpline) continue;
        sgSplineHandle s(sk, e.getIndex(), -1);
        // A spline that both starts and ends at the point counts as starting there, so its first
        // chord sets the tangent's length.
        const int atEnd = s.getEndPointHandle().isSame(point) && !s.getStartPointHandle().isSame(point) ? 1 : 0;
        std::vector<int> rels;
        sk->getConstraints(e, &rels);
        for (int i : rels) {
            const sgRelation_s* r = sk->getRelation(i);
            if (!r || r->deleted || r->kind != sgConstraintTangent || r->entCount != 2) continue;
            const sgEntHandle& other = r->ents[0] == e ? r->ents[1] : r->ents[0];
            if (other.getType() != sgEntHandle::typeLine) continue;
            const sgLineHandle line(other);
            if (!line.isValid() ||
                (!line.getStartPointHandle().isSame(point) && !line.getEndPointHandle().isSame(point)))
                continue;
            mgVector_c dir = directionAt(line, point);
            // A zero direction cannot set a tangent, so the next relation is tried instead.
            if (dir.isZero()) continue;
            // The sense the spline's condition had there stays.
            if (dir.dot(s.getTangentAtPoint(point)) < 0.0) dir = -dir;
            // With a line direction of (1,0), an old tangent of (-2,1) and a chord of 3, the dot
            // product is -2, so the new condition is (-3,0).
            s.addTangencyCondition(point, scaledByChord(s, dir, atEnd), 0);
            sgUpdateSplineCurve(s);
            // The first usable line decides; further tangent lines at the same point are not
            // looked at for this spline.
            break;
        }
    }
}

// Returns 1 when the two segments arrive at their common point in the same general direction, so
// that one doubles back on the other, and 0 when they run on through it or when anything needed is
// not found. related is only ever raised to 1, so the caller must set it to 0 first.
int reUseRouteAssemblyWrapperCmd_c::allignedTangents(const ArouteDirectedEdge_c* a, const ArouteDirectedEdge_c* b,
                                                     int& related) {
    sgSketch* sk = m_route ? m_route->getRouteSketch() : nullptr;
    moPropertySketchMap_c* map = m_route ? m_route->getPropertySketchMap() : nullptr;
    if (!sk || !map || !a || !b) return 0;
    map->update();
    auto ends = [](const ArouteDirectedEdge_c* e) {
        // A missing node becomes -2, which the test for a negative common point rejects later.
        return std::pair<int, int>{e->nodes[0] ? e->nodes[0]->pointIndex : -2,
                                   e->nodes[1] ? e->nodes[1]->pointIndex : -2};
    };
    auto joins = [](std::pair<int, int> x, std::pair<int, int> y) {
        return (x.first == y.first && x.second == y.second) || (x.first == y.second && x.second == y.first);
    };
    const auto ea = ends(a), eb = ends(b);
    // The wrapper's route is the one the records came from: its own graph
    // names its segments.
    const RTGraph graph(m_route, map);
    const ArouteDirectedEdge_c *segA = nullptr, *segB = nullptr;
    for (const ArouteDirectedEdge_c* e : graph.edges()) {
        // Edges are matched by the point indices of their ends, in either direction, because a and
        // b may belong to a graph built elsewhere. If several edges join the same two points, the
        // last one is taken.
        if (joins(ends(e), ea)) segA = e;
        if (joins(ends(e), eb)) segB = e;
    }
    if (!segA || !segB) return 0;
    // For ends (4,7) and (7,9) the first index, 4, matches nothing and the second gives 7 as the
    // common point.
    int common = -1;
    if (ea.first == eb.first || ea.first == eb.second) common = ea.first;
    else if (ea.second == eb.second || ea.second == eb.first) common = ea.second;
    if (common < 0) return 0;
    const sgPointHandle p(sk, common);
    suDynamicArray<sgEntHandle> at;
    p.getEntitiesUsingPoint(-1, -2, nullptr, &at);
    sgEntHandle entA, entB;
    for (int i = 0; i < at.count() && (!entA.isValid() || !entB.isValid()); ++i) {
        const ArouteDirectedEdge_c* of = graph.getEdgeOfEntity(at[i].getType(), at[i].getIndex());
        // When both records name the same edge, the first entity found fills entA and the next one
        // entB; if there is only one, it stands for both below.
        if (!entA.isValid() && of == segA) entA = at[i];
        else if (!entB.isValid() && of == segB) entB = at[i];
    }
    if (segA == segB && !entB.isValid()) entB = entA;
    if (!entA.isValid() || !entB.isValid()) return 0;
    // Pieces of one segment are related without further test; otherwise one live tangent, split or
    // collinear relation between the two entities is enough.
    if (segA->segmentId == segB->segmentId) related = 1;
    else
        for (int kind : kJoinKinds)
            if (relatedBy(sk, entA, entB, kind)) related = 1;
    // Arrivals of (3,0) and (-2,0) give -6 and so 0, a run straight through the point; (3,0) and
    // (2,1) give 6 and so 1.
    return arrivalAt(entA, p).dot(arrivalAt(entB, p)) > 0.0 ? 1 : 0;
}

// Works outward from each placed fitting that is not external: its route point p, the stub lines
// at p, the far end q of each line, and the splines at q, which are made tangent to the line.
// After that, collinear relations are carried over from the wrapper's own route.
void reUseRouteAssemblyWrapperCmd_c::addTangentsForfittings(moFabricatedRoute_c* route) {
    if (!route) return;
    const int type = route->getRouteType(0);
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    suObArray& fittings = route->getSkConArray();
    // The route's segments do not change while tangency is added: one graph
    // answers every segment query.
    std::unique_ptr<RTGraph> graph(map ? new RTGraph(route, map) : nullptr);
    auto segmentOf = [&](const sgEntHandle& e) {
        const RTGraph::edge_s* edge = graph ? graph->getEdgeOfEntity(e.getType(), e.getIndex()) : nullptr;
        // Entities without a segment share the value kNoSegment, so a line and a spline that both
        // lack one pass as the same segment below.
        return edge ? edge->segmentId : moBaseRouteProperty_c::kNoSegment;
    };
    sgSketch* from = m_route ? m_route->getRouteSketch() : nullptr;
    for (int i = 0; i < fittings.GetSize(); ++i) {
        CObject* o = fittings.GetAt(i);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteCompFactory_c))) continue;
        auto* f = static_cast<moFabRouteCompFactory_c*>(o);
        if (!f->isPlaced() || f->isExternal()) continue;
        std::unique_ptr<sgPointHandle> p(f->getRoutePoint());
        if (!p || !p->isValid()) continue;
        sgSketch* sk = p->getSketch();
        suDynamicArray<sgEntHandle> at;
        p->getEntitiesUsingPoint(-1, 1, isRouteSketchEntityUsable, &at);
        suDynamicArray<sgEntHandle> splinesAtQ;
        for (const sgEntHandle& e : at) {
            if (e.getType() != sgEntHandle::typeLine) continue;
            const sgLineHandle line(sk, e.getIndex(), -1, 0);
            const sgPointHandle q = line.getOtherEndPointHandle(*p);
            const unsigned sL = segmentOf(line);
            // The array is shared by the lines of the fitting, so it is emptied before each query.
            splinesAtQ.removeAll();
            q.getEntitiesUsingPoint(-1, 8, isRouteSketchEntityUsable, &splinesAtQ);
            for (const sgEntHandle& se : splinesAtQ) {
                if (se.getType() != sgEntHandle::typeSpline) continue;
                sgSplineHandle s(sk, se.getIndex(), -1);
                const unsigned sS = segmentOf(s);
                int aligned = 0;
                // A spline in the line's own segment gets its tangency at once. Across two
                // segments only an electrical route with related pieces goes on; for other route
                // types the sketch is solved and the map updated, and the spline is then left as
                // it is.
                if (sS != sL) {
                    int related = 0;
                    if (type != moRouteElectrical) {
                        solve(sk);
                        map->update();
                    }
                    const RTGraph::edge_s* eL = graph ? graph->getEdgefromSegID(sL) : nullptr;
                    const RTGraph::edge_s* eS = graph ? graph->getEdgefromSegID(sS) : nullptr;
                    if (eL && eS) aligned = allignedTangents(eL, eS, related);
                    if (!(type == moRouteElectrical && related)) continue;
                }
                const int startsAtQ = s.getStartPointHandle().isSame(q);
                // For a stub drawn from p (0,0) to q (10,0) the direction is (1,0). A spline
                // starting at q keeps it and leads away from the fitting; one ending at q gets
                // (-1,0) and runs into the stub.
                mgVector_c dir = directionAt(line, q);
                if (!startsAtQ) dir = -dir;
                if (aligned) dir = -dir;
                dir = scaledByChord(s, dir, startsAtQ ? 0 : 1);
                applyEndTangency(sk, s, line, q, dir);
                // The kept solver knew the spline without its new end
                // condition: the next solve builds it again.
                sk->setPersistentSolving(1);
                sk->invalidatePersistentSolver();
                sk->enableArrayChangeNotification();
                sk->updateSplineTangStatus(1);
                double t0 = 0.0, t1 = 1.0;
                s.getEndParams(&t0, &t1);
                // The middle is read while the looping curve still stands, before its tangent
                // relation is removed. Parameters from 0.2 to 0.8 give 0.5.
                const double tm = t0 + (t1 - t0) * 0.5;
                const mgPoint_c m = s.getPtFromLength(s.getLength() * 0.5);
                if (!s.isSelfIntersecting()) continue;
                // A loop from the tangency: a point at half length lets the
                // curve take the turn.
                sk->removeConstraint(sgConstraintTangent, &s, &line, nullptr);
                sgPointHandle mid;
                sk->addNewPoint(m, 4, 0, &mid);
                // The tangency is put back only once the new point is in the spline; if the
                // insertion is refused, the tangent relation stays removed.
                if (s.insertSplinePoint(mid, 1, tm, 0)) {
                    applyEndTangency(sk, s, line, q, dir);
                    sk->updateSplineTangStatus(1);
                }
            }
            if (!fittingHasName(f) || !from) continue;
            // Collinear relations of the stub line and at the fitting's
            // point in the route the copy came from, by index.
            std::vector<int> rels;
            // Indices of one sketch are used unchanged in the other, so this holds only while both
            // number their entities alike. Work that renumbers either sketch has to come after
            // this step.
            from->getConstraints(sgLineHandle(from, line.getIndex(), -1, 0), &rels);
            for (int r : rels) {
                const sgRelation_s* rel = from->getRelation(r);
                if (!rel || rel->deleted || rel->kind != sgConstraintCollinear || rel->entCount != 2) continue;
                if (rel->ents[0].getType() != sgEntHandle::typeLine || rel->ents[1].getType() != sgEntHandle::typeLine)
                    continue;
                const sgLineHandle l0(sk, rel->ents[0].getIndex(), -1, 0), l1(sk, rel->ents[1].getIndex(), -1, 0);
                // The target sketch is asked first, and a relation it does not accept is passed
                // over without an error.
                if (sk->okToAddConstraint(rel->kind, &l0, &l1, nullptr))
                    sk->addConstraint(rel->kind, &l0, &l1, nullptr, nullptr, nullptr);
            }
            rels.clear();
            // This part runs again for each stub line at the fitting, so the same relation can
            // come up more than once and the sketch is asked each time.
            from->getConstraints(sgPointHandle(from, p->getIndex()), &rels);
            for (int r : rels) {
                const sgRelation_s* rel = from->getRelation(r);
                if (!rel || rel->deleted || rel->kind != sgConstraintCollinear || rel->entCount != 2) continue;
                for (const sgEntHandle& g : {rel->ents[0], rel->ents[1]}) {
                    if (g.getType() != sgEntHandle::typeSpline) continue;
                    const sgSplineHandle sp(sk, g.getIndex(), -1);
                    if (sk->okToAddConstraint(rel->kind, p.get(), &sp, nullptr))
                        sk->addConstraint(rel->kind, p.get(), &sp, nullptr, nullptr, nullptr);
                }
            }
        }
    }
}
