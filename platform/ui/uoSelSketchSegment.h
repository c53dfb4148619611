#pragma once
#include "geom/mgPoint.h"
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

    // Where on the segment it was picked; the origin, with hasPickPoint 0,
    // for a segment selected without a pick (by a command or an API).
    void setPickPoint(const mgPoint_c& at) {
        m_pick = at;
        m_hasPick = 1;
    }
    int hasPickPoint() const { return m_hasPick; }
    mgPoint_c getPickPoint() const { return m_pick; }

private:
    std::unique_ptr<sgEntHandle> m_segment;
    mgPoint_c m_pick;
    int m_hasPick = 0;
};
