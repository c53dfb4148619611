#pragma once
#include "afx/suObList.h"
#include "routedoc/rtuiDisplaySwitcher.h"

class CObject;
class moFabricatedRoute_c;
class uiBaseView_c;

// The display switcher of a fabricated route: hides the route's fittings,
// pipes and tubes and draws tubes of half the route's size along the route
// sketch instead, with the view's hidden-line display set to its fast
// quality meanwhile.
class QMLAPI rtuiFabRouteDisplaySwitcher_c final : public rtuiDisplaySwitcher_c {
public:
    // The component is copied; segment information, when given, is shared.
    rtuiFabRouteDisplaySwitcher_c(uiBaseView_c* view, CObject* feature, moFabricatedRoute_c* route,
                                  moComponent_c* comp, moSolidSegmentInfo_c* info);
    // The components hidden stay hidden: destruction does not switch back.
    ~rtuiFabRouteDisplaySwitcher_c();

    int switchToTempGraphics() override;
    int switchToComponentGraphics() override;
    void hideComponent(int hide, moComponent_c* comp) override;
    moSolidSegmentInfo_c* getSolidSegmentInfo() override { return m_info; }
    int isComponentHidden(moComponent_c* comp) override;

    int isShowingComponents() const { return m_showingComponents; }
    const suObList& getHiddenObjects() const { return m_hidden; }

private:
    double tubeRadius() const;

    suObList m_hidden{10};  // components hidden by the switcher (not owned)
    moFabricatedRoute_c* m_route;
    CObject* m_feature;
    moComponent_c* m_comp;  // owned copy
    int m_showingComponents = 1;
    moSolidSegmentInfo_c* m_info = nullptr;  // one use held
    uiBaseView_c* m_view = nullptr;
    int m_savedQuality = 1;
};
