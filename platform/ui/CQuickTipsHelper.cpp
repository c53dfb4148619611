/*
 * Records whether a quick tip is up and which mode is set, and logs each change. Callers share one
 * object and must expect null from get while tips are off.
 */
#include "ui/CQuickTipsHelper.h"
#include "log/hostLog.h"
#include "resources/stringTable.h"

#include <cstdio>
#include <string>

namespace {
bool g_enabled = true;
}

CQuickTipsHelper* CQuickTipsHelper::get() {
    static CQuickTipsHelper h;
    // Switching off only hides the object, so its mode and shown flag survive.
    return g_enabled ? &h : nullptr;
}

void CQuickTipsHelper::setEnabled(bool on) {
    g_enabled = on;
}

void CQuickTipsHelper::showScreenQuickTip(int, int, const CString&, const CString& text, CObject*, int, void*, void*,
                                          int) {
    int id = stringIdOfText(text);
    m_shown = true;
    hostLogLine("quick tip shown " + (id ? std::to_string(id) : toUtf8(text.str())));
}

void CQuickTipsHelper::hideQuickTip(int) {
    m_shown = false;
    hostLogLine("quick tip hidden");
}

void CQuickTipsHelper::setQuickTipMode(unsigned mode) {
    m_mode = mode;
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%X", mode);
    hostLogLine(std::string("quick tip mode ") + buf);
}
