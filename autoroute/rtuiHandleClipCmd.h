#pragma once
#include "afx/suObList.h"
#include "autoroute/rtuiARConversionCmd.h"
#include "geom/mgPoint.h"
#include "geom/mgVector.h"
#include "geom/mgXform.h"

#include <list>
#include <memory>
#include <optional>
#include <vector>

class moDisplayDim_c;
class sgSketch;
class skUndoObject;

// One side of a clip's opening, in the space of the route sketch: the two
// points run counter-clockwise about the clip axis direction and the normal
// points away from the axis.
struct clipProfileSegment_s {
    mgPoint_c first;
    mgPoint_c second;
    mgUnitVector_c normal;
};

// The route-through-clip command: lays one line of an electrical route
// (the route line) along a clip's reference axis, on the axis or beside it
// at an offset held by two distance dimensions; Tab walks the candidate
// positions around the axis and beside the wires already through the clip,
// each checked to fit the clip's opening and to clear the other wires. All
// wires through the clip can be packed around the axis or lined up in a row.
//
// The page library builds it and drives it through the operations below;
// it has no run-time class of its own, so IsKindOf against the auto-route
// command accepts it and isRouteThroughClipCmd tells the two apart.
class QMLAPI rtuiHandleClipCmd_c : public rtuiARConversionCmd_c {
public:
    rtuiHandleClipCmd_c(uiAssemblyDoc_c* assembly, uiAssemblyDoc_c* routeDoc, uiRouteExtendDlg_c* page,
                        rtuiRouteCompRatsData_c* data);
    ~rtuiHandleClipCmd_c() override;

    int isRouteThroughClipCmd() override { return 1; }
    // The command's changes of the route sketch become one undo step; with
    // the route line where the position check refuses it, OK is refused with
    // the reason and the sketch goes back to how it was, with no step.
    void iDone() override;
    // Tab moves the route line to the next candidate, Enter is OK; always 0.
    int onKeyDown(unsigned key, unsigned repeat, unsigned flags) override;

    // ---- hooks of the auto-route command ----
    sgEntHandle* findLineOnClipAxis(moCompRefAxis_c* axis, double) override;
    int isIdle() override;
    int isEndSegmentAccepted(sgEntHandle* segment) override;
    sgPointHandle getClipLineStartPoint(sgPointHandle& out, sgSplineHandle* spline, sgLineHandle* line,
                                        unsigned char flag) override;
    // 1 without a valid route line or when not strict; else 0 while the
    // line is over-defined or not solved (status 2, 3 or 4).
    int checkRouteLineStatus(int strict) override;
    int isClipAxisKnown() override;
    int getPositionPrompt(CString& text) override;
    void validatePlacement() override;
    void clearCandidatePlacements() override;
    void resetClip() override;
    int getClipRelationState() override { return m_clipRelationState; }
    void setClipAxisFromSelection(moCompRefAxis_c* axis) override;
    void collectLinesOnClipAxis(moCompRefAxis_c* axis, suObList& out) override;
    int flipRouteLine() override;
    int dimensionRouteLineTo(moCompRefAxis_c* reference, sgEntHandle* entity) override;
    sgLineHandle getNewlyCreatedLine() override;
    void getRelatedRoutes(suObList& out) override;
    void setOtherOffsetValue(double value) override { m_otherOffsetValue = value; }
    int setDimensionValue(double value) override;
    int setOtherDimensionValue(double value) override;
    void setUseOffset(int use) override { m_useOffset = use; }
    void setNewLine(sgLineHandle& line) override;
    moCompRefAxis_c* getReferenceClipAxis() override { return m_referenceClipAxis; }
    void convertToCoincidentConstraints() override;
    void convertToOffsetConstraints() override;
    int processCoincidentConstraintOnOk() override;
    void doPackagingofAllWiresRunningThrough(int sort) override;
    void lineUpRelatedLines() override;
    mgVector_c getRowDirection() override { return m_offsetDirection; }
    void setOffsetDirectionFromSelection(uoSelectedObj_c* selected) override;
    moDisplayDistanceDim_c* getOtherDimension() override { return m_otherDimension; }
    void setOtherDimension(moDisplayDistanceDim_c* dim) override { m_otherDimension = dim; }
    void onExtraSplineDeselected() override { m_newLineWanted = 1; }
    int dimensionRelatedLinesToReference() override;
    void setApplyOffsetToDimension(int apply) override { m_applyOffset = apply; }
    void makeRelatedLinesCoincident() override;
    sgLineHandle* addRouteLineToRelated() override;
    moDisplayDistanceDim_c* createOffsetDimension(std::vector<sgEntHandle*>& pair) override;
    void removeCoincidentRelation() override;
    void deleteOtherDimension() override;
    void renameOffsetDimensions(int mode) override;
    int getOffsetDimensionMode() override;
    void relateRelatedLinesToAxis() override;
    sgLineHandle findRelatedLineByStringId(const CString& text) override;
    void addOffsetRelationToAxis() override;
    void forgetRouteLine() override {
        delete m_routeLine;
        m_routeLine = nullptr;
    }
    void setReplaceOnPacking(int replace) override { m_replaceOnPacking = replace; }
    void onOk() override;
    void restoreWirePositions() override;
    // A new copy deletes the previous one.
    void setRouteLine(const sgLineHandle& line) override;
    int markSegmentForClipRouting(sgEntHandle* segment, int flag) override;

    // The page gave the offset value: a new first offset value is written
    // into the first offset dimension.
    void setOffsetValueGiven(int given) { m_offsetValueGiven = given; }

