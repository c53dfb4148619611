#pragma once
#include "routing/moFabRouteCompFactory.h"
#include "sketch/sgEntHandle.h"
#include <vector>

// A tube or covering of the route: the route segments it runs over, and
// whether it is one body of a part shared with other tubes.
class QMLAPI moFabRouteTubeRef_c : public moFabRouteCompFactory_c {
    DECLARE_DYNAMIC(moFabRouteTubeRef_c)
public:
    moFabRouteTubeRef_c(moFabricatedRoute_c* route, moComponent_c* comp) : moFabRouteCompFactory_c(route, comp) {}

    const std::vector<sgEntHandle>& getTubeSegments() const { return m_segments; }
    void addTubeSegment(const sgEntHandle& h) { m_segments.push_back(h); }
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

private:
    std::vector<sgEntHandle> m_segments;
    int m_multiBody = 0;
    int m_covering = 0;
    int m_bodies = 1;
};
