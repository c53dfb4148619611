/*
 * Pins a valid sketch point on construction and unpins it on destruction through its own copy of
 * the handle.
 */
#include "routing/rtmoSketchPointPinner.h"
#include "sketch/sgSketch.h"

rtmoSketchPointPinner_c::rtmoSketchPointPinner_c(const sgPointHandle* point) {
    if (point && point->isValid()) {
        m_point = *point;
        m_point.getSketch()->pinPoint(m_point, 1);
    }
}

rtmoSketchPointPinner_c::~rtmoSketchPointPinner_c() {
    if (m_point.isValid()) m_point.getSketch()->pinPoint(m_point, 0);
}
