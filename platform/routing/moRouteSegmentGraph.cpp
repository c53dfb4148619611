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
#include <set>

namespace {
unsigned long g_builds = 0;
unsigned long g_examined = 0;

long long entityKey(int type, int index) {
    return (static_cast<long long>(type) << 32) | static_cast<unsigned>(index);
}

struct edge_s {
    int type, index, a, b;
    double length;
    unsigned segmentId;  // of the edge's own route property, if any
};
}  // namespace

moRouteSegmentGraph_c::moRouteSegmentGraph_c(const sgSketch* sketch, const moPropertySketchMap_c* map,
                                             const std::set<int>& breakPoints) {
    ++g_builds;
    if (!sketch) return;
    // The edges come in (type, index) order, the order the property map
    // keeps its entries in: one walk of both gives each edge its segment id.
    using propIt = std::map<std::pair<int, int>, moBaseRouteProperty_c*>::const_iterator;
    propIt prop, propEnd;
    if (map) prop = map->propertiesByEntity().begin(), propEnd = map->propertiesByEntity().end();
    std::vector<edge_s> edges;
    int points = 0;
    for (int type = sgEntHandle::typeLine; type <= sgEntHandle::typeSpline; ++type)
        for (int i = 0; i < sketch->slotCount(type); ++i) {
            sgSegmentHandle s(sketch, i, type);
            // Geometry brought in from components (a clip's axis) is no route
            // segment of its own.
            if (!s.isValid() || s.isConstructionGeom() || s.isTempRatsEnt() || s.isExternal(1)) continue;
            edge_s e{type,
                     i,
                     s.getStartPointHandle().getIndex(),
                     s.getEndPointHandle().getIndex(),
                     s.getLength(),
                     moBaseRouteProperty_c::kNoSegment};
            if (map) {
                const std::pair<int, int> key(type, i);
                while (prop != propEnd && prop->first < key) ++prop;
                if (prop != propEnd && prop->first == key && prop->second) e.segmentId = prop->second->routeSegmentId();
            }
            points = std::max({points, e.a + 1, e.b + 1});
            edges.push_back(e);
        }
    // Point -> edges, indexed by the point's sketch index, as one flat table
    // (offsets into a list): the walk's look-ups stay constant and in cache
    // however large the sketch is.
    const size_t pointCount = static_cast<size_t>(points);
    std::vector<size_t> atStart(pointCount + 1, 0);
    for (const edge_s& e : edges)
        for (int p : {e.a, e.b})
            if (p >= 0) ++atStart[static_cast<size_t>(p) + 1];
    for (size_t p = 0; p < pointCount; ++p) atStart[p + 1] += atStart[p];
    std::vector<size_t> atList(atStart.back());
    {
        std::vector<size_t> fill(atStart.begin(), atStart.end() - 1);
        for (size_t e = 0; e < edges.size(); ++e)
            for (int p : {edges[e].a, edges[e].b})
                if (p >= 0) atList[fill[static_cast<size_t>(p)]++] = e;
    }
    auto degree = [&](int p) {
        return p >= 0 && static_cast<size_t>(p) < pointCount
                   ? atStart[static_cast<size_t>(p) + 1] - atStart[static_cast<size_t>(p)]
                   : 0;
    };
    // The other edge at a point of two edges.
    auto otherAt = [&](int p, size_t e) {
        const size_t* two = &atList[atStart[static_cast<size_t>(p)]];
        return two[0] == e ? two[1] : two[0];
    };
    // A chain ends where a point has other than two edges, at a break point
    // the caller names, and at a junction.
    std::vector<char> isBreakPoint(pointCount, 0);
    for (size_t p = 0; p < pointCount; ++p) isBreakPoint[p] = degree(static_cast<int>(p)) != 2;
    for (int p : breakPoints)
        if (p >= 0 && static_cast<size_t>(p) < pointCount) isBreakPoint[static_cast<size_t>(p)] = 1;
    if (map)
        for (const auto& [p, junction] : map->junctionsByPoint())
            if (junction && p >= 0 && static_cast<size_t>(p) < pointCount) isBreakPoint[static_cast<size_t>(p)] = 1;
    auto isBreak = [&](int p) {
        return p < 0 || static_cast<size_t>(p) >= pointCount || isBreakPoint[static_cast<size_t>(p)];
    };
    std::vector<bool> used(edges.size(), false);
    std::vector<bool> seen(edges.size(), false);
    std::vector<size_t> backedOver;
    std::vector<segment_s> chains;
    std::vector<bool> hasId;
    // Walks from point p along edge e until a break point; appends to seg,
    // which keeps the segment id of its first edge that has one.
    auto walk = [&](int p, size_t e, segment_s& seg, bool& withId) {
        for (;;) {
            used[e] = true;
            const edge_s& ed = edges[e];
            int q = ed.a == p ? ed.b : ed.a;
            seg.entities.push_back({ed.type, ed.index});
            seg.length += ed.length;
            seg.to = q;
            if (!withId && ed.segmentId != moBaseRouteProperty_c::kNoSegment) {
                seg.id = ed.segmentId;
                withId = true;
            }
            if (isBreak(q) || q == seg.from) return;
            size_t next = otherAt(q, e);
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
            size_t prev = otherAt(p, cur);
            if (seen[prev] || used[prev]) break;
            cur = prev;
            p = edges[cur].a == p ? edges[cur].b : edges[cur].a;
        }
        for (size_t b : backedOver) seen[b] = false;
        segment_s seg;
        seg.from = p;
        bool withId = false;
        walk(p, cur, seg, withId);
        chains.push_back(std::move(seg));
        hasId.push_back(withId);
    }
    unsigned next = 0;
    for (size_t c = 0; c < chains.size(); ++c)
        if (hasId[c]) next = std::max(next, chains[c].id);
    // A chain cut off from its segment by a break point (a spline drawn on
    // from a segment's end, then parted from it) still carries the
    // segment's id in its properties: the first chain keeps the id, any
    // later one is a segment of its own.
    std::set<unsigned> taken;
    for (size_t c = 0; c < chains.size(); ++c)
        if (hasId[c] && !taken.insert(chains[c].id).second) hasId[c] = false;
    for (size_t c = 0; c < chains.size(); ++c)
        if (!hasId[c]) chains[c].id = ++next;
    m_segments = std::move(chains);
    m_byId.reserve(m_segments.size());
    m_byEntity.reserve(edges.size());
    // Segments at each end point, flat as the edges were.
    m_atStart.assign(pointCount + 1, 0);
    for (const segment_s& seg : m_segments) {
        if (seg.from >= 0) ++m_atStart[static_cast<size_t>(seg.from) + 1];
        if (seg.to >= 0 && seg.to != seg.from) ++m_atStart[static_cast<size_t>(seg.to) + 1];
    }
    for (size_t p = 0; p < pointCount; ++p) m_atStart[p + 1] += m_atStart[p];
    m_atList.assign(m_atStart.back(), 0);
    std::vector<size_t> fill(m_atStart.begin(), m_atStart.end() - 1);
    for (size_t s = 0; s < m_segments.size(); ++s) {
        for (auto& [type, index] : m_segments[s].entities) m_byEntity[entityKey(type, index)] = s;
        m_byId.emplace(m_segments[s].id, s);
        const segment_s& seg = m_segments[s];
        if (seg.from >= 0) m_atList[fill[static_cast<size_t>(seg.from)]++] = s;
        if (seg.to >= 0 && seg.to != seg.from) m_atList[fill[static_cast<size_t>(seg.to)]++] = s;
    }
}

