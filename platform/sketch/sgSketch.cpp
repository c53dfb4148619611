/*
 * Builds, edits, measures and updates a sketch kept as tables of points, segments, planes,
 * relations and dimensions that refer to each other by index. Points and entities also list the
 * relations and dimensions on them, and points the segments that use them, so an edit has to
 * change both the record and these lists. Records are changed by copying one, altering the copy
 * and handing it back through setPoint, setEnt, setRelation or setDim. Deleted entries keep their
 * slot, so walks must skip them. No general solving happens here: update reports the stored
 * status, and setting a driving distance to an external axis moves its line directly.
 */
#include "sketch/sgSketch.h"
#include "geom/mgXform.h"
#include "sketch/sgSketchImpl.h"
#include "sketch/sgSketchSnapshot.h"
#include "sketch/sgSolveAnswers.h"
#include "sketch/sgSplineKind.h"
#include "sketch/sgSplineRefusal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

IMPLEMENT_DYNAMIC(sgSketch, CObject)

using impl = sgSketch::impl_s;

namespace {
bool finite(const mgPoint_c& p) {
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z());
}
bool finite(const mgVector_c& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}
}  // namespace

sgSketch::sgSketch() : m(std::make_unique<impl_s>()) {
    m->self = this;
    for (int t = 0; t < 4; ++t) m->ents[t].reserve(0);
}

sgSketch::~sgSketch() {
    // Snapshots and copies are told that the sketch is going while its tables still exist; m is
    // destroyed only after this body ends.
    for (auto* s : m->snapshots) s->detach();
    for (auto* s : m->copies) s->detach();
}

// ---- building -----------------------------------------------------------------

int sgSketch::addNewPoint(const mgPoint_c& position, int type, int construction, sgPointHandle* out) {
    // A NaN or infinite coordinate is refused before anything is stored. out is then left
    // untouched, so addNewPointH returns its default handle.
    if (!finite(position)) return -1;
    impl::pointRec_s r;
    r.pos = position;
    r.alive = 1;
    r.ptype = type;
    r.flags = construction ? impl::fConstruction : 0;
    int i = m->appendPoint(r);
    if (out) *out = sgPointHandle(this, i);
    return i;
}

sgPointHandle sgSketch::addNewPointH(const mgPoint_c& position, int type, int construction) {
    sgPointHandle h;
    addNewPoint(position, type, construction, &h);
    return h;
}

int sgSketch::addLine(int s, int e, int construction) {
    // The ends must be two different points by index; two separate points at the same position are
    // accepted.
    if (!m->pointAlive(s) || !m->pointAlive(e) || s == e) return -1;
    impl::entRec_s r;
    r.alive = 1;
    r.flags = impl::fContour | (construction ? impl::fConstruction : 0);
    r.start = s;
    r.end = e;
    int i = m->appendEnt(sgEntHandle::typeLine, r);
    // Each end lists the line as a user. The last number is 0 for an end and 1 for an inner point
    // of a spline. addFillet reads this list to tell whether a corner point is still needed.
    m->addUse(s, {sgEntHandle::typeLine, i, 0});
    m->addUse(e, {sgEntHandle::typeLine, i, 0});
    return i;
}

int sgSketch::addLine(const sgPointHandle& s, const sgPointHandle& e, int construction) {
    if (!m->pointOf(s) || !m->pointOf(e)) return -1;
    return addLine(s.getIndex(), e.getIndex(), construction);
}

int sgSketch::addArc(int s, int e, const mgPoint_c& centre, const mgVector_c& normal, int construction) {
    // Unlike a line, an arc may start and end at the same point, which makes it a full circle.
    if (!m->pointAlive(s) || !m->pointAlive(e) || !finite(centre) || !finite(normal) || normal.isZero()) return -1;
    // The distance from start to centre is the radius, as measureDim also takes it, so an arc of
    // practically no radius is refused.
    if (m->points[s].pos.distance(centre) <= 1e-12) return -1;
    impl::entRec_s r;
    r.alive = 1;
    r.flags = impl::fContour | (construction ? impl::fConstruction : 0);
    r.start = s;
    r.end = e;
    r.centre = centre;
    r.normal = normal.normalised();
    int i = m->appendEnt(sgEntHandle::typeArc, r);
    m->addUse(s, {sgEntHandle::typeArc, i, 0});
    // A closed arc is listed once on its single point, not twice.
    if (e != s) m->addUse(e, {sgEntHandle::typeArc, i, 0});
    return i;
}

namespace {
// The host's spline refusal: each setting gets a new number, so that every
// sketch starts counting afresh under it; the splines each sketch may make
// under it (-1 without a limit).
unsigned g_refusalSetting = 0;
int g_splinesPerSketch = -1;
int g_oldSplines = 0;
}  // namespace

// Applies to splines made from now on in any sketch; addSpline copies the setting into the new
// spline's flags, so existing splines keep what they had.
void sg_MakeOldSplines(int on) {
    g_oldSplines = on ? 1 : 0;
}

void sg_RefuseSplinesFrom(int n) {
    ++g_refusalSetting;
    // n is the first spline to be refused: 1 leaves an allowance of 0, 3 leaves 2, and 0 or less
    // lifts the limit. The setting number goes up even when n is the same as before, so counting
    // restarts.
    g_splinesPerSketch = n > 0 ? n - 1 : -1;
}

