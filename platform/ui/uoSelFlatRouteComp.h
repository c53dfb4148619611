#pragma once
#include "ui/uoSelHighlighted.h"

class moComponent_c;

// A component of a flattened route's assembly selected with the faces of
// its flattened counterparts (tube bodies of the flat layout).
class QMLAPI uoSelFlatRouteComp_c : public uoSelHighlighted_c {
    DECLARE_DYNAMIC(uoSelFlatRouteComp_c)
public:
    explicit uoSelFlatRouteComp_c(moComponent_c* comp, uiBaseView_c* view = nullptr);
    moComponent_c* getComponent() const;
    void addAdditionalFlatCompItem(uoSelectedObj_c* item) { addAdditionalItem(item); }
};
