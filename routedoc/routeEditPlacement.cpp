/*
 * Converts a component's transform for the model being edited, changing it only for a chain
 * component positioned in context.
 */
#include "routedoc/routeEditPlacement.h"
#include "model/moChainComponent.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "ui/uiModelDoc.h"

#include <memory>

mgXform_c placementInEditTarget(const moComponent_c* comp) {
    mgXform_c M = comp->getTransform();
    if (!comp->IsKindOf(RUNTIME_CLASS(moChainComponent_c)) ||
        !static_cast<const moChainComponent_c*>(comp)->isPositionedInContext())
        return M;
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    moModel_c* target = top ? top->getEditTargetModel() : nullptr;
    moComponent_c* owner = target ? target->getOwnerComponent() : nullptr;
    std::unique_ptr<moChainComponent_c> placed(moChainComponent_c::chainOf(owner));
    // With plain shifts along x, a component at 10 and a target at 4 give 6; with no placement for
    // the target, the transform stays unchanged.
    return placed ? M * placed->getTransform().inverse() : M;
}