int sgSketch::addSpline(const std::vector<int>& pts, int construction) {
    if (pts.size() < 2) return -1;
    for (size_t k = 0; k < pts.size(); ++k) {
        if (!m->pointAlive(pts[k])) return -1;
        // A point may occur only once in the list, so a spline cannot be closed by naming its
        // first point again at the end.
        for (size_t j = 0; j < k; ++j)
            if (pts[j] == pts[k]) return -1;
    }
    // Counts down over calls with good input: 1 refuses this spline, 3 lets two through and
    // refuses the third. After that it rests at 0 and refuses nothing. A spline refused here uses
    // up none of the allowance below.
    if (m_refusedSpline > 0 && --m_refusedSpline == 0) return -1;
    // The global setting does not reach into the sketches; each one notices a new setting number
    // at its next spline and reloads its allowance then.
    if (m->refusalSeen != g_refusalSetting) {
        m->refusalSeen = g_refusalSetting;
        m->splinesLeft = g_splinesPerSketch;
    }
    // 0 means used up, a positive number is spent one by one, and a negative one is never touched,
    // which leaves the sketch without a limit.
    if (m->splinesLeft == 0) return -1;
    if (m->splinesLeft > 0) --m->splinesLeft;
    impl::entRec_s r;
    r.alive = 1;
    r.flags = impl::fContour | (construction ? impl::fConstruction : 0) | (m_lwsSplines ? impl::fLwsRouting : 0) |
              (g_oldSplines ? impl::fOldSpline : 0);
    r.start = pts.front();
    r.end = pts.back();
    r.pts = pts;
    int i = m->appendEnt(sgEntHandle::typeSpline, r);
    // Bend radii are stored by spline index, so one left under this index is dropped.
    // addLightWeightSpline stores its own after addSpline has returned.
    m->lwsBendRadius.erase(i);
    m->keptCurves.erase(i);  // a new spline has no computed curve yet
    for (size_t k = 0; k < pts.size(); ++k)
        m->addUse(pts[k], {sgEntHandle::typeSpline, i, k == 0 || k + 1 == pts.size() ? 0 : 1});
    return i;
}

// Works as all or nothing: every position is checked before the first point is made, and if
// addSpline refuses, the new points are taken out again. The result is 1 or 0; the index comes
// back through splineIndex.
int sgSketch::addLightWeightSpline(const std::vector<mgPoint_c>& positions, const std::vector<mgVector_c>& tangents,
                                   double, double bendRadius, int* splineIndex) {
    if (positions.size() < 2) return 0;
    for (const auto& p : positions)
        if (!finite(p)) return 0;
    std::vector<int> pts;
    for (const auto& p : positions) pts.push_back(addNewPoint(p, 4, 0));
    for (int p : pts) sgPointHandle(this, p).makeSelfPermanent();
    int i = addSpline(pts, 0);
    if (i < 0) {
        for (int p : pts) m->deletePoint(p);
        return 0;
    }
    sgSplineHandle sp(this, i);
    sp.makeSelfPermanent();
    // Set here whatever m_lwsSplines says, since addSpline gives the flag only when that member is
    // on.
    m->setFlag(sp, impl::fLwsRouting, true);
    m->lwsBendRadius[i] = bendRadius;
    // Only the first two tangents are read: the first for the start, the second for the end. A
    // zero vector leaves that end without a condition.
    if (tangents.size() > 0 && !tangents[0].isZero())
        sp.addTangencyCondition(sgPointHandle(this, pts.front()), tangents[0]);
    if (tangents.size() > 1 && !tangents[1].isZero())
        sp.addTangencyCondition(sgPointHandle(this, pts.back()), tangents[1]);
    if (splineIndex) *splineIndex = i;
    return 1;
}

