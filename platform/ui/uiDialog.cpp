/*
 * Keeps a list of the live dialogs, which the constructor and destructor maintain, so that a shown
 * dialog can be found by its template, and logs each step of a dialog's life.
 */
#include "ui/uiDialog.h"
#include "log/hostLog.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<uiDialog_c*>& liveDialogs() {
    static std::vector<uiDialog_c*> live;
    return live;
}
}  // namespace

uiDialog_c::uiDialog_c(int templateId) : su_CDialog(templateId) {
    liveDialogs().push_back(this);
}

uiDialog_c::~uiDialog_c() {
    std::erase(liveDialogs(), this);
}

uiDialog_c* uiDialog_c::findShown(int templateId) {
    const auto& live = liveDialogs();
    // Searched from the back, so when two shown dialogs share a template the one constructed last
    // wins.
    auto it = std::find_if(live.rbegin(), live.rend(),
                           [&](const uiDialog_c* d) { return d->getTemplateId() == templateId && d->m_shown; });
    return it == live.rend() ? nullptr : *it;
}

int uiDialog_c::Create() {
    hostLogLine("dialog created " + std::to_string(getTemplateId()));
    return OnInitDialog();
}

void uiDialog_c::ShowWindow() {
    m_shown = 1;
    hostLogLine("dialog shown " + std::to_string(getTemplateId()));
}

void uiDialog_c::saveAtLastLocationAndSize() {
    hostLogLine("dialog location saved " + std::to_string(getTemplateId()));
}
