#pragma once
#include "afx/CObject.h"
#include "sketch/sgEntHandle.h"
#include <set>
#include <utility>
#include <vector>

class moFabricatedRoute_c;
class moFabRouteTubeRef_c;

// The segments, pipes, tubes and elbow arcs of a route for one rebuild,
// built over the route sketch by the rebuild.
class QMLAPI moPipeSketchMap_c : public CObject {
    DECLARE_DYNAMIC(moPipeSketchMap_c)
public:
    explicit moPipeSketchMap_c(moFabricatedRoute_c* route) : m_route(route) {}
    moFabricatedRoute_c* route() const { return m_route; }

    // ---- tubes ----
    // The tube's segments are taken by it for this rebuild.
    void registerTube(const moFabRouteTubeRef_c* tube);
    void removeTube(const sgEntHandle* seg);
    int isTubeRegistered(const sgEntHandle* seg) const;
    // 1 when the tube's segments no longer form the chain the route has
    // there, or their geometry changed since the tube was last brought up
    // to date. The int is the route's setting, handed on and not used.
    int getModifiedTubeSegments(moFabricatedRoute_c* route, const moFabRouteTubeRef_c* tube, int) const;
    // Chains of tube segments that no tube has taken, each in path order;
    // chains end at fittings, junctions and branch points. Answers the count.
    int getUnusedTubeSegments(moFabricatedRoute_c* route, std::vector<std::vector<sgEntHandle>>* out, int) const;
    // Every chain of tube segments of the route, registered or not.
    static std::vector<std::vector<sgEntHandle>> tubeChains(moFabricatedRoute_c* route);

private:
    moFabricatedRoute_c* m_route;
    std::set<std::pair<int, int>> m_tubeSegments;  // (type, index)
};
