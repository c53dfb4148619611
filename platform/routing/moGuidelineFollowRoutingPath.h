#pragma once
#include "qmlexport.h"

#include <vector>

class moFabricatedRoute_c;
class sgSketch;

// The routing-path converter of a route model: lays route splines along
// the lines of a routing-path sketch. The route model keeps the one it made.
// This host lays no geometry; it logs what it was asked to convert.
class QMLAPI moGuidelineFollowRoutingPath_c {
public:
    explicit moGuidelineFollowRoutingPath_c(moFabricatedRoute_c* route) : m_route(route) {}
    // Spline ids of the route sketch; 1 when something was asked for.
    int convertGuidelinesToFollowRoutingPath(const std::vector<int>& splines, sgSketch* pathSketch, int);
    int conversions() const { return m_conversions; }

private:
    moFabricatedRoute_c* m_route;  // not owned
    int m_conversions = 0;
};
