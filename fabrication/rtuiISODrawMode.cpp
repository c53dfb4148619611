/*
 * Passes key presses from the mode to its command, or reports 0 without one.
 */
#include "fabrication/rtuiISODrawMode.h"
#include "ui/uiBaseCommand.h"

IMPLEMENT_DYNAMIC(rtuiISODrawMode_c, uiMode_c)

int rtuiISODrawMode_c::onKeyDown(unsigned key, unsigned repeat, unsigned flags) {
    uiBaseCommand_c* cmd = getCommand();
    return cmd ? cmd->onKeyDown(key, repeat, flags) : 0;
}
