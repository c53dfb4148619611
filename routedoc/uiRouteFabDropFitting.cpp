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
    // A fitting held at a line's far end fills the line as far as its body
    // reaches: a part whose end lay there would stand inside it.
    std::map<int, double> heldReach;  // route point index: the body there
    if (route) {
        const suObArray& all = const_cast<moFabricatedRoute_c*>(route)->getSkConArray();
        for (int i = 0; i < all.GetSize(); ++i) {
            CObject* o = all.GetAt(i);
            if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteCompFactory_c))) continue;
            auto* fitting = static_cast<moFabRouteCompFactory_c*>(o);
            std::unique_ptr<sgPointHandle> p(fitting->getRoutePoint());
            if (!p || !p->isValid() || p->getIndex() == at.getIndex()) continue;
            double& r = heldReach[p->getIndex()];
            r = std::max(r, bodyReach(fitting->getComponent()));
        }
    }
    auto reachAt = [&](const sgPointHandle& end) {
        const auto it = heldReach.find(end.getIndex());
        return it == heldReach.end() ? 0.0 : it->second;
    };
    for (size_t k = 0; k < std::min<size_t>(2, cps.size()); ++k) {
        const mgPoint_c p = placement.transform(cps[k]->getPoint());
        bool on = false;
        for (const sgSegmentHandle& l : lines) {
            const mgPoint_c a = l.getStartPoint();
            const mgVector_c ab = l.getEndPoint() - a, ap = p - a;
            const double len = ab.length();
            if (len <= 0.0) continue;
            const double t = ap.dot(ab) / len;
            const double off = (ap - ab * (t / len)).length();
            const double from = reachAt(l.getStartPointHandle()), to = len - reachAt(l.getEndPointHandle());
            on = on || (t >= from - 1e-8 && t <= to + 1e-8 && off <= offset);
        }
        if (!on) return 0;
    }
    return 1;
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

