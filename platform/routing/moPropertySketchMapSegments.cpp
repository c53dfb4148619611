// Route segments of the property map, read from the route sketch.
#include "afx/suObList.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteCompFactory.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moJunction.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteSegmentGraph.h"
#include "sketch/sgSegmentHandle.h"

#include <set>

// Outside a hold each call builds a new graph that only the returned pointer keeps alive, so a
// reader must keep that pointer in a local for as long as it uses segments found in the graph.
std::shared_ptr<const moRouteSegmentGraph_c> moPropertySketchMap_c::segmentGraph() const {
    if (m_heldGraph) return m_heldGraph;
    return std::make_shared<const moRouteSegmentGraph_c>(moRouteSegmentGraph_c::ofRoute(m_route));
}

moPropertySketchMap_c::segmentGraphHold_c::segmentGraphHold_c(moPropertySketchMap_c* map) : m_map(map) {
    if (!m_map) return;
    // Only the outermost hold builds the graph; nested ones just raise the count. Readers get this
    // same graph until the last hold ends, so a sketch change made meanwhile does not show in
    // segment ids, lengths or entities.
    if (m_map->m_graphHolds++ == 0) m_map->m_heldGraph = m_map->segmentGraph();
}

moPropertySketchMap_c::segmentGraphHold_c::~segmentGraphHold_c() {
    // Dropping the map's reference does not pull the graph from under a reader that still has its
    // own shared pointer.
    if (m_map && --m_map->m_graphHolds == 0) m_map->m_heldGraph.reset();
}

sgEntHandle moPropertySketchMap_c::getFirstEntityOfSegment(unsigned segmentId) const {
    const auto [type, index] = segmentGraph()->firstEntityInSketchOrder(segmentId);
    if (!m_route || type < 0) return sgEntHandle();
    return sgEntHandle(m_route->getRouteSketch(), index, type);
}

int moPropertySketchMap_c::getAllRouteSegmentIds(int* count, unsigned* ids, int mode) const {
    const auto graph = segmentGraph();
    const moRouteSegmentGraph_c& g = *graph;
    int n = static_cast<int>(g.segments().size());
    // Filling stops at the caller's *count, yet the answer is the full number: with 5 segments and
    // *count 3, three ids are written, *count stays 3 and 5 is returned, so a caller can tell that
    // its array was too short.
    if (mode == 0 && ids && count)
        for (int i = 0; i < n && i < *count; ++i) ids[i] = g.segments()[static_cast<size_t>(i)].id;
    if (count && mode != 0) *count = n;
    return n;
}

unsigned moPropertySketchMap_c::getSegmentID(const sgEntHandle* ent) const {
    if (!ent) return moBaseRouteProperty_c::kNoSegment;
    const auto graph = segmentGraph();
    const moRouteSegmentGraph_c& g = *graph;
    const auto* s = g.findByEntity(ent->getType(), ent->getIndex());
    return s ? s->id : moBaseRouteProperty_c::kNoSegment;
}

void moPropertySketchMap_c::getEntitiesOnRouteSegment(const sgEntHandle& ent, suObList* out, const sgEntHandle*, int,
                                                      sgPointHandle*, sgPointHandle*) const {
    if (!out || !m_route) return;
    const auto graph = segmentGraph();
    const moRouteSegmentGraph_c& g = *graph;
    const auto* s = g.findByEntity(ent.getType(), ent.getIndex());
    if (!s) return;
    for (auto& [t, i] : s->entities) out->AddTail(new sgSegmentHandle(m_route->getRouteSketch(), i, t));
}

double moPropertySketchMap_c::getRouteSegmentLength(unsigned segmentId) const {
    const auto graph = segmentGraph();
    const moRouteSegmentGraph_c& g = *graph;
    const auto* s = g.find(segmentId);
    return s ? s->length : 0.0;
}

int moPropertySketchMap_c::CheckMapForElectricalConnectionPoint() const {
    if (!m_route) return 0;
    // One connector point on the route settles the answer, so the fittings are searched only when
    // there is none.
    if (!m_route->connectorPoints().empty()) return 1;
    suObArray& fittings = m_route->getSkConArray();
    for (int i = 0; i < fittings.GetSize(); ++i) {
        auto* f = static_cast<moFabRouteCompFactory_c*>(fittings.GetAt(i));
        moModel_c* m = f && f->getComponent() ? f->getComponent()->getModel(0) : nullptr;
        if (!m) continue;
        for (moConnectionPoint_c* cp : m->getConnectionPoints())
            if (cp && cp->getRouteType() == moRouteElectrical) return 1;
    }
    return 0;
}

int moPropertySketchMap_c::removeBrPtFromMap(const sgPointHandle* pt) {
    if (!pt || !pt->isValid()) return 0;
    auto it = m_junctions.find(pt->getIndex());
    if (it == m_junctions.end()) return 0;
    // The map owns its junctions, so a pointer got earlier from getJunction or getNearestJunctions
    // for this point dangles after this.
    delete it->second;
    m_junctions.erase(it);
    return 1;
}

int moPropertySketchMap_c::getNearestJunctions(const sgEntHandle* ent, moJunction_c** first,
                                               moJunction_c** second) const {
    // Both outputs are cleared before the first early return, so they are null rather than stale
    // whenever 0 is answered.
    if (first) *first = nullptr;
    if (second) *second = nullptr;
    if (!ent || !m_route) return 0;
    const auto graph = segmentGraph();
    const moRouteSegmentGraph_c& g = *graph;
    const auto* s = g.findByEntity(ent->getType(), ent->getIndex());
    if (!s) return 0;
    moJunction_c* a = getJunction(s->from);
    // A segment that starts and ends at the same point would find one junction twice; it is given
    // as the first only, the second stays null and the count is 1.
    moJunction_c* b = s->to != s->from ? getJunction(s->to) : nullptr;
    if (first) *first = a;
    if (second) *second = b;
    return (a ? 1 : 0) + (b ? 1 : 0);
}
