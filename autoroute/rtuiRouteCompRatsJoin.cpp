// Joining guidelines to an existing bundle at a picked point.
#include "afx/suObList.h"
#include "autoroute/rtuiRouteCompRats.h"
#include "autoroute/uiAutoRouteGenerator.h"
#include "model/moComponent.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/sketchEntityId.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSplineHandle.h"
#include "ui/uiModelDoc.h"

#include <memory>

namespace {
suDynamicArray<sgEntHandle> usableAt(const sgPointHandle& p) {
    suDynamicArray<sgEntHandle> out;
    p.getEntitiesUsingPoint(-1, 0, isRouteSketchEntityUsable, &out);
    return out;
}

bool plain(const sgEntHandle& e, int type) {
    return e.isValid() && !e.isConstructionGeom() && e.getType() == type;
}

// The component of the in-line fitting at the point, or null.
moComponent_c* fittingComponentAt(moFabricatedRoute_c* route, const sgPointHandle& p) {
    // The map is keyed by the point's sketch index. A missing route, map or fitting each ends in
    // null, so callers need only one test.
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    moFabRouteInLineFittingRef_c* f = map ? map->getInlineFitting(p.getIndex()) : nullptr;
    return f ? f->getComponent() : nullptr;
}

// The component of the route's connection-point array entry whose
// reference sits on the stub line's start or end point, or null.
moComponent_c* componentOnStub(moFabricatedRoute_c* route, const sgEntHandle& stub) {
    if (!route || !stub.isValid() || stub.getType() != sgEntHandle::typeLine) return nullptr;
    const sgLineHandle line(stub);
    const sgPointHandle ends[] = {line.getStartPointHandle(), line.getEndPointHandle()};
    suObArray& entries = route->getSkConArray();
    for (int i = 0; i < entries.GetSize(); ++i) {
        CObject* o = entries.GetAt(i);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteFittingRef_c))) continue;
        auto* ref = static_cast<moFabRouteFittingRef_c*>(o);
        const sgEntHandle* at = ref->getHandle();
        // The handle must be known to be a valid point before a point handle is built from it for
        // the comparison below.
        if (!ref->getComponent() || !at || !at->isValid() || !at->isPoint()) continue;
        for (const sgPointHandle& end : ends)
            if (end.isValid() && sgPointHandle(*at).isSame(end)) return ref->getComponent();
    }
    return nullptr;
}

// One spline the same at both points, usable and not construction geometry.
bool shareSpline(const sgPointHandle& a, const sgPointHandle& b) {
    for (const sgEntHandle& x : usableAt(a))
        if (plain(x, sgEntHandle::typeSpline))
            for (const sgEntHandle& y : usableAt(b))
                if (x == y) return true;
    return false;
}
}  // namespace

int rtuiRouteCompRats_c::getComponentPoints(moComponent_c* comp, suObList& out) {
    return routeDoc ? routeDoc->getAllSketchPointsForComp(comp, out) : 0;
}

// Compares only the route string of the two segments; sizes and other properties may differ. If
// either set of properties cannot be read, the answer is 0.
int rtuiRouteCompRats_c::haveSameRouteValue(sgSegmentHandle* a, sgSegmentHandle* b) {
    if (!a || !b || !a->isValid() || !b->isValid() || !routeDoc) return 0;
    if (!assemblyDoc || !assemblyDoc->getEditTargetModel() || !routeModel) return 0;
    auto read = [&](sgSegmentHandle* s, CString& value) {
        sgLineHandle line(*s);
        double v[7] = {}, v10 = 0.0;
        int index = 0;
        CString spec;
        return routeDoc->getRoutePropertiesForLine(&line, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &index,
                                                   &spec, &value, &v10);
    };
    CString va, vb;
    return read(a, va) && read(b, vb) && va == vb ? 1 : 0;
}