// Works out the whole fillet before it changes anything, so a refusal leaves the sketch as it was.
// The order is: find the corner, compute the tangent points and centre, then trim both lines, add
// the arc and tie it to what is left of them.
utStatus_c sgSketch::addFillet(const sgSegmentHandle& first, const sgSegmentHandle& second, double radius, int,
                               sgArcHandle* outArc, void*, const mgPoint_c*, int, int) {
    const impl::entRec_s* a = m->entOf(first);
    const impl::entRec_s* b = m->entOf(second);
    if (!a || !b || first.getType() != sgEntHandle::typeLine || second.getType() != sgEntHandle::typeLine ||
        first.getIndex() == second.getIndex() || !(radius > 0) || !std::isfinite(radius))
        return utStatus_c(utStatus_c::badInput);
    // The shared corner and the far ends.
    int c = -1;
    // Sharing is decided by point index. Ends that merely lie at the same place take the crossing
    // branch below, where they are merged.
    if (a->start == b->start || a->start == b->end) c = a->start;
    else if (a->end == b->start || a->end == b->end) c = a->end;
    int farA = -1, farB = -1, nearA = -1, nearB = -1;
    mgPoint_c C;
    if (c >= 0) {
        farA = a->start == c ? a->end : a->start;
        farB = b->start == c ? b->end : b->start;
        C = m->points[c].pos;
    } else {
        // Lines that do not touch meet where their lines cross: the end of
        // each nearer that point is moved there and the two become one corner.
        mgPoint_c a0 = m->points[a->start].pos, a1 = m->points[a->end].pos;
        mgPoint_c b0 = m->points[b->start].pos, b1 = m->points[b->end].pos;
        mgVector_c u = a1 - a0, v = b1 - b0, w = a0 - b0;
        mgVector_c n = u.cross(v);
        double nn = n.lengthSquared();
        // The length of n is |u| |v| times the sine of the angle between the lines, so this
        // compares that sine with the parallel limit. A line of zero length fails the first test.
        if (!(nn > 0) || n.length() <= mgVector_c::kParallelSin * u.length() * v.length())
            return utStatus_c(utStatus_c::badInput);
        // Solves a0 + u s = b0 + v t. For a from (0,0) to (1,0) and b from (2,1) to (2,2), s is 2
        // and t is -1, and both give (2,0). Values outside 0 to 1 are allowed: the lines are then
        // extended to their crossing.
        double s = v.cross(w).dot(n) / nn, t = u.cross(w).dot(n) / nn;
        mgPoint_c onA = a0 + u * s, onB = b0 + v * t;
        if (!onA.isSame(onB)) return utStatus_c(utStatus_c::badInput);  // skew lines
        C = onA;
        // In that example the end of a and the start of b are nearer the crossing and move there.
        // On a tie the start is taken.
        nearA = a0.distanceSquared(C) <= a1.distanceSquared(C) ? a->start : a->end;
        nearB = b0.distanceSquared(C) <= b1.distanceSquared(C) ? b->start : b->end;
        farA = nearA == a->start ? a->end : a->start;
        farB = nearB == b->start ? b->end : b->start;
    }
    mgVector_c dA = m->points[farA].pos - C, dB = m->points[farB].pos - C;
    double lenA = dA.length(), lenB = dB.length();
    // With legs in the same direction theta is 0 and the tangent below is zero; with opposite legs
    // uA + uB vanishes and there is no bisector. Parallel legs are therefore refused first.
    if (dA.isParallelTo(dB)) return utStatus_c(utStatus_c::badInput);
    mgUnitVector_c uA(dA), uB(dB);
    double theta = uA.angleTo(uB);
    // d is how far from the corner the arc touches each line. At a right angle with radius 10, d
    // is 10 / tan 45 = 10 and the centre lies 10 / sin 45, about 14.14, along the bisector. At 60
    // degrees they are 17.32 and 20.
    double d = radius / std::tan(theta / 2);
    const double eps = 1e-12;
    // The small allowance lets a fillet that uses a line up exactly pass; trim then deletes that
    // line.
    if (d > lenA + eps || d > lenB + eps) return utStatus_c(utStatus_c::tooShort);
    mgPoint_c tA = C + uA * d, tB = C + uB * d;
    mgPoint_c centre = C + mgUnitVector_c(uA + uB) * (radius / std::sin(theta / 2));
    // With this normal, the turn from tA to tB about the centre is the one below 180 degrees: 180
    // minus theta, so 90 at a square corner.
    mgVector_c normal = (tA - centre).cross(tB - centre);

    // Flags and indexes are taken from the lines now, because the steps below move, merge and
    // delete entities. Nothing after this goes through a or b.
    bool permanent = (a->flags & impl::fPermanent) != 0;
    int lineA = first.getIndex(), lineB = second.getIndex();
    if (c < 0) {
        // Both near ends must be at the crossing before they are merged; from then on nearA serves
        // as the shared corner.
        for (int p : {nearA, nearB}) {
            impl::pointRec_s r = m->points[p];
            r.pos = C;
            m->setPoint(p, r);
        }
        m->mergePoints(nearA, nearB);
        c = nearA;
    }
    // A line used up by the fillet goes; the arc then starts at its far end.
    auto trim = [&](int line, int farEnd, double len, const mgPoint_c& t) -> int {
        if (len - d <= 1e-10) {
            m->deleteSegment(sgEntHandle::typeLine, line);
            return farEnd;
        }
        // The line gets a new end point and the corner itself is not moved, since other geometry
        // may still hang on it.
        int p = addNewPoint(t, 1, 0);
        if (permanent) sgPointHandle(this, p).makeSelfPermanent();
        impl::entRec_s r = m->ents[sgEntHandle::typeLine][line];
        // The line has to leave the corner's use list and join the new point's, because the last
        // step deletes the corner only when that list is empty.
        m->removeUse(c, {sgEntHandle::typeLine, line, 0});
        if (r.start == c) r.start = p;
        else r.end = p;
        m->setEnt(sgEntHandle::typeLine, line, r);
        m->addUse(p, {sgEntHandle::typeLine, line, 0});
        // A length dimension of the line (from its far end to the corner)
        // now ends where the line does.
        for (int di : m->points[c].dims.toVector()) {
            const sgDimension_s& dim = m->dims[di];
            // Only a dimension that also names the far end point is measuring this line. Other
            // dimensions on the corner stay with it.
            bool fromFarEnd = false;
            for (int k = 0; k < dim.entCount; ++k)
                fromFarEnd |= dim.ents[k].getType() == sgEntHandle::typePoint && dim.ents[k].getIndex() == farEnd;
            if (fromFarEnd) m->reattachDim(di, c, p);
        }
        return p;
    };
    int pA = trim(lineA, farA, lenA, tA);
    int pB = trim(lineB, farB, lenB, tB);
    int arc = addArc(pA, pB, centre, normal, 0);
    sgArcHandle arcH(this, arc);
    if (permanent) arcH.makeSelfPermanent();
    // The fillet is tangent to the lines it joins.
    for (int line : {lineA, lineB}) {
        // A line that was used up has been deleted, so its handle is not valid and it gets no
        // tangency.
        sgLineHandle l(this, line);
        if (l.isValid()) addConstraint(sgConstraintTangent, &arcH, &l);
    }
    // The corner may already have gone along with a deleted line, so it is checked for being alive
    // before its uses are read. It stays while anything else uses it.
    if (m->points[c].alive && m->points[c].uses.empty()) m->deletePoint(c);
    if (outArc) *outArc = arcH;
    return utStatus_c(utStatus_c::ok);
}

int sgSketch::addExternalPoint(const mgPoint_c& position, const void* reference) {
    int i = addNewPoint(position, 1, 0);
    if (i < 0) return -1;
    // The point is made as an ordinary one first; the external and permanent marks and the
    // reference are then put on a copy that replaces it.
    impl::pointRec_s r = m->points[i];
    r.flags |= impl::fExternal | impl::fPermanent;
    r.ref = reference;
    m->setPoint(i, r);
    return i;
}

int sgSketch::addExternalLine(const mgPoint_c& start, const mgPoint_c& end, const void* reference) {
    // The line gets two new points of its own, each external and carrying the same reference as
    // the line.
    int s = addExternalPoint(start, reference), e = addExternalPoint(end, reference);
    int i = s >= 0 && e >= 0 ? addLine(s, e, 0) : -1;
    if (i < 0) {
        // If one end is not finite, the other has already been added as a point, so it is taken
        // out again.
        m->deletePoint(s);
        m->deletePoint(e);
        return -1;
    }
    impl::entRec_s r = m->ents[sgEntHandle::typeLine][i];
    r.flags |= impl::fExternal | impl::fPermanent;
    r.ref = reference;
    m->setEnt(sgEntHandle::typeLine, i, r);
    return i;
}

