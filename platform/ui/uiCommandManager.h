#pragma once
#include "qmlexport.h"

#include <vector>

class uiBaseCommand_c;
class uiModelDoc_c;

// The host's manager of running commands. A command joins when it runs and
// leaves when it is done or aborted; the newest is the running command.
class QMLAPI uiCommandManager_c {
public:
    static uiCommandManager_c& get();
    uiCommandManager_c(const uiCommandManager_c&) = delete;
    uiCommandManager_c& operator=(const uiCommandManager_c&) = delete;

    // The newest running command, or null.
    uiBaseCommand_c* getRunningCommand() const;
    const std::vector<uiBaseCommand_c*>& runningCommands() const { return m_running; }
    // Aborts the running commands, newest first: all of them when doc is
    // null, else those of that document. flag is the host's abort flag,
    // passed on unchanged. Answers how many were aborted.
    int abortAllRunningCommands(uiModelDoc_c* doc, int flag);
    // Routes a key to the running command (Escape aborts it when it allows).
    int onKeyDown(unsigned key, unsigned repeat, unsigned flags);

    // Called by uiBaseCommand_c only.
    void add(uiBaseCommand_c* cmd);
    void remove(uiBaseCommand_c* cmd);

private:
    uiCommandManager_c() = default;
    ~uiCommandManager_c();
    std::vector<uiBaseCommand_c*> m_running;
};
