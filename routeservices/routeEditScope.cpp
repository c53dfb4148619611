/*
 * Finds a route sub-assembly among a model's components and moves the active document's edit scope
 * one link down into it or one link up. The edit target is written as a chain of components, a
 * link is added or dropped at its end, and a shared last step copies the new chain for the caller
 * or puts the document into edit on it.
 */
#include "routeservices/routeEditScope.h"
#include "app/CAmApp.h"
#include "model/moChainComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "ui/uiEditScope.h"
#include "ui/uiModelDoc.h"

#include <memory>
#include <vector>

moComponent_c* findRouteSubAssemblyRef(const moModel_c* model, int, const moComponent_c* comp, const CString& prefix) {
    if (!model) return nullptr;
    const bool ownModel =
        comp && comp->getModel(0) == model && comp == const_cast<moModel_c*>(model)->getSelfComponent();
    moComponent_c* last = nullptr;
    for (moComponent_c* ref : model->getComponents()) {
        if (!isRouteAssembly(ref->getModel(0))) continue;
        last = ref;
        if (!prefix.IsEmpty() && ref->name().Left(prefix.GetLength()).CompareNoCase(prefix) == 0) return ref;
    }
    return prefix.IsEmpty() || ownModel ? last : nullptr;
}

moComponent_c* setupEditScopeByChain(int kind, uiAssemblyDoc_c* doc, const CString& prefix, int returnOnly) {
    // The document given is only asked for its assembly type; the scope that moves is the active
    // document's.
    if (!doc || doc->getRoutingPanelAssemblyType() == kind) return nullptr;
    uiModelDoc_c* active = am_HasApp() ? am_GetApp()->activeRecipeDoc() : nullptr;
    moModel_c* own = active ? active->getModel() : nullptr;
    if (!own) return nullptr;
    moModel_c* targetModel = active->getEditTargetModel();
    std::unique_ptr<moChainComponent_c> target(
        active->hasValidEditTarget() ? moChainComponent_c::chainOf(targetModel->getOwnerComponent()) : nullptr);
    // Without a valid edit target the list is empty, and going down then gives a chain of the
    // found component alone.
    std::vector<moComponent_c*> links = target ? target->links() : std::vector<moComponent_c*>{};

    // The scope to move to: kept and handed back, or edited.
    auto finish = [&](const moChainComponent_c& scope) -> moComponent_c* {
        // The chain passed in dies with this call, so the caller gets a copy.
        if (returnOnly) return scope.copy();
        uiEditScope_c edit(const_cast<moChainComponent_c*>(&scope));
        active->setupForEdit(&edit);
        return nullptr;
    };
    if (kind == routeEditScopeDown) {
        moComponent_c* ref = findRouteSubAssemblyRef(targetModel, kind, target.get(), prefix);
        if (!ref) return nullptr;
        links.push_back(ref);
        return finish(moChainComponent_c(links));
    }
    if (kind == routeEditScopeUp) {
        // Links A, B go up to A; a single link would leave an empty chain.
        if (links.size() < 2) {
            // The edit target is the top: its own component.
            std::unique_ptr<moChainComponent_c> self(moChainComponent_c::chainOf(own->getSelfComponent()));
            return finish(*self);
        }
        links.pop_back();
        return finish(moChainComponent_c(links));
    }
    return nullptr;
}
