/*
 * Finds the closest points of two lines and classifies the pair by the gap between them.
 */
#include "geom/mgLineIntersection.h"

#include <cmath>

int mg_LineIntLine(const mgPoint_c& p1, const mgVector_c& d1, const mgPoint_c& p2, const mgVector_c& d2, double tol,
                   mgPoint_c* out) {
    if (d1.isZero() || d2.isZero()) return mgLineIntNone;
    mgVector_c w = p1 - p2;
    double a = d1.dot(d1), b = d1.dot(d2), c = d2.dot(d2), d = d1.dot(w), e = d2.dot(w);
    double denom = a * c - b * b;
    if (std::fabs(denom) <= tol * a * c || d1.isParallelTo(d2)) {
        // Parallel: collinear when p2 lies on the first line.
        mgVector_c across = w - d1 * (d / a);
        return across.length() <= tol ? mgLineIntCollinear : mgLineIntParallel;
    }
    // For p1 (0,0,0), d1 (1,0,0), p2 (2,-1,0), d2 (0,1,0), s is 2 and t is 1, both reaching
    // (2,0,0).
    double s = (b * e - c * d) / denom, t = (a * e - b * d) / denom;
    mgPoint_c q1 = p1 + d1 * s, q2 = p2 + d2 * t;
    if (out) *out = q1 + (q2 - q1) * 0.5;
    return q1.distance(q2) <= tol ? mgLineIntPoint : mgLineIntSkew;
}
