#pragma once
#include "geom/mgPoint.h"

// An axis-aligned box; a new box is empty (not valid) until a point is added.
class QMLAPI mgBBox_c {
public:
    mgBBox_c() = default;
    // The box spanned by two corners, in any order.
    mgBBox_c(const mgPoint_c& a, const mgPoint_c& b);

    int isValid() const { return m_valid ? 1 : 0; }
    void reset() { m_valid = false; }
    void add(const mgPoint_c& p);
    void add(const mgBBox_c& b);
    const mgPoint_c& minPoint() const { return m_min; }
    const mgPoint_c& maxPoint() const { return m_max; }
    // The box's diagonal length; 0 for an empty box.
    double width() const;
    // Centre of the box (of its bounding sphere).
    mgPoint_c sphCenter() const;
    int contains(const mgPoint_c& p, double tol = 0.0) const;
    // The common part; an empty box when they do not overlap.
    mgBBox_c intersect(const mgBBox_c& b) const;
    // The cube around a centre that reaches `reach` along each axis (a
    // negative reach counts as its size).
    mgBBox_c(const mgPoint_c& centre, double reach);

private:
    mgPoint_c m_min, m_max;
    bool m_valid = false;
};
