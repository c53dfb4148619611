#pragma once
#include "ui/uoSelectedObj.h"

class moTubeBodyFeature_c;

// A tube body feature picked in the feature tree, through the component of
// the tube part that holds it (the locale component).
class QMLAPI uoSelTubeBodyFeature_c : public uoSelectedObj_c {
    DECLARE_DYNAMIC(uoSelTubeBodyFeature_c)
public:
    uoSelTubeBodyFeature_c(moTubeBodyFeature_c* body, moComponent_c* owner, uiBaseView_c* view = nullptr);
    moTubeBodyFeature_c* getTubeBodyFeature() const;
};
