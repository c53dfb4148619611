// Dropping an in-line fitting (a valve, flange, tee, reducer, olet, or a
// part with only a reference axis) onto a point of the route being edited.
#include "afx/CString.h"
#include "app/messageBox.h"
#include "model/moChainComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRefAxis.h"
#include "model/moReference.h"
#include "model/moRoutePoint.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "routedoc/uiRouteFabIds.h"
#include "routeservices/routeMessageIds.h"
#include "routeservices/routeValueLimits.h"
#include "routeservices/runStopsAt.h"
#include "routing/ABaseError.h"
#include "routing/baseRouteErrorManager.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRouteInLineOLetFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moJunction.h"
#include "routing/moPipeSketchMap.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteType.h"
#include "routing/moRoutingResourceTranslator.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiBaseView.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelDocRouteCompTypeGetter.h"
#include "ui/uiRoutingDropAligner.h"
#include "ui/uiSelectionMan.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {
constexpr int kWireFlags = 38;
// Two sketch positions this close are one point.
constexpr double kSamePoint = 1e-8;

// Switches the route's property-map suppression on for its life.
class pmapSuppression_c {
public:
    explicit pmapSuppression_c(moFabricatedRoute_c* r) : m_route(r) {
        if (m_route) m_route->setSuppressPMapUpdate(1);
    }
    ~pmapSuppression_c() { off(); }
    void off() {
        if (m_route) m_route->setSuppressPMapUpdate(0);
        m_route = nullptr;
    }

private:
    moFabricatedRoute_c* m_route;
};

// The route's stub length, raised to the next whole millimetre above the
// bend radius plus the pipe diameter when it is shorter than that.
double dropStubLength(const moFabricatedRoute_c* route) {
    double L = route->getStubLength(0);
    const double need = route->getBendRadius(0) + route->getPipeDiameter(0);
    if (need > L) L = (std::floor(need * 1000.0) + 1.0) * 0.001;
    return L;
}

// The segments a coincident relation holds the point on (a part of an axis
// alone sits so on its run, which is not split at it).
std::vector<sgEntHandle> segmentsHoldingPoint(const sgPointHandle& at) {
    std::vector<sgEntHandle> out;
    sgSketch* sk = at.getSketch();
    if (!sk) return out;
    std::vector<int> rels;
    sk->getConstraints(at, &rels);
    for (int r : rels) {
        const sgRelation_s* rel = sk->getRelation(r);
        if (!rel || rel->deleted || rel->kind != sgConstraintCoincident) continue;
        for (int k = 0; k < rel->entCount; ++k)
            if (rel->ents[k].isSegment() && !rel->ents[k].isConstructionGeom()) out.push_back(rel->ents[k]);
    }
    return out;
}

// Whether a connection point of the part placed at P faces where no route
// line leaves P: the drop then draws that port a new stub of the route's
// stub length. A part of one port takes the line's end as its own, and a
// plain elbow is made by the route's bend, not given stubs.
bool needsNewStub(const moModel_c* model, const mgXform_c& placement, const sgPointHandle& P) {
    int reducing = 0;
    if (model->getConnectionPoints().size() < 2 || (uiRouteFab_c::isElbowModel(model, &reducing) && !reducing))
        return false;
    suDynamicArray<sgEntHandle> segs;
    P.getEntitiesUsingPoint(sgEntHandle::typeLine, 1, nullptr, &segs);
    for (const moConnectionPoint_c* cp : model->getConnectionPoints()) {
        if (!cp) continue;
        const mgVector_c u = placement.transform(mgVector_c(cp->getDirection()).normalised());
        bool along = false;
        for (int i = 0; i < segs.count() && !along; ++i) {
            if (segs[i].isConstructionGeom()) continue;
            const sgLineHandle l(segs[i]);
            const mgPoint_c other = l.getStartPointHandle().isSame(P) ? l.getEndPoint() : l.getStartPoint();
            along = (other - P.getPoint()).normalised().dot(u) > 0.7;
        }
        if (!along) return true;
    }
    return false;
}

sgEntHandle* element(suDynamicArray<sgEntHandle>& a, int i) {
    return &a[i];
}

}  // namespace

int uiRouteFab_c::isElbowModel(const moModel_c* model, int* reducing) {
    if (!model || model->kind() != moModel_c::kindPart) return 0;
    if (uiModelDocRouteCompTypeGetter_c::isAnElbowModel(model) <= 0) return 0;
    const auto& cps = model->getConnectionPoints();
    if (reducing && cps.size() == 2 && cps[0] && cps[1] && cps[0]->getDiameter() != cps[1]->getDiameter())
        *reducing = 1;
    return 1;
}

int uiRouteFab_c::isElbowPartModel(uiModelDoc_c* doc, int* reducing) {
    if (!doc || !doc->isPartDoc() || !doc->getModel()) return 0;
    return isElbowModel(doc->getModel(), reducing);
}

double uiRouteFab_c::bodyReach(const moComponent_c* comp) {
    const moModel_c* model = comp ? comp->getModel(0) : nullptr;
    if (!model || model->getRoutePoints().empty()) return 0.0;
    const mgPoint_c rp = model->getRoutePoints().front()->getPoint();
    double reach = 0.0;
    for (const moConnectionPoint_c* cp : model->getConnectionPoints())
        if (cp) reach = std::max(reach, cp->getPoint().distance(rp));
    return reach;
}

namespace {
// How far the body of a fitting held at `end` (not one at `at`) fills the
// lines that end there: a part whose end lay within it would stand inside it.
double heldReachAt(const moFabricatedRoute_c* route, const sgPointHandle& end, const sgPointHandle& at) {
    double reach = 0.0;
    if (!route || !end.isValid() || end.getIndex() == at.getIndex()) return reach;
    const suObArray& all = const_cast<moFabricatedRoute_c*>(route)->getSkConArray();
    for (int i = 0; i < all.GetSize(); ++i) {
        CObject* o = all.GetAt(i);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteCompFactory_c))) continue;
        auto* fitting = static_cast<moFabRouteCompFactory_c*>(o);
        std::unique_ptr<sgPointHandle> p(fitting->getRoutePoint());
        if (p && p->isValid() && p->getIndex() == end.getIndex())
            reach = std::max(reach, uiRouteFab_c::bodyReach(fitting->getComponent()));
    }
    return reach;
}

// Whether the pipe from a port stops at `end` (not `at`); any fitting at
// `end` holds the run there.
bool runStopsAtEnd(const moFabricatedRoute_c* route, const sgPointHandle& end, const sgPointHandle& at) {
    if (!end.isValid() || end.getIndex() == at.getIndex()) return false;
    return runStopsAt(end, route && const_cast<moFabricatedRoute_c*>(route)->findFitting(&end, 1));
}

