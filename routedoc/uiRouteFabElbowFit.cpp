// Fitting a dropped elbow into the route sketch, the axis relations of a
// new route line, and the elbow contact test.
#include "geom/mgXform.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moDisplayDim.h"
#include "model/moModel.h"
#include "model/moProfileFeature.h"
#include "routedoc/rtuiDisplaySwitcher.h"
#include "routedoc/rtuiSketchEditHelper.h"
#include "routedoc/skAddElbowUndoObject.h"
#include "routedoc/uiRouteFab.h"
#include "routedoc/uiSketchDimensionCreator.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRoutingResourceTranslator.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgDimension.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSketch.h"
#include "sketch/utStatus.h"
#include "ui/modelDocSketch.h"
#include "ui/uiSketchArc3PtCommand.h"
#include "ui/uiUndoStack.h"
#include "ui/uoEntHandle.h"

#include <cmath>
#include <memory>

namespace {
// Routing strings of an elbow's arc feature and its two dimensions.
constexpr int kElbowArcFeature = 8;
constexpr int kElbowAngleDim = 9;
constexpr int kElbowRadiusDim = 10;

constexpr double kArcEndTol = 1e-6;
constexpr double kLeastStub = 0.01;
constexpr double kZeroLengthDim = 1e-5;
constexpr double kReturnTempLength = 0.05;
// The angle dimension is snapped with this value of pi, not the full one.
constexpr double kSnapPi = 3.1415926535898;
constexpr double kSnapMax = 1e-5;
constexpr double kSnapMin = 1e-11;
// The host's axis test of a new line takes its tolerance 1.0 as an angle
// in degrees.
const double kAxisTolSin = std::sin(1.0 * kSnapPi / 180.0);

// The length dimension of a line: a distance between its two end points, or
// the line's own length; -1 when it has none.
int lineLengthDim(const sgSketch* sk, const sgLineHandle& line) {
    const sgPointHandle a = line.getStartPointHandle(), b = line.getEndPointHandle();
    for (int i = 0; i < sk->displayDimCount(); ++i) {
        const sgDimension_s* d = sk->getDisplayDim(i);
        if (!d || d->deleted) continue;
        auto is = [](const sgEntHandle& e, const sgEntHandle& h) {
            return e.getType() == h.getType() && e.getIndex() == h.getIndex();
        };
        if (d->entCount == 1 && is(d->ents[0], line)) return i;
        if (d->kind == sgDimension_s::distance && d->entCount == 2 &&
            ((is(d->ents[0], a) && is(d->ents[1], b)) || (is(d->ents[0], b) && is(d->ents[1], a))))
            return i;
    }
    return -1;
}

double snapAngle(double v, double theta) {
    for (double target : {kSnapPi - theta, theta, theta + kSnapPi}) {
        const double diff = std::fabs(v - target);
        if (diff <= kSnapMax && diff > kSnapMin) return target;
    }
    return v;
}
}  // namespace

