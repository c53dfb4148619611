#include "routedoc/uiRouteDocCreator.h"
#include "model/moRouteAssembly.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/uiStartRouteDlg.h"

#include <new>

// Each factory builds the route document with the constructor of the same
// arguments. A failed allocation gives null; no exception leaves the library.
namespace {
constexpr int kStartRouteDlgTemplate = 4262;
template <class... A> uiBaseDoc_c* makeRouteDoc(A... args) {
    try {
        return new (std::nothrow) uiRouteFab_c(args...);
    } catch (...) { return nullptr; }
}
}  // namespace

uiBaseDoc_c* uiRouteDocCreator_c::newUiRouteFab_c(moFlattenedRoute_c* flat, moComponent_c* comp, int n) {
    return makeRouteDoc(flat, comp, n);
}
uiBaseDoc_c* uiRouteDocCreator_c::newUiRouteFab_c(moFabricatedRoute_c* route, uiBaseDoc_c* parent) {
    return makeRouteDoc(route, parent);
}
uiBaseDoc_c* uiRouteDocCreator_c::newUiRouteFab_c(uoSelFabRoute_c* sel, int n) {
    return makeRouteDoc(sel, n);
}
uiBaseDoc_c* uiRouteDocCreator_c::newUiRouteFab_c(sgSegmentHandle* seg, uiRouteBase_c* routeDoc) {
    return makeRouteDoc(seg, routeDoc);
}
uiBaseDoc_c* uiRouteDocCreator_c::newUiRouteFab_c(uiBaseView_c* view, CString* name) {
    return makeRouteDoc(view, name);
}
uiBaseDoc_c* uiRouteDocCreator_c::newUiRouteFab_c() {
    return makeRouteDoc();
}

// The system has no such dialog.
uiDialog_c* uiRouteDocCreator_c::newUiFabRouteStartDlg_c(uiModelDoc_c*, moConnectionPoint_c*, CString*, int*, CObject**,
                                                         CObject**, int) {
    return nullptr;
}

uiDialog_c* uiRouteDocCreator_c::newUiStartRouteDlg_c(CString* fileName) {
    return new (std::nothrow) uiStartRouteDlg_c(fileName, kStartRouteDlgTemplate);
}

// The host frees route assemblies, so they come from its allocation.
moAssembly_c* uiRouteDocCreator_c::newMoRouteAssembly_c() {
    return new (std::nothrow) moRouteAssembly_c();
}

moAssembly_c* uiRouteDocCreator_c::newMoRouteAssembly_c(const CString& name, int a, int b) {
    return new (std::nothrow) moRouteAssembly_c(name, a, b);
}
