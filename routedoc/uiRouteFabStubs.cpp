// The stub lines where the route leaves a component: their direction, their
// free end and their length.
#include "afx/suPtrArray.h"
#include "geom/mgXform.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRoutePoint.h"
#include "routedoc/routeEditPlacement.h"
#include "routedoc/uiRouteFab.h"
#include "routing/StdCableData.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteType.h"
#include "sketch/sgDimension.h"
#include "sketch/sgSketch.h"

#include <algorithm>

namespace {
constexpr double kMissingDiameter = 1e-6;
constexpr double kStandInDiameter = 0.005;
constexpr double kBendFactor = 1.5;
constexpr double kRibbonFactor = 2.2;
constexpr double kAtPoint = 1e-8;
// Connection points of every route type.
constexpr int kAnyRouteType = 7;

// The length dimension of a stub: a distance between its ends or the
// line's own length; null without one.
const sgDimension_s* stubDimension(const sgSketch* sk, const sgLineHandle& line, int* index) {
    const sgPointHandle a = line.getStartPointHandle(), b = line.getEndPointHandle();
    auto is = [](const sgEntHandle& e, const sgEntHandle& h) {
        return e.getType() == h.getType() && e.getIndex() == h.getIndex();
    };
    for (int i = 0; i < sk->displayDimCount(); ++i) {
        const sgDimension_s* d = sk->getDisplayDim(i);
        if (!d || d->deleted) continue;
        if ((d->entCount == 1 && is(d->ents[0], line)) ||
            (d->kind == sgDimension_s::distance && d->entCount == 2 &&
             ((is(d->ents[0], a) && is(d->ents[1], b)) || (is(d->ents[0], b) && is(d->ents[1], a))))) {
            if (index) *index = i;
            return d;
        }
    }
    return nullptr;
}
}  // namespace

int uiRouteFab_c::fixCompStubDir(moComponent_c* comp, int) {
    // 1. Elbows keep the geometry they were fitted with.
    int reducing = 0;
    if (!comp || (isElbowModel(comp->getModel(0), &reducing) && !reducing)) return 0;
    // 2-3. The route being edited holds the component.
    uiAssemblyDoc_c* top = topDocument();
    if (!top || !top->getEditTargetModel()) return 0;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    sgSketch* sk = route && route->getProfileFeature() ? route->getRouteSketch() : nullptr;
    moModel_c* part = comp->getModel(0);
    if (!sk || !part || !isRouteComponentAlive(comp)) return 0;
    // 4-5. Its route points and its connection points of the route type.
    const int rp = static_cast<int>(part->getRoutePoints().size());
    StdCableData_c* cable = top->getAddingStandardCable();
    const int type = cable ? cable->m_routeType : kAnyRouteType;
    suPtrArray points;
    if (!top->getConpointFromComp(comp, type, &points) || points.GetSize() == 0) return 0;
    const int cp = static_cast<int>(points.GetSize());
    // 6. The first acceptable point the route leaves from, else the last
    // acceptable one.
    moConnectionPoint_c* chosen = nullptr;
    for (int i = 0; i < points.GetSize(); ++i) {
        auto* c = static_cast<moConnectionPoint_c*>(points.GetAt(i));
        if (!c || !isCpointOkToAdd(c)) continue;
        chosen = c;
        sgLineHandle l;
        if (sketchLineAtConnectionPoint(comp, c, sk, &l)) break;
    }
    if (!chosen) return 0;
    // 7. One route point at most.
    if (rp > 1) return 0;
    moRoutePoint_c* routePoint = rp == 1 ? part->getRoutePoints().front() : nullptr;
    // 8. A stub whose far end is free.
    sgLineHandle stub;
    sgPointHandle at;
    if (!sketchLineAtConnectionPoint(comp, chosen, sk, &stub)) return 0;
    // The fitting's point on the stub, when the route made the component a
    // fitting there.
    sgLineHandle same;
    sketchLineAtConnectionPoint(comp, chosen, sk, &same, &at);
    if (!isStubFarEndFree(&stub, &at) || !stub.isValid() || stub.isConstructionGeom()) return 0;
    // 9-10. Where the stub should start and end.
    const mgXform_c& x = comp->getTransform();
    const mgPoint_c P = x.transform(chosen->getPoint());
    const mgPoint_c R = routePoint ? x.transform(routePoint->getPoint()) : mgPoint_c();
    const mgVector_c d = x.transform(mgVector_c(chosen->getDirection()).normalised());
    const double L = calcStubLength(&stub, chosen, routePoint, 1);
    const mgPoint_c B = cp > 1 && rp == 1 ? R : P;
    const mgPoint_c T = B + d * L;
    // 11. The stub's present direction and its free end.
    mgVector_c now;
    sgPointHandle freeEnd;
    sgPointHandle start = stub.getStartPointHandle(), end = stub.getEndPointHandle();
    if (at.isValid()) {
        if (at.isSame(start)) {
            now = end.getPoint() - start.getPoint();
            freeEnd = end;
            start.set(B);
        } else if (at.isSame(end)) {
            now = start.getPoint() - end.getPoint();
            freeEnd = start;
            end.set(B);
        }
    } else if (start.getPoint().isSame(P)) {
        now = end.getPoint() - start.getPoint();
        freeEnd = end;
    } else if (end.getPoint().isSame(P)) {
        now = start.getPoint() - end.getPoint();
        freeEnd = start;
    } else {
        start.set(P);
        now = d;
        freeEnd = end;
    }
    // 12-14. Turned round: by its dimension's length, or to the stub length
    // with the stub put right along the connection point.
    const sgDimension_s* dim = stubDimension(sk, stub, nullptr);
    const int flag = rp == 1 ? 1 : 0;
    if (!now.isSameDirection(d)) {
        if (dim && freeEnd.isValid()) {
            freeEnd.set(B + d * dim->value);
            return 0;
        }
        if (!dim && freeEnd.isValid()) {
            freeEnd.set(T);
            fixStubLine(&stub, chosen, routePoint, comp, flag);
            return 1;
        }
        if (!dim) fixStubLine(&stub, chosen, routePoint, comp, flag);
        return 0;
    }
    if (!dim) fixStubLine(&stub, chosen, routePoint, comp, flag);
    return 0;
}

