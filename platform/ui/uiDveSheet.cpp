/*
 * Holds the sheet shown last and hands host pages to their documents' frames. Pages queue up
 * through addPage until initDve empties the host queue and makes the sheet the shown one, deleting
 * its predecessor. Route pages stay with the sheet until its destructor.
 */
#include "ui/uiDveSheet.h"
#include "log/hostLog.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelFrame.h"
#include "ui/uiRouteOutputDlg.h"

#include <string>

namespace {
std::unique_ptr<uiDveSheet_c>& shown() {
    static std::unique_ptr<uiDveSheet_c> s;
    return s;
}
}  // namespace

uiDveSheet_c* uiDveSheet_c::getNewSheet(void*) {
    return new uiDveSheet_c;
}
uiDveSheet_c* uiDveSheet_c::shownSheet() {
    return shown().get();
}

uiDveSheet_c::~uiDveSheet_c() {
    for (auto* p : m_pages) delete p;
    for (auto* p : m_hostPages) delete p;
}

void uiDveSheet_c::addPage(uiRouteOutputDlg_c* page) {
    if (page) m_pages.push_back(page);
}

void uiDveSheet_c::initDve(int, uiBaseView_c*) {
    hostLogLine("page sheet shown " + std::to_string(m_pages.size() + m_hostPages.size()) + " pages");
    // The host pages go to their documents' page areas, which own them.
    for (uiDvePage_c* page : m_hostPages) {
        // With no document or no active frame nobody can take the page over, so it is deleted.
        uiModelFrame_c* frame = page->getDocument() ? page->getDocument()->activeFrame() : nullptr;
        if (!frame) {
            delete page;
            continue;
        }
        hostLogLine("page opened " + std::to_string(page->getTemplateId()) + " host");
        frame->showPage(page);
    }
    // Each pointer is now handed over or deleted; left in the list, the destructor would delete it
    // again.
    m_hostPages.clear();
    // Showing the same sheet again skips reset, which would delete this very object.
    if (shown().get() != this) shown().reset(this);
}

void uiDveSheet_c::addPage(uiDvePage_c* page) {
    if (page) m_hostPages.push_back(page);
}

uiDveSheet_c* uiDveSheet_c::getNewSheet(uiModelDoc_c* doc, uiDvePage_c* page, void*, int, int) {
    if (!doc || !page || !doc->activeFrame()) return nullptr;
    auto* sheet = new uiDveSheet_c;
    sheet->addPage(page);
    sheet->initDve(0, nullptr);
    return sheet;
}
