/*
 * Supports dragging or turning fittings while their route sketch is open for editing. The checks
 * initSecond and canMoveFitting decide whether a drag may go ahead; the cutting functions then
 * split the lines that bound the moving fittings, keeping path, split lines and detached fittings
 * in the shared rtInEditDragData_s. For a single step, watchStep records the sketch before
 * anything moves, roomForStep scales the step from that record, and stepKept compares the sketch
 * afterwards with the same record. The remaining helpers release constraints, carry pasted points
 * along, draw temporary connections and search object lists.
 */
#include "editing/rtInEditDragSteps.h"
#include "app/uiEnvironment.h"
#include "editing/rtFittingDragIds.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRoutePoint.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/isNotConstructionGeometry.h"
#include "routeservices/routeValueLimits.h"
#include "routeservices/runStopsAt.h"
#include "routing/RTGraph.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtFittingDetachFromRoute.h"
#include "routing/rtFittingMoveHelper.h"
#include "routing/rtmoCanMoveFitting.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgKeptState.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSplineHandle.h"
#include "ui/uoAxisManipulator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace rtInEditDrag {

// Accepts a second fitting if the route joins it to the dragged one without a branch in between
// and its component has no mates. A missing fitting returns 1 because there is no pair to check,
// while a missing route or sketch map returns 0 and leaves the message untouched. On the way
// pathIds is refilled with the segments of the connection.
int initSecond(moFabricatedRoute_c* route, moFabRouteCompFactory_c* dragged, moFabRouteCompFactory_c* second,
               moComponent_c* secondComponent, std::vector<unsigned>* pathIds, unsigned* messageId) {
    if (!second || !dragged) return 1;
    if (!route || !route->getPropertySketchMap()) return 0;
    int result = 1;
    std::unique_ptr<sgPointHandle> a(dragged->getRoutePoint()), b(second->getRoutePoint());
    pathIds->clear();
    if (!a || !b || !ValidatorVisitor_c(route).ConnectionExists(*a, *b, pathIds)) {
        if (messageId) *messageId = msgFittingsNotConnected;
        result = 0;
    } else {
        // Both end nodes and the nodes met along the path come from this one graph, which is what
        // lets them be compared by pointer below.
        RTGraph graph(route, route->getPropertySketchMap());
        const RTGraph::node_s* na = graph.getNodeFromPointHandleIndex(a->getIndex());
        const RTGraph::node_s* nb = graph.getNodeFromPointHandleIndex(b->getIndex());
        for (unsigned id : *pathIds) {
            const RTGraph::edge_s* e = graph.getEdgefromSegID(id);
            for (int k = 0; e && k < 2 && result; ++k) {
                const RTGraph::node_s* n = e->nodes[k];
                // The nodes of the two fittings are exempt: only a branch strictly between them
                // blocks the drag.
                if (!n || n == na || n == nb) continue;
                suDynamicArray<sgEntHandle> at;
                sgPointHandle(route->getRouteSketch(), n->pointIndex)
                    .getEntitiesUsingPoint(-1, 0, isNotConstructionGeometry, &at);
                // Two entities at a node are just the path passing through; a third is a branch.
                // Two collinear pieces give 2 and pass, a tee gives 3 and is refused.
                if (at.count() > 2) {
                    if (messageId) *messageId = msgBranchBetweenFittings;
                    result = 0;
                }
            }
        }
    }
    // Checked even when the path test has failed, so with both problems present the mates message
    // is the one the caller sees.
    if (secondComponent && secondComponent->getMates(nullptr, 0)) {
        if (messageId) *messageId = msgComponentHasMates;
        result = 0;
    }
    return result;
}

// Turns the fitting's own code into yes or no. A fitting with limited movement returns 1 and still
// sets msgFittingCannotMove, so callers must decide by the return value and not by the message.
int canMoveFitting(moFabRouteCompFactory_c* fitting, unsigned* messageId) {
    if (!fitting) return 0;
    int code = fitting->canBeTranslated();
    if (messageId) *messageId = code == rtmoCanMoveFitting ? 0 : msgFittingCannotMove;
    return code == rtmoCanMoveFitting || code == rtmoFittingMoveLimited ? 1 : 0;
}