// Whether each of the part's ends (placed) lies on one of the lines, off
// its axis by no more than `offset`, and not inside the body of a fitting
// held at the line's far end.
bool endsOnLines(const std::vector<mgPoint_c>& ends, double offset, const std::vector<sgSegmentHandle>& lines,
                 const sgPointHandle& at, const moFabricatedRoute_c* route) {
    for (const mgPoint_c& p : ends) {
        bool on = false;
        for (const sgSegmentHandle& l : lines) {
            const mgPoint_c a = l.getStartPoint();
            const mgVector_c ab = l.getEndPoint() - a, ap = p - a;
            const double len = ab.length();
            if (len <= 0.0) continue;
            const double t = ap.dot(ab) / len;
            const double off = (ap - ab * (t / len)).length();
            const double from = heldReachAt(route, l.getStartPointHandle(), at);
            const double to = len - heldReachAt(route, l.getEndPointHandle(), at);
            // Hard against a bend, a part or the run's end the port leaves
            // no pipe (the rebuild shows that run's error); short of it by
            // less than the shortest pipe it would leave a sliver.
            const auto sliver = [&](double gap, const sgPointHandle& end) {
                return gap > 1e-8 && gap < kShortestPipe - 1e-9 && runStopsAtEnd(route, end, at);
            };
            on = on || (t >= from - 1e-8 && t <= to + 1e-8 && off <= offset &&
                        !sliver(t - from, l.getStartPointHandle()) && !sliver(to - t, l.getEndPointHandle()));
        }
        if (!on) return false;
    }
    return true;
}

// The reference axis of a part that has only an axis: its body runs from
// one end of the axis to the other.
const moRefAxis_c* onlyAxis(const moModel_c* model) {
    if (!model || !model->getConnectionPoints().empty()) return nullptr;
    for (const moRefAxis_c* a : model->getRefAxes())
        if (a) return a;
    return nullptr;
}
}  // namespace

int uiRouteFab_c::fitsOnLinesAtPoint(const moModel_c* model, const mgXform_c& placement, const sgPointHandle& at,
                                     const moFabricatedRoute_c* route) {
    suDynamicArray<sgEntHandle> segs;
    if (!model || !at.isValid()) return 1;
    at.getEntitiesUsingPoint(-1, 1, nullptr, &segs);
    std::vector<sgSegmentHandle> lines;
    size_t bends = 0;
    for (int i = 0; i < segs.count(); ++i) {
        if (segs[i].isConstructionGeom()) continue;
        // A bend holds no end of the part: at its tangent point the part
        // would reach into the elbow the bend is made of.
        if (segs[i].getType() == sgEntHandle::typeArc) {
            ++bends;
            continue;
        }
        // Splines at the point are straightened by the drop itself.
        if (segs[i].getType() != sgEntHandle::typeLine) return 1;
        lines.emplace_back(segs[i]);
    }
    // A part with only an axis is turned onto the run it is dropped on (a
    // split cuts the line its point lies on): its body reaches along the
    // run from its route point as far as the axis's ends lie from it. Each
    // piece of run from the point must hold that, short of a part held at
    // its far end; at a bend's tangent point the body would reach into the
    // elbow.
    if (const moRefAxis_c* axis = onlyAxis(model)) {
        const mgPoint_c origin = model->getRoutePoints().empty()
                                     ? axis->getStart() + (axis->getEnd() - axis->getStart()) * 0.5
                                     : model->getRoutePoints().front()->getPoint();
        const double reach = std::max(origin.distance(axis->getStart()), origin.distance(axis->getEnd()));
        if (reach <= 1e-8) return 1;
        if (bends > 0) return 0;
        std::vector<std::pair<mgPoint_c, sgPointHandle>> pieces;  // far end of each piece of run from the point
        for (const sgSegmentHandle& l : lines)
            pieces.emplace_back(l.getStartPointHandle().isSame(at) ? l.getEndPoint() : l.getStartPoint(),
                                l.getStartPointHandle().isSame(at) ? l.getEndPointHandle() : l.getStartPointHandle());
        for (const sgEntHandle& held : segmentsHoldingPoint(at)) {
            if (held.getType() != sgEntHandle::typeLine) continue;
            const sgSegmentHandle l(held);
            // A point beside the line is the split's to refuse.
            if (!l.isPointOnEnt(at.getPoint(), 1e-8)) continue;
            pieces.emplace_back(l.getStartPoint(), l.getStartPointHandle());
            pieces.emplace_back(l.getEndPoint(), l.getEndPointHandle());
        }
        for (const auto& [far, end] : pieces) {
            const double gap = far.distance(at.getPoint()) - heldReachAt(route, end, at) - reach;
            if (gap < -1e-8 || (gap > 1e-8 && gap < kShortestPipe - 1e-9 && runStopsAtEnd(route, end, at))) return 0;
        }
        return 1;
    }
    std::vector<moConnectionPoint_c*> cps;
    moFabRouteCompFactory_c::getValidConnPoints(const_cast<moModel_c*>(model), &cps);
    if (cps.empty()) return 1;
    // Only an inner point of the route, with a run on each side, holds both
    // ends of a part. A part with one end (a cap) stands on the run its end
    // faces wherever it is dropped: at an inner point there is no free end
    // to draw its stub from, and at a route's end the line it faces is its
    // run (facing away, it gets a stub of its own).
    const bool oneEnd = cps.size() == 1;
    if (!oneEnd && (lines.size() + bends < 2 || cps.size() < 2)) return 1;
    if (oneEnd && lines.size() + bends < 2) {
        const mgPoint_c p = placement.transform(cps.front()->getPoint());
        bool faced = false;
        for (const sgSegmentHandle& l : lines) {
            const mgPoint_c far = l.getStartPointHandle().isSame(at) ? l.getEndPoint() : l.getStartPoint();
            faced = faced || (far - at.getPoint()).dot(p - at.getPoint()) > 1e-12;
        }
        if (!faced) return 1;
    }
    // An eccentric reducer's ends lie off each other's axis by up to half
    // the difference of their diameters; along the line they must still
    // fall within it.
    double dMin = cps[0]->getDiameter(), dMax = dMin;
    for (const moConnectionPoint_c* cp : cps) {
        dMin = std::min(dMin, cp->getDiameter());
        dMax = std::max(dMax, cp->getDiameter());
    }
    const double offset = 0.5 * (dMax - dMin) + 1e-8;
    // A part with one end is held to the run that end faces; one with two,
    // to the runs on both sides.
    std::vector<mgPoint_c> ends;
    for (size_t k = 0; k < std::min<size_t>(2, cps.size()); ++k)
        ends.push_back(placement.transform(cps[k]->getPoint()));
    return endsOnLines(ends, offset, lines, at, route) ? 1 : 0;
}

namespace {
// Whether a part has a run through it: its valid connection points lie on
// the axis of the first of them and face along it, as a splice's ends do.
// The route turns such a part onto its wire (at the drop, at the rebuild);
// a part whose ends stand side by side, as a plug's pins do, keeps one of
// them beside the wire however it is turned, and no rebuild brings it on.
bool hasRunThrough(const moModel_c* model) {
    std::vector<moConnectionPoint_c*> cps;
    moFabRouteCompFactory_c::getValidConnPoints(const_cast<moModel_c*>(model), &cps);
    if (cps.size() < 2) return true;
    const mgPoint_c origin = cps.front()->getPoint();
    const mgVector_c axis = mgVector_c(cps.front()->getDirection()).normalised();
    for (const moConnectionPoint_c* cp : cps)
        if (axis.cross(cp->getPoint() - origin).length() > 1e-8 ||
            axis.cross(mgVector_c(cp->getDirection()).normalised()).length() > 1e-8)
            return false;
    return true;
}
}  // namespace