    // ---- placement and candidates ----
    void placeRouteLineAtAxis();
    int addCandidatesAroundWires(double diameter);
    void checkCandidatePositions();
    // Takes the line's logical relations of kinds 9 and 32 off and sets its
    // dimensions' drive state (1 released, 0 driving).
    void removeAxisRelations(sgLineHandle line, int driveFlag);
    // The other lines of the route line's discrete-wire bundle follow the
    // route line's move from oldStart.
    void updateDiscreteWireData(mgPoint_c oldStart, mgPoint_c oldEnd);

    // ---- clip geometry ----
    void computeClipFrame(moCompRefAxis_c* axis);
    mgPoint_c projectOntoClipPlane(const mgPoint_c& p) const;
    int fitsInClipProfile(const mgPoint_c& p, double width);
    // 1, with its message shown, when an offset cannot be taken.
    int offsetRefused(double value);
    // Whether a clip was picked that bounds the offset: its opening, or its
    // size when it has none drawn.
    int isClipReachKnown() const { return !m_clipProfile.empty() || m_clipSize > 0.0 ? 1 : 0; }
    // The first offset given before the clip was known, still to be checked
    // against the clip's reach; none once checked.
    const std::optional<double>& getOffsetBeforeClip() const { return m_offsetBeforeClip; }
    int isClearOfRelatedLines(const mgPoint_c& p, double width);
    int runsWithClipAxis(const sgLineHandle* line) const;

    // ---- what the page and the tests read ----
    sgLineHandle* getRouteLine() const { return m_routeLine; }
    const std::list<mgXform_c>& getCandidatePositions() const { return m_candidates; }
    // The candidate point Tab goes to next, or null.
    const mgXform_c* getCurrentCandidate() const;
    int isPendingPlacement() const { return m_pendingPlacement; }
    int isPlacementValid() const { return m_placementValid; }
    int getInvalidReason() const { return m_invalidReason; }
    int getUseOffset() const { return m_useOffset; }
    double getOtherOffsetValue() const { return m_otherOffsetValue; }
    const mgPoint_c& getAxisPoint() const { return m_axisPoint; }
    const mgUnitVector_c& getAxisDirection() const { return m_axisDirection; }
    const std::list<clipProfileSegment_s>& getClipProfile() const { return m_clipProfile; }
    double lineDiameter(const sgEntHandle* line) const;
    const std::map<int, mgPoint_c>& wirePointsToRestore() const { return m_rememberedLineEnds; }
    void rememberWirePoint(int pointIndex, const mgPoint_c& at) { m_rememberedLineEnds[pointIndex] = at; }

private:
    sgSketch* routeSketch() const;
    // Assembly space to route sketch space: the inverse of the edited route
    // component's placement when the route is edited in context.
    mgXform_c assemblyToSketch() const;
    // The axis data's two points in the route sketch's space; 0 without.
    int axisEnds(moCompRefAxis_c* axis, mgPoint_c* start, mgPoint_c* end) const;
    // Brings the clip axis into the route sketch and relates the route line
    // to it by kind; 1 when the relation was added. Solves in every case.
    int relateRouteLineToAxis(int kind, int solve);
    void solveRouteSketch();
    void updateRouteSketch();
    void moveLineBy(const sgLineHandle& line, const mgVector_c& delta);
    void moveRouteLineTo(const mgPoint_c& startAt);
    void refreshPage();
    int isRelated(const sgLineHandle& line) const;
    void deleteRelatedLines();
    mgPoint_c clipEndOf(const sgLineHandle& line) const;
    // A distance dimension object of the record, kept by the command.
    moDisplayDistanceDim_c* keepDimension(sgSketch* sketch, int index);
    // Display dimension records of the line (in the order the sketch made
    // them) and its logical relations.
    std::vector<int> valueDimensionsOf(const sgEntHandle& line) const;
    std::vector<int> relationsOf(const sgEntHandle& line) const;
    // 1, with the reason shown, when OK finds the route line where it does
    // not fit the clip or lies on another wire.
    int placementRefusedOnOk();

    suObList m_relatedLines;
    int m_pendingPlacement = 0;
    sgLineHandle* m_routeLine = nullptr;  // owned
    std::list<mgXform_c> m_candidates;
    std::list<mgXform_c>::iterator m_currentCandidate;
    mgPoint_c m_axisPoint;
    mgUnitVector_c m_axisDirection;
    std::list<clipProfileSegment_s> m_clipProfile;
    // The clip's own size: the diagonal of the box its part's geometry
    // spans (axes, route points, connection points with their openings).
    // Without an opening drawn it is what bounds an offset; 0 with no clip.
    double m_clipSize = 0.0;
    int m_placementValid = 1;
    int m_useOffset = 1;
    int m_replaceOnPacking = 0;
    int m_clipRelationState = 1;
    int m_invalidReason = 1;
    moDisplayDistanceDim_c* m_otherDimension = nullptr;  // kept in m_dims
    moCompRefAxis_c* m_referenceClipAxis = nullptr;      // the component's
    double m_otherOffsetValue = 0.0;
    unsigned char m_newLineWanted = 0;
    mgVector_c m_offsetDirection;
    int m_offsetValueGiven = 0;
    std::optional<double> m_offsetBeforeClip;
    std::vector<std::unique_ptr<moDisplayDim_c>> m_dims;
    skUndoObject* m_undo = nullptr;  // owned until pushed
};

// Where the segment p1 -> p2 crosses the plane of the side: its parameter,
// with *exiting set when it leaves the opening there; -1.0 (and *exiting
// untouched) when p1 equals p2, the normal is null or the segment runs
// along the side.
QMLAPI double clipSideCrossing(const clipProfileSegment_s& side, const mgPoint_c& p1, const mgPoint_c& p2,
                               bool* exiting);
// The sort order of the related lines: strictly thinner first (1 when x is
// thinner than y); 0 for lines it cannot compare.
QMLAPI int compareLineDiameters(const CObject* x, const CObject* y);
