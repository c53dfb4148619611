#include "routing/rtmoBendRadiusCorrector.h"
#include "log/hostLog.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/gcCurve.h"
#include "sketch/sgSplineHandle.h"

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
