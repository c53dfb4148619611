/*
 * Out-of-line vector arithmetic: length, scaling to length 1, angles and direction tests. The
 * tests divide a cross or dot product by both lengths, so they compare the sine or cosine of the
 * angle and the size of the operands drops out. Operands of zero length are answered before a
 * division takes place.
 */
#include "geom/mgVector.h"

#include <cmath>

mgVector_c mgVector_c::cross(const mgVector_c& v) const {
    return {m_y * v.m_z - m_z * v.m_y, m_z * v.m_x - m_x * v.m_z, m_x * v.m_y - m_y * v.m_x};
}

double mgVector_c::length() const {
    return std::sqrt(lengthSquared());
}

int mgVector_c::isZero(double tol) const {
    return length() <= (tol < 0 ? kZeroLength : tol) ? 1 : 0;
}

int mgVector_c::normalise() {
    double l = length();
    // The negated comparison also refuses a NaN length, which a plain l <= kZeroLength would let
    // through.
    if (!(l > kZeroLength) || !std::isfinite(l)) return 0;
    *this = *this / l;
    return 1;
}

mgVector_c mgVector_c::normalised() const {
    mgVector_c v = *this;
    v.normalise();
    return v;
}

double mgVector_c::angleTo(const mgVector_c& v) const {
    double a = length(), b = v.length();
    if (!(a > kZeroLength) || !(b > kZeroLength)) return 0.0;
    // atan2 of |a x b| and a.b keeps precision at small angles.
    return std::atan2(cross(v).length(), dot(v));
}

int mgVector_c::isParallelToTol(const mgVector_c& v, double tol) const {
    double a = length(), b = v.length();
    if (!(a > kZeroLength) || !(b > kZeroLength)) return 0;
    return cross(v).length() / (a * b) <= tol ? 1 : 0;
}

int mgVector_c::isSameDirection(const mgVector_c& v) const {
    // The parallel test has already turned zero vectors away, so the sign of the dot product alone
    // tells the sense.
    return isParallelTo(v) && dot(v) > 0 ? 1 : 0;
}

int mgVector_c::isOppositeDirection(const mgVector_c& v) const {
    return isParallelTo(v) && dot(v) < 0 ? 1 : 0;
}

int mgVector_c::isPerpendicularTo(const mgVector_c& v) const {
    double a = length(), b = v.length();
    if (!(a > kZeroLength) || !(b > kZeroLength)) return 0;
    return std::fabs(dot(v)) / (a * b) <= kParallelSin ? 1 : 0;
}

mgVector_c mgVector_c::anyUnitNormal(int) const {
    mgVector_c u = normalised();
    if (u.isZero()) return {1, 0, 0};
    // Cross with the axis least aligned with u: never near zero.
    double ax = std::fabs(u.m_x), ay = std::fabs(u.m_y), az = std::fabs(u.m_z);
    // The smallest component of a unit vector is at most 0.577, so the product has length 0.816 or
    // more. For u = (0, 0.6, 0.8) the x axis is taken and the result is (0, 0.8, -0.6).
    mgVector_c axis = ax <= ay && ax <= az ? mgVector_c(1, 0, 0) : ay <= az ? mgVector_c(0, 1, 0) : mgVector_c(0, 0, 1);
    return u.cross(axis).normalised();
}
