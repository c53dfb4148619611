#pragma once
#include "geom/mgPoint.h"
#include "geom/mgVector.h"
#include "qmlexport.h"
#include "sketch/sgPointHandle.h"
#include "sketch/suDynamicArray.h"

#include <utility>
#include <vector>

class moDiscreteWire_c;
class moFabricatedRoute_c;
class rtuiRouteCompRatsData_c;
class sgEntHandle;
class sgLineHandle;
class sgSegmentHandle;
class sgSketch;
class sgSplineHandle;
class suObList;
class uiAssemblyDoc_c;
class uiAutoRouteGenerator;
class uiDvePage_c;
class uiRouteFab_c;

// Guidelines: temporary construction splines of the route sketch between
// points still to be joined, flagged as such (sgEntHandle::setTempRatsEnt).
// This object draws, deletes and converts them for one auto-route command,
// and merges or joins them into bundles. Its kind follows the route type:
// rtuiPnIDGuidelines_c for tubing and piping, rtuiFromToGuidelines_c for
// every other route.
class QMLAPI rtuiRouteCompRats_c {
public:
    // A pair of heap point handles (from, to); drawGuidelines frees them.
    using pair_t = std::pair<sgPointHandle*, sgPointHandle*>;

    // The kind for the route document's route type; null without one.
    static rtuiRouteCompRats_c* getRouteCompRats(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc,
                                                 uiDvePage_c* page, rtuiRouteCompRatsData_c* data);
    rtuiRouteCompRats_c(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc, uiDvePage_c* page,
                        rtuiRouteCompRatsData_c* data);
    // Virtual: the command deletes the object through this class while two
    // kinds exist.
    virtual ~rtuiRouteCompRats_c();
    rtuiRouteCompRats_c(const rtuiRouteCompRats_c&) = delete;
    rtuiRouteCompRats_c& operator=(const rtuiRouteCompRats_c&) = delete;

    // ---- virtual operations, in table order ----
    // The pairs of the fitting-movement list.
    virtual void showGuidelines();
    // Every permanent construction spline flagged as guideline goes.
    virtual void deleteGuidelines();
    virtual int convertToRoute(suObList& guidelines, int routeType);
    // 0 for an empty list or without a route document, else 1.
    virtual int mergeToBundle(suObList& guidelines, int mode, bool wireFlag);
    // 1 joined; 0 without a route document or when a guideline is joined
    // already (the caller rolls back).
    virtual int joinToBundle(suObList& guidelines, sgEntHandle* picked, const mgPoint_c& pickedAt);
    virtual int shouldReshowGuidelines();

    // ---- drawing ----
    // Draws the pairs (length filter, already joined, colours) and frees them.
    void drawGuidelines(std::vector<pair_t*>& pairs);
    // A new heap spline handle from `from` to `to`, tangent to the geometry
    // at both ends, or null.
    sgSplineHandle* createGuidelineSpline(sgLineHandle* routeLine, sgPointHandle* from, sgPointHandle* to, int options,
                                          int useGivenLine, int* outSplineIndex);
    // False only when both radii are non-zero and differ.
    bool radiiMatch(const sgPointHandle* a, const sgPointHandle* b) const;

    // ---- bundle merge ----
    int mergeGuidelinesToBundle(suObList& guidelines);
    int groupGuidelineEnds(suObList& guidelines, std::vector<sgEntHandle>& lines, std::vector<sgPointHandle*>& z,
                           std::vector<sgPointHandle*>& y, int relaxed);
    int createBundleTrunk(std::vector<sgPointHandle*>& nearGroup, std::vector<sgPointHandle*>& farGroup,
                          sgPointHandle& start, sgPointHandle& end, sgLineHandle& trunk,
                          std::vector<sgSplineHandle*>* newSegments);
    void getGroupCentre(std::vector<sgPointHandle*>& group, mgPoint_c& centre, mgVector_c& v1, mgVector_c& v2);
    void getGroupSize(std::vector<sgPointHandle*>& group, double& size);
    double getFromToWireSize(sgLineHandle* line);
    int collectSelectedPathLines();
    void orderPathPoints(const mgPoint_c& nearPoint);
    // A spline from target to point, tangent to the segment at the point;
    // null without a target or when the sketch refuses it.
    sgSplineHandle* splineToPoint(sgSegmentHandle* segment, sgPointHandle* point, int flag, int* outSplineIndex,
                                  sgPointHandle* target);

