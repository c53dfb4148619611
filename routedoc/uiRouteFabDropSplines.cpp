// The route sketch at a fitting dropped where splines of the route meet:
// each spline that leaves along one of the fitting's connection points is
// split a pipe diameter beyond it and the piece at the fitting becomes a
// straight line; the lines at the fitting are then tied to one another as
// the connection points are.
#include "geom/mgXform.h"
#include "model/mo3DProfileFeature.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/sketchEntityId.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgKeptState.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSketch.h"

#include <cmath>
#include <map>
#include <memory>

namespace {
// A connection point's id: its place in the model's list, from 1.
int connectionPointId(const moModel_c* model, const moConnectionPoint_c* cp) {
    const auto& cps = model->getConnectionPoints();
    for (size_t i = 0; i < cps.size(); ++i)
        if (cps[i] == cp) return static_cast<int>(i) + 1;
    return 0;
}
moConnectionPoint_c* connectionPointById(const moModel_c* model, int id) {
    const auto& cps = model->getConnectionPoints();
    return id >= 1 && static_cast<size_t>(id) <= cps.size() ? cps[static_cast<size_t>(id) - 1] : nullptr;
}
void note(std::map<unsigned, int>& map, const sgEntHandle& e, int cpId) {
    map.emplace(sketchEntityId(e), cpId);
}
bool listed(const std::map<unsigned, int>& map, const sgEntHandle& e) {
    return map.count(sketchEntityId(e)) != 0;
}
}  // namespace

