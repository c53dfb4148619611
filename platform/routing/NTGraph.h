#pragma once
#include "routing/RTSegment.h"

#include <memory>
#include <vector>

// The network graph of a simple route: its segments, each with its route
// property. Owns the segments.
class QMLAPI NTGraph {
public:
    // Takes ownership of the property; answers the new segment.
    Quellmarin::Routing::RTSegment_c* addSegment(moBaseRouteProperty_c* property, std::vector<sgEntHandle> entities);
    // The segment that holds the sketch entity, or null.
    Quellmarin::Routing::RTSegment_c* getRsegmentForSketchEnt(const sgEntHandle* ent) const;
    moBaseRouteProperty_c* getRPropertyForSketchEnt(const sgEntHandle* ent) const;

private:
    std::vector<std::unique_ptr<Quellmarin::Routing::RTSegment_c>> m_segments;
};
