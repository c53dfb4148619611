/*
 * Passes a mode's key presses to its command, answering 0 without one.
 */
#include "ui/uiMode.h"
#include "ui/uiBaseCommand.h"

IMPLEMENT_DYNAMIC(uiMode_c, CObject)

int uiMode_c::onKeyDown(unsigned key, unsigned repeat, unsigned flags) {
    return m_cmd ? m_cmd->onKeyDown(key, repeat, flags) : 0;
}