int uiRouteFab_c::adjustSketchAtDroppedFitting(const sgPointHandle& drop, moModel_c* model, const mgXform_c& placement,
                                               moComponent_c* comp, moFabricatedRoute_c* route) {
    sgSketch* sk = drop.getSketch();
    if (!sk || !model || !route || !drop.isValid()) return 0;
    std::map<unsigned, int> cpOf;
    const double diameter = route->getPipeDiameter(0);
    mo3DProfileFeature_c* profile = mo3DProfileFeature_c::cast(route->getRouteSketch());
    bool split = false;

    // Splitting the splines that leave along a connection point.
    suDynamicArray<sgEntHandle> segs;
    drop.getEntitiesUsingPoint(-1, -2, s_isGeometry, &segs);
    for (int i = 0; i < segs.count(); ++i) {
        if (segs[i].getType() != sgEntHandle::typeSpline) continue;
        sgSplineHandle spline(segs[i]);
        if (!spline.isValid()) continue;
        mgVector_c d = spline.getTangentAtLoc(drop.getPoint());
        if (spline.getEndPointHandle().isSame(drop)) d = d * -1.0;
        // The spline leaves along the connection point nearest its
        // direction within the cone (the first of equals): a 45 degree
        // branch lies inside the cone of the run's points too, and taking
        // the first in the model's order would lay the branch on the run.
        moConnectionPoint_c* along = nullptr;
        double nearest = 0.7;
        for (moConnectionPoint_c* cp : model->getConnectionPoints()) {
            const mgVector_c c = placement.transform(mgVector_c(cp->getDirection()));
            const double cosine = c.dot(d) / std::sqrt(c.lengthSquared() * d.lengthSquared());
            if (cosine > nearest) {
                nearest = cosine;
                along = cp;
            }
        }
        if (!along) continue;
        const int id = connectionPointId(model, along);
        note(cpOf, spline, id);
        const mgPoint_c x =
            placement.transform(along->getPoint() + mgVector_c(along->getDirection()).normalised() * diameter);
        // The spline is split at its point nearest that place, a point of
        // the curve; the route's feature is told first.
        mgPoint_c y;
        if (spline.projectPoint(x, &y) < 0.0) continue;
        if (profile) profile->doModificationPreNotification(1, &spline, nullptr, 0);
        std::unique_ptr<sgEntHandle> piece(spline.makeSplit(y, 0, 0));
        if (piece && piece->getSketch()) {
            split = true;
            note(cpOf, *piece, id);
        }
    }
    if (!split) return 0;

    // Straightening the pieces at the fitting.
    sk->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
    suDynamicArray<sgEntHandle> pieces;
    drop.getEntitiesUsingPoint(-1, -2, s_isGeometry, &pieces);
    for (int i = 0; i < pieces.count(); ++i) {
        sgSegmentHandle seg(pieces[i]);
        const sgPointHandle s = seg.getStartPointHandle(), t = seg.getEndPointHandle();
        if (!listed(cpOf, seg)) {
            for (moConnectionPoint_c* cp : model->getConnectionPoints())
                if ((placement.transform(cp->getPoint()) - s.getPoint()).isSameDirection(t.getPoint() - s.getPoint())) {
                    note(cpOf, seg, connectionPointId(model, cp));
                    break;
                }
            continue;
        }
        if (seg.getType() == sgEntHandle::typeLine) continue;
        const int id = cpOf[sketchEntityId(seg)];
        // The line takes over the piece's relations and dimensions.
        std::vector<int> rels, dims;
        sk->getConstraints(seg, &rels);
        sk->getDisplayDims(seg, &dims);
        // The line runs along its connection point: with no solver to turn
        // it onto the fitting's axis, its far end is put there, as far from
        // the fitting's point as it was. Only a split's own point moves (the
        // rest of the spline follows it); an end the piece shares with
        // anything else stays where it is.
        if (moConnectionPoint_c* cp = connectionPointById(model, id)) {
            sgPointHandle far = s.isSame(drop) ? t : s;
            suDynamicArray<sgEntHandle> there;
            far.getEntitiesUsingPoint(-1, -2, s_isGeometry, &there);
            const bool splitPoint = there.count() == 2 && (there[0].getType() == sgEntHandle::typeSpline) &&
                                    (there[1].getType() == sgEntHandle::typeSpline);
            const mgVector_c u = placement.transform(mgVector_c(cp->getDirection()).normalised());
            if (splitPoint && !u.isZero())
                far.set(drop.getPoint() + u.normalised() * far.getPoint().distance(drop.getPoint()));
        }
        const int li = sk->addLine(s, t);
        sgLineHandle line(sk, li);
        line.makeSelfPermanent();
        for (int r : rels) sk->substituteGeom(r, seg, line);
        for (int d : dims) sk->substituteDimGeom(d, seg, line);
        sk->deleteEntity(seg);
        note(cpOf, line, id);
    }

    // Relations by the directions of the connection points.
    suDynamicArray<sgEntHandle> at;
    drop.getEntitiesUsingPoint(-1, -2, s_isGeometry, &at);
    for (int i = 0; i < at.count(); ++i) {
        const sgEntHandle& e = at[i];
        if (!listed(cpOf, e)) continue;
        for (int j = 0; j < at.count(); ++j) {
            const sgEntHandle& f = at[j];
            if (i == j || !listed(cpOf, f)) continue;
            moConnectionPoint_c* ce = connectionPointById(model, cpOf[sketchEntityId(e)]);
            moConnectionPoint_c* cf = connectionPointById(model, cpOf[sketchEntityId(f)]);
            if (!ce || !cf) continue;
            const double c =
                mgVector_c(ce->getDirection()).normalised().dot(mgVector_c(cf->getDirection()).normalised());
            if (std::fabs(c) > 0.99999999) {
                sk->addConstraint(sgConstraintCollinear, &e, &f);
                continue;
            }
            if (std::fabs(c) < 1e-8) {
                sk->addConstraint(sgConstraintPerpendicular, &e, &f);
                continue;
            }
            // An angled branch: the line keeps parallel to its connection
            // point's axis, brought into the sketch as external geometry.
            if (e.isSegment()) {
                const mgPoint_c p = placement.transform(ce->getPoint());
                const mgVector_c u = placement.transform(mgVector_c(ce->getDirection()).normalised());
                const int xi = sk->addExternalLine(p, p + u, comp);
                if (xi >= 0) {
                    sgLineHandle axis(sk, xi);
                    if (sk->addConstraint(sgConstraintParallel, &e, &axis))
                        sk->setRelationStopRoutingFlipping(sk->findConstraint(sgConstraintParallel, &e, &axis), 1);
                }
            }
            break;
        }
    }

    // Tangency where the far end of a line at the fitting meets one more
    // segment. The line now runs along its connection point, which need not
    // be the way the spline left the point it was split at (a 45 degree
    // elbow on a straight run): the spline takes the line's direction as
    // its end tangent, as the solver would turn it, so the relation holds.
    for (int i = 0; i < at.count(); ++i) {
        const sgPointHandle o = sgSegmentHandle(at[i]).getOtherEndPointHandle(drop);
        if (!o.isValid()) continue;
        suDynamicArray<sgEntHandle> far;
        o.getEntitiesUsingPoint(-1, -2, s_isGeometry, &far);
        if (far.count() != 2) continue;
        const int l = sketchEntityId(far[0]) == sketchEntityId(at[i]) ? 0 : 1;
        if (at[i].getType() == sgEntHandle::typeLine && far[1 - l].getType() == sgEntHandle::typeSpline) {
            sgSplineHandle spline(far[1 - l]);
            const mgVector_c t = spline.getDerivativeAtPoint(o);
            mgVector_c dir = o.getPoint() - drop.getPoint();
            if (!t.isZero() && !dir.isZero()) {
                // The spline keeps its pace there and runs on from the line.
                dir = dir.normalised() * t.length();
                if (spline.getEndPointHandle().isSame(o)) dir = dir * -1.0;
                if (sk->addSplineTangentConstraint(spline, &far[l], dir, &o, 0)) {
                    sgUpdateSplineCurve(spline);
                    continue;
                }
            }
        }
        sk->addConstraint(sgConstraintTangent, &far[0], &far[1]);
    }
    return 1;
}
