#include "routeservices/pageMessageLoop.h"
#include "app/CAmApp.h"
#include "log/hostLog.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelFrame.h"
#include "win/messageQueue.h"

#include <string>

namespace {
uiModelFrame_c* frameOf(uiModelDoc_c* doc) {
    return doc ? doc->activeFrame() : nullptr;
}
}  // namespace

bool stillOpen(const uiModelDoc_c* doc) {
    return am_HasApp() && am_GetApp()->isOpen(doc);
}

int runPageMessageLoop(uiModelDoc_c* doc, int templateId, int* dismissed) {
    uiModelFrame_c* frame = frameOf(doc);
    uiDvePage_c* page = frame ? frame->getActiveDVEDialog() : nullptr;
    if (!page || !page->isShown() || !page->isTemplateByNumber() || page->getTemplateId() != templateId) return 1;
    const unsigned serial = page->serial();
    // The page while it is up; null once it closed or its document went
    // (a message of the loop may close either).
    auto shownPage = [&]() -> uiDvePage_c* {
        if (!stillOpen(doc)) return nullptr;
        uiModelFrame_c* f = frameOf(doc);
        return f ? f->findShownPage(serial) : nullptr;
    };
    // Dismisses the page as Escape does, if it is still up.
    auto escape = [&] {
        if (uiDvePage_c* p = shownPage()) p->onESCHit();
    };
    messageQueue_c& q = messageQueue_c::get();
    const int bound = q.loopBound();
    for (int taken = 0;;) {
        if (!shownPage()) return 1;
        if (bound > 0 && taken >= bound) {
            hostLogLine("nested loop bound reached " + std::to_string(templateId));
            escape();
            return 1;
        }
        MSG m{};
        // Waits for the next message; -1: nothing more will come.
        int got = GetMessageW(&m, nullptr, 0, 0);
        ++taken;
        if (got < 0) {
            // Nobody is left to close the page.
            escape();
            return 1;
        }
        if (got == 0) {
            // The host is quitting: the page goes and the quit message is
            // left for the host's own loop.
            escape();
            PostMessageW(m.hwnd, m.message, m.wParam, m.lParam);
            return 1;
        }
        bool closeCmd = (m.message == WM_SYSCOMMAND || m.message == WM_COMMAND) && m.wParam == SC_CLOSE;
        bool closeBox = m.message == WM_NCLBUTTONDOWN && m.wParam == HTCLOSE;
        if (closeCmd || closeBox) {
            // A window is being closed: the page goes as by Escape and the
            // close goes on to its window.
            if (dismissed) *dismissed = 1;
            escape();
            PostMessageW(m.hwnd, m.message, m.wParam, m.lParam);
            return 1;
        }
        uiDvePage_c* p = shownPage();
        if (!p || !p->PreTranslateMessage(&m)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
    }
}
