#pragma once
#include "app/hostScript.h"

#include <string>

// Script lines of the host's actions that start the route document's
// editing tools (see examples/README.md):
//   route-hook change-route        the route's diameter is to change: the
//                                  change-route page over the sketch edit;
//                                  logged "change route answered N"
//   route-hook align-with-sketch   the selected components are aligned with
//                                  the route sketch; logged "align with
//                                  sketch answered N"
//   route-hook rules X Y Z [NAME...]
//                                  the rules of the component under the
//                                  cursor, dropped at route sketch point
//                                  (X, Y, Z), with the names given; logged
//                                  "rules display configuration NAME"
// Answers true when the verb is one of these; *error is set when the line is bad.
QMLAPI bool parseHostEditLine(const std::string& verb, const std::string& rest, hostScriptStep_s* step,
                              std::string* error);
QMLAPI int runHostEditStep(const hostScriptStep_s& s, std::string* why);
