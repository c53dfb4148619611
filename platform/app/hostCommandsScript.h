#pragma once
#include "app/hostScript.h"

#include <string>

// Script lines of picks the piping, tubing and flattened-route commands
// work on (see examples/README.md):
//   select-tube-body ROUTE NAME     picks tube body NAME of a tube part of
//                                   route component ROUTE (its own parts and
//                                   its flattened route's tube part; "."
//                                   for ROUTE: the route being edited)
//   select-route-parts ROUTE PART   picks the route-part folder of tube part
//                                   component PART of route component ROUTE
//   covering-data plain|fixed NAME  the last selected route segment (or the
//                                   first segment of a picked tube body's
//                                   tube) gets a covering NAME of that kind,
//                                   as the covering pages leave it
//   select-flat-line SEGID          picks the flat line of route segment
//                                   SEGID of the edited route's flattened copy
//   select-route-component NAME     picks component NAME of the edited route
//                                   as a click on it does
// Each clears the selection first, except covering-data, which keeps it.
// Answers true when the line is one of these; *error is set when it is bad.
QMLAPI bool parseHostCommandsLine(const std::string& verb, const std::string& rest, hostScriptStep_s* step,
                                  std::string* error);
QMLAPI int runHostCommandsStep(const hostScriptStep_s& s, std::string* why);
