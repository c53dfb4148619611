#pragma once
#include "model/moFtrFolder.h"

#include <cstdint>
#include <vector>

class moBaseRouteProperty_c;

// A route segment of a spool: the serial of the route's property map and
// the id its route property has there. The map frees a property when its
// entity goes and an undo brings it back as a new object with its id, so
// the reference outlives both.
struct moSpoolSegmentRef_s {
    std::uint64_t map = 0;
    int id = -1;
    bool operator==(const moSpoolSegmentRef_s&) const = default;
};

// A pipe spool as a folder of the assembly's feature tree: the components
// of the spool, the components that adjoin it, the route segments it spans
// and the colour its components are shown in.
class QMLAPI moRoutingSpoolFolder_c : public moFtrFolder_c {
    DECLARE_DYNAMIC(moRoutingSpoolFolder_c)
public:
    explicit moRoutingSpoolFolder_c(const CString& name) : moFtrFolder_c(name) {}

    const std::vector<moComponent_c*>& getSpoolComponents() const { return m_spool; }
    const std::vector<moComponent_c*>& getAdjoiningComponents() const { return m_adjoining; }
    // The route properties of the spool's segments that exist now, in the
    // order they were added: one whose entity is gone is left out until an
    // undo brings it back.
    std::vector<moBaseRouteProperty_c*> getSegments() const;
    const std::vector<moSpoolSegmentRef_s>& getSegmentRefs() const { return m_segments; }
    void setSpoolComponents(const std::vector<moComponent_c*>& v) { m_spool = v; }
    void setAdjoiningComponents(const std::vector<moComponent_c*>& v) { m_adjoining = v; }
    // A property no route's map holds is no segment and is left out.
    void setSegments(const std::vector<moBaseRouteProperty_c*>& v);
    void setSegmentRefs(const std::vector<moSpoolSegmentRef_s>& v) { m_segments = v; }
    void removeComponent(const moComponent_c* comp) override {
        moFtrFolder_c::removeComponent(comp);
        std::erase(m_spool, comp);
        std::erase(m_adjoining, comp);
    }
    unsigned long getColor() const { return m_color; }
    void setColor(unsigned long c) { m_color = c; }
    // Each added once; a component is never both spool and adjoining.
    void addSpoolComponent(moComponent_c* comp);
    void addAdjoiningComponent(moComponent_c* comp);
    void addSegment(moBaseRouteProperty_c* segment);
    void removeSegment(const moBaseRouteProperty_c* segment);
    unsigned long getAdjoiningColor() const { return m_adjoiningColor; }
    void setAdjoiningColor(unsigned long c) { m_adjoiningColor = c; }
    // Brings the folder's members in step with its lists: every spool
    // component names the folder as its spool. Logged as
    // "spool folder NAME updated".
    void update();

private:
    std::vector<moComponent_c*> m_spool;      // not owned
    std::vector<moComponent_c*> m_adjoining;  // not owned
    std::vector<moSpoolSegmentRef_s> m_segments;
    unsigned long m_color = 0xffffff;
    unsigned long m_adjoiningColor = 0xffffff;
};
