#pragma once
#include "qmlexport.h"

#include <cstddef>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

class moFabricatedRoute_c;
class moPropertySketchMap_c;
class sgSketch;
class utStatus_c;

// The route segments of a route sketch: chains of route entities (lines,
// arcs and splines that are neither construction geometry nor temporary
// preview geometry) between
// branch points, free ends, junctions and the points the caller names as
// breaks (connector points). A segment keeps the route segment id of the
// first of its entities that has one in the property map; the others are
// numbered on from the largest id in use, in sketch order, so the ids stay
// the same while the sketch does.
class QMLAPI moRouteSegmentGraph_c {
public:
    struct segment_s {
        unsigned id = 0;
        std::vector<std::pair<int, int>> entities;  // (type, index) from `from` to `to`
        int from = -1;                              // sketch point index at each end
        int to = -1;
        double length = 0.0;  // metres, along the entities
    };

    moRouteSegmentGraph_c(const sgSketch* sketch, const moPropertySketchMap_c* map,
                          const std::set<int>& breakPoints = {});
    // The segments of a route: its sketch, its property map, its connectors
    // as breaks (empty for a null route).
    static moRouteSegmentGraph_c ofRoute(const moFabricatedRoute_c* route);

    const std::vector<segment_s>& segments() const { return m_segments; }
    const segment_s* find(unsigned id) const;
    // The segment that holds the entity, or null.
    const segment_s* findByEntity(int type, int index) const;
    // The segments, in order, of the shortest way between two sketch points;
    // empty when the points are not joined (or are the same point). In a
    // route without loops the way is walked up the route's tree, so a call
    // costs the length of the way, not the size of the route.
    std::vector<unsigned> shortestPath(int fromPoint, int toPoint, double* length = nullptr) const;
    // 1 when the segments close a loop.
    int hasLoop() const;
    // The segment's entity first in sketch order (lines, then arcs, then
    // splines, each by index): the entity whose property the segment shows.
    // (-1, -1) for an unknown id.
    std::pair<int, int> firstEntityInSketchOrder(unsigned id) const;

    // Work counters of this process: graphs built, and segments looked at
    // by way searches. Callers that must not grow with the route check them.
    static unsigned long builds();
    static unsigned long segmentsExamined();

private:
    // Segment indexes at each end point, by the point's sketch index (flat
    // tables: a way's look-ups stay in cache however large the route); the
    // tree (parent segment and depth of each point from a root per connected
    // part, depth -1 for a point no segment ends at) made on the first way
    // search of a route without loops.
    void buildTree() const;
    struct pointSegments_s {
        const size_t* first;
        const size_t* last;
        const size_t* begin() const { return first; }
        const size_t* end() const { return last; }
        bool empty() const { return first == last; }
    };
    pointSegments_s segmentsAt(int point) const;
    size_t pointCount() const;
    std::vector<segment_s> m_segments;
    std::unordered_map<long long, size_t> m_byEntity;  // type << 32 | index
    std::unordered_map<unsigned, size_t> m_byId;
    std::vector<size_t> m_atStart;  // point -> first of its entries in m_atList; one more at the end
    std::vector<size_t> m_atList;
    mutable int m_treeState = 0;                           // 0 not made, 1 made, 2 the route has a loop
    mutable std::vector<std::pair<int, size_t>> m_parent;  // point -> (depth, segment to its parent)
};
