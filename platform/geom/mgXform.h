#pragma once
#include "geom/mgPoint.h"
#include "geom/mgUnitVector.h"

// A rigid transform: rotation then translation. Transforms act on row
// vectors: p' = p·R + t, and a point carried by A and then by B is p·(A·B),
// so A * B means "A first, then B".
class QMLAPI mgXform_c {
public:
    // Identity.
    mgXform_c();
    // Rotation by rows (row i is the image of axis i) and translation.
    mgXform_c(const mgVector_c& row0, const mgVector_c& row1, const mgVector_c& row2, const mgVector_c& translation);

    static mgXform_c identity() { return mgXform_c(); }
    static mgXform_c translation(const mgVector_c& t);
    // Right-handed rotation by angle (radians) about an axis through the origin.
    static mgXform_c rotation(const mgVector_c& axis, double angle);
    // Right-handed rotation by angle about the axis through point.
    static mgXform_c rotationAt(const mgPoint_c& point, const mgVector_c& axis, double angle);
    // The frame whose axes are x, y, z (unit, orthogonal) placed at origin:
    // carries local coordinates into the frame's space.
    static mgXform_c frame(const mgPoint_c& origin, const mgVector_c& x, const mgVector_c& y, const mgVector_c& z);

    // Row i of the rotation (image of axis i).
    mgVector_c row(int i) const;
    double rotationAt(int r, int c) const { return m_r[r][c]; }
    mgVector_c getTranslation() const { return m_t; }
    void setTranslation(const mgVector_c& t) { m_t = t; }

    mgPoint_c transform(const mgPoint_c& p) const;
    // Rotation only: vectors do not move.
    mgVector_c transform(const mgVector_c& v) const;
    mgUnitVector_c transform(const mgUnitVector_c& v) const;

    // This first, then x.
    mgXform_c operator*(const mgXform_c& x) const;
    mgXform_c& operator*=(const mgXform_c& x) { return *this = *this * x; }
    mgXform_c inverse() const;
    int isIdentity(double tol = -1.0) const { return equals(mgXform_c(), tol); }
    // Every rotation entry and translation component within tol
    // (negative: the host default 1e-10).
    int equals(const mgXform_c& x, double tol = -1.0) const;
    // Rigid transforms carry no perspective; kept for callers that clear it.
    void deletePerspectiveInfo() {}

private:
    double m_r[3][3];
    mgVector_c m_t;
};

inline mgPoint_c operator*(const mgPoint_c& p, const mgXform_c& x) {
    return x.transform(p);
}
inline mgVector_c operator*(const mgVector_c& v, const mgXform_c& x) {
    return x.transform(v);
}
inline mgUnitVector_c operator*(const mgUnitVector_c& v, const mgXform_c& x) {
    return x.transform(v);
}

// Rotation by angle about the axis n through point m.
QMLAPI mgXform_c mg_RotateAtPoint(const mgPoint_c& m, double angle, const mgVector_c& n);
