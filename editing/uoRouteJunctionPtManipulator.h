#pragma once
#include "geom/mgPoint.h"
#include "geom/mgUnitVector.h"
#include "ui/uoAxisManipulator.h"

#include <vector>

class gfxTGOFixedLengthArrow_c;
class mgXform_c;
class uoManipulatorProxy_c;
struct junctionSplineTangents_s;

// The move-and-rotate triad at a junction point of a route sketch, with one
// arrow per lightweight routing spline that meets there, along its tangent
// at the junction (in ascending spline id). Turning the triad about one of
// its axes (handles 7-9) turns the arrows; when the drag ends each spline
// is re-made with its arrow's direction and its old tangent length at the
// junction end.
class QMLAPI uoRouteJunctionPtManipulator_c : public uoAxisManipulator_c {
    DECLARE_DYNAMIC(uoRouteJunctionPtManipulator_c)
public:
    // The triad at the point (origin without one), the world axes through
    // the edit target's transform unless directions are given, for the last
    // selected local sketch point of the document.
    static uoRouteJunctionPtManipulator_c* create(uiModelDoc_c* document, mgPoint_c* point, mgUnitVector_c* x,
                                                  mgUnitVector_c* y, mgUnitVector_c* z, void* page);
    uoRouteJunctionPtManipulator_c(uiModelDoc_c* document, unsigned, int, const mgPoint_c& origin, unsigned,
                                   const mgUnitVector_c& x, const mgUnitVector_c& y, const mgUnitVector_c& z,
                                   const unsigned long colours[8], int, int, int, int, unsigned);
    ~uoRouteJunctionPtManipulator_c() override;

    // A drag step of handle (the proxy's); rotation handles turn the arrows.
    void runManipulatorMoveRotate(int handle, int, int);
    void onEndDrag(int flag) override;

    // Takes the record (owned).
    void setSplineTangents(junctionSplineTangents_s* tangents);
    const junctionSplineTangents_s* getSplineTangents() const { return m_tangents; }
    void createSplineArrows();
    const std::vector<gfxTGOFixedLengthArrow_c*>& getArrows() const { return m_arrows; }
    void rotateArrows(const mgXform_c& turn);
    // Each recorded tangent takes its arrow's direction (its length kept)
    // and the splines are re-made; nothing when the counts differ.
    void applyTangentsAndRefit();

private:
    std::vector<gfxTGOFixedLengthArrow_c*> m_arrows;  // owned
    junctionSplineTangents_s* m_tangents = nullptr;   // owned
    uoManipulatorProxy_c* m_ownProxy = nullptr;       // owned
};
