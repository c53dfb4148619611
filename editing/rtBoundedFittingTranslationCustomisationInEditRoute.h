#pragma once
#include "editing/rtFittingTranslationCustomisationInEditRoute.h"
#include "routing/rtFittingDetachFromRoute.h"

// The in-edit-route translation drag of a fitting held between route lines:
// the fitting is cut loose from the route at the start of the drag and at
// each step (lines split where it must leave them), and at the end the cuts
// are shown as temporary construction splines to be joined again.
class QMLAPI rtBoundedFittingTranslationCustomisationInEditRoute_c
    : public rtFittingTranslationCustomisationInEditRoute_c {
    DECLARE_DYNAMIC(rtBoundedFittingTranslationCustomisationInEditRoute_c)
public:
    // The lines the factory found bounded (copies are kept, once each).
    rtBoundedFittingTranslationCustomisationInEditRoute_c(moComponent_c* owner, const suObList* lines);
    ~rtBoundedFittingTranslationCustomisationInEditRoute_c() override;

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
