/*
 * Measures a route segment by summing its sketch entities, and changes that sum through the length
 * dimension of its first spline, which takes whatever length the other entities leave over.
 */
#include "routing/rtFixedLengthRouteSegmentHelper.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"

rtFixedLengthRouteSegmentHelper::rtFixedLengthRouteSegmentHelper(const std::vector<sgEntHandle>& entities, int)
    : m_entities(entities) {}

double rtFixedLengthRouteSegmentHelper::getActualLength() const {
    double total = 0.0;
    for (const sgEntHandle& e : m_entities)
        if (e.isSegment()) total += sgSegmentHandle(e).getLength();
    return total;
}

int rtFixedLengthRouteSegmentHelper::iChangeRouteSegmentLengthTo(double length, utStatus_c*, int) {
    const sgEntHandle* spline = nullptr;
    double others = 0.0;
    for (const sgEntHandle& e : m_entities) {
        if (!e.isSegment()) continue;
        if (!spline && e.getType() == sgEntHandle::typeSpline) spline = &e;
        else others += sgSegmentHandle(e).getLength();
    }
    if (!spline) return 0;
    sgSketch* sk = spline->getSketch();
    sgSplineHandle s(*spline);
    int dim = sk->getSplineLenDim(s);
    const bool made = dim < 0;
    if (made) dim = sk->makeSplineLenDim(s, s.evaluate(0.5));
    if (dim < 0) return 0;
    sk->setDimDriving(dim, 1);
    // With lines of 0.3 and 0.2 and a length of 1.2 asked for, the spline is set to 0.7. A second
    // spline counts among the others.
    if (!sk->setDimValue(dim, length - others)) {
        // Only a dimension created by this call is deleted again.
        if (made) sk->deleteDispDim(dim);
        return 0;
    }
    return 1;
}
