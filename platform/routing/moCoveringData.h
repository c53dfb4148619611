#pragma once
#include "afx/CString.h"

// A covering record of a route segment: a sleeve, insulation or wrap over
// the segment, by name; a fixed-length covering has its length.
struct moCoveringData_s {
    int count = 0;        // coverings the segment has (in answers of the route model)
    int fixedLength = 0;  // 1 for a fixed-length covering
    double length = 0.0;
    CString name;
    // The covering's wall, and its diameters once set over the pipe.
    double thickness = 0.0;
    double innerDiameter = 0.0;
    double outerDiameter = 0.0;
    // The insulation code of the covering's material, when it has
    // one (a piping component file names it).
    CString insulationSpec = CString();
    // What the route model answers of a segment's coverings: covered when
    // the segment has a covering in force, keep when the covering bodies it
    // had still stand for them (its coverings were not changed since).
    int covered = 0;
    int keep = 0;
    // An entry the segment lists but no body is made for.
    int skip = 0;
};
