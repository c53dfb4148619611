#include "autoroute/rtuiARConversionMode.h"
#include "autoroute/rtuiARConversionCmd.h"
#include "win/messageQueue.h"

IMPLEMENT_DYNAMIC(rtuiARConversionMode_c, uiMode_c)

namespace {
// Keys that a mode makes up carry this flags value.
constexpr unsigned kMadeUpKeyFlags = 9999;

rtuiARConversionCmd_c* autoRouteCommand(uiBaseCommand_c* cmd) {
    return cmd && cmd->IsKindOf(RUNTIME_CLASS(rtuiARConversionCmd_c)) ? static_cast<rtuiARConversionCmd_c*>(cmd)
                                                                        : nullptr;
}
}  // namespace

int rtuiARConversionMode_c::onMouseMove(uiBaseView_c* view, int x, int y) { return uiMode_c::onMouseMove(view, x, y); }

int rtuiARConversionMode_c::onLButtonDown(uiBaseView_c* view, int x, int y) {
    rtuiARConversionCmd_c* cmd = autoRouteCommand(getCommand());
    if (!cmd) return uiMode_c::onLButtonDown(view, x, y);
    // A click accepts the route on offer. Accepting may end the command, and
    // this mode with it: nothing of the mode is touched afterwards.
    cmd->setState(0);
    cmd->setCommandState(0);
    cmd->onOk();
    return 1;
}

int rtuiARConversionMode_c::onRButtonDown(uiBaseView_c* view, int x, int y) {
    m_lastRightView = view;
    m_lastRightX = x;
    m_lastRightY = y;
    rtuiARConversionCmd_c* cmd = autoRouteCommand(getCommand());
    if (!cmd || cmd->isIdle()) return uiMode_c::onRButtonDown(view, x, y);
    // While a result waits, a right click asks for the next alternative.
    return cmd->onKeyDown(VK_TAB, 1, kMadeUpKeyFlags);
}
