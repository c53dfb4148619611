/*
 * Small lookups and checks that routing handlers run before they touch a route, plus two steps
 * that change state: resolving components and making a model's route the active one. The lookups
 * pass null through, so a handler can chain them from document to controller to route and test
 * only the end result. Documents and models are checked for their kind before each downcast.
 */
#include "commandmap/routeCommandChecks.h"
#include "app/CAmApp.h"
#include "app/appRouteDocCreator.h"
#include "app/messageBox.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moRouteCompUtils.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uoSketch.h"
#include "ui/uoSuppressionStateSetter.h"

#include <algorithm>
#include <vector>

uoSketch* sketchInProgress(const uiModelDoc_c* doc) {
    return doc ? doc->getSketchInProgress() : nullptr;
}

int sketchInAssemContext(const uiModelDoc_c* doc) {
    uoSketch* s = sketchInProgress(doc);
    return s && s->isBeingEditedInAssemContext() ? 1 : 0;
}

int hasRouteUniqueId(const moModel_c* model) {
    return model && !moRouteCompUtils_c::GetUniqIdFromCustomProperty(model).IsEmpty() ? 1 : 0;
}

moFabricatedRoute_c* routeOfModel(const moModel_c* model) {
    return isRouteAssembly(model) ? static_cast<const moRouteAssembly_c*>(model)->getRoute() : nullptr;
}

uiAssemblyDoc_c* topDocumentOf(uiModelDoc_c* doc) {
    // A null or non-assembly document goes on as a null assembly, so the answer is then whatever
    // getOrSetTop gives without a starting point.
    uiAssemblyDoc_c* asDoc = doc && modelDocState_c::isAssemblyDoc(doc) ? static_cast<uiAssemblyDoc_c*>(doc) : nullptr;
    return uiAssemblyDoc_c::getOrSetTop(nullptr, asDoc, 0);
}

uiRouteFab_c* activeRouteDocument(uiModelDoc_c* doc, int topFallback) {
    if (!doc || !modelDocState_c::isAssemblyDoc(doc)) return nullptr;
    uiRouteAppCtrl_c* ctrl = static_cast<uiAssemblyDoc_c*>(doc)->getActiveRouteApp();
    // The fallback replaces a missing controller only. A controller that has no active route still
    // ends in null, even with topFallback set.
    if (!ctrl && topFallback)
        if (uiAssemblyDoc_c* top = topDocumentOf(doc)) ctrl = top->getActiveRouteApp();
    uiAssemblyDoc_c* route = ctrl ? ctrl->getActiveRoute() : nullptr;
    return route && route->IsKindOf(RUNTIME_CLASS(uiRouteFab_c)) ? static_cast<uiRouteFab_c*>(route) : nullptr;
}

namespace {
std::vector<moComponent_c*> unresolvedOf(const moModel_c* model) {
    std::vector<moComponent_c*> found;
    if (!model) return found;
    for (moComponent_c* c : model->getComponents()) {
        moModel_c* m = c->getModel(1);
        // A component the model lists twice is kept once, so the resolver gets it a single time.
        if (m && m->isUnresolvedComponent() && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
    }
    return found;
}
}  // namespace

int hasUnresolvedComponents(const moModel_c* model) {
    return unresolvedOf(model).empty() ? 0 : 1;
}

int resolveComponents(moModel_c* model, uiModelDoc_c* doc, int askId, unsigned askStyle, int rebuild) {
    std::vector<moComponent_c*> comps = unresolvedOf(model);
    // Tested before the question, so the user is not asked when there is nothing to resolve.
    if (comps.empty()) return 1;
    if (askId) {
        const int answer = ui_MessageBoxId(askId, askStyle);
        if (answer != IDYES && answer != IDOK) return 0;
    }
    const int done = uoSuppressionStateSetter_c::doAutoResolve(model, comps, 0, 2, 0, 1, 0, 0, nullptr);
    // The outcome decides only whether the tree and the assembly are refreshed, not the return
    // value.
    if (done && rebuild && doc) {
        uiBrowserMgr_c::buildTree(doc, nullptr, 0, 0, true);
        if (modelDocState_c::isAssemblyDoc(doc)) static_cast<uiAssemblyDoc_c*>(doc)->EditRebuild(1, 0, 0, 0, 0);
    }
    return 1;
}

int isRouteOpenInOtherDocument(uiModelDoc_c* doc, const sgSketch* feature) {
    if (!doc || !feature || !am_HasApp()) return 0;
    for (uiModelDoc_c* other : am_GetApp()->documents()) {
        if (other == doc || !modelDocState_c::isAssemblyDoc(other)) continue;
        uoSketch* s = other->getSketchInProgress();
        // Compares the underlying sgSketch, because each document has its own uoSketch in
        // progress.
        if (s && s->getSketch() == feature) return 1;
    }
    return 0;
}

int isModelRouteOpenElsewhere(uiModelDoc_c* doc, const moModel_c* model) {
    moFabricatedRoute_c* route = routeOfModel(model);
    // The document left out of the search is the top one, not doc itself. Without a top document
    // or a route the answer is 0.
    return route && isRouteOpenInOtherDocument(topDocumentOf(doc), route->getRouteSketch()) ? 1 : 0;
}

// The route of the model edited in the document becomes the active route
// document's (a new one when the document has none).
void activateRouteOf(uiModelDoc_c* doc, moModel_c* model) {
    moFabricatedRoute_c* route = routeOfModel(model);
    if (!route || !doc || !modelDocState_c::isAssemblyDoc(doc)) return;
    // Asks without the top fallback, so a document that has no controller never retargets the top
    // document's route.
    if (uiRouteFab_c* routeDoc = activeRouteDocument(doc, 0)) {
        routeDoc->setMoFabricatedRoute(route);
        return;
    }
    uiRouteAppCtrl_c* ctrl = static_cast<uiAssemblyDoc_c*>(doc)->getActiveRouteApp();
    // A route document is made only when there is a controller to hold it and a creator is
    // registered.
    uiBaseDoc_c* made = ctrl && CAmApp::routeDocCreator ? CAmApp::routeDocCreator->newUiRouteFab_c() : nullptr;
    if (!made) return;
    if (!made->IsKindOf(RUNTIME_CLASS(uiRouteFab_c))) {
        // Not yet handed to the controller, so an object of the wrong kind is freed here.
        delete made;
        return;
    }
    // Without its parent the new route document cannot reach the assembly,
    // and a rebuild through it would find nothing to rebuild.
    static_cast<uiRouteFab_c*>(made)->setParentDoc(doc);
    static_cast<uiRouteFab_c*>(made)->setMoFabricatedRoute(route);
    // Comes last, so the controller receives a document that already has its parent and route.
    ctrl->setActiveRoute(static_cast<uiRouteFab_c*>(made), 1);
}

uiModelDoc_c* activeDocument() {
    return am_GetApp()->activeRecipeDoc();
}

uiAssemblyDoc_c* asAssembly(uiModelDoc_c* doc) {
    return doc && modelDocState_c::isAssemblyDoc(doc) ? static_cast<uiAssemblyDoc_c*>(doc) : nullptr;
}
