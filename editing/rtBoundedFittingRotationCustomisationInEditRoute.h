#pragma once
#include "editing/rtFittingRotationCustomisationInEditRoute.h"
#include "routing/rtFittingDetachFromRoute.h"

// The in-edit-route rotation drag of a fitting held between route lines:
// the fitting is cut loose from the route at the start of the drag and at
// each step (lines split where it must leave them), and at the end the cuts
// are shown as temporary construction splines to be joined again.
class QMLAPI rtBoundedFittingRotationCustomisationInEditRoute_c : public rtFittingRotationCustomisationInEditRoute_c {
    DECLARE_DYNAMIC(rtBoundedFittingRotationCustomisationInEditRoute_c)
public:
    // The lines the factory found bounded (copies are kept, once each).
    rtBoundedFittingRotationCustomisationInEditRoute_c(moComponent_c* owner, const sgEntHandle* axis,
                                                       const suObList* lines);
    ~rtBoundedFittingRotationCustomisationInEditRoute_c() override;

    void updateDragXform(mgXform_c& proposed) override;
    void onDragStart() override;
    void onDragEnd() override;
    int restoreDetachedConstraints() override;
    // 1 when a segment was split.
    virtual int detachFittingsFromRoute();

    const suObList& getBoundedLines() const { return boundedLines; }
    const rtFittingDetachFromRoute_c& getDetacher() const { return detacher; }

private:
    void showConnections();

    suObList boundedLines{10};
    rtFittingDetachFromRoute_c detacher;
};
