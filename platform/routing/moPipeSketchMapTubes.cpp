// Tube chains of the pipe sketch map.
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSketchMap.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteType.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"

#include <map>

namespace {
// The type belongs in the key because each kind numbers its slots from 0.
std::pair<int, int> key(const sgEntHandle& h) {
    return {h.getType(), h.getIndex()};
}

// Segments a tube runs over: route geometry of every kind but piping.
bool isTubeSegment(moFabricatedRoute_c* route, const sgEntHandle& h) {
    if (!h.isSegment() || h.isConstructionGeom() || h.isExternal(1)) return false;
    // Sloped pipes are made over chains like tubes.
    return route->getRouteTypeForSketchEntity(&h) != moRoutePiping || moPipeSketchMap_c::isSlopedLine(route, h);
}
}  // namespace

void moPipeSketchMap_c::registerTube(const moFabRouteTubeRef_c* tube) {
    if (tube)
        for (const sgEntHandle& h : tube->getTubeSegments()) m_tubeSegments.insert(key(h));
}

int moPipeSketchMap_c::isTubeRegistered(const sgEntHandle* seg) const {
    return seg && m_tubeSegments.count(key(*seg)) ? 1 : 0;
}

// Gathers the tube segments, files them by end point and walks from one to the next. With a from
// point 1 to 2, b from 2 to 3, c from 3 to 4 and a fitting on point 3, the chains are [a, b] and
// [c].
std::vector<std::vector<sgEntHandle>> moPipeSketchMap_c::tubeChains(moFabricatedRoute_c* route) {
    std::vector<std::vector<sgEntHandle>> chains;
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    if (!sk) return chains;
    std::vector<sgSegmentHandle> segs;
    for (int type = sgEntHandle::typeLine; type <= sgEntHandle::typeSpline; ++type)
        for (int i = 0; i < sk->slotCount(type); ++i) {
            sgSegmentHandle s(sk, i, type);
            if (isTubeSegment(route, s)) segs.push_back(s);
        }
    // Segments at each point; a chain goes on through a point that joins
    // exactly two of them and holds no fitting or junction.
    std::map<int, std::vector<size_t>> atPoint;
    // A segment that starts and ends on the same point is filed there twice. A lone closed spline
    // therefore meets itself in the walk, where `used` ends it.
    for (size_t i = 0; i < segs.size(); ++i) {
        atPoint[segs[i].getStartPointHandle().getIndex()].push_back(i);
        atPoint[segs[i].getEndPointHandle().getIndex()].push_back(i);
    }
    moPropertySketchMap_c* props = route->getPropertySketchMap();
    auto passes = [&](int point) {
        // One segment here means a free end, three or more a branch. The walk relies on this test,
        // as it reads exactly two entries at a point that passes.
        if (atPoint[point].size() != 2) return false;
        sgPointHandle pt(sk, point);
        if (route->findFitting(&pt, 1)) return false;
        return !(props && (props->getJunction(point) || props->getInlineFitting(point)));
    };
    std::vector<bool> used(segs.size(), false);
    // `from` is the end of the first segment that the walk leaves behind; it sets the direction
    // and so the path order of the chain.
    auto walk = [&](size_t first, int from) {
        std::vector<sgEntHandle> chain;
        size_t cur = first;
        int at = from;
        // In a loop every point passes, so only coming back to a used segment stops the walk.
        while (!used[cur]) {
            used[cur] = true;
            chain.push_back(segs[cur]);
            int s = segs[cur].getStartPointHandle().getIndex(), e = segs[cur].getEndPointHandle().getIndex();
            int next = s == at ? e : s;
            if (!passes(next)) break;
            const std::vector<size_t>& two = atPoint[next];
            // Of the two segments at the point, goes on with the one it did not come from.
            cur = two[0] == cur ? two[1] : two[0];
            at = next;
        }
        chains.push_back(chain);
    };
    // Open chains from their ends first, in sketch order; what is left are loops.
    for (size_t i = 0; i < segs.size(); ++i) {
        if (used[i]) continue;
        int s = segs[i].getStartPointHandle().getIndex(), e = segs[i].getEndPointHandle().getIndex();
        // A segment with no stopping end is left for now. Starting in the middle would split an
        // open chain: from b in a-b-c the walk would give [b, c] and leave [a] on its own.
        if (!passes(s)) walk(i, s);
        else if (!passes(e)) walk(i, e);
    }
    for (size_t i = 0; i < segs.size(); ++i)
        if (!used[i]) walk(i, segs[i].getStartPointHandle().getIndex());
    return chains;
}

int moPipeSketchMap_c::getModifiedTubeSegments(moFabricatedRoute_c* route, const moFabRouteTubeRef_c* tube, int) const {
    // No tube, or one without segments, counts as modified, and so does a tube whose first segment
    // is in no chain any more.
    if (!tube || tube->getTubeSegments().empty()) return 1;
    const sgEntHandle& first = tube->getTubeSegments().front();
    for (const std::vector<sgEntHandle>& chain : tubeChains(route)) {
        bool holds = false;
        for (const sgEntHandle& h : chain) holds = holds || h == first;
        if (!holds) continue;
        // The sizes must agree because the test below only looks for the tube's segments in the
        // chain: a tube of a and b would pass it even after the chain had grown to a, b and c.
        // Order is not compared, so a tube listed in the opposite direction is not modified for
        // that.
        if (chain.size() != tube->getTubeSegments().size()) return 1;
        for (const sgEntHandle& h : tube->getTubeSegments()) {
            bool in = false;
            for (const sgEntHandle& c : chain) in = in || c == h;
            if (!in) return 1;
        }
        // The segments are the same ones, so only a difference in signature can still tell that
        // the tube is out of date.
        return tube->segmentSignature() != tube->getSegmentSignature() ? 1 : 0;
    }
    return 1;
}

int moPipeSketchMap_c::getUnusedTubeSegments(moFabricatedRoute_c* route, std::vector<std::vector<sgEntHandle>>* out,
                                             int) const {
    if (!out) return 0;
    int n = 0;
    for (std::vector<sgEntHandle>& chain : tubeChains(route)) {
        std::vector<sgEntHandle> unused;
        // Segments already taken are left out and the others keep their path order: with a
        // registered, a-b-c is handed on as [b, c]. The count is of chains, not of segments.
        for (const sgEntHandle& h : chain)
            if (!isTubeRegistered(&h)) unused.push_back(h);
        if (unused.empty()) continue;
        out->push_back(unused);
        ++n;
    }
    return n;
}
