#pragma once
#include "afx/CString.h"
#include "geom/mgXform.h"
#include "routing/moFabRouteCompFactory.h"
#include <utility>
#include <vector>

class sgSketch;

// A tube or covering of the route: one body along the sketch entities of
// one route segment (on a flattened route, along its 2D entities).
class QMLAPI moFabRouteTubeRef_c : public moFabRouteCompFactory_c {
    DECLARE_DYNAMIC(moFabRouteTubeRef_c)
public:
    moFabRouteTubeRef_c(moFabricatedRoute_c* route, moComponent_c* comp) : moFabRouteCompFactory_c(route, comp) {}
    moFabRouteTubeRef_c(moFabricatedRoute_c* route, moComponent_c* comp,
                        const std::vector<std::pair<int, int>>& segments)
        : moFabRouteCompFactory_c(route, comp), m_segments(segments) {}

    // Sketch entities (type, index) the body runs along.
    const std::vector<std::pair<int, int>>& getTubeSegments() const { return m_segments; }
    void setTubeSegments(const std::vector<std::pair<int, int>>& s) { m_segments = s; }
    const CString& getTubeName() const { return m_name; }
    void setTubeName(const CString& n) { m_name = n; }
    // Route segment the body stands for (0xFFFFFFFF unknown).
    unsigned getRouteSegmentId() const { return m_segmentId; }
    void setRouteSegmentId(unsigned id) { m_segmentId = id; }
    // Length and placement of the body's last build (0 and identity before).
    double getLength() const { return m_length; }
    const mgXform_c& getXform() const { return m_xform; }
    // Builds the body along its entities in the sketch: its length is theirs,
    // its placement starts at the first entity's start, and its name follows
    // the segment ("Tube<id>"). 0 when no entity of the list is in the sketch.
    int regenerate(const sgSketch* sketch);
    int regenerations() const { return m_regens; }
    // Set around a regeneration by the update of a flattened route.
    int m_updateField1 = 0;
    int m_updateField2 = 0;
    int m_routePropertyId = -1;
    int m_flag = 0;
    int m_isCovering = 0;
    int m_isOrphan = 0;

private:
    std::vector<std::pair<int, int>> m_segments;
    CString m_name;
    unsigned m_segmentId = 0xFFFFFFFFu;
    double m_length = 0.0;
    mgXform_c m_xform;
    int m_regens = 0;
};