int uiRouteFab_c::dropInLineFitting(moModel_c* model, void* insertArg, const CString& text, const sgPointHandle& drop,
                                    const mgXform_c& placement, moReference_c** out) {
    sgPointHandle P(drop);
    bool usable = drop.isValid() != 0;
    int stubLine = -2;
    if (!model) return 0;

    std::vector<moRoutePoint_c*> routePoints(model->getRoutePoints().begin(), model->getRoutePoints().end());
    const int Rn = static_cast<int>(routePoints.size());
    bool axisOnly = false;
    if (model->getConnectionPoints().empty())
        for (moRefAxis_c* a : model->getRefAxes()) axisOnly = axisOnly || a != nullptr;

    moFabricatedRoute_c* route = getMoFabricatedRoute();
    bool askedOlet = false, isOlet = false;
    const sgEntHandle* branch = nullptr;
    sgEntHandle branchEnt;
    if (usable && !axisOnly) {
        suDynamicArray<sgEntHandle> segs;
        if (isRibbonCableRoute()) P.getEntitiesUsingPoint(-1, 1, s_isGeometry, &segs);
        else P.getEntitiesUsingPoint(-1, -2, nullptr, &segs);
        askedOlet = true;
        isOlet = uiRoutingDropAligner_c::checkDocIsOLet(model) != 0;
        if (segs.count() == 0) {
            if (!isOlet) {
                ui_MessageBoxId(kNoSegmentAtPoint, MB_ICONEXCLAMATION);
                return kNoSegmentAtPoint;
            }
            usable = false;
            // The olet's branch: the entity that the point's first logical
            // relation in force ties it to.
            sgSketch* sk = P.getSketch();
            std::vector<int> rels;
            if (sk && sk->getConstraints(P, &rels) > 0) {
                const sgRelation_s* r = sk->getRelation(rels.front());
                if (r && r->state == 0 && r->entCount == 2) {
                    if (r->ents[0].isPoint() && r->ents[0].getIndex() == P.getIndex()) branchEnt = r->ents[1];
                    else if (r->ents[1].isPoint() && r->ents[1].getIndex() == P.getIndex()) branchEnt = r->ents[0];
                    if (branchEnt.isValid()) branch = &branchEnt;
                }
            }
        }
    }
    if (usable && !axisOnly) {
        CString name;
        if (!checkPointForInLineFitting(&P, &name)) {
            ui_MessageBox(ut_FormatString1(kMsgFittingAtPoint, name), MB_ICONSTOP);
            return kMsgFittingAtPoint;
        }
    }
    // Pipes and tubes run straight into an in-line part's ends; a splice on
    // a wire is placed at the junction and bends its wires to it.
    const bool straightEnds = route && route->getRouteType(0) != moRouteElectrical;
    if (usable && !axisOnly && !isOlet && straightEnds && !fitsOnLinesAtPoint(model, placement, P, route)) {
        ui_MessageBox(ut_FormatString1(kMsgFittingTooLong, partNameText(model)), MB_ICONEXCLAMATION);
        return kMsgFittingTooLong;
    }
    if (usable && !axisOnly && !isOlet && !straightEnds && !hasRunThrough(model)) {
        ui_MessageBoxId(kNoSegmentAtPoint, MB_ICONEXCLAMATION);
        return kNoSegmentAtPoint;
    }
    sizePlan_s sizes;
    if (usable && !axisOnly && !isOlet && straightEnds) sizes = planSizes(route, model, placement, P);
    offsetPlan_s offsets;
    if (usable && !axisOnly && !isOlet && straightEnds && !sizes.refusal)
        offsets = planOffsets(route, model, placement, P);
    if (const int refusal = sizes.refusal ? sizes.refusal : offsets.refusal) {
        ui_MessageBox(ut_FormatString1(refusal, partNameText(model)), MB_ICONEXCLAMATION);
        return refusal;
    }
    if (!usable && moFabRouteCompFactory_c::getValidConnPoints(model) == 0) return 0;
    // Off the route's lines the part starts the route with a stub out of its
    // connection point. A route with no stub length, bend radius or size
    // gives that stub no length: a line of no length ends on itself and
    // joins nothing, so the part is refused as a drop off the route.
    if (!usable && route && dropStubLength(route) <= kSamePoint) {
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

    // A dropped component that cannot join the route does not stay behind.
    auto dropRefused = [&]() {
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
    };

    // The route point match, as the component's own route point: the
    // dropped model stays the caller's.
    moRoutePoint_c* match = nullptr;
    const auto& ownRoutePoints = ref->getModel(0) ? ref->getModel(0)->getRoutePoints() : routePoints;
    for (int i = 0; i < Rn && static_cast<size_t>(i) < ownRoutePoints.size(); ++i)
        if (Rn == 1 || placement.transform(routePoints[i]->getPoint()).distance(drop.getPoint()) <= 1e-8) {
            match = ownRoutePoints[i];
            break;
        }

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
    const double L = dropStubLength(route);
    std::vector<moConnectionPoint_c*> validCps;
    std::vector<moRoutePoint_c*> validRps;
    moFabRouteCompFactory_c::getValidConnPoints(model, &validCps);
    moFabRouteCompFactory_c::getValidRoutePoints(model, &validRps);
    const bool stubAtConnectionPoint = !usable;
    if (!usable) {
        moConnectionPoint_c* cp = validCps.front();
        const mgPoint_c p = placement.transform(cp->getPoint());
        const mgVector_c u = placement.transform(mgVector_c(cp->getDirection()).normalised());
        if (!sk) return dropRefused();
        sgPointHandle a = sk->addNewPointH(p, 1), b = sk->addNewPointH(p + u * L, 1);
        a.makeSelfPermanent();
        b.makeSelfPermanent();
        stubLine = sk->addLine(a, b);
        sgLineHandle(sk, stubLine).makeSelfPermanent();
        P = a;
    } else if (validCps.size() == 1 && validRps.size() == 1) {
        // An end fitting: a stub out of its connection point unless a route
        // line already leaves the point that way.
        const mgVector_c u = placement.transform(mgVector_c(validCps.front()->getDirection()).normalised());
        suDynamicArray<sgEntHandle> segs;
        P.getEntitiesUsingPoint(-1, 1, nullptr, &segs);
        bool along = false;
        for (int i = 0; i < segs.count(); ++i) {
            if (segs[i].isConstructionGeom() || segs[i].getType() != sgEntHandle::typeLine) continue;
            sgLineHandle l(segs[i]);
            if (l.getStartPointHandle().isSame(l.getEndPointHandle())) continue;
            const mgPoint_c other = l.getStartPointHandle().isSame(P) ? l.getEndPoint() : l.getStartPoint();
            along = along || (other - P.getPoint()).isSameDirection(u);
        }
        // A stub of no length (a route without route values) would be a
        // line ending on itself: the part keeps to the lines it sits on.
        if (!along && L > kSamePoint) {
            if (!sk) return dropRefused();
            sgPointHandle q = sk->addNewPointH(P.getPoint() + u * L, 1);
            q.makeSelfPermanent();
            const int li = sk->addLine(P, q);
            sgLineHandle stub(sk, li);
            stub.makeSelfPermanent();
            for (int i = 0; i < segs.count(); ++i) {
                if (!segs[i].isSegment() || (segs[i].getType() == stub.getType() && segs[i].getIndex() == li)) continue;
                sk->addConstraint(sgConstraintCollinear, &stub, element(segs, i));
                break;
            }
        }
    }

    // Fitting reference.
    moFabRouteInLineFittingRef_c* fitting = nullptr;
    int reducing = 0;
    const bool elbow = isElbowModel(ref->getModel(0), &reducing) && !reducing;
    if (!elbow) {
        if (!(askedOlet && isOlet)) {
            if (!sk) return dropRefused();
            moModel_c* own = ref->getModel(0);
            std::vector<moConnectionPoint_c*> cps(own->getConnectionPoints().begin(), own->getConnectionPoints().end());
            moConnectionPoint_c* sketchCp = nullptr;
            for (moConnectionPoint_c* cp : cps) {
                sgLineHandle line;
                if (isCpointOkToAdd(cp) && sketchLineAtConnectionPoint(ref, cp, sk, &line)) {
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
                    if (!segs[i].isSegment() || segs[i].getType() != sgEntHandle::typeLine || segs[i].isExternal(1))
                        continue;
                    if (sgSegmentHandle(segs[i]).isPointOnEnt(at) && cps.size() != 1) taken = rp;
                    break;
                }
            }
            if (taken) sketchCp = nullptr;
            fitting = new moFabRouteInLineFittingRef_c(route, ref, sketchCp);
            fitting->setHandle(P, editModel->getSelfComponent());
            if (sketchCp) fitting->setSketchConstrainingPoint(sketchCp);
            if (taken) fitting->setSketchConstrainingRoutePoint(taken);
        } else if (!branch) {
            fitting = new moFabRouteInLineOLetFittingRef_c(route, ref, P, nullptr, nullptr);
        } else {
            uiBaseView_c* view = top->activeBrepView();
            fitting = new moFabRouteInLineOLetFittingRef_c(route, ref, P, branch, nullptr, nullptr,
                                                           view ? view->getOrientation() : mgXform_c());
        }
        fitting->setCompPointHandle(new sgPointHandle(P));
        fitting->setAlignmentLine(alignment);
        route->addFitting(fitting);
        if (split && sk) sk->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
    }

    // A stub drawn at the connection point is the fitting's line.
    if (stubAtConnectionPoint) {
        if (!sk) return dropRefused();
        // The component's own points: the dropped model is the caller's.
        std::vector<moConnectionPoint_c*> cps;
        std::vector<moRoutePoint_c*> rps;
        moFabRouteCompFactory_c::getValidConnPoints(ref->getModel(0), &cps);
        moFabRouteCompFactory_c::getValidRoutePoints(ref->getModel(0), &rps);
        if (cps.size() > 1 && rps.size() == 1 && fitting && stubLine != -2) {
            fitting->attachStubLine(sgLineHandle(sk, stubLine), cps.front());
            fitting->setSketchConstrainingRoutePoint(rps.front());
            fixCompStubDir(ref, 0);
        }
    }
    comp.reset();
    suppression.off();

    // Junctions and wires at the point: the fitting's point is no branch
    // point any more, nor are the branch points of the component junctions
    // at the ends of the segments through it.
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    if (map) {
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
    // (its parts, its spool) at the size of the olet's branch port: the
    // branch pipe is chosen and written at that size, not at the run's. A
    // run with no property of its own is of the route's default one, and
    // the stub must not be left to read that default (the run's size).
    const bool oletStub = stubAtConnectionPoint && isOlet && branch && stubLine != -2;
    if (oletStub && map && sk) {
        const sgLineHandle stub(sk, stubLine);
        moBaseRouteProperty_c* run = map->getPropertyEx(branch);
        if (!run) run = map->getDefaultProperty();
        if (run) {
            auto* own = new moBaseRouteProperty_c(*run);
            own->setValue(moBaseRouteProperty_c::valDiameter, validCps.front()->getDiameter());
            own->setNominalSize(0.0);
            own->setInnerDiameter(0.0);
            own->setRoutingCompID(CString());
            own->setRoutingCompConfig(CString());
            // The stub is a chain of its own, not a piece of the run's.
            own->setRouteSegmentId(moBaseRouteProperty_c::kNoSegment);
            map->setProperty(stub, own);
            map->update();
        }
    }

    // The route after a reducer takes the size of its other end, and the
    // designer is told.
    if (sizes.resized && fitting) {
        sizeRunBeyond(route, sizes.resized, placement, P);
        ui_MessageBox(
            ut_FormatStringN(kRouteTakesFittingSize, {partNameText(model), mmText(sizes.resized->getDiameter())}),
            MB_ICONINFORMATION);
    }

    // Spool hand-off: the dropped component joins the spool of the route
    // segments at the point; an olet that of its run and its branch stub.
    if (usable || oletStub) {
        if (map) map->update();
        std::vector<sgEntHandle> segs;
        if (usable) {
            suDynamicArray<sgEntHandle> at;
            drop.getEntitiesUsingPoint(-1, 1, nullptr, &at);
            for (int i = 0; i < at.count(); ++i) segs.push_back(*element(at, i));
        } else {
            segs = {*branch, sgLineHandle(sk, stubLine)};
        }
        joinSpoolOfSegments(ref, top, segs);
    }

    if (fitting) followOffsetPort(sk, offsets, P, ref, fitting);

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
