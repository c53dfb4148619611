/*
 * Reads and edits the splines a sketch stores, through handles that hold only a sketch and an
 * index. Queries look the record up afresh, so they see the current state. The edits here copy the
 * record, change the copy and store it back through setEnt. When an edit changes which points the
 * spline goes through, it also updates the use lists of those points, with 0 marking an end and 1
 * an interior point. The record's start and end must stay equal to the first and last entries of
 * its point list.
 */
#include "sketch/sgSplineHandle.h"
#include "sketch/gcCurve.h"
#include "sketch/sgKeptState.h"
#include "sketch/sgSketchImpl.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(sgSplineHandle, sgSegmentHandle)

using impl = sgSketch::impl_s;

namespace {
// Null for a handle with no sketch or whose entity is not found. A non-null result therefore also
// proves m_sketch is set, which the methods below rely on.
const impl::entRec_s* rec(const sgEntHandle& h) {
    return h.getSketch() ? h.getSketch()->impl().entOf(h) : nullptr;
}
}  // namespace

sgSplineHandle::sgSplineHandle(const sgEntHandle& h) : sgSegmentHandle(h.getSketch(), h.getIndex(), typeSpline) {
    // The base was built as a spline whatever h was, so without this a line of index 5 would pass
    // for spline 5.
    if (h.getType() != typeSpline) m_index = -1;
}

int sgSplineHandle::isSingleSpanSpline() const {
    const impl::entRec_s* e = rec(*this);
    return e && e->pts.size() == 2 ? 1 : 0;
}

int sgSplineHandle::getPointList(suDynamicArray<sgPointHandle>* out) const {
    const impl::entRec_s* e = rec(*this);
    if (!e || !out) return 0;
    // Points are appended to whatever out already holds; the return value counts the spline's
    // points only.
    for (int p : e->pts) out->add(sgPointHandle(m_sketch, p));
    return static_cast<int>(e->pts.size());
}

std::vector<mgPoint_c> sgSplineHandle::getPoints() const {
    std::vector<mgPoint_c> v;
    const impl::entRec_s* e = rec(*this);
    if (e)
        for (int p : e->pts) v.push_back(m_sketch->impl().points[p].pos);
    return v;
}

std::vector<mgPoint_c> sgSplineHandle::tesselateByParams(double t0, double t1, int n) const {
    std::vector<mgPoint_c> v;
    const impl::entRec_s* e = rec(*this);
    if (!e || n < 1) return v;
    // Both limits are included: from 0 to 1 with n = 4 the parameters are 0, 0.25, 0.5, 0.75 and
    // 1.
    for (int i = 0; i <= n; ++i)
        v.push_back(m_sketch->impl().evalSegment(typeSpline, *e, t0 + (t1 - t0) * i / n, nullptr));
    return v;
}

int sgSplineHandle::getTanCond() const {
    const impl::entRec_s* e = rec(*this);
    return e ? e->tanCond : 0;
}

mgVector_c sgSplineHandle::getEndTangent(int atEnd) const {
    const impl::entRec_s* e = rec(*this);
    int w = atEnd ? 1 : 0;
    // Bit w of tanCond tells whether tan[w] counts: 1 for the start, 2 for the end. A stored
    // vector whose bit is clear is not reported.
    return e && (e->tanCond & (1 << w)) ? e->tan[w] : mgVector_c();
}

int sgSplineHandle::addTangencyCondition(const sgPointHandle& p, const mgVector_c& tangent, int) {
    const impl::entRec_s* e = rec(*this);
    if (!e || !p.isValid() || p.getSketch() != m_sketch || tangent.isZero()) return 0;
    // Only end points qualify. A point that is both start and end is taken as the start.
    int w = p.getIndex() == e->start ? 0 : p.getIndex() == e->end ? 1 : -1;
    if (w < 0) return 0;
    impl::entRec_s r = *e;
    r.tan[w] = tangent;
    r.tanCond |= 1 << w;
    // The weight goes back to 1.0 so that one left from an earlier tangent does not scale the new
    // one.
    r.tanWeight[w] = 1.0;
    m_sketch->impl().setEnt(typeSpline, m_index, r);
    return 1;
}

int sgSplineHandle::removeTangencyCondition(const sgPointHandle& p) {
    const impl::entRec_s* e = rec(*this);
    if (!e || p.getSketch() != m_sketch) return 0;
    int w = p.getIndex() == e->start ? 0 : p.getIndex() == e->end ? 1 : -1;
    // An end without a condition returns 0 and the record is not rewritten.
    if (w < 0 || !(e->tanCond & (1 << w))) return 0;
    impl::entRec_s r = *e;
    r.tan[w] = mgVector_c();
    r.tanCond &= ~(1 << w);
    r.tanWeight[w] = 1.0;
    m_sketch->impl().setEnt(typeSpline, m_index, r);
    return 1;
}

