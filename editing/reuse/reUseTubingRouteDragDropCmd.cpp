/*
 * Passes each drop to the inherited connector or assembly handler, with 1 as the last argument for
 * both.
 */
#include "editing/reuse/reUseTubingRouteDragDropCmd.h"

IMPLEMENT_DYNAMIC(reUseTubingRouteDragDropCmd_c, reUseRouteDragDropCmd_c)

int reUseTubingRouteDragDropCmd_c::onDrop(uiBaseView_c* view, unsigned long keyState, const CPoint& point) {
    if (!isDroppingConnector()) return dropRouteAssembly(view, keyState, point, 1);
    return dropConnector(view, keyState, point, 1);
}
