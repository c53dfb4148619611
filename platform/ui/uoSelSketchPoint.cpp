#include "ui/uoSelSketchPoint.h"

IMPLEMENT_DYNAMIC(uoSelSketchPoint_c, uoSelectedObj_c)

// The base only keeps the address of the member handle.
uoSelSketchPoint_c::uoSelSketchPoint_c(const sgPointHandle& point, uiBaseView_c* view)
    : uoSelectedObj_c(uoSelType_sketchPoint, &m_point, view), m_point(point) {}
