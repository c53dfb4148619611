/*
 * Answers questions about an arc from its record in the sketch, which rec looks up at each call,
 * so the answers follow the sketch as it changes. Without a record they are default values or 0.
 */
#include "sketch/sgArcHandle.h"
#include "sketch/sgSketchImpl.h"

#include <cmath>

IMPLEMENT_DYNAMIC(sgArcHandle, sgSegmentHandle)

using impl = sgSketch::impl_s;

namespace {
const impl::entRec_s* rec(const sgEntHandle& h) {
    return h.getSketch() ? h.getSketch()->impl().entOf(h) : nullptr;
}
}  // namespace

sgArcHandle::sgArcHandle(const sgEntHandle& h) : sgSegmentHandle(h.getSketch(), h.getIndex(), typeArc) {
    // The base was already told typeArc, so a handle of another type must lose its index here or
    // it would name an unrelated arc.
    if (h.getType() != typeArc) m_index = -1;
}

mgPoint_c sgArcHandle::getCenter() const {
    const impl::entRec_s* e = rec(*this);
    return e ? e->centre : mgPoint_c();
}

mgUnitVector_c sgArcHandle::getNormal() const {
    const impl::entRec_s* e = rec(*this);
    return e ? mgUnitVector_c(e->normal) : mgUnitVector_c();
}

double sgArcHandle::getRadius() const {
    const impl::entRec_s* e = rec(*this);
    return e ? getStartPoint().distance(e->centre) : 0.0;
}

double sgArcHandle::getAngle() const {
    const impl::entRec_s* e = rec(*this);
    return e ? m_sketch->impl().arcAngle(*e) : 0.0;
}

mgPoint_c sgArcHandle::getPointAtAngle(double angle) const {
    const impl::entRec_s* e = rec(*this);
    if (!e) return mgPoint_c();
    mgUnitVector_c n(e->normal);
    mgVector_c r0 = getStartPoint() - e->centre;
    // Rodrigues' rotation of the start radius: about (0, 0, 1), a radius of (1, 0, 0) turned by
    // pi/2 becomes (0, 1, 0).
    mgVector_c r = r0 * std::cos(angle) + n.cross(r0) * std::sin(angle) + n * (n.dot(r0) * (1 - std::cos(angle)));
    return e->centre + r;
}
