/*
 * Turns the script lines of the routing dialogs into steps and runs them. The parser keeps the
 * verb in the step's name and its argument in value, id or text; the runner picks its branch by
 * that name, so a step must have been parsed here first. The options record is shared by each run
 * of the options dialog, and the start-route dialog has one runner for both the script and the
 * route start.
 */
#include "app/hostRouteDialogScript.h"
#include "afx/CString.h"
#include "app/CAmApp.h"
#include "app/appRouteDocCreator.h"
#include "app/hostScriptSupport.h"
#include "app/uiEnvironment.h"
#include "log/hostLog.h"
#include "routing/moRouteOptions.h"
#include "ui/uiDialog.h"
#include "ui/uiDocManager.h"
#include "win/moduleLoader.h"

#include <charconv>

namespace {
std::string trimmed(const std::string& s) {
    // Blank input leaves both at npos, so b is tested before the length is used; " a b " gives b
    // 1, e 3 and length 3.
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The routing library makes the dialog; the host reaches its maker by name,
// as it does not link the library.
using newOptionsDialog_t = uiDialog_c* (*)(moRouteOptions_c*, int);

// Answers the dialog's own result, or -1 when there is no creator or it makes no dialog.
int runStartRouteDialog(CString* name) {
    if (!CAmApp::routeDocCreator) return -1;
    uiDialog_c* dlg = CAmApp::routeDocCreator->newUiStartRouteDlg_c(name);
    if (!dlg) return -1;
    const int result = dlg->DoModal();
    delete dlg;
    return result;
}
}  // namespace

// Built on the first call and kept until the program ends, so what one dialog changes the next one
// finds.
moRouteOptions_c* hostRouteOptions() {
    static moRouteOptions_c options;
    return &options;
}

// With the preference off, *path stays untouched; a missing dialog (-1) counts as a refusal.
int hostAskRouteFileName(CString* path) {
    if (!uiEnvironment_c::get()->getBOOL(prefAskRouteFileName)) return 1;
    return runStartRouteDialog(path) == 1 ? 1 : 0;
}

// A true answer can still carry an error, so callers must test *error before running the step.
bool parseHostRouteDialogLine(const std::string& verb, const std::string& rest, hostScriptStep_s* step,
                              std::string* error) {
    if (verb != "routing-options" && verb != "search-rules" && verb != "route-file-dialog") return false;
    step->verb = hostScriptVerb_e::routeDialog;
    step->name = verb;
    error->clear();
    const std::string words = trimmed(rest);
    if (verb == "routing-options") {
        if (!words.empty() && words != "help") *error = "routing-options takes nothing or help";
        step->value = words == "help" ? 1 : 0;
    } else if (verb == "search-rules") {
        const size_t sp = words.find_first_of(" \t");
        // "3 a;b" gives kind "3" and text "a;b"; without a blank, sp is npos and the whole of
        // words is the kind.
        const std::string kind = words.substr(0, sp);
        if (!scriptInt(kind, &step->id) || step->id < 0) *error = "search-rules needs a kind number";
        step->text = sp == std::string::npos ? std::string() : trimmed(words.substr(sp));
    } else {
        step->text = words;
    }
    return true;
}

int runHostRouteDialogStep(const hostScriptStep_s& s, std::string* why) {
    uiEnvironment_c* env = uiEnvironment_c::get();
    if (s.name == "search-rules") {
        env->getFolderSearchRules()->setFolders(s.id, CString(fromUtf8(s.text)));
        return 1;
    }
    if (s.name == "routing-options") {
        // GetModuleHandleW finds a module already loaded and does not load it, hence the null test
        // on the maker.
        auto make = reinterpret_cast<newOptionsDialog_t>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"qmlrtu"), "newRoutingOptionsDialog")));
        uiDialog_c* dlg = make ? make(hostRouteOptions(), s.value) : nullptr;
        if (!dlg) {
            *why = "routing is not loaded: no routing options dialog";
            return 0;
        }
        const int result = dlg->DoModal();
        delete dlg;
        const moRouteOptions_c* o = hostRouteOptions();
        hostLogLine("routing options closed " + std::to_string(result) + ": 4115 " +
                    std::to_string(o->getOption(4115)) + " 4189 " + std::to_string(o->getOption(4189)) + " 4190 " +
                    std::to_string(o->getOption(4190)) + ", library " + toUtf8(env->getRouteLibPath(0).str()));
        return 1;
    }
    CString name(fromUtf8(s.text));
    const int result = runStartRouteDialog(&name);
    // A cancelled dialog is still a step that ran: its result is logged and the step answers 1.
    if (result < 0) {
        *why = "routing is not loaded: no start-route dialog";
        return 0;
    }
    hostLogLine("route file dialog closed " + std::to_string(result) + ": " + toUtf8(name.str()));
    return 1;
}
