#pragma once
#include "editing/rtElectricalFittingTranslationCustomisationInEditRoute.h"

// The in-edit-route translation drag of a fitting of a ribbon-cable route: an
// in-line fitting is brought up to date once its relations are back.
class QMLAPI rtRibbonFittingTranslationCustomisationInEditRoute_c
    : public rtElectricalFittingTranslationCustomisationInEditRoute_c {
    DECLARE_DYNAMIC(rtRibbonFittingTranslationCustomisationInEditRoute_c)
public:
    explicit rtRibbonFittingTranslationCustomisationInEditRoute_c(moComponent_c* owner);
    void onFittingConstraintsRestored(moFabRouteCompFactory_c* fitting) override;
};
