#pragma once
#include "afx/CString.h"
#include "win/messageQueue.h"

// The host's main frame: command messages go to the active document's
// command routing.
class QMLAPI CMainFrame : public CWnd {
public:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void ShowHelpContext(const CString& helpFile, unsigned context);
};
QMLAPI CMainFrame* ui_GetMainFrame();
// Main window of the current thread; null once the host has shut its frame.
QMLAPI CWnd* AfxGetMainWnd();
// Posts a command id to the main window (0 when the host has none).
QMLAPI int postCommandToMainWindow(unsigned id);
