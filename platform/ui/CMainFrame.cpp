#include "ui/CMainFrame.h"
#include "app/CAmApp.h"
#include "log/hostLog.h"
#include "ui/uiModelDoc.h"
#include <string>

LRESULT CMainFrame::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != WM_COMMAND) return CWnd::WindowProc(msg, wp, lp);
    auto id = static_cast<unsigned>(wp & 0xFFFF);
    uiModelDoc_c* doc = am_GetApp()->activeRecipeDoc();
    if (doc && doc->routeCommand(id)) return 1;
    hostLogLine("command not handled " + std::to_string(id));
    return 0;
}

void CMainFrame::ShowHelpContext(const CString& helpFile, unsigned context) {
    hostLogLine("help shown " + toUtf8(helpFile.str()) + " context " + std::to_string(context));
}

CMainFrame* ui_GetMainFrame() { return am_HasApp() ? am_GetApp()->mainFrame() : nullptr; }
CWnd* AfxGetMainWnd() { return ui_GetMainFrame(); }

int postCommandToMainWindow(unsigned id) {
    CWnd* w = AfxGetMainWnd();
    return w ? PostMessageW(w, WM_COMMAND, static_cast<WPARAM>(id), 0) : 0;
}
