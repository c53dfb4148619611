#include "app/hostDialogScript.h"
#include "afx/CString.h"
#include "log/hostLog.h"
#include "ui/uiDialog.h"

#include <charconv>
#include <sstream>

namespace {
bool readInt(const std::string& w, int* out) {
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), *out);
    return !w.empty() && ec == std::errc() && p == w.data() + w.size();
}
}  // namespace

bool parseHostDialogLine(const std::string& verb, const std::string& rest, hostScriptStep_s* step, std::string* error) {
    if (verb != "dialog") return false;
    step->verb = hostScriptVerb_e::dialog;
    error->clear();
    std::istringstream in(rest);
    std::string id, op, n, more;
    in >> id >> op >> n >> more;
    if (!readInt(id, &step->id) || step->id <= 0) *error = "dialog needs a template id";
    else if (op == "rows" && n.empty()) step->name = op;
    else if (op == "pick" && readInt(n, &step->value) && step->value >= 0 && more.empty()) step->name = op;
    else *error = "dialog needs ID rows or ID pick N";
    return true;
}

int runHostDialogStep(const hostScriptStep_s& s, std::string* why) {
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
    if (s.value >= dlg->getRowCount()) {
        *why = prefix + " has no row " + std::to_string(s.value);
        return 0;
    }
    hostLogLine(prefix + " row " + std::to_string(s.value) + " picked");
    dlg->pickRow(s.value);
    return 1;
}
