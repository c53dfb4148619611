// Lightweight routing splines: a flag of the spline entity.
#include "sketch/sgSketch.h"
#include "sketch/sgSketchImpl.h"
#include "sketch/sgSplineHandle.h"

int sgSplineHandle::getIsLWSRoutingSpline() const {
    return isValid() && getSketch() && (getSketch()->impl().flagsOf(*this) & sgSketch::impl_s::fLwsRouting) ? 1 : 0;
}

double sgSplineHandle::getLWSBendRadius() const {
    if (!getIsLWSRoutingSpline()) return 0.0;
    const auto& radii = getSketch()->impl().lwsBendRadius;
    const auto it = radii.find(getIndex());
    return it == radii.end() ? 0.0 : it->second;
}

int sgSplineHandle::setIsLWSRoutingSpline(int on) {
    return isValid() && getSketch() ? getSketch()->impl().setFlag(*this, sgSketch::impl_s::fLwsRouting, on != 0) : 0;
}
