// Geometry of sketch segments: lines, arcs about a centre and normal, and
// splines through their defining points (cubic Hermite spans with
// chord-length parameters; inner tangents by central differences, end
// tangents as imposed or from the end chords).
#include "sketch/gcCurve.h"
#include "sketch/sgSketchImpl.h"

#include <cmath>

using impl = sgSketch::impl_s;

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

double impl::arcAngle(const entRec_s& e) const {
    mgVector_c a = points[e.start].pos - e.centre, b = points[e.end].pos - e.centre;
    mgUnitVector_c n(e.normal);
    // Signed angle from the start radius to the end radius as seen along the normal, between -pi
    // and pi.
    double ang = std::atan2(a.cross(b).dot(n), a.dot(b));
    // The arc runs right-handed, so a negative angle means the long way round: -pi/2 becomes
    // 3·pi/2. Coinciding ends give 0 and so become a full circle.
    if (ang <= 1e-15) ang += kTwoPi;
    return ang;
}

std::vector<double> impl::splineParams(const entRec_s& e) const {
    std::vector<mgPoint_c> P(e.pts.size());
    // The record holds indices into points, so the positions are fetched at each call and the
    // parameters follow points that have moved.
    for (size_t i = 0; i < P.size(); ++i) P[i] = points[e.pts[i]].pos;
    return gcCurve_w::chordParams(P);
}

mgPoint_c impl::evalSegment(int type, const entRec_s& e, double t, mgVector_c* tangent) const {
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    if (type == sgEntHandle::typeLine) {
        mgPoint_c a = points[e.start].pos, b = points[e.end].pos;
        // Not a unit vector: its length is that of the line.
        if (tangent) *tangent = b - a;
        return a + (b - a) * t;
    }
    if (type == sgEntHandle::typeArc) {
        mgUnitVector_c n(e.normal);
        mgVector_c r0 = points[e.start].pos - e.centre;
        // t is a share of the swept angle, so equal steps of t cover equal lengths of arc.
        double ang = arcAngle(e) * t;
        // Rotate r0 about n by ang (Rodrigues).
        mgVector_c r = r0 * std::cos(ang) + n.cross(r0) * std::sin(ang) + n * (n.dot(r0) * (1 - std::cos(ang)));
        // This is the derivative by angle, with the radius as its length, whereas the line and the
        // spline give the derivative by t. Between segment types only the directions compare.
        if (tangent) *tangent = n.cross(r);
        return e.centre + r;
    }
    // Spline: the kernel's curve through the defining points.
    std::vector<mgPoint_c> P(e.pts.size());
    for (size_t i = 0; i < P.size(); ++i) P[i] = points[e.pts[i]].pos;
    return gcCurve_w::evalHermite(P, gcCurve_w::chordParams(P), e.tanCond, e.tan, t, tangent, nullptr, e.tanWeight);
}

double impl::segmentLength(int type, const entRec_s& e) const {
    if (type == sgEntHandle::typeLine) return points[e.start].pos.distance(points[e.end].pos);
    if (type == sgEntHandle::typeArc) return points[e.start].pos.distance(e.centre) * arcAngle(e);
    // The length of a spline is summed from short chords, 64 for each defining point, so three
    // points give 192 chords. The sum comes out very slightly short on a curved spline.
    const int steps = 64 * static_cast<int>(e.pts.size());
    double len = 0;
    mgPoint_c prev = evalSegment(type, e, 0, nullptr);
    for (int i = 1; i <= steps; ++i) {
        mgPoint_c p = evalSegment(type, e, double(i) / steps, nullptr);
        len += p.distance(prev);
        prev = p;
    }
    return len;
}

double impl::nearestParam(int type, const entRec_s& e, const mgPoint_c& p) const {
    if (type == sgEntHandle::typeLine) {
        mgVector_c d = points[e.end].pos - points[e.start].pos;
        double l2 = d.lengthSquared();
        // Projects p onto the line: beside a line of length 10, a point 4 along gives 0.4, and one
        // past the end is clamped to 1. A line of no length gives 0.
        double t = l2 > 0 ? (p - points[e.start].pos).dot(d) / l2 : 0.0;
        return t < 0 ? 0 : t > 1 ? 1 : t;
    }
    // The distance along a curve can have several local minima, so coarse samples first pick the
    // right stretch; the refinement alone could settle in the wrong one.
    const int steps = type == sgEntHandle::typeArc ? 64 : 32 * static_cast<int>(e.pts.size());
    double best = 0, bestD = 1e300;
    for (int i = 0; i <= steps; ++i) {
        double t = double(i) / steps;
        double d = evalSegment(type, e, t, nullptr).distanceSquared(p);
        if (d < bestD) bestD = d, best = t;
    }
    // Golden-section refinement around the best sample.
    double lo = std::max(0.0, best - 1.0 / steps), hi = std::min(1.0, best + 1.0 / steps);
    // Each round keeps this share of the interval, dropping the outer part next to the farther of
    // the two inner points. After 80 rounds it has shrunk by a factor of about 2e-17, finer than a
    // double resolves near 1.
    const double g = 0.6180339887498949;
    for (int it = 0; it < 80; ++it) {
        double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
        if (evalSegment(type, e, a, nullptr).distanceSquared(p) < evalSegment(type, e, b, nullptr).distanceSquared(p))
            hi = b;
        else lo = a;
    }
    return (lo + hi) / 2;
}
