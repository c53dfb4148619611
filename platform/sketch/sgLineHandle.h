#pragma once
#include "sketch/sgSegmentHandle.h"

class mgLine_c;

// A sketch line.
class QMLAPI sgLineHandle : public sgSegmentHandle {
    DECLARE_DYNAMIC(sgLineHandle)
public:
    sgLineHandle() { m_type = typeLine; }
    // The trailing arguments are the host's and not used.
    sgLineHandle(const sgSketch* sketch, int index, int = -1, int = 0) : sgSegmentHandle(sketch, index, typeLine) {}
    explicit sgLineHandle(const sgEntHandle& h);

    mgPoint_c getLineStartPoint() const { return getStartPoint(); }
    mgPoint_c getLineEndPoint() const { return getEndPoint(); }
    mgPoint_c findMidPoint() const;
    // The line through the segment, from its start towards its end.
    int getRay(mgPoint_c* origin, mgUnitVector_c* direction) const;
    mgLine_c getLine() const;
};
