/*
 * Sorts a selection in one pass into the lines, plane and end point a slope needs, passing over
 * items of other kinds.
 */
#include "fabrication/pipeSlopeInput.h"
#include "model/moRefPlane.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"

pipeSlopeInput_s::pipeSlopeInput_s(uiSelectionMan_c* sel) {
    // Without a selection manager the line list stays empty and the plane null.
    if (!sel) return;
    for (uoSelectedObj_c* item : sel->items()) {
        sgEntHandle* e = item->getSketchEntity();
        if (item->getSelType() == uoSelType_sketchSegment && e && e->getType() == sgEntHandle::typeLine) {
            // The list holds bare pointers; each handle lives on the heap, so growth of `owned`
            // does not move it.
            owned.push_back(std::make_unique<sgLineHandle>(*e));
            lines.AddTail(owned.back().get());
        } else if (item->getSelType() == uoSelType_sketchPoint && e) {
            base = sgPointHandle(*e);
        } else if (item->getSelType() == uoSelType_datumPlane && item->getObject() &&
                   item->getObject()->IsKindOf(RUNTIME_CLASS(moRefPlane_c))) {
            auto* p = static_cast<moRefPlane_c*>(item->getObject());
            plane = std::make_unique<moPlaneRef_w>(p->getName(), p->getPlane());
        }
    }
}
