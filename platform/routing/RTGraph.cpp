/*
 * Builds lookup maps over a route's segments and, separately, searches the route's sketch for a
 * way between two points. The RTGraph constructor fills its maps from a moRouteSegmentGraph_c, and
 * the getters only read them. ValidatorVisitor_c does not use RTGraph: it walks the sketch
 * entities and turns to the segments at the end, to name the way it found.
 */
#include "routing/RTGraph.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moRouteSegmentGraph.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/suDynamicArray.h"

#include <algorithm>
#include <deque>

RTGraph::RTGraph(const moFabricatedRoute_c* route, const moPropertySketchMap_c*) {
    if (!route) return;
    moRouteSegmentGraph_c g = moRouteSegmentGraph_c::ofRoute(route);
    for (const auto& s : g.segments()) {
        m_nodes[s.from].pointIndex = s.from;
        m_nodes[s.to].pointIndex = s.to;
    }
    for (const auto& s : g.segments()) {
        edge_s& e = m_edges[s.id];
        e.segmentId = s.id;
        // Edges keep the addresses of nodes inside m_nodes, which std::map does not move on later
        // inserts. A copied graph would still point into the first one's nodes.
        e.nodes[0] = &m_nodes[s.from];
        e.nodes[1] = &m_nodes[s.to];
        e.entities = s.entities;
        e.length = s.length;
        for (const auto& ent : s.entities) m_byEntity[ent] = s.id;
    }
}

const RTGraph::node_s* RTGraph::getNodeFromPointHandleIndex(int pointIndex) const {
    auto it = m_nodes.find(pointIndex);
    return it == m_nodes.end() ? nullptr : &it->second;
}

const RTGraph::edge_s* RTGraph::getEdgefromSegID(unsigned segmentId) const {
    auto it = m_edges.find(segmentId);
    return it == m_edges.end() ? nullptr : &it->second;
}

const RTGraph::edge_s* RTGraph::getEdgeOfEntity(int type, int index) const {
    auto it = m_byEntity.find({type, index});
    return it == m_byEntity.end() ? nullptr : getEdgefromSegID(it->second);
}

int ValidatorVisitor_c::ConnectionExists(const sgPointHandle& from, const sgPointHandle& to,
                                         std::vector<unsigned>* segmentIds) const {
    sgSketch* sk = m_route ? m_route->getRouteSketch() : nullptr;
    // Both points must lie in the route's own sketch, because their indices are used directly in
    // arrays sized by that sketch's slots.
    if (!sk || !from.isValid() || !to.isValid() || from.getSketch() != sk || to.getSketch() != sk) return 0;
    // Breadth first over sketch points; each point remembers the entity it
    // was reached by.
    std::vector<std::pair<int, int>> via(static_cast<size_t>(sk->slotCount(0)), {-1, -1});
    // Here -2 marks a point not yet reached and -1 the start; other values are the point before it
    // on the way.
    std::vector<int> prev(via.size(), -2);
    std::deque<int> queue{from.getIndex()};
    prev[static_cast<size_t>(from.getIndex())] = -1;
    // Stopping when the target is reached gives the way with the fewest sketch entities, which
    // need not be the shortest in metres.
    while (!queue.empty() && prev[static_cast<size_t>(to.getIndex())] == -2) {
        int p = queue.front();
        queue.pop_front();
        suDynamicArray<sgEntHandle> at;
        sgPointHandle(sk, p).getEntitiesUsingPoint(-1, 0, nullptr, &at);
        for (const sgEntHandle& e : at) {
            if (e.getType() < sgEntHandle::typeLine || e.isConstructionGeom() || e.isExternal(1)) continue;
            sgSegmentHandle seg(e);
            // An entity may run in either direction, so the far end is the one that is not p. If
            // both ends are p, q is p again and is skipped below as already reached.
            int q = seg.getStartPointHandle().getIndex() == p ? seg.getEndPointHandle().getIndex()
                                                              : seg.getStartPointHandle().getIndex();
            if (q < 0 || prev[static_cast<size_t>(q)] != -2) continue;
            prev[static_cast<size_t>(q)] = p;
            via[static_cast<size_t>(q)] = {e.getType(), e.getIndex()};
            queue.push_back(q);
        }
    }
    // A point is not joined to itself: equal indices answer 0, and *segmentIds is left unchanged.
    if (prev[static_cast<size_t>(to.getIndex())] == -2 || from.getIndex() == to.getIndex()) return 0;
    if (segmentIds) {
        segmentIds->clear();
        moRouteSegmentGraph_c g = moRouteSegmentGraph_c::ofRoute(m_route);
        std::vector<unsigned> ids;
        // Walks back from the target. For a way 3, 7, 9, prev[9] is 7 and prev[7] is 3, so the
        // entities that reached 9 and 7 are looked up; the walk ends at 3, whose prev is -1.
        for (int p = to.getIndex(); prev[static_cast<size_t>(p)] >= 0; p = prev[static_cast<size_t>(p)]) {
            const auto* s = g.findByEntity(via[static_cast<size_t>(p)].first, via[static_cast<size_t>(p)].second);
            // Several entities of one segment give its id once, and an entity in no segment adds
            // none.
            if (s && std::find(ids.begin(), ids.end(), s->id) == ids.end()) ids.push_back(s->id);
        }
        // The ids were gathered from the target back, so they are reversed to run from start to
        // target.
        segmentIds->assign(ids.rbegin(), ids.rend());
    }
    return 1;
}
