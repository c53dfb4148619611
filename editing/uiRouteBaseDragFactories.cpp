// The route document's drag customisation factories: the host asks them
// when the user drags or turns a component with the move tools.
#include "afx/suObList.h"
#include "app/CAmApp.h"
#include "editing/rouiFittingRotationCustomisation.h"
#include "editing/rouiFittingTranslationCustomisation.h"
#include "editing/rtFittingDragFactories.h"
#include "editing/rtFittingDragIds.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteBase.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgSegmentHandle.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"

#include <vector>

namespace {
// The route controller of the top document says whether a route is edited.
bool routeBeingEdited(uiAssemblyDoc_c* top) {
    uiRouteAppCtrl_c* c = top ? top->getActiveRouteApp() : nullptr;
    return c && c->isAmRouting();
}

// The route held by the owning component's model (its first route).
moFabricatedRoute_c* routeOfOwner(const moComponent_c* owning) {
    return routeOfModel(owning ? owning->getModel(0) : nullptr);
}

// The owning component's model is an assembly that moves as one routing
// unit: its drags take no fitting customisation.
bool ownerRoutesAsOne(const moComponent_c* owning) {
    moModel_c* m = owning ? owning->getModel(0) : nullptr;
    return m && m->IsKindOf(RUNTIME_CLASS(moAssembly_c)) && static_cast<moAssembly_c*>(m)->getRoutingFlag();
}

// The components of the selection with the dragged one, once each; the
// last other selected component is the second. The drag takes over from
// the picking: the marks of the selected components go, and with every
// item those of the whole selection.
int selectedComponents(uiAssemblyDoc_c* top, moComponent_c* dragged, bool clearEveryMark, moComponent_c** second) {
    std::vector<moComponent_c*> list;
    auto addUnique = [&](moComponent_c* c) {
        for (moComponent_c* x : list)
            if (x == c) return;
        list.push_back(c);
    };
    uiSelectionMan_c* sel = top->getSelectionMan();
    std::vector<uoSelectedObj_c*> comps =
        sel ? sel->getSelectedObjects(uoSelType_component) : std::vector<uoSelectedObj_c*>();
    if (dragged) addUnique(dragged);
    if (sel && clearEveryMark)
        for (uoSelectedObj_c* item : sel->items()) item->setMark(0);
    for (uoSelectedObj_c* item : comps) {
        item->setMark(0);
        moComponent_c* c = item->getLocaleComponent();
        if (!c && item->getObject() && item->getObject()->IsKindOf(RUNTIME_CLASS(moComponent_c)))
            c = static_cast<moComponent_c*>(item->getObject());
        if (c != dragged) *second = c;
        addUnique(c);
    }
    return static_cast<int>(list.size());
}

// Binds the customisation; a refusal leaves its message in *message.
int bind(moComponentMoveCustomisation_c* cust, moComponent_c* dragged, moComponent_c* second, CString* message) {
    unsigned id = 0;
    int result = cust->initForComponent(dragged, &id);
    if (result) result = cust->initForSecondComponent(second, &id);
    if (!result && id) *message = ut_LoadString(static_cast<int>(id));
    return result;
}

int handOut(moComponentMoveCustomisation_c* cust, int result, moComponentMoveCustomisation_c** out) {
    if (out) *out = cust;
    else delete cust;
    return result;
}
}  // namespace

int uiRouteBase_c::createFittingRotationCustomisation(void* context, moComponent_c* comp, moComponent_c* dragged,
                                                      sgSegmentHandle* axis, CString* message,
                                                      moComponentMoveCustomisation_c** out) {
    if (out) *out = nullptr;
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    if (!context || !message || !top) return 0;
    moComponentMoveCustomisation_c* cust = nullptr;
    moComponent_c* second = nullptr;
    if (!routeBeingEdited(top)) cust = new rouiFittingRotationCustomisation_c(comp, axis);
    else {
        if (selectedComponents(top, dragged, false, &second) > 2) {
            *message = ut_LoadString(static_cast<int>(msgTooManyComponents));
            return 0;
        }
        cust = createFittingRotationCustomisationInEditRoute(routeOfOwner(comp), comp, dragged, axis);
    }
    if (cust && dragged && !bind(cust, dragged, second, message)) {
        delete cust;
        return 0;
    }
    return handOut(cust, 1, out);
}

int uiRouteBase_c::createFittingTranslationCustomisation(moComponent_c* comp, moComponent_c* dragged, CString* message,
                                                         moComponentMoveCustomisation_c** out) {
    if (out) *out = nullptr;
    if (!message) return 0;
    uiModelDoc_c* active = am_HasApp() ? am_GetApp()->activeRecipeDoc() : nullptr;
    if (active && modelDocState_c::isAssemblyDoc(active) && !uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0))
        uiAssemblyDoc_c::getOrSetTop(nullptr, static_cast<uiAssemblyDoc_c*>(active), 0);
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    if (!top) return 0;
    const bool routingAssembly = ownerRoutesAsOne(comp);
    moComponentMoveCustomisation_c* cust = nullptr;
    moComponent_c* second = nullptr;
    if (!routeBeingEdited(top)) {
        if (routingAssembly) return handOut(nullptr, 1, out);
        cust = new rouiFittingTranslationCustomisation_c(comp);
    } else {
        if (selectedComponents(top, dragged, true, &second) > 2) {
            *message = ut_LoadString(static_cast<int>(msgTooManyComponents));
            return 0;
        }
        if (routingAssembly) return handOut(nullptr, 1, out);
        cust = createFittingTranslationCustomisationInEditRoute(routeOfOwner(comp), comp, dragged);
    }
    if (cust && dragged && !bind(cust, dragged, second, message)) {
        delete cust;
        return 0;
    }
    return handOut(cust, 1, out);
}
