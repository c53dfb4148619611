#pragma once
#include "afx/CString.h"
#include "geom/mgXform.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

class moFabricatedRoute_c;
class moPipeSlope_c;
class moPlaneRef_w;
class routingPipeSlopeUndoObject;
struct slopeRecordMove_s;
class suObList;
class uiAssemblyDoc_c;
class uiModelDoc_c;

// One add, edit or removal of a pipe slope: the run, its plane and ends and
// the slope, driven through the route sketch step by step. Lives for one
// command call.
class QMLAPI pipeSlopeHelper_c {
public:
    pipeSlopeHelper_c(uiModelDoc_c* document, moFabricatedRoute_c* route, const sgLineHandle& selectedFixedLine,
                      const sgLineHandle& slopedLine, suObList& lines, moPlaneRef_w* plane,
                      const sgPointHandle& pivotPoint, const sgPointHandle& moveableSplitPoint,
                      const sgPointHandle& fixedPoint, const sgPointHandle& moveablePoint,
                      const sgLineHandle& fixedStubLine, const sgLineHandle& moveableStubLine,
                      const sgLineHandle& fixedRunLine, const sgLineHandle& moveableRunLine, double rise, double run,
                      const CString& slopeText);
    ~pipeSlopeHelper_c();
    pipeSlopeHelper_c(const pipeSlopeHelper_c&) = delete;
    pipeSlopeHelper_c& operator=(const pipeSlopeHelper_c&) = delete;

    int trySplitEnds();
    int apply(int add);
    void remove(int withUndo);
    void pushSlopeUndoObject(const CString& name);
    static void getPipeSlopeXform(const moPipeSlope_c* entry, mgXform_c& out);

    // The clearance between an end that stays and its split point.
    double getEndClearance(const sgLineHandle& line, const sgPointHandle& endPoint);
    // The weld gap the line keeps at that end (0 for none).
    double weldGapAt(const sgLineHandle& line, const sgPointHandle& endPoint) const;
    // How far from its end a stub line is split, given the end's clearance.
    double splitDistance(const sgPointHandle& end, const sgLineHandle& line, const sgLineHandle& clearanceLine,
                         double clearance) const;
    int isJointOfTwoRouteLines(const sgPointHandle& point);
    // The run starts or ends at a bend (an arc or a spline meets it there).
    // Turning the run would pull the bend off one of its lines: a bend has
    // no stub to stay level on, and whatever lies past it would have to
    // move too, so such a run is not sloped.
    int endsAtBend() const;
    // The route beyond the in-line fitting at the moveable end is tied to
    // what stays (a fitting the plant places, another part's connection
    // point, the run itself): the
    // fitting would go with the run and leave its far end off its line, so
    // such a run is not sloped either.
    int moveableRouteTied() const;
    // The value the slope's angle dimension takes: the slope angle in the
    // quadrant of the dimension's current value.
    static double slopeAngleValue(double current, double rise, double run);

    void setSlopeEntry(moPipeSlope_c* e) { slopeEntry = e; }
    void setRotation(const mgXform_c& x) { rotation = x; }
    void setUndoObject(routingPipeSlopeUndoObject* u) { undoObject = u; }
    // Makes the apply's split of the moveable end fail once its trial has
    // passed (tests of a failed apply).
    void failMoveableSplitForTest() { m_failMoveableSplit = 1; }

