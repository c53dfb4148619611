#pragma once
#include "ui/uoSelectedObj.h"

class moRoutePartFtrFolder_c;

// A route-part feature folder picked in the feature tree, through the
// component of the tube part that holds it (the locale component).
class QMLAPI uoSelRoutePartFtrFolder_c : public uoSelectedObj_c {
    DECLARE_DYNAMIC(uoSelRoutePartFtrFolder_c)
public:
    uoSelRoutePartFtrFolder_c(moRoutePartFtrFolder_c* folder, moComponent_c* owner, uiBaseView_c* view = nullptr);
    moRoutePartFtrFolder_c* getFolderFeature() const;
};