int sgSketch::addPlane(const mgPlane_c& plane, const void* reference) {
    const mgPoint_c& o = plane.origin();
    if (!std::isfinite(o.x()) || !std::isfinite(o.y()) || !std::isfinite(o.z())) return -1;
    impl::entRec_s r;
    r.alive = 1;
    r.flags = impl::fExternal | impl::fPermanent;
    r.ref = reference;
    // A plane uses the arc's centre and normal fields for its origin and direction; applyXform and
    // measureDim read them from there. It has no end points.
    r.centre = o;
    r.normal = plane.normal();
    return m->appendEnt(sgEntHandle::typePlane, r);
}

const void* sgSketch::getExternalReference(const sgEntHandle& h) const {
    // Null means either that the entity carries no reference or that the handle names no entity
    // here.
    if (const auto* p = m->pointOf(h)) return p->ref;
    if (const auto* e = m->entOf(h)) return e->ref;
    return nullptr;
}

int sgSketch::addRefWrapper(const sgEntHandle& h, CObject* component, CObject* object) {
    if (!sgEntHandle(h).isExternal(1)) return 0;
    if (h.getType() == sgEntHandle::typePoint) {
        impl::pointRec_s r = *m->pointOf(h);
        // Appended without a look at the wrappers already there, so the same pair given twice is
        // stored twice.
        r.wrappers.push_back({component, object});
        m->setPoint(h.getIndex(), r);
    } else {
        impl::entRec_s r = *m->entOf(h);
        r.wrappers.push_back({component, object});
        m->setEnt(h.getType(), h.getIndex(), r);
    }
    return 1;
}

int sgSketch::deleteEntity(const sgEntHandle& h) {
    if (!m->handleAlive(h)) return 0;
    return h.getType() == sgEntHandle::typePoint ? m->deletePoint(h.getIndex())
                                                 : m->deleteSegment(h.getType(), h.getIndex());
}

// Moves all live points, arcs, splines and planes, external ones included. Relations and the
// stored values of dimensions are left as they are.
int sgSketch::applyXform(const mgXform_c& x) {
    for (size_t i = 0; i < m->points.size(); ++i) {
        if (!m->points[i].alive) continue;
        impl::pointRec_s r = m->points[i];
        r.pos = x.transform(r.pos);
        m->setPoint(static_cast<int>(i), r);
    }
    // The loop starts at arcs because a line is fully given by its two points, which have been
    // moved above. Arcs and splines also hold a centre, a normal or end tangents of their own.
    for (int t = sgEntHandle::typeArc; t <= sgEntHandle::typeSpline; ++t)
        for (size_t i = 0; i < m->ents[t].size(); ++i) {
            if (!m->ents[t][i].alive) continue;
            impl::entRec_s r = m->ents[t][i];
            r.centre = x.transform(r.centre);
            r.normal = x.transform(r.normal);
            r.tan[0] = x.transform(r.tan[0]);
            r.tan[1] = x.transform(r.tan[1]);
            m->setEnt(t, static_cast<int>(i), r);
        }
    for (size_t i = 0; i < m->ents[sgEntHandle::typePlane].size(); ++i) {
        if (!m->ents[sgEntHandle::typePlane][i].alive) continue;
        impl::entRec_s r = m->ents[sgEntHandle::typePlane][i];
        r.centre = x.transform(r.centre);
        r.normal = x.transform(r.normal);
        m->setEnt(sgEntHandle::typePlane, static_cast<int>(i), r);
    }
    return 1;
}

// ---- reading ------------------------------------------------------------------------

int sgSketch::count(int type) const {
    // Counts live entries only. Planes need a test of their own because their type number does not
    // follow on from the splines.
    return (type >= 0 && type <= 3) || type == sgEntHandle::typePlane ? m->alive[type] : 0;
}

int sgSketch::slotCount(int type) const {
    // Deleted slots count too, so this is the upper bound for an index and can be larger than
    // count. The end handles below are built from it.
    if (type == sgEntHandle::typePoint) return static_cast<int>(m->points.size());
    return (type >= 1 && type <= 3) || type == sgEntHandle::typePlane ? static_cast<int>(m->ents[type].size()) : 0;
}

int sgSketch::isEmpty() const {
    // Only lines, arcs and splines count: a sketch with nothing but points or planes is empty.
    return m->alive[1] + m->alive[2] + m->alive[3] == 0 ? 1 : 0;
}

int sgSketch::pointExists(const mgPoint_c& position, int* index, double tol, int permanentOnly, int except) const {
    std::vector<int> near;
    // A negative tolerance stands for kPointTol. The first candidate that passes the filters is
    // returned, with no comparison of distances among them; except lets a caller leave out a point
    // of its own.
    m->near(position, tol < 0 ? kPointTol : tol, &near);
    for (int i : near) {
        if (i == except) continue;
        if (permanentOnly && !(m->points[i].flags & impl::fPermanent)) continue;
        if (index) *index = i;
        return 1;
    }
    return 0;
}

int sgSketch::pointsNear(const mgPoint_c& position, double tol, std::vector<int>* out) const {
    if (!out) return 0;
    // tol is passed on as given, without the default that pointExists puts in for a negative one.
    m->near(position, tol, out);
    return static_cast<int>(out->size());
}

namespace {
// First live slot at or after i, or the end.
int firstAlive(const sgSketch::impl_s& m, int type, int i) {
    // When nothing is alive from i on, the result is the table size, the same index the end
    // handles use, so a walk over an empty table stops at once. With slots live, deleted, live a
    // walk visits 0 and 2 and ends at 3.
    int n = type == 0 ? static_cast<int>(m.points.size()) : static_cast<int>(m.ents[type].size());
    if (i < 0) i = 0;
    while (i < n && !(type == 0 ? m.points[i].alive : m.ents[type][i].alive)) ++i;
    return i;
}
}  // namespace