// An entity counts as held only if its fitting is in-line and is not following the drag. Entities
// with no fitting, and fittings that move along, hold nothing.
bool heldByFitting(moFabricatedRoute_c* route, const sgEntHandle& e) {
    moFabRouteFittingRef_c* f = route ? route->findFitting(&e, 1) : nullptr;
    return f && f->isInLineFitting() && !f->isFollowingDrag();
}

// Only lines and splines can be refused; other entity types return 1 at once. A single relation to
// a point held by a staying in-line fitting is enough to keep all the constraints of the segment.
int canReleaseEntityConstraints(moFabricatedRoute_c* route, const sgEntHandle& e) {
    if (e.getType() != sgEntHandle::typeLine && e.getType() != sgEntHandle::typeSpline) return 1;
    sgSketch* sk = e.getSketch();
    std::vector<int> rels;
    sk->getConstraints(e, &rels);
    for (int ri : rels) {
        const sgRelation_s* r = sk->getRelation(ri);
        if (!r || r->entCount < 2) continue;
        // The entity may stand in either of the first two places of the relation, so the partner
        // is whichever of them is not the entity itself.
        const sgEntHandle& partner = r->ents[1] == e ? r->ents[0] : r->ents[1];
        if (partner.getType() == sgEntHandle::typePoint && heldByFitting(route, partner)) return 0;
    }
    return 1;
}

int gatherFromRelations(const sgPointHandle& p, suDynamicArray<sgEntHandle>* out) {
    sgSketch* sk = p.getSketch();
    std::vector<int> rels;
    if (!sk || !sk->getConstraints(p, &rels)) return 0;
    int i = 0;
    for (int ri : rels) {
        const sgRelation_s* r = sk->getRelation(ri);
        if (r && r->entCount > i) {
            const sgEntHandle& e = r->ents[i];
            // A segment puts its two end points into the list ahead of itself, but only the
            // segment is marked in the sketch.
            if (e.getType() >= sgEntHandle::typeLine) {
                sgSegmentHandle seg(e);
                out->add(seg.getStartPointHandle());
                out->add(seg.getEndPointHandle());
            }
            out->add(e);
            sk->markEntity(e, 1);
        }
        ++i;
    }
    return 1;
}

// Two separate tests guard each entity: it must not be held itself, and if it is a line or spline
// it must not be tied to a held point. Failing either leaves its constraints in place.
void release(moFabricatedRoute_c* route, const suDynamicArray<sgEntHandle>& ents) {
    for (const sgEntHandle& e : ents) {
        if (!e.isValid() || heldByFitting(route, e)) continue;
        if (canReleaseEntityConstraints(route, e)) rtFittingMoveHelper_c::deleteConstraints(e, 0);
    }
}

// The list receives its own entity objects from the sketch, so they are deleted once the marking
// is done. Points have to be paste copies before carryPasteCopies will move them.
void pasteMarked(sgSketch* sketch) {
    suObList paste(10);
    sketch->getPasteEntities(&paste, 0);
    sketch->markForPasteCopy(&paste);
    paste.deleteAll();
}

// Moves permanent paste-copy points by the step transform. Without a route every such point moves;
// with one, points of fittings outside the moving list stay, and so do points shared with uncopied
// geometry.
void carryPasteCopies(sgSketch* sketch, const mgXform_c& x, moFabricatedRoute_c* route, const suObList* moving) {
    if (x.isIdentity()) return;
    for (sgPointHandle p = sketch->pointBegin(); p != sketch->pointEnd(); sketch->nextHandle(p)) {
        if (p.isNotPermanent() || !sketch->isPasteCopy(p)) continue;
        if (route) {
            moFabRouteFittingRef_c* f = route->findFitting(&p, 1);
            if (f && !(moving && contains(*moving, f))) continue;
            suDynamicArray<sgEntHandle> users;
            p.getEntitiesUsingPoint(-1, 0, isNotConstructionGeometry, &users);
            bool joined = false;
            // One user that is not a paste copy is enough to leave the point alone, since moving
            // it would drag that existing geometry along.
            for (const sgEntHandle& u : users) joined = joined || !sketch->isPasteCopy(u);
            if (joined) continue;
        }
        p.set(p.getPoint() * x);
    }
}

