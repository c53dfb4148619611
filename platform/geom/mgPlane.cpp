/*
 * Derives the plane tests and projections from signedDistance, which needs the unit normal to give
 * a true length.
 */
#include "geom/mgPlane.h"

#include <cmath>

namespace {
double tolOf(double tol) {
    // So -1 becomes 1e-8, 0 becomes 1e-12 and 1e-6 stays as given.
    return tol < 0 ? 1e-8 : tol < 1e-12 ? 1e-12 : tol;
}
}  // namespace

double mgPlane_c::signedDistance(const mgPoint_c& p) const {
    return (p - m_origin).dot(m_normal);
}

int mgPlane_c::isPointOn(const mgPoint_c& p, double tol) const {
    return std::fabs(signedDistance(p)) <= tolOf(tol) ? 1 : 0;
}

mgPoint_c mgPlane_c::project(const mgPoint_c& p) const {
    return p - m_normal * signedDistance(p);
}

int mgPlane_c::isCoincidentWith(const mgPlane_c& pl, double tol) const {
    return m_normal.isParallelTo(pl.m_normal) && isPointOn(pl.m_origin, tol) ? 1 : 0;
}

// Dividing by d cancels the length of viewDir: from height 2 over z = 0, direction (0,0,-4) gives
// the factor -0.5 and lands at 0. A null out also answers 0.
int mgPlane_c::projectToPlaneOnViewLine(const mgPoint_c& p, const mgVector_c& viewDir, mgPoint_c* out) const {
    double d = viewDir.dot(m_normal);
    if (std::fabs(d) <= mgVector_c::kZeroLength * (viewDir.length() + 1.0) || !out) return 0;
    *out = p - viewDir * (signedDistance(p) / d);
    return 1;
}