moRouteSegmentGraph_c::pointSegments_s moRouteSegmentGraph_c::segmentsAt(int point) const {
    if (point < 0 || static_cast<size_t>(point) + 1 >= m_atStart.size()) return {nullptr, nullptr};
    const size_t* list = m_atList.data();
    return {list + m_atStart[static_cast<size_t>(point)], list + m_atStart[static_cast<size_t>(point) + 1]};
}

size_t moRouteSegmentGraph_c::pointCount() const {
    return m_atStart.empty() ? 0 : m_atStart.size() - 1;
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
    m_parent.assign(pointCount(), {-1, none});
    std::vector<int> queue;
    for (size_t root = 0; root < pointCount(); ++root) {
        if (segmentsAt(static_cast<int>(root)).empty() || m_parent[root].first >= 0) continue;
        m_parent[root] = {0, none};
        queue.assign(1, static_cast<int>(root));
        for (size_t k = 0; k < queue.size(); ++k) {
            const int p = queue[k];
            const int depth = m_parent[static_cast<size_t>(p)].first;
            for (size_t s : segmentsAt(p)) {
                const segment_s& seg = m_segments[s];
                const int q = seg.from == p ? seg.to : seg.from;
                if (q == p || q < 0 || m_parent[static_cast<size_t>(q)].first >= 0) continue;
                m_parent[static_cast<size_t>(q)] = {depth + 1, s};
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
    auto it = m_byEntity.find(entityKey(type, index));
    return it == m_byEntity.end() ? nullptr : &m_segments[it->second];
}

std::vector<unsigned> moRouteSegmentGraph_c::shortestPath(int fromPoint, int toPoint, double* length) const {
    if (length) *length = 0.0;
    if (fromPoint == toPoint) return {};
    buildTree();
    if (m_treeState == 1) {
        // One way only: climb from the deeper end until both ends meet.
        auto reached = [&](int point) {
            return point >= 0 && static_cast<size_t>(point) < m_parent.size() &&
                   m_parent[static_cast<size_t>(point)].first >= 0;
        };
        if (!reached(fromPoint) || !reached(toPoint)) return {};
        std::vector<unsigned> up, down;
        double total = 0.0;
        int p = fromPoint, q = toPoint;
        auto climb = [&](int& point, std::vector<unsigned>& out) {
            const auto& [depth, s] = m_parent[static_cast<size_t>(point)];
            if (depth == 0) return false;
            ++g_examined;
            const segment_s& seg = m_segments[s];
            out.push_back(seg.id);
            total += seg.length;
            point = seg.from == point ? seg.to : seg.from;
            return true;
        };
        while (p != q) {
            const int dp = m_parent[static_cast<size_t>(p)].first, dq = m_parent[static_cast<size_t>(q)].first;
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
        for (size_t s : segmentsAt(p)) {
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
    // Union-find over the points' sketch indexes; a segment with an end at
    // no point closes nothing.
    std::vector<int> parent(pointCount());
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&](int p) {
        while (parent[static_cast<size_t>(p)] != p) {
            parent[static_cast<size_t>(p)] = parent[static_cast<size_t>(parent[static_cast<size_t>(p)])];
            p = parent[static_cast<size_t>(p)];
        }
        return p;
    };
    for (auto& s : m_segments) {
        if (s.from < 0 || s.to < 0) continue;
        int a = root(s.from), b = root(s.to);
        if (a == b) return 1;
        parent[static_cast<size_t>(a)] = b;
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
