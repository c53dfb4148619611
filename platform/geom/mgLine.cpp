#include "geom/mgLine.h"
#include <cmath>

mgPoint_c mgLine_c::project(const mgPoint_c& p) const { return m_origin + m_dir * (p - m_origin).dot(m_dir); }

double mgLine_c::distToPoint(const mgPoint_c& p) const { return p.distance(project(p)); }

int mgLine_c::isPointOn(const mgPoint_c& p, double tol) const {
    return distToPoint(p) <= (tol < 0 ? 1e-8 : tol) ? 1 : 0;
}

double mgLine_c::distToLine(const mgLine_c& l) const {
    mgVector_c n = m_dir.cross(l.m_dir);
    double len = n.length();
    // Parallel lines: the distance of any point of one to the other.
    if (len <= mgVector_c::kParallelSin) return distToPoint(l.m_origin);
    return std::fabs((l.m_origin - m_origin).dot(n)) / len;
}

int mg_LineIntLine(const mgPoint_c& p1, const mgVector_c& d1, const mgPoint_c& p2, const mgVector_c& d2, double tol,
                   mgPoint_c* out) {
    const double a = d1.dot(d1), b = d1.dot(d2), c = d2.dot(d2);
    const double den = a * c - b * b;
    if (a <= 0.0 || c <= 0.0 || std::fabs(den) <= 1e-12 * a * c) return 0;
    const mgVector_c w = p1 - p2;
    const double d = d1.dot(w), e = d2.dot(w);
    const double s = (b * e - c * d) / den, t = (a * e - b * d) / den;
    const mgPoint_c q1 = p1 + d1 * s, q2 = p2 + d2 * t;
    if (q1.distance(q2) > tol) return 0;
    if (out) *out = mgPoint_c((q1.x() + q2.x()) / 2, (q1.y() + q2.y()) / 2, (q1.z() + q2.z()) / 2);
    return 2;
}
