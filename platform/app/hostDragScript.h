#pragma once
#include "app/hostScript.h"

#include <string>

// Script lines about dragging and turning components with the host's move
// tools (see examples/README.md):
//   drag NAME DX DY DZ [STEPS]      drags component NAME by (DX, DY, DZ)
//                                   metres in STEPS equal steps (1)
//   rotate NAME AX AY AZ DEG [STEPS]
//                                   turns component NAME by DEG degrees about
//                                   the axis (AX, AY, AZ) through its origin
//   select NAME...                  selects the components, in order
//   sketch NAME entities            logs every live entity of the route
//                                   sketch of route sub-assembly NAME
// Answers true when the line is one of these; *error is set when it is bad.
QMLAPI bool parseHostDragLine(const std::string& verb, const std::string& rest, hostScriptStep_s* step,
                              std::string* error);
QMLAPI int runHostDragStep(const hostScriptStep_s& s, std::string* why);
// The lines of "sketch NAME entities" for a sketch.
QMLAPI void logSketchEntities(const class sgSketch& sketch, const std::string& name);
