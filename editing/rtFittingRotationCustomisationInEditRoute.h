#pragma once
#include "editing/rouiFittingRotationCustomisation.h"
#include "editing/rtInEditDragSteps.h"

// The rotation drag of a fitting while its route is edited: the host turns
// the component as proposed, and each step carries the fitting's sketch
// geometry (and that of the fittings detached with it) by the drag
// transform, freeing what would hold it back and putting the fittings'
// own relations back afterwards.
class QMLAPI rtFittingRotationCustomisationInEditRoute_c : public rouiFittingRotationCustomisation_c {
    DECLARE_DYNAMIC(rtFittingRotationCustomisationInEditRoute_c)
public:
    rtFittingRotationCustomisationInEditRoute_c(moComponent_c* owner, const sgEntHandle* axis);

    void updateDragXform(mgXform_c& proposed) override;
    int applyFinalXform(const mgXform_c& final) override;
    void onDragStart() override {}
    void onDragEnd() override;
    int initForComponent(moComponent_c* dragged, unsigned int* messageId) override;
    int initForSecondComponent(moComponent_c* second, unsigned int* messageId) override;
    int isEditRouteDrag() const override { return 1; }
    mgXform_c getDragXform() const override { return m_edit.dragXform; }
    int canMoveFitting(moFabRouteCompFactory_c* fitting, moFabricatedRoute_c* route, sgSketch* sketch,
                       unsigned int* messageId) override;
    void getDraggedFittings(suObList* out) override;
    void getDetachedFittings(suObList* out) override;
    virtual int restoreDetachedConstraints() { return 0; }

    const rtInEditDragData_s& editData() const { return m_edit; }

protected:
    void rebindFittings() override;
    rtInEditDragData_s m_edit;
};
