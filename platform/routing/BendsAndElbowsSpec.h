#pragma once
#include "afx/CString.h"

// One entry of a segment's bends-and-elbows table: what arcs of an
// angle get. Treatment 0 the named elbow file and configuration, 1 a
// formed bend, 2 no answer (other values are not in use).
struct BendsAndElbowsSpec {
    double angle = 0.0;  // radians
    int treatment = 0;
    CString libraryFile;  // relative to the routing library folder
    CString configurationName;
};
