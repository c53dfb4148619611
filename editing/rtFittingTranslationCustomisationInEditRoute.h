#pragma once
#include "editing/rouiFittingTranslationCustomisation.h"
#include "editing/rtInEditDragSteps.h"

// The translation drag of a fitting while its route is edited: the host
// moves the component as proposed; each step drags the fitting's route
// point there, letting go of the far ends of its lines that nothing holds,
// and the sketch drag stays open until the drag ends.
class QMLAPI rtFittingTranslationCustomisationInEditRoute_c : public rouiFittingTranslationCustomisation_c {
    DECLARE_DYNAMIC(rtFittingTranslationCustomisationInEditRoute_c)
public:
    explicit rtFittingTranslationCustomisationInEditRoute_c(moComponent_c* owner);

    void updateDragXform(mgXform_c& proposed) override;
    int applyFinalXform(const mgXform_c& final) override;
    void onDragEnd() override;
    int initForComponent(moComponent_c* dragged, unsigned int* messageId) override;
    int initForSecondComponent(moComponent_c* second, unsigned int* messageId) override;
    int isEditRouteDrag() const override { return 1; }
    int updateDragXformAlt(mgXform_c& proposed) override;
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
    mgXform_c startXform;
};
