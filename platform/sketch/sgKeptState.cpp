/*
 * Handles two things held beside the geometry: a text in the point's record, and a snapshot per
 * spline in a map keyed by the spline's index. The snapshot holds the inputs of the curve, and a
 * spline is current while its live inputs still match them.
 */
#include "sketch/sgKeptState.h"
#include "sketch/sgSketchImpl.h"
#include "sketch/sgSplineHandle.h"

using impl = sgSketch::impl_s;

CString sgGetDescription(const sgEntHandle& h) {
    const impl::pointRec_s* p = h.getSketch() ? h.getSketch()->impl().pointOf(h) : nullptr;
    return p ? p->description : CString();
}

int sgSetDescription(const sgEntHandle& h, const CString& text) {
    const impl::pointRec_s* p = h.getSketch() ? h.getSketch()->impl().pointOf(h) : nullptr;
    if (!p) return 0;
    // Setting the same text again succeeds without writing the record.
    if (!(p->description == text)) {
        impl::pointRec_s r = *p;
        r.description = text;
        h.getSketch()->impl().setPoint(h.getIndex(), std::move(r));
    }
    return 1;
}

namespace {
const impl::entRec_s* splineOf(const sgSplineHandle& s) {
    return s.getSketch() && s.getType() == sgEntHandle::typeSpline ? s.getSketch()->impl().entOf(s) : nullptr;
}
}  // namespace

int sgUpdateSplineCurve(const sgSplineHandle& s) {
    const impl::entRec_s* e = splineOf(s);
    if (!e) return 0;
    // The first update creates the entry; later ones overwrite it.
    impl::keptCurve_s& kept = s.getSketch()->impl().keptCurves[s.getIndex()];
    kept.fit = s.getPoints();
    kept.tanCond = e->tanCond;
    kept.tan[0] = e->tan[0];
    kept.tan[1] = e->tan[1];
    kept.tanWeight[0] = e->tanWeight[0];
    kept.tanWeight[1] = e->tanWeight[1];
    return 1;
}

int sgIsSplineCurveCurrent(const sgSplineHandle& s) {
    const impl::entRec_s* e = splineOf(s);
    if (!e) return 0;
    const auto& kept = s.getSketch()->impl().keptCurves;
    auto it = kept.find(s.getIndex());
    if (it == kept.end() || it->second.tanCond != e->tanCond) return 0;
    // Bit w of tanCond says whether end w has a tangent that counts: with tanCond 2 only tan[1]
    // and its weight are compared.
    for (int w = 0; w < 2; ++w)
        if ((e->tanCond & (1 << w)) &&
            (!(it->second.tan[w] - e->tan[w]).isZero() || it->second.tanWeight[w] != e->tanWeight[w]))
            return 0;
    const std::vector<mgPoint_c> now = s.getPoints();
    if (now.size() != it->second.fit.size()) return 0;
    for (size_t k = 0; k < now.size(); ++k)
        if (!(now[k] - it->second.fit[k]).isZero()) return 0;
    return 1;
}
