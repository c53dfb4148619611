#pragma once
#include "afx/suObList.h"
#include "routedoc/rtuiDisplaySwitcher.h"

class CObject;
class moFlattenedRoute_c;
class uiBaseView_c;

// The display switcher of a flattened route: hides its tubes and coverings
// and draws tubes along the flattened sketch instead.
class QMLAPI rtuiFlatRouteDisplaySwitcher_c final : public rtuiDisplaySwitcher_c {
public:
    rtuiFlatRouteDisplaySwitcher_c(uiBaseView_c* view, CObject* feature, moFlattenedRoute_c* route,
                                   moComponent_c* comp, moSolidSegmentInfo_c* info);
    ~rtuiFlatRouteDisplaySwitcher_c();

    int switchToTempGraphics() override;
    int switchToComponentGraphics() override;
    // Does nothing for a flattened route.
    void hideComponent(int hide, moComponent_c* comp) override;
    moSolidSegmentInfo_c* getSolidSegmentInfo() override { return m_info; }
    // Always 0 for a flattened route.
    int isComponentHidden(moComponent_c* comp) override;

    int isShowingComponents() const { return m_showingComponents; }

private:
    double tubeRadius() const;

    suObList m_hidden{10};
    moFlattenedRoute_c* m_route;
    CObject* m_feature;
    moComponent_c* m_comp;  // owned copy
    int m_showingComponents = 1;
    moSolidSegmentInfo_c* m_info = nullptr;
    uiBaseView_c* m_view = nullptr;
    int m_savedQuality = 1;
};
