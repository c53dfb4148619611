#pragma once
#include "afx/CObject.h"
#include "afx/CString.h"
#include "geom/mgPoint.h"

#include <vector>

// A junction of the route's property map: a sketch point where segments
// branch, possibly holding a splice.
class QMLAPI moJunction_c : public CObject {
    DECLARE_DYNAMIC(moJunction_c)
public:
    moJunction_c(int pointIndex, const CString& name) : m_point(pointIndex), m_name(name) {}

    int pointIndex() const { return m_point; }
    const CString& name() const { return m_name; }
    void setName(const CString& n) { m_name = n; }
    bool isSplicePoint() const { return m_splice; }
    void setSplicePoint(bool s) { m_splice = s; }
    // Positions of the items attached at the junction, in order.
    const std::vector<mgPoint_c>& attachedPoints() const { return m_attached; }
    void addAttachedPoint(const mgPoint_c& p) { m_attached.push_back(p); }

private:
    int m_point;
    CString m_name;
    bool m_splice = false;
    std::vector<mgPoint_c> m_attached;
};
