/*
 * Runs the add, edit and remove slope commands for a script, on the route being edited. Each verb
 * finds the top assembly, checks that its active route is a uiRouteFab_c and works on what is
 * selected there. Adding goes through the route document; editing and removing run a
 * rtuiPipeSlopeCmd_c between run and done. A result of 1 means the verb was carried out, not that
 * the slope was accepted: that answer goes to the log.
 */
#include "fabrication/slopeScriptOps.h"
#include "app/messageBox.h"
#include "fabrication/pipeSlopeInput.h"
#include "fabrication/rtuiPipeSlopeCmd.h"
#include "log/hostLog.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSlopeMgr.h"
#include "sketch/utStatus.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"

#include <vector>

namespace {

uiRouteFab_c* editedRouteDoc(uiAssemblyDoc_c* top, std::string* why) {
    uiAssemblyDoc_c* active = top ? top->getActiveRoute() : nullptr;
    // The class is checked first, as static_cast itself checks nothing.
    if (active && active->IsKindOf(RUNTIME_CLASS(uiRouteFab_c))) return static_cast<uiRouteFab_c*>(active);
    *why = "no route is being edited";
    return nullptr;
}

// The answer and the text as the command left it; a refusal's message is
// shown as the slope page shows it.
void report(const char* what, int answer, const CString& text, const utStatus_c& status) {
    hostLogLine(std::string("slope ") + what + " answered " + std::to_string(answer) + ": " + toUtf8(text.str()));
    if (!answer && status.getMsgId()) ui_MessageBoxId(status.getMsgId(), MB_ICONEXCLAMATION);
}
}  // namespace

int slopeScriptOps_c::addSlope(const std::string& text, int flip, std::string* why) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    uiRouteFab_c* doc = editedRouteDoc(top, why);
    if (!doc) return 0;
    CString slope(fromUtf8(text));
    utStatus_c status;
    const int answer = doc->addSlope(slope, flip, &status);
    report("add", answer, slope, status);
    return 1;
}

int slopeScriptOps_c::editSlope(const std::string& text, int flip, std::string* why) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    if (!editedRouteDoc(top, why)) return 0;
    pipeSlopeInput_s in(top->getSelectionMan());
    CString slope(fromUtf8(text));
    utStatus_c status;
    rtuiPipeSlopeCmd_c* cmd = new rtuiPipeSlopeCmd_c(top);
    if (!cmd->run()) return 0;
    unsigned error = 0;
    const int answer = cmd->editSlope(in.lines, in.plane.get(), in.base, slope, flip, error);
    // The command hands back a bare error code; this turns it into the status whose message report
    // shows.
    if (!answer) cmd->setPipeSlopeError(error, &status);
    cmd->done();
    report("edit", answer, slope, status);
    return 1;
}

int slopeScriptOps_c::removeSlope(std::string* why) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    uiRouteFab_c* doc = editedRouteDoc(top, why);
    if (!doc) return 0;
    moFabricatedRoute_c* route = doc->getMoFabricatedRoute();
    moPipeSlopeMgr_c* slopes = route ? route->getPipeSlopeMgr() : nullptr;
    pipeSlopeInput_s in(top->getSelectionMan());
    std::vector<sgLineHandle> lines;
    for (const auto& l : in.owned) lines.push_back(*l);
    // Lines of one slope go in one command; lines of several, one each.
    std::vector<std::vector<sgLineHandle*>> calls;
    // Three selected lines with a common fixed point make one call of three lines; otherwise they
    // make three calls of one. The calls hold plain pointers to the handles in in.owned, so that
    // input must outlive the loop below.
    if (slopes && slopes->hasCommonFixedPoint(lines)) {
        calls.emplace_back();
        for (const auto& l : in.owned) calls.back().push_back(l.get());
    } else {
        for (const auto& l : in.owned) calls.push_back({l.get()});
    }
    for (const std::vector<sgLineHandle*>& call : calls) {
        suObList list;
        for (sgLineHandle* l : call) list.AddTail(l);
        rtuiPipeSlopeCmd_c* cmd = new rtuiPipeSlopeCmd_c(top);
        // A command that does not start is passed over, and the remaining lines still get theirs.
        if (!cmd->run()) continue;
        cmd->removeSlope(list);
        cmd->done();
    }
    hostLogLine("slope remove ran " + std::to_string(calls.size()) + " command(s)");
    return 1;
}
