#pragma once
#include "ui/uoSelectedObj.h"

#include <memory>

class sgEntHandle;

// A sketch segment (line, arc or spline) selected by a command: the item
// keeps its own handle of the segment's kind, which is its object.
class QMLAPI uoSelSketchSegment_c : public uoSelectedObj_c {
    DECLARE_DYNAMIC(uoSelSketchSegment_c)
public:
    explicit uoSelSketchSegment_c(const sgEntHandle& segment, uiBaseView_c* view = nullptr);
    ~uoSelSketchSegment_c() override;

private:
    std::unique_ptr<sgEntHandle> m_segment;
};
