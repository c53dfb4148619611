#pragma once
#include "qmlexport.h"
#include "ui/su_CDialog.h"

#include <string>
#include <string_view>

// The script line `dialog ID ACTION... ok|cancel`: what the person does in
// the next modal dialog of template ID. Actions: `click N` (a control),
// `type N TEXT` (TEXT one word, or several in double quotes; "" for
// nothing), `pick N` (list item N, from 0), `move L T R B` (the window
// dragged to that rectangle). Answers an empty text when the
// words are good (and fills *out), else the reason.
QMLAPI std::string parseDialogScript(std::string_view words, dialogAnswer_s* out);
