#pragma once
#include "editing/rouiFittingMoveCustomisation.h"
#include "editing/rtInEditDragSteps.h"
#include "geom/mgXform.h"

class skUndoObject;
class sgPointHandle;

// The drag customisation of a fitting moved while its route is not being
// edited: each drag step moves the fitting's route point in the route
// sketch, so that the route follows, and hands the host back the motion of
// that point. A step that would flip the line at the fitting or run past a
// point held by a stop relation is rolled back.
class QMLAPI rouiFittingTranslationCustomisation_c : public rouiFittingMoveCustomisation_c {
    DECLARE_DYNAMIC(rouiFittingTranslationCustomisation_c)
public:
    explicit rouiFittingTranslationCustomisation_c(moComponent_c* owner);
    ~rouiFittingTranslationCustomisation_c() override;

    void updateDragXform(mgXform_c& proposed) override;
    int applyFinalXform(const mgXform_c& final) override;
    int canMoveFitting(moFabRouteCompFactory_c* fitting, moFabricatedRoute_c* route, sgSketch* sketch,
                       unsigned int* messageId) override;

    // The far end of the first route line at the point (a new handle), or null.
    static sgPointHandle* findLineFarEnd(const sgEntHandle* point);
    // Whether the point is an end point of a line held by a live stop
    // relation (kind 27 or 7) of the sketch. Found through the relations of
    // the entities at the point, so a drag step costs the same however many
    // relations the sketch holds.
    static bool isStopPoint(sgSketch* sketch, const sgPointHandle& point);

protected:
    // After a step the fitting's runs refused: the part of it up to the
    // bound they set (where a drop would still be taken), in *shorter, when
    // that is a part of the step worth making; the caller then makes it.
    // Once per step: while m_toBound is set the shortened step is being
    // made, and it is not shortened again.
    bool stepToBound(const rtInEditDrag::stepWatch_s& watch, const mgXform_c& refused, mgXform_c* shorter);

    skUndoObject* stepUndoGuard = nullptr;
    mgXform_c* lastAppliedXform = nullptr;
    bool m_toBound = false;
};
