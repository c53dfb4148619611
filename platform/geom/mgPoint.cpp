/*
 * Measures and halves the way between points; isSame compares squares, which spares the root and
 * includes a distance exactly equal to the tolerance.
 */
#include "geom/mgPoint.h"

#include <cmath>

double mgPoint_c::distance(const mgPoint_c& p) const {
    return std::sqrt(distanceSquared(p));
}

int mgPoint_c::isSame(const mgPoint_c& p, double tol) const {
    double t = tol < 0 ? kSameTol : tol;
    return distanceSquared(p) <= t * t ? 1 : 0;
}

mgPoint_c mgPoint_c::midPoint(const mgPoint_c& p) const {
    return {(m_x + p.m_x) * 0.5, (m_y + p.m_y) * 0.5, (m_z + p.m_z) * 0.5};
}
