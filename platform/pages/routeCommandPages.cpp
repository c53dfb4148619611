// Pages of the page library that the route commands open: each logs what it
// reads from its closure and then does what the script or test queued for
// its template (done at once without an answer).
#include "log/hostLog.h"
#include "pagedata/createSimpleRouteClosure.h"
#include "pagedata/dveRoutingClosure.h"
#include "ui/dlgLoader.h"
#include "ui/uiDvePage.h"

#include <string>

namespace {
void say(const uiDvePage_c& page, const std::string& text) {
    hostLogLine("page " + std::to_string(page.getTemplateId()) + " " + text);
}

void answerOrClose(uiDvePage_c& page) {
    pageRegistry_c::get().answerOrClose(page);
}

std::string choicesOf(const dveRoutingClosure_c& c) {
    std::string s;
    for (int i = 0; i < c.m_choiceCount; ++i) s += (i ? " " : "") + std::to_string(c.m_choiceList[i]);
    return s.empty() ? "none" : s;
}

// The end-view page (9829) and the routing options and connection-point
// pages (28516, 27107, 9849: no closure).
void plainPage(uiDvePage_c& page) {
    // Only the end-view page is given a closure: a routing closure.
    if (auto* c = page.getTemplateId() == 9829 ? static_cast<dveRoutingClosure_c*>(page.getClosure()) : nullptr)
        say(page, "routing closure route type " + std::to_string(c->m_routeType) + " modes " +
                      std::to_string(c->m_pageMode1) + " " + std::to_string(c->m_pageMode2));
    else if (!page.getClosure()) say(page, "without closure");
    answerOrClose(page);
}

}  // namespace

// The new-route page (14520) with a plain routing closure.
void newRoutePage(uiDvePage_c& page) {
    if (auto* c = static_cast<dveRoutingClosure_c*>(page.getClosure()))
        say(page, "new route type " + std::to_string(c->m_routeType) + " choices " + choicesOf(*c) + " modes " +
                      std::to_string(c->m_pageMode1) + " " + std::to_string(c->m_pageMode2));
    answerOrClose(page);
}

// The simple-route page (54808) opened by the simple-route command: it keeps
// the closure as long as it stays up.
void simpleRouteCommandPage(uiDvePage_c& page) {
    if (auto* c = static_cast<createSimpleRouteClosure_c*>(page.getClosure()))
        hostLog_c::get().addW(L"page 54808 simple route for \"" + c->m_documentName.str() + L"\" controller " +
                              (c->m_routeApp ? L"given" : L"none") + L" route type " + std::to_wstring(c->m_routeType));
    answerOrClose(page);
}

void registerRouteCommandPages(pageRegistry_c& reg) {
    for (int id : {9829, 28516, 27107, 9849}) reg.registerBehaviour(id, plainPage);
}
