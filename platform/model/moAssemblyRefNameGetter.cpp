#include "model/moAssemblyRefNameGetter.h"
#include "afx/suObList.h"
#include "model/moComponent.h"
#include "model/moModel.h"

namespace {
int collectFrom(const moModel_c* model, suObList* out, int depth) {
    // Deeper than any real assembly: a model that holds itself stops here.
    if (!model || depth > 32) return 0;
    int n = 0;
    for (moComponent_c* c : model->getComponents()) {
        out->AddTail(c);
        n += 1 + collectFrom(c->getModel(0), out, depth + 1);
    }
    return n;
}
}  // namespace

int moAssemblyRefNameGetter_c::collect(suObList* out) const {
    return out ? collectFrom(m_model, out, 0) : 0;
}
