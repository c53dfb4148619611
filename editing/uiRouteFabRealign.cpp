// Realigning and moving fittings of the route, the backshell and alignment
// pages of a selected component, and what holds a selected component.
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "editing/uiRouteFabRealignCmd.h"
#include "model/moChainComponent.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRefAxis.h"
#include "model/moReference.h"
#include "pagedata/AlignFittingClosure.h"
#include "pagedata/editRouteCpointsClosure.h"
#include "pagedata/routePageIds.h"
#include "routedoc/uiRouteFab.h"
#include "routedoc/uiRouteFabRepairIds.h"
#include "routeservices/routeMessageIds.h"
#include "routeservices/uiFabRoutePropertyHelper.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRouteInLineSplitFittingRef.h"
#include "routing/moFabRouteMatedInlineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSlopeMgr.h"
#include "routing/moRouteCompUtils.h"
#include "routing/rtFittingMoveHelper.h"
#include "sketch/sgSketch.h"
#include "ui/dlgLoader.h"
#include "ui/modelDocSketch.h"
#include "ui/uiCommandManager.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoAxisManipulator.h"
#include "ui/uoSelSketchPoint.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"

#include <memory>

using namespace repairIds;

namespace {
// Both pages opened here, the connection points page and the align fitting page, are loaded from
// this library.
const wchar_t kPageLibrary[] = L"qmlroutingdve";

// The application's routing-update flag, raised for the life of the scope.
struct routingUpdate_s {
    // Set before the constructor body runs and left null when there is no application; both ends
    // of the scope then do nothing.
    CAmApp* app = am_HasApp() ? am_GetApp() : nullptr;
    routingUpdate_s() {
        if (app) app->m_routeOperation = 1;
    }
    // The flag goes to 0, not back to its former value, so one of these scopes must not be opened
    // inside another.
    ~routingUpdate_s() {
        if (app) app->m_routeOperation = 0;
    }
    // A copy would lower the flag when it dies, while the first scope still needs it raised.
    routingUpdate_s(const routingUpdate_s&) = delete;
    routingUpdate_s& operator=(const routingUpdate_s&) = delete;
};

// The route-property depth count, raised for the life of the scope.
struct propertyDepth_s {
    // This is a count, unlike the flag above, so such scopes may nest: two of them raise it by 2
    // and each takes back its own 1.
    propertyDepth_s() { ++uiFabRoutePropertyHelper_c::iInstanceCount; }
    ~propertyDepth_s() { --uiFabRoutePropertyHelper_c::iInstanceCount; }
    propertyDepth_s(const propertyDepth_s&) = delete;
    propertyDepth_s& operator=(const propertyDepth_s&) = delete;
};

// Gives null both for a null object and for one of another class, so the result of a lookup can be
// passed straight in and tested once.
moFabRouteInLineFittingRef_c* asInLine(CObject* o) {
    return o && o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c)) ? static_cast<moFabRouteInLineFittingRef_c*>(o)
                                                                         : nullptr;
}
}  // namespace

// Sorts out the cases in which a component cannot be turned, and leaves the turning itself to
// onRealignInLineFitting. A fitting that is neither mated nor in-line ends here without a message.
void uiRouteFab_c::doRealignFittings(moComponent_c* comp) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    if (!top) return;
    // Each return below lowers the flag again. It covers the start of the realign command only: a
    // command still waiting for keys goes on after this method has returned.
    routingUpdate_s flag;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!route) return;
    moFabRouteCompFactory_c* fitting = route->getFittingOfReference(comp);
    suObList fittings;
    rtFittingMoveHelper_c::findFittings(route, comp, &fittings);
    // A fitting held by its mates cannot be turned on the route, and one of
    // several fittings of a component would turn the others with it.
    const bool mated = fitting && fitting->IsKindOf(RUNTIME_CLASS(moFabRouteMatedInlineFittingRef));
    // This test comes before the one for a missing fitting, so a component with no fitting of its
    // own but two found for it gets the message about several fittings.
    if (mated || fittings.GetCount() > 1) {
        ui_MessageBoxId(kSeveralFittings, MB_ICONEXCLAMATION);
    } else if (!fitting) {
        // A component the route holds no fitting of cannot be realigned.
        ui_MessageBoxId(kMsgCannotRealign, MB_ICONSTOP);
    } else if (fitting->isInLineFitting()) {
        onRealignInLineFitting(comp, route);
    }
}

