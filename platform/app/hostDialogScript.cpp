/*
 * Parses and runs the script lines that work dialogs. The rows and pick lines act at once on a
 * dialog that is already shown, while any other line becomes an answer queued under the dialog's
 * template id, so it has to run before that dialog opens. An answer's words go through the same
 * parser twice: on reading the line, to report errors, and on running it, to build the actions.
 */
#include "app/hostDialogScript.h"
#include "afx/CString.h"
#include "app/hostScriptSupport.h"
#include "log/hostLog.h"
#include "ui/uiDialog.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace {
// Cuts the next word off the front of rest: "click 5 ok" gives "click" and leaves " 5 ok". An
// empty word means nothing is left. The word is a view into the caller's text and must not outlive
// it.
std::string_view word(std::string_view& rest) {
    size_t b = rest.find_first_not_of(" \t");
    if (b == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(b);
    size_t e = rest.find_first_of(" \t");
    std::string_view w = rest.substr(0, e);
    rest = e == std::string_view::npos ? std::string_view() : rest.substr(e);
    return w;
}
// A control id, a rectangle's side or an item number: from 0 on.
bool number(std::string_view w, int* out) {
    return scriptInt(w, out) && *out >= 0;
}
}  // namespace

// Collects actions until ok or cancel closes the line. An error returns at once and leaves *out as
// it was; out may be null when only the check is wanted.
std::string parseDialogScript(std::string_view rest, dialogAnswer_s* out) {
    dialogAnswer_s a;
    for (;;) {
        std::string_view w = word(rest);
        if (w.empty()) return "dialog needs ok or cancel at its end";
        if (w == "ok" || w == "cancel") {
            a.kind = w == "ok" ? dialogAnswer_s::ok : dialogAnswer_s::cancel;
            if (!word(rest).empty()) return "nothing may follow the dialog's ok or cancel";
            break;
        }
        dialogAction_s act;
        // Taken before the action is known, as each action starts with a number. For move it is
        // already the left side, and only three more words are read.
        std::string_view n = word(rest);
        if (w == "click" || w == "type") {
            act.kind = w == "click" ? dialogAction_s::click : dialogAction_s::type;
            if (!number(n, &act.control)) return "dialog " + std::string(w) + " needs a control id";
        } else if (w == "move") {
            act.kind = dialogAction_s::move;
            int v[4] = {0, 0, 0, 0};
            if (!number(n, &v[0]) || !number(word(rest), &v[1]) || !number(word(rest), &v[2]) ||
                !number(word(rest), &v[3]))
                return "dialog move needs four numbers: left, top, right, bottom";
            act.rect = dlgRect_s{v[0], v[1], v[2], v[3]};
        } else if (w == "pick") {
            act.kind = dialogAction_s::pick;
            if (!number(n, &act.item)) return "dialog pick needs an item number from 0";
        } else {
            return "dialog action must be click N, type N TEXT, pick N, move L T R B, ok or cancel";
        }
        if (act.kind == dialogAction_s::type) {
            size_t b = rest.find_first_not_of(" \t");
            if (b == std::string_view::npos) return "dialog type needs a text";
            rest.remove_prefix(b);
            std::string text;
            if (rest.front() == '"') {
                // The search starts after the opening quote. For "a b" in quotes e is 4, so three
                // characters are kept; for two quotes in a row e is 1 and the text is empty. A
                // quote can't be part of the text.
                size_t e = rest.find('"', 1);
                if (e == std::string_view::npos) return "dialog type text has no closing quote";
                text = std::string(rest.substr(1, e - 1));
                rest.remove_prefix(e + 1);
            } else {
                // The next word is taken whatever it is: in "type 5 ok" the ok becomes the text,
                // and the line then fails for want of a closing answer.
                text = std::string(word(rest));
            }
            act.text = CString(fromUtf8(text));
        }
        a.actions.push_back(act);
    }
    if (out) *out = a;
    return {};
}

bool parseHostDialogLine(const std::string& verb, const std::string& rest, hostScriptStep_s* step, std::string* error) {
    if (verb != "dialog") return false;
    step->verb = hostScriptVerb_e::dialog;
    error->clear();
    std::istringstream in(rest);
    std::string id, op, n, more;
    in >> id >> op >> n >> more;
    if (!scriptInt(id, &step->id) || step->id <= 0) {
        *error = "dialog needs a template id";
    } else if (op == "rows" && n.empty()) {
        step->name = op;
    } else if (op == "pick" && scriptInt(n, &step->value) && step->value >= 0 && more.empty()) {
        // The fourth word tells two meanings apart: "12 pick 3" picks a row of a shown dialog,
        // while "12 pick 3 ok" falls through to the modal answer below.
        step->name = op;
    } else {
        // The answer to the next modal dialog: its actions end in ok or cancel.
        step->name = "answer";
        std::string_view words(rest);
        // Drops everything up to the end of the id: "12 click 5 ok" leaves " click 5 ok".
        words.remove_prefix(std::min(words.size(), words.find(id) + id.size()));
        step->text = std::string(words);
        *error = parseDialogScript(words, nullptr);
    }
    return true;
}

int runHostDialogStep(const hostScriptStep_s& s, std::string* why) {
    if (s.name == "answer") {
        dialogAnswer_s a;
        // The result is not looked at because parseHostDialogLine has already put this text
        // through the same parser.
        parseDialogScript(s.text, &a);
        su_CDialog::queueAnswer(s.id, a);
        return 1;
    }
    uiDialog_c* dlg = uiDialog_c::findShown(s.id);
    if (!dlg) {
        *why = "no dialog " + std::to_string(s.id) + " is up";
        return 0;
    }
    const std::string prefix = "dialog " + std::to_string(s.id);
    if (s.name == "rows") {
        const int n = dlg->getRowCount();
        for (int i = 0; i < n; ++i)
            hostLogLine(prefix + " row " + std::to_string(i) + " " + toUtf8(dlg->getRowLine(i).GetString()));
        hostLogLine(prefix + " rows " + std::to_string(n));
        return 1;
    }
    // Only the upper bound is tested here, since the row count is known once the dialog is up; the
    // parser has refused negative numbers.
    if (s.value >= dlg->getRowCount()) {
        *why = prefix + " has no row " + std::to_string(s.value);
        return 0;
    }
    hostLogLine(prefix + " row " + std::to_string(s.value) + " picked");
    dlg->pickRow(s.value);
    return 1;
}
