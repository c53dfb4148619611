/*
 * Turns the repair page's buttons into calls on whichever repair command is running. The
 * constructor's pointer to the command is not kept: the handlers look the command up through the
 * command manager each time, and stepping and OK do nothing when another command or none is
 * running. Next and Back become key presses for onKeyDown, so page and keyboard step through the
 * same code. registerSheetButtons sets the flag that lets them through and has to run before they
 * have any effect.
 */
#include "editing/rtuiRepairRouteMessageDve.h"
#include "editing/rtuiRepairRouteCmd.h"
#include "log/hostLog.h"
#include "pagedata/routeCommandIds.h"
#include "resources/stringTable.h"
#include "ui/uiBaseCommand.h"
#include "ui/uiBaseView.h"
#include "ui/uiCommandManager.h"
#include "ui/uiModelDoc.h"

#include <cstring>
#include <string>

namespace {

// IsKindOf goes before the cast, so a running command of another class gives null, not a wrongly
// typed pointer.
rtuiRepairRouteCmd_c* runningRepair() {
    uiBaseCommand_c* c = uiCommandManager_c::get().getRunningCommand();
    return c && c->IsKindOf(RUNTIME_CLASS(rtuiRepairRouteCmd_c)) ? static_cast<rtuiRepairRouteCmd_c*>(c) : nullptr;
}

// The command that picks sketch segments for the page; known by its
// run-time class name only.
constexpr const char* kSegmentGetterClass = "uiRouteSkSegmentGetter_c";
}  // namespace

rtuiRepairRouteMessageDve_c::rtuiRepairRouteMessageDve_c(uiModelDoc_c* doc, int messageId, int, int,
                                                         rtuiRepairRouteCmd_c*, int)
    : uiDvePage_c(kTemplate, CString(L"qmlroutingdve"), doc, nullptr), m_messageId(messageId) {
    onAction = [this](uiDvePage_c&, int id) {
        if (!m_stepping) return;
        if (id == static_cast<int>(kNextButton)) doOnNext();
        if (id == static_cast<int>(kBackButton)) doOnBack();
    };
    onClose = [this](uiDvePage_c&, int result) {
        if (result == PAGE_IDOK) doOnOk();
    };
}

rtuiRepairRouteMessageDve_c::~rtuiRepairRouteMessageDve_c() {
    uiBaseCommand_c* c = uiCommandManager_c::get().getRunningCommand();
    // The whole class name must match, so a class derived from the getter is left running.
    if (c && std::strcmp(c->GetRuntimeClass()->m_lpszClassName, kSegmentGetterClass) == 0) c->abort();
}

CString rtuiRepairRouteMessageDve_c::getDefaultTitle() const {
    const std::wstring text = ut_LoadString(kCmdRepairSelectedSegments).str();
    // Only the text after the first line break is the title: "one\ntwo" gives "two", and a text
    // without a break is used whole.
    const size_t nl = text.find(L'\n');
    return CString(nl == std::wstring::npos ? text.c_str() : text.substr(nl + 1).c_str());
}

namespace {
// The sheet's button kinds the page adds, in this order. Kept out of the
// class: an inline static member is a unique symbol, and the loader never
// unloads a library that defines one, so a failed load could not be undone.
constexpr int kSheetButtonKinds[] = {1, 9, 8, 0};
}  // namespace

void rtuiRepairRouteMessageDve_c::registerSheetButtons(uiDveSheetButtonManager_c& manager) {
    for (int kind : kSheetButtonKinds) manager.addButton(kind, nullptr, 0);
    rtuiRepairRouteCmd_c* cmd = runningRepair();
    // The total runs over the problems together: two problems with one candidate each already
    // enable both buttons.
    m_stepping = cmd && cmd->getTotalCandidates() >= 2 ? 1 : 0;
    enableSheetButton(kBackButton, m_stepping);
    enableSheetButton(kNextButton, m_stepping);
    hostLogLine("page " + std::to_string(kTemplate) + " next and back enabled " + std::to_string(m_stepping));
}

int rtuiRepairRouteMessageDve_c::doOnNext() {
    rtuiRepairRouteCmd_c* cmd = runningRepair();
    uiModelDoc_c* doc = getDocument();
    if (cmd && doc && doc->hasActiveBrepView()) cmd->onKeyDown(9, 1, 0);
    return 1;
}

int rtuiRepairRouteMessageDve_c::doOnBack() {
    rtuiRepairRouteCmd_c* cmd = runningRepair();
    uiModelDoc_c* doc = getDocument();
    if (cmd && doc && doc->hasActiveBrepView()) cmd->onKeyDown(rtuiRepairRouteCmd_c::kBackKey, 1, 0);
    return 1;
}

int rtuiRepairRouteMessageDve_c::doOnOk() {
    if (rtuiRepairRouteCmd_c* cmd = runningRepair()) {
        cmd->setEntityChanged(uiBaseCommand_c::kEntityChangedByRepair, 0);
        // Cleared before done, so code that done runs already finds the page marked as not shown.
        cmd->setMessagePageShown(0);
        cmd->done();
    }
    return 0;
}
