// Stand-in of the page library's splice page (template 16986), which the
// command map's add-splice commands open. It makes one of the three splice
// commands, named by the first word of its scripted answer, and hands it
// what the page holds: its junction (name, bill-of-materials and
// connector-table flags) through its junction slot, or itself for the
// messages. What the commands tell it (their end, the slot's new junction)
// it logs; closing the page ends a command still running.
#include "editing/rtuiSpliceCmd.h"
#include "editing/spliceDragDropCmd.h"
#include "editing/spliceWithoutCompDropCmd.h"
#include "log/hostLog.h"
#include "routing/moJunction.h"
#include "ui/dlgLoader.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDvePage.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kTemplate = 16986;
constexpr int kRunAnswer = 2001;

void say(const std::string& text) {
    hostLogLine("page " + std::to_string(kTemplate) + " " + text);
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

// splice [NAME] | without [NAME] | drop [NAME]
void runWords(uiDvePage_c& page, splicePage_s& state) {
    if (state.words.empty()) return;
    const std::string what = toUtf8(state.words[0].str());
    const CString name = state.words.size() > 1 ? state.words[1] : CString();
    if (!name.IsEmpty()) {
        state.own.setName(name);
        state.own.setJPName(name);
    }
    uiModelDoc_c* doc = page.getDocument();
    uiBaseCommand_c* cmd = nullptr;
    if (what == "splice") {
        cmd = new rtuiSpliceCmd_c(doc, CString(), &state.slot);
    } else if (what == "without") {
        cmd = new spliceWithoutCompDropCmd_c(doc, name, &page);
    } else if (what == "drop") {
        auto* c = new spliceDragDropCmd_c(doc, CString(), &page);
        c->setSpliceCompPath(L"electrical\\splice\\Splice.qmlprt");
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
    }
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
    if (!pageRegistry_c::get().takeAnswer(kTemplate, &a)) {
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
