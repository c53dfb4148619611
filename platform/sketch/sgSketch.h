#pragma once
#include "afx/CObject.h"
#include "afx/CString.h"
#include "geom/mgPlane.h"
#include "geom/mgPoint.h"
#include "geom/mgVector.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgConstraintType.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSplineHandle.h"
#include "sketch/utStatus.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

class mgXform_c;
class suObList;
class sgSketchSnapshot_c;
struct sgRelation_s;
struct sgDimension_s;

// A 3D sketch: points, and lines, arcs and splines between them, each with
// construction / external / permanent flags; relations and dimensions stored
// as records. Each kind of entity has its own index space; an index is never
// reused, a deleted entity leaves its slot empty. A point knows the entities
// that use it, and points are found by position through a hash grid, so no
// look-up scans the sketch.
//
// There is no constraint solver: geometry stays where the caller puts it;
// relations are kept and answered as stored; a solve answers the status set
// by setSolveStatus (default 0, under-defined and solved).
class QMLAPI sgSketch : public CObject {
    DECLARE_DYNAMIC(sgSketch)
public:
    // Default tolerance of point look-ups.
    static constexpr double kPointTol = 1e-8;

    sgSketch();
    ~sgSketch() override;
    sgSketch(const sgSketch&) = delete;
    sgSketch& operator=(const sgSketch&) = delete;

    // The object the sketch belongs to (its feature); not owned.
    CObject* getOwner() const { return m_owner; }
    void setOwner(CObject* owner) { m_owner = owner; }
    // A 3D sketch (route sketches are); 2D only when a caller says so.
    int is3D() const { return m_is3D; }
    void set3D(int v) { m_is3D = v ? 1 : 0; }

    // ---- building -------------------------------------------------------------
    // A new point (not permanent until made so); its index, or -1 for a
    // position that is not finite. The type is the host's (1 plain, 4 spline
    // defining point).
    int addNewPoint(const mgPoint_c& position, int type = 1, int construction = 0, sgPointHandle* out = nullptr);
    sgPointHandle addNewPointH(const mgPoint_c& position, int type = 1, int construction = 0);
    // A line between two existing points; its index, or -1 when a point is
    // missing or both are the same point.
    int addLine(int startPoint, int endPoint, int construction = 0);
    int addLine(const sgPointHandle& start, const sgPointHandle& end, int construction = 0);
    // An arc about centre, right-handed about normal from start to end; the
    // radius is the start's distance from the centre. -1 when a point is
    // missing, the normal is zero or the start lies on the centre.
    int addArc(int startPoint, int endPoint, const mgPoint_c& centre, const mgVector_c& normal, int construction = 0);
    // A spline through at least two distinct existing points, start to end;
    // -1 when refused.
    int addSpline(const std::vector<int>& points, int construction = 0);
    // The nth spline asked for from now on (1: the next) is refused as one
    // the sketch cannot make; 0 refuses none.
    void setRefusedSpline(int nth) { m_refusedSpline = nth; }
    // The host's routing-spline setting: splines asked for from now on are
    // made as lightweight routing splines (1) or plain ones (0 unless set).
    void setLightWeightRoutingSplines(int on) { m_lwsSplines = on ? 1 : 0; }
    int makesLightWeightRoutingSplines() const { return m_lwsSplines; }
    // A spline through new points at the given positions, with optional end
    // tangents (tangents[0] start, tangents[1] end; zero for none). The first
    // number is the host's and not used; the spline keeps the bend radius.
    // 1 done, *splineIndex set.
    int addLightWeightSpline(const std::vector<mgPoint_c>& points, const std::vector<mgVector_c>& tangents, double,
                             double, int* splineIndex);
    // Rounds the corner between two lines that share an end point: both lines
    // are trimmed back to the tangent points and an arc of the radius joins
    // them; the corner point goes when nothing else uses it. Two lines that
    // do not touch are first joined where their lines cross (the nearer end
    // of each moves there). Parallel or skew lines and lines too short for
    // the radius are refused (nothing changes).
    utStatus_c addFillet(const sgSegmentHandle& first, const sgSegmentHandle& second, double radius, int = 1,
                         sgArcHandle* outArc = nullptr, void* outDim = nullptr, const mgPoint_c* = nullptr, int = 0,
                         int = 0);
    // Referenced geometry brought into the sketch (flagged external and
    // permanent); their index. The reference is kept, not owned.
    int addExternalPoint(const mgPoint_c& position, const void* reference = nullptr);
    int addExternalLine(const mgPoint_c& start, const mgPoint_c& end, const void* reference = nullptr);
    const void* getExternalReference(const sgEntHandle& h) const;
    // Converts model edges (given by their end points in sketch space) into
    // lines of this sketch, each moved by offset along offsetDirection (0:
    // on the edge): new permanent points and a permanent line per edge, as
    // ordinary geometry. Appends the new lines' indices; answers how many
    // were made (an edge of zero length makes none). Logged as "edges
    // converted N".
    int offsetOrConvertEdges(const std::vector<std::pair<mgPoint_c, mgPoint_c>>& edges, double offset,
                             const mgVector_c& offsetDirection, std::vector<int>* lines);
    // Records a reference an external entity was brought in by (see
    // sgEntHandle::getRefWrappers); 0 for an entity that is not external.
    int addRefWrapper(const sgEntHandle& h, CObject* component, CObject* object);
    // A plane of the model brought into the sketch (a reference plane or a
    // planar face), external and permanent; its index (type 8), or -1 for a
    // zero normal or an origin that is not finite.
    int addPlane(const mgPlane_c& plane, const void* reference = nullptr);
    // Splits a line or spline at its point nearest to position: the segment
    // keeps its start and now ends at a point there (a defining point of the
    // spline that lies there, else a new one), and a new segment of the same
    // kind and flags runs on from that point to the old end, taking the old
    // end's tangency condition with it. The pieces are made tangent
    // (sgConstraintTangent). The new segment's index, or -1 when the
    // segment is no line or spline or the point is one of its ends.
    int splitSegment(const sgEntHandle& segment, const mgPoint_c& position);
    // Deletes an entity (see sgEntHandle::doDelete). Relations and dimensions
    // that use it are marked deleted.
    int deleteEntity(const sgEntHandle& h);
    // Moves every point of the sketch by x (external ones too).
    int applyXform(const mgXform_c& x);
    // Moves the listed entities (their points once each) by x; answers how
    // many were live.
    int applyXform(const std::vector<sgEntHandle>& entities, const mgXform_c& x);

