/*
 * Appends route commands to one static list and writes their values to the host log. Entries
 * outlast the application object.
 */
#include "app/suEventLog.h"
#include "app/CAmApp.h"
#include "log/hostLog.h"
#include "ui/uiDocDrawMan.h"

suEventLog_c* suEventLog_c::ofApp() {
    static suEventLog_c log;
    return am_HasApp() ? &log : nullptr;
}

void suEventLog_c::logRoutingCommandData(int type, int value, int extra) {
    m_entries.push_back({type, value, extra, uiDocDrawMan_c::isRenderingSuspended()});
    hostLogLine("routing event " + std::to_string(value));
}
