// The change-route page (28501): it shows the route of its closure while
// the route sketch is edited. Its OK ends the change-route command that
// keeps it open, its Cancel aborts it; a command that aborts first closes
// the page itself.
#include "editing/rtuiChangeRouteCmd.h"
#include "log/hostLog.h"
#include "pagedata/routeChangeClosure.h"
#include "pagedata/routePageIds.h"
#include "routedoc/uiRouteFab.h"
#include "ui/dlgLoader.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDvePage.h"

#include <string>

namespace {

rtuiChangeRouteCmd_c* changeRouteCommand() {
    for (uiBaseCommand_c* c : uiCommandManager_c::get().runningCommands())
        if (c->IsKindOf(RUNTIME_CLASS(rtuiChangeRouteCmd_c))) return static_cast<rtuiChangeRouteCmd_c*>(c);
    return nullptr;
}

void changeRoutePage(uiDvePage_c& page) {
    auto* c = static_cast<routeChangeClosure_c*>(page.getClosure());
    hostLogLine("page " + std::to_string(kPageChangeRoute) + " change route " +
                (c && c->m_routeDoc && c->m_route ? "of the route document" : "without a route"));
    page.onClose = [](uiDvePage_c&, int result) {
        rtuiChangeRouteCmd_c* cmd = changeRouteCommand();
        if (!cmd) return;
        if (result == PAGE_IDOK) cmd->done();
        else cmd->abort();
    };
    pageRegistry_c::get().answerOrClose(page);
}

}  // namespace

void registerChangeRoutePage(pageRegistry_c& reg) {
    reg.registerBehaviour(kPageChangeRoute, changeRoutePage);
}
