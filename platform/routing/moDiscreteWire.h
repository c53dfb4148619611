#pragma once
#include "afx/CObject.h"
#include "geom/mgPoint.h"
#include "sketch/sgEntHandle.h"
#include "sketch/suDynamicArray.h"

#include <map>
#include <vector>

class moFabricatedRoute_c;

// The discrete-wire data of a route: bundles whose wires are drawn one by
// one, each on a line of its own in the route sketch. The host keeps the
// bundles' wire data; the stand-in keeps which lines make up each bundle
// and answers the operations that routing through clips calls.
class QMLAPI moDiscreteWire_c : public CObject {
    DECLARE_DYNAMIC(moDiscreteWire_c)
public:
    explicit moDiscreteWire_c(moFabricatedRoute_c* route) : m_route(route) {}
    moFabricatedRoute_c* getRoute() const { return m_route; }

    // A bundle of route sketch lines, by line index; its number from 1.
    int addBundle(const std::vector<int>& lineIndexes);
    int bundleCount() const { return static_cast<int>(m_bundles.size()); }

    // ---- clip operations ----
    // 1 when the line is one of a bundle's lines.
    int isEntityInDiscreteBundle(const sgEntHandle* line) const;
    // The lines of the line's bundle that pass through the clip with it
    // (the line itself first); their number, 0 outside any bundle.
    int getAllTheLinesPassingThroughClipInBundle(const sgEntHandle* line, suDynamicArray<sgEntHandle>* out) const;
    // Before the lines move: notes each line's end points (point index ->
    // position) and its wire (line index -> wire id); answers the wire ids
    // of the lines, in their order. The extra array and the flag are the
    // host's and not used. Logged as "discrete wire data prepared lines <n>".
    std::vector<int> createDiscreteWireDataForRouteThroughClip(const suDynamicArray<sgEntHandle>& lines,
                                                               suDynamicArray<sgEntHandle>* extra,
                                                               std::multimap<int, mgPoint_c>* points,
                                                               std::map<int, int>* wireOfLine, bool);
    // After they moved: the bundle data of the given wires follows the
    // lines; answers the noted points of those wires at their new places.
    // Logged as "discrete wire data finished wires <n>".
    std::map<int, mgPoint_c> postProcessDiscreteWireDataForRouteThroughClip(const suDynamicArray<sgEntHandle>& lines,
                                                                            const std::multimap<int, mgPoint_c>& points,
                                                                            const std::map<int, int>& wireOfLine,
                                                                            const std::vector<int>& wireIds, bool);

private:
    int bundleOf(const sgEntHandle* line) const;
    moFabricatedRoute_c* m_route;  // not owned
    std::vector<std::vector<int>> m_bundles;
};
