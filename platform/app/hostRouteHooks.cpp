#include "app/hostRouteHooks.h"
#include "routedoc/uiRouteFab.h"

// The route document's class lives in the routing library; the host knows
// its table of virtual operations, not its symbols. The sanitizer's check of
// a call's dynamic type would need that library's type information, so the
// kind test through the class registry makes that check here instead.
#if defined(__clang__) || defined(__GNUC__)
#define QML_NO_VPTR_CHECK __attribute__((no_sanitize("vptr")))
#else
#define QML_NO_VPTR_CHECK
#endif

namespace {
QML_NO_VPTR_CHECK uiRouteFab_c* asRouteDoc(const uiBaseDoc_c* doc) {
    CRuntimeClass* routeClass = AfxFindRuntimeClass("uiRouteFab_c");
    if (!doc || !routeClass || !doc->IsKindOf(routeClass)) return nullptr;
    return static_cast<uiRouteFab_c*>(const_cast<uiBaseDoc_c*>(doc));
}
}  // namespace

int hostRouteHooks_c::isRouteDocument(const uiBaseDoc_c* doc) { return asRouteDoc(doc) ? 1 : 0; }

QML_NO_VPTR_CHECK int hostRouteHooks_c::startRoute(uiAssemblyDoc_c* routeDoc, suPtrArray* cpoints,
                                                   CObject* routeProperty, CObject* routeOptions, moComponent_c* comp,
                                                   int addAll) {
    uiRouteFab_c* r = asRouteDoc(routeDoc);
    return r ? r->startRoute(nullptr, cpoints, routeProperty, routeOptions, comp, addAll) : 0;
}

QML_NO_VPTR_CHECK int hostRouteHooks_c::prepareForEditSketch(uiAssemblyDoc_c* routeDoc, sgSketch* feature,
                                                             moComponent_c* comp) {
    uiRouteFab_c* r = asRouteDoc(routeDoc);
    if (!r) return 0;
    r->iPrepareForEditSketch(feature, comp);
    return 1;
}

QML_NO_VPTR_CHECK int hostRouteHooks_c::updateFabRoute(uiAssemblyDoc_c* routeDoc) {
    uiRouteFab_c* r = asRouteDoc(routeDoc);
    return r ? r->updateFabRoute() : 0;
}

QML_NO_VPTR_CHECK int hostRouteHooks_c::cleanupSketchHelper(uiAssemblyDoc_c* routeDoc) {
    uiRouteFab_c* r = asRouteDoc(routeDoc);
    if (!r) return 0;
    r->CleanupRouteFabSketchHelper();
    return 1;
}

QML_NO_VPTR_CHECK int hostRouteHooks_c::addCompCPointsToRoute(uiAssemblyDoc_c* routeDoc, moComponent_c* comp,
                                                              int addAll) {
    uiRouteFab_c* r = asRouteDoc(routeDoc);
    return r ? r->addCompCPointsToRoute(comp, 0, 0, addAll) : 0;
}

QML_NO_VPTR_CHECK int hostRouteHooks_c::removeConnectionPoints(uiAssemblyDoc_c* routeDoc, suObList* selected) {
    uiRouteFab_c* r = asRouteDoc(routeDoc);
    if (!r) return 0;
    r->removeConnectionPoints(selected);
    return 1;
}