int sgSplineHandle::insertSplinePoint(const sgPointHandle& p, int, double t, int) {
    const impl::entRec_s* e = rec(*this);
    if (!e || !p.isValid() || p.getSketch() != m_sketch) return 0;
    if (std::find(e->pts.begin(), e->pts.end(), p.getIndex()) != e->pts.end()) return 0;
    impl& m = m_sketch->impl();
    std::vector<double> u = m.splineParams(*e);
    // Starting at 1 and stopping at the last index keeps the new point between the ends, whatever
    // t is. With parameters 0, 0.3, 0.7, 1 and t = 0.5 it goes in at index 2; t = 2 gives index 3,
    // still before the end point.
    size_t at = 1;
    while (at + 1 < u.size() && u[at] <= t) ++at;
    impl::entRec_s r = *e;
    r.pts.insert(r.pts.begin() + static_cast<long>(at), p.getIndex());
    m.setEnt(typeSpline, m_index, r);
    m.addUse(p.getIndex(), {typeSpline, m_index, 1});
    return 1;
}

int sgSplineHandle::removeSplinePoint(const sgPointHandle& p) {
    const impl::entRec_s* e = rec(*this);
    if (!e || p.getSketch() != m_sketch || e->pts.size() < 3) return 0;
    // The search leaves out both ends, so an end point is reported as not found. The size test
    // above guarantees at least one interior point.
    auto it = std::find(e->pts.begin() + 1, e->pts.end() - 1, p.getIndex());
    if (it == e->pts.end() - 1) return 0;
    impl::entRec_s r = *e;
    // The iterator belongs to the stored list, so it is turned into an offset before being used on
    // the copy.
    r.pts.erase(r.pts.begin() + (it - e->pts.begin()));
    impl& m = m_sketch->impl();
    m.setEnt(typeSpline, m_index, r);
    m.removeUse(p.getIndex(), {typeSpline, m_index, 1});
    return 1;
}

int sgSplineHandle::replaceEndPoint(int oldPoint, int newPoint, int) {
    const impl::entRec_s* e = rec(*this);
    if (!e || !m_sketch || oldPoint == newPoint) return 0;
    impl& m = m_sketch->impl();
    if (!m.pointAlive(newPoint)) return 0;
    const bool atStart = e->start == oldPoint, atEnd = e->end == oldPoint;
    if (!atStart && !atEnd) return 0;
    // A point already on the spline is refused, since it would then appear twice in the list.
    if (std::find(e->pts.begin(), e->pts.end(), newPoint) != e->pts.end()) return 0;
    impl::entRec_s r = *e;
    // The list entry and the start or end field change together, because other methods read either
    // one.
    if (atStart) r.pts.front() = r.start = newPoint;
    else r.pts.back() = r.end = newPoint;
    m.setEnt(typeSpline, m_index, r);
    m.removeUse(oldPoint, {typeSpline, m_index, 0});
    m.addUse(newPoint, {typeSpline, m_index, 0});
    return 1;
}

int sgSplineHandle::updateSplineCurve(int) {
    return sgUpdateSplineCurve(*this);
}

double sgSplineHandle::getParameterOfPoint(const sgPointHandle& p) const {
    const impl::entRec_s* e = rec(*this);
    if (!e || p.getSketch() != m_sketch) return -1.0;
    auto it = std::find(e->pts.begin(), e->pts.end(), p.getIndex());
    if (it == e->pts.end()) return -1.0;
    // splineParams runs parallel to pts, so the point's position in the list is also the index of
    // its parameter.
    return m_sketch->impl().splineParams(*e)[static_cast<size_t>(it - e->pts.begin())];
}

gcCurve_w* sgSplineHandle::getSplineCurve() const {
    const impl::entRec_s* e = rec(*this);
    if (!e) return nullptr;
    auto* curve = new gcCurve_w(getPoints(), e->tanCond, e->tan[0], e->tan[1]);
    curve->setTangentWeights(e->tanWeight[0], e->tanWeight[1]);
    return curve;
}

int sgSplineHandle::reshapeToCurve(const gcCurve_w& curve) {
    const impl::entRec_s* e = rec(*this);
    const std::vector<mgPoint_c>& to = curve.getPoints();
    if (!e || to.size() != e->pts.size() || to.size() < 2) return 0;
    impl& m = m_sketch->impl();
    // The end points are never moved here, so a curve whose ends lie elsewhere is refused before
    // anything changes.
    if (to.front().distance(m.points[e->pts.front()].pos) > 1e-9 ||
        to.back().distance(m.points[e->pts.back()].pos) > 1e-9)
        return 0;
    const std::vector<int> pts = e->pts.toVector();
    // Interior points only: of four points, indices 1 and 2 move; a spline of two points changes
    // its tangents alone.
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        impl::pointRec_s r = m.points[pts[i]];
        r.pos = to[i];
        m.setPoint(pts[i], r);
    }
    // The record is read again after the points have moved, so the one written back is current.
    impl::entRec_s r = *rec(*this);
    r.tanCond = curve.getTanCond();
    r.tan[0] = curve.getEndTangent(0);
    r.tan[1] = curve.getEndTangent(1);
    r.tanWeight[0] = curve.getTangentWeight(0);
    r.tanWeight[1] = curve.getTangentWeight(1);
    m.setEnt(typeSpline, m_index, r);
    return 1;
}
