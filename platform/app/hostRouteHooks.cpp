#include "app/hostRouteHooks.h"
#include "afx/CObject.h"
#include "sketch/sgSketch.h"
#include "ui/uiModelDoc.h"

// The routing hooks are virtual operations of the host's assembly document,
// overridden by the routing library's route document; the host needs nothing
// of that library but its class name for the kind test.
namespace {
uiAssemblyDoc_c* asRouteDoc(const uiBaseDoc_c* doc) {
    CRuntimeClass* routeClass = AfxFindRuntimeClass("uiRouteFab_c");
    if (!doc || !routeClass || !doc->IsKindOf(routeClass)) return nullptr;
    return static_cast<uiAssemblyDoc_c*>(const_cast<uiBaseDoc_c*>(doc));
}
}  // namespace

int hostRouteHooks_c::isRouteDocument(const uiBaseDoc_c* doc) { return asRouteDoc(doc) ? 1 : 0; }

int hostRouteHooks_c::startRoute(uiAssemblyDoc_c* routeDoc, suPtrArray* cpoints,
                                                   CObject* routeProperty, CObject* routeOptions, moComponent_c* comp,
                                                   int addAll) {
    uiAssemblyDoc_c* r = asRouteDoc(routeDoc);
    return r ? r->startRoute(nullptr, cpoints, routeProperty, routeOptions, comp, addAll) : 0;
}

int hostRouteHooks_c::prepareForEditSketch(uiAssemblyDoc_c* routeDoc, sgSketch* feature,
                                                             moComponent_c* comp) {
    uiAssemblyDoc_c* r = asRouteDoc(routeDoc);
    if (!r) return 0;
    r->iPrepareForEditSketch(feature, comp);
    return 1;
}

int hostRouteHooks_c::updateFabRoute(uiAssemblyDoc_c* routeDoc) {
    uiAssemblyDoc_c* r = asRouteDoc(routeDoc);
    return r ? r->updateFabRoute() : 0;
}

int hostRouteHooks_c::cleanupSketchHelper(uiAssemblyDoc_c* routeDoc) {
    uiAssemblyDoc_c* r = asRouteDoc(routeDoc);
    if (!r) return 0;
    r->CleanupRouteFabSketchHelper();
    return 1;
}

int hostRouteHooks_c::addCompCPointsToRoute(uiAssemblyDoc_c* routeDoc, moComponent_c* comp,
                                                              int addAll) {
    uiAssemblyDoc_c* r = asRouteDoc(routeDoc);
    return r ? r->addCompCPointsToRoute(comp, 0, 0, addAll) : 0;
}

int hostRouteHooks_c::removeConnectionPoints(uiAssemblyDoc_c* routeDoc, suObList* selected) {
    uiAssemblyDoc_c* r = asRouteDoc(routeDoc);
    if (!r) return 0;
    r->removeConnectionPoints(selected);
    return 1;
}

int hostRouteHooks_c::dropInLineFitting(uiAssemblyDoc_c* routeDoc, moModel_c* part, const CString& text,
                                        const sgPointHandle& point, const mgXform_c& placement, moReference_c** ref) {
    uiAssemblyDoc_c* r = asRouteDoc(routeDoc);
    return r ? r->dropInLineFitting(part, nullptr, text, point, placement, ref) : -2;
}
