#pragma once
#include "routedoc/rtuiDisplaySwitcher.h"

// The display switcher of a fabricated route: hides the route's fittings,
// pipes and tubes.
class QMLAPI rtuiFabRouteDisplaySwitcher_c final : public rtuiDisplaySwitcher_c {
public:
    rtuiFabRouteDisplaySwitcher_c(uiBaseView_c* view, CObject* feature, moFabricatedRoute_c* route, moComponent_c* comp,
                                  moSolidSegmentInfo_c* info);
    // The components hidden stay hidden: destruction does not switch back.
    ~rtuiFabRouteDisplaySwitcher_c() override = default;

    void hideComponent(int hide, moComponent_c* comp) override;
    int isComponentHidden(moComponent_c* comp) override;

private:
    void hideRouteComponents() override;
    void showHiddenComponents() override;
    void redrawSegmentsAfterEdit(mo3DProfileFeature_c* feature) override;
};
