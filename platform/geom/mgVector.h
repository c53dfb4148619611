#pragma once
#include "qmlexport.h"

// A free vector in model space (metres).
class QMLAPI mgVector_c {
public:
    // Host default tolerances: lengths below kZeroLength count as zero; two
    // directions are parallel when the sine of their angle is at most
    // kParallelSin, almost parallel at most kAlmostParallelSin.
    static constexpr double kZeroLength = 1e-12;
    static constexpr double kParallelSin = 1e-10;
    static constexpr double kAlmostParallelSin = 1e-6;

    mgVector_c() = default;
    mgVector_c(double x, double y, double z) : m_x(x), m_y(y), m_z(z) {}

    double x() const { return m_x; }
    double y() const { return m_y; }
    double z() const { return m_z; }
    double operator[](int i) const { return i == 0 ? m_x : i == 1 ? m_y : m_z; }
    void set(double x, double y, double z) {
        m_x = x;
        m_y = y;
        m_z = z;
    }

    mgVector_c operator+(const mgVector_c& v) const { return {m_x + v.m_x, m_y + v.m_y, m_z + v.m_z}; }
    mgVector_c operator-(const mgVector_c& v) const { return {m_x - v.m_x, m_y - v.m_y, m_z - v.m_z}; }
    mgVector_c operator-() const { return {-m_x, -m_y, -m_z}; }
    mgVector_c operator*(double s) const { return {m_x * s, m_y * s, m_z * s}; }
    mgVector_c operator/(double s) const { return {m_x / s, m_y / s, m_z / s}; }
    mgVector_c& operator+=(const mgVector_c& v) { return *this = *this + v; }
    mgVector_c& operator-=(const mgVector_c& v) { return *this = *this - v; }
    mgVector_c& operator*=(double s) { return *this = *this * s; }
    bool operator==(const mgVector_c& v) const { return m_x == v.m_x && m_y == v.m_y && m_z == v.m_z; }

    double dot(const mgVector_c& v) const { return m_x * v.m_x + m_y * v.m_y + m_z * v.m_z; }
    mgVector_c cross(const mgVector_c& v) const;
    double length() const;
    double lengthSquared() const { return dot(*this); }
    // 1 when shorter than tol (negative: the host default).
    int isZero(double tol = -1.0) const;
    // Scales to length 1; answers 0 and leaves a zero vector as it is.
    int normalise();
    mgVector_c normalised() const;
    // Angle to v in radians, 0 to pi; 0 when either is zero.
    double angleTo(const mgVector_c& v) const;

    // Direction tests. A zero vector is parallel to nothing.
    int isParallelTo(const mgVector_c& v) const { return isParallelToTol(v, kParallelSin); }
    int isAlmostParallelTo(const mgVector_c& v) const { return isParallelToTol(v, kAlmostParallelSin); }
    // Parallel within sin(angle) <= tol, either sense.
    int isParallelToTol(const mgVector_c& v, double tol) const;
    int isSameDirection(const mgVector_c& v) const;
    int isOppositeDirection(const mgVector_c& v) const;
    // |cos angle| <= kParallelSin.
    int isPerpendicularTo(const mgVector_c& v) const;
    // A unit vector perpendicular to this one (the first argument is the
    // host's and not used); (1,0,0) for a zero vector.
    mgVector_c anyUnitNormal(int = 0) const;

private:
    double m_x = 0, m_y = 0, m_z = 0;
};

inline mgVector_c operator*(double s, const mgVector_c& v) {
    return v * s;
}
