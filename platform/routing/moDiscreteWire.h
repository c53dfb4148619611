#pragma once
#include "afx/CString.h"
#include "com/comBase.h"
#include "geom/mgPoint.h"
#include "geom/mgVector.h"
#include "qmlexport.h"
#include "sketch/sgEntHandle.h"
#include "sketch/suDynamicArray.h"

#include <list>
#include <map>
#include <vector>

class moFabricatedRoute_c;
class sgPointHandle;
class sgSplineHandle;
class suObList;

// Discrete-wire data of an electrical route: which route sketch points are
// the stub ends of which cable, where splices stand, and the bundles of
// discrete wires made between two trunk ends. The route model owns it
// (moFabricatedRoute_c::getDiscreteWire).
class QMLAPI moDiscreteWire_c {
public:
    // For each cable id (0: connections without a cable) an ordered map
    // from a key to the stub end point ids of that cable.
    using stubLists_t = std::map<double, std::list<int>>;
    using cableIdMap_t = std::map<int, stubLists_t>;

    // One bundle of discrete wires: the spline between its two trunk ends
    // and the wires it carries, each a (from, to) pair of point ids.
    struct bundle_s {
        int spline = -1;
        int trunkEnd[2] = {-1, -1};
        std::vector<std::pair<int, int>> wires;
    };

    explicit moDiscreteWire_c(moFabricatedRoute_c* route) : m_route(route) {}

    // The cable-id map, built from the route's wire list on first read:
    // every wire of cable 0 is a stub list of its own (key: its place in the
    // list), every other cable gathers the end points of all its wires in
    // one list (key 0). A wire whose ends are not both on the route is left
    // out.
    const cableIdMap_t& getCableIdToStubEndPointIndexMap();
    void setCableIdToStubEndPointIndexMap(const cableIdMap_t& map);
    // The cable a wire of the from-to list belongs to (0 unless set).
    void setCableOfWire(const CString& wireName, int cableId);
    int getCableOfWire(const CString& wireName) const;

    // Splice fitting (a splice junction of the route) at the point.
    int checkIfSpliceFittingExistAtpoint(const sgPointHandle* point) const;
    // 1 when every valid spline of the list has a splice at one of its ends
    // (0 for a list without one).
    int allSelectedSegmentsAreConnectedToSplice(suObList& splines) const;
    // Takes the splines with a splice at an end off the list (their handles
    // are freed).
    void removeSpliceSegments(suObList& splines) const;
    // Files the spline under the given point's id: the splines that run from
    // one splice (or stub end) go together.
    void getStubEndPointsAndConnectedSplines(const sgSplineHandle* spline, const sgPointHandle* point,
                                             std::map<int, std::list<int>>& out) const;
    // The bundle ids along a bundle spline with their points: its start
    // (bundle end 0) and its end (bundle end 1); for a spline that passes or
    // ends at a recorded bundle's end, that bundle's two ends.
    std::vector<std::pair<int, std::vector<int>>> getStartAndEndBundleIdsAndAssociatedPoints(
        const sgSplineHandle* spline) const;
    // Splices on a bundle spline: the host's splice components are brought
    // onto the spline; the stand-in records the spline (and logs it).
    void postProcessForSpliceComponents(const sgSplineHandle* spline);
    // The bundle splines handed to postProcessForSpliceComponents, in order.
    const std::vector<int>& splicesProcessedOn() const { return m_spliceProcessed; }

    // Makes the bundle spline from trunk end a to trunk end b, leaving a
    // along dirA and arriving at b against dirB, and records the wires of
    // the pairs on it; each wire gets a spline from its from-end into a and
    // one from b to its to-end, tangent to the stub lines and the bundle. Null when a trunk end is not a valid point or
    // the sketch refuses the spline. The bundle stays recorded; the answer is a copy the caller frees.
    bundle_s* createBundle(const sgPointHandle& a, const sgPointHandle& b, const mgVector_c& dirA,
                           const mgVector_c& dirB, const std::vector<std::pair<int, int>>& wires);
    const std::vector<bundle_s>& bundles() const { return m_bundles; }
    // 1 when the entity is the spline of a recorded bundle.
    int isSplineInBundle(const sgEntHandle* entity) const;

