// The route sketch edit bracket of the route document: what happens when the
// host starts editing a route sketch and when the edit ends.
#include "app/CAmApp.h"
#include "app/uiEnvironment.h"
#include "model/moChainComponent.h"
#include "model/moModel.h"
#include "pagedata/routeCommandIds.h"
#include "pagedata/routePageIds.h"
#include "pagedata/uiSelRouteClosure.h"
#include "resources/stringTable.h"
#include "routedoc/rtuiFabRouteDisplaySwitcher.h"
#include "routedoc/rtuiFabricatedRouteSketchEditHelper.h"
#include "routedoc/rtuiFlattenedRouteSketchEditHelper.h"
#include "routedoc/uiRouteFab.h"
#include "routedoc/uiRouteFabIds.h"
#include "routeservices/routeMessageIds.h"
#include "routeservices/uiFabRoutePropertyHelper.h"
#include "routing/moFabRouteCompFactory.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFlattenedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgSketch.h"
#include "ui/CMainFrame.h"
#include "ui/skUndoObject.h"
#include "ui/uiBaseView.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelFrame.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiUndoObject.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSuppressionStateSetter.h"
#include "win/messageQueue.h"

#include <utility>

// Ties the host's sketch edits to a helper object held in m_sketchHelper. The start of an edit
// first puts the route in order: stale fittings go, unreadable lightweight ones are resolved, and
// pending fitting updates and junctions are settled. It then builds a helper, which is kept only
// if its beginEdit succeeds, so within these methods a null m_sketchHelper means no helped edit is
// open. The clean-up method takes that helper and ends the edit. Sketches of a flattened
// electrical route take a shorter path without the fitting work, and the re-hide method works from
// the active document without using the helper.
void uiRouteFab_c::iPrepareForEditSketch(CObject* feature, moComponent_c* comp) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    int routeType = route ? route->getRouteTypeForSketchEntity(nullptr) : moRouteAny;
    uiAssemblyDoc_c* top = topDocument();

    if (!route || !isProfileFeatureOfRoute(feature)) {
        // Only the sketch of an electrical route's flattened copy is helped.
        if (routeType != moRouteElectrical || !feature || !feature->IsKindOf(RUNTIME_CLASS(sgSketch))) return;
        CObject* owner = static_cast<sgSketch*>(feature)->getOwner();
        if (!owner || !owner->IsKindOf(RUNTIME_CLASS(moFlattenedRoute_c))) return;
        m_flatRoute = static_cast<moFlattenedRoute_c*>(owner);
        // An edit still open is cancelled here, not ended, and the member is cleared at once, so
        // it holds no dead pointer if the new helper's beginEdit fails below.
        if (m_sketchHelper) {
            m_sketchHelper->cancelEdit();
            delete m_sketchHelper;
            m_sketchHelper = nullptr;
        }
        auto* helper = new rtuiFlattenedRouteSketchEditHelper_c(top, this, feature, comp);
        if (!helper->beginEdit()) {
            delete helper;
            return;
        }
        m_sketchHelper = helper;
        if (uiRouteAppCtrl_c* ctrl = top ? top->getActiveRouteApp() : nullptr) ctrl->setAmFlattening(1);
        return;
    }

    // The manipulator goes before any fitting is touched, since the steps below can delete or
    // resolve the parts in the assembly.
    if (top && top->getMoveManipulatorCount() > 0) top->destroyMoveManipulator(0);

    // Fittings that lost their part go; a lightweight one whose connection
    // points cannot be read is resolved, so the edit can join to them.
    suObList stale(10);
    // Fittings to delete are only collected during this walk and deleted after it, so
    // deleteFittings never runs while the array is being indexed.
    suObArray& fittings = route->getSkConArray();
    for (int i = 0; i < fittings.GetSize(); ++i) {
        CObject* o = fittings.GetAt(i);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteCompFactory_c))) continue;
        auto* fitting = static_cast<moFabRouteCompFactory_c*>(o);
        // Suppressed fittings are passed over before the component check, so one without a loaded
        // part is neither deleted nor resolved.
        if (fitting->isSuppressed()) continue;
        moComponent_c* c = fitting->getComponent();
        if (!c || !c->getModel(0)) {
            // An olet held back from the updates is not held for a part
            // that is gone.
            if (!fitting->isDeletedWithoutModel()) continue;
            route->removeOletFromSuppressFittings(fitting);
            stale.AddTail(o);
        } else if (c->isLightWeightComponent(1) && !moFabRouteCompFactory_c::getValidConnPoints(c->getModel(0))) {
            std::vector<moComponent_c*> one{c};
            uoSuppressionStateSetter_c::doAutoResolve(top ? top->getModel() : nullptr, one, 0, 2, 0, 1, 0, 0, nullptr);
        }
    }
    if (!stale.IsEmpty()) {
        int pending = 0, changed = 0;
        deleteFittings(&stale, &pending, &changed, 0);
    }

    // The chain is this method's own copy of comp. Each way out from here on has to delete it, as
    // the early return below does.
    moChainComponent_c* copy = moChainComponent_c::chainOf(comp);
    {
        uiFabRoutePropertyHelper_c helper(route, top);
        // A property page's loop may have closed the document: no edit begins.
        if (!helper.updateFittingsWhichNeedUIUpdate(0, 1)) {
            delete copy;
            return;
        }
    }
    // Runs after the stale fittings are gone, because the test is whether the route has any
    // fittings left.
    if (moPropertySketchMap_c* map = route->getPropertySketchMap()) map->clearJunctionsIfNoFittingsInRoute();
    route->clearReplacedPenPipeConfigNameList();
    if (routeType == moRouteElectrical) route->generateWireSegmentList();
    route->setSketchEditFlag(1);

    if (m_sketchHelper) {
        m_sketchHelper->endEdit(0, 0);
        delete m_sketchHelper;
        m_sketchHelper = nullptr;
    }
    // This helper gets the chain copy, whereas the flattened one is given comp itself.
    auto* helper = new rtuiFabricatedRouteSketchEditHelper_c(top, this, feature, copy);
    delete copy;
    if (helper->beginEdit()) {
        m_sketchHelper = helper;
        if (uiRouteAppCtrl_c* ctrl = top ? top->getActiveRouteApp() : nullptr) ctrl->setAmRouting(1);
        if (!route->getClipConstrainedEntList().empty() && top) {
            // The undo object is pushed before the reroute, so that the sketch state it is made
            // with is the one from before the clips' removal.
            top->getUndoStack()->push(new skUndoObject(top, route->getRouteSketch(),
                                                       uiUndoObject_c::nameOfString(kStrRemoveClips), 0, nullptr, 1));
            reRouteOnRemoveClipFromRoute(1, 0, 0, nullptr);
        }
        int subType = route->getRouteSubType();
        if (routeType == moRouteElectrical && moIsRibbonSubType(subType)) {
            // Posting the extend command is the default. It is dropped for the new-route page, for
            // components being deleted, for five kept candidates and for the no-extend sub type.
            // With no page open and none of these true, the command goes out.
            int post = 1;
            uiDvePage_c* page = top ? top->activeDvePage() : nullptr;
            if (page && page->getTemplateId() == kPageNewRoute) post = 0;
            uiModelDoc_c* manipDoc = page ? page->getDocument() : top;
            // The select-route page keeps its candidates' count: five of
            // them keep the route-extend page away.
            int keptCount = 0;
            if (page && page->getTemplateId() == kPageSelectRoute)
                if (auto* list = static_cast<uiSelRouteClosure_c*>(page->getClosure()); list && list->m_candidates)
                    keptCount = static_cast<int>(list->m_candidates->GetCount());
            // The manipulators are made whether or not the extend command is posted; post governs
            // only the command.
            CreateRibbonCableManipulators(manipDoc);
            if ((top && top->getDeletingComps()) || keptCount == 5 || subType == moRouteSubTypeRibbonNoExtend) post = 0;
            if (post) postCommandToMainWindow(kRouteExtendCmd);
        }
    } else {
        delete helper;
    }

    // This is reached after a failed beginEdit too, but not after the early returns above.
    if (uiEnvironment_c::get()->getInt(prefGuidelinesShown)) {
        uiModelDoc_c* active = am_HasApp() ? am_GetApp()->activeRecipeDoc() : nullptr;
        if (modelDocState_c::isAssemblyDoc(active) && active->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c))) {
            uiAssemblyDoc_c::getOrSetTop(nullptr, static_cast<uiAssemblyDoc_c*>(active), 0);
            postCommandToMainWindow(kCmdShowGuidelines);
        }
    }
}

// Calling this with no edit open does nothing, so it may be called repeatedly.
void uiRouteFab_c::CleanupRouteFabSketchHelper() {
    if (!m_sketchHelper) return;
    // The end of the edit releases the route's held updates, and the
    // rebuild they run ends the edit again: it finds no helper left.
    rtuiSketchEditHelper_c* helper = std::exchange(m_sketchHelper, nullptr);
    // The helper stays alive through the local pointer until endEdit returns, even though the
    // member is already null.
    helper->endEdit(1, 0);
    delete helper;
}

// Needs both a route and an active document. The edit target's owner component is optional and is
// passed as null when there is no target.
void uiRouteFab_c::reHideAllParts() {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    uiModelDoc_c* active = am_HasApp() ? am_GetApp()->activeRecipeDoc() : nullptr;
    if (!route || !active) return;
    moModel_c* target = active->getEditTargetModel();
    rtuiFabRouteDisplaySwitcher_c switcher(active->activeBrepView(), route->getRouteSketch(), route,
                                           target ? target->getOwnerComponent() : nullptr, nullptr);
    switcher.switchToTempGraphics();
}
