#include "app/hostRouteHooks.h"
#include "afx/CObject.h"
#include "app/CAmApp.h"
#include "app/appRouteDocCreator.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFlattenedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtmoSimplifiedFlattenRoute.h"
#include "sketch/sgSketch.h"
#include "ui/uiModelDoc.h"

#include <algorithm>
#include <vector>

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

int hostRouteHooks_c::isRouteDocument(const uiBaseDoc_c* doc) {
    return asRouteDoc(doc) ? 1 : 0;
}

int hostRouteHooks_c::startRoute(uiAssemblyDoc_c* routeDoc, suPtrArray* cpoints, CObject* routeProperty,
                                 CObject* routeOptions, moComponent_c* comp, int addAll) {
    uiAssemblyDoc_c* r = asRouteDoc(routeDoc);
    return r ? r->startRoute(nullptr, cpoints, routeProperty, routeOptions, comp, addAll) : 0;
}

int hostRouteHooks_c::prepareForEditSketch(uiAssemblyDoc_c* routeDoc, sgSketch* feature, moComponent_c* comp) {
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

int hostRouteHooks_c::addCompCPointsToRoute(uiAssemblyDoc_c* routeDoc, moComponent_c* comp, int addAll) {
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

namespace {
// Every model of the open documents: each document's model, then the models
// of its components, depth first. Stops at the first component the visit
// answers, and answers it.
template <class visit_t> moComponent_c* findInOpenModels(visit_t visit) {
    for (uiModelDoc_c* d : am_GetApp()->documents()) {
        std::vector<moModel_c*> open{d->getModel()};
        while (!open.empty()) {
            moModel_c* m = open.back();
            open.pop_back();
            if (!m) continue;
            if (moComponent_c* found = visit(m)) return found;
            for (moComponent_c* c : m->getComponents()) open.push_back(c->getModel(0));
        }
    }
    return nullptr;
}

// The component of the route assembly that holds the route: in an open
// assembly, else the route assembly's own when it is open by itself.
moComponent_c* routeComponent(const moFabricatedRoute_c* route) {
    if (!route || !am_HasApp()) return nullptr;
    if (moComponent_c* holder = findInOpenModels([&](moModel_c* m) -> moComponent_c* {
            for (moComponent_c* c : m->getComponents()) {
                moModel_c* sub = c->getModel(0);
                if (isRouteAssembly(sub) && static_cast<moRouteAssembly_c*>(sub)->getRoute() == route) return c;
            }
            return nullptr;
        }))
        return holder;
    for (uiModelDoc_c* d : am_GetApp()->documents())
        if (isRouteAssembly(d->getModel()) && static_cast<moRouteAssembly_c*>(d->getModel())->getRoute() == route)
            return d->getModel()->getSelfComponent();
    return nullptr;
}

// A route document the host makes for a flattened route through the route
// document creator, for one call of its operations, and frees after: the
// call's answer, 0 without a creator or a flattened route. The route sketch
// stays as it is while the document updates the flattened route from it,
// so the host's property map reads the route's segments from one graph for
// the whole call (an update asks for segment ids, lengths and entities once
// per segment).
template <class call_t> int withFlatRouteDocument(moFlattenedRoute_c* flat, call_t call) {
    appRouteDocCreator_c* creator = CAmApp::routeDocCreator;
    moFabricatedRoute_c* route = flat ? flat->getFabricatedRoute() : nullptr;
    moComponent_c* comp = flat ? routeComponent(route) : nullptr;
    uiBaseDoc_c* doc = creator && flat ? creator->newUiRouteFab_c(flat, comp, 0) : nullptr;
    uiAssemblyDoc_c* r = asRouteDoc(doc);
    int result = 0;
    if (r) {
        moPropertySketchMap_c::segmentGraphHold_c graphHold(route ? route->getPropertySketchMap() : nullptr);
        result = call(r);
    }
    delete doc;
    return result;
}
}  // namespace

int hostRouteHooks_c::updateFlatRoute(moFlattenedRoute_c* flat, int partial) {
    return withFlatRouteDocument(flat, [&](uiAssemblyDoc_c* r) { return r->updateFlatRoute(partial != 0); });
}

int hostRouteHooks_c::updateFlatRouteAnnotation(moFlattenedRoute_c* flat) {
    return withFlatRouteDocument(flat, [&](uiAssemblyDoc_c* r) { return r->updateFlatRouteAnnotation(flat); });
}

int hostRouteHooks_c::noteLengthAllowanceChanged() {
    // Every route of the open documents, each once, with the flattened
    // routes its flat configurations keep.
    std::vector<moFabricatedRoute_c*> routes;
    findInOpenModels([&](moModel_c* m) -> moComponent_c* {
        if (isRouteAssembly(m)) {
            moFabricatedRoute_c* r = static_cast<moRouteAssembly_c*>(m)->getRoute();
            if (r && std::find(routes.begin(), routes.end(), r) == routes.end()) routes.push_back(r);
        }
        return nullptr;
    });
    int written = 0;
    for (moFabricatedRoute_c* r : routes) {
        std::vector<moFlattenedRoute_c*> flats = r->getOtherFlattenedRoutes();
        if (r->getFlattenedRoute()) flats.insert(flats.begin(), r->getFlattenedRoute());
        for (moFlattenedRoute_c* f : flats) written += updateFlatRouteAnnotation(f);
    }
    return written;
}

int hostRouteHooks_c::flattenedRouteChanged(moFabricatedRoute_c* route) {
    moFlattenedRoute_c* flat = route ? route->getFlattenedRoute() : nullptr;
    if (!flat) return 0;
    rtmoSimplifiedFlattenRoute_c flattener(route, nullptr, nullptr, 0, 0);
    // A flattened route the layout could not take (a segment of the 3D
    // route has no flat line) stays as it was laid out: its bodies, notes
    // and flat lines agree with one another, not half with the 3D route.
    // It is marked out of date instead: its next update rebuilds it whole,
    // and the change is not reported as followed.
    auto update = [&](moFlattenedRoute_c* f) {
        f->m_fullUpdateRequest = 1;
        if (!flattener.relayout(f)) {
            hostLogLine("flattened route out of date");
            return 0;
        }
        return updateFlatRoute(f, 0) ? 1 : 0;
    };
    int result = update(flat);
    // The flattened routes the other flat configurations keep show the
    // route as it is now too, each with its own form-board moves.
    const std::vector<moFlattenedRoute_c*> others = route->getOtherFlattenedRoutes();
    for (moFlattenedRoute_c* f : others)
        if (!update(f)) result = 0;
    return result;
}

int hostRouteHooks_c::createBendTables(uiAssemblyDoc_c* routeDoc, const CString& path, int rowKind, long* status) {
    uiAssemblyDoc_c* r = asRouteDoc(routeDoc);
    return r ? r->doCreateBendTables(path, rowKind, status) >= 0 : 0;
}

int hostRouteHooks_c::createBendTablesFromPage(uiAssemblyDoc_c* routeDoc, void* outputPage) {
    uiAssemblyDoc_c* r = asRouteDoc(routeDoc);
    return r ? r->createBendTablesFromDlg(outputPage) : 0;
}
