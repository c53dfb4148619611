#pragma once
#include "ui/uoSelectedObj.h"

class sgEntHandle;

// A segment of a sketch that is not being edited, picked from outside it
// (selection type 24): the item keeps its own handle of the segment, which
// is its object.
class QMLAPI uoSelExtSketchSegment_c : public uoSelectedObj_c {
    DECLARE_DYNAMIC(uoSelExtSketchSegment_c)
public:
    ~uoSelExtSketchSegment_c() override;
    // A new selection of the segment (the caller owns it); null for an
    // entity that cannot be picked from outside its sketch: a point, a
    // deleted entity, or construction geometry (shown only in the sketch's
    // edit).
    static uoSelExtSketchSegment_c* create(const sgEntHandle& segment, uiBaseView_c* view = nullptr);
    const sgEntHandle& getSegment() const { return *m_segment; }

private:
    uoSelExtSketchSegment_c(const sgEntHandle& segment, uiBaseView_c* view);
    sgEntHandle* m_segment;
};
