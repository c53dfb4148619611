#include "routing/moRouteSegmentGraph.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>
#include <queue>

namespace {
unsigned long g_builds = 0;
unsigned long g_examined = 0;

struct edge_s {
    int type, index, a, b;
    double length;
};
}  // namespace

moRouteSegmentGraph_c::moRouteSegmentGraph_c(const sgSketch* sketch, const moPropertySketchMap_c* map,
                                             const std::set<int>& breakPoints) {
    ++g_builds;
    if (!sketch) return;
    std::vector<edge_s> edges;
    for (int type = sgEntHandle::typeLine; type <= sgEntHandle::typeSpline; ++type)
        for (int i = 0; i < sketch->slotCount(type); ++i) {
            sgSegmentHandle s(sketch, i, type);
            // Geometry brought in from components (a clip's axis) is no route
            // segment of its own.
            if (!s.isValid() || s.isConstructionGeom() || s.isTempRatsEnt() || s.isExternal(1)) continue;
            edges.push_back(
                {type, i, s.getStartPointHandle().getIndex(), s.getEndPointHandle().getIndex(), s.getLength()});
        }
    // Point -> edges, indexed by the point's sketch index: the walk's
    // look-ups stay constant however large the sketch is.
    std::vector<std::vector<size_t>> at;
    for (size_t e = 0; e < edges.size(); ++e)
        for (int p : {edges[e].a, edges[e].b}) {
            if (p < 0) continue;
            if (static_cast<size_t>(p) >= at.size()) at.resize(static_cast<size_t>(p) + 1);
            at[static_cast<size_t>(p)].push_back(e);
        }
    auto edgesAt = [&](int p) -> const std::vector<size_t>& {
        static const std::vector<size_t> none;
        return p >= 0 && static_cast<size_t>(p) < at.size() ? at[static_cast<size_t>(p)] : none;
    };
    auto isBreak = [&](int p) {
        return edgesAt(p).size() != 2 || breakPoints.count(p) || (map && map->getJunction(p));
    };
    std::vector<bool> used(edges.size(), false);
    std::vector<bool> seen(edges.size(), false);
    std::vector<size_t> backedOver;
    std::vector<segment_s> chains;
    // Walks from point p along edge e until a break point; appends to seg.
    auto walk = [&](int p, size_t e, segment_s& seg) {
        for (;;) {
            used[e] = true;
            const edge_s& ed = edges[e];
            int q = ed.a == p ? ed.b : ed.a;
            seg.entities.push_back({ed.type, ed.index});
            seg.length += ed.length;
            seg.to = q;
            if (isBreak(q) || q == seg.from) return;
            size_t next = edgesAt(q)[0] == e ? edgesAt(q)[1] : edgesAt(q)[0];
            if (used[next]) return;
            p = q;
            e = next;
        }
    };
    for (size_t e = 0; e < edges.size(); ++e) {
        if (used[e]) continue;
        // Back up to a break point (or round a closed chain) so the segment
        // runs from one of its ends.
        int p = edges[e].a;
        size_t cur = e;
        // Marks of this back-up only, cleared after it: one array for all.
        backedOver.clear();
        while (!isBreak(p)) {
            seen[cur] = true;
            backedOver.push_back(cur);
            size_t prev = edgesAt(p)[0] == cur ? edgesAt(p)[1] : edgesAt(p)[0];
            if (seen[prev] || used[prev]) break;
            cur = prev;
            p = edges[cur].a == p ? edges[cur].b : edges[cur].a;
        }
        for (size_t b : backedOver) seen[b] = false;
        segment_s seg;
        seg.from = p;
        walk(p, cur, seg);
        chains.push_back(std::move(seg));
    }
    unsigned next = 0;
    std::vector<bool> hasId(chains.size(), false);
    for (size_t c = 0; c < chains.size(); ++c)
        for (auto& [t, i] : chains[c].entities) {
            sgEntHandle h(sketch, i, t);
            moBaseRouteProperty_c* prop = map ? map->getProperty(&h) : nullptr;
            if (prop && prop->routeSegmentId() != moBaseRouteProperty_c::kNoSegment) {
                chains[c].id = prop->routeSegmentId();
                hasId[c] = true;
                next = std::max(next, chains[c].id);
                break;
            }
        }
    for (size_t c = 0; c < chains.size(); ++c)
        if (!hasId[c]) chains[c].id = ++next;
    m_segments = std::move(chains);
    for (size_t s = 0; s < m_segments.size(); ++s) {
        for (auto& ent : m_segments[s].entities) m_byEntity[ent] = s;
        m_byId.emplace(m_segments[s].id, s);
        m_atPoint[m_segments[s].from].push_back(s);
        if (m_segments[s].to != m_segments[s].from) m_atPoint[m_segments[s].to].push_back(s);
    }
}

unsigned long moRouteSegmentGraph_c::builds() {
    return g_builds;
}

unsigned long moRouteSegmentGraph_c::segmentsExamined() {
    return g_examined;
}

