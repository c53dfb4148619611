#pragma once
#include "app/hostScript.h"

#include <string>

// Script lines of ribbon cables and the form board (see examples/README.md):
//   manipulator ROUTE I arrow 1|2|3 DIST [STEPS]
//   manipulator ROUTE I ring 7|8 DEG [STEPS]
//   manipulator ROUTE I hold
//                  drags path manipulator I (from 1, in the order made) of
//                  route sub-assembly ROUTE: an arrow by DIST metres, a ring
//                  by DEG degrees, in STEPS equal steps; hold fixes its point
//   ribbon-manipulators show|hide
//                  the route being edited shows or hides its manipulators
//   formboard-page open|close|click TOOL 0|1|value TOOL V
//                  the auto-layout engine's form-board page of the active
//                  route's flattened route: opened, closed, a tool checked
//                  or unchecked, a value set; the engine tells the route
//                  document's popup
//   select-flat SEGID
//                  picks the flat segment of route segment SEGID; the route
//                  document shows its form-board popup
//   three-point-spline X1 Y1 Z1 X2 Y2 Z2 X3 Y3 Z3
//                  the automation's spline through three points of the
//                  route sketch being edited, tangent to the last selected
//                  sketch segment
//   popup click|leave|spin-up|spin-down|return ID, popup type ID TEXT,
//   popup dump     what the person does in the form-board popup
//   dialog 27113 buttons | field ID TEXT | at X Y
//                  checks of the popup: its row of buttons (left to right,
//                  "*" checked, "-" disabled), a field's text, its place
// Answers true when the line is one of these; *error is set when it is bad.
QMLAPI bool parseHostRibbonLine(const std::string& verb, const std::string& rest, hostScriptStep_s* step,
                                std::string* error);
QMLAPI int runHostRibbonStep(const hostScriptStep_s& s, std::string* why);
