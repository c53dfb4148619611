#pragma once
#include "routedoc/rtuiDisplaySwitcher.h"

class moFlattenedRoute_c;

// The display switcher of a flattened route: hides its tubes and coverings
// and draws tubes along the flattened sketch instead.
class QMLAPI rtuiFlatRouteDisplaySwitcher_c final : public rtuiDisplaySwitcher_c {
public:
    rtuiFlatRouteDisplaySwitcher_c(uiBaseView_c* view, CObject* feature, moFlattenedRoute_c* route, moComponent_c* comp,
                                   moSolidSegmentInfo_c* info);
    ~rtuiFlatRouteDisplaySwitcher_c() override = default;

    // Does nothing for a flattened route.
    void hideComponent(int hide, moComponent_c* comp) override {}
    // Always 0 for a flattened route.
    int isComponentHidden(moComponent_c* comp) override { return 0; }

private:
    void hideRouteComponents() override;
    void showHiddenComponents() override;

    moFlattenedRoute_c* m_route;
};
