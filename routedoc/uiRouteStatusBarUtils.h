#pragma once
#include "afx/CString.h"

// The routing prompt in the host's status bar for the length of an
// operation: set with setPrompt, cleared when the object goes. Logged as
// "status prompt <text>" and "status prompt cleared".
class uiRouteStatusBarUtils_c {
public:
    // The two ints are the host's status-bar pane and width.
    uiRouteStatusBarUtils_c(int pane, int width);
    ~uiRouteStatusBarUtils_c();
    uiRouteStatusBarUtils_c(const uiRouteStatusBarUtils_c&) = delete;
    uiRouteStatusBarUtils_c& operator=(const uiRouteStatusBarUtils_c&) = delete;

    void setPrompt(const CString& text);

private:
    bool m_shown = false;
};
