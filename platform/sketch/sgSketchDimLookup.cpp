// Display dimensions found by their kind and the entities they measure.
#include "sketch/sgDimension.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSketchImpl.h"

namespace {
bool sameEnt(const sgEntHandle& x, const sgEntHandle& y) {
    return x.getType() == y.getType() && x.getIndex() == y.getIndex();
}
}  // namespace

int sgSketch::findDisplayDim(int kind, const sgEntHandle& a, const sgEntHandle& b) const {
    if (!m->handleAlive(a) || !m->handleAlive(b)) return -1;
    const auto* p = m->pointOf(a);
    // Each entity lists the dimensions on it, so no look-up scans the sketch.
    for (int di : p ? p->dims : m->entOf(a)->dims) {
        const sgDimension_s& d = m->dims[static_cast<size_t>(di)];
        if (d.deleted || d.kind != kind || d.entCount != 2) continue;
        if ((sameEnt(d.ents[0], a) && sameEnt(d.ents[1], b)) || (sameEnt(d.ents[0], b) && sameEnt(d.ents[1], a)))
            return di;
    }
    return -1;
}
