#pragma once
#include "geom/mgPoint.h"

class sgSketch;
class uiBaseView_c;
class uoSketch;

// The sketch command that draws an arc through three picked points on the
// sketch being edited: from the first point through the third to the
// second. The stand-in takes the three points at once.
class QMLAPI uiSketchArc3PtCommand_c {
public:
    explicit uiSketchArc3PtCommand_c(uoSketch* sketchInProgress);

    // Draws the arc in the view (the ends reuse sketch points there, else
    // new permanent points); 1 done. Refused (0) without a sketch, or when
    // the three points are not distinct or lie on one line. Logged as
    // "sketch arc drawn through three points <index>".
    int makeArc(uiBaseView_c* view, const mgPoint_c& start, const mgPoint_c& end, const mgPoint_c& through);
    // The new arc's index, -1 before one was made.
    int getArcIndex() const { return m_arcIndex; }

private:
    uoSketch* m_sketch;
    int m_arcIndex = -1;
};
