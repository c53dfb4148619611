#pragma once
#include "qmlexport.h"

class uiModelDoc_c;
class uoSketch;

// The host's access to the sketch a document is editing.
class QMLAPI modelDocSketch_c {
public:
    // The document's sketch in progress, or null.
    static uoSketch* moSketchInProgr(const uiModelDoc_c* doc);
};
