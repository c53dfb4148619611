/*
 * Starts the move manipulator on a component just dropped, working on the reference its chain
 * resolves to. All conditions are tested before the selection is touched, so a refusal leaves the
 * selection as it was. With a sketch in progress, the route's record for the component then
 * decides whether the manipulator stays.
 */
#include "routedoc/routeDropManipulator.h"
#include "app/uiEnvironment.h"
#include "model/moChainComponent.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgPointHandle.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoAxisManipulator.h"
#include "ui/uoSelSketchPoint.h"
#include "ui/uoSelectedObj.h"

#include <memory>

int moveDroppedComponent(uiAssemblyDoc_c* top, moFabricatedRoute_c* route, moComponent_c* comp) {
    std::unique_ptr<moChainComponent_c> chain(moChainComponent_c::chainOf(comp));
    moComponent_c* reference = chain ? chain->getReference() : nullptr;
    moModel_c* model = reference ? reference->getModel(0) : nullptr;
    if (!top || !route || !model || !uiEnvironment_c::get()->getBOOL(prefMoveAfterDrop) || route->getEntryCount() != 0)
        return 0;
    // A non-null model implies a non-null chain and reference, so both can be used here unchecked.
    if (chain->isPositionedInContext() || reference->getMates(nullptr, 0) > 0) return 0;
    uiSelectionMan_c* sel = top->getSelectionMan();
    sel->clear(1, 1, 1, 0, 0, 1);
    // The move command is called without arguments, so the component has to be the selection
    // before it runs.
    sel->submit(new uoSelectedObj_c(uoSelType_component, reference, top->activeBrepView()), 1, 1);
    top->OnViewMoveManipulator();
    uoAxisManipulator_c* manipulator = uoAxisManipulator_c::getMoveManipulator(top);
    if (manipulator) manipulator->setRoutingManipulator(1);
    if (top->getSketchInProgress()) {
        CObject* record = route->getReference(model);
        sgEntHandle* at = record && record->IsKindOf(RUNTIME_CLASS(moFabRouteFittingRef_c))
                              ? static_cast<moFabRouteFittingRef_c*>(record)->getHandle()
                              : nullptr;
        // Without a fitting record whose handle is a sketch point there is nothing to attach to,
        // and the manipulator is taken down.
        if (!at || !at->isPoint()) {
            top->destroyMoveManipulator(0);
        } else if (manipulator) {
            manipulator->updateAndReset(new uoSelSketchPoint_c(sgPointHandle(*at)), 1, nullptr);
            manipulator->flipManipulatorAlignment(0);
        }
    }
    return 1;
}
