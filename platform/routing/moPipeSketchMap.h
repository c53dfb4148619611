#pragma once
#include "afx/CObject.h"
#include "sketch/sgEntHandle.h"

#include <set>
#include <utility>
#include <vector>

class moFabricatedRoute_c;
class moFabRouteTubeRef_c;
class sgArcHandle;
class sgLineHandle;
class sgSegmentHandle;

// The lines and arcs of a route sketch for one rebuild: which line already
// has its pipe, which arc its elbow or a formed bend, and which arc was left
// with no bend treatment. Built over the route's sketch by the rebuild; the
// steps register what they keep and ask for what is still unused.
class QMLAPI moPipeSketchMap_c : public CObject {
    DECLARE_DYNAMIC(moPipeSketchMap_c)
public:
    explicit moPipeSketchMap_c(moFabricatedRoute_c* route) : m_route(route) {}
    moFabricatedRoute_c* route() const { return m_route; }

    void registerPipe(const sgLineHandle* line);
    void removePipe(const sgLineHandle* line);
    int isPipeRegistered(const sgEntHandle* line) const;
    void registerElbow(const sgArcHandle* arc);
    int isElbowRegistered(const sgEntHandle* arc) const;
    void addFormBendSegment(const sgEntHandle* arc);
    int isFormBendSegment(const sgEntHandle* seg) const;
    void registerUnknownBendTreatment(const sgArcHandle* arc);
    int isUnknownBendTreatment(const sgEntHandle* arc) const;
    void removeTube(const sgEntHandle* seg);

    // A route line with a slope, or split off a sloped one: its pipe is a
    // sloped pipe over a chain, made as tubes are.
    static int isSlopedLine(const moFabricatedRoute_c* route, const sgEntHandle& h);
    // Route lines of the sketch (permanent, valid, neither external nor
    // construction, not sloped) that have no pipe, in sketch order. The int and the
    // double are the route's settings, handed on and not used.
    int getUnusedPipeLines(moFabricatedRoute_c* route, std::vector<sgLineHandle>* out, int = 0, double = 0.0) const;
    // Route arcs that have neither an elbow nor a formed bend, in sketch order.
    int getUnusedElbowArcs(moFabricatedRoute_c* route, std::vector<sgArcHandle>* out) const;
    // Every route line, arc and spline of the sketch, in sketch order.
    int getAllSegments(moFabricatedRoute_c* route, int, std::vector<sgSegmentHandle>* out) const;

    // ---- tubes ----
    // The tube's segments are taken by it for this rebuild.
    void registerTube(const moFabRouteTubeRef_c* tube);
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
    std::set<int> m_pipes;   // line indexes
    std::set<int> m_elbows;  // arc indexes
    std::set<int> m_formBends;
    std::set<int> m_unknown;
    std::set<std::pair<int, int>> m_tubeSegments;  // (type, index)
};
