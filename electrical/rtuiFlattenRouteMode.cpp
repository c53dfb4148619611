/*
 * Passes key presses from the mode on to its command, returning 0 when there is no command.
 */
#include "electrical/rtuiFlattenRouteMode.h"
#include "ui/uiBaseCommand.h"

IMPLEMENT_DYNAMIC(rtuiFlattenRouteMode_c, uiMode_c)

rtuiFlattenRouteMode_c::~rtuiFlattenRouteMode_c() = default;

int rtuiFlattenRouteMode_c::onKeyDown(unsigned key, unsigned repeat, unsigned flags) {
    uiBaseCommand_c* cmd = getCommand();
    return cmd ? cmd->onKeyDown(key, repeat, flags) : 0;
}
