/*
 * Keeps several indexes over one flat layout (segment to data, entity to segment, point to
 * segments, point to points, segment to components) and walks them. addRouteSeg2D fills the first
 * three together, so an id listed at a point can be found among the segments. The walks go from
 * point to point, over segments and over the joins that addFitting records. getMoveCopyEntities
 * walks from both ends of a picked segment and turns what it reached into sketch handles, so
 * segments and fittings have to be added before it is called.
 */
#include "routing/flatRouteMap.h"

#include <algorithm>
#include <unordered_set>

void flatRouteMap_c::addRouteSeg2D(const routeSeg2D_s& seg) {
    // A replaced segment first leaves the entity and point indexes; otherwise its former points
    // would still lead a walk to it. Its component list and the fitting joins are not touched.
    if (auto it = m_segs.find(seg.id); it != m_segs.end()) {
        for (const auto& e : it->second.entities) m_entitySeg.erase(e);
        for (int p : {it->second.startPoint, it->second.endPoint}) std::erase(m_pointSegs[p], seg.id);
    }
    m_segs[seg.id] = seg;
    for (const auto& e : seg.entities) m_entitySeg[e] = seg.id;
    m_pointSegs[seg.startPoint].push_back(seg.id);
    // A closed segment that starts and ends at one point is listed there once, not twice.
    if (seg.endPoint != seg.startPoint) m_pointSegs[seg.endPoint].push_back(seg.id);
}

const flatRouteMap_c::routeSeg2D_s* flatRouteMap_c::getRouteSeg2DfromRsegID(unsigned id) const {
    auto it = m_segs.find(id);
    return it == m_segs.end() ? nullptr : &it->second;
}

unsigned flatRouteMap_c::getRouteSegID(const std::pair<int, int>& entity) const {
    auto it = m_entitySeg.find(entity);
    return it == m_entitySeg.end() ? kNoSegment : it->second;
}

// Links each point to each other one in both directions: points 4, 7 and 9 give six links, so a
// walk can enter the fitting at any of them. One point alone gives no link. The component itself
// is not recorded here.
void flatRouteMap_c::addFitting(moComponent_c*, const std::vector<int>& points) {
    for (size_t i = 0; i < points.size(); ++i)
        for (size_t j = 0; j < points.size(); ++j)
            if (i != j) m_pointPoints[points[i]].push_back(points[j]);
}

void flatRouteMap_c::addConnectedComponent(unsigned segId, moComponent_c* comp) {
    auto& list = m_segComps[segId];
    if (std::find(list.begin(), list.end(), comp) == list.end()) list.push_back(comp);
}

std::vector<moComponent_c*> flatRouteMap_c::getConnectedComponentsList(unsigned segId) const {
    auto it = m_segComps.find(segId);
    return it == m_segComps.end() ? std::vector<moComponent_c*>{} : it->second;
}

std::vector<unsigned> flatRouteMap_c::getRouteSegsOfComponent(const moComponent_c* comp) const {
    std::vector<unsigned> out;
    for (const auto& [id, comps] : m_segComps)
        if (std::find(comps.begin(), comps.end(), comp) != comps.end()) out.push_back(id);
    // The hash map has no fixed order; sorting makes the result the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

void flatRouteMap_c::getAllRouteSegsConnectedToPointIndexUsing2DrouteSegsNFittings(int point,
                                                                                   std::vector<unsigned>& out,
                                                                                   int) const {
    std::unordered_map<unsigned, std::unordered_set<unsigned>> visited;
    getAllRouteSegsConnectedToPointIndexUsing2DrouteSegsNFittings(point, out, visited, nullptr);
}

void flatRouteMap_c::getAllRouteSegsConnectedToPointIndexUsing2DrouteSegsNFittings(
    int point, std::vector<unsigned>& out, std::unordered_map<unsigned, std::unordered_set<unsigned>>& visited,
    moFabricatedRoute_c*) const {
    // Segments already in out are not added again (a walk from the other end
    // of the picked segment meets them).
    std::unordered_set<unsigned> taken(out.begin(), out.end());
    // An explicit stack instead of recursion, so a long route can't exhaust the call stack.
    std::vector<int> stack;
    auto reach = [&](int p) {
        // The emplace succeeds only for a point not yet in visited, so each point is pushed at
        // most once and loops in the layout end.
        if (visited.emplace(static_cast<unsigned>(p), std::unordered_set<unsigned>{}).second) stack.push_back(p);
    };
    reach(point);
    while (!stack.empty()) {
        int p = stack.back();
        stack.pop_back();
        if (auto it = m_pointSegs.find(p); it != m_pointSegs.end())
            for (unsigned id : it->second) {
                visited[static_cast<unsigned>(p)].insert(id);
                if (taken.insert(id).second) out.push_back(id);
                const routeSeg2D_s& s = m_segs.at(id);
                reach(s.startPoint);
                reach(s.endPoint);
            }
        if (auto it = m_pointPoints.find(p); it != m_pointPoints.end())
            for (int q : it->second) reach(q);
    }
}

std::vector<sgEntHandle> flatRouteMap_c::getMoveCopyEntities(sgSketch* sketch, unsigned segId, bool discrete,
                                                             moFabricatedRoute_c* route) const {
    std::vector<sgEntHandle> out;
    const routeSeg2D_s* picked = getRouteSeg2DfromRsegID(segId);
    if (!picked || !sketch) return out;
    std::vector<unsigned> segs;
    if (discrete) {
        std::unordered_map<unsigned, std::unordered_set<unsigned>> visited;
        // The first walk crosses the picked segment and so records its end point too; the second
        // then finds that point visited and adds nothing. Without the shared record, the second
        // walk goes over the same points again, and only the check against segs keeps out
        // duplicates.
        getAllRouteSegsConnectedToPointIndexUsing2DrouteSegsNFittings(picked->startPoint, segs, visited, route);
        getAllRouteSegsConnectedToPointIndexUsing2DrouteSegsNFittings(picked->endPoint, segs, visited, route);
    } else {
        getAllRouteSegsConnectedToPointIndexUsing2DrouteSegsNFittings(picked->startPoint, segs, -1);
        getAllRouteSegsConnectedToPointIndexUsing2DrouteSegsNFittings(picked->endPoint, segs, -1);
    }
    std::vector<int> points;
    for (unsigned id : segs) {
        const routeSeg2D_s& s = m_segs.at(id);
        for (const auto& [type, index] : s.entities) out.emplace_back(sketch, index, type);
        points.push_back(s.startPoint);
        points.push_back(s.endPoint);
    }
    std::unordered_set<int> seen;
    for (int p : points) {
        // Neighbouring segments share end points, hence the set. A negative id is a point never
        // set, as in a default routeSeg2D_s.
        if (p < 0 || !seen.insert(p).second) continue;
        sgEntHandle point(sketch, p, sgEntHandle::typePoint);
        if (point.isValid() && !point.isConstructionGeom()) out.push_back(point);
    }
    return out;
}
