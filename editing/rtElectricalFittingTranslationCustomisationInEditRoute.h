#pragma once
#include "editing/rtFittingTranslationCustomisationInEditRoute.h"
#include "routing/rtFittingDetachFromRoute.h"

// The in-edit-route translation drag of a fitting of an electrical route: its
// lines and splines go with it together with the construction geometry at
// their far ends, and their relations are kept to be put back.
class QMLAPI rtElectricalFittingTranslationCustomisationInEditRoute_c
    : public rtFittingTranslationCustomisationInEditRoute_c {
    DECLARE_DYNAMIC(rtElectricalFittingTranslationCustomisationInEditRoute_c)
public:
    explicit rtElectricalFittingTranslationCustomisationInEditRoute_c(moComponent_c* owner);
    void collectDragPoints(moFabRouteCompFactory_c* fitting, suDynamicArray<sgEntHandle>* points) override;
    int restoreDetachedConstraints() override;

protected:
    rtFittingDetachFromRoute_c detacher;
};
