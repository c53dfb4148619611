// Lightweight routing splines: a flag of the spline entity.
#include "sketch/sgConstraintType.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSketchImpl.h"
#include "sketch/sgSplineHandle.h"

// Keeps yes-or-no properties of a spline as bits in its record's flags: getters test a bit,
// setters go through setFlag, and both answer 0 when the handle is invalid or has no sketch. Two
// answers come from elsewhere: the bend radius from a map by spline index, and the tangency at an
// end from a search of the sketch's relations.
int sgSplineHandle::getIsLWSRoutingSpline() const {
    return isValid() && getSketch() && (getSketch()->impl().flagsOf(*this) & sgSketch::impl_s::fLwsRouting) ? 1 : 0;
}

double sgSplineHandle::getLWSBendRadius() const {
    // The flag is asked first, so a radius still in the map is not reported once the flag is off.
    if (!getIsLWSRoutingSpline()) return 0.0;
    const auto& radii = getSketch()->impl().lwsBendRadius;
    const auto it = radii.find(getIndex());
    return it == radii.end() ? 0.0 : it->second;
}

int sgSplineHandle::setIsLWSRoutingSpline(int on) {
    return isValid() && getSketch() ? getSketch()->impl().setFlag(*this, sgSketch::impl_s::fLwsRouting, on != 0) : 0;
}

int sgSplineHandle::isOldSpline() const {
    return isValid() && getSketch() && (getSketch()->impl().flagsOf(*this) & sgSketch::impl_s::fOldSpline) ? 1 : 0;
}

int sgSplineHandle::setIsOldSpline(int on) {
    return isValid() && getSketch() ? getSketch()->impl().setFlag(*this, sgSketch::impl_s::fOldSpline, on != 0) : 0;
}

int sgSplineHandle::getEndTanConstraint(int end) const {
    sgSketch* sk = getSketch();
    // -2 stands for no such relation; a spline without the old-spline flag gets it without a
    // search.
    if (!isOldSpline() || !sk) return -2;
    // The tangency at an end ties the spline to an entity that ends there.
    const sgPointHandle at = end ? getEndPointHandle() : getStartPointHandle();
    for (int i = 0; i < sk->relationCount(); ++i) {
        const sgRelation_s* r = sk->getRelation(i);
        // The test of entCount comes before ents[1] is read below.
        if (!r || r->deleted || r->kind != sgConstraintTangent || r->entCount < 2 || !r->uses(*this)) continue;
        // Held at the end point itself, or to a segment that ends there.
        const sgEntHandle& other = r->ents[0] == *this ? r->ents[1] : r->ents[0];
        if (other.getType() == sgEntHandle::typePoint && other.getIndex() == at.getIndex()) return i;
        const sgSegmentHandle seg(other);
        if (other.getType() != sgEntHandle::typePoint && seg.isValid() &&
            (seg.getStartPointHandle() == at || seg.getEndPointHandle() == at))
            return i;
    }
    return -2;
}

int sgSplineHandle::getNeedsManipulatorCheck() const {
    if (!isValid() || !getSketch()) return 0;
    return (getSketch()->impl().flagsOf(*this) & sgSketch::impl_s::fNoManipulatorCheck) ? 0 : 1;
}

int sgSplineHandle::setNeedsManipulatorCheck(int on) {
    // Stored inverted: asking for the check clears the bit, so a spline with flags 0 needs it.
    return isValid() && getSketch() ? getSketch()->impl().setFlag(*this, sgSketch::impl_s::fNoManipulatorCheck, on == 0)
                                    : 0;
}