namespace {
// The size of the route at the port of a part dropped at `at`: the diameter
// of the line at the point that runs towards the port (its own route
// property, else the route's default), or 0 when no line runs that way.
double routeSizeTowards(const moFabricatedRoute_c* route, const sgPointHandle& at, const mgPoint_c& port) {
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    suDynamicArray<sgEntHandle> segs;
    at.getEntitiesUsingPoint(-1, 1, nullptr, &segs);
    const mgPoint_c p = at.getPoint();
    const mgVector_c toPort = port - p;
    for (int i = 0; i < segs.count(); ++i) {
        if (segs[i].isConstructionGeom() || segs[i].getType() != sgEntHandle::typeLine) continue;
        const sgSegmentHandle l(segs[i]);
        const mgPoint_c far = l.getStartPoint().isSame(p) ? l.getEndPoint() : l.getStartPoint();
        const mgVector_c along = far - p;
        if (along.length() <= 0.0 || (toPort.length() > 1e-9 && along.dot(toPort) <= 0.0)) continue;
        const moBaseRouteProperty_c* prop = map ? map->getProperty(&segs[i]) : nullptr;
        if (!prop && map) prop = map->getDefaultProperty();
        if (prop && prop->diameter() > 0.0) return prop->diameter();
        return route->getPipeDiameter(0);
    }
    return 0.0;
}

// A diameter in metres as the designer reads it: millimetres, one decimal.
CString mmText(double metres) {
    wchar_t buf[32];
    std::swprintf(buf, 32, L"%.1f", metres * 1000.0);
    return CString(buf);
}

// Sizes are outside diameters in metres: two match to a tenth of a
// millimetre.
bool sameSize(double a, double b) {
    return std::fabs(a - b) <= 1e-4;
}

// The usable segments at a point.
std::vector<sgEntHandle> segmentsAt(const sgPointHandle& p) {
    suDynamicArray<sgEntHandle> ents;
    p.getEntitiesUsingPoint(-1, 1, nullptr, &ents);
    std::vector<sgEntHandle> out;
    for (int i = 0; i < ents.count(); ++i)
        if (ents[i].isSegment() && !ents[i].isConstructionGeom() && !ents[i].isExternal(1)) out.push_back(ents[i]);
    return out;
}

// The run that leaves `at` towards a port of the part dropped there: its
// lines and bends up to the next fitting, branch or free end.
struct runBeyond_s {
    std::vector<sgEntHandle> segments;
    sgPointHandle from, end;  // the last segment's near and far points
    bool branch = false;      // it ends where the route branches
};

runBeyond_s runTowards(const moFabricatedRoute_c* route, const sgPointHandle& at, const mgPoint_c& port) {
    runBeyond_s run;
    const mgVector_c toPort = port - at.getPoint();
    sgEntHandle next;
    for (const sgEntHandle& e : segmentsAt(at)) {
        if (e.getType() != sgEntHandle::typeLine) continue;
        const sgLineHandle l(e);
        const mgPoint_c far = l.getStartPointHandle().isSame(at) ? l.getEndPoint() : l.getStartPoint();
        if ((far - at.getPoint()).dot(toPort) > 0.0) next = e;
    }
    sgPointHandle from = at;
    std::set<std::pair<int, int>> met;
    while (next.isValid() && met.insert({next.getType(), next.getIndex()}).second) {
        run.segments.push_back(next);
        const sgSegmentHandle seg(next);
        const sgPointHandle to =
            seg.getStartPointHandle().isSame(from) ? seg.getEndPointHandle() : seg.getStartPointHandle();
        run.from = from;
        run.end = to;
        const std::vector<sgEntHandle> there = segmentsAt(to);
        if (there.size() > 2) run.branch = true;
        if (there.size() != 2 || route->findFitting(&to, 1)) break;
        next = there[0].getType() == next.getType() && there[0].getIndex() == next.getIndex() ? there[1] : there[0];
        from = to;
    }
    return run;
}

// The size of the port of the fitting at the run's far end that faces the
// run, or 0 when no fitting with ports stands there.
double portSizeAtEnd(const moFabricatedRoute_c* route, const runBeyond_s& run) {
    if (!run.end.isValid()) return 0.0;
    moFabRouteFittingRef_c* f = route->findFitting(&run.end, 1);
    moComponent_c* c = f ? f->getComponent() : nullptr;
    moModel_c* m = c ? c->getModel(0) : nullptr;
    if (!m) return 0.0;
    const moConnectionPoint_c* facing = nullptr;
    double nearest = 0.0;
    for (const moConnectionPoint_c* cp : m->getConnectionPoints()) {
        if (!cp || cp->getDiameter() <= 0.0) continue;
        const double d = c->getTransform().transform(cp->getPoint()).distance(run.from.getPoint());
        if (!facing || d < nearest) {
            facing = cp;
            nearest = d;
        }
    }
    return facing ? facing->getDiameter() : 0.0;
}

// How a part dropped at `at` meets the sizes of the route: refused (the
// message id), or taken, with the port whose run beyond takes its size
// (a reducer one of whose ends is the route's size there).
struct sizePlan_s {
    int refusal = 0;
    const moConnectionPoint_c* resized = nullptr;
};

sizePlan_s planSizes(const moFabricatedRoute_c* route, const moModel_c* model, const mgXform_c& placement,
                     const sgPointHandle& at) {
    sizePlan_s plan;
    if (!model || !route || !at.isValid()) return plan;
    std::vector<moConnectionPoint_c*> cps;
    moFabRouteCompFactory_c::getValidConnPoints(const_cast<moModel_c*>(model), &cps);
    bool reducing = false;
    std::vector<const moConnectionPoint_c*> matching, other;
    for (const moConnectionPoint_c* cp : cps) {
        reducing = reducing || !sameSize(cp->getDiameter(), cps.front()->getDiameter());
        const double size = routeSizeTowards(route, at, placement.transform(cp->getPoint()));
        if (size <= 0.0 || cp->getDiameter() <= 0.0) continue;
        (sameSize(size, cp->getDiameter()) ? matching : other).push_back(cp);
    }
    if (other.empty()) return plan;
    // Only a reducing part changes the size of the route, and only with
    // one end on the route's size; anything else is of the wrong size.
    if (!reducing || matching.empty() || other.size() != 1) {
        plan.refusal = kFittingWrongSize;
        return plan;
    }
    // The run beyond the other end takes that end's size up to where it
    // stops: a fitting there must be of that size too, and a branch would
    // keep its old size at a junction of two sizes.
    const runBeyond_s run = runTowards(route, at, placement.transform(other.front()->getPoint()));
    const double there = portSizeAtEnd(route, run);
    if (run.branch || (there > 0.0 && !sameSize(there, other.front()->getDiameter()))) {
        plan.refusal = kSizeChangeMeetsOtherSize;
        return plan;
    }
    plan.resized = other.front();
    return plan;
}

// The nominal size of a route of the given outside diameter, as a part of
// the plant with ports of that diameter names it (the flange the route
// starts at, a valve on it): sizes and diameters go together by the
// library's standards. 0 when no such part tells.
double nominalSizeOfDiameter(double diameter) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    std::vector<const moModel_c*> models;
    if (top && top->getModel()) models.push_back(top->getModel());
    std::set<const moModel_c*> seen;
    for (size_t i = 0; i < models.size(); ++i) {
        const moModel_c* m = models[i];
        if (!m || !seen.insert(m).second) continue;
        for (moComponent_c* c : m->getComponents())
            if (c && c->getModel(0)) models.push_back(c->getModel(0));
        std::vector<moConnectionPoint_c*> cps;
        moFabRouteCompFactory_c::getValidConnPoints(const_cast<moModel_c*>(m), &cps);
        bool same = !cps.empty();
        for (const moConnectionPoint_c* cp : cps) same = same && sameSize(cp->getDiameter(), diameter);
        double nominal = 0.0;
        if (same && moRoutingResourceTranslator_c::getValueOfDimension(
                        m->customProperties(), 4, moRoutingResourceTranslator_c::kindNominalSize, &nominal))
            return nominal;
    }
    return 0.0;
}