int uiRouteFab_c::addElbowCompToRoute(moComponent_c* comp) {
    // 1. What the fit needs of the route.
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!comp || !route || !route->getProfileFeature()) return 0;
    sgSketch* sk = route->getRouteSketch();
    moModel_c* part = comp->getModel(0);
    if (!sk || !part) return 0;
    uiBaseDoc_c* parent = getParentDoc();
    moModel_c* parentAssembly = parent && parent->IsKindOf(RUNTIME_CLASS(uiModelDoc_c))
                                    ? static_cast<uiModelDoc_c*>(parent)->getModel()
                                    : nullptr;
    const mgXform_c Xc = comp->getTransform();
    // The route sketch lies in the route assembly's own coordinates.
    const mgXform_c Xs;

    // 2. Bend radius and angle of the part's configuration.
    const CString config = part->getCurrentConfiguration();
    double R = 0.0, theta = 0.0;
    if (!moRoutingResourceTranslator_c::getValueOfDimension(part, config, kElbowRadiusDim, kElbowArcFeature, &R) ||
        !moRoutingResourceTranslator_c::getValueOfDimension(part, config, kElbowAngleDim, kElbowArcFeature, &theta) ||
        !(R > 0) || !(theta > 0))
        return 0;

    // 3. Exactly two connection points.
    const auto& cps = part->getConnectionPoints();
    if (cps.size() != 2 || !cps[0] || !cps[1]) return 0;
    const mgPoint_c A1 = Xc.transform(cps[0]->getPoint()), A2 = Xc.transform(cps[1]->getPoint());

    // 4. The elbow's centre-line arc: the first permanent arc of the last
    // matching feature that has one.
    const sgArcHandle* arc = nullptr;
    sgArcHandle found;
    mgXform_c Xk;
    for (const moProfileFeature_c* f : part->getProfileFeatures()) {
        if (!f || !moRoutingResourceTranslator_c::matchString(f->getName(), kElbowArcFeature)) continue;
        Xk = f->getXform();
        sgSketch* fs = f->getSketch();
        for (sgArcHandle a = fs->arcBegin(); a != fs->arcEnd(); fs->nextHandle(a)) {
            if (a.isNotPermanent()) continue;
            found = a;
            arc = &found;
            break;
        }
    }
    if (!arc) return 0;

    // 5. The connection point at which the route meets the elbow.
    int side = -1;
    {
        sgLineHandle line;
        if (sketchLineAtConnectionPoint(comp, cps[0], sk, &line)) side = 0;
        else if (findSketchPointIndexAt(Xs.transform(A1), sk) != -1) side = 0;
        else if (sketchLineAtConnectionPoint(comp, cps[1], sk, &line)) side = 1;
        else if (findSketchPointIndexAt(Xs.transform(A2), sk) != -1) side = 1;
    }
    if (side < 0) return 0;
    moConnectionPoint_c* nearCp = cps[side];
    moConnectionPoint_c* farCp = cps[1 - side];

    // 6. Directions and the arc ends matched to the near connection point.
    mgVector_c dNear = mgVector_c(nearCp->getDirection()).normalised();
    mgVector_c dFar = mgVector_c(farCp->getDirection()).normalised();
    const mgXform_c toPart = Xk.inverse();
    const mgPoint_c end1 = toPart.transform(arc->getStartPoint()), end2 = toPart.transform(arc->getEndPoint());
    const mgPoint_c P = nearCp->getPoint();
    int nearEnd = 0;
    if (P.isSame(end1, kArcEndTol)) nearEnd = 1;
    else if (P.isSame(end2, kArcEndTol)) nearEnd = 2;
    else {
        if ((P - end1).isParallelTo(dNear)) nearEnd = 1;
        if ((P - end2).isParallelTo(dNear)) nearEnd = 2;
    }
    if (!nearEnd) return 0;
    mgPoint_c N = Xc.transform(nearEnd == 1 ? end1 : end2);
    mgPoint_c F = Xc.transform(nearEnd == 1 ? end2 : end1);

    // 7. Directions in the assembly.
    dNear = Xc.transform(dNear);
    dFar = Xc.transform(dFar);
    const mgVector_c dNearSk = Xs.transform(dNear), dFarSk = Xs.transform(dFar);
    const bool returnBend = dNear.isParallelTo(dFar) != 0;

    // 8. Length of the stub beyond the elbow.
    double L = route->getStubLength(0);
    if (L < kLeastStub) L = kLeastStub;
    const double need = route->getPipeDiameter(0) + R;
    if (need > L) L = (std::floor(need * 1000.0) + 1.0) * 0.001;

    // 9. One undo step before the sketch changes.
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    if (!top) return 0;
    auto* undo = new skAddElbowUndoObject(top, sk, CString(L"Add Elbow"), 0, nullptr, 1);
    top->getUndoStack()->push(undo);
    // A failure from here on leaves nothing behind: the sketch is put back
    // at once and the step taken off the list, with nothing to redo.
    auto fail = [&]() {
        undo->undo();
        top->getUndoStack()->discardTop();
        return 0;
    };

    // 10. The point at the bend's corner, or the route's end at a
    // connection point.
    mgPoint_c V = Xs.transform(N - dNear * (R * std::tan(theta / 2.0)));
    int q = findSketchPointIndexAt(V, sk);
    bool atConnectionPoint = false;
    if (q == -1) {
        q = findSketchPointIndexAt(Xs.transform(A1), sk);
        if (q == -1) q = findSketchPointIndexAt(Xs.transform(A2), sk);
        if (q != -1) {
            atConnectionPoint = true;
            if (returnBend) V = Xs.transform(N);
        }
    }
    if (q == -1) return fail();
    sgPointHandle Q(sk, q);

    // 11. The near and far lines at the point.
    sgLineHandle nearLine, farLine;
    {
        suDynamicArray<sgEntHandle> ents;
        Q.getEntitiesUsingPoint(-1, 1, nullptr, &ents);
        for (int i = 0; i < ents.count(); ++i) {
            if (ents[i].getType() != sgEntHandle::typeLine || ents[i].isConstructionGeom() || ents[i].isExternal(1))
                continue;
            sgLineHandle l(ents[i]);
            const mgVector_c d = l.getStartPointHandle().isSame(Q) ? l.getDirectionAtEnd(0) : l.getDirectionAtEnd(1);
            if (d.isParallelTo(dNearSk)) nearLine = l;
            else if (d.isParallelTo(dFarSk)) farLine = l;
        }
    }
    if (!nearLine.isValid()) return fail();
    const sgPointHandle nearOther = nearLine.getOtherEndPointHandle(Q);

    // 12. The route's end moves to the corner.
    if (atConnectionPoint) {
        const int dim = lineLengthDim(sk, nearLine);
        if (dim >= 0) {
            // The dimension keeps what the near segment's pipe reaches beyond
            // its line.
            double extra = 0.0;
            if (moPropertySketchMap_c* map = route->getPropertySketchMap())
                if (const moBaseRouteProperty_c* prop = map->getProperty(&nearLine)) extra = prop->extraLength();
            sk->setDimValue(dim, nearOther.getPoint().distance(V) + (extra > 0 ? extra : 0.0));
        }
        Q.set(V);
    }

    // 13-14. The far line, found or made.
    sgArcHandle newArc;
    utStatus_c status;
    bool threePoint = false;
    int lengthenedDim = -1;
    double lengthenedFrom = 0.0;
    if (!farLine.isValid()) {
        const mgPoint_c E = Xs.transform(F + dFar * L);
        sgPointHandle endPoint = sk->addNewPointH(E, 1);
        endPoint.makeSelfPermanent();
        sgPointHandle from = Q;
        if (returnBend) {
            const int dim = lineLengthDim(sk, nearLine);
            if (dim >= 0 && sk->getDisplayDim(dim)->value < kZeroLengthDim) {
                lengthenedDim = dim;
                lengthenedFrom = sk->getDisplayDim(dim)->value;
                sk->setDimValue(dim, kReturnTempLength);
                sk->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
                N = N - dNear * kReturnTempLength;
                F = F - dNear * kReturnTempLength;
            }
            from = sk->addNewPointH(Xs.transform(F), 1);
            from.makeSelfPermanent();
            threePoint = true;
        }
        farLine = sgLineHandle(sk, sk->addLine(from, endPoint));
        farLine.makeSelfPermanent();

        const mgVector_c a = nearLine.getStartPoint() - nearLine.getEndPoint();
        const mgVector_c& b = dFarSk;
        if (b.isParallelTo(a)) {
            if (sk->okToAddConstraint(sgConstraintParallel, &farLine, &nearLine))
                sk->addConstraint(sgConstraintParallel, &farLine, &nearLine);
        } else if (b.isPerpendicularTo(a)) {
            if (sk->okToAddConstraint(sgConstraintPerpendicular, &farLine, &nearLine))
                sk->addConstraint(sgConstraintPerpendicular, &farLine, &nearLine);
        } else if (!b.isParallelToTol(mgVector_c(1, 0, 0), kAxisTolSin) &&
                   !b.isParallelToTol(mgVector_c(0, 1, 0), kAxisTolSin) &&
                   !b.isParallelToTol(mgVector_c(0, 0, 1), kAxisTolSin)) {
            uoEntHandle first(nearLine), second(farLine);
            uiSketchDimensionCreator_c creator(top, Xc.transform(mgPoint_c(0, 0, 0)), &first, &second, nullptr);
            if (moDisplayDim_c* dim = creator.createDimension(1)) {
                const sgDimension_s* rec = dim->getRecord();
                if (rec) sk->setDimValue(dim->getIndex(), snapAngle(rec->value, theta));
            }
        } else {
            addLineAlongAxis(farLine, endPoint);
        }
    }

    if (!threePoint) {
        // 15. A fillet of the elbow's radius; the side fixes the order.
        status = side == 0 ? sk->addFillet(nearLine, farLine, R, 1, &newArc)
                           : sk->addFillet(farLine, nearLine, R, 1, &newArc);
    } else {
        // 16. The return's half circle through its apex.
        const mgVector_c u = (F - N).normalised();
        const mgPoint_c apex = (N + u * R) - dNear * R;
        uiSketchArc3PtCommand_c cmd(modelDocSketch_c::moSketchInProgr(top));
        if (cmd.makeArc(top->activeBrepView(), Xs.transform(N), Xs.transform(F), Xs.transform(apex)))
            newArc = sgArcHandle(sk, cmd.getArcIndex());
        if (newArc.isValid() && sk->makeCircleDim(newArc, R) >= 0) sk->validateAllConstraints();
        if (lengthenedDim >= 0 && lengthenedFrom > 0) sk->setDimValue(lengthenedDim, lengthenedFrom);
    }

    // 17. The arc is tangent to both lines.
    if (!newArc.isValid()) return fail();
    for (const sgLineHandle* l : {&nearLine, &farLine})
        if (l->isValid() && sk->findConstraint(sgConstraintTangent, &newArc, l) < 0 &&
            sk->findConstraint(sgConstraintTangent, l, &newArc) < 0)
            sk->addConstraint(sgConstraintTangent, &newArc, l);
    sk->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
    undo->setArcIndex(newArc.getIndex());

    // 18. The elbow's fitting record moves to the arc, or is made.
    moFabRouteFittingRef_c* existing = nullptr;
    suObArray& con = route->getSkConArray();
    for (int i = 0; i < con.GetSize(); ++i) {
        CObject* o = con.GetAt(i);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteFittingRef_c))) continue;
        auto* f = static_cast<moFabRouteFittingRef_c*>(o);
        if (f->getComponent() == comp && isElbowModel(part, nullptr)) existing = f;
    }
    if (existing) {
        existing->setHandle(new sgArcHandle(newArc));
    } else {
        // A new elbow of the route: its undo takes the component out.
        undo->setDropped(comp, comp->parent());
        auto* fitting = new moFabRouteFittingRef_c(route, comp);
        fitting->setHandle(new sgArcHandle(newArc));
        route->addFitting(fitting);
        if (moPropertySketchMap_c* map = route->getPropertySketchMap()) map->update();
    }
    (void)parentAssembly;

    // 19-20. The elbow is hidden while the sketch is edited, and filed.
    if (m_sketchHelper)
        if (rtuiDisplaySwitcher_c* sw = m_sketchHelper->getDisplaySwitcher()) sw->hideComponent(1, comp);
    addCompToFeatureFolder(comp, 1);
    return 1;
}

