#include "model/moComponentCopy.h"
#include "model/moComponent.h"

moComponent_c* moComponentCopy(const moComponent_c* comp, int) {
    if (!comp) return nullptr;
    auto* copy = new moComponent_c(comp->name(), comp->file());
    copy->setTransform(comp->getTransform());
    copy->setParent(comp->parent());
    // The model stays the original's: the copy only looks at it.
    copy->setOwnsModel(false);
    copy->setModel(comp->getModel(0));
    return copy;
}
