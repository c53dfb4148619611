#include "routing/rtmoBendRadiusCorrector.h"
#include "log/hostLog.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/gcCurve.h"
#include "sketch/sgSplineHandle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

namespace {
constexpr int kMaxSteps = 200;

// One smoothing step: every inner point moves half way to the middle of its
// neighbours; the ends stay.
std::vector<mgPoint_c> smoothed(const std::vector<mgPoint_c>& p) {
    std::vector<mgPoint_c> q = p;
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        mgPoint_c mid = p[i - 1] + (p[i + 1] - p[i - 1]) * 0.5;
        q[i] = p[i] + (mid - p[i]) * 0.5;
    }
    return q;
}

bool bendsAbove(const gcCurve_w& c, double radius) {
    double r = 0;
    return !c.findMinRadius(&r) || r > radius;
}

// A spline of two points has no inner point to move; it is eased by how
// strongly its ends pull along their tangents. The weights tried run from a
// quarter to four times the present pull at each end, in steps of an
// eighth of an octave; the candidates are those that hold, the least
// change first.
std::vector<gcCurve_w> easedByEndWeights(const gcCurve_w& curve, const mgVector_c& t0, const mgVector_c& t1,
                                         double radius, size_t wanted) {
    std::vector<gcCurve_w> out;
    const std::vector<mgPoint_c>& pts = curve.getPoints();
    const double chord = pts.front().distance(pts.back());
    if (pts.size() != 2 || !(chord > 0)) return out;
    // The present pull at each end, as a weight of the chord.
    mgVector_c d0, d1;
    curve.evaluate(0.0, &d0, nullptr);
    curve.evaluate(1.0, &d1, nullptr);
    const double base[2] = {d0.length() / chord, d1.length() / chord};
    if (!(base[0] > 0) || !(base[1] > 0)) return out;
    constexpr int kSteps = 16;
    struct tried_s {
        int a, b;
        double change, bend;
    };
    std::vector<tried_s> holding;
    for (int a = -kSteps; a <= kSteps; ++a)
        for (int b = -kSteps; b <= kSteps; ++b) {
            if (!a && !b) continue;
            gcCurve_w c(pts, 3, t0, t1);
            c.setTangentWeights(base[0] * std::exp2(a / 8.0), base[1] * std::exp2(b / 8.0));
            double r = 0;
            if (!c.findMinRadius(&r)) r = std::numeric_limits<double>::infinity();
            if (r > radius) holding.push_back({a, b, static_cast<double>(std::abs(a) + std::abs(b)), r});
        }
    // The least change first; of equal change, the gentler bend.
    std::sort(holding.begin(), holding.end(), [](const tried_s& x, const tried_s& y) {
        return x.change != y.change ? x.change < y.change : x.bend > y.bend;
    });
    for (size_t i = 0; i < holding.size() && out.size() < wanted; ++i) {
        gcCurve_w c(pts, 3, t0, t1);
        c.setTangentWeights(base[0] * std::exp2(holding[i].a / 8.0), base[1] * std::exp2(holding[i].b / 8.0));
        out.push_back(c);
    }
    return out;
}
}  // namespace

rtmoBendRadiusCorrector_c::rtmoBendRadiusCorrector_c(moFabricatedRoute_c* route,
                                                     const std::vector<sgEntHandle>& entities,
                                                     const std::vector<double>& radii)
    : m_route(route), m_entities(entities), m_radii(radii) {}

rtmoBendRadiusCorrector_c::~rtmoBendRadiusCorrector_c() {
    freeSolutions();
}

void rtmoBendRadiusCorrector_c::freeSolutions() {
    for (auto& [key, s] : m_solutions)
        for (gcCurve_w*& c : s.curves) {
            gcCurve_w::destroy(c);
            c = nullptr;
        }
    m_solutions.clear();
}

std::map<int, solution_s> rtmoBendRadiusCorrector_c::takeSolutions() {
    std::map<int, solution_s> out;
    out.swap(m_solutions);
    return out;
}

void rtmoBendRadiusCorrector_c::findCandidates(int index, const sgEntHandle& ent, double radius) {
    sgSplineHandle spline(ent);
    std::unique_ptr<gcCurve_w> curve(spline.getSplineCurve());
    if (!curve) return;
    double r = 0;
    if (!curve->findMinRadius(&r) || r > radius) return;
    solution_s& s = m_solutions[index];
    // The end tangents the spline has now are kept as imposed ones.
    const mgVector_c t0 = curve->getDirectionAtEnd(0), t1 = curve->getDirectionAtEnd(1);
    std::vector<mgPoint_c> pts = curve->getPoints();
    int first = 0, found = 0;
    for (const gcCurve_w& c : easedByEndWeights(*curve, t0, t1, radius, 3)) s.curves[found++] = new gcCurve_w(c);
    for (int step = 1; step <= kMaxSteps && found < 3 && pts.size() > 2; ++step) {
        pts = smoothed(pts);
        gcCurve_w c(pts, 3, t0, t1);
        if (!bendsAbove(c, radius)) continue;
        if (!first) first = step;
        // The first shape that holds, then two smoother ones.
        if (step == first || step == 2 * first || step == 4 * first) s.curves[found++] = new gcCurve_w(c);
    }
    if (!found) hostLogLine("bend radius no solution " + std::to_string(ent.getIndex()));
}

utStatus_c rtmoBendRadiusCorrector_c::s_findAnswer;

utStatus_c rtmoBendRadiusCorrector_c::doCorrect(const gcCurve_w* curve) {
    if (curve) {
        if (m_entities.empty() || m_entities[0].getType() != sgEntHandle::typeSpline) return utStatus_c::badInput;
        sgSplineHandle spline(m_entities[0]);
        if (!spline.reshapeToCurve(*curve)) return utStatus_c::failed;
        hostLogLine("bend radius corrected " + std::to_string(spline.getIndex()));
        return utStatus_c::ok;
    }
    freeSolutions();
    if (!s_findAnswer.isOk()) return s_findAnswer;
    for (size_t i = 0; i < m_entities.size(); ++i) {
        const sgEntHandle& e = m_entities[i];
        if (e.getType() != sgEntHandle::typeSpline || !e.isValid() || e.isConstructionGeom()) continue;
        double radius = i < m_radii.size() ? m_radii[i] : (m_route ? m_route->allowedBendRadius(&e, 0) : 0.0);
        findCandidates(static_cast<int>(i), e, radius);
    }
    return utStatus_c::ok;
}

utStatus_c rtmoBendRadiusCorrector_c::doCorrectToFirstSolution() {
    utStatus_c st = doCorrect(nullptr);
    if (!st.isOk()) return st;
    for (auto& [key, s] : m_solutions) {
        if (!s.curves[0]) continue;
        sgSplineHandle spline(m_entities[key]);
        if (spline.reshapeToCurve(*s.curves[0]))
            hostLogLine("bend radius corrected " + std::to_string(spline.getIndex()));
    }
    return st;
}
