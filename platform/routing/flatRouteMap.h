#pragma once
#include "qmlexport.h"
#include "sketch/sgEntHandle.h"

#include <cstddef>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class moComponent_c;
class moFabricatedRoute_c;
class sgSketch;

// The map of a flattened route's layout: each route segment laid out flat
// between two point ids of the flat sketch, the fittings that join points
// of the layout, and the components (clips, fittings) along each segment.
// Walks over it find the segments connected to a point.
class QMLAPI flatRouteMap_c {
public:
    struct routeSeg2D_s {
        unsigned id = 0;
        int startPoint = -1;
        int endPoint = -1;
        std::vector<std::pair<int, int>> entities;  // 2D entities (type, index), in path order
    };
    static constexpr unsigned kNoSegment = ~0u;

    // Adds (or replaces) the 2D route segment of a route segment id.
    void addRouteSeg2D(const routeSeg2D_s& seg);
    // The 2D route segment of an id, or null.
    const routeSeg2D_s* getRouteSeg2DfromRsegID(unsigned id) const;
    // Route segment id of a 2D entity; kNoSegment when no segment holds it.
    unsigned getRouteSegID(const std::pair<int, int>& entity) const;
    size_t segmentCount() const { return m_segs.size(); }

    // A fitting of the layout joins the points it sits on.
    void addFitting(moComponent_c* fitting, const std::vector<int>& points);
    // A component along a route segment (a clip it passes through, a
    // fitting at one of its ends).
    void addConnectedComponent(unsigned segId, moComponent_c* comp);
    std::vector<moComponent_c*> getConnectedComponentsList(unsigned segId) const;
    std::vector<unsigned> getRouteSegsOfComponent(const moComponent_c* comp) const;

    // Every route segment reachable from the point through 2D route segments
    // and fittings, appended to out once each. The int is the host's (-1).
    void getAllRouteSegsConnectedToPointIndexUsing2DrouteSegsNFittings(int point, std::vector<unsigned>& out,
                                                                       int) const;
    // The same for a discrete bundle: visited maps each point reached to the
    // segments met there; sharing it between calls keeps a second call from
    // walking what the first walked.
    void getAllRouteSegsConnectedToPointIndexUsing2DrouteSegsNFittings(
        int point, std::vector<unsigned>& out, std::unordered_map<unsigned, std::unordered_set<unsigned>>& visited,
        moFabricatedRoute_c* route) const;

    // What a move or copy of the segment takes along: the entities of every
    // route segment connected to either end of it (itself included), then
    // the end points of those segments that are not construction geometry,
    // each once. A segment inside a discrete bundle walks with one shared
    // record of the points visited. Empty for an unknown segment.
    std::vector<sgEntHandle> getMoveCopyEntities(sgSketch* sketch, unsigned segId, bool discrete,
                                                 moFabricatedRoute_c* route) const;

private:
    std::unordered_map<unsigned, routeSeg2D_s> m_segs;
    std::map<std::pair<int, int>, unsigned> m_entitySeg;
    std::unordered_map<int, std::vector<unsigned>> m_pointSegs;
    std::unordered_map<int, std::vector<int>> m_pointPoints;  // joined by fittings
    std::unordered_map<unsigned, std::vector<moComponent_c*>> m_segComps;
};