sgPointHandle sgSketch::pointBegin() const {
    return sgPointHandle(this, firstAlive(*m, 0, 0));
}
sgPointHandle sgSketch::pointEnd() const {
    return sgPointHandle(this, slotCount(0));
}
sgLineHandle sgSketch::lineBegin() const {
    return sgLineHandle(this, firstAlive(*m, 1, 0));
}
sgLineHandle sgSketch::lineEnd() const {
    return sgLineHandle(this, slotCount(1));
}
sgArcHandle sgSketch::arcBegin() const {
    return sgArcHandle(this, firstAlive(*m, 2, 0));
}
sgArcHandle sgSketch::arcEnd() const {
    return sgArcHandle(this, slotCount(2));
}
sgSplineHandle sgSketch::splineBegin() const {
    return sgSplineHandle(this, firstAlive(*m, 3, 0));
}
sgSplineHandle sgSketch::splineEnd() const {
    return sgSplineHandle(this, slotCount(3));
}

void sgSketch::nextHandle(sgEntHandle& h) const {
    int t = h.getType();
    if (t < 0 || t > 3) return;
    // The search starts at the next index and never looks at the current slot, so a walk can go on
    // after its current entity was deleted. Plane handles were turned back above and stay
    // unchanged.
    h = sgEntHandle(this, firstAlive(*m, t, h.getIndex() + 1), t);
}

// ---- relations ------------------------------------------------------------------------

namespace {
bool sameEntities(const sgRelation_s& r, const sgEntHandle* const* e, int n) {
    if (r.entCount != n) return false;
    // Order does not matter, but each stored entity may answer for one given entity only. Asked
    // for A and A, a relation on A and B fails: the second A finds its slot already used.
    bool used[3] = {false, false, false};
    for (int i = 0; i < n; ++i) {
        bool found = false;
        for (int k = 0; k < n && !found; ++k)
            if (!used[k] && r.ents[k].getType() == e[i]->getType() && r.ents[k].getIndex() == e[i]->getIndex())
                used[k] = found = true;
        if (!found) return false;
    }
    return true;
}
int gather(const sgEntHandle* e1, const sgEntHandle* e2, const sgEntHandle* e3, const sgEntHandle** out) {
    int n = 0;
    // Null arguments are skipped and the others move up, so out is filled from the front. The
    // callers treat a count of 0 as bad input.
    for (const sgEntHandle* e : {e1, e2, e3})
        if (e) out[n++] = e;
    return n;
}
}  // namespace

int sgSketch::findConstraint(int kind, const sgEntHandle* e1, const sgEntHandle* e2, const sgEntHandle* e3) const {
    const sgEntHandle* e[3];
    int n = gather(e1, e2, e3, e);
    if (!n || !m->handleAlive(*e[0])) return -1;
    // Searching the first entity's list is enough, because addConstraint enters a relation in the
    // lists of all its entities. The arguments may therefore come in any order.
    const auto* p = m->pointOf(*e[0]);
    const auto& rels = p ? p->rels : m->entOf(*e[0])->rels;
    for (int ri : rels) {
        const sgRelation_s& r = m->relations[ri];
        if (!r.deleted && r.kind == kind && sameEntities(r, e, n)) return ri;
    }
    return -1;
}

int sgSketch::okToAddConstraint(int kind, const sgEntHandle* e1, const sgEntHandle* e2, const sgEntHandle* e3) const {
    const sgEntHandle* e[3];
    int n = gather(e1, e2, e3, e);
    if (!n) return 0;
    for (int i = 0; i < n; ++i)
        if (!m->handleAlive(*e[i])) return 0;
    if (findConstraint(kind, e1, e2, e3) >= 0) return 0;
    // Parallel and perpendicular on the same pair contradict each other.
    if (n == 2 && (kind == sgConstraintParallel || kind == sgConstraintPerpendicular)) {
        // The opposition is tested here alone: addConstraint turns away a duplicate but not a
        // perpendicular on a parallel pair.
        int opposite = kind == sgConstraintParallel ? sgConstraintPerpendicular : sgConstraintParallel;
        if (findConstraint(opposite, e1, e2) >= 0) return 0;
    }
    return 1;
}

int sgSketch::addConstraint(int kind, const sgEntHandle* e1, const sgEntHandle* e2, const sgEntHandle* e3, const void*,
                            const mgPoint_c*) {
    const sgEntHandle* e[3];
    int n = gather(e1, e2, e3, e);
    if (!n) return 0;
    for (int i = 0; i < n; ++i)
        if (!m->handleAlive(*e[i])) return 0;
    // Merging leaves no relation behind: the two points become one, and the result is that of
    // mergePoints. A point merged with itself counts as done.
    if (kind == sgConstraintMergePoints) {
        if (n != 2 || e[0]->getType() != sgEntHandle::typePoint || e[1]->getType() != sgEntHandle::typePoint) return 0;
        int first = e[0]->getIndex(), second = e[1]->getIndex();
        if (first == second) return 1;
        // The surviving point keeps its place. That is the second one, unless only the first is
        // held; if both or neither are held, the second still wins.
        bool firstHeld = m->isHeld(first), secondHeld = m->isHeld(second);
        mgPoint_c target = m->points[second].pos;
        int keep = second, gone = first;
        if (firstHeld && !secondHeld) {
            target = m->points[first].pos;
            keep = first;
            gone = second;
        }
        impl::pointRec_s r = m->points[keep];
        r.pos = target;
        m->setPoint(keep, r);
        return m->mergePoints(keep, gone);
    }
    if (findConstraint(kind, e1, e2, e3) >= 0) return 0;
    sgRelation_s r;
    r.kind = kind;
    r.entCount = n;
    // The handles are rebuilt for this sketch from index and type, so the relation does not depend
    // on the caller's objects.
    for (int i = 0; i < n; ++i) r.ents[i] = sgEntHandle(this, e[i]->getIndex(), e[i]->getType());
    int ri = m->appendRelation(r);
    for (int i = 0; i < n; ++i) m->addRelRef(*e[i], ri, true);
    return 1;
}

