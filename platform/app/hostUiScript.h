#pragma once
#include "app/hostScript.h"

#include <string>

// Script lines about the host's menus and toolbars and the host states that
// the routing commands' guards read (see examples/README.md):
//   toolbar USERID             the group toolbar's place and, polled, the
//                              state of each of its items
//   menu TEXT                  the entries of a menu (path of titles split by
//                              "\") with their state
//   save-icons USERID          copies the group's icon files into <out>/icons/
//   icons new|old              the icon set the host asks add-ins for
//   host-state NAME N          a host state of the active document
//   page-up ID | page-up name NAME | page-up addin TITLE
//                              a property page comes up in the active
//                              document and stays up; page-down closes it
//   rename-component NAME NEW  renames a component of the active document
//   configuration NAME         activates a configuration of the active document
// Answers true when the verb is one of these; *error is set when the line is bad.
QMLAPI bool parseHostUiLine(const std::string& verb, const std::string& rest, hostScriptStep_s* step,
                            std::string* error);
QMLAPI int runHostUiStep(const hostScriptStep_s& s, std::string* why);
