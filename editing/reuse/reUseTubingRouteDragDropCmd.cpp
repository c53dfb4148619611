#include "editing/reuse/reUseTubingRouteDragDropCmd.h"
#include "app/notBuiltYet.h"

IMPLEMENT_DYNAMIC(reUseTubingRouteDragDropCmd_c, reUseRouteDragDropCmd_c)

int reUseTubingRouteDragDropCmd_c::onDrop(uiBaseView_c* view, unsigned long keyState, const CPoint& point) {
    if (!isDroppingConnector()) return dropRouteAssembly(view, keyState, point);
    return dropConnector(view, keyState, point, 1);
}

int reUseTubingRouteDragDropCmd_c::AddSplinesAndAddDimensionsForRouteSegments(moFabricatedRoute_c*) {
    // Splitting a dropped tube route at its fittings comes with bending.
    notBuiltYet("reUseTubingRouteDragDropCmd_c::AddSplinesAndAddDimensionsForRouteSegments");
    return 0;
}
