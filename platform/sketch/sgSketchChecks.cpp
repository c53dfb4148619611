// Radius dimensions of arcs and the check of stored relations.
#include "sketch/sgArcHandle.h"
#include "sketch/sgDimension.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSketchImpl.h"

#include <cmath>

int sgSketch::makeCircleDim(const sgEntHandle& arc, double radius) {
    sgArcHandle a(arc);
    if (arc.getType() != sgEntHandle::typeArc || !a.isValid() || !(radius > 0) || !std::isfinite(radius)) return -1;
    return addDisplayDim(sgDimension_s::radius, &arc, nullptr, radius, 1, a.getCenter());
}

namespace {
constexpr double kAngleTol = 1e-6;

mgVector_c lineVector(const sgEntHandle& h) {
    sgSegmentHandle s(h);
    return s.getEndPoint() - s.getStartPoint();
}

// An arc and a line meet tangentially at a shared end: the line runs square
// to the radius there.
bool arcTangent(const sgEntHandle& arc, const sgEntHandle& line) {
    sgArcHandle a(arc);
    sgSegmentHandle l(line);
    const mgVector_c d = lineVector(line).normalised();
    for (const mgPoint_c& p : {l.getStartPoint(), l.getEndPoint()})
        for (const mgPoint_c& q : {a.getStartPoint(), a.getEndPoint()})
            if (p.isSame(q, 1e-8)) return std::fabs((q - a.getCenter()).normalised().dot(d)) <= kAngleTol;
    return false;
}

// 1 holds, 0 does not, -1 not a relation the stand-in measures.
int holds(const sgRelation_s& r) {
    auto isLine = [&](int k) { return r.ents[k].getType() == sgEntHandle::typeLine; };
    auto isArc = [&](int k) { return r.ents[k].getType() == sgEntHandle::typeArc; };
    const mgVector_c axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    switch (r.kind) {
    case sgConstraintTangent:
        if (r.entCount != 2) return -1;
        if (isArc(0) && isLine(1)) return arcTangent(r.ents[0], r.ents[1]);
        if (isLine(0) && isArc(1)) return arcTangent(r.ents[1], r.ents[0]);
        return -1;
    case sgConstraintParallel:
    case sgConstraintPerpendicular: {
        if (r.entCount != 2 || !isLine(0) || !isLine(1)) return -1;
        const mgVector_c a = lineVector(r.ents[0]).normalised(), b = lineVector(r.ents[1]).normalised();
        const double c = std::fabs(a.dot(b));
        return r.kind == sgConstraintParallel ? 1 - c <= kAngleTol : c <= kAngleTol;
    }
    case sgConstraintAlongX:
    case sgConstraintAlongY:
    case sgConstraintAlongZ: {
        if (r.entCount != 1 || !isLine(0)) return -1;
        const int axis = r.kind == sgConstraintAlongX ? 0 : r.kind == sgConstraintAlongY ? 1 : 2;
        return 1 - std::fabs(lineVector(r.ents[0]).normalised().dot(axes[axis])) <= kAngleTol;
    }
    default: return -1;
    }
}
// Marks relation i as holding (state 0) or broken (state 2) and answers
// 1 or 0; -1 for a deleted relation, one on a deleted entity, or a kind
// the check cannot judge, whose state stays as it was.
int recheckRelation(sgSketch& sketch, int i) {
    const sgRelation_s* r = sketch.getRelation(i);
    if (!r || r->deleted) return -1;
    bool alive = true;
    for (int k = 0; k < r->entCount; ++k) alive = alive && r->ents[k].isValid();
    const int h = alive ? holds(*r) : -1;
    if (h < 0) return -1;
    sketch.setRelationState(i, h ? 0 : 2);
    return h;
}
}  // namespace

int sgSketch::validateAllConstraints() {
    int broken = 0;
    for (int i = 0; i < relationCount(); ++i) {
        if (recheckRelation(*this, i) == 0) ++broken;
    }
    return broken;
}

int sgSketch::updateSegment(const sgEntHandle& segment) {
    if (!segment.isSegment() || segment.getSketch() != this) return -1;
    const impl_s::entRec_s* rec = m->entOf(segment);
    if (!rec) return -1;
    const std::vector<int> rels(rec->rels.begin(), rec->rels.end());
    bool broken = false;
    for (int i : rels) { broken = recheckRelation(*this, i) == 0 || broken; }
    // An end is held as a drag would keep it: fixed, on a fixed segment,
    // external, or a point the solver found fully defined (1) or fully
    // constrained (2).
    auto held = [&](const sgPointHandle& p) {
        const impl_s::pointRec_s* pt = m->pointOf(p);
        return findConstraint(sgConstraintFixed, &p) >= 0 || m->isHeld(p.getIndex()) ||
               (pt && (pt->status == 1 || pt->status == 2 || (pt->flags & impl_s::fExternal)));
    };
    const sgSegmentHandle seg(segment);
    const int status = broken ? 2 : held(seg.getStartPointHandle()) && held(seg.getEndPointHandle()) ? 1 : 0;
    setEntityStatus(segment, status);
    return status;
}
