#pragma once
#include "afx/CString.h"
#include "geom/mgXform.h"
#include "routing/moFabRouteCompFactory.h"
#include "sketch/sgEntHandle.h"
#include <vector>

// A tube or covering of the route: the route segments it runs over (on a
// flattened route, the 2D entities of one segment), and whether it is one
// body of a part shared with other tubes.
class QMLAPI moFabRouteTubeRef_c : public moFabRouteCompFactory_c {
    DECLARE_DYNAMIC(moFabRouteTubeRef_c)
public:
    moFabRouteTubeRef_c(moFabricatedRoute_c* route, moComponent_c* comp) : moFabRouteCompFactory_c(route, comp) {}
    moFabRouteTubeRef_c(moFabricatedRoute_c* route, moComponent_c* comp, const std::vector<sgEntHandle>& segments)
        : moFabRouteCompFactory_c(route, comp), m_segments(segments) {}

    // Sketch entities the body runs along.
    const std::vector<sgEntHandle>& getTubeSegments() const { return m_segments; }
    void addTubeSegment(const sgEntHandle& h) { m_segments.push_back(h); }
    void setTubeSegments(const std::vector<sgEntHandle>& s) { m_segments = s; }
    int isMultiBody() const { return m_multiBody; }
    void setMultiBody(int v) { m_multiBody = v; }
    int isCovering() const { return m_covering; }
    void setCovering(int v) { m_covering = v; }
    // Removes the tube's body from its part; answers whether the part is
    // left without bodies (a part of one tube always is).
    int deleteMultiBodyFeature() {
        if (m_bodies > 0) --m_bodies;
        return m_bodies == 0 ? 1 : 0;
    }
    void setBodyCount(int n) { m_bodies = n; }
    const CString& getTubeName() const { return m_name; }
    void setTubeName(const CString& n) { m_name = n; }
    // Route segment the body stands for (0xFFFFFFFF unknown).
    unsigned getRouteSegmentId() const { return m_segmentId; }
    void setRouteSegmentId(unsigned id) { m_segmentId = id; }
    // Length and placement of the body's last build (0 and identity before).
    double getLength() const { return m_length; }
    const mgXform_c& getXform() const { return m_xform; }
    // Builds the body along its entities: its length is theirs, its
    // placement starts at the first entity's start, and its name follows the
    // segment ("Tube<id>", a covering "<covering>-<id>"). 0 when no entity
    // of the list is valid.
    int regenerate();
    // The covering of a covering body (its library name).
    const CString& getCoveringName() const { return m_coveringName; }
    void setCoveringData(const CString& covering) { m_coveringName = covering; }
    int regenerations() const { return m_regens; }
    // Set around a regeneration by the update of a flattened route.
    int m_updateField1 = 0;
    int m_updateField2 = 0;
    int m_routePropertyId = -1;
    int m_flag = 0;
    int m_isOrphan = 0;

private:
    std::vector<sgEntHandle> m_segments;
    int m_multiBody = 0;
    int m_covering = 0;
    int m_bodies = 1;
    CString m_coveringName;
    CString m_name;
    unsigned m_segmentId = 0xFFFFFFFFu;
    double m_length = 0.0;
    mgXform_c m_xform;
    int m_regens = 0;
};
