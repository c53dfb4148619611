#pragma once
#include "routedoc/rtuiSketchEditHelper.h"

class rtuiFlatRouteDisplaySwitcher_c;

// The sketch-edit helper of a flattened route: it only switches the
// flattened route's tubes and coverings to temporary graphics and back.
class QMLAPI rtuiFlattenedRouteSketchEditHelper_c : public rtuiSketchEditHelper_c {
public:
    rtuiFlattenedRouteSketchEditHelper_c(uiModelDoc_c* top, uiRouteFab_c* doc, CObject* feature, moComponent_c* comp);
    ~rtuiFlattenedRouteSketchEditHelper_c() override;

    int beginEdit() override;
    int endEdit(int switchBack, int save) override;
    int cancelEdit() override;
    rtuiDisplaySwitcher_c* getDisplaySwitcher() override;

private:
    rtuiFlatRouteDisplaySwitcher_c* m_switcher = nullptr;
};
