#pragma once
#include "afx/CString.h"

#include <deque>

constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_ICONSTOP = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Message boxes are answered by a script; without one the host behaves as
// in play-back mode: no dialog, the box's default button.
class QMLAPI messageBoxResponder_c {
public:
    static messageBoxResponder_c& get();
    void queueAnswer(int answer) { m_answers.push_back(answer); }
    void clear() { m_answers.clear(); }
    int answer(unsigned style);
    size_t pending() const { return m_answers.size(); }

private:
    std::deque<int> m_answers;
};

// Shows a message; logs "message box <id> style 0x<style> answered <n>: text".
QMLAPI int ui_MessageBox(const CString& text, unsigned style);
QMLAPI int ui_MessageBoxId(int stringId, unsigned style);

// A short notice shown as a tooltip by the cursor: no answer is asked.
// Logs "tooltip <id>: text". The two ints are the host's.
QMLAPI void ui_ToolTipMessageBox(int stringId, int, int);
