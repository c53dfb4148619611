#include "routing/rtmoPipePenetrationUpdater.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/rtmoFabRoutePenetratingPipe.h"
#include "routing/rtmoFabRoutePenetratingSlopePipeRef.h"
#include "routing/rtmoFabRoutePenetratingTube.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

int rtmoPipePenetrationUpdater_c::s_cutFailure = 0;

namespace {
void logCut(const moFabRouteCompFactory_c* ref, double take) {
    moComponent_c* c = ref->getComponent();
    char mm[32];
    std::snprintf(mm, sizeof mm, " %.3f", take * 1000.0);
    hostLogLine("penetration cut " + (c ? toUtf8(c->name().str()) : std::string("(no component)")) + mm);
}

// The penetrated centre line through the point and its outside radius.
bool penetratedAxis(moFabRouteCompFactory_c* target, const sgPointHandle& at, mgPoint_c* origin, mgVector_c* axis,
                    double* radius) {
    moFabricatedRoute_c* route = target->getRoute();
    const sgEntHandle* seg = nullptr;
    double od = 0.0;
    if (target->IsKindOf(RUNTIME_CLASS(moFabRoutePipeRef_c))) {
        seg = static_cast<moFabRoutePipeRef_c*>(target)->getLineHandle();
    } else if (target->IsKindOf(RUNTIME_CLASS(moFabRouteTubeRef_c))) {
        auto* t = static_cast<moFabRouteTubeRef_c*>(target);
        od = t->getTubeOuterDiameter();
        for (const sgEntHandle& s : t->getTubeSegments())
            if (sgSegmentHandle(s.getSketch(), s.getIndex(), s.getType()).isPointOnEnt(at.getPoint(), 1e-7)) seg = &s;
    }
    if (!seg || !seg->isValid()) return false;
    if (od <= 0 && route && !route->getLineValue(seg, moBaseRouteProperty_c::valDiameter, &od)) od = 0.0;
    if (od <= 0 && route) od = route->getPipeDiameter(0);
    sgSegmentHandle s(seg->getSketch(), seg->getIndex(), seg->getType());
    *origin = at.getPoint();
    *axis = s.getTangentAtLoc(at.getPoint());
    *radius = od / 2.0;
    return od > 0;
}

// How far back from the point P a part arriving along the unit direction d
// (into P) meets the outside of the penetrated part: X(t) = P - t d meets
// the cylinder |(X - O) x u| = r at the root of a quadratic in t. 0 when it
// does not within the length the part has before P.
double takeToOutside(const mgPoint_c& p, const mgVector_c& d, double len, const mgPoint_c& origin, const mgVector_c& u,
                     double r) {
    mgVector_c w = p - origin;
    mgVector_c wp = w - u * w.dot(u), dp = d - u * d.dot(u);
    double a = dp.dot(dp), b = wp.dot(dp), k = wp.dot(wp) - r * r;
    double disc = b * b - a * k;
    // Parallel centre lines, or a point outside the penetrated part: the
    // part does not end inside it.
    if (a <= 1e-12 || disc < 0 || k > 1e-12) return 0.0;
    double take = (b + std::sqrt(disc)) / a;
    return take > 0 && take < len ? take : 0.0;
}

// A tube or sloped pipe ending at the point: cut where its path arrives.
template <class T> int cutTube(T* tube, const sgPointHandle& at) {
    moFabRouteCompFactory_c* target =
        at.isValid() ? rtmoFabRoutePenetratingPipe_c::getFittingToPenetrate(at, tube->getRoute()) : nullptr;
    mgPoint_c origin;
    mgVector_c u;
    double r = 0;
    if (!target || target == tube || !penetratedAxis(target, at, &origin, &u, &r)) return 2;
    // The path as it runs, without a cut made earlier; its end at P.
    tube->setCut(0.0, at.getPoint());
    std::vector<mgPoint_c> path = tube->centreLine();
    const mgPoint_c p = at.getPoint();
    if (path.size() < 2) return 2;
    if (path.front().distance(p) < path.back().distance(p)) std::reverse(path.begin(), path.end());
    if (path.back().distance(p) > 1e-6) return 2;
    double len = 0;
    for (size_t i = 1; i < path.size(); ++i) len += path[i].distance(path[i - 1]);
    // The last stretch of the path gives the way it arrives.
    const mgVector_c into = path.back() - path[path.size() - 2];
    if (into.length() <= 1e-12) return 2;
    const double take = takeToOutside(p, into / into.length(), len, origin, u, r);
    if (take <= 0) return 2;
    tube->setCut(take, p);
    int changed = 0;
    tube->update(nullptr, &changed, 0, 0, 0, 0, nullptr);
    logCut(tube, take);
    return 0;
}
}  // namespace

int rtmoPipePenetrationUpdater_c::updateCuts() {
    if (!m_ref) return 0;
    if (s_cutFailure) return s_cutFailure;
    // A sloped pipe is checked first: it is a tube reference of the route too.
    if (m_ref->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingSlopePipeRef_c))) {
        auto* slope = static_cast<rtmoFabRoutePenetratingSlopePipeRef_c*>(m_ref);
        const sgEntHandle* at = slope->getPenetrationPoint();
        if (!at || !at->isPoint()) return 2;
        return cutTube(slope, sgPointHandle(at->getSketch(), at->getIndex()));
    }
    if (m_ref->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingTube_c))) {
        auto* tube = static_cast<rtmoFabRoutePenetratingTube_c*>(m_ref);
        return cutTube(tube, tube->getPenetrationPoint());
    }
    if (!m_ref->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingPipe_c))) return 0;
    auto* pipe = static_cast<rtmoFabRoutePenetratingPipe_c*>(m_ref);
    const sgPointHandle& at = pipe->getPenetrationPoint();
    const sgLineHandle* line = pipe->getLineHandle();
    moFabRouteCompFactory_c* target = rtmoFabRoutePenetratingPipe_c::getFittingToPenetrate(at, pipe->getRoute());
    mgPoint_c origin;
    mgVector_c u;
    double r = 0;
    if (!line || !line->isValid() || !target || !penetratedAxis(target, at, &origin, &u, &r)) return 2;
    // The pipe runs from its far end C to the point P; X(t) = P - t d meets
    // the cylinder |(X - O) x u| = r at the root of a quadratic in t.
    mgPoint_c p = at.getPoint();
    mgPoint_c c =
        line->getStartPointHandle().getIndex() == at.getIndex() ? line->getLineEndPoint() : line->getLineStartPoint();
    double len = p.distance(c);
    if (len <= 1e-9) return 2;
    const double take = takeToOutside(p, (p - c) / len, len, origin, u, r);
    if (take <= 0) return 2;
    pipe->setCut(take);
    int changed = 0;
    pipe->update(nullptr, &changed, 0, 0, 0, 0);
    logCut(pipe, take);
    return 0;
}
