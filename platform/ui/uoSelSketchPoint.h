#pragma once
#include "sketch/sgPointHandle.h"
#include "ui/uoSelectedObj.h"

// A sketch point selected by a command (not by a pick): the item keeps its
// own copy of the point's handle, which is its object.
class QMLAPI uoSelSketchPoint_c : public uoSelectedObj_c {
    DECLARE_DYNAMIC(uoSelSketchPoint_c)
public:
    explicit uoSelSketchPoint_c(const sgPointHandle& point, uiBaseView_c* view = nullptr);
    const sgPointHandle& getPointHandle() const { return m_point; }

private:
    sgPointHandle m_point;
};