    // ---- reading --------------------------------------------------------------
    // Live entities of a type (0 points, 1 lines, 2 arcs, 3 splines).
    int count(int type) const;
    // Slots of a type, deleted ones included: indexes run below this.
    int slotCount(int type) const;
    // No live line, arc or spline.
    int isEmpty() const;
    // The first point (lowest index) within tol of position: 1 and *index
    // set, else 0 and *index untouched. permanentOnly skips points not made
    // permanent; except names a point index to pass over (-1 none).
    int pointExists(const mgPoint_c& position, int* index, double tol = kPointTol, int permanentOnly = 0,
                    int except = -1) const;
    // Every point within tol, by index.
    int pointsNear(const mgPoint_c& position, double tol, std::vector<int>* out) const;

    // Walks: for (h = lineBegin(); h != lineEnd(); nextHandle(h)). Deleted
    // slots are skipped.
    sgPointHandle pointBegin() const;
    sgPointHandle pointEnd() const;
    sgLineHandle lineBegin() const;
    sgLineHandle lineEnd() const;
    sgArcHandle arcBegin() const;
    sgArcHandle arcEnd() const;
    sgSplineHandle splineBegin() const;
    sgSplineHandle splineEnd() const;
    void nextHandle(sgEntHandle& h) const;

    // ---- relations ------------------------------------------------------------
    // Stores a relation between up to three entities; 0 when an entity is
    // invalid or the same relation exists. sgConstraintMergePoints (join two points)
    // is carried out at once instead of stored: the first point's segments move
    // onto the second point and the first point goes, unless only the first
    // point is held (a segment using it has a fixed relation), in which
    // case the second moves onto the first. A segment that would join the
    // point to itself goes too. The last two arguments are the host's and
    // not used.
    int addConstraint(int kind, const sgEntHandle* e1, const sgEntHandle* e2 = nullptr, const sgEntHandle* e3 = nullptr,
                      const void* = nullptr, const mgPoint_c* = nullptr);
    // 1 unless an entity is invalid, the relation exists already, or two
    // lines would be both parallel and perpendicular.
    int okToAddConstraint(int kind, const sgEntHandle* e1, const sgEntHandle* e2 = nullptr,
                          const sgEntHandle* e3 = nullptr) const;
    // Removes the relation of that kind between those entities (either order).
    int removeConstraint(int kind, const sgEntHandle* e1, const sgEntHandle* e2 = nullptr,
                         const sgEntHandle* e3 = nullptr);
    // Index of a live relation of that kind between those entities, or -1.
    int findConstraint(int kind, const sgEntHandle* e1, const sgEntHandle* e2 = nullptr,
                       const sgEntHandle* e3 = nullptr) const;
    // A spline's end at `at` held tangent to another entity: the spline
    // takes the direction as its end tangent and a relation of kind
    // sgConstraintTangent joins the two. 0 when an entity is invalid, `at`
    // is no end of the spline or the direction is zero. The last argument
    // is the host's and not used.
    int addSplineTangentConstraint(const sgSplineHandle& spline, const sgPointHandle& at, const sgEntHandle& other,
                                   const mgVector_c& direction, int);
    // The solver's tangency status of splines; nothing to do here.
    int updateSplineTangStatus(int);
    // Removes the relations marked stop-routing-flipping that use either
    // point; answers how many.
    int removeRoutingChainNonFlipConstraints(const sgPointHandle& start, const sgPointHandle& end);
    // Indexes of the live relations that use h; answers their number.
    int getConstraints(const sgEntHandle& h, std::vector<int>* out) const;
    // Makes the relation tie `to` where it tied `from`; 0 when it does not
    // use `from` or `to` is not live.
    int substituteGeom(int index, const sgEntHandle& from, const sgEntHandle& to);
    int relationCount() const;
    // Null for an index out of range; deleted relations stay, marked.
    const sgRelation_s* getRelation(int index) const;
    // The host state and the stop-flipping mark of a relation; 0 for a
    // relation that is deleted or out of range.
    int setRelationState(int index, int state);
    int setRelationStopRoutingFlipping(int index, int on);

