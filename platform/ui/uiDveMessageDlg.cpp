/*
 * Keeps a set of the live message pages, entered on construction and left on destruction, so a
 * plain page pointer can be asked whether it is one.
 */
#include "ui/uiDveMessageDlg.h"
#include "log/hostLog.h"
#include "resources/stringTable.h"

#include <set>
#include <string>

namespace {
std::set<const uiDvePage_c*>& messagePages() {
    static std::set<const uiDvePage_c*> pages;
    return pages;
}
}  // namespace

uiDveMessageDlg_c::uiDveMessageDlg_c(uiModelDoc_c* doc, int stringId, int, int, void*, int)
    : uiDvePage_c(stringId, L"host", doc, nullptr) {
    messagePages().insert(this);
}

uiDveMessageDlg_c::~uiDveMessageDlg_c() {
    // Left in the set, the address could make a later page of another kind pass for a message
    // page.
    messagePages().erase(this);
}

// The pointer is only looked up, not followed; null answers 0.
int uiDveMessageDlg_c::isMessagePage(const uiDvePage_c* page) {
    return page && messagePages().count(page) ? 1 : 0;
}

uiRotateClipDlg_c::uiRotateClipDlg_c(uiModelDoc_c* doc, int mode)
    : uiDvePage_c(kTemplateId, L"host", doc, nullptr), m_mode(mode) {}

void uiDvePage_c::setMessageString(const CString& text, int state) {
    m_message = text;
    m_messageState = state;
    // An id of 0 makes the log show the text itself.
    int id = stringIdOfText(text);
    hostLogLine("page " + std::to_string(getTemplateId()) + " message " +
                (id ? std::to_string(id) : toUtf8(text.str())) + " state " + std::to_string(state));
}
