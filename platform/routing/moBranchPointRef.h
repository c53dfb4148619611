#pragma once
#include "sketch/sgPointHandle.h"

// A member of a junction's component list: the branch point (a route sketch
// point) through which the member joins the junction.
class QMLAPI moBranchPointRef_w {
public:
    explicit moBranchPointRef_w(const sgPointHandle& pt) : m_point(pt) {}
    const sgPointHandle* getBranchPointHandle() const { return &m_point; }

private:
    sgPointHandle m_point;
};
