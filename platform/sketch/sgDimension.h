#pragma once
#include "geom/mgPoint.h"
#include "sketch/sgEntHandle.h"

#include <string>

// The host's types of a sketch's value dimensions, as a dimension record
// carries them.
enum sgValueDimType_e {
    sgValueDimNone = 0,
    sgValueDimDistance = 79,  // a distance between two entities
};

// A display dimension of a sketch: what it measures (one or two entities),
// its value, where its text sits and whether it drives the geometry or is
// driven by it.
struct sgDimension_s {
    enum kind_e { distance = 1, length = 2, radius = 3, angle = 4 };
    int kind = distance;
    sgEntHandle ents[2];
    int entCount = 0;
    double value = 0.0;
    int driving = 1;
    mgPoint_c textPoint;
    int deleted = 0;
    // The name of the model parameter the dimension stands for.
    std::wstring name;
    // The host's display suppression of the dimension (0 shown; 3 hidden
    // with its value kept).
    int suppressed = 0;
    // The host's type of the value dimension behind it (sgValueDimType_e),
    // and whether the host always drives it from the geometry whatever its
    // drive state.
    int valueType = 0;
    int alwaysDriven = 0;
};
