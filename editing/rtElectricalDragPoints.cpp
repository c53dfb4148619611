/*
 * Gathers what moves with an electrical fitting and prepares it for a drag step. It starts at the
 * fitting's route point, goes through the lines (and splines, if asked) that meet it, and from the
 * far end of each real one on to the construction geometry there. Points and entities go to the
 * caller's array, marks to the sketch and relations to the detacher.
 */
#include "editing/rtElectricalDragPoints.h"
#include "geom/mgXform.h"
#include "routeservices/isConstructionGeometry.h"
#include "routing/moFabRouteCompFactory.h"
#include "routing/rtFittingDetachFromRoute.h"
#include "routing/rtFittingMoveHelper.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"

#include <memory>

void collectElectricalDragPoints(moFabRouteCompFactory_c* fitting, const mgXform_c& drag, electricalDragReach_e reach,
                                 rtFittingDetachFromRoute_c* detacher, suDynamicArray<sgEntHandle>* points) {
    std::unique_ptr<sgPointHandle> p(fitting ? fitting->getRoutePoint() : nullptr);
    // Without a fitting, a route point or an array nothing is gathered. The detacher is used
    // unchecked further down, so the caller has to pass one.
    if (!p || !points) return;
    points->add(*p);
    suDynamicArray<sgEntHandle> ents;
    rtFittingMoveHelper_c::getEntitisForFitting(fitting, &ents, 1);
    for (const sgEntHandle& e : ents) {
        const bool reached = e.getType() == sgEntHandle::typeLine || (reach == electricalDragReach_e::linesAndSplines &&
                                                                      e.getType() == sgEntHandle::typeSpline);
        if (!reached || !e.isValid()) continue;
        sgSketch* sk = e.getSketch();
        sk->markEntity(e, 1);
        sgSegmentHandle seg(e);
        sgPointHandle s = seg.getStartPointHandle(), t = seg.getEndPointHandle();
        // An aligned entity is left out of the array but is still marked and has its relations
        // registered.
        if (!rtFittingMoveHelper_c::isAlignedWithEntity(fitting, e, drag)) {
            points->add(s);
            points->add(t);
            points->add(e);
        }
        detacher->registerConstraints(e);
        detacher->registerConstraints(s);
        detacher->registerConstraints(t);
        // Construction entities at the fitting lead no further; the search at the far end is for
        // real ones.
        if (e.isConstructionGeom()) continue;
        // The far end is whichever end is not the fitting's route point.
        sgPointHandle far = s.isSame(*p) ? t : s;
        suDynamicArray<sgEntHandle> construction;
        far.getEntitiesUsingPoint(-1, 0, isConstructionGeometry, &construction);
        for (const sgEntHandle& c : construction) {
            // Types are compared by their order: those below typeLine are skipped, as the segment
            // handle needs an entity with two ends.
            if (c.getType() < sgEntHandle::typeLine) continue;
            sk->markEntity(c, 1);
            sgSegmentHandle cs(c);
            points->add(c);
            points->add(cs.getStartPointHandle());
            points->add(cs.getEndPointHandle());
            detacher->registerConstraints(c);
            detacher->registerConstraints(cs.getStartPointHandle());
            detacher->registerConstraints(cs.getEndPointHandle());
        }
    }
}
