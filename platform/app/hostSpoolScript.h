#pragma once
#include "app/hostScript.h"

#include <string>
#include <vector>

// Script lines about the pipe spools of a route (see examples/README.md):
//   spools ROUTE   logs "spools ROUTE: N folders" and, per spool folder of
//                  route component ROUTE, "spool NAME: N components,
//                  N adjoining, N segments"
//   create-spool NAME [colour C] [adjoining NAME...]
//                  the route document's spool front on the selection
//   dissolve NAME  dissolves spool folder NAME, one undo step
//   popup NAME     the right-mouse menu of spool folder NAME
//   redo           makes the newest undone step of the top assembly again
//   edit-spool     the route document's edit-or-derive spool front on the
//                  selected spool folder (it opens the spool page)
// Answers true when the verb is one of these; *error is set when the line is bad.
QMLAPI bool parseHostSpoolLine(const std::string& verb, const std::string& rest, hostScriptStep_s* step,
                               std::string* error);
QMLAPI int runHostSpoolStep(const hostScriptStep_s& s, std::string* why);

// The words of a spool line after its verb: NAME [colour C] [adjoining
// NAME...]. Answers the reason when they are bad, an empty string when good.
struct hostSpoolWords_s {
    std::string name;
    unsigned long colour = 0xffffff;
    std::vector<std::string> adjoining;
};
QMLAPI std::string parseHostSpoolWords(const std::string& rest, hostSpoolWords_s* out, const std::string& verb);
