// The route document's form-board edit tools: the popup beside a picked
// flat segment, and which flat segments the form board lays out flat.
#include "app/CAmApp.h"
#include "electrical/uiFormBoardEditToolsPopup.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFlattenedRoute.h"
#include "ui/modelDocInterface.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"

// Turns the current selection into a popup at the cursor. The show method resolves the one
// selected sketch entity to a route segment id, and only if IsSegmentToBeFlattened accepts it does
// it create or refresh m_formBoardPopup. Closing deletes that popup and nulls the pointer, so a
// second close does nothing and the next show builds a new one.
void uiRouteFab_c::closeFormBoardPopup() {
    delete m_formBoardPopup;
    m_formBoardPopup = nullptr;
}

void uiRouteFab_c::showFormBoardEditToolsPopup() {
    moFlattenedRoute_c* flat = getFlattenedRoute();
    if (!flat || !flat->getFlatSketch()) return;
    uiModelDoc_c* active = am_HasApp() ? am_GetApp()->activeRecipeDoc() : nullptr;
    uiModelDoc_c* doc = modelDocInterface_c::getEditDocument(active);
    if (!doc) doc = active;
    uiSelectionMan_c* sel = doc ? doc->getSelectionMan() : nullptr;
    if (!sel) return;
    size_t selected = 0;
    const sgEntHandle* ent = uiFormBoardEditToolsPopup::oneSelectedSketchEntity(sel, &selected);
    // With nothing or several objects selected, a popup already open is left as it is.
    if (selected != 1) return;
    // A null ent gives the all-ones id, which IsSegmentToBeFlattened answers with 0.
    unsigned segment = ent ? flat->getRouteSegID(*ent) : 0xFFFFFFFFu;
    if (!IsSegmentToBeFlattened(segment, ent)) {
        UpdateFormBoardEditToolsPopup(-1, 0.0, 0);
        return;
    }
    if (!m_formBoardPopup) {
        auto* popup = new uiFormBoardEditToolsPopup(doc, flat);
        // Without units no window was made: no popup is kept.
        if (!popup->isCreated()) {
            delete popup;
            return;
        }
        m_formBoardPopup = popup;
    } else {
        m_formBoardPopup->refreshLayout();
    }
    m_formBoardPopup->placeNearCursor();
}

// The first test that applies decides, so order matters: a segment marked for flattening returns 1
// even inside an aligned backshell.
int uiRouteFab_c::IsSegmentToBeFlattened(unsigned segmentId, const sgEntHandle* flatEnt) {
    moFlattenedRoute_c* flat = getFlattenedRoute();
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (segmentId == 0xFFFFFFFFu || !route) return 0;
    if (flat && flat->IsPartially3DOrientationLoopSegment(segmentId)) return 0;
    if (route->GetIsRouteNeedsToBeFlatten(segmentId)) return 1;
    if (flatEnt && route->IsRouteIdInsideAlignedBackshell(flatEnt->getIndex(), flatEnt->getType())) return 0;
    if (!route->GetPartiallyFlattenedRouteSegmentData(segmentId)) return 1;
    // Partially flattened segments count only when their entity is in the fanout map, keyed type
    // first, then index.
    return flat && flatEnt && flat->getSketchEntity2FanoutMap().count({flatEnt->getType(), flatEnt->getIndex()}) ? 1
                                                                                                                 : 0;
}