// A part with only an axis has no port to read its size from: its nominal
// size (a custom property, "NPS 2") must be that of the run it is dropped
// on: the run's property's, else the one the route's parts of the run's
// diameter name. 0, or the refusal.
int axisSizeRefusal(const moFabricatedRoute_c* route, const moModel_c* model, const sgPointHandle& at) {
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    double own = 0.0;
    if (!map || !model ||
        !moRoutingResourceTranslator_c::getValueOfDimension(model->customProperties(), 4,
                                                            moRoutingResourceTranslator_c::kindNominalSize, &own))
        return 0;
    std::vector<sgEntHandle> runs = segmentsAt(at);
    for (const sgEntHandle& held : segmentsHoldingPoint(at)) runs.push_back(held);
    for (const sgEntHandle& run : runs) {
        const moBaseRouteProperty_c* prop = map->getProperty(&run);
        if (!prop) prop = map->getDefaultProperty();
        if (!prop) continue;
        const double nominal =
            prop->nominalSize() > 0.0 ? prop->nominalSize() : nominalSizeOfDiameter(prop->diameter());
        if (nominal > 0.0 && std::fabs(nominal - own) > 1e-6) return kFittingWrongSize;
    }
    return 0;
}

// The size a stub made out of a part's connection point takes: the route's
// default property's diameter, else the route's pipe size; 0 when the route
// has none.
double stubSize(const moFabricatedRoute_c* route) {
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    const moBaseRouteProperty_c* prop = map ? map->getDefaultProperty() : nullptr;
    if (prop && prop->diameter() > 0.0) return prop->diameter();
    return route ? route->getPipeDiameter(0) : 0.0;
}

// An eccentric part's port lies off the axis of the run it is dropped on:
// the line after it is moved across by the port's offset and starts at the
// port, so that the route, and the pipe made along it, leave the port on
// its own axis. That line must end free: moved, it would tear away from
// what it ends at.
struct offsetPlan_s {
    int refusal = 0;
    int port = -1;     // index among the part's valid connection points
    sgEntHandle line;  // the line after the port
    mgVector_c shift;  // the port's offset from the run's axis
};

offsetPlan_s planOffsets(const moFabricatedRoute_c* route, const moModel_c* model, const mgXform_c& placement,
                         const sgPointHandle& at) {
    offsetPlan_s plan;
    if (!model || !route || !at.isValid()) return plan;
    std::vector<moConnectionPoint_c*> cps;
    moFabRouteCompFactory_c::getValidConnPoints(const_cast<moModel_c*>(model), &cps);
    for (size_t i = 0; i < cps.size(); ++i) {
        const mgPoint_c port = placement.transform(cps[i]->getPoint());
        const runBeyond_s run = runTowards(route, at, port);
        if (run.segments.empty()) continue;
        const mgPoint_c far = sgSegmentHandle(run.segments.front()).getStartPointHandle().isSame(at)
                                  ? sgSegmentHandle(run.segments.front()).getEndPoint()
                                  : sgSegmentHandle(run.segments.front()).getStartPoint();
        const mgVector_c along = (far - at.getPoint()).normalised(), v = port - at.getPoint();
        const mgVector_c off = v - along * v.dot(along);
        if (off.length() <= 1e-6) continue;
        const sgPointHandle end = run.end;
        const bool free = run.segments.size() == 1 && segmentsAt(end).size() == 1 && !route->findFitting(&end, 1);
        if (plan.port >= 0 || !free) {
            plan.refusal = kOffsetRunNotFree;
            return plan;
        }
        plan.port = static_cast<int>(i);
        plan.line = run.segments.front();
        plan.shift = off;
    }
    return plan;
}

// Moves the line after an eccentric port across (see planOffsets) and makes
// it the port's stub.
void followOffsetPort(sgSketch* sk, const offsetPlan_s& plan, const sgPointHandle& at, moComponent_c* comp,
                      moFabRouteInLineFittingRef_c* fitting) {
    moModel_c* own = comp ? comp->getModel(0) : nullptr;
    if (!sk || plan.port < 0 || !own || !fitting) return;
    std::vector<moConnectionPoint_c*> cps;
    moFabRouteCompFactory_c::getValidConnPoints(own, &cps);
    if (static_cast<size_t>(plan.port) >= cps.size()) return;
    moConnectionPoint_c* cp = cps[static_cast<size_t>(plan.port)];
    const sgLineHandle line(plan.line);
    const int nearEnd = line.getStartPointHandle().isSame(at) ? 0 : 1;
    sgPointHandle far = nearEnd == 0 ? line.getEndPointHandle() : line.getStartPointHandle();
    sgPointHandle start = sk->addNewPointH(comp->getTransform().transform(cp->getPoint()), 1);
    start.makeSelfPermanent();
    start.useForSegment(line, nearEnd);
    far.set(far.getPoint() + plan.shift);
    // The lines the moved one ran on from no longer meet it: what held
    // them in one line now holds them parallel.
    for (const sgEntHandle& e : segmentsAt(at))
        for (const int kind : {sgConstraintTangent, sgConstraintCollinear})
            if (sk->removeConstraint(kind, &line, &e) && e.getType() == sgEntHandle::typeLine)
                sk->addConstraint(sgConstraintParallel, &line, &e);
    fitting->attachStubLine(line, cp);
}