int sgSketch::removeConstraint(int kind, const sgEntHandle* e1, const sgEntHandle* e2, const sgEntHandle* e3) {
    int ri = findConstraint(kind, e1, e2, e3);
    if (ri < 0) return 0;
    sgRelation_s r = m->relations[ri];
    // The relation is only marked, so the indexes of later relations do not shift. It is then
    // taken off its entities' lists, using the local copy.
    r.deleted = 1;
    m->setRelation(ri, r);
    for (int k = 0; k < r.entCount; ++k) m->addRelRef(r.ents[k], ri, false);
    return 1;
}

int sgSketch::setRelationState(int index, int state) {
    if (index < 0 || static_cast<size_t>(index) >= m->relations.size() || m->relations[index].deleted) return 0;
    sgRelation_s r = m->relations[index];
    r.state = state;
    m->setRelation(index, r);
    return 1;
}

int sgSketch::setRelationStopRoutingFlipping(int index, int on) {
    if (index < 0 || static_cast<size_t>(index) >= m->relations.size() || m->relations[index].deleted) return 0;
    sgRelation_s r = m->relations[index];
    r.stopRoutingFlipping = on ? 1 : 0;
    m->setRelation(index, r);
    return 1;
}

int sgSketch::getConstraints(const sgEntHandle& h, std::vector<int>* out) const {
    if (!m->handleAlive(h)) return 0;
    const auto* p = m->pointOf(h);
    const auto& rels = p ? p->rels : m->entOf(h)->rels;
    int n = 0;
    for (int ri : rels) {
        if (m->relations[ri].deleted) continue;
        // Indexes are appended to whatever out already holds; a null out just counts.
        if (out) out->push_back(ri);
        ++n;
    }
    return n;
}

int sgSketch::relationCount() const {
    // Includes deleted relations. A caller that runs through all indexes has to look at the
    // deleted mark of what getRelation returns.
    return static_cast<int>(m->relations.size());
}

const sgRelation_s* sgSketch::getRelation(int i) const {
    return i >= 0 && static_cast<size_t>(i) < m->relations.size() ? &m->relations[i] : nullptr;
}

// ---- dimensions ------------------------------------------------------------------------

int sgSketch::addDisplayDim(int kind, const sgEntHandle* e1, const sgEntHandle* e2, double value, int driving,
                            const mgPoint_c& textPoint) {
    const sgEntHandle* e[3];
    int n = gather(e1, e2, nullptr, e);
    if (!n || !std::isfinite(value)) return -1;
    for (int i = 0; i < n; ++i)
        if (!m->handleAlive(*e[i])) return -1;
    // Two lines that meet at an end have no distance between them to hold:
    // the host makes no distance dimension there.
    if (kind == sgDimension_s::distance && n == 2 && e[0]->getType() == sgEntHandle::typeLine &&
        e[1]->getType() == sgEntHandle::typeLine) {
        const impl::entRec_s &a = m->ents[sgEntHandle::typeLine][static_cast<size_t>(e[0]->getIndex())],
                             &b = m->ents[sgEntHandle::typeLine][static_cast<size_t>(e[1]->getIndex())];
        // All four pairs of ends are compared by position, not by index, so ends that coincide
        // without being merged also count as meeting. Lines that cross away from their ends are
        // not caught.
        for (int p : {a.start, a.end})
            for (int q : {b.start, b.end})
                if (p >= 0 && q >= 0 &&
                    m->points[static_cast<size_t>(p)].pos.isSame(m->points[static_cast<size_t>(q)].pos))
                    return -1;
    }
    sgDimension_s d;
    d.kind = kind;
    d.entCount = n;
    for (int i = 0; i < n; ++i) d.ents[i] = sgEntHandle(this, e[i]->getIndex(), e[i]->getType());
    // The value is stored as given and nothing moves, even for a driving dimension; geometry
    // follows only through setDimValue.
    d.value = value;
    d.driving = driving ? 1 : 0;
    d.textPoint = textPoint;
    int di = m->appendDim(d);
    for (int i = 0; i < n; ++i) m->addDimRef(*e[i], di, true);
    return di;
}

int sgSketch::displayDimCount() const {
    return static_cast<int>(m->dims.size());
}

int sgSketch::getDisplayDims(const sgEntHandle& h, std::vector<int>* out) const {
    if (!m->handleAlive(h)) return 0;
    const auto* p = m->pointOf(h);
    const auto& ds = p ? p->dims : m->entOf(h)->dims;
    int n = 0;
    for (int di : ds) {
        if (m->dims[di].deleted) continue;
        if (out) out->push_back(di);
        ++n;
    }
    return n;
}

const sgDimension_s* sgSketch::getDisplayDim(int i) const {
    return i >= 0 && static_cast<size_t>(i) < m->dims.size() ? &m->dims[i] : nullptr;
}

int sgSketch::deleteDispDim(int i) {
    if (i < 0 || static_cast<size_t>(i) >= m->dims.size() || m->dims[i].deleted) return 0;
    sgDimension_s d = m->dims[i];
    // As with relations, the slot stays, so other dimension indexes remain good; only the entries
    // in the entities' lists go.
    d.deleted = 1;
    m->setDim(i, d);
    for (int k = 0; k < d.entCount; ++k) m->addDimRef(d.ents[k], i, false);
    return 1;
}

int sgSketch::setDimValue(int i, double value) {
    if (i < 0 || static_cast<size_t>(i) >= m->dims.size() || m->dims[i].deleted || !std::isfinite(value)) return 0;
    // A driving length on a spline must first be reached by the spline itself. If setSplineLength
    // refuses, the dimension keeps its old value; a driven one simply takes the new number.
    if (m->dims[i].driving && m->dims[i].kind == sgDimension_s::length && m->dims[i].entCount == 1 &&
        m->dims[i].ents[0].getType() == sgEntHandle::typeSpline &&
        !setSplineLength(sgSplineHandle(this, m->dims[i].ents[0].getIndex()), value))
        return 0;
    sgDimension_s d = m->dims[i];
    d.value = value;
    m->setDim(i, d);
    // Has to come after setDim, because it reads the value back from the table.
    applyAxisDistanceDim(i);
    return 1;
}

