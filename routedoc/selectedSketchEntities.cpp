/*
 * Gathers the selected segments first and contour segments second through one shared filter, so an
 * entity found in both keeps its earlier place.
 */
#include "routedoc/selectedSketchEntities.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelSketchContour.h"
#include "ui/uoSelectedObj.h"

#include <set>

std::vector<sgEntHandle> selectedSketchEntities(const uiSelectionMan_c* selection, bool withContours) {
    std::vector<sgEntHandle> out;
    if (!selection) return out;
    // An entity is known by its sketch entity id (index * 3 + type - 1).
    std::set<int> seen;
    auto take = [&](const sgEntHandle& e) {
        // Types 1 to 3 at index 4 give 12, 13 and 14, and index 5 starts at 15, so these ids never
        // collide.
        if (seen.insert(e.getIndex() * 3 + e.getType() - 1).second) out.push_back(e);
    };
    for (uoSelectedObj_c* s : selection->getSelectedObjects(uoSelType_sketchSegment))
        if (const sgEntHandle* e = s->getSketchEntity()) take(*e);
    if (withContours)
        for (uoSelectedObj_c* c : selection->getSelectedObjects(uoSelType_sketchContour))
            if (c->IsKindOf(RUNTIME_CLASS(uoSelSketchContour_c)))
                for (const sgEntHandle& e : static_cast<uoSelSketchContour_c*>(c)->getSkContour()) take(e);
    return out;
}
