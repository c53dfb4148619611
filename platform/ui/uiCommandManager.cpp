/*
 * Keeps the running commands in the order they were added, the newest at the back, and sends keys
 * to that one. The list holds bare pointers: commands are added and removed from outside, and the
 * manager frees those still listed only when it is itself destroyed at exit.
 */
#include "ui/uiCommandManager.h"
#include "log/hostLog.h"
#include "ui/uiBaseCommand.h"
#include "win/messageQueue.h"

#include <algorithm>
#include <string>

uiCommandManager_c& uiCommandManager_c::get() {
    static uiCommandManager_c m;
    return m;
}

uiCommandManager_c::~uiCommandManager_c() {
    // Commands still running at exit: their documents are gone, so they are
    // only freed, not ended.
    std::vector<uiBaseCommand_c*> left;
    // Emptied before the deletes, so a destructor that calls remove does not change the list being
    // walked.
    left.swap(m_running);
    for (auto* c : left) delete c;
}

uiBaseCommand_c* uiCommandManager_c::getRunningCommand() const {
    return m_running.empty() ? nullptr : m_running.back();
}

void uiCommandManager_c::add(uiBaseCommand_c* cmd) {
    if (cmd && std::find(m_running.begin(), m_running.end(), cmd) == m_running.end()) m_running.push_back(cmd);
}

void uiCommandManager_c::remove(uiBaseCommand_c* cmd) {
    m_running.erase(std::remove(m_running.begin(), m_running.end(), cmd), m_running.end());
}

int uiCommandManager_c::abortAllRunningCommands(uiModelDoc_c* doc, int flag) {
    if (!doc) hostLogLine("running commands aborted");
    int n = 0;
    // An aborted command may end or start others: take the newest each time.
    for (size_t guard = m_running.size() + 16; guard > 0; --guard) {
        // Searched afresh each round, since abort may change m_running. The guard ends the loop if
        // commands keep starting others: with 3 running at first, at most 19 are aborted.
        uiBaseCommand_c* victim = nullptr;
        for (auto it = m_running.rbegin(); it != m_running.rend(); ++it)
            if (!doc || (*it)->getDocument() == doc) {
                victim = *it;
                break;
            }
        if (!victim) break;
        victim->abort();
        ++n;
    }
    return n;
}

int uiCommandManager_c::onKeyDown(unsigned key, unsigned repeat, unsigned flags) {
    uiBaseCommand_c* c = getRunningCommand();
    if (!c) return 0;
    if (key == VK_ESCAPE) return c->onEscape();
    return c->onKeyDown(key, repeat, flags);
}
