#pragma once
#include "sketch/sgEntHandle.h"
#include "ui/uoSelectedObj.h"

#include <vector>

// A contour of a sketch selected as one item: its segments, in order.
class QMLAPI uoSelSketchContour_c : public uoSelectedObj_c {
    DECLARE_DYNAMIC(uoSelSketchContour_c)
public:
    explicit uoSelSketchContour_c(const std::vector<sgEntHandle>& segments, uiBaseView_c* view = nullptr)
        : uoSelectedObj_c(uoSelType_sketchContour, nullptr, view), m_segments(segments) {}
    const std::vector<sgEntHandle>& getSkContour() const { return m_segments; }

private:
    std::vector<sgEntHandle> m_segments;
};