// The run beyond a reducing part's port is of the port's size: each line
// and bend of it takes the run's property at that diameter, so that the
// rebuild chooses, writes and weighs its pipes and elbows at that size.
void sizeRunBeyond(moFabricatedRoute_c* route, const moConnectionPoint_c* port, const mgXform_c& placement,
                   const sgPointHandle& at) {
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    if (!map || !port) return;
    for (const sgEntHandle& seg : runTowards(route, at, placement.transform(port->getPoint())).segments) {
        moBaseRouteProperty_c* run = map->getPropertyEx(&seg);
        if (!run) run = map->getDefaultProperty();
        if (!run) return;
        auto* own = new moBaseRouteProperty_c(*run);
        own->setValue(moBaseRouteProperty_c::valDiameter, port->getDiameter());
        own->setNominalSize(0.0);
        own->setInnerDiameter(0.0);
        own->setRoutingCompID(CString());
        own->setRoutingCompConfig(CString());
        map->setProperty(seg, own);
    }
    map->update();
}
}  // namespace

namespace {
// What the drop point offers the part: route segments to sit on (usable),
// and for an olet dropped off them the branch its point is tied to.
struct dropPoint_s {
    bool usable = false;
    bool askedOlet = false, isOlet = false;
    sgEntHandle branchEnt;
    bool hasBranch = false;
    const sgEntHandle* branch() const { return hasBranch ? &branchEnt : nullptr; }
};

// Looks at the segments at the drop point: a part other than an olet needs
// one there (else the refusal's id, shown); an olet off the route takes the
// entity the point's first logical relation in force ties it to as its
// branch.
int inspectDropPoint(uiRouteFab_c& doc, moModel_c* model, const sgPointHandle& P, dropPoint_s* d) {
    suDynamicArray<sgEntHandle> segs;
    if (doc.isRibbonCableRoute()) P.getEntitiesUsingPoint(-1, 1, uiRouteFab_c::s_isGeometry, &segs);
    else P.getEntitiesUsingPoint(-1, -2, nullptr, &segs);
    d->askedOlet = true;
    d->isOlet = uiRoutingDropAligner_c::checkDocIsOLet(model) != 0;
    if (segs.count() != 0) return 0;
    if (!d->isOlet) {
        ui_MessageBoxId(kNoSegmentAtPoint, MB_ICONEXCLAMATION);
        return kNoSegmentAtPoint;
    }
    d->usable = false;
    sgSketch* sk = P.getSketch();
    std::vector<int> rels;
    if (sk && sk->getConstraints(P, &rels) > 0) {
        const sgRelation_s* r = sk->getRelation(rels.front());
        if (r && r->state == 0 && r->entCount == 2) {
            if (r->ents[0].isPoint() && r->ents[0].getIndex() == P.getIndex()) d->branchEnt = r->ents[1];
            else if (r->ents[1].isPoint() && r->ents[1].getIndex() == P.getIndex()) d->branchEnt = r->ents[0];
            d->hasBranch = d->branchEnt.isValid() != 0;
        }
    }
    return 0;
}

// Whether a part with a run through it (a clip, a splice) fits on a wire
// where the point only splits a straight run: two lines meet there and run
// on from each other. A wire bends to a part dropped where its lines meet
// at an angle; along a straight run nothing bends, and the part's ends,
// once it is turned onto the run (by the drop, or by the rebuild where the
// drop leaves it square to the run), must lie on the run as an in-line
// part's do on a pipe. Anywhere else it is not this check's to refuse.
bool fitsOnStraightWireRun(const moModel_c* model, const mgXform_c& placement, const sgPointHandle& at,
                           const moFabricatedRoute_c* route) {
    const std::vector<sgEntHandle> segs = segmentsAt(at);
    if (segs.size() != 2 || segs[0].getType() != sgEntHandle::typeLine || segs[1].getType() != sgEntHandle::typeLine)
        return true;
    mgVector_c away[2];
    for (size_t k = 0; k < 2; ++k) {
        const sgSegmentHandle l(segs[k]);
        away[k] = (l.getStartPointHandle().isSame(at) ? l.getEndPoint() : l.getStartPoint()) - at.getPoint();
        if (away[k].isZero()) return true;
        away[k] = away[k].normalised();
    }
    if (away[0].dot(away[1]) > -1.0 + 1e-9) return true;
    std::vector<moConnectionPoint_c*> cps;
    moFabRouteCompFactory_c::getValidConnPoints(const_cast<moModel_c*>(model), &cps);
    if (cps.size() < 2) return true;
    const mgVector_c axis = mgVector_c(cps.front()->getDirection()).normalised();
    const mgPoint_c origin =
        model->getRoutePoints().empty() ? cps.front()->getPoint() : model->getRoutePoints().front()->getPoint();
    // The part keeps the sense the drop gave it along the run.
    const mgVector_c run = placement.transform(axis).dot(away[1]) > 1e-9 ? away[1] : away[0];
    std::vector<mgPoint_c> ends;
    for (size_t k = 0; k < 2; ++k) ends.push_back(at.getPoint() + run * (cps[k]->getPoint() - origin).dot(axis));
    return endsOnLines(ends, 1e-8, {sgSegmentHandle(segs[0]), sgSegmentHandle(segs[1])}, at, route);
}

// The checks of a part dropped on the route's segments before anything is
// inserted: the point holds no fitting yet, the part fits on the lines there
// (or, on a wire, has a run through it), and the sizes and offsets of its
// ports can be followed. The refusal's id once shown, else 0 with the plans.
int checkDropOnSegments(uiRouteFab_c& doc, moModel_c* model, const mgXform_c& placement, const sgPointHandle& P,
                        moFabricatedRoute_c* route, const dropPoint_s& d, bool axisOnly, sizePlan_s* sizes,
                        offsetPlan_s* offsets) {
    if (d.usable) {
        CString name;
        if (!doc.checkPointForInLineFitting(&P, &name)) {
            ui_MessageBox(ut_FormatString1(kMsgFittingAtPoint, name), MB_ICONSTOP);
            return kMsgFittingAtPoint;
        }
    }
    // Pipes and tubes run straight into an in-line part's ends; a splice on
    // a wire is placed at the junction and bends its wires to it.
    const bool straightEnds = route && route->getRouteType(0) != moRouteElectrical;
    const bool onSegments = d.usable && !axisOnly && !d.isOlet;
    // A part of an axis alone (an orifice plate) has a body to fit too; so
    // has a clip or a splice on a straight run of a wire.
    const auto fits = [&]() {
        if (straightEnds) return doc.fitsOnLinesAtPoint(model, placement, P, route) != 0;
        return !onSegments || !hasRunThrough(model) || fitsOnStraightWireRun(model, placement, P, route);
    };
    if (d.usable && !d.isOlet && !fits()) {
        ui_MessageBox(ut_FormatString1(kMsgFittingTooLong, uiRouteFab_c::partNameText(model)), MB_ICONEXCLAMATION);
        return kMsgFittingTooLong;
    }
    if (onSegments && !straightEnds && !hasRunThrough(model)) {
        ui_MessageBoxId(kNoSegmentAtPoint, MB_ICONEXCLAMATION);
        return kNoSegmentAtPoint;
    }
    if (onSegments && straightEnds) *sizes = planSizes(route, model, placement, P);
    if (d.usable && axisOnly && straightEnds) sizes->refusal = axisSizeRefusal(route, model, P);
    // Off the route's lines the stub out of the part's connection point is
    // a line of the route, of the route's size: a port of another size would
    // meet a pipe it does not fit. An olet's branch stub takes the size of
    // its branch port instead.
    if (!d.usable && !d.branch() && straightEnds && route) {
        std::vector<moConnectionPoint_c*> cps;
        moFabRouteCompFactory_c::getValidConnPoints(model, &cps);
        const double size = stubSize(route);
        if (!cps.empty() && size > 0.0 && cps.front()->getDiameter() > 0.0 &&
            !sameSize(size, cps.front()->getDiameter()))
            sizes->refusal = kFittingWrongSize;
    }
    if (onSegments && straightEnds && !sizes->refusal) *offsets = planOffsets(route, model, placement, P);
    if (const int refusal = sizes->refusal ? sizes->refusal : offsets->refusal) {
        ui_MessageBox(ut_FormatString1(refusal, uiRouteFab_c::partNameText(model)), MB_ICONEXCLAMATION);
        return refusal;
    }
    return 0;
}

// The stub lines of a dropped part. Off the route's lines the part starts
// the route with a stub out of its first connection point (its line index
// in *stubLine, and P becomes the stub's start); an end fitting on the
// route gets a stub out of its connection point unless a route line
// already leaves the point that way. False when a stub is due and there is
// no sketch to draw it in.
bool drawDropStubs(sgSketch* sk, double L, bool usable, const mgXform_c& placement,
                   const std::vector<moConnectionPoint_c*>& validCps, const std::vector<moRoutePoint_c*>& validRps,
                   sgPointHandle* P, int* stubLine) {
    if (!usable) {
        moConnectionPoint_c* cp = validCps.front();
        const mgPoint_c p = placement.transform(cp->getPoint());
        const mgVector_c u = placement.transform(mgVector_c(cp->getDirection()).normalised());
        if (!sk) return false;
        sgPointHandle a = sk->addNewPointH(p, 1), b = sk->addNewPointH(p + u * L, 1);
        a.makeSelfPermanent();
        b.makeSelfPermanent();
        *stubLine = sk->addLine(a, b);
        sgLineHandle(sk, *stubLine).makeSelfPermanent();
        *P = a;
        return true;
    }
    if (validCps.size() != 1 || validRps.size() != 1) return true;
    const mgVector_c u = placement.transform(mgVector_c(validCps.front()->getDirection()).normalised());
    suDynamicArray<sgEntHandle> segs;
    P->getEntitiesUsingPoint(-1, 1, nullptr, &segs);
    bool along = false;
    for (int i = 0; i < segs.count(); ++i) {
        if (segs[i].isConstructionGeom() || segs[i].getType() != sgEntHandle::typeLine) continue;
        sgLineHandle l(segs[i]);
        if (l.getStartPointHandle().isSame(l.getEndPointHandle())) continue;
        const mgPoint_c other = l.getStartPointHandle().isSame(*P) ? l.getEndPoint() : l.getStartPoint();
        along = along || (other - P->getPoint()).isSameDirection(u);
    }
    // A stub of no length (a route without route values) would be a line
    // ending on itself: the part keeps to the lines it sits on.
    if (along || L <= kSamePoint) return true;
    if (!sk) return false;
    sgPointHandle q = sk->addNewPointH(P->getPoint() + u * L, 1);
    q.makeSelfPermanent();
    const int li = sk->addLine(*P, q);
    sgLineHandle stub(sk, li);
    stub.makeSelfPermanent();
    for (int i = 0; i < segs.count(); ++i) {
        if (!segs[i].isSegment() || (segs[i].getType() == stub.getType() && segs[i].getIndex() == li)) continue;
        sk->addConstraint(sgConstraintCollinear, &stub, element(segs, i));
        break;
    }
    return true;
}

// The in-line fitting reference of a dropped part other than an olet: the
// connection point whose sketch line holds it, unless one of its route
// points is taken by the drop point or a line through it.
moFabRouteInLineFittingRef_c* newPlainFittingRef(uiRouteFab_c& doc, moFabricatedRoute_c* route, moReference_c* ref,
                                                 sgSketch* sk, const sgPointHandle& P, moModel_c* editModel) {
    moModel_c* own = ref->getModel(0);
    std::vector<moConnectionPoint_c*> cps(own->getConnectionPoints().begin(), own->getConnectionPoints().end());
    moConnectionPoint_c* sketchCp = nullptr;
    for (moConnectionPoint_c* cp : cps) {
        sgLineHandle line;
        if (doc.isCpointOkToAdd(cp) && doc.sketchLineAtConnectionPoint(ref, cp, sk, &line)) {
            sketchCp = cp;
            break;
        }
    }
    moRoutePoint_c* taken = nullptr;
    suDynamicArray<sgEntHandle> segs;
    P.getEntitiesUsingPoint(-1, 1, nullptr, &segs);
    for (moRoutePoint_c* rp : own->getRoutePoints()) {
        const mgPoint_c at = ref->getTransform().transform(rp->getPoint());
        int index = -1;
        if (sk->pointExists(at, &index, 1e-8, 0, -1) && index == P.getIndex()) {
            taken = rp;
            break;
        }
        for (int i = 0; i < segs.count(); ++i) {
            if (!segs[i].isSegment() || segs[i].getType() != sgEntHandle::typeLine || segs[i].isExternal(1)) continue;
            if (sgSegmentHandle(segs[i]).isPointOnEnt(at) && cps.size() != 1) taken = rp;
            break;
        }
    }
    if (taken) sketchCp = nullptr;
    auto* fitting = new moFabRouteInLineFittingRef_c(route, ref, sketchCp);
    fitting->setHandle(P, editModel->getSelfComponent());
    if (sketchCp) fitting->setSketchConstrainingPoint(sketchCp);
    if (taken) fitting->setSketchConstrainingRoutePoint(taken);
    return fitting;
}

// The fitting reference of a dropped part, added to the route: a plain
// in-line fitting, or an olet's (tied to its branch when it has one); the
// sketch solved again when the drop split a segment. Null for an elbow,
// which the rebuild places; *refused when a plain fitting has no sketch.
moFabRouteInLineFittingRef_c* addDropFitting(uiRouteFab_c& doc, moFabricatedRoute_c* route, moReference_c* ref,
                                             sgSketch* sk, const sgPointHandle& P, const dropPoint_s& d,
                                             uiAssemblyDoc_c* top, moModel_c* editModel, const sgLineHandle& alignment,
                                             int split, bool* refused) {
    moFabRouteInLineFittingRef_c* fitting = nullptr;
    int reducing = 0;
    const bool elbow = uiRouteFab_c::isElbowModel(ref->getModel(0), &reducing) && !reducing;
    if (elbow) return nullptr;
    if (!(d.askedOlet && d.isOlet)) {
        if (!sk) {
            *refused = true;
            return nullptr;
        }
        fitting = newPlainFittingRef(doc, route, ref, sk, P, editModel);
    } else if (!d.branch()) {
        fitting = new moFabRouteInLineOLetFittingRef_c(route, ref, P, nullptr, nullptr);
    } else {
        uiBaseView_c* view = top->activeBrepView();
        fitting = new moFabRouteInLineOLetFittingRef_c(route, ref, P, d.branch(), nullptr, nullptr,
                                                       view ? view->getOrientation() : mgXform_c());
    }
    fitting->setCompPointHandle(new sgPointHandle(P));
    fitting->setAlignmentLine(alignment);
    route->addFitting(fitting);
    if (split && sk) sk->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
    return fitting;
}

// Junctions and wires at the fitting's point: the point is no branch point
// any more, nor are the branch points of the component junctions at the
// ends of the segments through it.
void releaseJunctionsAtFitting(moFabricatedRoute_c* route, moPropertySketchMap_c* map, const sgPointHandle& P,
                               bool usable) {
    if (usable) map->removeBrPtFromMap(&P);
    map->update();
    suDynamicArray<sgEntHandle> segs;
    if (P.isValid()) P.getEntitiesUsingPoint(-1, 1, nullptr, &segs);
    std::set<int> met;
    for (int i = 0; i < segs.count(); ++i) {
        route->updateWires(kWireFlags, 0);
        moJunction_c* ends[2] = {nullptr, nullptr};
        map->getNearestJunctions(element(segs, i), &ends[0], &ends[1]);
        // Gathered first: removing a branch point may delete a junction.
        std::vector<sgPointHandle> gone;
        for (moJunction_c* j : ends) {
            if (!j || j->getType() != 1) continue;
            for (const auto& member : j->getComponentList())
                if (met.insert(member->getBranchPointHandle()->getIndex()).second)
                    gone.push_back(*member->getBranchPointHandle());
        }
        for (const sgPointHandle& b : gone) map->removeBrPtFromMap(&b);
        map->m_refreshFlag = 1;
    }
}

// An olet's branch stub takes the route property of the run it stands on
// (its parts, its spool) at the size of the olet's branch port: the branch
// pipe is chosen and written at that size, not at the run's. A run with no
// property of its own is of the route's default one, and the stub must not
// be left to read that default (the run's size).
void sizeOletStub(moPropertySketchMap_c* map, const sgLineHandle& stub, const sgEntHandle* branch, double diameter) {
    moBaseRouteProperty_c* run = map->getPropertyEx(branch);
    if (!run) run = map->getDefaultProperty();
    if (!run) return;
    auto* own = new moBaseRouteProperty_c(*run);
    own->setValue(moBaseRouteProperty_c::valDiameter, diameter);
    own->setNominalSize(0.0);
    own->setInnerDiameter(0.0);
    own->setRoutingCompID(CString());
    own->setRoutingCompConfig(CString());
    // The stub is a chain of its own, not a piece of the run's.
    own->setRouteSegmentId(moBaseRouteProperty_c::kNoSegment);
    map->setProperty(stub, own);
    map->update();
}

// A dropped component that cannot join the route does not stay behind: its
// fitting references and the component go; -1.
int takeBackDrop(moFabricatedRoute_c* route, moReference_c* ref, moReference_c** out) {
    if (out) *out = nullptr;
    for (int i = 0; i < route->getSkConArray().GetSize();) {
        auto* f = static_cast<moFabRouteCompFactory_c*>(route->getSkConArray().GetAt(i));
        if (f && f->getComponent() == ref) {
            route->removeFitting(f);
            moFabRouteCompFactory_c::Release(f);
        } else {
            ++i;
        }
    }
    if (ref->parent() && ref->parent()->removeComponent(ref)) delete ref;
    return -1;
}

// The route point the drop matches, as the component's own route point:
// the dropped model stays the caller's.
moRoutePoint_c* matchedRoutePoint(moReference_c* ref, const std::vector<moRoutePoint_c*>& routePoints,
                                  const mgXform_c& placement, const sgPointHandle& drop) {
    const int Rn = static_cast<int>(routePoints.size());
    const auto& ownRoutePoints = ref->getModel(0) ? ref->getModel(0)->getRoutePoints() : routePoints;
    for (int i = 0; i < Rn && static_cast<size_t>(i) < ownRoutePoints.size(); ++i)
        if (Rn == 1 || placement.transform(routePoints[i]->getPoint()).distance(drop.getPoint()) <= 1e-8)
            return ownRoutePoints[i];
    return nullptr;
}

// A stub drawn at the connection point of a part of several ports around
// one route point is the fitting's line, and the part turns to it.
void attachConnectionPointStub(uiRouteFab_c& doc, moReference_c* ref, moFabRouteInLineFittingRef_c* fitting,
                               sgSketch* sk, int stubLine) {
    // The component's own points: the dropped model is the caller's.
    std::vector<moConnectionPoint_c*> cps;
    std::vector<moRoutePoint_c*> rps;
    moFabRouteCompFactory_c::getValidConnPoints(ref->getModel(0), &cps);
    moFabRouteCompFactory_c::getValidRoutePoints(ref->getModel(0), &rps);
    if (cps.size() > 1 && rps.size() == 1 && fitting && stubLine != -2) {
        fitting->attachStubLine(sgLineHandle(sk, stubLine), cps.front());
        fitting->setSketchConstrainingRoutePoint(rps.front());
        doc.fixCompStubDir(ref, 0);
    }
}

// Spool hand-off: the dropped component joins the spool of the route
// segments at the point; an olet that of its run and its branch stub.
void joinSpoolAtDrop(uiRouteFab_c& doc, moReference_c* ref, uiAssemblyDoc_c* top, const sgPointHandle& drop,
                     bool usable, const sgEntHandle* branch, const sgLineHandle& stub) {
    std::vector<sgEntHandle> segs;
    if (usable) {
        suDynamicArray<sgEntHandle> at;
        drop.getEntitiesUsingPoint(-1, 1, nullptr, &at);
        for (int i = 0; i < at.count(); ++i) segs.push_back(*element(at, i));
    } else {
        segs = {*branch, stub};
    }
    doc.joinSpoolOfSegments(ref, top, segs);
}

// Where the part went: the fitting's point, the point dropped on, the
// part's placement, its stub (-2 none) and its connection points.
struct dropPlace_s {
    const sgPointHandle& P;
    const sgPointHandle& drop;
    const mgXform_c& placement;
    int stubLine;
    const std::vector<moConnectionPoint_c*>& validCps;
};

// The route around a dropped fitting once it is added: junctions and
// wires at its point, an olet's branch stub sized, the run beyond a
// reducer at its other size (the designer told), the part in the spool of
// its segments, and the line after an eccentric port moved across.
void settleRouteAtDrop(uiRouteFab_c& doc, moFabricatedRoute_c* route, moModel_c* model, moReference_c* ref,
                       moFabRouteInLineFittingRef_c* fitting, const dropPoint_s& d, const dropPlace_s& at,
                       uiAssemblyDoc_c* top, const sizePlan_s& sizes, const offsetPlan_s& offsets) {
    sgSketch* sk = route->getRouteSketch();
    const sgEntHandle* branch = d.branch();
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    if (map) releaseJunctionsAtFitting(route, map, at.P, d.usable);
    const bool oletStub = !d.usable && d.isOlet && branch && at.stubLine != -2;
    if (oletStub && map && sk)
        sizeOletStub(map, sgLineHandle(sk, at.stubLine), branch, at.validCps.front()->getDiameter());
    if (sizes.resized && fitting) {
        sizeRunBeyond(route, sizes.resized, at.placement, at.P);
        ui_MessageBox(ut_FormatStringN(kRouteTakesFittingSize,
                                       {uiRouteFab_c::partNameText(model), mmText(sizes.resized->getDiameter())}),
                      MB_ICONINFORMATION);
    }
    if (d.usable || oletStub) {
        if (map) map->update();
        joinSpoolAtDrop(doc, ref, top, at.drop, d.usable, branch, sgLineHandle(sk, at.stubLine));
    }
    if (fitting) followOffsetPort(sk, offsets, at.P, ref, fitting);
}
}  // namespace

