/*
 * Selects a component as both the item's object and its component, which makes the cast in
 * getComponent valid.
 */
#include "ui/uoSelFlatRouteComp.h"
#include "model/moComponent.h"

IMPLEMENT_DYNAMIC(uoSelFlatRouteComp_c, uoSelHighlighted_c)

uoSelFlatRouteComp_c::uoSelFlatRouteComp_c(moComponent_c* comp, uiBaseView_c* view)
    : uoSelHighlighted_c(uoSelType_component, comp, view) {
    setComponents(comp);
}

moComponent_c* uoSelFlatRouteComp_c::getComponent() const {
    return static_cast<moComponent_c*>(getObject());
}
