#pragma once
#include "app/hostScript.h"

#include <string>

// Script lines of pipe slopes (see examples/README.md):
//   sketch-line X Y Z X Y Z   a route line in the edited route sketch
//   weld-gap X Y Z LENGTH [off]
//                             the weld gap at the end (X, Y, Z) of the route
//                             line ending there, as the weld-gap page sets one
//   select plane NAME         a reference plane of the model joins the selection
//   slope add TEXT [flip] | slope edit TEXT [flip] | slope remove
// Answers true when the line is one of these; *error is set when it is bad.
QMLAPI bool parseHostSlopeLine(const std::string& verb, const std::string& rest, hostScriptStep_s* step,
                               std::string* error);
QMLAPI int runHostSlopeStep(const hostScriptStep_s& s, std::string* why);