    // Steps (public for the undo entry and the tests of single steps).
    int splitEnds();
    // How far along the line from its end the fitting there reaches (to its
    // joint); 0 without a fitting or a joint, or when the clearance past it
    // would leave the line.
    double jointOffset(const sgPointHandle& end, const sgLineHandle& line, double clearance) const;
    // The piece split off a line keeps the line's spool.
    void keepSpool(const sgLineHandle& from, const sgEntHandle& piece);
    int computeRotation();
    void applyRotation();
    void rebuildLineList();
    void createSlopeEntry();
    void recordSlopedLines();
    void updateWeldGaps(int apply);
    int mergeSplitLines();
    void removeSlopeEntry();
    void removeSharedSlopeEntries();
    void addAngleDimension();
    void deleteSlopeAngleDimension();
    void addReferenceGeometry();
    int deleteReferenceLines();
    void constrainStubs();
    void updateRelations(int apply);
    void transferLineRelations();
    void restoreLineRelations();
    void detachBlockingRelations();
    const sgLineHandle& getNearerStubLine(const sgLineHandle& line) const;
    int transferTwoLineRelations(const sgLineHandle& from, const sgLineHandle& to, const sgLineHandle& stub,
                                 std::vector<struct moPipeSlopeRelation_s>& list);
    int transferThreeLineRelations(const sgLineHandle& from, const sgLineHandle& to,
                                   std::vector<struct moPipeSlopeRelation_s>& list);
    void refreshParallelRelations();
    // Joints of the sloped lines' ends (not the split points) where exactly
    // two entities meet become permanent junctions of the route.
    void insertPermanentJunctions();
    // The route's fittings placed again on the changed sketch; the last
    // answer (0 when none was placed).
    int updateFittings();
    void keepFittingVisualProperties();
    void moveOletFittings(int apply);
    // The branch stubs (and their base points) of the olets on the lines.
    void oletBranchesOn(const std::vector<sgEntHandle>& lines, std::vector<sgEntHandle>* out) const;
    // The route beyond the in-line fitting at the moveable end, when it runs
    // on only to free ends: it goes with the fitting the run carries.
    void beyondMoveableFitting(std::vector<sgEntHandle>* out) const;
    // The same walk: 1 with the route beyond in out, 0 when it is tied to
    // what stays, -1 when no fitting stands at the moveable end.
    int walkBeyondMoveableFitting(std::vector<sgEntHandle>* out) const;
    void updateMates(int apply);
    void addToSpoolFolder();
    // Length dimensions: held while the run turns, the stubs' working
    // lengths afterwards, and the angle dimension's value.
    void addLengthDimension(const sgLineHandle& line, double length);
    void holdSlopedLineLengths();
    void holdStubLengths();
    void setLengthDimension(const sgLineHandle& line, double length);
    void setWorkingLengthDimensions();
    void deleteLengthDimension(const sgLineHandle& line);
    void deleteLengthDimensionsOfSlopedLines();
    void deleteWorkingLengthDimensions();
    void setSlopeAngleDimension();
    void correctSplitPoints();
    void correctFixedSplitPoint();
    void correctMoveableSplitPoint();
    void holdEntity(const sgEntHandle& e);
    void releaseEntity(const sgEntHandle& e);
    void rebuildSketch();
    void updateRoute();

    uiModelDoc_c* document;
    moFabricatedRoute_c* route;
    moPipeSlope_c* slopeEntry = nullptr;
    sgLineHandle selectedFixedLine, slopedLine;
    std::vector<sgLineHandle> selectedLines;
    std::shared_ptr<moPlaneRef_w> plane;
    sgPointHandle pivotPoint, moveableSplitPoint, fixedPoint, moveablePoint;
    sgLineHandle fixedStubLine, moveableStubLine, savedFixedLine, savedMoveableLine, fixedRunLine, moveableRunLine;
    sgArcHandle fixedArc, moveableArc;
    double rise, run;
    CString slopeText;
    mgXform_c rotation;
    double fixedStubLength = 0.0, slopedLineLength = 0.0, moveableStubLength = 0.0;
    int fixedEndFree, moveableEndFree;
    routingPipeSlopeUndoObject* undoObject = nullptr;
    // The pipes and tubes the merge moved off the lines it took away.
    std::vector<slopeRecordMove_s> recordMoves;

private:
    void restoreRoles(int runLinesToo);
    int dryRun();
    // The solver can no longer move an entity of this status.
    static int isSolverStuck(int status);
    // The document as the dimension creator takes it: an assembly, else null.
    uiAssemblyDoc_c* assemblyDocument() const;
    void holdFive();
    void releaseFive();
    int transferOutsideRelations(const sgLineHandle& from, const sgLineHandle& to,
                                 std::vector<struct moPipeSlopeRelation_s>& list);
    int m_failMoveableSplit = 0;
    // The axis a run free at both ends lay along before it turned (0 when
    // none): the leg of its aid that stays level.
    int m_levelAxis = 0;
    // The holds this record added and has not released, by (type, index),
    // with how many times each is held.
    std::map<std::pair<int, int>, int> m_held;
};
