#include "commandmap/uiRouteDocCreator.h"
#include "app/notBuiltYet.h"
#include "model/moRouteAssembly.h"
#include <new>

// The route document and the start-route dialog arrive with their own work;
// until then their factories answer null through the shared helper.
uiBaseDoc_c* uiRouteDocCreator_c::newUiRouteFab_c(moFlattenedRoute_c*, moComponent_c*, int) {
    notBuiltYet("uiRouteFab_c::uiRouteFab_c(moFlattenedRoute_c*, moComponent_c*, int)");
    return nullptr;
}
uiBaseDoc_c* uiRouteDocCreator_c::newUiRouteFab_c(moFabricatedRoute_c*, uiBaseDoc_c*) {
    notBuiltYet("uiRouteFab_c::uiRouteFab_c(moFabricatedRoute_c*, uiBaseDoc_c*)");
    return nullptr;
}
uiBaseDoc_c* uiRouteDocCreator_c::newUiRouteFab_c(uoSelFabRoute_c*, int) {
    notBuiltYet("uiRouteFab_c::uiRouteFab_c(uoSelFabRoute_c*, int)");
    return nullptr;
}
uiBaseDoc_c* uiRouteDocCreator_c::newUiRouteFab_c(sgSegmentHandle*, uiRouteBase_c*) {
    notBuiltYet("uiRouteFab_c::uiRouteFab_c(sgSegmentHandle*, uiRouteBase_c*)");
    return nullptr;
}
uiBaseDoc_c* uiRouteDocCreator_c::newUiRouteFab_c(uiBaseView_c*, CString*) {
    notBuiltYet("uiRouteFab_c::uiRouteFab_c(uiBaseView_c*, CString*)");
    return nullptr;
}
uiBaseDoc_c* uiRouteDocCreator_c::newUiRouteFab_c() {
    notBuiltYet("uiRouteFab_c::uiRouteFab_c()");
    return nullptr;
}

// The system has no such dialog.
uiDialog_c* uiRouteDocCreator_c::newUiFabRouteStartDlg_c(uiModelDoc_c*, moConnectionPoint_c*, CString*, int*,
                                                          CObject**, CObject**, int) {
    return nullptr;
}

uiDialog_c* uiRouteDocCreator_c::newUiStartRouteDlg_c(CString*) {
    notBuiltYet("uiStartRouteDlg_c::uiStartRouteDlg_c");
    return nullptr;
}

// The host frees route assemblies, so they come from its allocation.
moAssembly_c* uiRouteDocCreator_c::newMoRouteAssembly_c() { return new (std::nothrow) moRouteAssembly_c(); }

moAssembly_c* uiRouteDocCreator_c::newMoRouteAssembly_c(const CString& name, int a, int b) {
    return new (std::nothrow) moRouteAssembly_c(name, a, b);
}