std::pair<int, int> moRouteSegmentGraph_c::firstEntityInSketchOrder(unsigned id) const {
    const segment_s* s = find(id);
    if (!s || s->entities.empty()) return {-1, -1};
    return *std::min_element(s->entities.begin(), s->entities.end());
}

void moRouteSegmentGraph_c::buildTree() const {
    if (m_treeState) return;
    m_treeState = hasLoop() ? 2 : 1;
    if (m_treeState == 2) return;
    // Breadth first from the lowest point of each connected part.
    const size_t none = static_cast<size_t>(-1);
    for (auto& [root, segs] : m_atPoint) {
        if (m_parent.count(root)) continue;
        m_parent[root] = {0, none};
        std::vector<int> queue{root};
        for (size_t k = 0; k < queue.size(); ++k) {
            const int p = queue[k];
            const int depth = m_parent[p].first;
            for (size_t s : m_atPoint.at(p)) {
                const segment_s& seg = m_segments[s];
                const int q = seg.from == p ? seg.to : seg.from;
                if (q == p || m_parent.count(q)) continue;
                m_parent[q] = {depth + 1, s};
                queue.push_back(q);
            }
        }
    }
}

const moRouteSegmentGraph_c::segment_s* moRouteSegmentGraph_c::find(unsigned id) const {
    auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : &m_segments[it->second];
}

const moRouteSegmentGraph_c::segment_s* moRouteSegmentGraph_c::findByEntity(int type, int index) const {
    auto it = m_byEntity.find({type, index});
    return it == m_byEntity.end() ? nullptr : &m_segments[it->second];
}

std::vector<unsigned> moRouteSegmentGraph_c::shortestPath(int fromPoint, int toPoint, double* length) const {
    if (length) *length = 0.0;
    if (fromPoint == toPoint) return {};
    buildTree();
    if (m_treeState == 1) {
        // One way only: climb from the deeper end until both ends meet.
        auto a = m_parent.find(fromPoint), b = m_parent.find(toPoint);
        if (a == m_parent.end() || b == m_parent.end()) return {};
        std::vector<unsigned> up, down;
        double total = 0.0;
        int p = fromPoint, q = toPoint;
        auto climb = [&](int& point, std::vector<unsigned>& out) {
            const auto& [depth, s] = m_parent.at(point);
            if (depth == 0) return false;
            ++g_examined;
            const segment_s& seg = m_segments[s];
            out.push_back(seg.id);
            total += seg.length;
            point = seg.from == point ? seg.to : seg.from;
            return true;
        };
        while (p != q) {
            const int dp = m_parent.at(p).first, dq = m_parent.at(q).first;
            if (dp >= dq) {
                if (!climb(p, up)) return {};
            } else if (!climb(q, down)) {
                return {};
            }
        }
        up.insert(up.end(), down.rbegin(), down.rend());
        if (length) *length = total;
        return up;
    }
    std::map<int, double> dist;
    std::map<int, std::pair<int, size_t>> via;  // point -> (previous point, segment)
    using item = std::pair<double, int>;
    std::priority_queue<item, std::vector<item>, std::greater<item>> open;
    dist[fromPoint] = 0.0;
    open.push({0.0, fromPoint});
    while (!open.empty()) {
        auto [d, p] = open.top();
        open.pop();
        if (d > dist[p]) continue;
        if (p == toPoint) break;
        auto at = m_atPoint.find(p);
        if (at == m_atPoint.end()) continue;
        for (size_t s : at->second) {
            ++g_examined;
            const segment_s& seg = m_segments[s];
            int q = seg.from == p ? seg.to : seg.to == p ? seg.from : -1;
            if (q < 0 || q == p) continue;
            double nd = d + seg.length;
            if (!dist.count(q) || nd < dist[q]) {
                dist[q] = nd;
                via[q] = {p, s};
                open.push({nd, q});
            }
        }
    }
    if (!dist.count(toPoint)) return {};
    std::vector<unsigned> path;
    for (int p = toPoint; p != fromPoint; p = via[p].first) path.push_back(m_segments[via[p].second].id);
    std::reverse(path.begin(), path.end());
    if (length) *length = dist[toPoint];
    return path;
}

int moRouteSegmentGraph_c::hasLoop() const {
    std::map<int, int> parent;
    std::function<int(int)> root = [&](int p) {
        if (!parent.count(p)) parent[p] = p;
        return parent[p] == p ? p : parent[p] = root(parent[p]);
    };
    for (auto& s : m_segments) {
        int a = root(s.from), b = root(s.to);
        if (a == b) return 1;
        parent[a] = b;
    }
    return 0;
}

moRouteSegmentGraph_c moRouteSegmentGraph_c::ofRoute(const moFabricatedRoute_c* route) {
    std::set<int> breaks;
    if (route)
        for (auto& [ref, p] : route->connectorPoints()) breaks.insert(p);
    return moRouteSegmentGraph_c(route ? route->getRouteSketch() : nullptr,
                                 route ? route->getPropertySketchMap() : nullptr, breaks);
}
