#pragma once
#include "editing/rtFittingRotationCustomisationInEditRoute.h"
#include "routing/rtFittingDetachFromRoute.h"

// The in-edit-route rotation drag of a fitting of an electrical route: its
// lines turn with it together with the construction geometry at their far
// ends (its splines stay: electricalDragReach_e::linesOnly), and their
// relations are kept to be put back.
class QMLAPI rtElectricalFittingRotationCustomisationInEditRoute_c
    : public rtFittingRotationCustomisationInEditRoute_c {
    DECLARE_DYNAMIC(rtElectricalFittingRotationCustomisationInEditRoute_c)
public:
    explicit rtElectricalFittingRotationCustomisationInEditRoute_c(moComponent_c* owner, const sgEntHandle* axis);
    void collectDragPoints(moFabRouteCompFactory_c* fitting, suDynamicArray<sgEntHandle>* points) override;
    int restoreDetachedConstraints() override;

protected:
    rtFittingDetachFromRoute_c detacher;
};
