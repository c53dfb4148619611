#pragma once
#include "afx/CObject.h"
#include "afx/CString.h"

// A remembered decision of the custom elbow flow: further arcs of the same
// route segment with the same angle and bend radius get the same treatment
// for the rest of one elbow step. Never written to disk.
class QMLAPI exsitingElbow_s : public CObject {
public:
    int segmentId = -1;
    double angle = 0.0;       // radians
    double bendRadius = 0.0;  // metres
    int treatment = 4;
    // The custom elbow copy (treatment 3) or the chosen library file (0, 1).
    CString localFile;
    // The library elbow file in use when the decision was made.
    CString libraryFile;
    CString configurationName;
    int radiusAnswer = 0;
};
