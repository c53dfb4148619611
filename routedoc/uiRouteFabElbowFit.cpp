// Fitting a dropped elbow into the route sketch, the axis relations of a
// new route line, and the elbow contact test.
#include "app/messageBox.h"
#include "geom/mgXform.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moDisplayDim.h"
#include "model/moModel.h"
#include "model/moProfileFeature.h"
#include "resources/stringTable.h"
#include "routedoc/rtuiDisplaySwitcher.h"
#include "routedoc/rtuiSketchEditHelper.h"
#include "routedoc/skAddElbowUndoObject.h"
#include "routedoc/uiRouteFab.h"
#include "routedoc/uiRouteFabIds.h"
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

namespace {
// What the fit knows of the elbow and the route before the sketch changes.
struct elbowFit_s {
    mgXform_c Xc;
    // The route sketch lies in the route assembly's own coordinates.
    mgXform_c Xs;
    double R = 0.0, theta = 0.0;
    moConnectionPoint_c* cps[2] = {nullptr, nullptr};
    mgPoint_c A1, A2;
    sgArcHandle arc;
    mgXform_c Xk;
    int side = -1;
    mgPoint_c N, F;
    mgVector_c dNear, dFar, dNearSk, dFarSk;
    bool returnBend = false;
    double L = 0.0;
};

// What the fit made of the route sketch.
struct elbowSketch_s {
    mgPoint_c V;
    bool atConnectionPoint = false;
    sgPointHandle Q;
    sgLineHandle nearLine, farLine;
    bool threePoint = false;
    int lengthenedDim = -1;
    double lengthenedFrom = 0.0;
    sgArcHandle newArc;
};

// 2-4. The bend radius and angle of the part's configuration, its two
// connection points and its centre-line arc: the first permanent arc of the
// last matching feature that has one. False for a part that is no elbow.
bool readElbowPart(moModel_c* part, elbowFit_s* f) {
    const CString config = part->getCurrentConfiguration();
    if (!moRoutingResourceTranslator_c::getValueOfDimension(part, config, kElbowRadiusDim, kElbowArcFeature, &f->R) ||
        !moRoutingResourceTranslator_c::getValueOfDimension(part, config, kElbowAngleDim, kElbowArcFeature,
                                                            &f->theta) ||
        !(f->R > 0) || !(f->theta > 0))
        return false;
    const auto& cps = part->getConnectionPoints();
    if (cps.size() != 2 || !cps[0] || !cps[1]) return false;
    f->cps[0] = cps[0];
    f->cps[1] = cps[1];
    f->A1 = f->Xc.transform(cps[0]->getPoint());
    f->A2 = f->Xc.transform(cps[1]->getPoint());
    bool found = false;
    for (const moProfileFeature_c* feature : part->getProfileFeatures()) {
        if (!feature || !moRoutingResourceTranslator_c::matchString(feature->getName(), kElbowArcFeature)) continue;
        f->Xk = feature->getXform();
        sgSketch* fs = feature->getSketch();
        for (sgArcHandle a = fs->arcBegin(); a != fs->arcEnd(); fs->nextHandle(a)) {
            if (a.isNotPermanent()) continue;
            f->arc = a;
            found = true;
            break;
        }
    }
    return found;
}

// 5-8. The connection point at which the route meets the elbow, the arc's
// ends and directions matched to it, and the length of the stub beyond the
// elbow. False when the route meets neither point or no arc end is near.
bool orientElbow(uiRouteFab_c* doc, moComponent_c* comp, moFabricatedRoute_c* route, sgSketch* sk, elbowFit_s* f) {
    const mgXform_c &Xc = f->Xc, &Xs = f->Xs;
    // 5. The connection point at which the route meets the elbow.
    {
        sgLineHandle line;
        if (doc->sketchLineAtConnectionPoint(comp, f->cps[0], sk, &line)) f->side = 0;
        else if (uiRouteFab_c::findSketchPointIndexAt(Xs.transform(f->A1), sk) != -1) f->side = 0;
        else if (doc->sketchLineAtConnectionPoint(comp, f->cps[1], sk, &line)) f->side = 1;
        else if (uiRouteFab_c::findSketchPointIndexAt(Xs.transform(f->A2), sk) != -1) f->side = 1;
    }
    if (f->side < 0) return false;
    const moConnectionPoint_c* nearCp = f->cps[f->side];
    const moConnectionPoint_c* farCp = f->cps[1 - f->side];

    // 6. Directions and the arc ends matched to the near connection point.
    mgVector_c dNear = mgVector_c(nearCp->getDirection()).normalised();
    mgVector_c dFar = mgVector_c(farCp->getDirection()).normalised();
    const mgXform_c toPart = f->Xk.inverse();
    const mgPoint_c end1 = toPart.transform(f->arc.getStartPoint()), end2 = toPart.transform(f->arc.getEndPoint());
    const mgPoint_c P = nearCp->getPoint();
    int nearEnd = 0;
    if (P.isSame(end1, kArcEndTol)) nearEnd = 1;
    else if (P.isSame(end2, kArcEndTol)) nearEnd = 2;
    else {
        if ((P - end1).isParallelTo(dNear)) nearEnd = 1;
        if ((P - end2).isParallelTo(dNear)) nearEnd = 2;
    }
    if (!nearEnd) return false;
    f->N = Xc.transform(nearEnd == 1 ? end1 : end2);
    f->F = Xc.transform(nearEnd == 1 ? end2 : end1);

    // 7. Directions in the assembly.
    f->dNear = Xc.transform(dNear);
    f->dFar = Xc.transform(dFar);
    f->dNearSk = Xs.transform(f->dNear);
    f->dFarSk = Xs.transform(f->dFar);
    f->returnBend = f->dNear.isParallelTo(f->dFar) != 0;

    // 8. Length of the stub beyond the elbow.
    double L = route->getStubLength(0);
    if (L < kLeastStub) L = kLeastStub;
    const double need = route->getPipeDiameter(0) + f->R;
    if (need > L) L = (std::floor(need * 1000.0) + 1.0) * 0.001;
    f->L = L;
    return true;
}

// The size of the route where the elbow meets it: the diameter of the line
// at its near connection point (the line's own route property, else the
// route's default), or 0 when no line meets it there.
double routeSizeAtElbow(uiRouteFab_c* doc, moComponent_c* comp, moFabricatedRoute_c* route, sgSketch* sk,
                        const elbowFit_s& f) {
    sgLineHandle line;
    if (!doc->sketchLineAtConnectionPoint(comp, f.cps[f.side], sk, &line)) {
        line = sgLineHandle();
        const int q = uiRouteFab_c::findSketchPointIndexAt(f.Xs.transform(f.side == 0 ? f.A1 : f.A2), sk);
        if (q == -1) return 0.0;
        suDynamicArray<sgEntHandle> segs;
        sgPointHandle(sk, q).getEntitiesUsingPoint(-1, 1, nullptr, &segs);
        for (int i = 0; i < segs.count() && !line.isValid(); ++i)
            if (!segs[i].isConstructionGeom() && segs[i].getType() == sgEntHandle::typeLine)
                line = sgLineHandle(segs[i]);
    }
    if (!line.isValid()) return 0.0;
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    const moBaseRouteProperty_c* prop = map ? map->getProperty(&line) : nullptr;
    if (!prop && map) prop = map->getDefaultProperty();
    if (prop && prop->diameter() > 0.0) return prop->diameter();
    return route->getPipeDiameter(0);
}

// 10-12. The point at the bend's corner (or the route's end at a connection
// point) and the near and far lines at it; the route's end moves to the
// corner. False, with the sketch as it was, when there is no such point or
// no near line.
bool placeElbowCorner(const elbowFit_s& f, moFabricatedRoute_c* route, sgSketch* sk, elbowSketch_s* s) {
    const mgXform_c& Xs = f.Xs;
    // 10. The point at the bend's corner, or the route's end at a
    // connection point.
    mgPoint_c& V = s->V;
    V = Xs.transform(f.N - f.dNear * (f.R * std::tan(f.theta / 2.0)));
    int q = uiRouteFab_c::findSketchPointIndexAt(V, sk);
    bool& atConnectionPoint = s->atConnectionPoint;
    if (q == -1) {
        q = uiRouteFab_c::findSketchPointIndexAt(Xs.transform(f.A1), sk);
        if (q == -1) q = uiRouteFab_c::findSketchPointIndexAt(Xs.transform(f.A2), sk);
        if (q != -1) {
            atConnectionPoint = true;
            if (f.returnBend) V = Xs.transform(f.N);
        }
    }
    if (q == -1) return false;
    sgPointHandle& Q = s->Q;
    Q = sgPointHandle(sk, q);

    // 11. The near and far lines at the point.
    sgLineHandle &nearLine = s->nearLine, &farLine = s->farLine;
    {
        suDynamicArray<sgEntHandle> ents;
        Q.getEntitiesUsingPoint(-1, 1, nullptr, &ents);
        for (int i = 0; i < ents.count(); ++i) {
            if (ents[i].getType() != sgEntHandle::typeLine || ents[i].isConstructionGeom() || ents[i].isExternal(1))
                continue;
            sgLineHandle l(ents[i]);
            const mgVector_c d = l.getStartPointHandle().isSame(Q) ? l.getDirectionAtEnd(0) : l.getDirectionAtEnd(1);
            if (d.isParallelTo(f.dNearSk)) nearLine = l;
            else if (d.isParallelTo(f.dFarSk)) farLine = l;
        }
    }
    if (!nearLine.isValid()) return false;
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
    return true;
}

// 13-14. The far line, when the sketch has none: made along the far
// connection point's direction, held to the near line by a relation, an
// angle or an axis. A return bend starts it at a point of its own.
void makeElbowFarLine(uiRouteFab_c* doc, uiAssemblyDoc_c* top, elbowFit_s* f, sgSketch* sk, elbowSketch_s* s) {
    if (s->farLine.isValid()) return;
    const mgXform_c &Xc = f->Xc, &Xs = f->Xs;
    sgLineHandle& nearLine = s->nearLine;
    sgLineHandle& farLine = s->farLine;
    const mgPoint_c E = Xs.transform(f->F + f->dFar * f->L);
    sgPointHandle endPoint = sk->addNewPointH(E, 1);
    endPoint.makeSelfPermanent();
    sgPointHandle from = s->Q;
    if (f->returnBend) {
        const int dim = lineLengthDim(sk, nearLine);
        if (dim >= 0 && sk->getDisplayDim(dim)->value < kZeroLengthDim) {
            s->lengthenedDim = dim;
            s->lengthenedFrom = sk->getDisplayDim(dim)->value;
            sk->setDimValue(dim, kReturnTempLength);
            sk->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
            f->N = f->N - f->dNear * kReturnTempLength;
            f->F = f->F - f->dNear * kReturnTempLength;
        }
        from = sk->addNewPointH(Xs.transform(f->F), 1);
        from.makeSelfPermanent();
        s->threePoint = true;
    }
    farLine = sgLineHandle(sk, sk->addLine(from, endPoint));
    farLine.makeSelfPermanent();

    const mgVector_c a = nearLine.getStartPoint() - nearLine.getEndPoint();
    const mgVector_c& b = f->dFarSk;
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
            if (rec) sk->setDimValue(dim->getIndex(), snapAngle(rec->value, f->theta));
        }
    } else {
        doc->addLineAlongAxis(farLine, endPoint);
    }
}

