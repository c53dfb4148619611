#pragma once
#include "geom/mgPoint.h"
#include "geom/mgUnitVector.h"

// An infinite plane through a point with a unit normal.
class QMLAPI mgPlane_c {
public:
    mgPlane_c() = default;
    mgPlane_c(const mgPoint_c& origin, const mgVector_c& normal) : m_origin(origin), m_normal(normal) {}

    const mgPoint_c& origin() const { return m_origin; }
    const mgUnitVector_c& normal() const { return m_normal; }
    // Signed distance along the normal.
    double signedDistance(const mgPoint_c& p) const;
    // 1 when p lies within tol of the plane (tol 0 still allows 1e-12).
    int isPointOn(const mgPoint_c& p, double tol = -1.0) const;
    mgPoint_c project(const mgPoint_c& p) const;
    // Same plane (either normal sense) within tol.
    int isCoincidentWith(const mgPlane_c& pl, double tol = -1.0) const;
    // Where the line through p along viewDir meets the plane; 0 when the
    // line runs parallel to the plane (out untouched).
    int projectToPlaneOnViewLine(const mgPoint_c& p, const mgVector_c& viewDir, mgPoint_c* out) const;

private:
    mgPoint_c m_origin;
    mgUnitVector_c m_normal;
};
