/*
 * Stores a route's segments and finds the one that holds a sketch entity by searching them in the
 * order they were added, so the first match wins.
 */
#include "routing/NTGraph.h"

#include <utility>

using Quellmarin::Routing::RTSegment_c;

RTSegment_c* NTGraph::addSegment(moBaseRouteProperty_c* property, std::vector<sgEntHandle> entities) {
    m_segments.push_back(std::make_unique<RTSegment_c>(property, std::move(entities)));
    // The vector holds pointers, so this address stays valid when later segments make it grow.
    return m_segments.back().get();
}

RTSegment_c* NTGraph::getRsegmentForSketchEnt(const sgEntHandle* ent) const {
    if (!ent) return nullptr;
    for (const auto& s : m_segments)
        if (s->holds(*ent)) return s.get();
    return nullptr;
}

moBaseRouteProperty_c* NTGraph::getRPropertyForSketchEnt(const sgEntHandle* ent) const {
    RTSegment_c* s = getRsegmentForSketchEnt(ent);
    return s ? s->getProperty() : nullptr;
}