// Shifts only the origin of the manipulator to the fitting's route point. Its current axes are
// read first and passed back, so the orientation the user sees is kept.
void placeMoveManipulator(uiModelDoc_c* doc, moFabRouteCompFactory_c* fitting) {
    uoAxisManipulator_c* m = doc ? uoAxisManipulator_c::getMoveManipulator(doc) : nullptr;
    mgPoint_c at;
    std::unique_ptr<sgPointHandle> p(m && fitting ? fitting->getRoutePoint(&at) : nullptr);
    if (!p) return;
    mgVector_c x, y, z;
    m->getAxes(&x, &y, &z);
    m->place(at, x, y, z, 1);
}

// Compares addresses, not contents. The cast serves the walk only; the list is not changed.
bool contains(const suObList& list, const CObject* o) {
    auto& l = const_cast<suObList&>(list);
    for (POSITION pos = l.GetHeadPosition(); pos;)
        if (l.GetNext(pos) == o) return true;
    return false;
}

// Copies the pointers, not the objects, so afterwards both lists refer to the same ones and only
// one of them may delete them. A null target does nothing.
void appendAll(suObList* to, const suObList& from) {
    auto& l = const_cast<suObList&>(from);
    for (POSITION pos = l.GetHeadPosition(); to && pos;) to->AddTail(l.GetNext(pos));
}

// Compares handles by value, so a different handle object for the same entity matches. The entries
// are cast unchecked, so the list must hold entity handles only.
bool containsEntity(const suObList& list, const sgEntHandle& e) {
    auto& l = const_cast<suObList&>(list);
    for (POSITION pos = l.GetHeadPosition(); pos;)
        if (*static_cast<sgEntHandle*>(l.GetNext(pos)) == e) return true;
    return false;
}
bool meetsMovingFitting(moFabricatedRoute_c* route, const sgEntHandle& line, const suObList& moving,
                        const moFabRouteCompFactory_c* second) {
    if (!route || !line.isValid() || line.getType() != sgEntHandle::typeLine) return false;
    const sgSegmentHandle seg(line);
    for (const sgPointHandle& end : {seg.getStartPointHandle(), seg.getEndPointHandle()}) {
        moFabRouteFittingRef_c* f = end.isValid() ? route->findFitting(&end, 1) : nullptr;
        if (f && (f == second || contains(moving, f))) return true;
    }
    return false;
}

// Finds the other part of a line that has been cut. After a cut the two pieces end in different
// points at the same place, so the search wants a line at a moving fitting whose far end coincides
// with an end of cutOff without being the same point. For example, with cutOff from (0,0) to (3,0)
// and a fitting at (5,0), the line from (5,0) to a second point at (3,0) is returned. An invalid
// handle means none was found.
sgEntHandle pieceAtMovingFitting(const sgEntHandle& cutOff, const suObList& moving) {
    if (!cutOff.isValid() || cutOff.getType() != sgEntHandle::typeLine) return sgEntHandle();
    const sgSegmentHandle cut(cutOff);
    const sgPointHandle ends[2] = {cut.getStartPointHandle(), cut.getEndPointHandle()};
    auto& l = const_cast<suObList&>(moving);
    for (POSITION pos = l.GetHeadPosition(); pos;) {
        auto* f = static_cast<moFabRouteCompFactory_c*>(l.GetNext(pos));
        std::unique_ptr<sgPointHandle> p(f ? f->getRoutePoint() : nullptr);
        if (!p || !p->isValid()) continue;
        suDynamicArray<sgEntHandle> at;
        p->getEntitiesUsingPoint(sgEntHandle::typeLine, 0, isNotConstructionGeometry, &at);
        for (const sgEntHandle& e : at) {
            if (e == cutOff) continue;
            const sgSegmentHandle seg(e);
            const sgPointHandle far =
                seg.getStartPointHandle().isSame(*p) ? seg.getEndPointHandle() : seg.getStartPointHandle();
            for (const sgPointHandle& end : ends)
                if (!far.isSame(end) && far.getPoint().isSame(end.getPoint(), 1e-12)) return e;
        }
    }
    return sgEntHandle();
}

