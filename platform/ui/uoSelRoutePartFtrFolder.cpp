/*
 * Makes a route part folder selectable, with the folder as the base's object and its owner as the
 * item's component.
 */
#include "ui/uoSelRoutePartFtrFolder.h"
#include "model/moRoutePartFtrFolder.h"

IMPLEMENT_DYNAMIC(uoSelRoutePartFtrFolder_c, uoSelectedObj_c)

uoSelRoutePartFtrFolder_c::uoSelRoutePartFtrFolder_c(moRoutePartFtrFolder_c* folder, moComponent_c* owner,
                                                     uiBaseView_c* view)
    : uoSelectedObj_c(uoSelType_routePartFolder, folder, view) {
    setComponents(owner);
}

moRoutePartFtrFolder_c* uoSelRoutePartFtrFolder_c::getFolderFeature() const {
    // The constructor accepts only this folder type.
    return static_cast<moRoutePartFtrFolder_c*>(getObject());
}
