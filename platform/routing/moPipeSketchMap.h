#pragma once
#include "afx/CObject.h"

class moFabricatedRoute_c;

// The segments, pipes, tubes and elbow arcs of a route for one rebuild,
// built over the route sketch by the rebuild.
class QMLAPI moPipeSketchMap_c : public CObject {
    DECLARE_DYNAMIC(moPipeSketchMap_c)
public:
    explicit moPipeSketchMap_c(moFabricatedRoute_c* route) : m_route(route) {}
    moFabricatedRoute_c* route() const { return m_route; }

private:
    moFabricatedRoute_c* m_route;
};
