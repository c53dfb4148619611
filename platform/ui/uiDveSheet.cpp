#include "ui/uiDveSheet.h"
#include "log/hostLog.h"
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
}

void uiDveSheet_c::addPage(uiRouteOutputDlg_c* page) {
    if (page) m_pages.push_back(page);
}

void uiDveSheet_c::initDve(int, uiBaseView_c*) {
    hostLogLine("page sheet shown " + std::to_string(m_pages.size()) + " pages");
    if (shown().get() != this) shown().reset(this);
}