// Returns 1 once a command was made, even if that command refused the fitting, and 0 when it
// stopped before that.
int uiRouteFab_c::onRealignInLineFitting(moComponent_c* comp, moFabricatedRoute_c* route) {
    if (!comp || !route) return 0;
    // The fittings are compared by the component they hold, so a chain is first replaced by the
    // component it refers to; comparing the chain itself would match none.
    const moComponent_c* reference = comp->IsKindOf(RUNTIME_CLASS(moChainComponent_c))
                                         ? static_cast<moChainComponent_c*>(comp)->getReference()
                                         : comp;
    if (!reference) return 0;
    // Each fitting of the component says whether its realignment is done
    // as soon as it starts; the last one's word counts.
    moFabRouteInLineFittingRef_c* toRealign = nullptr;
    int doneAtOnce = 0;
    suObArray& fittings = route->getSkConArray();
    for (int i = 0; i < fittings.GetSize(); ++i) {
        moFabRouteInLineFittingRef_c* f = asInLine(fittings.GetAt(i));
        if (!f || f->getComponent() != reference) continue;
        int second = 0;
        suObList entities;
        f->getRealignInfo(comp, &doneAtOnce, &second, &entities);
        // Of several matches the last one with a handle is taken. The command turns the fitting at
        // its handle, so one without it is no candidate.
        if (f->getHandle()) toRealign = f;
    }
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    // Stays raised until this method returns, and so through the helper's work and the command's
    // start.
    propertyDepth_s depth;
    {
        // The inner block ends the helper's life before the command is made. When the update gives
        // 0, neither the route nor a fitting found above may be touched again, hence the bare
        // return.
        uiFabRoutePropertyHelper_c helper(route, top);
        // A property page's loop may have closed the document, the route with it.
        if (!helper.updateFittingsWhichNeedUIUpdate(0, 0)) return 0;
    }
    if (!toRealign) {
        ui_MessageBoxId(kMsgCannotRealign, MB_ICONSTOP);
        return 0;
    }
    auto* cmd = new uiRouteFabRealignCmd_c(top, toRealign, route);
    // A refused fitting ended the command before it ran: it is still ours.
    if (cmd->endedAtConstruction()) delete cmd;
    else {
        cmd->run();
        // A command that ended in its run is gone: only a running one is ended.
        if (doneAtOnce == 1 && uiCommandManager_c::get().getRunningCommand() == cmd) cmd->done();
    }
    // Done for a refused command too, since the fittings were already updated above.
    route->refresh(1, 1, 0);
    return 1;
}

// The argument is not used: the component is the first one in the document's selection. Nothing
// happens unless a sketch is in progress and the route is there.
void uiRouteFab_c::moveFittingWithManipulator(uoSelectedObj_c*) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    uiSelectionMan_c* selection = top ? top->getSelectionMan() : nullptr;
    std::vector<uoSelectedObj_c*> comps =
        selection ? selection->getSelectedObjects(uoSelType_component) : std::vector<uoSelectedObj_c*>();
    moComponent_c* comp = comps.empty() ? nullptr : comps.front()->getEditComponent();
    uoSketch* inProgress = top ? modelDocSketch_c::moSketchInProgr(top) : nullptr;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!comp || !inProgress || !route) return;

    moFabRouteInLineFittingRef_c* fitting = asInLine(route->getFittingOfReference(comp));
    // A part picked inside a fitting's sub-assembly moves that fitting: the
    // nearest component above it that the route holds.
    if (!fitting && comp->parent() && comp->parent()->kind() == moModel_c::kindAssembly) {
        // The chain is ours to free. Its links are tried from the last to the first, so with three
        // links the order is 2, 1, 0, and the first that has an in-line fitting ends the search.
        std::unique_ptr<moChainComponent_c> chain(moChainComponent_c::chainOf(comp));
        const std::vector<moComponent_c*> links = chain ? chain->links() : std::vector<moComponent_c*>();
        for (auto it = links.rbegin(); it != links.rend() && !fitting; ++it)
            fitting = asInLine(route->getFittingOfReference(*it));
    }
    suObList own;
    rtFittingMoveHelper_c::findFittings(route, comp, &own);
    // A fitting found here that has a sketch point takes precedence over the one looked up above;
    // if none has a point, the earlier one stays.
    for (POSITION p = own.GetHeadPosition(); p;) {
        moFabRouteInLineFittingRef_c* f = asInLine(own.GetNext(p));
        // getSketchPoint hands over a handle that the caller frees, here and again below for the
        // fitting finally chosen.
        std::unique_ptr<sgPointHandle> pt(f ? f->getSketchPoint() : nullptr);
        if (pt) {
            fitting = f;
            break;
        }
    }
    std::unique_ptr<sgPointHandle> point(fitting ? fitting->getSketchPoint() : nullptr);
    if (!point) return;
    // A fitting on a line moves only along it.
    const sgEntHandle* own_line =
        fitting->getHandle() && !fitting->getHandle()->isPoint() ? fitting->getHandle() : nullptr;

    suDynamicArray<sgEntHandle> lines;
    point->getEntitiesUsingPoint(sgEntHandle::typeLine, 1, nullptr, &lines);
    // One sloped line at the point is enough to refuse the move. The check runs before the
    // manipulator is shown, so the refusal has nothing to take down.
    if (moPipeSlopeMgr_c* slopes = route->getPipeSlopeMgr()) {
        for (const sgEntHandle& e : lines) {
            sgLineHandle line(e);
            bool sloped = slopes->hasSlope(&line) || slopes->isAttachedToSlopedLine(&line);
            if (!sloped && own_line && own_line->getType() == sgEntHandle::typeLine) {
                sgLineHandle mine(*own_line);
                sloped = slopes->hasSlope(&mine) || slopes->isAttachedToSlopedLine(&mine);
            }
            if (sloped) {
                ui_MessageBoxId(kOnSlopedLine, MB_ICONEXCLAMATION);
                return;
            }
        }
    }

    // The document has to show its manipulator before it can be fetched and set up; if there is
    // none to fetch, the document is told to drop it again.
    top->OnViewMoveManipulator();
    uoAxisManipulator_c* manipulator = uoAxisManipulator_c::getMoveManipulator(top);
    if (!manipulator) {
        top->destroyMoveManipulator(0);
        return;
    }
    manipulator->setRoutingManipulator(1);
    manipulator->updateAndReset(new uoSelSketchPoint_c(*point), 1, nullptr);
    manipulator->flipManipulatorAlignment(0);
    // With the rings hidden and one arrow left, the user can only drag in a single direction.
    if (own_line) {
        manipulator->setRingsVisibility(0);
        manipulator->onlyShowZArrow();
    }
}

