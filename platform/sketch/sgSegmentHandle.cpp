/*
 * Answers geometric questions about one line, arc or spline. The handle holds only sketch, index
 * and type, so each query looks the record up afresh through rec and passes the curve work to the
 * sketch's evalSegment, nearestParam and segmentLength. When there is no record the answer is an
 * empty one: an invalid handle, a zero length or a default point.
 */
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketchImpl.h"

IMPLEMENT_DYNAMIC(sgSegmentHandle, sgEntHandle)

using impl = sgSketch::impl_s;

namespace {
const impl::entRec_s* rec(const sgEntHandle& h) {
    return h.getSketch() ? h.getSketch()->impl().entOf(h) : nullptr;
}
}  // namespace

sgSegmentHandle::sgSegmentHandle(const sgEntHandle& h) : sgEntHandle(h.getSketch(), h.getIndex(), h.getType()) {
    // Index and type are cleared after the base has copied them, so a point or plane handle
    // becomes invalid here; its sketch pointer stays.
    if (h.getType() < typeLine || h.getType() > typeSpline) m_index = -1, m_type = typeNone;
}

sgPointHandle sgSegmentHandle::getStartPointHandle() const {
    const impl::entRec_s* e = rec(*this);
    return e ? sgPointHandle(m_sketch, e->start) : sgPointHandle();
}

sgPointHandle sgSegmentHandle::getEndPointHandle() const {
    const impl::entRec_s* e = rec(*this);
    return e ? sgPointHandle(m_sketch, e->end) : sgPointHandle();
}

sgPointHandle sgSegmentHandle::getOtherEndPointHandle(const sgPointHandle& p) const {
    const impl::entRec_s* e = rec(*this);
    if (!e || !p.isValid() || p.getSketch() != m_sketch) return sgPointHandle();
    // A closed arc has start equal to end; this test then matches first and gives back the same
    // point.
    if (p.getIndex() == e->start) return sgPointHandle(m_sketch, e->end);
    if (p.getIndex() == e->end) return sgPointHandle(m_sketch, e->start);
    return sgPointHandle();
}

mgPoint_c sgSegmentHandle::getStartPoint() const {
    return getStartPointHandle().getPoint();
}

mgPoint_c sgSegmentHandle::getEndPoint() const {
    return getEndPointHandle().getPoint();
}

mgUnitVector_c sgSegmentHandle::getDirectionAtEnd(int atEnd) const {
    const impl::entRec_s* e = rec(*this);
    if (!e) return mgUnitVector_c(mgVector_c());
    mgVector_c t;
    m_sketch->impl().evalSegment(m_type, *e, atEnd ? 1.0 : 0.0, &t);
    return mgUnitVector_c(t);
}

mgUnitVector_c sgSegmentHandle::getTangentAtLoc(const mgPoint_c& p) const {
    const impl::entRec_s* e = rec(*this);
    if (!e) return mgUnitVector_c(mgVector_c());
    const impl& m = m_sketch->impl();
    mgVector_c t;
    // Two steps: find the parameter nearest p, then take the tangent there, so p need not lie on
    // the curve.
    m.evalSegment(m_type, *e, m.nearestParam(m_type, *e, p), &t);
    return mgUnitVector_c(t);
}

int sgSegmentHandle::isPointOnEnt(const mgPoint_c& p, double tol) const {
    const impl::entRec_s* e = rec(*this);
    if (!e) return 0;
    const impl& m = m_sketch->impl();
    // The test is the distance from p to the curve point nearest it.
    mgPoint_c q = m.evalSegment(m_type, *e, m.nearestParam(m_type, *e, p), nullptr);
    return q.isSame(p, tol) ? 1 : 0;
}

double sgSegmentHandle::getLength() const {
    const impl::entRec_s* e = rec(*this);
    return e ? m_sketch->impl().segmentLength(m_type, *e) : 0.0;
}

mgPoint_c sgSegmentHandle::evaluate(double t) const {
    const impl::entRec_s* e = rec(*this);
    return e ? m_sketch->impl().evalSegment(m_type, *e, t, nullptr) : mgPoint_c();
}

int sgSegmentHandle::update() const {
    return m_sketch ? m_sketch->updateSegment(*this) : -1;
}
