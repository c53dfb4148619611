#include "app/hostDrop.h"
#include "app/hostRouteHooks.h"
#include "geom/mgXform.h"
#include "log/hostLog.h"
#include "model/documentReader.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRefAxis.h"
#include "model/moReference.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutePoint.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRouteInLineOLetFittingRef.h"
#include "routing/moFabRouteInLineSplitFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSketch.h"
#include "ui/uiDropFittingUndoObject.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRoutingDropAligner.h"
#include "ui/uiUndoStack.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// A drop lands on the route within ten micrometres of a route sketch point
// or segment. A sloped line runs between the positions one can give to the
// micrometre, so a drop on it is never exact; it lands on the line's
// nearest point.
constexpr double kDropTolerance = 1e-5;

// Where a drop within the tolerance of a segment lands on it: the line's
// nearest point; a curve is split at its own nearest point.
mgPoint_c landingOn(const sgSegmentHandle& seg, const mgPoint_c& at) {
    if (seg.getType() != sgEntHandle::typeLine) return at;
    const mgPoint_c a = seg.getStartPoint(), b = seg.getEndPoint();
    const mgVector_c ab = b - a;
    const double len2 = ab.dot(ab);
    if (len2 <= 0.0) return a;
    const double t = std::max(0.0, std::min(1.0, (at - a).dot(ab) / len2));
    return a + ab * t;
}

bool axisOnly(const moModel_c* part) {
    return part->getConnectionPoints().empty() && !part->getRefAxes().empty();
}

// The route's direction at the point: along the first route segment that
// uses it, away from it, or along the segment it is held on.
mgVector_c routeDirectionAt(const sgPointHandle& pt) {
    suDynamicArray<sgEntHandle> segs;
    pt.getEntitiesUsingPoint(-1, 1, nullptr, &segs);
    for (int i = 0; i < segs.count(); ++i) {
        if (segs[i].isConstructionGeom()) continue;
        sgSegmentHandle s(segs[i]);
        const bool atStart = s.getStartPointHandle().isSame(pt);
        mgVector_c d = s.getDirectionAtEnd(atStart ? 0 : 1);
        return atStart ? d : d * -1.0;
    }
    sgSketch* sk = pt.getSketch();
    std::vector<int> rels;
    if (sk) sk->getConstraints(pt, &rels);
    for (int r : rels) {
        const sgRelation_s* rel = sk->getRelation(r);
        for (int k = 0; rel && k < rel->entCount; ++k)
            if (rel->ents[k].isSegment()) return sgSegmentHandle(rel->ents[k]).getTangentAtLoc(pt.getPoint());
    }
    return mgVector_c();
}
// The in-line fitting the route made for the component, or null (olets and
// fittings without connection points keep their own stubs).
moFabRouteInLineFittingRef_c* inLineFittingOf(moFabricatedRoute_c* route, const moComponent_c* comp) {
    suObArray& a = route->getSkConArray();
    for (int i = 0; i < a.GetSize(); ++i) {
        CObject* o = a.GetAt(i);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c)) ||
            o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineOLetFittingRef_c)) ||
            o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineSplitFittingRef_c)))
            continue;
        auto* f = static_cast<moFabRouteInLineFittingRef_c*>(o);
        if (f->getComponent() == comp) return f;
    }
    return nullptr;
}

}  // namespace

// The fitting's stubs: a route line that leaves its point along a
// connection point is that point's stub (unless the route bound one to it); a connection point that no line
// leaves along gets a new line from the point out to a stub length beyond it.
void hostDrop_c::attachStubs(moFabricatedRoute_c* route, moComponent_c* comp) {
    moFabRouteInLineFittingRef_c* f = inLineFittingOf(route, comp);
    sgSketch* sk = route->getRouteSketch();
    const sgEntHandle* h = f ? f->getHandle() : nullptr;
    if (!sk || !h || !h->isPoint() || !comp->getModel(0)) return;
    const sgPointHandle P(*h);
    for (moConnectionPoint_c* cp : comp->getModel(0)->getConnectionPoints()) {
        // A port the route already gave its line (the line after an
        // eccentric port starts at the port itself) keeps it.
        if (!f->getStubLines(cp).empty()) continue;
        const mgVector_c u = comp->getTransform().transform(mgVector_c(cp->getDirection()).normalised());
        suDynamicArray<sgEntHandle> segs;
        P.getEntitiesUsingPoint(sgEntHandle::typeLine, 1, nullptr, &segs);
        sgLineHandle along, first;
        for (int i = 0; i < segs.count(); ++i) {
            if (segs[i].isConstructionGeom()) continue;
            sgLineHandle l(segs[i]);
            if (!first.isValid()) first = l;
            const mgPoint_c other = l.getStartPointHandle().isSame(P) ? l.getEndPoint() : l.getStartPoint();
            // A line that leaves roughly along the connection point (a
            // straightened spline end bends away a little) is its stub.
            if ((other - P.getPoint()).normalised().dot(u) > 0.7) along = l;
        }
        if (!along.isValid()) {
            const mgPoint_c q = comp->getTransform().transform(cp->getPoint()) + u * route->getStubLength(0);
            sgPointHandle end = sk->addNewPointH(q, 1);
            end.makeSelfPermanent();
            along = sgLineHandle(sk, sk->addLine(P, end));
            along.makeSelfPermanent();
            if (first.isValid()) {
                const mgVector_c run = first.getEndPoint() - first.getStartPoint();
                if (std::fabs(run.normalised().dot(u)) < 1e-8)
                    sk->addConstraint(sgConstraintPerpendicular, &along, &first);
                else if (run.isParallelTo(u)) sk->addConstraint(sgConstraintCollinear, &along, &first);
            }
            hostLogLine("stub drawn for " + toUtf8(comp->name().str()) + " " + toUtf8(cp->getName().str()));
        }
        f->attachStubLine(along, cp);
    }
}