// 15-17. The elbow's arc: a fillet of its radius (the side fixes the
// order), or a return's half circle through its apex; tangent to both
// lines. False when no arc was made.
bool makeElbowArc(uiAssemblyDoc_c* top, const elbowFit_s& f, sgSketch* sk, elbowSketch_s* s) {
    const mgXform_c& Xs = f.Xs;
    sgLineHandle &nearLine = s->nearLine, &farLine = s->farLine;
    sgArcHandle& newArc = s->newArc;
    utStatus_c status;
    if (!s->threePoint) {
        // 15. A fillet of the elbow's radius; the side fixes the order.
        status = f.side == 0 ? sk->addFillet(nearLine, farLine, f.R, 1, &newArc)
                             : sk->addFillet(farLine, nearLine, f.R, 1, &newArc);
    } else {
        // 16. The return's half circle through its apex.
        const mgVector_c u = (f.F - f.N).normalised();
        const mgPoint_c apex = (f.N + u * f.R) - f.dNear * f.R;
        uiSketchArc3PtCommand_c cmd(modelDocSketch_c::moSketchInProgr(top));
        if (cmd.makeArc(top->activeBrepView(), Xs.transform(f.N), Xs.transform(f.F), Xs.transform(apex)))
            newArc = sgArcHandle(sk, cmd.getArcIndex());
        if (newArc.isValid() && sk->makeCircleDim(newArc, f.R) >= 0) sk->validateAllConstraints();
        if (s->lengthenedDim >= 0 && s->lengthenedFrom > 0) sk->setDimValue(s->lengthenedDim, s->lengthenedFrom);
    }

    // 17. The arc is tangent to both lines.
    if (!newArc.isValid()) return false;
    for (const sgLineHandle* l : {&nearLine, &farLine})
        if (l->isValid() && sk->findConstraint(sgConstraintTangent, &newArc, l) < 0 &&
            sk->findConstraint(sgConstraintTangent, l, &newArc) < 0)
            sk->addConstraint(sgConstraintTangent, &newArc, l);
    sk->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
    return true;
}

