#pragma once
#include "model/moFtrFolder.h"

#include <vector>

class moBaseRouteProperty_c;

// A pipe spool as a folder of the assembly's feature tree: the components
// of the spool, the components that adjoin it, the route segments it spans
// and the colour its components are shown in.
class QMLAPI moRoutingSpoolFolder_c : public moFtrFolder_c {
    DECLARE_DYNAMIC(moRoutingSpoolFolder_c)
public:
    explicit moRoutingSpoolFolder_c(const CString& name) : moFtrFolder_c(name) {}

    const std::vector<moComponent_c*>& getSpoolComponents() const { return m_spool; }
    const std::vector<moComponent_c*>& getAdjoiningComponents() const { return m_adjoining; }
    const std::vector<moBaseRouteProperty_c*>& getSegments() const { return m_segments; }
    void setSpoolComponents(const std::vector<moComponent_c*>& v) { m_spool = v; }
    void setAdjoiningComponents(const std::vector<moComponent_c*>& v) { m_adjoining = v; }
    void setSegments(const std::vector<moBaseRouteProperty_c*>& v) { m_segments = v; }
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
    unsigned long getAdjoiningColor() const { return m_adjoiningColor; }
    void setAdjoiningColor(unsigned long c) { m_adjoiningColor = c; }
    // Brings the folder's members in step with its lists: every spool
    // component names the folder as its spool. Logged as
    // "spool folder NAME updated".
    void update();

private:
    std::vector<moComponent_c*> m_spool;             // not owned
    std::vector<moComponent_c*> m_adjoining;         // not owned
    std::vector<moBaseRouteProperty_c*> m_segments;  // not owned
    unsigned long m_color = 0xffffff;
    unsigned long m_adjoiningColor = 0xffffff;
};
