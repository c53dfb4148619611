/*
 * Derives a line's midpoint, ray and mgLine_c from its two end points, read again on each call.
 */
#include "sketch/sgLineHandle.h"
#include "geom/mgLine.h"

IMPLEMENT_DYNAMIC(sgLineHandle, sgSegmentHandle)

sgLineHandle::sgLineHandle(const sgEntHandle& h) : sgSegmentHandle(h.getSketch(), h.getIndex(), typeLine) {
    if (h.getType() != typeLine) m_index = -1;
}

mgPoint_c sgLineHandle::findMidPoint() const {
    return getStartPoint().midPoint(getEndPoint());
}

int sgLineHandle::getRay(mgPoint_c* origin, mgUnitVector_c* direction) const {
    if (!isValid()) return 0;
    if (origin) *origin = getStartPoint();
    if (direction) *direction = mgUnitVector_c(getEndPoint() - getStartPoint());
    return 1;
}

mgLine_c sgLineHandle::getLine() const {
    return mgLine_c(getStartPoint(), getEndPoint() - getStartPoint());
}