    // ---- dimensions -----------------------------------------------------------
    // A display dimension on one or two entities; its index, -1 when an
    // entity is invalid, or for a distance between two lines meeting at an end.
    int addDisplayDim(int kind, const sgEntHandle* e1, const sgEntHandle* e2, double value, int driving,
                      const mgPoint_c& textPoint);
    int displayDimCount() const;
    // Indexes of the live display dimensions on h, in the order they were
    // made; answers their number.
    int getDisplayDims(const sgEntHandle& h, std::vector<int>* out) const;
    const sgDimension_s* getDisplayDim(int index) const;
    int deleteDispDim(int index);
    // A driving distance between a line and a parallel external line (a
    // component's axis) moves the line across to the value.
    int setDimValue(int index, double value);
    // A dimension that starts driving takes the value it measures.
    int setDimDriving(int index, int driving);
    // The name of the dimension's model parameter ("" until named).
    int setDimName(int index, const CString& name);
    // The display suppression of the dimension (sgDimension_s::suppressed).
    int setDimSuppressed(int index, int state);
    // Indexes of the live dimensions that measure h; answers their number.
    int getDimensions(const sgEntHandle& h, std::vector<int>* out) const;
    // Makes the dimension measure `to` where it measured `from`; 0 when the
    // dimension does not use `from` or `to` is not a live entity.
    int substituteDimGeom(int index, const sgEntHandle& from, const sgEntHandle& to);
    // What the geometry measures now: the distance between two points, a
    // line's length, point to line or plane, an arc's radius; 0 when not
    // measurable.
    double measureDim(int index) const;

    // ---- solving --------------------------------------------------------------
    // Solve: nothing moves; answers 1 and the status (*status) set by
    // setSolveStatus. With a transform, the sketch is moved by it first.
    int update(const mgXform_c* x = nullptr, int* status = nullptr, void* engine = nullptr, int = 1, int = 1,
               void* balance = nullptr, double = 0.0);
    // 0 under-defined, 1 fully defined, 2 over-defined, 3 no solution.
    int getConstrainedStatus() const;
    void setSolveStatus(int status);
    // Status of one entity (default: the sketch's); -1 clears it.
    int setEntityStatus(const sgEntHandle& h, int status);
    // Solves one segment alone: its relations the stand-in measures get
    // state 0 (holds) or 2; its status becomes 2 when one does not hold,
    // else 1 when both its ends are held (a fixed relation or a point
    // fully defined), else 0. A segment whose ties were deleted is thereby
    // under-defined again. Answers the new status, -1 for no live segment.
    int updateSegment(const sgEntHandle& segment);

