#pragma once
#include "app/hostScript.h"

#include <string>

// Script lines of harness editing on the route being edited (see
// examples/README.md):
//   unhook                 the wires at the selected clip points and lines are
//                          unhooked from their clips (the straightening
//                          question takes the queued answer)
//   flip                   the spline at the selected clip line is flipped
//                          through its clip
//   standard-cable NAME    standard cable NAME of the cable library fitted to
//                          the last selected route segment; logged as
//                          "standard cable NAME answered N"
//   fixed-lengths          logs "fixed length ID LENGTH measured LENGTH" for
//                          each fixed-length record of the route, then
//                          "fixed lengths N"
//   driving NAME           the driving state of component NAME's fitting
//                          switched
//   api-splice NAME BOM TABLE X Y Z [ATTR=VALUE...]
//                          the automation's splice without part NAME at
//                          (X, Y, Z); logged as "api splice answered N"
//   clip-line NAME AXIS    the axis AXIS of clip component NAME brought into
//                          the route sketch and a route line along it tied to
//                          it; logged as "clip line I on NAME AXIS from point
//                          P to point Q"
//   sketch-spline X Y Z X Y Z [X Y Z...]
//                          a route spline through the positions (2 to 16);
//                          logged as "sketch spline I from point P to point Q"
//   flatten-api KIND DRAWING [NAME]
//                          the host's automation flattens the edited route
//                          into a new configuration; logged as "flatten api
//                          answered N"
//   configurations         logs "configuration NAME flags 0xHEX" (" active"
//                          for the active one) for each configuration of the
//                          top assembly, then "configurations N"
//   flat-route ROUTE       logs "flattened route ROUTE: N segments, N tube
//                          bodies, N coverings (N fixed-length), N notes,
//                          configuration NAME, digest HEX"
// Answers true when the verb is one of these; *error is set when the line is bad.
QMLAPI bool parseHostHarnessLine(const std::string& verb, const std::string& rest, hostScriptStep_s* step,
                                 std::string* error);
QMLAPI int runHostHarnessStep(const hostScriptStep_s& s, std::string* why);
