#pragma once
#include "app/hostScript.h"
#include "qmlexport.h"

#include <string>

class CString;
class moRouteOptions_c;

// Script lines of the routing dialogs (see examples/README.md):
//   routing-options [help]   runs the routing options dialog over the host's
//                            route options record (its answer is a queued
//                            `dialog 1891 ...` line); logs "routing options
//                            closed R: 4115 N 4189 N 4190 N, library PATH"
//   search-rules KIND [FOLDERS]
//                            sets the host's folder search rules of KIND
//                            (FOLDERS the rest of the line, ";" between)
//   route-file-dialog [NAME] runs the start-route dialog as the route start
//                            does, with NAME as the file name; logs "route
//                            file dialog closed R: NAME" with the name after
// Answers true when the verb is one of these; *error is set when the line is bad.
QMLAPI bool parseHostRouteDialogLine(const std::string& verb, const std::string& rest, hostScriptStep_s* step,
                                     std::string* error);
QMLAPI int runHostRouteDialogStep(const hostScriptStep_s& s, std::string* why);

// The host's route options record, which the routing options dialog edits.
QMLAPI moRouteOptions_c* hostRouteOptions();
// The route start's question for the route assembly's file when preference
// prefAskRouteFileName is on: the start-route dialog runs on *path. 1 when
// accepted (or not asked), 0 when cancelled or routing is not loaded.
QMLAPI int hostAskRouteFileName(CString* path);
