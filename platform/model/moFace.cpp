/*
 * Answers whether a selected face has a plane and where a ray first meets it. setCylinder and
 * setDisc each write both shape flags, so a face is never planar and cylindrical at once, and
 * getPointOnFace picks its branch by them. Ray distances are multiples of the given direction,
 * which need not have unit length.
 */
#include "model/moFace.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNAMIC(moFace_c, CObject)

int moFace_c::getPlane(mgPlane_c* out) const {
    if (!m_planar) return 0;
    if (out) *out = m_plane;
    return 1;
}

void moFace_c::setCylinder(const mgPoint_c& from, const mgPoint_c& to, double radius) {
    m_planar = 0;
    m_cylinder = 1;
    m_from = from;
    m_to = to;
    m_radius = radius;
}

void moFace_c::setDisc(const mgPoint_c& centre, const mgVector_c& normal, double radius) {
    m_planar = 1;
    m_cylinder = 0;
    m_plane = mgPlane_c(centre, normal);
    m_radius = radius;
}

int moFace_c::getPointOnFace(const mgPoint_c& from, const mgVector_c& along, mgPoint_c* out) const {
    constexpr double kTiny = 1e-12;
    if (m_planar) {
        const mgVector_c n(m_plane.normal());
        const double across = along.dot(n);
        if (std::fabs(across) < kTiny) return 0;
        const double t = (m_plane.origin() - from).dot(n) / across;
        if (t < 0.0) return 0;
        const mgPoint_c at = from + along * t;
        // Radius 0 marks an unbounded plane, so only a disc is tested against its rim.
        if (m_radius > 0.0 && (at - m_plane.origin()).length() > m_radius) return 0;
        if (out) *out = at;
        return 1;
    }
    if (!m_cylinder) return 0;
    const mgVector_c axis = m_to - m_from;
    const double length = axis.length();
    if (length < kTiny) return 0;
    const mgVector_c u = axis / length;
    // Solve |w + t d| = r across the axis for the first t >= 0.
    const mgVector_c w0 = from - m_from;
    const mgVector_c w = w0 - u * w0.dot(u);
    const mgVector_c d = along - u * along.dot(u);
    // Radius 1 about the z axis, from (3,0,0) along (-1,0,0): a = 1, b = -6, c = 8, so t = (6 - 2)
    // / 2 = 2, at (1,0,0).
    const double a = d.dot(d), b = 2.0 * w.dot(d), c = w.dot(w) - m_radius * m_radius;
    // A ray parallel to the axis has no component across it and would divide by zero below.
    if (a < kTiny) return 0;
    double disc = b * b - 4.0 * a * c;
    // A ray grazing the side (or starting on the axis of a side without
    // thickness) meets it within a nanometre.
    if (disc < 0.0) {
        // disc equals 4a(r² - h²), where h is the ray's least distance from the axis, so this
        // allows h² to exceed r² by 1e-18.
        if (disc < -4.0 * a * 1e-18) return 0;
        disc = 0.0;
    }
    const double root = std::sqrt(disc);
    double t = (-b - root) / (2.0 * a);
    // From inside the cylinder the near root lies behind the start, so the far one is taken.
    if (t < 0.0) t = (-b + root) / (2.0 * a);
    if (t < -1e-9) return 0;
    t = std::max(t, 0.0);
    const mgPoint_c at = from + along * t;
    const double s = (at - m_from).dot(u);
    if (s < -kTiny || s > length + kTiny) return 0;
    if (out) *out = at;
    return 1;
}
