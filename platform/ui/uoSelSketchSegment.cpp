#include "ui/uoSelSketchSegment.h"
#include "sketch/sgEntHandle.h"

IMPLEMENT_DYNAMIC(uoSelSketchSegment_c, uoSelectedObj_c)

// The clone made for the base is the item's own handle.
uoSelSketchSegment_c::uoSelSketchSegment_c(const sgEntHandle& segment, uiBaseView_c* view)
    : uoSelectedObj_c(uoSelType_sketchSegment, segment.clone(), view),
      m_segment(static_cast<sgEntHandle*>(getObject())) {}

uoSelSketchSegment_c::~uoSelSketchSegment_c() = default;
