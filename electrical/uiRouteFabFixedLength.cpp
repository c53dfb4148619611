#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgSketch.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"

// A selected segment of the route whose route property holds a fixed length:
// the fixed-length command then shows as checked.
int uiRouteFab_c::isFixedLengthRoute() {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    moPropertySketchMap_c* map = r ? r->getPropertySketchMap() : nullptr;
    uiAssemblyDoc_c* top = topDocument();
    uiSelectionMan_c* sel = top ? top->getSelectionMan() : nullptr;
    if (!map || !sel) return 0;
    for (uoSelectedObj_c* o : sel->getSelectedObjects(-1)) {
        CObject* ent = o->getSelType() == uoSelType_sketchSegment ? o->getObject() : nullptr;
        if (!ent || !ent->IsKindOf(RUNTIME_CLASS(sgEntHandle))) continue;
        moBaseRouteProperty_c* p = map->getPropertyEx(static_cast<sgEntHandle*>(ent));
        if (p && p->isFixedLengthOn()) return 1;
    }
    return 0;
}
