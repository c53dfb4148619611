#pragma once
#include "qmlexport.h"

class sgEntHandle;
class uoSelectedObj_c;
class uoSketch;

// The host's conversion of selected model geometry into the sketch being
// edited, so that relations and dimensions can reach it.
class QMLAPI uiSketchAddConstraintCommand_c {
public:
    // A reference plane or a planar face becomes a plane of the sketch; a
    // reference axis or a line of another sketch becomes an external line of
    // the sketch at the same place. Answers a new handle of the new entity
    // (the caller deletes it), or null when the item cannot be converted (a
    // face that is not planar, a curve that is not a line, no sketch). Logged
    // as "selection converted <type>".
    static sgEntHandle* doConvertSelection(uoSketch* sketch, uoSelectedObj_c* item);
};
