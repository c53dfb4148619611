/*
 * Builds the item for a tube body with its component as locale; no edit component is set, so
 * getEditComponent answers the same one.
 */
#include "ui/uoSelTubeBodyFeature.h"
#include "model/moTubeBodyFeature.h"

IMPLEMENT_DYNAMIC(uoSelTubeBodyFeature_c, uoSelectedObj_c)

uoSelTubeBodyFeature_c::uoSelTubeBodyFeature_c(moTubeBodyFeature_c* body, moComponent_c* owner, uiBaseView_c* view)
    : uoSelectedObj_c(uoSelType_tubeBody, body, view) {
    setComponents(owner);
}

// The cast holds because the constructor takes only a tube body as the object.
moTubeBodyFeature_c* uoSelTubeBodyFeature_c::getTubeBodyFeature() const {
    return static_cast<moTubeBodyFeature_c*>(getObject());
}