void uiRouteFab_c::fixStubLine(sgLineHandle* line, moConnectionPoint_c* cp, moRoutePoint_c* rp, moComponent_c* comp,
                               int flag) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    // A ducting line keeps its geometry.
    if (!route || !line || !cp || !comp || !line->isValid() || route->isDuctingForSketchEntity(line) > 0) return;
    const mgXform_c M = placementInEditTarget(comp);
    const mgPoint_c P = M.transform(cp->getPoint());
    const mgPoint_c Q = rp ? M.transform(rp->getPoint()) : mgPoint_c();
    const mgVector_c d = M.transform(mgVector_c(cp->getDirection()).normalised());
    const double L = calcStubLength(line, cp, rp, flag);
    sgPointHandle S = line->getStartPointHandle(), E = line->getEndPointHandle();
    const mgPoint_c anchorQ = (cp->getStubLength() > 0 ? P : Q) + d * L;
    if (S.getPoint().distance(P) < kAtPoint) E.set(P + d * L);
    else if (E.getPoint().distance(P) < kAtPoint) S.set(P + d * L);
    else if (rp && S.getPoint().distance(Q) < kAtPoint) E.set(anchorQ);
    else if (rp && E.getPoint().distance(Q) < kAtPoint) S.set(anchorQ);
    else return;
    // The moved stub is driven again by its fitting.
    route->updateFittingDrivingState();
    if (moPropertySketchMap_c* map = route->getPropertySketchMap()) map->update();
}

double uiRouteFab_c::calcStubLength(sgLineHandle* line, moConnectionPoint_c* cp, moRoutePoint_c* rp,
                                    int useRoutePoint) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!cp || !route) return 0.0;
    // 1. A ribbon cable's stub is made of its ribbon values.
    if (moIsRibbonSubType(cp->getRouteSubType())) {
        double first = 0, second = 0, third = 0;
        route->getRibbonRouteDetails(&first, &second, &third);
        return retrieveLengthInDefaultUnits(kRibbonFactor * second + first);
    }
    // 2. A connection point's own stub length is taken as it is.
    if (cp->getStubLength() > 0) return cp->getStubLength();
    // 3.
    const double diam = cp->getDiameter() < kMissingDiameter ? kStandInDiameter : cp->getDiameter();
    const double s = route->getStubLength(0);
    double br = 0.0;
    if (!route->getLineValue(line, moBaseRouteProperty_c::valBendRadius, &br)) br = route->getBendRadius(0);
    const double dist = rp ? cp->getPoint().distance(rp->getPoint()) : 0.0;
    // 4.
    double L = 0.0;
    if (route->getRouteType(0) == moRouteElectrical) {
        L = std::max(std::max(br, diam) + diam, s) + dist;
    } else {
        if (br == 0 || (br == -1 && s == -1)) br = kBendFactor * diam;
        L = br + diam;
        if (useRoutePoint) L = std::max(s, L) + dist;
        L = retrieveLengthInDefaultUnits(L);
    }
    // 5.
    return retrieveLengthInDefaultUnits(L);
}
