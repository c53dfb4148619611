// Where a component sits in the document's assembly tree.
#include "model/moChainComponent.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "ui/uiModelDoc.h"

// A chain component is looked up through the one it refers to. Null means no component, no parent,
// or a place directly in the document's own model.
moComponent_c* uiAssemblyDoc_c::getParentAssy(const moComponent_c* comp) const {
    if (comp && comp->IsKindOf(RUNTIME_CLASS(moChainComponent_c)))
        comp = static_cast<const moChainComponent_c*>(comp)->getReference();
    moModel_c* holder = comp ? comp->parent() : nullptr;
    if (!holder || holder == getModel()) return nullptr;
    return holder->getOwnerComponent();
}
