#include "ui/uiModelFrame.h"
#include "log/hostLog.h"
#include "ui/uiBaseView.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"

#include <algorithm>

uiModelFrame_c::~uiModelFrame_c() {
    // The page that is up closes with its frame.
    if (m_active) m_active->close(PAGE_IDCANCEL);
    delete m_active;  // still here only when its close did not let it go
    m_active = nullptr;
    freeClosedPages();
}

void uiModelFrame_c::lockDVE(int lock) {
    m_locked = lock ? 1 : 0;
    hostLogLine(m_locked ? "property page area locked" : "property page area unlocked");
}

uiDvePage_c* uiModelFrame_c::findShownPage(unsigned serial) const {
    return m_active && m_active->serial() == serial && m_active->isShown() ? m_active : nullptr;
}

void uiModelFrame_c::showPage(uiDvePage_c* page) {
    if (!page) return;
    freeClosedPages();
    if (m_active) m_active->close(PAGE_IDCANCEL);
    m_active = page;
    page->setFrame(this);
}

void uiModelFrame_c::resetDVE() {
    hostLogLine("property page area reset");
    if (m_active) m_active->close(PAGE_IDCANCEL);
}

void uiModelFrame_c::pageClosed(uiDvePage_c* page) {
    if (m_active == page) m_active = nullptr;
    // The page may be closing from inside its own window procedure: it is
    // freed later, when the area shows its next page or goes.
    if (std::find(m_closed.begin(), m_closed.end(), page) == m_closed.end()) m_closed.push_back(page);
}

void uiModelFrame_c::freeClosedPages() {
    std::vector<uiDvePage_c*> closed;
    closed.swap(m_closed);
    for (auto* p : closed) delete p;
}

void s_DveInit(void*, uiModelDoc_c* doc) {
    if (!doc) return;
    uiBaseView_c* view = doc->activeBrepView();
    if (uiModelFrame_c* f = view ? view->GetParentFrame() : nullptr) f->resetDVE();
}

int ui_IsParentFrameVisible(const uiModelDoc_c* doc) {
    if (!doc) return 0;
    auto* d = const_cast<uiModelDoc_c*>(doc);
    if (!d->hasActiveBrepView()) return 1;
    uiModelFrame_c* frame = d->activeFrame();
    return frame ? frame->isVisible() : 1;
}
