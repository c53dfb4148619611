#pragma once
#include "qmlexport.h"

// The guideline options that the route-extend page hands to the auto-route
// command (which owns them); the command makes a default record when the
// page gives none.
class QMLAPI rtuiRouteCompRatsData_c {
public:
    rtuiRouteCompRatsData_c() = default;
    virtual ~rtuiRouteCompRatsData_c();

    // Nonzero leaves the from-to links out when guidelines are shown, unless
    // keepAsGeometry or refreshFromTo is nonzero.
    int creationMode = 0;
    // Nonzero switches the length filter on.
    int filterByLength = 0;
    // Nonzero: drawn splines stay plain geometry, not flagged guidelines.
    int keepAsGeometry = 0;
    // Set after a flexible route was made: the wires are routed again before
    // the guidelines are shown.
    int refreshFromTo = 0;
    // Length filter: pairs longer than this fraction of the longest pair...
    double upperFraction = 0.8;
    // ...or not longer than this fraction of it are kept.
    double lowerFraction = 0.15;
};
