#include "editing/rtElectricalFittingRotationCustomisationInEditRoute.h"
#include "routeservices/isConstructionGeometry.h"
#include "routing/moFabRouteCompFactory.h"
#include "routing/rtFittingMoveHelper.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"

#include <memory>

IMPLEMENT_DYNAMIC(rtElectricalFittingRotationCustomisationInEditRoute_c, rtFittingRotationCustomisationInEditRoute_c)

rtElectricalFittingRotationCustomisationInEditRoute_c::rtElectricalFittingRotationCustomisationInEditRoute_c(
    moComponent_c* owner, const sgEntHandle* axis)
    : rtFittingRotationCustomisationInEditRoute_c(owner, axis) {}

int rtElectricalFittingRotationCustomisationInEditRoute_c::restoreDetachedConstraints() {
    detacher.restoreConstraintsWithoutCheckforMoving();
    return 0;
}

void rtElectricalFittingRotationCustomisationInEditRoute_c::collectDragPoints(moFabRouteCompFactory_c* fitting,
                                                                              suDynamicArray<sgEntHandle>* points) {
    std::unique_ptr<sgPointHandle> p(fitting ? fitting->getRoutePoint() : nullptr);
    if (!p || !points) return;
    points->add(*p);
    suDynamicArray<sgEntHandle> ents;
    rtFittingMoveHelper_c::getEntitisForFitting(fitting, &ents, 1);
    for (const sgEntHandle& e : ents) {
        if (e.getType() != sgEntHandle::typeLine) continue;
        if (!e.isValid()) continue;
        sgSketch* sk = e.getSketch();
        sk->markEntity(e, 1);
        sgSegmentHandle seg(e);
        sgPointHandle s = seg.getStartPointHandle(), t = seg.getEndPointHandle();
        if (!rtFittingMoveHelper_c::isAlignedWithEntity(fitting, e, getDragXform())) {
            points->add(s);
            points->add(t);
            points->add(e);
        }
        detacher.registerConstraints(e);
        detacher.registerConstraints(s);
        detacher.registerConstraints(t);
        if (e.isConstructionGeom()) continue;
        sgPointHandle far = s.isSame(*p) ? t : s;
        suDynamicArray<sgEntHandle> construction;
        far.getEntitiesUsingPoint(-1, 0, isConstructionGeometry, &construction);
        for (const sgEntHandle& c : construction) {
            if (c.getType() < sgEntHandle::typeLine) continue;
            sk->markEntity(c, 1);
            sgSegmentHandle cs(c);
            points->add(c);
            points->add(cs.getStartPointHandle());
            points->add(cs.getEndPointHandle());
            detacher.registerConstraints(c);
            detacher.registerConstraints(cs.getStartPointHandle());
            detacher.registerConstraints(cs.getEndPointHandle());
        }
    }
}