int sgSketch::setDimDriving(int i, int driving) {
    if (i < 0 || static_cast<size_t>(i) >= m->dims.size() || m->dims[i].deleted) return 0;
    // The measuring below happens only on the change from driven to driving and only for an axis
    // distance. Setting an already driving dimension again keeps its value.
    sgDimension_s d = m->dims[i];
    // A dimension that starts driving holds the geometry where it is: it
    // takes the distance it measures now.
    if (driving && !d.driving && isAxisDistance(i)) d.value = measureDim(i);
    d.driving = driving ? 1 : 0;
    m->setDim(i, d);
    return 1;
}

int sgSketch::setDimName(int i, const CString& name) {
    if (i < 0 || static_cast<size_t>(i) >= m->dims.size() || m->dims[i].deleted) return 0;
    sgDimension_s d = m->dims[i];
    d.name = name.str();
    m->setDim(i, d);
    return 1;
}

int sgSketch::setDimSuppressed(int i, int state) {
    if (i < 0 || static_cast<size_t>(i) >= m->dims.size() || m->dims[i].deleted) return 0;
    sgDimension_s d = m->dims[i];
    d.suppressed = state;
    m->setDim(i, d);
    return 1;
}

int sgSketch::getDimensions(const sgEntHandle& h, std::vector<int>* out) const {
    if (!m->handleAlive(h)) return 0;
    const auto* p = m->pointOf(h);
    const auto& dims = p ? p->dims : m->entOf(h)->dims;
    int n = 0;
    for (int di : dims) {
        // Same walk as getDisplayDims, with the same result.
        if (m->dims[di].deleted) continue;
        if (out) out->push_back(di);
        ++n;
    }
    return n;
}

int sgSketch::substituteDimGeom(int i, const sgEntHandle& from, const sgEntHandle& to) {
    // Only the new entity has to be alive; from is merely compared, so a dimension can be moved
    // off an entity that is gone.
    if (i < 0 || static_cast<size_t>(i) >= m->dims.size() || m->dims[i].deleted || !m->handleAlive(to)) return 0;
    sgDimension_s d = m->dims[i];
    int k = 0;
    while (k < d.entCount && !(d.ents[k].getType() == from.getType() && d.ents[k].getIndex() == from.getIndex())) ++k;
    if (k == d.entCount) return 0;
    // The old entry must be dropped before ents[k] is overwritten, since that handle tells whose
    // list to clear. If from occurs twice in the dimension, only the first is replaced.
    m->addDimRef(d.ents[k], i, false);
    d.ents[k] = sgEntHandle(this, to.getIndex(), to.getType());
    m->setDim(i, d);
    m->addDimRef(to, i, true);
    return 1;
}

// Measures the geometry as it is now, whatever value is stored. 0 can mean a true zero, a deleted
// dimension or entity, or a pair that cannot be measured, so callers cannot tell these apart.
double sgSketch::measureDim(int i) const {
    const sgDimension_s* d = getDisplayDim(i);
    if (!d || d->deleted) return 0.0;
    for (int k = 0; k < d->entCount; ++k)
        if (!m->handleAlive(d->ents[k])) return 0.0;
    auto pos = [&](const sgEntHandle& h) { return m->points[h.getIndex()].pos; };
    // With a single entity the kind is not looked at: an arc gives its radius, a line or spline
    // its length, anything else 0.
    if (d->entCount == 1) {
        const sgEntHandle& h = d->ents[0];
        if (h.getType() == sgEntHandle::typeArc)
            return m->points[m->ents[2][h.getIndex()].start].pos.distance(m->ents[2][h.getIndex()].centre);
        if (h.getType() >= sgEntHandle::typeLine && h.getType() <= sgEntHandle::typeSpline)
            return m->segmentLength(h.getType(), m->ents[h.getType()][h.getIndex()]);
        return 0.0;
    }
    const sgEntHandle &a = d->ents[0], &b = d->ents[1];
    bool pa = a.getType() == sgEntHandle::typePoint, pb = b.getType() == sgEntHandle::typePoint;
    if (pa && pb) return pos(a).distance(pos(b));
    // Directions run from start to end, so swapping the ends of one line turns an angle of 30
    // degrees into 150.
    if (d->kind == sgDimension_s::angle && a.getType() == 1 && b.getType() == 1) {
        const auto &la = m->ents[1][a.getIndex()], &lb = m->ents[1][b.getIndex()];
        return (m->points[la.end].pos - m->points[la.start].pos)
            .angleTo(m->points[lb.end].pos - m->points[lb.start].pos);
    }
    // A point and a plane: the distance to the plane.
    bool qa = a.getType() == sgEntHandle::typePlane, qb = b.getType() == sgEntHandle::typePlane;
    if ((pa && qb) || (qa && pb)) {
        const auto& pl = m->ents[sgEntHandle::typePlane][(qa ? a : b).getIndex()];
        return std::fabs(mgPlane_c(pl.centre, pl.normal).signedDistance(pos(pa ? a : b)));
    }
    // Plane with plane or plane with segment ends here. It has to come before the next branches,
    // which hand their entity to the segment functions.
    if (qa || qb) return 0.0;
    // A point and a segment: the distance to its nearest point.
    if (pa != pb) {
        const sgEntHandle& p = pa ? a : b;
        const sgEntHandle& s = pa ? b : a;
        const auto& e = m->ents[s.getType()][s.getIndex()];
        return m->evalSegment(s.getType(), e, m->nearestParam(s.getType(), e, pos(p)), nullptr).distance(pos(p));
    }
    // Two parallel lines: their distance; otherwise not measurable.
    if (a.getType() == 1 && b.getType() == 1) {
        const auto &la = m->ents[1][a.getIndex()], &lb = m->ents[1][b.getIndex()];
        mgVector_c da = m->points[la.end].pos - m->points[la.start].pos;
        if (!da.isParallelTo(m->points[lb.end].pos - m->points[lb.start].pos)) return 0.0;
        mgUnitVector_c u(da);
        mgVector_c w = m->points[lb.start].pos - m->points[la.start].pos;
        // Removes the part of w that runs along the line and keeps the rest. With u (1,0,0) and w
        // (5,3,0), (0,3,0) remains and the distance is 3.
        return (w - u * w.dot(u)).length();
    }
    return 0.0;
}

