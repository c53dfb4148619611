#pragma once
#include "routedoc/rtuiSketchEditHelper.h"

#include <string>

class rtuiFabRouteDisplaySwitcher_c;

// The sketch-edit helper of a fabricated route: while editing, the route's
// components are hidden behind temporary segment graphics, the route
// model's updates are suspended and the sketch's feature is in its
// route-edit state.
class QMLAPI rtuiFabricatedRouteSketchEditHelper_c : public rtuiSketchEditHelper_c {
public:
    rtuiFabricatedRouteSketchEditHelper_c(uiModelDoc_c* top, uiRouteFab_c* doc, CObject* feature, moComponent_c* comp);
    ~rtuiFabricatedRouteSketchEditHelper_c() override;

    int beginEdit() override;
    int endEdit(int switchBack, int save) override;
    int cancelEdit() override;
    rtuiDisplaySwitcher_c* getDisplaySwitcher() override;

private:
    rtuiFabRouteDisplaySwitcher_c* m_switcher = nullptr;
    // The route sketch as the edit found it: a different sketch at the end
    // means the edit changed the route.
    std::string m_sketchAtBegin;
};
