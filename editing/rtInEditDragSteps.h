#pragma once
#include "afx/suObList.h"
#include "geom/mgVector.h"
#include "geom/mgXform.h"
#include "sketch/sgEntHandle.h"
#include "sketch/suDynamicArray.h"

#include <vector>

class moComponent_c;
class moFabRouteCompFactory_c;
class moFabricatedRoute_c;
class rtFittingDetachFromRoute_c;
class sgPointHandle;
class uiModelDoc_c;

// What the in-edit-route fitting drags (rotation and translation, and their
// variants) keep for one drag.
struct rtInEditDragData_s {
    suObList splitLines{10};        // owned copies of route lines split off for the drag
    suObList draggedFittings{10};   // the dragged component's fittings (not owned)
    suObList detachedFittings{10};  // fittings detached for the drag (not owned)
    std::vector<unsigned> pathSegmentIds;
    mgXform_c dragXform;
    ~rtInEditDragData_s() { splitLines.deleteAll(); }
};

// The steps the in-edit-route drags share.
namespace rtInEditDrag {
// Binding a second selected fitting: 1, or 0 with the reason in *messageId
// (58942 not joined by the route, 59013 a branch between, 58984 mates).
int initSecond(moFabricatedRoute_c* route, moFabRouteCompFactory_c* dragged, moFabRouteCompFactory_c* second,
               moComponent_c* secondComponent, std::vector<unsigned>* pathIds, unsigned* messageId);
// The move check of every in-edit drag: code 5 allowed, 4 allowed with
// 12749 written, any other refused with 12749.
int canMoveFitting(moFabRouteCompFactory_c* fitting, unsigned* messageId);
// 0 when the entity (a line or spline) is tied by a relation to a point
// that carries an in-line fitting that does not follow the drag.
int canReleaseEntityConstraints(moFabricatedRoute_c* route, const sgEntHandle& e);
// The entity carries an in-line fitting that does not follow the drag.
bool heldByFitting(moFabricatedRoute_c* route, const sgEntHandle& e);
// The relations on the point: of the relation in i-th place its i-th
// entity, with its end points, is gathered and marked. 0 when the point has
// no relations.
int gatherFromRelations(const sgPointHandle& p, suDynamicArray<sgEntHandle>* out);
// Frees what was gathered (skipping what a held fitting keeps).
void release(moFabricatedRoute_c* route, const suDynamicArray<sgEntHandle>& ents);
// Marks the sketch's marked entities for paste copy, and carries the
// permanent paste-copy points by x.
void pasteMarked(sgSketch* sketch);
// With a route, the copies stay joined to the rest of it: a point that an
// entity outside the copies uses, or that carries a fitting not in `moving`,
// stays for the solver's drag to settle. Without one every copy is carried.
void carryPasteCopies(sgSketch* sketch, const mgXform_c& x, moFabricatedRoute_c* route = nullptr,
                      const suObList* moving = nullptr);
// The move manipulator placed again on the fitting's route point.
void placeMoveManipulator(uiModelDoc_c* doc, moFabRouteCompFactory_c* fitting);
bool contains(const suObList& list, const CObject* o);
// Appends the elements of `from` (not copies).
void appendAll(suObList* to, const suObList& from);
bool containsEntity(const suObList& list, const sgEntHandle& e);
// Whether one of the line's end points is the route point of a fitting
// that moves with the drag: one of `moving`, or the second fitting.
bool meetsMovingFitting(moFabricatedRoute_c* route, const sgEntHandle& line, const suObList& moving,
                        const moFabRouteCompFactory_c* second);
// The line a cut left at a fitting that moves with the drag (one of
// `moving`) across from the piece `cutOff` it left with the route's rest:
// it runs from the fitting's route point to a point of its own where an end
// of `cutOff` lies. An invalid handle when there is none.
sgEntHandle pieceAtMovingFitting(const sgEntHandle& cutOff, const suObList& moving);
// Appends copies of the lines not yet in `to` (null entries skipped).
void addUniqueLines(suObList* to, const suObList* lines);
// The connections the detacher kept, handed to the route and shown as
// temporary construction splines (colour 24); with recompute each spline's
// curve is made again at once. The detacher's list is emptied.
void showDetachedConnections(moFabricatedRoute_c* route, rtFittingDetachFromRoute_c* detacher, int recompute);

// The start of a bounded drag: each bounded line at the dragged fitting's
// route point (or at `start` where no dragged fitting holds the line) is
// cut where the fitting must leave it, and its relations are kept for the
// end of the drag.
void cutBoundedLinesAtStart(moFabricatedRoute_c* route, rtFittingDetachFromRoute_c* detacher, rtInEditDragData_s* edit,
                            suObList& boundedLines, const sgEntHandle* start);
// One step of a bounded drag: the bounded lines the step would pull along
// are split at the fittings they meet. A turn carries every detached
// fitting and the two dragged ones with it; a slide carries only what the
// detacher finds, leaves a line it runs along alone, and forgets the
// bounded lines once nothing is detached any more. 1 when a segment was
// split.
int cutBoundedLinesAtStep(moFabricatedRoute_c* route, rtFittingDetachFromRoute_c* detacher, rtInEditDragData_s* edit,
                          suObList* boundedLines, moFabRouteCompFactory_c* dragged, moFabRouteCompFactory_c* second,
                          bool turn);

// What one drag step must keep, read before it: where the route points of
// the fittings that do not move with the drag are, and each line at the
// dragged fitting's route point with its far end and direction.
struct stepWatch_s {
    std::vector<std::pair<int, mgPoint_c>> heldPoints;  // point index, position
    struct line_s {
        int farEnd;
        mgVector_c dir;  // far end to the fitting, unit
        double room;     // the fitting's route point keeps this far from the far end
    };
    std::vector<line_s> lines;
    int routePoint = -1;
    int brokenRelations = 0;  // relations that did not hold before
    int arcsOffCircle = 0;    // arcs whose ends were not on their circle
};
stepWatch_s watchStep(moFabricatedRoute_c* route, const suObList& moving, moFabRouteCompFactory_c* dragged);
// 1 when the step kept it: the held route points stayed, no line at the
// fitting turned round or shrank to nothing (a stop point at its far end
// was not overrun), no further relation broke and no arc lost its shape.
int stepKept(const stepWatch_s& w, sgSketch* sketch);
// The share (0 to 1) of a step of the fitting's route point by `step` that
// the watched lines leave room for, read before the step is made: the point
// may come no nearer a line's far end than the line's room. 1 when nothing
// bounds the step that way.
double roomForStep(const stepWatch_s& w, sgSketch* sketch, const mgVector_c& step);
// Whether two of the route lines at the point run on through it, one on
// each side: a fitting there sits within a run.
bool runsThrough(const sgPointHandle& p);
}  // namespace rtInEditDrag
