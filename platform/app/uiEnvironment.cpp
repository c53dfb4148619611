/*
 * Keeps the host's preferences in maps by numeric id, one map for each value type, so one id can
 * hold a bool and an int that do not touch each other. The single instance is made on first use,
 * and its constructor runs reset to load the defaults. Reads through getBOOL, getInt and getString
 * each write a log line, so calling them changes the log of a run.
 */
#include "app/uiEnvironment.h"
#include "log/hostLog.h"
#include "ui/CQuickTipsHelper.h"
#include "ui/uiDocManager.h"

#include <string>

uiEnvironment_c* uiEnvironment_c::get() {
    static uiEnvironment_c e;
    return &e;
}

void uiEnvironment_c::reset() {
    m_bools.clear();
    m_ints.clear();
    m_strings.clear();
    m_session.clear();
    m_guidelinesShown = 0;
    m_drawingFlag = 0;
    m_libFeatWnd = 0;
    m_updateSwitch = 0;
    m_routeTubeName = CString();
    m_routeConduitName = CString();
    m_mbRadCheck = 0;
    m_routeLibPath2 = CString();
    m_tipsRouting = 1;
    m_tipsAssembly = 0;
    m_guideWindowType = 8;
    m_libraryPaneForRoute = 0;
    m_searchRules.clear();
    // Host defaults that differ from off: command groups allowed, route error
    // callouts and automatic route error callouts shown.
    m_bools[prefCommandGroups] = 1;
    // The maps were emptied above, so a preference without a line here reads as 0 or as an empty
    // string.
    m_bools[prefRouteErrorCallouts] = 1;
    m_bools[prefAutoRouteErrorCallouts] = 1;
    m_strings[prefRoutePipeName] = L"piping\\pipes\\pipe ASME B36.10M.qmlprt";
    m_strings[prefRouteElbowPath] = L"piping\\elbows";
    m_strings[prefRouteCouplingPath] = L"piping\\couplings";
    m_strings[prefElbowFileFilter] = L"Elbow Parts (*.qmlprt)|*.qmlprt";
}

int uiEnvironment_c::getBOOL(int id) {
    auto it = m_bools.find(id);
    // Looked up with find, so that reading an unset id does not add an entry.
    int v = it == m_bools.end() ? 0 : it->second;
    hostLogLine("preference read " + std::to_string(id) + " = " + std::to_string(v));
    return v;
}

int uiEnvironment_c::getInt(int id) {
    auto it = m_ints.find(id);
    int v = it == m_ints.end() ? 0 : it->second;
    hostLogLine("preference read " + std::to_string(id) + " = " + std::to_string(v));
    return v;
}

CString uiEnvironment_c::getString(int id) {
    auto it = m_strings.find(id);
    CString v = it == m_strings.end() ? CString() : it->second;
    hostLogLine("preference read " + std::to_string(id) + " = \"" + toUtf8(v.str()) + "\"");
    return v;
}

void uiEnvironment_c::setQuickTipMode(unsigned mode) {
    // Without a tips object the mode is dropped, as no copy is kept here.
    if (CQuickTipsHelper* tips = CQuickTipsHelper::get()) tips->setQuickTipMode(mode);
}

// One shared object for the whole run; callers must not delete it.
SearchRules_c* uiEnvironment_c::getFolderSearchRules() {
    static SearchRules_c rules;
    return &rules;
}
