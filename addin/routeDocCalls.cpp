#include "addin/routeDocCalls.h"
#include "afx/CObject.h"
#include "routedoc/uiRouteFab.h"

// The add-in reaches the route document only through its table of virtual
// operations: nothing here may need the routing library's symbols. The
// sanitizer's check of a call's dynamic type would need the routing class's
// type information, which lives in the routing library; the kind test
// through the class registry makes that check here instead.
#if defined(__clang__) || defined(__GNUC__)
#define QML_NO_VPTR_CHECK __attribute__((no_sanitize("vptr")))
#else
#define QML_NO_VPTR_CHECK
#endif

namespace {
QML_NO_VPTR_CHECK uiRouteFab_c* asRouteDoc(uiAssemblyDoc_c* doc) {
    static CRuntimeClass* routeClass = nullptr;
    if (!routeClass) routeClass = AfxFindRuntimeClass("uiRouteFab_c");
    if (!doc || !routeClass || !doc->IsKindOf(routeClass)) return nullptr;
    return static_cast<uiRouteFab_c*>(doc);
}
}  // namespace

QML_NO_VPTR_CHECK int routeDocShowHideFixedLengthManipulators(uiAssemblyDoc_c* doc, int show) {
    uiRouteFab_c* route = asRouteDoc(doc);
    if (!route) return 0;
    route->showHideFixedLengthManipulators(show);
    return 1;
}
QML_NO_VPTR_CHECK int routeDocIsDuctingForSketchEntity(uiAssemblyDoc_c* doc) {
    uiRouteFab_c* route = asRouteDoc(doc);
    return route ? route->isDuctingForSketchEntity(nullptr) : 0;
}
QML_NO_VPTR_CHECK int routeDocIsRibbonCableRoute(uiAssemblyDoc_c* doc) {
    uiRouteFab_c* route = asRouteDoc(doc);
    return route ? route->isRibbonCableRoute() : 0;
}
QML_NO_VPTR_CHECK int routeDocIsFixedLengthRoute(uiAssemblyDoc_c* doc) {
    uiRouteFab_c* route = asRouteDoc(doc);
    return route ? route->isFixedLengthRoute() : 0;
}
QML_NO_VPTR_CHECK int routeDocIsSplicePointSelected(uiAssemblyDoc_c* doc) {
    uiRouteFab_c* route = asRouteDoc(doc);
    return route ? route->isSplicePointSelected() : 0;
}
int getSketchEditedRouteType(uiAssemblyDoc_c* doc) {
    // No route sketch can be edited before route-sketch editing arrives.
    (void)doc;
    return -1;
}