// 18. The elbow's fitting record moves to the arc, or is made.
void fileElbowFitting(moFabricatedRoute_c* route, moComponent_c* comp, moModel_c* part, const sgArcHandle& newArc,
                      skAddElbowUndoObject* undo) {
    moFabRouteFittingRef_c* existing = nullptr;
    suObArray& con = route->getSkConArray();
    for (int i = 0; i < con.GetSize(); ++i) {
        CObject* o = con.GetAt(i);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteFittingRef_c))) continue;
        auto* f = static_cast<moFabRouteFittingRef_c*>(o);
        if (f->getComponent() == comp && uiRouteFab_c::isElbowModel(part, nullptr)) existing = f;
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
    elbowFit_s fit;
    fit.Xc = comp->getTransform();
    if (!readElbowPart(part, &fit) || !orientElbow(this, comp, route, sk, &fit)) return 0;
    // An elbow of another size than the route where it meets it cannot be
    // welded on: refused before the sketch changes.
    const double size = routeSizeAtElbow(this, comp, route, sk, fit);
    const double own = fit.cps[fit.side]->getDiameter();
    if (size > 0.0 && own > 0.0 && std::fabs(size - own) > 1e-4) {
        ui_MessageBox(ut_FormatString1(kFittingWrongSize, partNameText(part)), MB_ICONEXCLAMATION);
        return 0;
    }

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
    elbowSketch_s made;
    if (!placeElbowCorner(fit, route, sk, &made)) return fail();
    makeElbowFarLine(this, top, &fit, sk, &made);
    if (!makeElbowArc(top, fit, sk, &made)) return fail();
    undo->setArcIndex(made.newArc.getIndex());
    fileElbowFitting(route, comp, part, made.newArc, undo);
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
