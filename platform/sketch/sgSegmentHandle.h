#pragma once
#include "geom/mgPoint.h"
#include "geom/mgUnitVector.h"
#include "sketch/sgPointHandle.h"

// A line, arc or spline of a sketch.
class QMLAPI sgSegmentHandle : public sgEntHandle {
    DECLARE_DYNAMIC(sgSegmentHandle)
public:
    sgSegmentHandle() = default;
    sgSegmentHandle(const sgSketch* sketch, int index, int type) : sgEntHandle(sketch, index, type) {}
    // The same entity when h names a line, arc or spline; invalid otherwise.
    explicit sgSegmentHandle(const sgEntHandle& h);

    sgPointHandle getStartPointHandle() const;
    sgPointHandle getEndPointHandle() const;
    // The end that is not p; invalid when p is neither end.
    sgPointHandle getOtherEndPointHandle(const sgPointHandle& p) const;
    mgPoint_c getStartPoint() const;
    mgPoint_c getEndPoint() const;
    // Unit tangent at the start (atEnd 0) or end (atEnd 1), in the segment's
    // own sense (start towards end).
    mgUnitVector_c getDirectionAtEnd(int atEnd) const;
    // Unit tangent at the segment's point nearest p, in its own sense.
    mgUnitVector_c getTangentAtLoc(const mgPoint_c& p) const;
    // 1 when p lies on the segment within tol (negative: 1e-8).
    int isPointOnEnt(const mgPoint_c& p, double tol = -1.0) const;
    double getLength() const;
    // Point at parameter t in [0, 1] (by length for lines and arcs).
    mgPoint_c evaluate(double t) const;
    // Brings this segment up to date alone (sgSketch::updateSegment): its
    // new solve status, -1 when it is not live.
    int update() const;
};
