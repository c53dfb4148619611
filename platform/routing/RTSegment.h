#pragma once
#include "qmlexport.h"
#include "sketch/sgEntHandle.h"

#include <memory>
#include <vector>

class moBaseRouteProperty_c;

namespace Quellmarin::Routing {

// A segment of a simple route's network: its sketch entities and the route
// property they share (owned).
class QMLAPI RTSegment_c {
public:
    RTSegment_c(moBaseRouteProperty_c* property, std::vector<sgEntHandle> entities);
    ~RTSegment_c();
    RTSegment_c(const RTSegment_c&) = delete;
    RTSegment_c& operator=(const RTSegment_c&) = delete;

    const std::vector<sgEntHandle>& getSketchEntities() const { return m_entities; }
    moBaseRouteProperty_c* getProperty() const { return m_property; }
    int holds(const sgEntHandle& e) const;

private:
    moBaseRouteProperty_c* m_property;
    std::vector<sgEntHandle> m_entities;
};

}  // namespace Quellmarin::Routing
