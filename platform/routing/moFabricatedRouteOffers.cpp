/*
 * Answers two yes-or-no questions about a route by scanning the data it holds: whether there is
 * pipe, tube or wire data to route from, and whether its sketch carries duct geometry. Each query
 * returns 1 at its first match and 0 when nothing matches or the data is absent.
 */
#include "routing/moBaseRouteProperty.h"
#include "routing/moDuctingRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSplineHandle.h"

namespace {
bool hasLines(const pipeLineData_c* line) {
    return line && (!line->lines.empty() || !line->inlineLines.empty());
}
}  // namespace

int moFabricatedRoute_c::hasGuidelineData() const {
    if (hasLines(m_pnidPipe.get()) || hasLines(m_pnidTube.get())) return 1;
    // Line data counts by its presence alone, but a wire counts only while it is unrouted.
    if (m_wires)
        for (const fromToData_c* w : *m_wires)
            if (w && !w->isRouted()) return 1;
    return 0;
}

int moFabricatedRoute_c::iIsDuctingRoutePresentInHarness() const {
    if (!m_sketch || !m_propMap) return 0;
    auto isDuct = [this](const sgEntHandle& h) {
        // Tested before the property look-up, so a duct property on construction geometry does not
        // count.
        if (h.isConstructionGeom()) return false;
        const moBaseRouteProperty_c* p = m_propMap->getPropertyEx(&h);
        return p && (p->subType() == moRouteSubTypeDucting || p->IsKindOf(RUNTIME_CLASS(moDuctingRouteProperty_c)));
    };
    for (sgLineHandle h = m_sketch->lineBegin(); h != m_sketch->lineEnd(); m_sketch->nextHandle(h))
        if (isDuct(h)) return 1;
    for (sgArcHandle h = m_sketch->arcBegin(); h != m_sketch->arcEnd(); m_sketch->nextHandle(h))
        if (isDuct(h)) return 1;
    for (sgSplineHandle h = m_sketch->splineBegin(); h != m_sketch->splineEnd(); m_sketch->nextHandle(h))
        if (isDuct(h)) return 1;
    return 0;
}