// ---- solving ----------------------------------------------------------------------------

// The one dimension the stand-in honours without a solver: a driving
// distance between a line of the sketch and a parallel external line (a
// component's axis brought in) moves the line straight across to its value,
// on the side where it lies, when its value is set. A line on the axis has
// no side and stays; geometry a caller moves later stays where it was put.
int sgSketch::isAxisDistance(int i) const {
    // i is used unchecked, so callers must have tested its range.
    const sgDimension_s& d = m->dims[static_cast<size_t>(i)];
    if (d.deleted || d.kind != sgDimension_s::distance || d.entCount != 2) return 0;
    if (d.ents[0].getType() != sgEntHandle::typeLine || d.ents[1].getType() != sgEntHandle::typeLine) return 0;
    if (!m->handleAlive(d.ents[0]) || !m->handleAlive(d.ents[1])) return 0;
    // Exactly one of the two lines must be external. Two sketch lines or two external ones leave
    // open which should move.
    if ((d.ents[0].isExternal() != 0) == (d.ents[1].isExternal() != 0)) return 0;
    const auto &la = m->ents[1][d.ents[0].getIndex()], &lb = m->ents[1][d.ents[1].getIndex()];
    return (m->points[la.end].pos - m->points[la.start].pos)
        .isParallelTo(m->points[lb.end].pos - m->points[lb.start].pos);
}

void sgSketch::applyAxisDistanceDim(int i) {
    // A copy, so that moving the points below cannot change the dimension while it is being
    // applied.
    const sgDimension_s d = m->dims[static_cast<size_t>(i)];
    // Written as a negated comparison so that NaN is turned away together with negative values.
    if (!d.driving || !isAxisDistance(i) || !(d.value >= 0.0)) return;
    const bool ext0 = d.ents[0].isExternal() != 0;
    const auto& line = m->ents[1][(ext0 ? d.ents[1] : d.ents[0]).getIndex()];
    const auto& axis = m->ents[1][(ext0 ? d.ents[0] : d.ents[1]).getIndex()];
    const mgPoint_c a = m->points[axis.start].pos, s = m->points[line.start].pos, e = m->points[line.end].pos;
    const mgUnitVector_c u(m->points[axis.end].pos - a);
    // The part of the line's offset from the axis that is square to it; its direction is the side
    // the line lies on.
    const mgVector_c across = (s - a) - u * (s - a).dot(u);
    if (across.isZero()) return;
    const mgVector_c move = across.normalised() * d.value - across;
    if (move.isZero()) return;
    // The indexes are copied first because line refers into the table, which set may change. Both
    // ends get the same move, so length and direction stay; other geometry on these points goes
    // along.
    const int start = line.start, end = line.end;
    sgPointHandle(this, start).set(s + move);
    sgPointHandle(this, end).set(e + move);
}

int sgSketch::update(const mgXform_c* x, int* status, void*, int, int, void*, double) {
    if (x) applyXform(*x);
    // Each waiting entry is applied once: when its held entity has a fixed relation of its own,
    // the status is set and the entry removed. The others wait for a later update. This comes
    // before the sketch status is read below.
    std::erase_if(m->statusWhileHeld, [this](const impl_s::statusWhileHeld_s& a) {
        const sgEntHandle held(this, a.heldIndex, a.heldType);
        if (findConstraint(sgConstraintFixed, &held) < 0) return false;
        setEntityStatus(sgEntHandle(this, a.index, a.type), a.status);
        return true;
    });
    // A build happens only if none is valid. It notes the array change count, which
    // enableArrayChangeNotification later compares to see whether the build is out of date.
    if (m_persistentSolving && !m_persistentSolverValid) {
        m_persistentSolverValid = 1;
        ++m_persistentSolverBuilds;
        m->solverArrays = m->arraysChanged;
    }
    const int answer = m->status();
    if (status) *status = answer;
    // Status 3 is the only one reported as a failure; status itself receives the number in either
    // case.
    return answer == 3 ? 0 : 1;
}

int sgSketch::enableArrayChangeNotification() {
    if (!m_persistentSolverValid) return 0;
    // Returns 1 just once per stale build: the build is marked invalid here, so a second call
    // answers 0 until update has made a new one.
    if (m->arraysChanged == m->solverArrays) return 0;
    m_persistentSolverValid = 0;
    return 1;
}

void sgSketch::setPersistentSolving(int on) {
    m_persistentSolving = on ? 1 : 0;
    // Turning it off drops the current build. Turning it on builds nothing yet; the next update
    // does.
    if (!on) m_persistentSolverValid = 0;
}

int sgSketch::getConstrainedStatus() const {
    return m->status();
}

void sgSketch::setSolveStatus(int status) {
    m->setStatus(status);
}

int sgSketch::setEntityStatus(const sgEntHandle& h, int status) {
    // Any negative status is brought to -1, so callers need not pass that exact number.
    return m->setEntStatus(h, status < 0 ? -1 : status);
}

// Only queues the request as type and index numbers; update applies it once the held entity is
// fixed. A null sketch is ignored.
void sgSetEntityStatusWhileHeld(sgSketch* sketch, const sgEntHandle& held, const sgEntHandle& entity, int status) {
    if (sketch)
        sketch->impl().statusWhileHeld.push_back(
            {held.getType(), held.getIndex(), entity.getType(), entity.getIndex(), status});
}

// ---- history ------------------------------------------------------------------------------

sgSketchSnapshot_c* sgSketch::takeSnapshot() {
    // Comes from a plain new; the sketch's destructor detaches the snapshots it lists and does not
    // delete them.
    return new sgSketchSnapshot_c(this);
}

size_t sgSketch::journalSize() const {
    return m->journal.size();
}
