#pragma once
#include "qmlexport.h"

class sgSketch;
class uiBaseView_c;

// The session's sketch graphics: a sketch handed over after a change is
// drawn again from its geometry (the int is the host's); logged as "sketch
// graphics updated <entities>".
QMLAPI void QmlGrSketchInterface(sgSketch* sketch, int);
// A view's hidden-line recalculation switched on or off; logged as "view
// hidden-line recalculation <on>".
QMLAPI void SetHiddenRecal(uiBaseView_c* view, int on);