namespace {
// Counts arcs whose two ends lie at different distances from the centre. The tolerance grows with
// the radius: at radius 4 the distances may differ by 5e-9.
int arcsOffCircle(sgSketch* sk) {
    int n = 0;
    for (int i = 0; i < sk->slotCount(sgEntHandle::typeArc); ++i) {
        sgArcHandle a(sk, i);
        if (!a.isValid()) continue;
        const mgPoint_c c = a.getCenter();
        const double r0 = a.getStartPoint().distance(c), r1 = a.getEndPoint().distance(c);
        if (std::fabs(r0 - r1) > 1e-9 * (1 + r0)) ++n;
    }
    return n;
}
}  // namespace

// Must be taken before the step is applied, as stepKept and roomForStep measure against it. The
// moving list should include the dragged fitting; otherwise its own point is recorded as held and
// any real movement of it is refused later.
stepWatch_s watchStep(moFabricatedRoute_c* route, const suObList& moving, moFabRouteCompFactory_c* dragged) {
    stepWatch_s w;
    std::map<int, double> reachAt;  // route point index: the body of the fitting held there
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    if (!sk) return w;
    // Relations and arcs already broken before the step are counted here, so that they do not make
    // stepKept refuse every later step.
    w.brokenRelations = sk->validateAllConstraints();
    w.arcsOffCircle = arcsOffCircle(sk);
    suObArray& all = route->getSkConArray();
    for (int i = 0; i < all.GetSize(); ++i) {
        CObject* o = all.GetAt(i);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteCompFactory_c)) || contains(moving, o)) continue;
        mgPoint_c at;
        auto* fitting = static_cast<moFabRouteCompFactory_c*>(o);
        std::unique_ptr<sgPointHandle> p(fitting->getRoutePoint(&at));
        if (!p || !p->isValid()) continue;
        w.heldPoints.emplace_back(p->getIndex(), p->getPoint());
        // Several fittings can share one route point; the largest body reach counts. A first
        // lookup creates the entry as 0, so max works for the first fitting too.
        reachAt[p->getIndex()] = std::max(reachAt[p->getIndex()], uiRouteFab_c::bodyReach(fitting->getComponent()));
    }
    std::unique_ptr<sgPointHandle> p(dragged ? dragged->getRoutePoint() : nullptr);
    if (!p || !p->isValid()) return w;
    w.routePoint = p->getIndex();
    suDynamicArray<sgEntHandle> lines;
    p->getEntitiesUsingPoint(sgEntHandle::typeLine, 0, isNotConstructionGeometry, &lines);
    for (const sgEntHandle& e : lines) {
        sgSegmentHandle seg(e);
        sgPointHandle far =
            seg.getStartPointHandle().getIndex() == p->getIndex() ? seg.getEndPointHandle() : seg.getStartPointHandle();
        mgVector_c d = p->getPoint() - far.getPoint();
        if (d.length() <= 1e-12) continue;
        // The direction points from the far end towards the fitting and stays fixed for the step;
        // its sign later tells whether the fitting has passed the far end. Lines of practically no
        // length are left out because they have no direction.
        w.lines.push_back({far.getIndex(), d / d.length(), 0.0});
    }
    // An in-line fitting sits between two runs with its body along them: it
    // may come no nearer a run's far end than its ports lie from its route
    // point, and no nearer a part held at that end than the two bodies leave
    // room for; where the run stops (a bend, a part, its free end), its port
    // keeps the shortest pipe from it, as a drop there must.
    if (w.lines.size() >= 2) {
        // Room is worked out only with two or more lines at the point; with one line it stays 0,
        // and the fitting just may not reach or pass the far end.
        const double own = uiRouteFab_c::bodyReach(dragged->getComponent());
        for (stepWatch_s::line_s& l : w.lines) {
            const auto held = reachAt.find(l.farEnd);
            // Only a part that stays holds the run: one moving with the
            // dragged fitting does not.
            const bool stops = runStopsAt(sgPointHandle(sk, l.farEnd), held != reachAt.end());
            l.room = own + (held != reachAt.end() ? held->second : 0.0) + (stops ? kShortestPipe : 0.0);
        }
    }
    return w;
}

