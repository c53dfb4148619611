/*
 * Answers which sketch lines and fittings belong together, and adds or removes the relations and
 * dimensions that tie them. The operations here hold no state between calls: each works from the
 * handles, route or list it is given. A fitting meets its lines through its route point, or, for
 * an in-line fitting, through the lines it uses itself. Bad input gives 0 or null rather than an
 * error.
 */
#include "routing/rtFittingMoveHelper.h"
#include "afx/suObList.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgDimension.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"

#include <cmath>
#include <memory>

// Appends to out without clearing it, and counts only what this call added. Two route lines, a
// construction line and a spline at the route point give 2, or 3 with withSplines; external
// entities are left out.
int rtFittingMoveHelper_c::getEntitisForFitting(const moFabRouteCompFactory_c* fitting,
                                                suDynamicArray<sgEntHandle>* out, int withSplines) {
    if (!fitting || !out) return 0;
    std::unique_ptr<sgPointHandle> p(fitting->getRoutePoint());
    if (!p) return 0;
    suDynamicArray<sgEntHandle> at;
    p->getEntitiesUsingPoint(-1, 0, nullptr, &at);
    int n = 0;
    for (const sgEntHandle& e : at) {
        bool kind = e.getType() == sgEntHandle::typeLine || (withSplines && e.getType() == sgEntHandle::typeSpline);
        if (!kind || e.isConstructionGeom() || e.isExternal(1)) continue;
        out->add(e);
        ++n;
    }
    return n;
}

// Compares the directions of the two lines as they lie now: (1,0) and (0,2) get a perpendicular
// relation, (1,0) and (1,1) none. A line of no length has no direction and gets none either.
int rtFittingMoveHelper_c::addConstraints(const sgEntHandle& first, const sgEntHandle& second, int) {
    if (first.getType() != sgEntHandle::typeLine || second.getType() != sgEntHandle::typeLine) return 0;
    if (!first.isValid() || !second.isValid() || first == second) return 0;
    sgSegmentHandle a(first), b(second);
    mgVector_c u = a.getEndPoint() - a.getStartPoint(), v = b.getEndPoint() - b.getStartPoint();
    if (u.isZero() || v.isZero()) return 0;
    sgSketch* sk = first.getSketch();
    int kind = u.isParallelTo(v) ? sgConstraintParallel : u.isPerpendicularTo(v) ? sgConstraintPerpendicular : 0;
    // Looked up both ways round, since the relation may have been made with the lines in the other
    // order.
    if (!kind || sk->findConstraint(kind, &first, &second) >= 0 || sk->findConstraint(kind, &second, &first) >= 0)
        return 0;
    return sk->addConstraint(kind, &first, &second);
}

int rtFittingMoveHelper_c::isAlignedWithEntity(const moFabRouteCompFactory_c* fitting, const sgEntHandle& entity,
                                               const mgXform_c& xform) {
    if (!fitting || !fitting->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))) return 0;
    const auto* f = static_cast<const moFabRouteInLineFittingRef_c*>(fitting);
    moConnectionPoint_c* cp = f->getCPointOnEntity(&entity, 0);
    if (!cp || !f->getComponent() || entity.getType() != sgEntHandle::typeLine || !entity.isValid()) return 0;
    // The component's own placement is applied first, then the move. The line is not carried
    // along: it is compared where it lies now.
    mgVector_c d = cp->getDirection() * (f->getComponent()->getTransform() * xform);
    sgSegmentHandle l(entity);
    return d.isParallelTo(l.getEndPoint() - l.getStartPoint());
}

// Appends to out the route's own fitting pointers, not copies; empty slots of the array are
// skipped.
int rtFittingMoveHelper_c::findFittings(moFabricatedRoute_c* route, const moComponent_c* component, suObList* out) {
    if (!route || !component || !out) return 0;
    int n = 0;
    suObArray& all = route->getSkConArray();
    for (int i = 0; i < all.GetSize(); ++i) {
        auto* f = static_cast<moFabRouteCompFactory_c*>(all.GetAt(i));
        if (f && f->getComponent() == component) {
            out->AddTail(f);
            ++n;
        }
    }
    return n;
}

// The first match in list order wins, so where two listed fittings sit on one line, the order of
// the list decides. An in-line fitting matches by its own lines before its route point is tried.
moFabRouteCompFactory_c* rtFittingMoveHelper_c::findFittingForEntity(const suObList* fittings,
                                                                     const sgEntHandle& line) {
    if (!fittings || line.getType() != sgEntHandle::typeLine || !line.isValid()) return nullptr;
    sgSegmentHandle l(line);
    auto* list = const_cast<suObList*>(fittings);
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* f = static_cast<moFabRouteCompFactory_c*>(list->GetNext(pos));
        if (!f) continue;
        if (f->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c)) &&
            static_cast<moFabRouteInLineFittingRef_c*>(f)->usesLine(line.getIndex()))
            return f;
        std::unique_ptr<sgPointHandle> p(f->getRoutePoint());
        if (p && (l.getStartPointHandle().isSame(*p) || l.getEndPointHandle().isSame(*p))) return f;
    }
    return nullptr;
}

// Leaves fixed relations in place, so an entity that was pinned stays pinned; they are not
// counted.
int rtFittingMoveHelper_c::deleteConstraints(const sgEntHandle& entity, int) {
    sgSketch* sk = entity.isValid() ? entity.getSketch() : nullptr;
    if (!sk) return 0;
    std::vector<int> rels;
    sk->getConstraints(entity, &rels);
    int n = 0;
    for (int ri : rels) {
        const sgRelation_s* r = sk->getRelation(ri);
        if (!r || r->deleted || r->kind == sgConstraintFixed) continue;
        // Copied because removeConstraint is handed pointers to the entities of the very record it
        // removes.
        sgRelation_s copy = *r;
        n += sk->removeConstraint(copy.kind, copy.entCount > 0 ? &copy.ents[0] : nullptr,
                                  copy.entCount > 1 ? &copy.ents[1] : nullptr,
                                  copy.entCount > 2 ? &copy.ents[2] : nullptr);
    }
    return n;
}

int rtFittingMoveHelper_c::deleteDisplayDimConstraints(const sgEntHandle& entity) {
    sgSketch* sk = entity.isValid() ? entity.getSketch() : nullptr;
    if (!sk) return 0;
    std::vector<int> dims;
    // The dimensions are gathered before the first is deleted, so the sketch is not searched while
    // it changes.
    sk->getDisplayDims(entity, &dims);
    int n = 0;
    for (int d : dims) n += sk->deleteDispDim(d);
    return n;
}
