#pragma once
#include "autoroute/uiAutoRouteGenerator.h"

#include <deque>

// Base of the generators whose legs run along the sketch axes: the two end
// points of the last generate, their offset and the corners of the layout.
class QMLAPI uiOrthRoute : public uiAutoRouteGenerator {
public:
    // A corner of the layout and the sketch constraint that the line ending
    // there receives (sgConstraintAlongX, Y or Z), 0 none.
    struct corner_s {
        mgPoint_c position;
        int tag = 0;
    };
    uiOrthRoute(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc);
    ~uiOrthRoute() override;

    int isOrthogonal() override;
    // Fills the corners of the layout, front to back; 0 here.
    virtual int getIntermediatePoints();

    void setEndPoints(sgPointHandle* start, sgPointHandle* end);
    mgPoint_c getStartPosition() const;
    mgPoint_c getEndPosition() const;
    sgPointHandle getStartPointHandle() const;
    sgPointHandle getEndPointHandle() const;
    const std::deque<corner_s>& getCorners() const { return corners; }
    // End position minus start position, per axis.
    double getOffset(int axis) const { return axis >= 0 && axis < 3 ? offset[axis] : 0.0; }

protected:
    sgPointHandle* startPoint = nullptr;  // not owned
    sgPointHandle* endPoint = nullptr;    // not owned
    double offset[3] = {0, 0, 0};
    std::deque<corner_s> corners;
};
