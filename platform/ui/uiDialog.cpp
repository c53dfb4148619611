#include "ui/uiDialog.h"
#include "log/hostLog.h"

int uiDialog_c::Create() {
    hostLogLine("dialog created " + std::to_string(m_templateId));
    return OnInitDialog();
}

void uiDialog_c::ShowWindow() {
    m_shown = 1;
    hostLogLine("dialog shown " + std::to_string(m_templateId));
}

void uiDialog_c::saveAtLastLocationAndSize() {
    hostLogLine("dialog location saved " + std::to_string(m_templateId));
}