// Joins each construction spline in the list to the picked sketch point, linking whichever end
// still needs it and gathering a connector's stubs in a trunk where possible. Returns 0 for an
// unsuitable pick or as soon as a guideline proves to be joined already, which ends the whole call
// and not just that guideline.
int rtuiRouteCompRats_c::joinToBundle(suObList& guidelines, sgEntHandle* picked, const mgPoint_c& pickedAt) {
    if (!routeDoc || !picked || !picked->isValid() || picked->getType() != sgEntHandle::typePoint) return 0;
    routeDoc->suppressPropertyDialog(1);
    routeDoc->setUpdateMode(1);
    sgPointHandle pickedPoint(*picked);
    std::vector<sgSplineHandle*> made;
    // The ends of every spline made in this call: a guideline that starts
    // or ends at one of them was joined already.
    std::vector<sgPointHandle> asked;
    // The ends are noted only when a spline was really made, so a refused one does not make later
    // guidelines look joined.
    auto ask = [&](sgSplineHandle* s, const sgPointHandle& from, const sgPointHandle& to) {
        if (s) {
            asked.push_back(from);
            asked.push_back(to);
        }
        keep(s, made);
        return s != nullptr;
    };
    // Undoes the two document settings and frees the handles, since this way out bypasses the
    // closing steps at the end of the method.
    auto joinedAlready = [&] {
        routeDoc->suppressPropertyDialog(0);
        routeDoc->setUpdateMode(0);
        for (sgSplineHandle* s : made) delete s;
        return 0;
    };
    auto splineTo = [&](sgLineHandle& line, sgPointHandle point, sgPointHandle from) {
        // Without a valid line at the target there is nothing for splineToPoint to run into, so a
        // plain two-point spline is used instead.
        int id = -1;
        sgSplineHandle* s = line.isValid() ? splineToPoint(&line, &point, 1, &id, &from)
                                           : splineGenerator->createTwoPointSpline(&from, &point, 0);
        return ask(s, from, point);
    };
    for (POSITION pos = guidelines.GetHeadPosition(); pos;) {
        CObject* o = guidelines.GetNext(pos);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(sgEntHandle))) continue;
        auto* ge = static_cast<sgEntHandle*>(o);
        // Guidelines are the construction splines; real route splines and other entities in the
        // list are passed over.
        if (ge->getType() != sgEntHandle::typeSpline || !ge->isValid() || !ge->isConstructionGeom()) continue;
        sgSegmentHandle g(*ge);
        sgPointHandle a = g.getStartPointHandle(), b = g.getEndPointHandle();
        bool touched = false;
        for (const sgPointHandle& q : asked) touched = touched || q.isSame(a) || q.isSame(b);
        if (touched) continue;
        // The end point wins a tie.
        const bool startNear = a.getPoint().distance(pickedAt) < b.getPoint().distance(pickedAt);
        sgPointHandle nearEnd = startNear ? a : b, farEnd = startNear ? b : a;
        moComponent_c* nearComp = fittingComponentAt(routeModel, nearEnd);
        suDynamicArray<sgEntHandle> atNear = usableAt(nearEnd);
        // Nothing usable is attached at the near end, so that end is dropped and the picked point
        // is linked straight to the far end.
        if (atNear.count() == 0) {
            ask(splineGenerator->createTwoPointSpline(&pickedPoint, &farEnd, 0), pickedPoint, farEnd);
            continue;
        }
        sgLineHandle joinLine;
        sgPointHandle joinEnd = nearEnd;
        bool matched = false, sameFitting = false;
        sgSegmentHandle candidate;
        // Looks for a line at the near end whose route value equals that of a line or spline at
        // the picked point. The break leaves only the inner loop; the matched test then skips the
        // remaining lines, so joinLine stays on the one that matched. With no match it is the last
        // plain line found.
        for (const sgEntHandle& n : atNear) {
            if (matched || !plain(n, sgEntHandle::typeLine) || ge->isExternal(1)) continue;
            joinLine = sgLineHandle(n);
            for (const sgEntHandle& c : usableAt(pickedPoint)) {
                if (!c.isValid() || c.isConstructionGeom()) continue;
                if (c.getType() == sgEntHandle::typeSpline && nearComp) {
                    sgSegmentHandle sp(c);
                    moComponent_c* at = fittingComponentAt(routeModel, sp.getStartPointHandle());
                    if (!at) at = fittingComponentAt(routeModel, sp.getEndPointHandle());
                    // The near end and a spline at the picked point share one component's fitting.
                    // No trunk is made for this guideline then.
                    if (at == nearComp) sameFitting = true;
                }
                if (c.getType() != sgEntHandle::typeLine && c.getType() != sgEntHandle::typeSpline) continue;
                sgSegmentHandle cand(c);
                sgSegmentHandle jl(joinLine);
                if (haveSameRouteValue(&cand, &jl)) {
                    candidate = cand;
                    matched = true;
                    break;
                }
            }
        }
        if (matched) {
            // The near end belongs to the bundle already: the far end joins.
            suDynamicArray<sgEntHandle> atFar = usableAt(farEnd);
            if (atFar.count() && plain(atFar[0], sgEntHandle::typeLine)) joinLine = sgLineHandle(atFar[0]);
            sgSegmentHandle jl(joinLine);
            // The far end carries the bundle's route value as well, so both ends are in it and
            // there is nothing left to join.
            if (haveSameRouteValue(&candidate, &jl)) return joinedAlready();
            joinEnd = farEnd;
        }
        if (shareSpline(nearEnd, matched ? farEnd : pickedPoint)) return joinedAlready();

        // A connector with several stubs: its stubs gather in a trunk first.
        // Its component gathers every point the route's array holds for it.
        suObList compPoints;
        suDynamicArray<sgEntHandle> atJoin = usableAt(joinEnd);
        // A single entity at the join end means a stub with nothing else attached. Only then is
        // the connector looked up and its points collected.
        if (atJoin.count() == 1)
            if (moComponent_c* connector = componentOnStub(routeModel, atJoin[0]))
                getComponentPoints(connector, compPoints);
        // The points are copied because the list is emptied before they are used. The copies are
        // deleted once the trunk has been dealt with.
        std::vector<sgPointHandle*> nearGroup;
        for (POSITION q = compPoints.GetHeadPosition(); q;)
            if (CObject* o = compPoints.GetNext(q); o && o->IsKindOf(RUNTIME_CLASS(sgEntHandle)))
                nearGroup.push_back(new sgPointHandle(*static_cast<sgEntHandle*>(o)));
        compPoints.deleteAll();
        bool trunkJoined = false;
        // A trunk needs at least two connector points and at least two guidelines; otherwise the
        // join end is linked directly.
        if (atJoin.count() == 1 && nearGroup.size() >= 2 && !sameFitting && guidelines.GetCount() >= 2) {
            // Keeps createBundleTrunk from reading selected lines as a path, so the trunk aims at
            // the picked point, the only member of the far group.
            joinMode = 1;
            std::vector<sgPointHandle*> farGroup{new sgPointHandle(pickedPoint)};
            sgPointHandle ts, te;
            sgLineHandle tl;
            if (createBundleTrunk(nearGroup, farGroup, ts, te, tl, nullptr)) {
                // Each connector point that is an end of some guideline gets one spline to the
                // trunk's start; the break stops a second one. These ends are noted as joined, so
                // later guidelines from the same connector are skipped by the touched test.
                for (auto* cp : nearGroup)
                    for (POSITION q = guidelines.GetHeadPosition(); q;) {
                        CObject* go = guidelines.GetNext(q);
                        if (!go || !go->IsKindOf(RUNTIME_CLASS(sgEntHandle))) continue;
                        sgSegmentHandle other(*static_cast<sgEntHandle*>(go));
                        if (!other.getStartPointHandle().isSame(*cp) && !other.getEndPointHandle().isSame(*cp))
                            continue;
                        splineTo(tl, ts, *cp);
                        break;
                    }
                // The closing spline now has to run to the trunk's free end instead of the single
                // stub.
                joinLine = tl;
                joinEnd = te;
                trunkJoined = true;
            }
            for (auto* p : farGroup) delete p;
        }
        for (auto* p : nearGroup) delete p;
        (void)trunkJoined;
        splineTo(joinLine, joinEnd, pickedPoint);
    }
    routeDoc->suppressPropertyDialog(0);
    routeDoc->setUpdateMode(0);
    routeDoc->updateWireRouting(1, 0, static_cast<unsigned>(-49));
    // Frees the handles in made, so nothing after this may use them.
    correctBendRadius(made);
    showGuidelines();
    return 1;
}
