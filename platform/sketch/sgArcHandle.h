#pragma once
#include "sketch/sgSegmentHandle.h"

// A sketch arc: centre, normal and radius, running right-handed about the
// normal from its start point to its end point.
class QMLAPI sgArcHandle : public sgSegmentHandle {
    DECLARE_DYNAMIC(sgArcHandle)
public:
    sgArcHandle() { m_type = typeArc; }
    sgArcHandle(const sgSketch* sketch, int index, int = -1) : sgSegmentHandle(sketch, index, typeArc) {}
    explicit sgArcHandle(const sgEntHandle& h);

    mgPoint_c getCenter() const;
    mgUnitVector_c getNormal() const;
    double getRadius() const;
    // Swept angle in radians (0, 2·pi].
    double getAngle() const;
    // The point at the given angle from the start, about the normal.
    mgPoint_c getPointAtAngle(double angle) const;
};