// Chooses by what the component has. Connection points in its model open their page, whatever
// fitting there is; a backshell without a fitting gets a mated one; an in-line fitting opens the
// alignment page. Anything else is left alone.
void uiRouteFab_c::editBackshellAlignment(uoSelectedObj_c* sel) {
    if (!sel) return;
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    moComponent_c* ref = sel->getLocaleComponent();
    moModel_c* model = ref ? ref->getModel(0) : nullptr;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!ref || !model || !route) return;
    if (!model->getConnectionPoints().empty()) {
        sgSketch* sk = route->getRouteSketch();
        // A route without a sketch counts as empty, just like one whose sketch holds nothing.
        int empty = !sk || sk->isEmpty() ? 1 : 0;
        moComponent_c* edit = sel->getEditComponent();
        if (!edit) return;
        moChainComponent_c* chain = nullptr;
        moComponent_c* target = nullptr;
        // The chain may come back null; the closure then works on the edited component itself.
        iProduceChainAndCompTarget(edit, nullptr, &chain, &target);
        // The page keeps the closure; the chain goes with the closure.
        auto* closure = new editRouteCpointsClosure_c(chain ? static_cast<moComponent_c*>(chain) : edit, route, empty);
        closure->adoptChain(chain);
        dlgLoader_c(kPageCpoints, kPageLibrary, top, closure);
        return;
    }
    moFabRouteCompFactory_c* fitting = route->getFittingOfReference(ref);
    if (!fitting && moRouteCompUtils_c::isBackshellComponent(model)) {
        // Only a moReference_c can be handed on as the reference to mate, so a backshell component
        // of another class is passed over.
        if (ref->IsKindOf(RUNTIME_CLASS(moReference_c)))
            createMatedInlineFittingRef(model, nullptr, nullptr, static_cast<moReference_c*>(ref));
    } else if (moFabRouteInLineFittingRef_c* inLine = asInLine(fitting)) {
        dlgLoader_c(kPageAlignFitting, kPageLibrary, top, new AlignFittingClosure_c(inLine));
    }
}

// Answers 1 when the user put a constraint on something that meets at the fitting's sketch point.
// Only split fittings are looked at; the answer for others is 0.
int uiRouteFab_c::isComponentConstrained(uoSelectedObj_c* sel) {
    moComponent_c* ref = sel ? sel->getLocaleComponent() : nullptr;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    moFabRouteCompFactory_c* fitting = route && ref ? route->getFittingOfReference(ref) : nullptr;
    if (!fitting || !fitting->IsKindOf(RUNTIME_CLASS(moFabRouteInLineSplitFittingRef_c))) return 0;
    std::unique_ptr<sgPointHandle> point(static_cast<moFabRouteInLineFittingRef_c*>(fitting)->getSketchPoint());
    if (!point || !point->isValid()) return 0;
    suDynamicArray<sgEntHandle> at;
    point->getEntitiesUsingPoint(-1, -2, nullptr, &at);
    for (const sgEntHandle& e : at) {
        // Entities from outside the sketch do not count, and an invalid handle cannot be asked
        // about.
        if (!e.isValid() || e.isExternal()) continue;
        std::vector<int> ids;
        // Both are needed: the call must report success and also list at least one constraint.
        if (route->GetUserGivenConstriantAssociatedWithEntity(&e, fitting, &ids) && !ids.empty()) return 1;
    }
    return 0;
}

// Answers 1 as soon as one reference axis of the model, looked up by name on this component, is
// found tied to something.
int uiRouteFab_c::isComponentisAligned(uoSelectedObj_c* sel) {
    moComponent_c* ref = sel ? sel->getLocaleComponent() : nullptr;
    moModel_c* model = ref ? ref->getModel(0) : nullptr;
    if (!model) return 0;
    for (const moRefAxis_c* axis : model->getRefAxes()) {
        int found = 0;
        // The returned handle is held only so that it is freed on each turn; the answer is in
        // found, which stays 0 for a null axis.
        std::unique_ptr<sgEntHandle> tied(axis ? retrieveRefAxisNames(ref->getCompRefAxis(axis->getName()), sel, &found)
                                               : nullptr);
        if (found) return 1;
    }
    return 0;
}
