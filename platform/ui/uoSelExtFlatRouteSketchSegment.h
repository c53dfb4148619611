#pragma once
#include "sketch/sgEntHandle.h"
#include "ui/uoSelHighlighted.h"

// A segment of a flattened route's 2D sketch selected from outside the
// sketch, with the faces of its tube bodies and the components along it.
class QMLAPI uoSelExtFlatRouteSketchSegment_c : public uoSelHighlighted_c {
    DECLARE_DYNAMIC(uoSelExtFlatRouteSketchSegment_c)
public:
    explicit uoSelExtFlatRouteSketchSegment_c(const sgEntHandle& segment, uiBaseView_c* view = nullptr);
    ~uoSelExtFlatRouteSketchSegment_c() override;
    // A new selection of the segment (the caller owns it); null for an
    // entity that is not a segment.
    static uoSelExtFlatRouteSketchSegment_c* create(const sgEntHandle& segment, uiBaseView_c* view = nullptr);
    const sgEntHandle& getSegment() const { return *m_segment; }
    void addAdditionalFlatSegItem(uoSelectedObj_c* item) { addAdditionalItem(item); }

private:
    sgEntHandle* m_segment;
};
