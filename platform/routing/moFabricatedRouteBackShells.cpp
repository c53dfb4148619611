/*
 * Answers lookups between a route's connectors, its sketch and its segments, and removes a
 * fitting's alignment point. The connector searches scan m_conArray and check each entry's runtime
 * class before casting, while the segment lookups go through m_propMap in opposite directions,
 * from entity to segment id and back.
 */
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteInLineSplitFittingRef.h"
#include "routing/moFabRouteMatedInlineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/suDynamicArray.h"

#include <algorithm>
#include <memory>
#include <string>

moFabRouteMatedInlineFittingRef* moFabricatedRoute_c::GetMattedConnector(const moComponent_c* connector) const {
    if (!connector) return nullptr;
    for (int i = 0; i < m_conArray.GetSize(); ++i) {
        CObject* o = m_conArray.GetAt(i);
        if (o && o->IsKindOf(RUNTIME_CLASS(moFabRouteMatedInlineFittingRef))) {
            auto* mated = static_cast<moFabRouteMatedInlineFittingRef*>(o);
            if (mated->getTargetComponent() == connector) return mated;
        }
    }
    return nullptr;
}

// Goes from the component's inline fittings to their sketch points, then to the entities using
// those points, and maps each entity to a segment id. The result counts what this call found, not
// the size of ids.
int moFabricatedRoute_c::GetConnectedRouteSegment(const moComponent_c* comp, std::vector<unsigned>* ids) const {
    if (!comp || !m_propMap) return 0;
    int n = 0;
    for (int i = 0; i < m_conArray.GetSize(); ++i) {
        CObject* o = m_conArray.GetAt(i);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))) continue;
        auto* f = static_cast<moFabRouteInLineFittingRef_c*>(o);
        if (f->getComponent() != comp) continue;
        // The unique_ptr frees the point handle on every path, including the early continue.
        std::unique_ptr<sgPointHandle> pt(f->getSketchPoint());
        if (!pt || !pt->isValid()) continue;
        suDynamicArray<sgEntHandle> ents;
        pt->getEntitiesUsingPoint(-1, -1, nullptr, &ents);
        for (const sgEntHandle& e : ents) {
            const unsigned seg = m_propMap->getSegmentID(&e);
            if (seg == moBaseRouteProperty_c::kNoSegment) continue;
            // With a list, ids already in it are skipped: if it holds 7 and the entities map to 7,
            // 9, 9, only 9 is added and n is 1. Without a list, the same entities count 3.
            if (ids && std::find(ids->begin(), ids->end(), seg) != ids->end()) continue;
            if (ids) ids->push_back(seg);
            ++n;
        }
    }
    return n;
}

// Returns the first valid entity of the segment, or null. It is cloned because e ends with the
// loop pass.
sgEntHandle* moFabricatedRoute_c::GetEntity(unsigned segmentId) const {
    if (!m_propMap || !getRouteSketch()) return nullptr;
    for (auto& [type, index] : m_propMap->getSketchEntitiesForRouteSegment(segmentId, 0)) {
        sgEntHandle e(getRouteSketch(), index, type);
        if (e.isValid()) return e.clone();
    }
    return nullptr;
}

int moFabRouteInLineSplitFittingRef_c::deleteSplinePointUsedInAlignment() {
    moFabricatedRoute_c* route = getRoute();
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    if (m_alignPoint < 0 || !sk) return 0;
    const int point = m_alignPoint;
    // Cleared before the validity test, so a stale index is dropped too and a second call returns
    // 0. The local copy keeps the number for the handle and the log.
    m_alignPoint = -1;
    sgPointHandle p(sk, point);
    if (!p.isValid()) return 0;
    sk->deleteEntity(p);
    hostLogLine("spline alignment point deleted " + std::to_string(point));
    return 1;
}
