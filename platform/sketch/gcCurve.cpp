/*
 * Evaluates a smooth curve through given points, one cubic piece between each two neighbours. The
 * constructor gives every point a parameter through chordParams; evalHermite then finds the span
 * that holds t, forms the tangents at its two ends and blends them with the points. evaluate
 * passes the object's own data to it, and getDirectionAtEnd and findMinRadius build on the
 * derivatives evaluate returns.
 */
#include "sketch/gcCurve.h"
#include "geom/mgUnitVector.h"

#include <cmath>

gcCurve_w::gcCurve_w(const std::vector<mgPoint_c>& points, int tanCond, const mgVector_c& startTangent,
                     const mgVector_c& endTangent)
    : m_points(points), m_params(chordParams(points)), m_tanCond(tanCond), m_tan{startTangent, endTangent} {}

std::vector<double> gcCurve_w::chordParams(const std::vector<mgPoint_c>& p) {
    std::vector<double> t(p.size(), 0.0);
    double total = 0;
    for (size_t i = 1; i < p.size(); ++i) {
        total += p[i].distance(p[i - 1]);
        t[i] = total;
    }
    // Chords of 3 and 1 give the parameters 0, 0.75 and 1.
    for (double& v : t) v = total > 0 ? v / total : 0.0;
    // This matters when the total is 0: points all in one place get 0 except the last, so the
    // parameters still reach 1.
    if (!t.empty()) t.back() = 1.0;
    return t;
}

mgPoint_c gcCurve_w::evalHermite(const std::vector<mgPoint_c>& P, const std::vector<double>& u, int tanCond,
                                 const mgVector_c tan[2], double t, mgVector_c* d1, mgVector_c* d2,
                                 const double weight[2]) {
    const size_t n = P.size();
    if (n == 0) return mgPoint_c();
    if (n == 1) {
        if (d1) *d1 = mgVector_c();
        if (d2) *d2 = mgVector_c();
        return P[0];
    }
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    auto tangentAt = [&](size_t i) -> mgVector_c {
        // Derivative with respect to the global parameter.
        if (i == 0 || i + 1 == n) {
            int w = i == 0 ? 0 : 1;
            size_t a = i == 0 ? 0 : n - 2, b = a + 1;
            double du = u[b] - u[a];
            mgVector_c chord = P[b] - P[a];
            // Bit 0 of tanCond imposes the start tangent and bit 1 the end tangent.
            if (tanCond & (1 << w)) {
                mgUnitVector_c d(tan[w]);
                const double pull = weight ? weight[w] : 1.0;
                // The length comes from the end chord, not from the given vector: a chord of 2
                // over a parameter step of 0.5 with a pull of 1.5 gives a derivative of length 6.
                return du > 0 ? d * (pull * chord.length() / du) : mgVector_c(d) * pull;
            }
            return du > 0 ? chord / du : chord;
        }
        double du = u[i + 1] - u[i - 1];
        return du > 0 ? (P[i + 1] - P[i - 1]) / du : mgVector_c();
    };
    // The bound on k keeps t = 1 in the last span: with four points k stops at 2. A t exactly on
    // an inner point belongs to the span before it.
    size_t k = 0;
    while (k + 2 < n && t > u[k + 1]) ++k;
    double h = u[k + 1] - u[k];
    double s = h > 0 ? (t - u[k]) / h : 0.0;
    // The tangents are derivatives by the global t; multiplying by h turns them into derivatives
    // by s, which runs from 0 to 1 within the span. The results are divided by h, or h squared, to
    // go back.
    mgVector_c m0 = tangentAt(k) * h, m1 = tangentAt(k + 1) * h;
    double s2 = s * s, s3 = s2 * s;
    double h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    mgVector_c p = P[k].asVector() * h00 + m0 * h10 + P[k + 1].asVector() * h01 + m1 * h11;
    if (d1) {
        double a00 = 6 * s2 - 6 * s, a10 = 3 * s2 - 4 * s + 1, a01 = -6 * s2 + 6 * s, a11 = 3 * s2 - 2 * s;
        mgVector_c d = P[k].asVector() * a00 + m0 * a10 + P[k + 1].asVector() * a01 + m1 * a11;
        *d1 = h > 0 ? d / h : d;
    }
    if (d2) {
        double b00 = 12 * s - 6, b10 = 6 * s - 4, b01 = -12 * s + 6, b11 = 6 * s - 2;
        mgVector_c d = P[k].asVector() * b00 + m0 * b10 + P[k + 1].asVector() * b01 + m1 * b11;
        *d2 = h > 0 ? d / (h * h) : d;
    }
    return {p.x(), p.y(), p.z()};
}

mgPoint_c gcCurve_w::evaluate(double t, mgVector_c* d1, mgVector_c* d2) const {
    return evalHermite(m_points, m_params, m_tanCond, m_tan, t, d1, d2, m_weight);
}

mgVector_c gcCurve_w::getDirectionAtEnd(int atEnd) const {
    mgVector_c d;
    evaluate(atEnd ? 1.0 : 0.0, &d, nullptr);
    double len = d.length();
    // A vanishing derivative is returned as the zero vector, so the result is not of unit length
    // in that case.
    return len > 0 ? d / len : d;
}

int gcCurve_w::findMinRadius(double* radius, const void*) const {
    if (m_points.size() < 2) return 0;
    // Each span is sampled at its ends and 32 steps between: the radius of
    // a cubic span changes smoothly, so the samples find its smallest.
    constexpr int kSteps = 32;
    // Negative means that no bending sample has been found yet.
    double best = -1.0;
    for (size_t k = 0; k + 1 < m_points.size(); ++k) {
        double t0 = m_params[k], t1 = m_params[k + 1];
        for (int i = 0; i <= kSteps; ++i) {
            // Inside the span, a hair off its ends, so that the derivatives
            // are those of this span.
            double s = (i == 0 ? 1e-9 : i == kSteps ? 1.0 - 1e-9 : double(i) / kSteps);
            mgVector_c d1, d2;
            evaluate(t0 + (t1 - t0) * s, &d1, &d2);
            double speed = d1.length(), bend = d1.cross(d2).length();
            // Leaves out samples where the curve stands still or its curvature is at most 1e-12,
            // so that rounding on a straight curve does not pass for a huge radius.
            if (speed <= 0 || bend <= 1e-12 * speed * speed * speed) continue;
            double r = speed * speed * speed / bend;
            if (best < 0 || r < best) best = r;
        }
    }
    if (best < 0) return 0;
    if (radius) *radius = best;
    return 1;
}
