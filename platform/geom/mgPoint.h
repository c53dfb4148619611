#pragma once
#include "geom/mgVector.h"

// A position in model space (metres).
class QMLAPI mgPoint_c {
public:
    // Default tolerance of isSame: the host's coincidence of sketch points.
    static constexpr double kSameTol = 1e-8;

    mgPoint_c() = default;
    mgPoint_c(double x, double y, double z) : m_x(x), m_y(y), m_z(z) {}

    double x() const { return m_x; }
    double y() const { return m_y; }
    double z() const { return m_z; }
    double operator[](int i) const { return i == 0 ? m_x : i == 1 ? m_y : m_z; }
    void set(double x, double y, double z) {
        m_x = x;
        m_y = y;
        m_z = z;
    }
    mgVector_c asVector() const { return {m_x, m_y, m_z}; }

    mgVector_c operator-(const mgPoint_c& p) const { return {m_x - p.m_x, m_y - p.m_y, m_z - p.m_z}; }
    mgPoint_c operator+(const mgVector_c& v) const { return {m_x + v.x(), m_y + v.y(), m_z + v.z()}; }
    mgPoint_c operator-(const mgVector_c& v) const { return {m_x - v.x(), m_y - v.y(), m_z - v.z()}; }
    mgPoint_c& operator+=(const mgVector_c& v) { return *this = *this + v; }
    // Exact equality; use isSame for a tolerance.
    bool operator==(const mgPoint_c& p) const { return m_x == p.m_x && m_y == p.m_y && m_z == p.m_z; }

    double distance(const mgPoint_c& p) const;
    double distanceSquared(const mgPoint_c& p) const { return (*this - p).lengthSquared(); }
    // 1 when p lies within tol (negative: kSameTol).
    int isSame(const mgPoint_c& p, double tol = -1.0) const;
    // Point halfway to p.
    mgPoint_c midPoint(const mgPoint_c& p) const;

private:
    double m_x = 0, m_y = 0, m_z = 0;
};
