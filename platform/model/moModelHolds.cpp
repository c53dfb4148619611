/*
 * Searches a model's component tree depth first, comparing models by pointer.
 */
#include "model/moModelHolds.h"
#include "model/moComponent.h"
#include "model/moModel.h"

namespace {
bool holdsFrom(moModel_c* model, const moModel_c* wanted, int depth) {
    // The root is depth 0, so a match at depth 32 still counts.
    if (!model || depth > 32) return false;
    if (model == wanted) return true;
    for (moComponent_c* c : model->getComponents())
        if (holdsFrom(c->getModel(0), wanted, depth + 1)) return true;
    return false;
}
}  // namespace

bool moModelHolds(moModel_c* model, const moModel_c* wanted) {
    return holdsFrom(model, wanted, 0);
}