int uiRouteFab_c::dropInLineFitting(moModel_c* model, void* insertArg, const CString& text, const sgPointHandle& drop,
                                    const mgXform_c& placement, moReference_c** out) {
    sgPointHandle P(drop);
    dropPoint_s d;
    d.usable = drop.isValid() != 0;
    int stubLine = -2;
    if (!model) return 0;

    std::vector<moRoutePoint_c*> routePoints(model->getRoutePoints().begin(), model->getRoutePoints().end());
    const int Rn = static_cast<int>(routePoints.size());
    bool axisOnly = false;
    if (model->getConnectionPoints().empty())
        for (moRefAxis_c* a : model->getRefAxes()) axisOnly = axisOnly || a != nullptr;

    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (d.usable && !axisOnly)
        if (const int refusal = inspectDropPoint(*this, model, P, &d)) return refusal;
    const bool usable = d.usable;
    sizePlan_s sizes;
    offsetPlan_s offsets;
    if (const int refusal = checkDropOnSegments(*this, model, placement, P, route, d, axisOnly, &sizes, &offsets))
        return refusal;
    if (!usable && moFabRouteCompFactory_c::getValidConnPoints(model) == 0) return 0;
    // Off the route's lines the part starts the route with a stub out of its
    // connection point. A route with no stub length, bend radius or size
    // gives that stub no length: a line of no length ends on itself and
    // joins nothing, so the part is refused as a drop off the route.
    if (!usable && route && dropStubLength(route) <= kSamePoint) {
        ui_MessageBoxId(kNoSegmentAtPoint, MB_ICONEXCLAMATION);
        return kNoSegmentAtPoint;
    }
    // On a line's free end a port facing away from the line gets its stub
    // of the route's stub length; with none it would be a line of no length
    // lying on the end, and the port off the route: refused the same way.
    if (usable && !axisOnly && !d.isOlet && route && route->getStubLength(0) <= kSamePoint &&
        needsNewStub(model, placement, P)) {
        ui_MessageBoxId(kNoSegmentAtPoint, MB_ICONEXCLAMATION);
        return kNoSegmentAtPoint;
    }

    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    moModel_c* editModel = top ? top->getEditTargetModel() : nullptr;
    if (!editModel || !route) return 0;

    pmapSuppression_c suppression(route);
    sgLineHandle alignment(nullptr, -2);
    if (usable) {
        int a = getSelectedAlignmentLine(top, model, &P, &alignment);
        if (a != 0) return a;
    }

    // Insertion through the selection manager of the edited document.
    if (out) *out = nullptr;
    moReference_c* ref = nullptr;
    int status = top->getSelectionMan()->insertComponent(model, insertArg, 0, CString(text), 0, &ref, 0, 0, 0, 0, 0, 0);
    if (status != 0) return status;
    if (!ref) return 0;
    if (out) *out = ref;
    ref->setXform(placement, 1, nullptr);

    auto dropRefused = [&]() { return takeBackDrop(route, ref, out); };
    moRoutePoint_c* match = matchedRoutePoint(ref, routePoints, placement, drop);

    if (axisOnly) {
        if (dropSplitOrMiddleFitting(ref, Rn, match, drop, top, route)) return 0;
        // The split found no point to hold the fitting: refused as a drop off
        // the route, with the component taken out again.
        dropRefused();
        ui_MessageBoxId(kNoSegmentAtPoint, MB_ICONEXCLAMATION);
        return kNoSegmentAtPoint;
    }

    std::unique_ptr<moComponent_c> comp(moComponent_c::createComponent(ref, 0));
    const int split = adjustSketchAtDroppedFitting(drop, model, placement, comp.get(), route);

    // Stub lines.
    sgSketch* sk = route->getRouteSketch();
    std::vector<moConnectionPoint_c*> validCps;
    std::vector<moRoutePoint_c*> validRps;
    moFabRouteCompFactory_c::getValidConnPoints(model, &validCps);
    moFabRouteCompFactory_c::getValidRoutePoints(model, &validRps);
    if (!drawDropStubs(sk, dropStubLength(route), usable, placement, validCps, validRps, &P, &stubLine))
        return dropRefused();

    bool refused = false;
    moFabRouteInLineFittingRef_c* fitting =
        addDropFitting(*this, route, ref, sk, P, d, top, editModel, alignment, split, &refused);
    if (refused) return dropRefused();

    // A stub drawn at the connection point is the fitting's line.
    if (!usable) {
        if (!sk) return dropRefused();
        attachConnectionPointStub(*this, ref, fitting, sk, stubLine);
    }
    comp.reset();
    suppression.off();

    settleRouteAtDrop(*this, route, model, ref, fitting, d, {P, drop, placement, stubLine, validCps}, top, sizes,
                      offsets);

    // Route errors are shown again with fitting updates held back.
    const int mode = m_updateMode;
    m_updateMode = 1;
    if (Quellmarin::Routing::Errors::baseRouteErrorManager* errors = route->getRouteErrorManager())
        if (Quellmarin::Routing::Errors::ABaseError::isEnabled()) errors->updateErrorGraph();
    m_updateMode = mode;
    return 0;
}

