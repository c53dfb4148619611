// What re-use of a route asks of its fittings: state, driving and
// constraint operations with flags a test can read, the split call, and the
// connection point a route entity leaves a fitting through.
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "routing/moFabRouteCompFactory.h"
#include "sketch/sgSegmentHandle.h"

#include <string>

namespace {
std::string nameOf(const moFabRouteCompFactory_c* f) {
    return f->getComponent() ? toUtf8(f->getComponent()->name().str()) : std::string("-");
}
}  // namespace

void moFabRouteCompFactory_c::updateState(int a, int b) {
    ++m_stateUpdates;
    hostLogLine("fitting state updated " + nameOf(this) + " " + std::to_string(a) + " " + std::to_string(b));
}

void moFabRouteCompFactory_c::addMinimalConstraints(int a, int b) {
    ++m_minimalConstraints;
    hostLogLine("fitting minimal constraints " + nameOf(this) + " " + std::to_string(a) + " " + std::to_string(b));
}

void moFabRouteCompFactory_c::onSegmentSplit() {
    ++m_splitCalls;
    hostLogLine("fitting told of split " + nameOf(this));
}

// Picks the connection point whose assembly direction runs most nearly along the entity, seen from
// `point` towards its other end. If that vector is (2,0,0), directions (1,0,0) and (0,1,0) score 2
// and 0, and the first is taken.
moConnectionPoint_c* moFabRouteCompFactory_c::getConnectionPointFor(const sgPointHandle* point,
                                                                    const sgEntHandle* entity, int) const {
    if (!point || !entity || !m_comp) return nullptr;
    const sgSegmentHandle seg(*entity);
    if (!seg.isValid()) return nullptr;
    const sgPointHandle other = seg.getOtherEndPointHandle(*point);
    if (!other.isValid()) return nullptr;
    // The vector is left at the segment's length: that scales every score by the same factor and
    // does not change which one is largest.
    const mgVector_c away = other.getPoint() - point->getPoint();
    std::vector<moConnectionPoint_c*> cps;
    getValidConnPoints(m_comp->getModel(0), &cps);
    moConnectionPoint_c* best = nullptr;
    double bestDot = 0.0;
    for (moConnectionPoint_c* cp : cps) {
        const mgVector_c d = cp->getDirectionInAssembly();
        const double dot = d.dot(away);
        // The first candidate is taken whatever its score, so a part with connection points gets
        // an answer even if they all point away from the entity. On a tie the earlier point stays.
        if (!best || dot > bestDot) {
            best = cp;
            bestDot = dot;
        }
    }
    return best;
}