    // The count of edits made to the sketch as a whole, raised by the
    // commands that change it in place (a handle drag); readers compare it
    // to tell that the sketch changed since they last looked.
    int getChangeCount() const { return m_changeCount; }
    void raiseChangeCount(int by = 1) { m_changeCount += by; }

    // The host's follow-up on a route sketch once a route property mismatch
    // was shown to the user; nothing of the sketch changes here, the calls
    // are counted.
    void followUpAfterMisMatch() { ++m_misMatchFollowUps; }
    int getMisMatchFollowUpCount() const { return m_misMatchFollowUps; }

    // ---- arcs and relation checks ----
    // A driving radius dimension of the arc with the value (its text at the
    // arc's centre); the dimension's index, -1 for an arc that is not live
    // or a value that is not above 0.
    int makeCircleDim(const sgEntHandle& arc, double radius);
    // Checks the stored relations that the stand-in can measure (tangent,
    // parallel, perpendicular, along X, Y, Z) against the geometry: a
    // relation that holds gets state 0, one that does not state 2. Answers
    // the number that do not hold.
    int validateAllConstraints();

    // ---- history --------------------------------------------------------------
    // A snapshot to restore the sketch to; the caller deletes it.
    sgSketchSnapshot_c* takeSnapshot();
    // Number of changes in the journal (for tests of snapshot cost).
    size_t journalSize() const;

    // The sketch's slot for one line lent to it while a pick is finished: a
    // construction line in the slot may be picked like any other (the
    // lender keeps the handle; null clears the slot).
    void setLentLine(const sgLineHandle* line) { m_lentLine = line; }
    const sgLineHandle* getLentLine() const { return m_lentLine; }

    // ---- dragging without a solver (sgSketchDrag.cpp) -------------------------
    // A drag moves geometry directly by these rules:
    // (1) the listed points (and the points, centres and tangents of listed
    //     segments) move rigidly: turning about the line of the pinned points
    //     (one pinned point: the line through it along the ray) when the
    //     target keeps the first point's distance from that line, else
    //     translating so that the first point lands on the target;
    // (2) a line with one end moved keeps its direction when a relation fixes
    //     it (along X/Y/Z, parallel or perpendicular to an unmoved entity, on
    //     an axis): its other end takes the motion across the line and passes
    //     it on; a line nothing fixes turns about its other end, which stays;
    // (3) an arc between two lines moves with their corner, and is made again
    //     tangent to both at its radius when one of them turns;
    // (4) a spline keeps its other defining points and its end tangents;
    // (5) cleanupDrag answers 0 when every relation among the moved entities
    //     holds within 1e-8, 2 when a held point (fixed, external, pinned)
    //     would move, 3 when a line that keeps its direction would reverse, an
    //     arc cannot be made again or a moved segment end would lie on another
    //     it was not on (sgDragMeetsPoint). setDragStatus sets the answer.
    // The list holds sgEntHandle objects; the ints, transforms and points
    // are the host's and not used. 1 when at least one entity could be taken.
    int setupDrag(const suObList* entities, int = 0, int = 1, const void* = nullptr, const void* = nullptr);
    // Moves the dragged geometry towards target along the rules above; 0
    // without a set-up drag.
    int doDrag3dByRay(const mgPoint_c& target, const mgVector_c& ray);
    int updateToDrag();
    // The constrained status of the drag (see above); the arguments are the
    // host's.
    int cleanupDrag(int = 1, int = 1, double = 0.0);
    void endDrag();
    // Status cleanupDrag answers from now on; -1 goes back to the rules.
    void setDragStatus(int status) { m_dragStatus = status; }
    // A point held where it is for the length of a drag (a pinner's).
    int pinPoint(const sgEntHandle& point, int on);
    int isPinned(const sgEntHandle& point) const;
    // The host's entity mark (set before a drag) and paste-copy marks: the
    // marked entities are the paste entities; marked for paste copy, their
    // points (permanent ones) are carried with the drag by the caller.
    int markEntity(const sgEntHandle& h, int on);
    int isMarked(const sgEntHandle& h) const;
    // Appends copies (new sgEntHandle objects) of the marked entities.
    int getPasteEntities(suObList* out, int) const;
    int markForPasteCopy(const suObList* entities);
    int isPasteCopy(const sgEntHandle& h) const;
    // Clears the paste-copy and entity marks.
    int cleanAfterPaste(int);
    int clearAllSolverObjects(int);
    // Persistent solving: the host keeps the solver it built for one solve
    // and reuses it for the next, until the sketch invalidates it. With
    // persistent solving on, a solve (update) builds the kept solver when
    // there is none; invalidatePersistentSolver and clearAllSolverObjects
    // drop it. Turning persistent solving off drops it too.
    void setPersistentSolving(int on);
    int isPersistentSolving() const { return m_persistentSolving; }
    void invalidatePersistentSolver() { m_persistentSolverValid = 0; }
    // 1 while a kept solver stands for the sketch.
    int hasPersistentSolver() const { return m_persistentSolverValid; }
    // How many times a solve built the kept solver since the sketch was made.
    int persistentSolverBuilds() const { return m_persistentSolverBuilds; }
    // Relations and dimensions added while a kept solver stands reach it
    // only once the sketch hands on the change of its arrays: a kept solver
    // built before they were added is dropped, so the next solve sees them.
    // 1 when a kept solver was dropped.
    int enableArrayChangeNotification();
    // A spline's end tangency to another entity: the end at point (or the
    // end nearer the entity when point is null) takes direction as its
    // imposed tangent, and a tangent relation joins the two. The flag is
    // the host's. 0 when the spline or the direction is not usable.
    int addSplineTangentConstraint(const sgSplineHandle& spline, const sgEntHandle* other, const mgVector_c& direction,
                                   const sgPointHandle* point, int flag);
    // Moves the dragged geometry by a transform (a translation, or a turn
    // about a point): the listed entities take it rigidly and the motion
    // passes on by rules (2) to (5) above. 0 without a set-up drag.
    int doDrag3dByXform(const mgXform_c& x);