mgXform_c hostDrop_c::placementAt(const moModel_c* part, const sgPointHandle& point, const mgPoint_c& at) {
    mgVector_c a;
    if (!part->getConnectionPoints().empty()) a = part->getConnectionPoints().front()->getDirection();
    else if (!part->getRefAxes().empty())
        a = part->getRefAxes().front()->getEnd() - part->getRefAxes().front()->getStart();
    mgPoint_c anchor;
    if (!part->getRoutePoints().empty()) anchor = part->getRoutePoints().front()->getPoint();
    else if (!part->getRefAxes().empty()) anchor = part->getRefAxes().front()->getStart();

    mgVector_c e = point.isValid() ? routeDirectionAt(point) : mgVector_c();
    // An olet's branch stands square to the run.
    if (!e.isZero() && uiRoutingDropAligner_c::checkDocIsOLet(part)) {
        mgVector_c side = e.cross(mgVector_c(0, 0, 1));
        if (side.length() < 1e-9) side = e.cross(mgVector_c(0, 1, 0));
        e = side;
    }
    mgXform_c x;
    if (!a.isZero() && !e.isZero()) {
        const mgVector_c an = a.normalised(), en = e.normalised();
        mgVector_c axis = an.cross(en);
        const double c = std::max(-1.0, std::min(1.0, an.dot(en)));
        if (axis.length() < 1e-12 && c < 0) {
            axis = an.cross(mgVector_c(1, 0, 0));
            if (axis.length() < 1e-9) axis = an.cross(mgVector_c(0, 1, 0));
        }
        if (axis.length() >= 1e-12) x = mgXform_c::rotation(axis, std::acos(c));
    }
    x.setTranslation(at.asVector() - x.transform(anchor.asVector()));
    return x;
}

bool hostDrop_c::nameTaken(uiAssemblyDoc_c* top, const CString& name, std::string* why) {
    if (!top || !top->findComponentByName(name)) return false;
    *why = "a component of the plant is named " + toUtf8(name.str()) + " already";
    return true;
}

int hostDrop_c::dropPart(uiAssemblyDoc_c* top, const CString& name, const CString& file, const mgPoint_c& at,
                         std::string* why, bool* told) {
    if (told) *told = false;
    // Two components of one name would be one to every step that names
    // them, and to the saved plant's route records.
    if (nameTaken(top, name, why)) return 0;
    uiAssemblyDoc_c* routeDoc = top ? top->getActiveRoute() : nullptr;
    moModel_c* edited = top ? top->getEditTargetModel() : nullptr;
    moFabricatedRoute_c* route = routeOfModel(edited);
    if (!routeDoc || !route) {
        *why = "no route is being edited";
        return 0;
    }
    docData_s data;
    std::string readWhy;
    if (!loadDocumentFile(file.str(), &data, &readWhy)) {
        *why = "part not read: " + readWhy;
        return 0;
    }
    std::unique_ptr<moModel_c> part(data.model);
    if (part->kind() != moModel_c::kindPart) {
        *why = "only a part can be dropped on a route";
        return 0;
    }

    sgSketch* sk = route->getRouteSketch();
    auto* undo = new uiDropFittingUndoObject_c(top, sk, edited, L"Drop Fitting");
    sgPointHandle point;
    mgPoint_c landed = at;
    int index = -1;
    if (sk && sk->pointExists(at, &index, kDropTolerance)) {
        point = sgPointHandle(sk, index);
        landed = point.getPoint();
    } else if (sk) {
        for (int type = sgEntHandle::typeLine; type <= sgEntHandle::typeSpline && !point.isValid(); type += 2)
            for (int i = 0; i < sk->slotCount(type) && !point.isValid(); ++i) {
                sgSegmentHandle seg(sk, i, type);
                if (!seg.isValid() || seg.isConstructionGeom() || !seg.isPointOnEnt(at, kDropTolerance)) continue;
                landed = landingOn(seg, at);
                if (axisOnly(part.get()) || uiRoutingDropAligner_c::checkDocIsOLet(part.get())) {
                    point = sk->addNewPointH(landed, 1);
                    point.makeSelfPermanent();
                    sk->addConstraint(sgConstraintCoincident, &point, &seg);
                } else if (std::unique_ptr<sgEntHandle> piece(seg.makeSplit(landed, 0, 0)); piece) {
                    point = sgSegmentHandle(*piece).getStartPointHandle();
                    // The piece split off is of the line's run: it keeps
                    // the line's own property (its size) where it has one.
                    moPropertySketchMap_c* map = route->getPropertySketchMap();
                    if (const moBaseRouteProperty_c* own = map ? map->getProperty(&seg) : nullptr)
                        map->setProperty(*piece, new moBaseRouteProperty_c(*own));
                }
            }
    }

    moReference_c* ref = nullptr;
    const size_t logged = hostLog_c::get().lines().size();
    int answer = hostRouteHooks_c::dropInLineFitting(routeDoc, part.get(), name, point,
                                                     placementAt(part.get(), point, landed), &ref);
    if (told && answer != 0)
        for (size_t i = logged; i < hostLog_c::get().lines().size() && !*told; ++i)
            *told = hostLog_c::get().lines()[i].rfind("message box ", 0) == 0;
    hostLogLine("fitting dropped answered " + std::to_string(answer));
    if (answer != 0 || !ref) {
        undo->undo();
        delete undo;
        *why = answer != 0 ? "the route refused the part" : "the route took no part";
        return 0;
    }
    attachStubs(route, ref);
    undo->setDropped(ref);
    top->getUndoStack()->push(undo);
    return 1;
}
