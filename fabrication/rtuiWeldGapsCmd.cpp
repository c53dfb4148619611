/*
 * The constructor has the loader put up the dialog and notes its page by serial number; getPage
 * and iAbort go back from that number to the live page through the document's active view and its
 * frame.
 */
#include "fabrication/rtuiWeldGapsCmd.h"
#include "pagedata/weldGapClosure.h"
#include "ui/dlgLoader.h"
#include "ui/uiBaseView.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelFrame.h"
#include "ui/uiSelectionMan.h"

IMPLEMENT_DYNAMIC(rtuiWeldGapsCmd_c, uiCommand_c)

namespace {
constexpr int kWeldGapPage = 43827;
}

rtuiWeldGapsCmd_c::rtuiWeldGapsCmd_c(uiModelDoc_c* doc) : uiCommand_c(doc, nullptr, 0) {
    dlgLoader_c loader(kWeldGapPage, L"qmlroutingdve", doc, new weldGapClosure_c);
    // With no page m_page stays 0, and getPage answers null.
    if (uiDvePage_c* page = loader.askDialog()) m_page = page->serial();
}

uiDvePage_c* rtuiWeldGapsCmd_c::getPage() const {
    uiModelDoc_c* doc = getDocument();
    uiBaseView_c* view = m_page && doc ? doc->activeBrepView() : nullptr;
    uiModelFrame_c* frame = view ? view->GetParentFrame() : nullptr;
    return frame ? frame->findShownPage(m_page) : nullptr;
}

void rtuiWeldGapsCmd_c::iAbort() {
    // Closing the page may abort the command again: the first abort does it all.
    if (m_aborted) return;
    m_aborted = 1;
    uiDvePage_c* page = getPage();
    if (!page || page->isClosing()) return;
    // getPage found a page, so there is a document here.
    getDocument()->getSelectionMan()->clearManipulators();
    page->close(PAGE_IDCANCEL);
}
