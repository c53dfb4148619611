#include "addin/routeDocCalls.h"
#include "app/notBuiltYet.h"

// The route document lands with its own work; until then these answer the
// refusal value through the shared helper.
int routeDocShowHideFixedLengthManipulators(uiAssemblyDoc_c*, int) {
    return notBuiltYet("uiRouteFab_c::showHideFixedLengthManipulators");
}
int routeDocIsDuctingForSketchEntity(uiAssemblyDoc_c*) { return notBuiltYet("uiRouteFab_c::isDuctingForSketchEntity"); }
int routeDocIsRibbonCableRoute(uiAssemblyDoc_c*) { return notBuiltYet("uiRouteFab_c::isRibbonCableRoute"); }
int routeDocIsFixedLengthRoute(uiAssemblyDoc_c*) { return notBuiltYet("uiRouteFab_c::isFixedLengthRoute"); }
int routeDocIsSplicePointSelected(uiAssemblyDoc_c*) { return notBuiltYet("uiRouteFab_c::isSplicePointSelected"); }
int getSketchEditedRouteType(uiAssemblyDoc_c* doc) {
    // No route sketch can be edited before the route document exists.
    (void)doc;
    return -1;
}
