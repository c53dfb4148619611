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
}  // namespace

int rtmoPipePenetrationUpdater_c::updateCuts() {
    if (!m_ref) return 0;
    if (s_cutFailure) return s_cutFailure;
    if (m_ref->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingTube_c))) {
        static_cast<rtmoFabRoutePenetratingTube_c*>(m_ref)->setCutMade();
        logCut(m_ref, 0.0);
        return 0;
    }
    if (m_ref->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingSlopePipeRef_c))) {
        static_cast<rtmoFabRoutePenetratingSlopePipeRef_c*>(m_ref)->setCutMade();
        logCut(m_ref, 0.0);
        return 0;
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
    mgVector_c d = (p - c) / len;
    mgVector_c w = p - origin;
    mgVector_c wp = w - u * w.dot(u), dp = d - u * d.dot(u);
    double a = dp.dot(dp), b = wp.dot(dp), k = wp.dot(wp) - r * r;
    double disc = b * b - a * k;
    // Parallel centre lines, or a point outside the penetrated pipe: the
    // pipe does not end inside it.
    if (a <= 1e-12 || disc < 0 || k > 1e-12) return 2;
    double take = (b + std::sqrt(disc)) / a;
    if (take <= 0 || take >= len) return 2;
    pipe->setCut(take);
    int changed = 0;
    pipe->update(nullptr, &changed, 0, 0, 0, 0);
    logCut(pipe, take);
    return 0;
}
