#pragma once
#include "app/hostScript.h"

#include <string>

// Script lines that select route sketch items and run the route document's
// operations on splits, bends, splices, removed pipes and route on drop
// (see examples/README.md):
//   select-at X Y Z            selects the route sketch point at (X, Y, Z) of
//                              the route being edited, else the route segment
//                              through it; added to the selection
//   select-clear               empties the selection
//   route-op split             splits the route at the selected points
//   route-op add-bends         adds bends at the selected junction points
//   route-op add-splice JP PATH
//                              places splice part PATH at the selected
//                              junction point, named JP
//   route-op list-splices [ID] logs the splices of segment ID (the selected
//                              segments, or every splice, without one)
//   route-op remove-pipe X Y Z removes the pipe of the route line through
//                              (X, Y, Z): its line keeps the pipe's length
//   drop-component NAME X Y Z DX DY DZ PATH
//                              drops part PATH as component NAME into the
//                              route being edited, off the route: the middle
//                              of its route points at (X, Y, Z), their line
//                              along (DX, DY, DZ); then the route-on-drop hook
//   route-op realign NAME      the route realigns component NAME's in-line
//                              fitting (Tab and Enter then drive it)
//   route-op move-fitting NAME / route-op backshell NAME
//                              component NAME selected, then the route's move
//                              manipulator on it, or its connection points or
//                              alignment edited
//   route-op fixed-length [clear]
//                              the fixed-length page of the last selected
//                              route segment (clear: its fixed length taken off)
//   route-op callouts          logs the callouts the top document shows
//   route-op fittings          logs the fitting records of the edited route
//   route-op replace-fitting NAME CONFIG [DRIVING]
//                              the page library gives component NAME's
//                              in-line fitting configuration CONFIG and the
//                              driving state DRIVING (0 or 1, 1 without one)
//   press X Y Z / release X Y Z
//                              the pointer pressed or released at (X, Y, Z)
//                              for the running sketch command
// Answers true when the verb is one of these; *error is set when the line is bad.
QMLAPI bool parseHostRouteOpLine(const std::string& verb, const std::string& rest, hostScriptStep_s* step,
                                 std::string* error);
QMLAPI int runHostRouteOpStep(const hostScriptStep_s& s, std::string* why);
