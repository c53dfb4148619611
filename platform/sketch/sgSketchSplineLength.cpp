// Spline lengths: a length dimension on a spline and the reshaping that a
// driving one asks for.
#include "geom/mgVector.h"
#include "sketch/gcCurve.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSketchImpl.h"

#include <cmath>
#include <vector>

using impl = sgSketch::impl_s;

namespace {
// The length of a spline through P with the given end tangents, sampled as
// the sketch measures its splines, so that a reshaped spline measures what
// it was reshaped to.
double splineLength(const std::vector<mgPoint_c>& P, int tanCond, const mgVector_c tan[2], const double weight[2]) {
    const std::vector<double> u = gcCurve_w::chordParams(P);
    const int steps = 64 * static_cast<int>(P.size());
    double len = 0;
    mgPoint_c prev = gcCurve_w::evalHermite(P, u, tanCond, tan, 0.0, nullptr, nullptr, weight);
    for (int i = 1; i <= steps; ++i) {
        mgPoint_c p = gcCurve_w::evalHermite(P, u, tanCond, tan, double(i) / steps, nullptr, nullptr, weight);
        len += p.distance(prev);
        prev = p;
    }
    return len;
}
}  // namespace

int sgSketch::makeSplineLenDim(const sgSplineHandle& spline, const mgPoint_c& textPoint) {
    if (spline.getSketch() != this || !m->entAlive(sgEntHandle::typeSpline, spline.getIndex())) return -1;
    const int i = addDisplayDim(sgDimension_s::length, &spline, nullptr, 0.0, 0, textPoint);
    if (i < 0) return -1;
    sgDimension_s d = m->dims[i];
    d.value = measureDim(i);
    m->setDim(i, d);
    return i;
}

int sgSketch::getSplineLenDim(const sgSplineHandle& spline) const {
    std::vector<int> dims;
    getDisplayDims(spline, &dims);
    for (int i : dims)
        if (m->dims[i].kind == sgDimension_s::length && m->dims[i].entCount == 1) return i;
    return -1;
}

int sgSketch::setSplineLength(const sgSplineHandle& spline, double length) {
    if (spline.getSketch() != this || !m->entAlive(sgEntHandle::typeSpline, spline.getIndex()) ||
        !std::isfinite(length) || length <= 0.0)
        return 0;
    const impl::entRec_s e = m->ents[sgEntHandle::typeSpline][spline.getIndex()];
    std::vector<mgPoint_c> P(e.pts.size());
    for (size_t k = 0; k < P.size(); ++k) P[k] = m->points[e.pts[k]].pos;
    const mgPoint_c a = P.front(), b = P.back();
    const mgVector_c chord = b - a;
    const double chordLen = chord.length();
    // A spline whose ends meet has no chord to scale along: it holds the
    // length it has, and no other.
    if (chordLen < 1e-12)
        return std::fabs(splineLength(P, e.tanCond, e.tan, e.tanWeight) - length) <= 1e-12 * (1.0 + length) ? 1 : 0;
    // A spline of two points can only change its length through a point
    // between them: one is added in its middle (only when the length is met).
    const bool addMiddle = P.size() == 2;
    if (addMiddle) P.insert(P.begin() + 1, a + chord * 0.5);
    // Each inner point moves along its offset from the chord, scaled by s:
    // s = 1 the present shape, s = 0 the points on the chord. A spline lying
    // on its chord bulges sideways instead.
    const std::vector<double> u = gcCurve_w::chordParams(P);
    std::vector<mgPoint_c> base(P.size());
    std::vector<mgVector_c> offset(P.size());
    bool straight = true;
    for (size_t k = 1; k + 1 < P.size(); ++k) {
        const double along = (P[k] - a).dot(chord) / (chordLen * chordLen);
        base[k] = a + chord * along;
        offset[k] = P[k] - base[k];
        if (offset[k].length() > 1e-9 * chordLen) straight = false;
    }
    if (straight) {
        const mgVector_c side = chord.anyUnitNormal(0);
        for (size_t k = 1; k + 1 < P.size(); ++k) {
            base[k] = P[k];
            offset[k] = side * (chordLen * std::sin(3.14159265358979323846 * u[k]));
        }
    }
    auto shape = [&](double s) {
        std::vector<mgPoint_c> Q = P;
        for (size_t k = 1; k + 1 < Q.size(); ++k) Q[k] = base[k] + offset[k] * s;
        return Q;
    };
    auto lengthAt = [&](double s) { return splineLength(shape(s), e.tanCond, e.tan, e.tanWeight); };
    double lo = 0.0, hi = straight ? 0.0 : 1.0;
    if (lengthAt(lo) > length + 1e-12) return 0;
    // Grow the bracket until the length is passed (bounded: a spline whose
    // length cannot reach the value is refused).
    int grow = 0;
    while (lengthAt(hi) < length && grow < 60) {
        lo = hi;
        hi = hi <= 0.0 ? 0.01 : hi * 2.0;
        ++grow;
    }
    if (lengthAt(hi) < length - 1e-12) return 0;
    for (int it = 0; it < 200 && hi - lo > 1e-15; ++it) {
        const double mid = (lo + hi) / 2;
        (lengthAt(mid) < length ? lo : hi) = mid;
    }
    const std::vector<mgPoint_c> Q = shape((lo + hi) / 2);
    impl::entRec_s r = e;
    if (addMiddle) {
        sgPointHandle mid;
        const int pi = addNewPoint(Q[1], 4, 0, &mid);
        if (pi < 0) return 0;
        mid.makeSelfPermanent();
        r.pts.insert(r.pts.begin() + 1, pi);
        m->setEnt(sgEntHandle::typeSpline, spline.getIndex(), r);
        m->addUse(pi, {sgEntHandle::typeSpline, spline.getIndex(), 1});
    }
    for (size_t k = 1; k + 1 < Q.size(); ++k) {
        impl::pointRec_s p = m->points[r.pts[k]];
        p.pos = Q[k];
        m->setPoint(r.pts[k], p);
    }
    return 1;
}