    // ---- discrete wires drawn line by line (routing through clips) ----
    // A bundle whose wires are each a line of their own in the route sketch,
    // by line index; its number from 1.
    int addLineBundle(const std::vector<int>& lineIndexes);
    const std::vector<std::vector<int>>& lineBundles() const { return m_lineBundles; }
    // The bundles a document recorded (spline bundles and line bundles),
    // in place of those held; the sketch is not touched.
    void restoreBundles(const std::vector<bundle_s>& bundles, const std::vector<std::vector<int>>& lineBundles) {
        m_bundles = bundles;
        m_lineBundles = lineBundles;
    }
    // The lines of the line's bundle that pass through the clip with it
    // (the line itself first); their number, 0 outside any bundle.
    int getAllTheLinesPassingThroughClipInBundle(const sgEntHandle* line, suDynamicArray<sgEntHandle>* out) const;
    // Splits the bundle spline the entity is at its junction nearest the
    // position: an inner defining point of the spline that another segment
    // meets. The spline ends there, a new spline runs on to the old trunk
    // end, and both are recorded as bundles carrying the bundle's wires
    // (logged "discrete bundle <index> split at point <point> into
    // <new index>"). 1 when it was split, 0 when nothing changed (the caller
    // then takes the wire data for routing through a clip); a bundle spline
    // without a junction is logged as "discrete bundle <index> has no
    // junction to split at".
    int splitAllEntitiesInBundleAtJunctionPoint(const sgEntHandle* entity, const mgPoint_c& position);
    // Before the lines move: notes each line's end points (point index ->
    // position) and the wire point at each of them (sketch point index ->
    // wire point index; a wire point of a line is known by the line's
    // index), and keeps each line's wire; answers the wire ids of the lines,
    // in their order. The extra array and the flag are the host's and not
    // used. Logged as "discrete wire data prepared lines <n>".
    std::vector<int> createDiscreteWireDataForRouteThroughClip(const suDynamicArray<sgEntHandle>& lines,
                                                               suDynamicArray<sgEntHandle>* extra,
                                                               std::multimap<int, mgPoint_c>* points,
                                                               std::map<int, int>* wirePointOfPoint, bool);
    // After they moved: the bundle data of the given wires follows the
    // lines; answers the noted points of those wires at their new places.
    // Logged as "discrete wire data finished wires <n>".
    std::map<int, mgPoint_c> postProcessDiscreteWireDataForRouteThroughClip(const suDynamicArray<sgEntHandle>& lines,
                                                                            const std::multimap<int, mgPoint_c>& points,
                                                                            const std::map<int, int>& wirePointOfPoint,
                                                                            const std::vector<int>& wireIds, bool);
    // 1 when the entity is a bundle spline or one of a line bundle's lines.
    int isEntityInDiscreteBundle(const sgEntHandle* entity) const;
    // Takes the wire routed on the entity out of its discrete bundle: the
    // wire's own stub list; 1 when one was taken out. Logged as "wire
    // removed from discrete bundle <entity id>".
    int removeWireFromDiscreteBundle(const sgEntHandle* entity);

    // ---- automation and unhooking ----
    // Wire data handed in by the programming interface (two variants, kept
    // as they come); their number so far. Logged as "discrete wire data added".
    void AddDiscreteWireDataInMapForElectrical(VARIANT* first, VARIANT* second);
    int addedWireDataCount() const { return m_addedWireData; }
    // The bundle id of a wire point (its line bundle's number, from 1), -1
    // for a point of no bundle.
    int getBundleIDFromPointIndex(int wirePointIndex) const;
    // After lines of a bundle left a clip: the bundle data follows.
    // Logged as "discrete wire data unhooked <start> <end>".
    void postProcessDiscreteWireDataForUnhookFromClip(int startBundleId, int endBundleId);

private:
    moFabricatedRoute_c* m_route;  // not owned
    cableIdMap_t m_cables;
    bool m_cablesBuilt = false;
    std::map<std::wstring, int> m_cableOfWire;
    std::vector<bundle_s> m_bundles;
    std::vector<int> m_spliceProcessed;
    int lineBundleOf(const sgEntHandle* line) const;
    std::vector<std::vector<int>> m_lineBundles;
    int m_addedWireData = 0;
    // The wire of each line the last preparation noted (line index -> wire id).
    std::map<int, int> m_preparedWireOfLine;
};
