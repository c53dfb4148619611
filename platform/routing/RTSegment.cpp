/*
 * Ties a set of sketch entities to one route property, which is deleted with the segment.
 */
#include "routing/RTSegment.h"
#include "routing/moBaseRouteProperty.h"

#include <utility>

namespace Quellmarin::Routing {

RTSegment_c::RTSegment_c(moBaseRouteProperty_c* property, std::vector<sgEntHandle> entities)
    : m_property(property), m_entities(std::move(entities)) {}

RTSegment_c::~RTSegment_c() {
    delete m_property;
}

int RTSegment_c::holds(const sgEntHandle& e) const {
    // Comparing sketch, type and index lets separately made handles of one entity match.
    for (const sgEntHandle& h : m_entities)
        if (h.getSketch() == e.getSketch() && h.getType() == e.getType() && h.getIndex() == e.getIndex()) return 1;
    return 0;
}

}  // namespace Quellmarin::Routing
