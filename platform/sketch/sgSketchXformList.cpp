// Moving listed entities of a sketch rigidly.
#include "geom/mgXform.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSketchImpl.h"

#include <set>

using impl = sgSketch::impl_s;

int sgSketch::applyXform(const std::vector<sgEntHandle>& entities, const mgXform_c& x) {
    // Each point moves once, however many listed entities share it.
    std::set<int> points;
    // Counts the live entities listed, not the points moved: two lines sharing a corner give 2,
    // though three points move.
    int moved = 0;
    for (const sgEntHandle& h : entities) {
        if (!m->handleAlive(h)) continue;
        ++moved;
        if (h.getType() == sgEntHandle::typePoint) {
            points.insert(h.getIndex());
            continue;
        }
        impl::entRec_s r = m->ents[h.getType()][static_cast<size_t>(h.getIndex())];
        if (r.start >= 0) points.insert(r.start);
        if (r.end >= 0) points.insert(r.end);
        for (int p : r.pts) points.insert(p);
        // These values live in the entity's record and not in sketch points, so moving the points
        // below would leave them behind. A line needs nothing here, as it follows its end points.
        if (h.getType() == sgEntHandle::typeArc || h.getType() == sgEntHandle::typeSpline) {
            r.centre = x.transform(r.centre);
            r.normal = x.transform(r.normal);
            r.tan[0] = x.transform(r.tan[0]);
            r.tan[1] = x.transform(r.tan[1]);
            m->setEnt(h.getType(), h.getIndex(), r);
        }
    }
    for (int i : points) {
        impl::pointRec_s r = m->points[static_cast<size_t>(i)];
        r.pos = x.transform(r.pos);
        m->setPoint(i, r);
    }
    return moved;
}

// Puts one entity in place of another in the first matching operand of a relation, compared by
// type and index. Returns 0, with nothing changed, for a bad index, a deleted relation, a dead
// replacement or no match.
int sgSketch::substituteGeom(int index, const sgEntHandle& from, const sgEntHandle& to) {
    if (index < 0 || static_cast<size_t>(index) >= m->relations.size() || m->relations[index].deleted ||
        !m->handleAlive(to))
        return 0;
    sgRelation_s r = m->relations[static_cast<size_t>(index)];
    int k = 0;
    while (k < r.entCount && !(r.ents[k].getType() == from.getType() && r.ents[k].getIndex() == from.getIndex())) ++k;
    if (k == r.entCount) return 0;
    // The old operand's back reference is dropped while the slot still names it; after the next
    // line that handle is gone.
    m->addRelRef(r.ents[k], index, false);
    r.ents[k] = sgEntHandle(this, to.getIndex(), to.getType());
    m->setRelation(index, r);
    m->addRelRef(to, index, true);
    return 1;
}
