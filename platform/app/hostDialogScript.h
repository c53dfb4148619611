#pragma once
#include "app/hostScript.h"
#include "qmlexport.h"
#include "ui/su_CDialog.h"

#include <string>
#include <string_view>

// Script lines of dialogs (see examples/README.md):
//   dialog ID rows            logs "dialog ID row N ROW" for each row of the
//                             modeless dialog of template ID that is up, then
//                             "dialog ID rows N"; fails when none is up
//   dialog ID pick N          picks row N of that dialog as a click on it does
//   dialog ID ACTION... ok|cancel
//                             what the person does in the next modal dialog
//                             of template ID: `click N` (a control), `type N
//                             TEXT` (one word, or several in double quotes;
//                             "" for nothing), `pick N` (list item N, from
//                             0), `move L T R B` (the window dragged there)
// Answers true when the verb is one of these; *error is set when the line is bad.
QMLAPI bool parseHostDialogLine(const std::string& verb, const std::string& rest, hostScriptStep_s* step,
                                std::string* error);
QMLAPI int runHostDialogStep(const hostScriptStep_s& s, std::string* why);
// The actions and closing answer of a modal dialog's line (after its id):
// an empty text when the words are good (and fills *out), else the reason.
QMLAPI std::string parseDialogScript(std::string_view words, dialogAnswer_s* out);