// Returns 0 if the step broke more relations or arcs than before, shifted a held point, or brought
// the fitting too close to a far end. Points that no longer exist are skipped, and a missing
// sketch counts as kept.
int stepKept(const stepWatch_s& w, sgSketch* sk) {
    if (!sk) return 1;
    if (sk->validateAllConstraints() > w.brokenRelations || arcsOffCircle(sk) > w.arcsOffCircle) return 0;
    for (const auto& [index, was] : w.heldPoints) {
        sgPointHandle p(sk, index);
        if (p.isValid() && !p.getPoint().isSame(was, 1e-9)) return 0;
    }
    sgPointHandle p(sk, w.routePoint);
    if (!p.isValid()) return 1;
    for (const stepWatch_s::line_s& l : w.lines) {
        sgPointHandle far(sk, l.farEnd);
        if (!far.isValid()) continue;
        const mgVector_c d = p.getPoint() - far.getPoint();
        // The fitting went past the far end, or onto it.
        if (d.length() <= 1e-9 || d.dot(l.dir) <= 0) return 0;
        // Its body would reach into a bend, or into the part at the far end.
        if (d.dot(l.dir) < l.room - 1e-9) return 0;
    }
    return 1;
}

namespace {
// A step shortened to the bound stops this far short of it, so that the
// pipe left before the bend or part there is not a hair under the shortest
// one. The sketch's point tolerance.
constexpr double kShortOfBound = 1e-6;
}  // namespace

// Gives the share of the step, from 0 to 1, that every line has room for. With 0.5 left along a
// line, 0.1 of room to keep and a step of 0.8 towards the far end, the share is just under 0.4 /
// 0.8 = 0.5. A fitting already inside its room gets 0 for a step that closes in further.
double roomForStep(const stepWatch_s& w, sgSketch* sk, const mgVector_c& step) {
    const sgPointHandle p(sk, w.routePoint);
    if (!sk || !p.isValid()) return 1.0;
    double share = 1.0;
    for (const stepWatch_s::line_s& l : w.lines) {
        const sgPointHandle far(sk, l.farEnd);
        // Positive when the step approaches the far end. Moving away or sideways uses up no room,
        // so such lines set no limit.
        const double closing = -step.dot(l.dir);
        if (!far.isValid() || closing <= 0.0) continue;
        const double along = (p.getPoint() - far.getPoint()).dot(l.dir);
        share = std::min(share, std::max(0.0, (along - l.room - kShortOfBound) / closing));
    }
    return share;
}

// True if two lines leave the point in opposite directions. Unit vectors that are exactly opposite
// have a dot product of -1; the tolerance of 1e-9 allows a bend of about 4.5e-5 radians.
bool runsThrough(const sgPointHandle& p) {
    suDynamicArray<sgEntHandle> lines;
    p.getEntitiesUsingPoint(sgEntHandle::typeLine, 0, isNotConstructionGeometry, &lines);
    std::vector<mgVector_c> away;
    for (const sgEntHandle& e : lines) {
        const sgSegmentHandle seg(e);
        const mgPoint_c far =
            seg.getStartPointHandle().getIndex() == p.getIndex() ? seg.getEndPoint() : seg.getStartPoint();
        mgVector_c d = far - p.getPoint();
        if (d.length() > 1e-12) away.push_back(d / d.length());
    }
    for (size_t i = 0; i < away.size(); ++i)
        for (size_t j = i + 1; j < away.size(); ++j)
            if (away[i].dot(away[j]) < -1.0 + 1e-9) return true;
    return false;
}

// Adds clones, so the target list owns its entries independently of the source. Lines already
// present, compared by value, are not added twice.
void addUniqueLines(suObList* to, const suObList* lines) {
    if (!lines) return;
    auto& l = const_cast<suObList&>(*lines);
    for (POSITION pos = l.GetHeadPosition(); pos;) {
        auto* e = static_cast<sgEntHandle*>(l.GetNext(pos));
        if (e && !containsEntity(*to, *e)) to->AddTail(e->clone());
    }
}

