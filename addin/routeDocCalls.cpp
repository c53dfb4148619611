#include "addin/routeDocCalls.h"
#include "afx/CObject.h"
#include "routedoc/uiRouteFab.h"

// The add-in reaches the route document only through its table of virtual
// operations: nothing here may need the routing library's symbols (which is
// also why the sanitizer build leaves out its type-information check); the
// kind test goes through the class registry.

namespace {
uiRouteFab_c* asRouteDoc(uiAssemblyDoc_c* doc) {
    static CRuntimeClass* routeClass = nullptr;
    if (!routeClass) routeClass = AfxFindRuntimeClass("uiRouteFab_c");
    if (!doc || !routeClass || !doc->IsKindOf(routeClass)) return nullptr;
    return static_cast<uiRouteFab_c*>(doc);
}
}  // namespace

int routeDocShowHideFixedLengthManipulators(uiAssemblyDoc_c* doc, int show) {
    uiRouteFab_c* route = asRouteDoc(doc);
    if (!route) return 0;
    route->showHideFixedLengthManipulators(show);
    return 1;
}
int routeDocIsDuctingForSketchEntity(uiAssemblyDoc_c* doc) {
    uiRouteFab_c* route = asRouteDoc(doc);
    return route ? route->isDuctingForSketchEntity(nullptr) : 0;
}
int routeDocIsRibbonCableRoute(uiAssemblyDoc_c* doc) {
    uiRouteFab_c* route = asRouteDoc(doc);
    return route ? route->isRibbonCableRoute() : 0;
}
int routeDocIsFixedLengthRoute(uiAssemblyDoc_c* doc) {
    uiRouteFab_c* route = asRouteDoc(doc);
    return route ? route->isFixedLengthRoute() : 0;
}
int routeDocIsSplicePointSelected(uiAssemblyDoc_c* doc) {
    uiRouteFab_c* route = asRouteDoc(doc);
    return route ? route->isSplicePointSelected() : 0;
}