int uiRouteFab_c::findInLineFittingAtPoint(const sgSegmentHandle* seg, CString* name) {
    if (!seg || !seg->isValid()) return 1;
    for (const sgPointHandle& end : {seg->getStartPointHandle(), seg->getEndPointHandle()}) {
        CString found;
        if (!checkPointForInLineFitting(&end, &found)) {
            if (name) *name = found;
            return 0;
        }
    }
    return 1;
}

int uiRouteFab_c::replaceFitting(moFabRouteInLineFittingRef_c* fitting, const CString& config, moModel_c* model,
                                 CString*, int driving) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!route || !fitting) return 1;
    // The route's segments are looked up through one map while the part
    // changes under them.
    moPipeSketchMap_c segments(route);
    // The component takes the configuration in the model that files it: the
    // part model is shared by every component of it, and only the
    // component's choice is saved.
    moConfigurationMgr_c* configs = model ? model->configurationMgr() : nullptr;
    if (configs && configs->getConfigFromList(config) >= 0)
        if (moComponent_c* comp = fitting->getComponent())
            route->changeCompConfig(comp, configs->getConfiguration(configs->getConfigFromList(config))->name,
                                    comp->getFiledOwner());
    fitting->setNewDrivingState(driving);
    if (moPropertySketchMap_c* map = route->getPropertySketchMap()) map->update();
    return 1;
}
