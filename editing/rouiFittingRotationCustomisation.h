#pragma once
#include "editing/rouiFittingMoveCustomisation.h"
#include "geom/mgXform.h"

class sgLineHandle;

// The drag customisation of a fitting rotated while its route is not being
// edited: any turn the host proposes becomes a turn about the fitting's
// axis line, snapped to the model's angle step; when the drag is released
// the fitting's sketch points turn by the same angle about the same line,
// inside a rollback guard, and the base's end of drag updates the route.
class QMLAPI rouiFittingRotationCustomisation_c : public rouiFittingMoveCustomisation_c {
    DECLARE_DYNAMIC(rouiFittingRotationCustomisation_c)
public:
    // The owning component and the axis line (null: the fitting's own).
    rouiFittingRotationCustomisation_c(moComponent_c* owner, const sgEntHandle* axis);
    ~rouiFittingRotationCustomisation_c() override;

    void updateDragXform(mgXform_c& proposed) override;
    int applyFinalXform(const mgXform_c& final) override;
    int canMoveFitting(moFabRouteCompFactory_c* fitting, moFabricatedRoute_c* route, sgSketch* sketch,
                       unsigned int* messageId) override;

    void setRotationAxis(const sgEntHandle* line);
    void constrainToAxisRotation(mgXform_c& x) const;
    static double rotationAngleAboutZ(const mgXform_c& x);
    // The angle brought to the nearest multiple of the model's angle step,
    // wrapped into one turn (its sign kept); unchanged without snapping, a
    // document, a model, or with a step of 0.1 rad or less.
    double snapRotationAngle(double a) const;
    static void makeZRotation(double angle, mgXform_c* x);
    const mgXform_c& getAxisFrame() const { return axisFrame; }
    const sgEntHandle* getAxisLine() const { return axisLine; }

protected:
    mgXform_c axisFrame;
    double startAngle = 0.0;
    sgEntHandle* axisLine = nullptr;
    int hasAxis = 0;
};

// Bit 4 of the host's inference filter: turns snap to the angle step.
QMLAPI int isAngleSnapEnabled();
// The signed angle from a to b about the reference direction.
QMLAPI double mg_AngleBetween(const mgVector_c& a, const mgVector_c& b, const mgVector_c& reference);
