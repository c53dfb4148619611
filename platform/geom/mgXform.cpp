/*
 * Builds, combines, inverts and compares rigid transforms held as three rotation rows and a
 * translation. Points go through the rotation and then the translation, while vectors and unit
 * vectors take the rotation alone. The other operations build on that vector transform or on the
 * product, so the row-vector convention must stay the same in all of them.
 */
#include "geom/mgXform.h"

#include <cmath>

mgXform_c::mgXform_c() : m_r{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}} {}

mgXform_c::mgXform_c(const mgVector_c& r0, const mgVector_c& r1, const mgVector_c& r2, const mgVector_c& t)
    : m_r{{r0.x(), r0.y(), r0.z()}, {r1.x(), r1.y(), r1.z()}, {r2.x(), r2.y(), r2.z()}}, m_t(t) {}

mgXform_c mgXform_c::translation(const mgVector_c& t) {
    mgXform_c x;
    x.m_t = t;
    return x;
}

mgXform_c mgXform_c::rotation(const mgVector_c& axis, double angle) {
    mgVector_c k = axis.normalised();
    // Without a usable axis the answer is the identity, whatever the angle.
    if (k.isZero()) return mgXform_c();
    // Rodrigues: column-vector matrix M = cI + s[k]x + (1-c)kk^T; for row
    // vectors the rows are the columns of M (R = M^T).
    double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    double x = k.x(), y = k.y(), z = k.z();
    double m[3][3] = {{c + x * x * t, x * y * t - z * s, x * z * t + y * s},
                      {y * x * t + z * s, c + y * y * t, y * z * t - x * s},
                      {z * x * t - y * s, z * y * t + x * s, c + z * z * t}};
    mgXform_c r;
    // Indices are swapped to store the transpose. For a quarter turn about z, m[1][0] = 1 lands in
    // m_r[0][1], so row 0 is (0, 1, 0) and x is carried to y.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m_r[i][j] = m[j][i];
    return r;
}

// The axis direction stays as given; only the translation depends on p. For p = (1, 0, 0) and a
// quarter turn about z it comes to (0, -1, 0) + (1, 0, 0) = (1, -1, 0), which brings p back to
// itself.
mgXform_c mgXform_c::rotationAt(const mgPoint_c& p, const mgVector_c& axis, double angle) {
    // Move p to the origin, rotate, move back.
    return translation(-p.asVector()) * rotation(axis, angle) * translation(p.asVector());
}

mgXform_c mgXform_c::frame(const mgPoint_c& origin, const mgVector_c& x, const mgVector_c& y, const mgVector_c& z) {
    // The axes are stored unchecked. If they are not unit and orthogonal, inverse() gives a wrong
    // result, because it relies on the transpose.
    return mgXform_c(x, y, z, origin.asVector());
}

mgVector_c mgXform_c::row(int i) const {
    return {m_r[i][0], m_r[i][1], m_r[i][2]};
}

mgVector_c mgXform_c::transform(const mgVector_c& v) const {
    return {v.x() * m_r[0][0] + v.y() * m_r[1][0] + v.z() * m_r[2][0],
            v.x() * m_r[0][1] + v.y() * m_r[1][1] + v.z() * m_r[2][1],
            v.x() * m_r[0][2] + v.y() * m_r[1][2] + v.z() * m_r[2][2]};
}

mgPoint_c mgXform_c::transform(const mgPoint_c& p) const {
    mgVector_c v = transform(p.asVector()) + m_t;
    return {v.x(), v.y(), v.z()};
}

mgUnitVector_c mgXform_c::transform(const mgUnitVector_c& v) const {
    // The cast selects the plain vector overload; without it the call would pick this same method
    // and recurse without end.
    return mgUnitVector_c(transform(static_cast<const mgVector_c&>(v)));
}

mgXform_c mgXform_c::operator*(const mgXform_c& b) const {
    // p·Ra + ta, then ·Rb + tb: R = Ra·Rb, t = ta·Rb + tb.
    mgXform_c r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0;
            for (int k = 0; k < 3; ++k) s += m_r[i][k] * b.m_r[k][j];
            r.m_r[i][j] = s;
        }
    // Goes through the vector overload, which leaves b's translation out, so it has to be added
    // once here.
    r.m_t = b.transform(m_t) + b.m_t;
    return r;
}

mgXform_c mgXform_c::inverse() const {
    // Rigid: the inverse rotation is the transpose; t' = -t·R^T.
    mgXform_c r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m_r[i][j] = m_r[j][i];
    // Needs the transposed rotation in r to be complete, as r itself turns m_t.
    r.m_t = -r.transform(m_t);
    return r;
}

int mgXform_c::equals(const mgXform_c& x, double tol) const {
    double t = tol < 0 ? 1e-10 : tol;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            if (!(std::fabs(m_r[i][j] - x.m_r[i][j]) <= t)) return 0;
        // The negated <= makes a NaN entry count as different, here and in the rotation.
        if (!(std::fabs(m_t[i] - x.m_t[i]) <= t)) return 0;
    }
    return 1;
}

mgXform_c mg_RotateAtPoint(const mgPoint_c& m, double angle, const mgVector_c& n) {
    return mgXform_c::rotationAt(m, n, angle);
}
