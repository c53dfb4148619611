#include "app/hostDialogScript.h"

#include <charconv>

namespace {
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
bool number(std::string_view w, int* out) {
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), *out);
    return !w.empty() && ec == std::errc() && p == w.data() + w.size() && *out >= 0;
}
}  // namespace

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
                size_t e = rest.find('"', 1);
                if (e == std::string_view::npos) return "dialog type text has no closing quote";
                text = std::string(rest.substr(1, e - 1));
                rest.remove_prefix(e + 1);
            } else {
                text = std::string(word(rest));
            }
            act.text = CString(fromUtf8(text));
        }
        a.actions.push_back(act);
    }
    if (out) *out = a;
    return {};
}
