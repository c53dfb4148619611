#pragma once
#include "geom/mgPoint.h"
#include "geom/mgUnitVector.h"

// An infinite line through a point along a unit direction.
class QMLAPI mgLine_c {
public:
    mgLine_c() = default;
    mgLine_c(const mgPoint_c& origin, const mgVector_c& direction) : m_origin(origin), m_dir(direction) {}

    const mgPoint_c& origin() const { return m_origin; }
    const mgUnitVector_c& direction() const { return m_dir; }
    mgPoint_c project(const mgPoint_c& p) const;
    double distToPoint(const mgPoint_c& p) const;
    int isPointOn(const mgPoint_c& p, double tol = -1.0) const;
    // Shortest distance between the two lines (0 when they meet).
    double distToLine(const mgLine_c& l) const;

private:
    mgPoint_c m_origin;
    mgUnitVector_c m_dir;
};
