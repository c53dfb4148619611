// Stand-in of the page library's splice page (template 16986), which the
// command map's add-splice commands open. It makes one of the three splice
// commands, named by the first word of its scripted answer (then the
// junction name, '-' for none, and the point the person picks), and hands it
// what the page holds: its junction (name, bill-of-materials and
// connector-table flags) through its junction slot, or itself for the
// messages. What the commands tell it (their end, the slot's new junction)
// it logs; closing the page ends a command still running.
#include "app/hostScriptSupport.h"
#include "editing/rtuiSpliceCmd.h"
#include "editing/spliceDragDropCmd.h"
#include "editing/spliceWithoutCompDropCmd.h"
#include "log/hostLog.h"
#include "pagedata/routePageIds.h"
#include "routing/moJunction.h"
#include "ui/dlgLoader.h"
#include "ui/uiBaseView.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSketchCommand.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRunAnswer = 2001;
// The routing library of the stand-in host.
constexpr const wchar_t* kLibrary = L"C:\\library\\";

void say(const std::string& text) {
    hostLogLine("page " + std::to_string(kPageSplice) + " " + text);
}

struct splicePage_s {
    // The page's own junction: the name and flags a placed splice takes.
    moJunction_c own{-1, CString(L"SP1")};
    moJunction_c* slot = &own;
    uiBaseCommand_c* cmd = nullptr;
    std::vector<CString> words;
    uiBaseCommand_c* live() const {
        for (uiBaseCommand_c* c : uiCommandManager_c::get().runningCommands())
            if (c == cmd) return cmd;
        return nullptr;
    }
};

// The person picks the point in the active view for the command: a press
// and a release there (the command may end itself with the press).
void pickAt(uiDvePage_c& page, splicePage_s& state, const mgPoint_c& at) {
    uiBaseCommand_c* running = state.live();
    uiModelDoc_c* doc = page.getDocument();
    uiBaseView_c* view = doc ? doc->activeBrepView() : nullptr;
    if (running && running->IsKindOf(RUNTIME_CLASS(spliceDragDropCmd_c))) {
        if (view) view->setCursorHit(&at);
        static_cast<spliceDragDropCmd_c*>(running)->onDrop(view, 0, CPoint());
        return;
    }
    if (!running || !running->IsKindOf(RUNTIME_CLASS(uiSketchCommand_c))) return;
    auto* cmd = static_cast<uiSketchCommand_c*>(running);
    const int answer = cmd->pressAt(view, at);
    say("picked " + toUtf8(state.words[2].str()) + " " + toUtf8(state.words[3].str()) + " " +
        toUtf8(state.words[4].str()) + " answered " + std::to_string(answer));
    if (answer && state.live() == cmd) cmd->releaseAt(view, at);
}

// splice|without|drop [NAME [X Y Z]]: the command, the junction name, and
// the point the person then picks for it (the page closes with OK after).
void runWords(uiDvePage_c& page, splicePage_s& state) {
    if (state.words.empty()) return;
    const std::string what = toUtf8(state.words[0].str());
    const CString name = state.words.size() > 1 && state.words[1] != CString(L"-") ? state.words[1] : CString();
    if (!name.IsEmpty()) {
        state.own.setName(name);
        state.own.setJPName(name);
    }
    uiModelDoc_c* doc = page.getDocument();
    uiBaseCommand_c* cmd = nullptr;
    if (what == "splice") {
        auto* c = new rtuiSpliceCmd_c(doc, CString(), &state.slot);
        // The command names the part within the routing library.
        c->setSpliceCompPath(CString(kLibrary) + c->getSpliceCompPath());
        cmd = c;
    } else if (what == "without") {
        cmd = new spliceWithoutCompDropCmd_c(doc, name, &page);
    } else if (what == "drop") {
        auto* c = new spliceDragDropCmd_c(doc, CString(), &page);
        c->setSpliceCompPath(CString(kLibrary) + L"electrical\\splice\\Splice.qmlprt");
        if (!name.IsEmpty()) c->setCompRefName(name);
        cmd = c;
    } else {
        say("does not know " + what);
        return;
    }
    say("runs " + std::string(cmd->GetRuntimeClass()->m_lpszClassName));
    state.cmd = cmd;
    // A refused run frees the command.
    if (!cmd->run()) {
        state.cmd = nullptr;
        say("command refused");
        return;
    }
    if (state.words.size() != 5) return;
    // The place picked is a point of the model, read as a script's numbers.
    double xyz[3];
    for (int k = 0; k < 3; ++k)
        if (!scriptNumber(toUtf8(state.words[2 + k].str()), &xyz[k])) {
            say("cannot pick at " + toUtf8(state.words[2].str()) + " " + toUtf8(state.words[3].str()) + " " +
                toUtf8(state.words[4].str()));
            page.close(PAGE_IDCANCEL);
            return;
        }
    pickAt(page, state, mgPoint_c(xyz[0], xyz[1], xyz[2]));
    page.close(PAGE_IDOK);
}

}  // namespace

void splicePage(uiDvePage_c& page) {
    auto state = std::make_shared<splicePage_s>();
    page.onCommandEnded = [state](uiDvePage_c&, CObject* command) {
        say(std::string("command ended ") + (command ? command->GetRuntimeClass()->m_lpszClassName : "(none)"));
        if (state->slot && state->slot != &state->own)
            say("junction " + toUtf8(state->slot->name().str()) + " splice " +
                std::to_string(state->slot->isSplicePoint() ? 1 : 0));
        state->cmd = nullptr;
    };
    page.onAction = [state](uiDvePage_c& p, int action) {
        if (action == kRunAnswer) runWords(p, *state);
    };
    page.onClose = [state](uiDvePage_c&, int result) {
        uiBaseCommand_c* cmd = state->live();
        if (!cmd) return;
        // OK finishes what the command made; Cancel abandons it.
        if (result == PAGE_IDOK) cmd->done();
        else cmd->abort();
    };
    pageAnswer_s a;
    if (!pageRegistry_c::get().takeAnswer(kPageSplice, &a)) {
        page.close(PAGE_IDOK);
        return;
    }
    if (a.kind == pageAnswer_s::pick) {
        state->words = a.names;
        PostMessageW(&page, WM_PAGE_ACTION, kRunAnswer, 0);
        return;
    }
    pageRegistry_c::postAnswer(page, a);
}