// Draws each detached connection as a temporary two-point construction spline. The route gets the
// connections first because the detacher's list is cleared at the end, which also prevents the
// next call from drawing them again.
void showDetachedConnections(moFabricatedRoute_c* route, rtFittingDetachFromRoute_c* detacher, int recompute) {
    if (route) route->addToConnectioListForFittingRotation(detacher->getConnectioList());
    for (const auto& [a, b] : detacher->getConnectioList()) {
        sgSketch* sk = a.getSketch();
        if (!sk || !a.isValid() || !b.isValid()) continue;
        int index = sk->addSpline({a.getIndex(), b.getIndex()}, 1);
        if (index < 0) continue;
        sgSplineHandle spline(sk, index);
        spline.makeSelfPermanent();
        spline.setAsContour(0);
        spline.makeConstructGeom(1);
        spline.setTempRatsEnt(1);
        spline.setColor(24);
        if (recompute) sgUpdateSplineCurve(spline);
    }
    detacher->clearConnectioList();
    uiEnvironment_c::get()->m_guidelinesShown = 1;
}

// Notes what has to be split before the first step: the detacher fills splitLines and
// detachedFittings in the edit data, and the constraints of each line are registered. The path
// segments must be set first, as the detacher is told there which segments belong to the
// selection.
void cutBoundedLinesAtStart(moFabricatedRoute_c* route, rtFittingDetachFromRoute_c* detacher, rtInEditDragData_s* edit,
                            suObList& boundedLines, const sgEntHandle* start) {
    detacher->setRouteSegmentsForMultipleSelection(edit->pathSegmentIds);
    for (POSITION pos = boundedLines.GetHeadPosition(); pos;) {
        auto* line = static_cast<sgEntHandle*>(boundedLines.GetNext(pos));
        if (line->getType() != sgEntHandle::typeLine) continue;
        moFabRouteCompFactory_c* f = rtFittingMoveHelper_c::findFittingForEntity(&edit->draggedFittings, *line);
        std::unique_ptr<sgPointHandle> p(f ? f->getRoutePoint() : nullptr);
        // The line is split at its own dragged fitting where there is one, otherwise at the start
        // entity if that is a point; failing both, the detacher gets no point.
        const sgPointHandle* at =
            p ? p.get() : (start && start->isPoint() ? static_cast<const sgPointHandle*>(start) : nullptr);
        // The returned handle belongs to the caller. Only the lists filled by the call matter
        // here, so it is deleted at once.
        delete detacher->getLineToSplit(&f, route, line, at, &edit->splitLines, &edit->detachedFittings, 0);
        detacher->registerConstraints(*line);
    }
}

namespace {
// Whether the step slides the line along itself.
bool slidesAlong(const sgEntHandle& line, const mgXform_c& x) {
    sgSegmentHandle seg(line);
    mgVector_c m = (seg.getStartPoint() * x) - seg.getStartPoint();
    mgVector_c along = seg.getEndPoint() - seg.getStartPoint();
    // A zero move or a line without length gives angle 0 and so counts as sliding. Only the start
    // point is moved for the test, which describes a translation but not a turn; the caller
    // therefore skips this test when turning.
    double a = m.isZero() || along.isZero() ? 0.0 : m.angleTo(along);
    return a == 0 || std::fabs(a - 3.1415926535898) <= 1e-06;
}

// A second fitting's point: the lines there that are not on the dragged
// path, not split off already and not aligned with the fitting are split.
int splitAtSecond(moFabricatedRoute_c* route, rtFittingDetachFromRoute_c* detacher, const rtInEditDragData_s& edit,
                  moFabRouteCompFactory_c* f, const sgPointHandle* p) {
    int split = 0;
    suDynamicArray<sgEntHandle> at;
    p->getEntitiesUsingPoint(sgEntHandle::typeLine, 0, nullptr, &at);
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    for (const sgEntHandle& e : at) {
        if (e.isConstructionGeom()) continue;
        unsigned id = map ? map->getSegmentID(&e) : 0;
        if (std::find(edit.pathSegmentIds.begin(), edit.pathSegmentIds.end(), id) != edit.pathSegmentIds.end() ||
            containsEntity(edit.splitLines, e) || rtFittingMoveHelper_c::isAlignedWithEntity(f, e, edit.dragXform))
            continue;
        split |= detacher->splitSegment(e, route, p, 1);
    }
    return split;
}
}  // namespace

