#include "ui/uiCommandKeeper.h"
#include "ui/uiBaseCommand.h"

uiCommandKeeper_c::uiCommandKeeper_c(uiBaseCommand_c* cmd) : m_cmd(cmd && !cmd->m_ended ? cmd : nullptr) {
    if (m_cmd) ++m_cmd->m_hookDepth;
}

uiCommandKeeper_c::~uiCommandKeeper_c() {
    // Frees the command when it ended while kept.
    if (m_cmd) m_cmd->leaveHook(0);
}
