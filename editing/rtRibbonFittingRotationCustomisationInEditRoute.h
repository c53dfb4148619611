#pragma once
#include "editing/rtElectricalFittingRotationCustomisationInEditRoute.h"

// The in-edit-route rotation drag of a fitting of a ribbon-cable route: an
// in-line fitting is brought up to date once its relations are back.
class QMLAPI rtRibbonFittingRotationCustomisationInEditRoute_c
    : public rtElectricalFittingRotationCustomisationInEditRoute_c {
    DECLARE_DYNAMIC(rtRibbonFittingRotationCustomisationInEditRoute_c)
public:
    explicit rtRibbonFittingRotationCustomisationInEditRoute_c(moComponent_c* owner, const sgEntHandle* axis);
    void onFittingConstraintsRestored(moFabRouteCompFactory_c* fitting) override;
};
