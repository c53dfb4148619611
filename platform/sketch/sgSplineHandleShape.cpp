// Shape queries of a sketch spline: parameters, points along the curve,
// tangents at defining points and the self-intersection test.
#include "sketch/gcCurve.h"
#include "sketch/sgSplineHandle.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// Enough pieces to follow a route spline's bends closely.
constexpr int kPieces = 128;

// Lets unique_ptr free a curve through gcCurve_w::destroy, which is how curves from getSplineCurve
// must be released.
struct curveFree_s {
    void operator()(gcCurve_w* c) const { gcCurve_w::destroy(c); }
};

// Distance between the pieces a0-a1 and b0-b1.
double pieceDistance(const mgPoint_c& a0, const mgPoint_c& a1, const mgPoint_c& b0, const mgPoint_c& b1) {
    const mgVector_c u = a1 - a0, v = b1 - b0, w = a0 - b0;
    const double a = u.dot(u), b = u.dot(v), c = v.dot(v), d = u.dot(w), e = v.dot(w);
    const double den = a * c - b * b;
    // First the nearest parameter on the endless line through a, clamped to the piece; parallel or
    // zero-length pieces start from 0. Then t is found for that s, and s again for the clamped t.
    // For a from (0,0) to (1,0) and b from (2,1) to (2,-1), s = 2 is clamped to 1, t is 0.5 and
    // the distance is 1.
    double s = den > 1e-30 ? std::clamp((b * e - c * d) / den, 0.0, 1.0) : 0.0;
    double t = c > 1e-30 ? std::clamp((b * s + e) / c, 0.0, 1.0) : 0.0;
    s = a > 1e-30 ? std::clamp((b * t - d) / a, 0.0, 1.0) : 0.0;
    return (a0 + u * s).distance(b0 + v * t);
}
}  // namespace

void sgSplineHandle::getEndParams(double* t0, double* t1) const {
    if (t0) *t0 = 0.0;
    if (t1) *t1 = 1.0;
}

mgPoint_c sgSplineHandle::getParamPt(double t) const {
    return evaluate(std::clamp(t, 0.0, 1.0));
}

mgPoint_c sgSplineHandle::getPtFromLength(double length) const {
    const std::vector<mgPoint_c> pts = tesselateByParams(0.0, 1.0, kPieces);
    if (pts.empty()) return mgPoint_c();
    double run = 0.0;
    for (size_t i = 1; i < pts.size(); ++i) {
        const double piece = pts[i - 1].distance(pts[i]);
        // Interpolates within the piece where the running length reaches the target: with pieces
        // of 3 and 4, length 5 lies (5 - 3) / 4 = 0.5 along the second. The test on piece avoids
        // dividing by zero where points coincide.
        if (run + piece >= length && piece > 0.0) return pts[i - 1] + (pts[i] - pts[i - 1]) * ((length - run) / piece);
        run += piece;
    }
    return length <= 0.0 ? pts.front() : pts.back();
}

double sgSplineHandle::projectPoint(const mgPoint_c& p, mgPoint_c* onCurve) const {
    if (!isValid()) return -1.0;
    // Sampled densely enough that the nearest sample lies in the basin of
    // the nearest point, then narrowed to it by golden section.
    const int n = std::max(4 * kPieces, 64 * static_cast<int>(getPoints().size()));
    // Squared distances order the samples just as distances would. Up to 8 defining points give
    // 512 steps, 10 give 640.
    double best = 0.0, bestD = evaluate(0.0).distanceSquared(p);
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n, d = evaluate(t).distanceSquared(p);
        if (d < bestD) best = t, bestD = d;
    }
    // The bracket reaches one sample step to each side of the best sample, cut off at the ends of
    // the curve.
    double lo = std::max(0.0, best - 1.0 / n), hi = std::min(1.0, best + 1.0 / n);
    const double g = 0.6180339887498949;
    double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
    double fa = evaluate(a).distanceSquared(p), fb = evaluate(b).distanceSquared(p);
    // Each pass drops the part beyond the worse probe and reuses the other, so it costs one
    // evaluation. From a width of 2/512 about 60 passes reach 1e-15; the cap of 200 only
    // guarantees an end.
    for (int it = 0; it < 200 && hi - lo > 1e-15; ++it) {
        if (fa < fb) {
            hi = b, b = a, fb = fa;
            a = hi - g * (hi - lo);
            fa = evaluate(a).distanceSquared(p);
        } else {
            lo = a, a = b, fa = fb;
            b = lo + g * (hi - lo);
            fb = evaluate(b).distanceSquared(p);
        }
    }
    double t = (lo + hi) / 2;
    // The middle of the bracket never quite reaches 0 or 1, so when the nearest point is an end of
    // the curve the sample itself may be closer and is kept.
    if (evaluate(t).distanceSquared(p) > bestD) t = best;
    if (onCurve) *onCurve = evaluate(t);
    return t;
}

mgVector_c sgSplineHandle::getTangentAtPoint(const sgPointHandle& p) const {
    const mgVector_c d1 = getDerivativeAtPoint(p);
    return d1.isZero() ? mgVector_c() : d1.normalised();
}

mgVector_c sgSplineHandle::getDerivativeAtPoint(const sgPointHandle& p) const {
    const double t = getParameterOfPoint(p);
    // -1 means p is not a defining point, or the handle is invalid.
    if (t < 0.0) return mgVector_c();
    std::unique_ptr<gcCurve_w, curveFree_s> curve(getSplineCurve());
    if (!curve) return mgVector_c();
    mgVector_c d1;
    curve->evaluate(t, &d1);
    return d1;
}

int sgSplineHandle::isSelfIntersecting() const {
    const std::vector<mgPoint_c> pts = tesselateByParams(0.0, 1.0, kPieces);
    // Fewer than three pieces have no pair that is not adjacent; an invalid handle, with no
    // points, also ends here.
    if (pts.size() < 4) return 0;
    const size_t n = pts.size() - 1;
    const bool closed = pts.front().distance(pts.back()) <= 1e-9;
    // j starts at i + 2 because adjacent pieces share a joint and would always be at distance 0.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            // On a closed spline the first and last pieces, 0 and 127, meet at the closing point
            // in the same way.
            if (closed && i == 0 && j == n - 1) continue;
            if (pieceDistance(pts[i], pts[i + 1], pts[j], pts[j + 1]) <= 1e-9) return 1;
        }
    return 0;
}
