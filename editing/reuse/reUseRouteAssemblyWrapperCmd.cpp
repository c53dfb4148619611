/*
 * Keeps a record of length and neighbours per sketch entity, and answers from those records, the
 * sketch or the route's graph how long an entity or a segment is to be. Records are written once
 * through setdataForEntity and read through getData. The command owns them as raw pointers, while
 * the route is only borrowed. A length of 0 means that no answer was found.
 */
#include "editing/reuse/reUseRouteAssemblyWrapperCmd.h"
#include "editing/reuse/reUseDimensions.h"
#include "routeservices/sketchEntityId.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteType.h"
#include "sketch/sgEntHandle.h"
#include "sketch/sgSketch.h"

#include <algorithm>
#include <memory>

namespace {
// The edge's two end points, in ascending order (-2 for a missing end).
std::pair<int, int> pointPair(const RTGraph::edge_s* e) {
    const int a = e->nodes[0] ? e->nodes[0]->pointIndex : -2;
    const int b = e->nodes[1] ? e->nodes[1]->pointIndex : -2;
    // Sorting makes the key independent of direction: an edge from point 7 to point 3 and one from
    // 3 to 7 both give {3, 7}.
    return {std::min(a, b), std::max(a, b)};
}
}  // namespace

reUseRouteAssemblyWrapperCmd_c::reUseRouteAssemblyWrapperCmd_c(uiModelDoc_c* document, moFabricatedRoute_c* route)
    : uiCommand_c(document, nullptr, 0), m_route(route) {}

reUseRouteAssemblyWrapperCmd_c::~reUseRouteAssemblyWrapperCmd_c() {
    // The map owns its records, so pointers handed out by getData end here or in clearData.
    for (auto& [id, record] : m_entityData) delete record;
}

void reUseRouteAssemblyWrapperCmd_c::clearData() {
    m_route = nullptr;
    for (auto& [id, record] : m_entityData) delete record;
    // Emptying the map must go with the deletes above, or the destructor would delete the same
    // records again.
    m_entityData.clear();
    m_entitySegments.clear();
}

void reUseRouteAssemblyWrapperCmd_c::setdataForEntity(unsigned id, double length,
                                                      const std::vector<unsigned>& relatedIds) {
    // Returning before the allocation leaves the first record in place, so pointers already handed
    // out stay valid and nothing leaks.
    if (m_entityData.count(id)) return;
    auto* record = new entityToGeometryData;
    record->entityId = id;
    record->length = length;
    record->relatedEntityIds = relatedIds;
    m_entityData[id] = record;
}

const entityToGeometryData* reUseRouteAssemblyWrapperCmd_c::getData(unsigned id) const {
    auto it = m_entityData.find(id);
    return it == m_entityData.end() ? nullptr : it->second;
}

double reUseRouteAssemblyWrapperCmd_c::getParentEntityLength(const sgEntHandle* entity) const {
    if (!entity) return 0.0;
    // An electrical route takes its lengths from the geometry alone.
    if (!m_route || m_route->getRouteType(0) != moRouteElectrical) {
        const entityToGeometryData* record = getData(sketchEntityId(*entity));
        // A recorded 0 counts as no record and falls through to the curve in the sketch.
        if (record && record->length != 0.0) return record->length;
    }
    sgSketch* sk = m_route ? m_route->getRouteSketch() : nullptr;
    if (!sk) return 0.0;
    // The entity is read as what it is: an arc or a spline has the length of
    // its own curve, not of a line that happens to share its index.
    std::unique_ptr<sgEntHandle> own(sketchEntityFromIndex(entity->getIndex(), entity->getType(), sk));
    return own ? entityCurveLength(own.get()) : 0.0;
}

double reUseRouteAssemblyWrapperCmd_c::getAndsetFixLength(const RTGraph::edge_s* edge) const {
    moPropertySketchMap_c* map = m_route ? m_route->getPropertySketchMap() : nullptr;
    if (!edge || !map) return 0.0;
    map->update();
    // This graph lives only for this call, and the edge passed in may come from another one. The
    // lookup therefore compares point numbers and segment ids, not edge addresses.
    const RTGraph graph(m_route, map);
    std::map<std::pair<int, int>, std::vector<const RTGraph::edge_s*>> byEnds;
    for (const RTGraph::edge_s* e : graph.edges()) byEnds[pointPair(e)].push_back(e);
    return fixLengthFrom(edge, byEnds);
}

double reUseRouteAssemblyWrapperCmd_c::fixLengthFrom(
    const RTGraph::edge_s* edge,
    const std::map<std::pair<int, int>, std::vector<const RTGraph::edge_s*>>& byEnds) const {
    if (!edge) return 0.0;
    auto it = byEnds.find(pointPair(edge));
    if (it == byEnds.end()) return 0.0;
    // The last length read, stopping at the edge's own segment.
    double length = 0.0;
    // With segments 4 (length 0.2) and 9 (length 0.3) between the same points, asking for 4 gives
    // 0.2. An id found in neither gives 0.3, the last one read.
    for (const RTGraph::edge_s* e : it->second) {
        length = e->length;
        if (e->segmentId == edge->segmentId) break;
    }
    return length;
}
