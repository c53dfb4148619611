#pragma once
#include "sketch/sgPointHandle.h"

// Holds a sketch point where it is for its own lifetime: a drag of the
// sketch then turns about it instead of moving it.
class QMLAPI rtmoSketchPointPinner_c {
public:
    explicit rtmoSketchPointPinner_c(const sgPointHandle* point);
    ~rtmoSketchPointPinner_c();
    rtmoSketchPointPinner_c(const rtmoSketchPointPinner_c&) = delete;
    rtmoSketchPointPinner_c& operator=(const rtmoSketchPointPinner_c&) = delete;

private:
    sgPointHandle m_point;
};
