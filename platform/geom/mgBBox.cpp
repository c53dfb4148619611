/*
 * Grows an axis-aligned box point by point and answers size, centre, containment and overlap from
 * its two corners. The corners mean something only while m_valid is set, so these queries test it
 * first.
 */
#include "geom/mgBBox.h"

#include <algorithm>

mgBBox_c::mgBBox_c(const mgPoint_c& a, const mgPoint_c& b) {
    add(a);
    add(b);
}

void mgBBox_c::add(const mgPoint_c& p) {
    if (!m_valid) {
        // The first point becomes both corners; comparing with the default corners would pull the
        // origin into the box.
        m_min = m_max = p;
        m_valid = true;
        return;
    }
    m_min.set(std::min(m_min.x(), p.x()), std::min(m_min.y(), p.y()), std::min(m_min.z(), p.z()));
    m_max.set(std::max(m_max.x(), p.x()), std::max(m_max.y(), p.y()), std::max(m_max.z(), p.z()));
}

void mgBBox_c::add(const mgBBox_c& b) {
    // An empty box still has corner values, which must not be merged as if they were points.
    if (!b.m_valid) return;
    add(b.m_min);
    add(b.m_max);
}

double mgBBox_c::width() const {
    return m_valid ? m_min.distance(m_max) : 0.0;
}

mgPoint_c mgBBox_c::sphCenter() const {
    return m_valid ? m_min.midPoint(m_max) : mgPoint_c();
}

int mgBBox_c::contains(const mgPoint_c& p, double tol) const {
    if (!m_valid) return 0;
    for (int i = 0; i < 3; ++i)
        if (p[i] < m_min[i] - tol || p[i] > m_max[i] + tol) return 0;
    return 1;
}

mgBBox_c mgBBox_c::intersect(const mgBBox_c& b) const {
    mgBBox_c r;
    if (!m_valid || !b.m_valid) return r;
    mgPoint_c lo(std::max(m_min.x(), b.m_min.x()), std::max(m_min.y(), b.m_min.y()), std::max(m_min.z(), b.m_min.z()));
    mgPoint_c hi(std::min(m_max.x(), b.m_max.x()), std::min(m_max.y(), b.m_max.y()), std::min(m_max.z(), b.m_max.z()));
    // The strict test keeps boxes that merely touch: x ranges 0..1 and 1..2 give a valid box of
    // zero thickness at 1.
    if (lo.x() > hi.x() || lo.y() > hi.y() || lo.z() > hi.z()) return r;
    r.add(lo);
    r.add(hi);
    return r;
}

mgBBox_c::mgBBox_c(const mgPoint_c& centre, double reach) {
    const double r = reach < 0.0 ? -reach : reach;
    add(mgPoint_c(centre.x() - r, centre.y() - r, centre.z() - r));
    add(mgPoint_c(centre.x() + r, centre.y() + r, centre.z() + r));
}
