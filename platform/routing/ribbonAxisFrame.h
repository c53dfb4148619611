#pragma once
#include "geom/mgUnitVector.h"

// The ribbon frame at a route sketch point of a ribbon cable: the first and
// second axes span the ribbon's cross-section, the third is the axis the
// ribbon twists about (along the path). The three values are the
// manager's own and travel with the frame.
struct ribbonAxisFrame_s {
    mgUnitVector_c first;
    mgUnitVector_c second;
    mgUnitVector_c third;
    double values[3] = {0.0, 0.0, 0.0};
};
