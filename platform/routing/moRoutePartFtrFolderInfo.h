#pragma once
#include "afx/CString.h"

// What the host tells of a route-part feature folder or of one tube body in
// it: the tube-properties page shows it, the covering command reads the
// flag of a tube body's record.
struct moRoutePartFtrFolderInfo_s {
    CString name;                // the folder's or the body's name
    double outerDiameter = 0.0;  // metres
    double bendRadius = 0.0;     // metres, 0 for a straight body
    CString partName;            // the tube part the bodies belong to
    CString covering;            // the covering of a covering body, else empty
    double totalLength = 0.0;    // metres: a body's length, a folder's own total
    // Set for a body a route made: the route's tube of the body's name is
    // the one to work on, in the model that owns the edited part.
    int routeMade = 0;
};
