// Spline end tangents held by relations, and the routing-chain relations a
// guideline must not keep.
#include "sketch/sgRelation.h"
#include "sketch/sgSketch.h"

// The spline must accept the tangent before any relation is recorded, so a point that is not one
// of its ends gets 0 and leaves the sketch unchanged. The local handle s is only a way in: the
// condition goes into the sketch's own record and outlasts it.
int sgSketch::addSplineTangentConstraint(const sgSplineHandle& spline, const sgPointHandle& at,
                                         const sgEntHandle& other, const mgVector_c& direction, int) {
    if (!spline.isValid() || !at.isValid() || !other.isValid() || direction.isZero()) return 0;
    sgSplineHandle s(spline);
    if (!s.addTangencyCondition(at, direction)) return 0;
    sgEntHandle o(other.getSketch(), other.getIndex(), other.getType());
    sgEntHandle sp(spline.getSketch(), spline.getIndex(), spline.getType());
    // A second call for the same pair still replaces the stored direction but adds no duplicate
    // relation.
    if (findConstraint(sgConstraintTangent, &sp, &o) < 0) addConstraint(sgConstraintTangent, &sp, &o);
    return 1;
}

int sgSketch::updateSplineTangStatus(int) {
    return 1;
}

int sgSketch::removeRoutingChainNonFlipConstraints(const sgPointHandle& start, const sgPointHandle& end) {
    int removed = 0;
    for (int i = 0; i < relationCount(); ++i) {
        const sgRelation_s* r = getRelation(i);
        if (!r || r->deleted || !r->stopRoutingFlipping || !(r->uses(start) || r->uses(end))) continue;
        sgEntHandle e[3] = {r->ents[0], r->ents[1], r->ents[2]};
        // Operands beyond entCount are passed as null, so a relation of two entities is matched by
        // those two alone.
        removed += removeConstraint(r->kind, r->entCount > 0 ? &e[0] : nullptr, r->entCount > 1 ? &e[1] : nullptr,
                                    r->entCount > 2 ? &e[2] : nullptr);
    }
    return removed;
}
