/*
 * Works out in the constructor the placements a part can take at a sketch point, then serves them
 * by index. Each non-construction segment at the point is paired with each unsuppressed connection
 * point, and a pair gives a rotation and then a translation. A null part or an invalid point
 * leaves the list empty, so getSnapXform answers 0.
 */
#include "ui/uiRoutingDropAligner.h"
#include "log/hostLog.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRoutePoint.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/suDynamicArray.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
// The least rotation that turns unit vector a onto unit vector e.
mgXform_c turnOnto(const mgVector_c& a, const mgVector_c& e) {
    mgVector_c axis = a.cross(e);
    // Rounding can push the dot product of unit vectors just past 1, where acos would answer NaN.
    const double c = std::max(-1.0, std::min(1.0, a.dot(e)));
    // Parallel vectors give no axis: the same direction needs no turn, the opposite one a half
    // turn about any normal.
    if (axis.length() < 1e-12) {
        if (c > 0) return mgXform_c();
        axis = a.anyUnitNormal();
    }
    return mgXform_c::rotation(axis, std::acos(c));
}
}  // namespace

uiRoutingDropAligner_c::uiRoutingDropAligner_c(const moModel_c* part, const sgPointHandle& point) {
    if (!part || !point.isValid()) return;
    const mgPoint_c at = point.getPoint();
    suDynamicArray<sgEntHandle> segs;
    point.getEntitiesUsingPoint(-1, 1, nullptr, &segs);
    for (int i = 0; i < segs.count(); ++i) {
        if (!segs[i].isSegment() || segs[i].isConstructionGeom()) continue;
        const sgSegmentHandle s(segs[i]);
        // Tells which end of the segment lies on the point, as the direction at end 1 must be
        // reversed to lead away from it.
        const bool atStart = s.getStartPointHandle().isSame(point);
        const mgVector_c away =
            atStart ? mgVector_c(s.getDirectionAtEnd(0)) : mgVector_c(s.getDirectionAtEnd(1)) * -1.0;
        for (const moConnectionPoint_c* cp : part->getConnectionPoints()) {
            if (!cp || cp->isSuppressed()) continue;
            mgXform_c x = turnOnto(mgVector_c(cp->getDirection()).normalised(), away.normalised());
            const mgPoint_c anchor =
                part->getRoutePoints().empty() ? cp->getPoint() : part->getRoutePoints().front()->getPoint();
            // Only the rotation is in x so far: with the point at (5,0,0) and an anchor rotated to
            // (0,2,0), the shift is (5,-2,0) and the anchor lands on the point.
            x.setTranslation(at.asVector() - x.transform(anchor.asVector()));
            const bool known = std::any_of(m_orientations.begin(), m_orientations.end(),
                                           [&](const mgXform_c& o) { return o.equals(x, 1e-9); });
            if (!known) m_orientations.push_back(x);
        }
    }
}

mgXform_c uiRoutingDropAligner_c::getOrientation(int i) const {
    return i >= 0 && i < getOrientationCount() ? m_orientations[i] : mgXform_c();
}

uiRoutingDropAligner_c::uiRoutingDropAligner_c(moComponent_c*, uiBaseView_c*, const moModel_c* part,
                                               const sgPointHandle& point, int, int)
    : uiRoutingDropAligner_c(part, point) {}

int uiRoutingDropAligner_c::getSnapXform(int index, int, mgXform_c& out) const {
    if (index < 0 || index >= getOrientationCount()) return 0;
    out = m_orientations[index];
    return 1;
}

void uiRoutingDropAligner_c::setJunctionTransparency(int on) {
    m_transparent = on ? 1 : 0;
    hostLogLine("drop aligner junction transparency " + std::to_string(m_transparent));
}

void uiRoutingDropAligner_c::iDone() {
    // A second call finds the flag at 0 and logs nothing.
    if (m_transparent) setJunctionTransparency(0);
}