    // ---- join ----
    int haveSameRouteValue(sgSegmentHandle* a, sgSegmentHandle* b);
    int getComponentPoints(class moComponent_c* comp, suObList& out);

    // ---- discrete wires ----
    bool mergeGuidelinesAsWires(suObList& guidelines);
    void mergeWiresBySplice(suObList& guidelines);
    // The route lines at the fittings that the stub lines of an end group
    // lead to (new line handles into lines), and their ends away from the
    // fittings (new point handles, each once, into points).
    void collectFittingSegments(suObList& guidelines, const std::vector<sgPointHandle*>& group,
                                std::vector<sgPointHandle*>& points, suObList& lines);
    // An entity at one of the points belongs to a discrete bundle.
    bool touchesDiscreteBundle(const std::vector<sgPointHandle*>& points) const;
    std::vector<int> bundleSplinesAt(const sgPointHandle& at) const;
    // Pairs of heap point handles (start, end) of guidelines.
    using pointPairs_t = std::vector<pair_t>;
    // The later stubs of cables with more than two ends routed to the
    // bundle points of the wire spline at each multi-stub point; frees the
    // pairs and the points.
    void rerouteCableStubs(moDiscreteWire_c* wires, const sgPointHandle& trunkA, const sgPointHandle& trunkB,
                           pointPairs_t& further, std::vector<sgPointHandle*>& multiStub);
    void splitSplineAtBundlePoints(moDiscreteWire_c* wires, sgSplineHandle& spline, std::vector<sgPointHandle>& list,
                                   int& fixedId);
    // Invalid handle when none.
    sgSplineHandle findAnchorSpline(const sgPointHandle& at, int fixedId);
    bool isNearerFirstEnd(const sgPointHandle& at, const sgPointHandle& a, const sgPointHandle& b) const;
    void routeStubsToSplitPoint(moDiscreteWire_c* wires, const sgPointHandle& at, const sgPointHandle& multiStub,
                                pointPairs_t& pairs, const sgSplineHandle& anchor, bool first);
    bool shareCable(moDiscreteWire_c* wires, const sgPointHandle& p, const sgPointHandle& q) const;
    int lastLineAtPoint(const sgPointHandle& point, sgLineHandle& line) const;

    // ---- state the tests read ----
    int getTrunkMade() const { return trunkMade; }
    int getJoinMode() const { return joinMode; }
    double getLargestWireSize() const { return largestWireSize; }
    const std::vector<sgPointHandle>& getPathPoints() const { return pathPoints; }
    uiAutoRouteGenerator* getSplineGenerator() const { return splineGenerator; }

protected:
    uiAssemblyDoc_c* assemblyDoc = nullptr;   // not owned
    uiRouteFab_c* routeDoc = nullptr;         // not owned
    uiDvePage_c* routeExtendPage = nullptr;   // not owned, may be null
    rtuiRouteCompRatsData_c* data = nullptr;  // not owned
    moFabricatedRoute_c* routeModel = nullptr;
    sgSketch* routeSketch = nullptr;
    uiAutoRouteGenerator* splineGenerator = nullptr;  // owned
    int trunkMade = 0;
    std::vector<sgPointHandle> pathPoints;
    double largestWireSize = 0.0;
    int joinMode = 0;

private:
    // The running auto-route command's wire flag.
    bool runningCommandWireFlag() const;
    // Splines of a merge made so far (handles owned by the list).
    void keep(sgSplineHandle* spline, std::vector<sgSplineHandle*>& made);
    void correctBendRadius(std::vector<sgSplineHandle*>& made);
    int buildBundle(std::vector<sgEntHandle>& lines, std::vector<sgPointHandle*>& z, std::vector<sgPointHandle*>& y);
    void followRoutingPath(std::vector<sgSplineHandle*>& made);
};
