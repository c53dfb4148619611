#pragma once
#include "geom/mgPoint.h"

// Kind of the answer of mg_LineIntLine.
enum mgLineIntKind_e {
    mgLineIntNone = 0,       // an input direction is zero
    mgLineIntPoint = 1,      // the lines meet (within the tolerance)
    mgLineIntSkew = 2,       // they miss each other; the point is midway between the closest points
    mgLineIntParallel = 3,   // parallel, apart: no point
    mgLineIntCollinear = 4,  // the same line: no single point
};

// Intersection of the line through p1 along d1 with the line through p2
// along d2 (3D). The point is written for kinds 1 and 2 only.
QMLAPI int mg_LineIntLine(const mgPoint_c& p1, const mgVector_c& d1, const mgPoint_c& p2, const mgVector_c& d2,
                          double tol, mgPoint_c* out);
