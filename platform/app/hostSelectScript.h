#pragma once
#include "app/hostScript.h"

#include <string>

// Script lines of what a designer clicks (see examples/README.md):
//   select-cpoint NAME [N]  adds connection point N (from 1; 1 when left
//                           out) of component NAME of the top assembly to
//                           the selection
//   select-add NAME         adds component NAME to the selection
//   select-none             empties the selection of the top assembly
// A click answers a command's request for a selection: the command is
// issued again. Answers true when the line is one of these; *error is set
// when it is bad.
QMLAPI bool parseHostSelectLine(const std::string& verb, const std::string& rest, hostScriptStep_s* step,
                                std::string* error);
QMLAPI int runHostSelectStep(const hostScriptStep_s& s, std::string* why);
