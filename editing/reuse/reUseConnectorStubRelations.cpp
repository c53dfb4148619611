/*
 * Decides which fitting a re-laid stub line takes its relations from, and ties that line by
 * direction to the others at the same route point. Both entry points ask the route for the
 * fittings at a line's two ends, and treat a line with a fitting at each end apart from one with a
 * free end. The relating pass changes the sketch as it goes, while the caller carries `settled`
 * from one call to the next.
 */
#include "editing/reuse/reUseConnectorStubRelations.h"
#include "model/moConnectionPoint.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"

#include <vector>

namespace {
int bothEndsAtFittings(moFabricatedRoute_c* route, const sgSegmentHandle& s) {
    const sgPointHandle start = s.getStartPointHandle(), end = s.getEndPointHandle();
    return route->findFitting(&start, 1) && route->findFitting(&end, 1) ? 1 : 0;
}

// Relations of the kinds that fix a line's direction against another line.
int directionRelations(const sgSketch& sk, const sgEntHandle& e) {
    std::vector<int> idx;
    sk.getConstraints(e, &idx);
    int n = 0;
    for (int i : idx) {
        const sgRelation_s* r = sk.getRelation(i);
        // Relations marked deleted can still be listed for the entity, so they are left out of the
        // count.
        if (r && !r->deleted &&
            (r->kind == sgConstraintParallel || r->kind == sgConstraintPerpendicular ||
             r->kind == sgConstraintCollinear))
            ++n;
    }
    return n;
}

// Gives null for any other kind of fitting, which makes the caller pass over the pair; the kind
// test also guards the cast.
moConnectionPoint_c* cpForLine(moFabRouteCompFactory_c* fitting, const sgEntHandle& line) {
    if (!fitting || !fitting->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))) return nullptr;
    return static_cast<moFabRouteInLineFittingRef_c*>(fitting)->getCPointOnEntity(&line, 0);
}
}  // namespace

moFabRouteCompFactory_c* reUseDrivingFittingFor(moFabricatedRoute_c* route, const sgSegmentHandle& entity,
                                                moFabRouteCompFactory_c* visited) {
    if (!route || !entity.isValid()) return visited;
    const sgPointHandle start = entity.getStartPointHandle(), end = entity.getEndPointHandle();
    moFabRouteCompFactory_c* atStart = route->findFitting(&start, 1);
    moFabRouteCompFactory_c* atEnd = route->findFitting(&end, 1);
    // One free end is enough to fall back to the visited fitting, even when the fitting at the
    // other end is a driving one.
    if (!atStart || !atEnd) return visited;
    if (atStart->isDrivingFitting()) return atStart;
    if (atEnd->isDrivingFitting()) return atEnd;
    return visited;
}

int reUseRelateTubingStubs(moFabricatedRoute_c* route, moFabRouteCompFactory_c* fitting, const sgEntHandle& entity,
                           const suDynamicArray<sgEntHandle>& atPoint, int& settled) {
    sgSketch* sk = entity.getSketch();
    if (!route || !sk || !entity.isValid()) return 0;
    int added = 0;
    for (const sgEntHandle& other : atPoint) {
        if (settled) break;
        if (other == entity || !other.isValid() || other.isConstructionGeom()) continue;
        const sgSegmentHandle seg(other);
        // Tested before the line type, so a curve between two fittings settles the point too.
        // Relations added for earlier entries stay, so the order of `atPoint` matters.
        if (bothEndsAtFittings(route, seg)) {
            settled = 1;
            break;
        }
        if (directionRelations(*sk, other) >= 2) continue;
        if (entity.getType() != sgEntHandle::typeLine || other.getType() != sgEntHandle::typeLine) continue;
        const moConnectionPoint_c* a = cpForLine(fitting, entity);
        const moConnectionPoint_c* b = cpForLine(fitting, other);
        if (!a || !b) continue;
        const mgVector_c u(a->getDirection()), v(b->getDirection());
        // Directions (1,0,0) and (-1,0,0) give parallel, (1,0,0) and (0,1,0) perpendicular; at 45
        // degrees, or facing the same way, nothing is added.
        if (u.isOppositeDirection(v) && sk->okToAddConstraint(sgConstraintParallel, &entity, &other))
            added += sk->addConstraint(sgConstraintParallel, &entity, &other) ? 1 : 0;
        else if (u.isPerpendicularTo(v) && sk->okToAddConstraint(sgConstraintPerpendicular, &entity, &other))
            added += sk->addConstraint(sgConstraintPerpendicular, &entity, &other) ? 1 : 0;
    }
    return added;
}
