#pragma once
#include "app/hostScript.h"

#include <string>

// Script lines of route re-use (see examples/README.md):
//   re-use        the route document being edited opens its re-use page
//                 (21774; what the page drags is its queued pick answer)
//   end-edit      the in-place edit ends: the top assembly is edited again
//   edit-in-context NAME
//                 the sub-assembly NAME of the top is edited in place, in
//                 the top's context, until end-edit
//   drop X Y Z [empty]
//                 the drag under way ends at the view point over the top
//                 model's point (X, Y, Z), metres; "empty": nothing of the
//                 model lies under the cursor there
// Answers true when the line is one of these; *error is set when it is bad.
QMLAPI bool parseHostReuseLine(const std::string& verb, const std::string& rest, hostScriptStep_s* step,
                               std::string* error);
QMLAPI int runHostReuseStep(const hostScriptStep_s& s, std::string* why);
