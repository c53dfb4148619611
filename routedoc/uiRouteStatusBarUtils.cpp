/*
 * Writes a routing prompt to the host log, and on destruction logs its clearing if one was set.
 */
#include "routedoc/uiRouteStatusBarUtils.h"
#include "log/hostLog.h"

uiRouteStatusBarUtils_c::uiRouteStatusBarUtils_c(int, int) {}

uiRouteStatusBarUtils_c::~uiRouteStatusBarUtils_c() {
    if (m_shown) hostLogLine("status prompt cleared");
}

void uiRouteStatusBarUtils_c::setPrompt(const CString& text) {
    m_shown = true;
    hostLogLine("status prompt " + toUtf8(text.str()));
}