// Splits the bounded lines for the current drag transform and returns 1 if a split was made. When
// turning, the detached fittings plus the dragged and second ones are handed to the detacher as
// movable; in a translation, fittings found on the way go into a scratch list.
int cutBoundedLinesAtStep(moFabricatedRoute_c* route, rtFittingDetachFromRoute_c* detacher, rtInEditDragData_s* edit,
                          suObList* boundedLines, moFabRouteCompFactory_c* dragged, moFabRouteCompFactory_c* second,
                          bool turn) {
    if (!dragged) return 0;
    std::unique_ptr<sgPointHandle> start(dragged->getRoutePoint());
    detacher->setRouteSegmentsForMultipleSelection(edit->pathSegmentIds);
    suObList movable(10), scratchSplit(10), scratchDetached(10);
    if (turn) {
        std::vector<moFabRouteCompFactory_c*> list;
        for (POSITION pos = edit->detachedFittings.GetHeadPosition(); pos;)
            list.push_back(static_cast<moFabRouteCompFactory_c*>(edit->detachedFittings.GetNext(pos)));
        for (moFabRouteCompFactory_c* f : {dragged, second})
            if (f && std::find(list.begin(), list.end(), f) == list.end()) list.push_back(f);
        for (moFabRouteCompFactory_c* f : list) movable.AddTail(f);
        detacher->setMovableFittingList(list);
    }
    suObList* carried = turn ? &movable : &scratchDetached;
    const mgXform_c& x = edit->dragXform;
    int split = 0;
    for (POSITION pos = boundedLines->GetHeadPosition(); pos;) {
        auto* l = static_cast<sgEntHandle*>(boundedLines->GetNext(pos));
        if (l->getType() != sgEntHandle::typeLine) continue;
        moFabRouteCompFactory_c* f = rtFittingMoveHelper_c::findFittingForEntity(&edit->draggedFittings, *l);
        std::unique_ptr<sgPointHandle> own(f ? f->getRoutePoint() : nullptr);
        // Lines without a dragged fitting of their own are split at the dragged fitting's route
        // point.
        const sgPointHandle* p = own ? own.get() : start.get();
        std::unique_ptr<sgEntHandle> s(detacher->getLineToSplit(&f, route, l, p, &scratchSplit, carried, 0));
        if (!s || !s->isValid()) continue;
        void* cp = nullptr;
        std::unique_ptr<sgPointHandle> other;
        // The detacher may name a line other than the bounded one. The split point then has to
        // come from the detached fitting on that line, not from the point chosen above.
        if (*s != *l) {
            f = rtFittingMoveHelper_c::findFittingForEntity(&edit->detachedFittings, *s);
            if (f) {
                other.reset(f->getRoutePoint());
                p = other.get();
                if (f->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c)))
                    cp = static_cast<moFabRouteInLineFittingRef_c*>(f)->getCPointOnEntity(s.get(), 0);
            }
        }
        // With a second fitting, a differing line is handled only at that fitting's point, through
        // splitAtSecond; the ordinary split below is skipped.
        if (*s != *l && second) {
            if (f == second && p) split |= splitAtSecond(route, detacher, *edit, f, p);
            continue;
        }
        // A line that the translation slides along itself keeps its direction, so it needs no cut.
        if (!turn && slidesAlong(*l, x)) continue;
        if (cp && rtFittingMoveHelper_c::isAlignedWithEntity(f, *s, x)) continue;
        if (detacher->splitSegment(*s, route, p, 1)) split = 1;
        // Asked again after the split so that the resulting line is recorded in the lasting
        // splitLines; the first call used scratch lists only.
        if (!turn) delete detacher->getLineToSplit(&f, route, l, p, &edit->splitLines, &scratchDetached, 0);
    }
    // When a translation met no further fittings, the bounded lines are dropped, so a later call
    // with the same list has nothing left to split.
    if (!turn && scratchDetached.IsEmpty()) boundedLines->deleteAll();
    scratchSplit.deleteAll();
    return split;
}

}  // namespace rtInEditDrag
