#include "editing/rtuiChangeRouteCmd.h"
#include "app/CAmApp.h"
#include "log/hostLog.h"
#include "pagedata/routeChangeClosure.h"
#include "pagedata/routePageIds.h"
#include "routedoc/uiRouteFab.h"
#include "ui/CMainFrame.h"
#include "ui/dlgLoader.h"
#include "ui/uiBaseView.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelFrame.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(rtuiChangeRouteCmd_c, uiCommand_c)

namespace {
constexpr unsigned kFinishRouteChanges = 20601;
}  // namespace

rtuiChangeRouteCmd_c::rtuiChangeRouteCmd_c(uiModelDoc_c* document, uiRouteFab_c* route)
    : uiCommand_c(document, nullptr, 0), m_route(route) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    // The page side owns the closure from here on.
    dlgLoader_c loader(kPageChangeRoute, L"qmlroutingdve", top,
                       new routeChangeClosure_c(route ? route->getMoFabricatedRoute() : nullptr, route));
    if (uiDvePage_c* page = loader.askDialog()) m_pageSerial = page->serial();
    m_top = top;
}

rtuiChangeRouteCmd_c::~rtuiChangeRouteCmd_c() {
    // The finishing pass runs after the command is gone, in the document
    // the route is edited in: a command ended because that document closed
    // ends the edit with it, with nothing left to finish.
    const bool topOpen =
        !m_top || !am_HasApp() || std::ranges::find(am_GetApp()->documents(), m_top) != am_GetApp()->documents().end();
    if (AfxGetMainWnd() && topOpen) postCommandToMainWindow(kFinishRouteChanges);
}

uiDvePage_c* rtuiChangeRouteCmd_c::getPage() const {
    uiBaseView_c* view = m_top && m_pageSerial ? m_top->activeBrepView() : nullptr;
    uiModelFrame_c* frame = view ? view->GetParentFrame() : nullptr;
    return frame ? frame->findShownPage(m_pageSerial) : nullptr;
}

int rtuiChangeRouteCmd_c::iRun() {
    if (!m_status.isOk()) done();
    return 1;
}

void rtuiChangeRouteCmd_c::iAbort() {
    if (m_aborting) return;
    m_aborting = true;
    uiDvePage_c* page = getPage();
    if (page && !page->isClosing()) page->close(PAGE_IDCANCEL);
}

void rtuiChangeRouteCmd_c::iDone() {
    CAmApp* app = am_HasApp() ? am_GetApp() : nullptr;
    if (app) app->waitCursor(1);
    if (app) app->waitCursor(-1);
}

utStatus_c rtuiChangeRouteCmd_c::dialogDone(uiDvePage_c*, unsigned) {
    iDone();
    return utStatus_c();
}
