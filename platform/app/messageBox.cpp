/*
 * Answers message boxes without a dialog: the id form loads its text and hands it to the text
 * form, which asks the shared responder for an answer and logs it. Queued answers are used up in
 * order, one a box; tooltips take none.
 */
#include "app/messageBox.h"
#include "log/hostLog.h"
#include "resources/stringTable.h"

#include <cstdio>
#include <string>

messageBoxResponder_c& messageBoxResponder_c::get() {
    static messageBoxResponder_c r;
    return r;
}

int messageBoxResponder_c::answer(unsigned style) {
    if (!m_answers.empty()) {
        int a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    // The low four bits hold the button set: 0x24, yes/no with the question icon, leaves 4 and
    // answers IDYES.
    switch (style & 0xF) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDYES;
    default: return IDOK;
    }
}

int ui_MessageBox(const CString& text, unsigned style) {
    int a = messageBoxResponder_c::get().answer(style);
    char head[96];
    std::snprintf(head, sizeof head, "message box %d style 0x%02X answered %d: ", stringIdOfText(text), style, a);
    hostLogLine(head + toUtf8(text.str()));
    return a;
}

int ui_MessageBoxId(int stringId, unsigned style) {
    return ui_MessageBox(ut_LoadString(stringId), style);
}

void ui_ToolTipMessageBox(int stringId, int, int) {
    hostLogLine("tooltip " + std::to_string(stringId) + ": " + toUtf8(ut_LoadString(stringId).str()));
}
