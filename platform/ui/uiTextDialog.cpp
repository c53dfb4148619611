/*
 * Keeps the state of a text dialog and logs each request, without creating a window here.
 */
#include "ui/uiTextDialog.h"
#include "log/hostLog.h"

#include <string>

uiTextDialog_c::uiTextDialog_c(const CString& title, const CString& text, int templateId)
    : m_title(title), m_text(text), m_template(templateId) {}

int uiTextDialog_c::createModeless() {
    int lines = 0;
    // Counts line breaks, so three lines with a break after each give 3, and an empty text gives
    // 0.
    for (wchar_t c : m_text.str())
        if (c == L'\n') ++lines;
    m_up = 1;
    hostLogLine("text dialog " + toUtf8(m_title.str()) + ": " + std::to_string(lines) + " lines");
    return 1;
}

void uiTextDialog_c::hideControl(int controlId) {
    m_hidden.push_back(controlId);
    hostLogLine("text dialog control " + std::to_string(controlId) + " hidden");
}
