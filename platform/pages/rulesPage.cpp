// The rules page (47216): it shows the routing rules of the component
// being dropped as rows of choices, has the rules display narrow them to
// the route at the drop point, and lets it be aborted. Its OK ends the
// rules display, its Cancel aborts it.
#include "editing/routingXmlRulesDisplaycmd.h"
#include "log/hostLog.h"
#include "pagedata/routePageIds.h"
#include "ui/dlgLoader.h"
#include "ui/suRulesLayoutArray.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDvePage.h"

#include <string>

namespace {

routingXmlRulesDisplaycmd* rulesCommand() {
    for (uiBaseCommand_c* c : uiCommandManager_c::get().runningCommands())
        if (c->IsKindOf(RUNTIME_CLASS(routingXmlRulesDisplaycmd))) return static_cast<routingXmlRulesDisplaycmd*>(c);
    return nullptr;
}

void logRows(const char* what, const suRulesLayoutArray_c& rows) {
    for (int i = 0; i < rows.GetSize(); ++i) {
        const suRulesLayoutArray_c::row_s* row = rows.GetAt(i);
        std::string line = "page " + std::to_string(kPageRules) + " " + what + " row " + std::to_string(i) + ":";
        for (size_t c = 0; row && c < row->choices.size(); ++c)
            line += (c ? " | " : " ") + toUtf8(row->choices[c].str());
        if (row && !row->selected.IsEmpty()) line += "; selected " + toUtf8(row->selected.str());
        hostLogLine(line);
    }
}

void rulesPage(uiDvePage_c& page) {
    routingXmlRulesDisplaycmd* cmd = rulesCommand();
    suRulesLayoutArray_c rows;
    CString text;
    std::string why;
    if (!cmd) {
        hostLogLine("page " + std::to_string(kPageRules) + " without a rules display");
    } else if (!cmd->readDroppedRules(&rows, &text, &why)) {
        hostLogLine("page " + std::to_string(kPageRules) + " shows no rules: " + why);
    } else {
        hostLogLine("page " + std::to_string(kPageRules) + " rules of " + toUtf8(text.str()));
        logRows("shown", rows);
        cmd->setAbortable(1);
        cmd->ManipulateList(rows, text);
        logRows("narrowed", rows);
    }
    page.onClose = [](uiDvePage_c&, int result) {
        routingXmlRulesDisplaycmd* running = rulesCommand();
        if (!running) return;
        if (result == PAGE_IDOK) running->done();
        else running->abort();
    };
    pageRegistry_c::get().answerOrClose(page);
}

}  // namespace

void registerRulesPage(pageRegistry_c& reg) {
    reg.registerBehaviour(kPageRules, rulesPage);
}
