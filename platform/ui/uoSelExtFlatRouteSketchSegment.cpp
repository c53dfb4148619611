/*
 * Selects a sketch segment through a private clone of its handle, so the caller's handle need not
 * outlive the item.
 */
#include "ui/uoSelExtFlatRouteSketchSegment.h"

IMPLEMENT_DYNAMIC(uoSelExtFlatRouteSketchSegment_c, uoSelHighlighted_c)

uoSelExtFlatRouteSketchSegment_c::uoSelExtFlatRouteSketchSegment_c(const sgEntHandle& segment, uiBaseView_c* view)
    : uoSelHighlighted_c(uoSelType_sketchSegment, segment.clone(), view),
      m_segment(static_cast<sgEntHandle*>(getObject())) {}

uoSelExtFlatRouteSketchSegment_c::~uoSelExtFlatRouteSketchSegment_c() {
    // This is the clone made in the constructor, the same pointer the base was given as its
    // object.
    delete m_segment;
}

uoSelExtFlatRouteSketchSegment_c* uoSelExtFlatRouteSketchSegment_c::create(const sgEntHandle& segment,
                                                                           uiBaseView_c* view) {
    return segment.isSegment() ? new uoSelExtFlatRouteSketchSegment_c(segment, view) : nullptr;
}
