/*
 * Measures distances from an infinite line, relying on the unit length of m_dir so that a dot
 * product is directly a length along it.
 */
#include "geom/mgLine.h"

#include <cmath>

mgPoint_c mgLine_c::project(const mgPoint_c& p) const {
    return m_origin + m_dir * (p - m_origin).dot(m_dir);
}

double mgLine_c::distToPoint(const mgPoint_c& p) const {
    return p.distance(project(p));
}

int mgLine_c::isPointOn(const mgPoint_c& p, double tol) const {
    return distToPoint(p) <= (tol < 0 ? 1e-8 : tol) ? 1 : 0;
}

double mgLine_c::distToLine(const mgLine_c& l) const {
    mgVector_c n = m_dir.cross(l.m_dir);
    double len = n.length();
    // Parallel lines: the distance of any point of one to the other.
    if (len <= mgVector_c::kParallelSin) return distToPoint(l.m_origin);
    // The cross product is not of unit length for skewed directions, hence the division by len.
    return std::fabs((l.m_origin - m_origin).dot(n)) / len;
}
