/*
 * Selects a sketch segment from outside its sketch, filtering the entity before a handle is cloned
 * for the item.
 */
#include "ui/uoSelExtSketchSegment.h"
#include "sketch/sgEntHandle.h"

#include <new>

IMPLEMENT_DYNAMIC(uoSelExtSketchSegment_c, uoSelectedObj_c)

// The clone made for the base is the item's own handle.
uoSelExtSketchSegment_c::uoSelExtSketchSegment_c(const sgEntHandle& segment, uiBaseView_c* view)
    : uoSelectedObj_c(uoSelType_extSketchSegment, segment.clone(), view),
      m_segment(static_cast<sgEntHandle*>(getObject())) {}

uoSelExtSketchSegment_c::~uoSelExtSketchSegment_c() {
    delete m_segment;
}

uoSelExtSketchSegment_c* uoSelExtSketchSegment_c::create(const sgEntHandle& segment, uiBaseView_c* view) {
    if (!segment.isSegment() || segment.isConstructionGeom()) return nullptr;
    // If this allocation fails the constructor never runs, so no clone is made and the caller gets
    // null, as for a refused entity.
    return new (std::nothrow) uoSelExtSketchSegment_c(segment, view);
}