int uiRouteFab_c::addLineAlongAxis(sgLineHandle line, sgPointHandle point) {
    static const mgVector_c axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    static const int kinds[3] = {sgConstraintAlongX, sgConstraintAlongY, sgConstraintAlongZ};
    sgSketch* sk = line.getSketch();
    if (!sk || !line.isValid()) return 0;
    const mgVector_c d = (line.getEndPoint() - line.getStartPoint()).normalised();
    for (int i = 0; i < 3; ++i)
        if (d.isAlmostParallelTo(axes[i])) {
            sk->addConstraint(kinds[i], &line);
            return 1;
        }
    bool perpendicular = false, parallel = false;
    suDynamicArray<sgEntHandle> segs;
    point.getEntitiesUsingPoint(-1, 1, &uiRouteFab_c::s_isGeometry, &segs);
    for (int i = 0; i < segs.count(); ++i) {
        if (!segs[i].isSegment() || (segs[i].getType() == line.getType() && segs[i].getIndex() == line.getIndex()))
            continue;
        sgSegmentHandle s(segs[i]);
        const mgVector_c v = s.getEndPoint() - s.getStartPoint();
        if (v.isPerpendicularTo(d)) {
            if (!perpendicular && sk->okToAddConstraint(sgConstraintPerpendicular, &line, &segs[i])) {
                sk->addConstraint(sgConstraintPerpendicular, &line, &segs[i]);
                perpendicular = true;
            }
        } else if (v.isParallelTo(d) && !parallel && sk->okToAddConstraint(sgConstraintParallel, &line, &segs[i])) {
            sk->addConstraint(sgConstraintParallel, &line, &segs[i]);
            parallel = true;
        }
    }
    return perpendicular || parallel ? 1 : 0;
}

int uiRouteFab_c::isCompConnectedToRoute(moComponent_c* comp) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    moModel_c* model = comp ? comp->getModel(0) : nullptr;
    if (!sk || !model || model->getConnectionPoints().size() != 2) return 0;
    for (moConnectionPoint_c* cp : model->getConnectionPoints()) {
        sgLineHandle line;
        if (sketchLineAtConnectionPoint(comp, cp, sk, &line)) return 1;
        if (findSketchPointIndexAt(comp->getTransform().transform(cp->getPoint()), sk) != -1) return 1;
    }
    return 0;
}
