#pragma once
#include "app/hostScript.h"

#include <string>

// Script lines that read and pick the rows of a modeless dialog that is up
// (see examples/README.md):
//   dialog ID rows     logs "dialog ID row N ROW" for each row, then
//                      "dialog ID rows N"; fails when no dialog of
//                      template ID is up
//   dialog ID pick N   picks row N as a click on it does
// Answers true when the verb is one of these; *error is set when the line is bad.
QMLAPI bool parseHostDialogLine(const std::string& verb, const std::string& rest, hostScriptStep_s* step,
                                std::string* error);
QMLAPI int runHostDialogStep(const hostScriptStep_s& s, std::string* why);
