/*
 * Mouse control for the running command: the left button finishes it, as Enter does, and the right
 * button steps on, as Tab does.
 */
#include "editing/uiRouteFabRealignMode.h"
#include "ui/uiBaseCommand.h"
#include "win/messageQueue.h"

IMPLEMENT_DYNAMIC(uiRouteFabRealignMode_c, uiMode_c)

int uiRouteFabRealignMode_c::onLButtonDown(uiBaseView_c*, int, int) {
    if (uiBaseCommand_c* cmd = getCommand()) cmd->done();
    return 1;
}

int uiRouteFabRealignMode_c::onRButtonDown(uiBaseView_c*, int, int) {
    uiBaseCommand_c* cmd = getCommand();
    return cmd ? cmd->onKeyDown(VK_TAB, 1, kMadeUpKey) : 0;
}