    // ---- spline lengths (sgSketchSplineLength.cpp) ----
    // A length dimension of a spline (kind sgDimension_s::length), driven
    // until made driving, holding the length it measures; its index, -1 for
    // a spline that is not live. setDimValue on it while driving reshapes
    // the spline (setSplineLength) and refuses a length it cannot reach.
    int makeSplineLenDim(const sgSplineHandle& spline, const mgPoint_c& textPoint);
    // The spline's length dimension, or -1.
    int getSplineLenDim(const sgSplineHandle& spline) const;
    // Reshapes the spline to the length, its ends and end tangents kept: its
    // inner points move out from or in towards its chord (a spline lying on
    // its chord bulges sideways; one of two points first gets a point in its
    // middle). 0 and nothing changed when the length cannot be reached.
    int setSplineLength(const sgSplineHandle& spline, double length);

    // ---- splitting towards the start (sgSketchSplitKeepEnd.cpp) ----
    // As splitSegment, but the segment keeps its end and now starts at the
    // split point, and the new segment runs from the old start to there;
    // each keeps its own relations, dimensions, flags and references.
    int splitSegmentKeepingEnd(const sgEntHandle& segment, const mgPoint_c& position);

    // ---- display dimensions by what they measure (sgSketchDimLookup.cpp) ----
    // The first live display dimension of the kind (sgDimension_s::kind_e)
    // between a and b, in either order, found through a's dimension index;
    // -1 when there is none or an entity is not live.
    int findDisplayDim(int kind, const sgEntHandle& a, const sgEntHandle& b) const;
    // ---- external entities by component (sgSketchComponents.cpp) ----
    // Appends the live entities whose reference wrappers name the component
    // (see sgEntHandle::getRefWrappers), in the order they were brought in;
    // answers their number. Kept as the sketch changes: no walk of the sketch.
    int getEntitiesOfComponent(const CObject* component, std::vector<sgEntHandle>* out) const;
    // A component that goes away: the reference wrappers naming it forget
    // it (they keep their object), so no entity names a deleted component.
    // Answers how many entities had one.
    int dropComponentReferences(const CObject* component);

    struct impl_s;
    impl_s& impl() const { return *m; }

private:
    // A distance between a line and a parallel external line.
    int isAxisDistance(int index) const;
    void applyAxisDistanceDim(int index);
    std::unique_ptr<impl_s> m;
    CObject* m_owner = nullptr;
    const sgLineHandle* m_lentLine = nullptr;  // not owned
    int m_is3D = 1;
    int m_dragStatus = -1;
    int m_refusedSpline = 0;
    int m_lwsSplines = 0;
    int m_persistentSolving = 0;
    int m_persistentSolverValid = 0;
    int m_persistentSolverBuilds = 0;
    int m_changeCount = 0;
    int m_misMatchFollowUps = 0;
    std::shared_ptr<struct sgDragState_s> m_drag;
};
