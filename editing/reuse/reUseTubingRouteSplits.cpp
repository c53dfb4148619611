// A re-used tube route is split at its fittings before it is bent: the
// lines of its short segments that end at fittings are cut so each fitting
// keeps a stub of its own, the stubs get their lengths as dimensions, and
// the fittings are set driving with their minimal constraints.
#include "editing/reuse/reUseDimensions.h"
#include "editing/reuse/reUseRouteAssemblyWrapperCmd.h"
#include "editing/reuse/reUseTubingRouteDragDropCmd.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "routeservices/sketchEntityId.h"
#include "routing/RTGraph.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteCompFactory.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteType.h"
#include "routing/rtFittingMoveHelper.h"
#include "routing/rtReuseFittingDetachFromRoute.h"
#include "sketch/sgConstraintType.h"
#include "sketch/sgDimension.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSketch.h"
#include "sketch/suDynamicArray.h"
#include "ui/uiModelDoc.h"
#include "ui/uoSketch.h"

#include <memory>
#include <vector>

namespace {
moFabRouteFittingRef_c* fittingAt(moFabricatedRoute_c* route, const sgPointHandle& p) {
    // An invalid point counts as having no fitting, so callers need not test it first.
    return p.isValid() ? route->findFitting(&p, 1) : nullptr;
}

// A closed curve that starts and ends at one fitting also counts, since each end is looked up
// separately.
bool fittingsAtBothEnds(moFabricatedRoute_c* route, const sgEntHandle& e) {
    const sgSegmentHandle seg(e);
    return seg.isValid() && fittingAt(route, seg.getStartPointHandle()) && fittingAt(route, seg.getEndPointHandle());
}

// The two-geometry relations of an entity, in order.
std::vector<const sgRelation_s*> pairRelations(sgSketch* sk, const sgEntHandle& e) {
    // The pointers are the sketch's own and are not to be deleted. The indices are collected
    // first, so the list does not change while it is walked.
    std::vector<int> idx;
    sk->getConstraints(e, &idx);
    std::vector<const sgRelation_s*> out;
    for (int i : idx)
        if (const sgRelation_s* r = sk->getRelation(i); r && !r->deleted && r->entCount == 2) out.push_back(r);
    return out;
}

bool shareAnEnd(const sgEntHandle& a, const sgEntHandle& b) {
    const sgSegmentHandle x(a), y(b);
    if (!x.isValid() || !y.isValid()) return false;
    // Ends are compared by point index alone, so both entities must be of the same sketch. Lines
    // with ends 3, 8 and 8, 5 share point 8.
    for (int p : {x.getStartPointHandle().getIndex(), x.getEndPointHandle().getIndex()})
        if (p == y.getStartPointHandle().getIndex() || p == y.getEndPointHandle().getIndex()) return true;
    return false;
}

// The two-geometry value dimensions at a point.
std::vector<int> valueDimsAt(sgSketch* sk, const sgPointHandle& p) {
    std::vector<int> idx, out;
    sk->getDimensions(p, &idx);
    // Deleted dimensions and those of one entity are left out, so an end that has only such
    // dimensions counts as free to take a new one.
    for (int i : idx)
        if (const sgDimension_s* d = sk->getDisplayDim(i); d && !d->deleted && d->entCount == 2) out.push_back(i);
    return out;
}

// A split is recorded in the property map: the line and the piece cut from
// it each carry a route property (a copy of the line's, or of its
// segment's), so the new piece stays on the route segment it was part of.
void recordSplit(moPropertySketchMap_c* map, const sgEntHandle& line, const sgEntHandle& made) {
    const moBaseRouteProperty_c* from = map->getPropertyEx(&line);
    if (!from) return;
    // The property is copied by value before the map is written, and the copy serves both pieces.
    // An entity that already has a property of its own keeps it.
    const moBaseRouteProperty_c copy(*from);
    for (const sgEntHandle& e : {line, made})
        if (e.isValid() && !map->getProperty(&e)) map->setProperty(e, new moBaseRouteProperty_c(copy));
}

bool usesPoint(const sgSegmentHandle& line, const sgEntHandle& p) {
    return p.getType() == sgEntHandle::typePoint && (line.getStartPointHandle().getIndex() == p.getIndex() ||
                                                     line.getEndPointHandle().getIndex() == p.getIndex());
}
}  // namespace

// Runs in three steps that depend on their order: the lines are split, the sketch is solved and
// the map updated, and only then are the stubs measured and dimensioned, so that the lengths come
// from the solved geometry.
int reUseTubingRouteDragDropCmd_c::AddSplitsAndAddDimensionsForRouteSegments(moFabricatedRoute_c* route) {
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    if (!map || !sk) return 0;
    reUseRouteAssemblyWrapperCmd_c* wrapper = getInvokingCommand();
    auto record = [wrapper](const sgEntHandle& e, unsigned s) {
        // Without an invoking command there is no wrapper and the splits are made unrecorded.
        if (wrapper) wrapper->entitySegments().emplace(sketchEntityId(e), s);
    };
    {
        // The graph is built once, before any cut, so the loop walks the entities as they were and
        // does not visit the new pieces. It is gone before the map is updated below.
        const RTGraph graph(route, map);
        for (const RTGraph::edge_s* edge : graph.edges()) {
            const unsigned s = edge->segmentId;
            std::vector<sgEntHandle> ents;
            for (const auto& [type, index] : edge->entities) ents.emplace_back(sk, index, type);
            // The stand-in's arcs carry no virtual sharp point to lose.
            int notArcs = 0;
            for (const sgEntHandle& e : ents) notArcs += e.getType() != sgEntHandle::typeArc ? 1 : 0;
            for (const sgEntHandle& e : ents) {
                const sgSegmentHandle line(e);
                if (!line.isValid()) continue;
                const sgPointHandle ps = line.getStartPointHandle(), pe = line.getEndPointHandle();
                moFabRouteFittingRef_c *fs = fittingAt(route, ps), *fe = fittingAt(route, pe);
                // A segment of line, arc, line has two entities that are not arcs and may be
                // split. Line, arc, line, arc, line has three: it is left whole, and only its
                // lines with a fitting at exactly one end are recorded.
                if (notArcs > 2) {
                    if ((fs != nullptr) != (fe != nullptr)) record(e, s);
                    continue;
                }
                if ((fs != nullptr) != (fe != nullptr)) {
                    const sgPointHandle loose = fs ? pe : ps;
                    suDynamicArray<sgEntHandle> users;
                    // The count includes the line itself. More than one user means that something
                    // else joins at the loose end and the line is cut there; a single user means
                    // an open end, where the line is recorded but not cut.
                    const int n = loose.getEntitiesUsingPoint(-1, -2, nullptr, &users);
                    if (n > 1) {
                        const sgEntHandle made =
                            rtReuseFittingDetachFromRoute_c::singleSplitSegment(e, route, loose, 0);
                        if (made.isValid()) {
                            recordSplit(map, e, made);
                            record(e, s);
                        }
                    } else if (n == 1) {
                        record(e, s);
                    }
                } else if (fs && fe) {
                    // With fittings at both ends, the orientation of the one at the start picks
                    // the point: non-zero gives the end point, zero the start point. SplitSegment
                    // follows the same rule.
                    const sgPointHandle at = fs->getOrientation() ? pe : ps;
                    const sgEntHandle made = rtReuseFittingDetachFromRoute_c::splitSegment(e, route, at, 0);
                    if (!made.isValid()) continue;
                    const sgEntHandle newLine(sk, made.getIndex(), sgEntHandle::typeLine);
                    std::vector<int> idx;
                    sk->getConstraints(e, &idx);
                    for (int i : idx) {
                        const sgRelation_s* r = sk->getRelation(i);
                        if (!r || r->deleted || r->entCount != 2) continue;
                        // The relation is copied because substituteGeom below may alter the one in
                        // the sketch while its fields are still being read.
                        const sgRelation_s rel = *r;
                        // A parallel or collinear relation between entities that share no end
                        // moves from the old line to the new one. Relations between neighbours
                        // that share an end stay with the old line.
                        if (!shareAnEnd(rel.ents[0], rel.ents[1]) &&
                            (rel.kind == sgConstraintParallel || rel.kind == sgConstraintCollinear))
                            sk->substituteGeom(i, e, newLine);
                        record(e, s);
                        record(newLine, s);
                    }
                }
            }
        }
    }
    // The flag is 0 only around the solve and the map update, and is left at 1 whatever it was
    // before.
    route->setSuppressPropertyDialog(0);
    const mgXform_c identity;
    sk->update(&identity, nullptr, nullptr, 1, 1, nullptr, 0.0);
    map->update();
    route->setSuppressPropertyDialog(1);

    uiModelDoc_c* doc = getDocument();
    // Stays null when the document is not an assembly; dimensions are still added then, but no
    // sketch is set in progress.
    uiAssemblyDoc_c* assembly =
        doc && doc->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c)) ? static_cast<uiAssemblyDoc_c*>(doc) : nullptr;
    suObArray& fittings = route->getSkConArray();
    for (int i = 0; i < fittings.GetSize(); ++i) {
        CObject* o = fittings.GetAt(i);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteCompFactory_c))) continue;
        std::unique_ptr<sgPointHandle> p(static_cast<moFabRouteCompFactory_c*>(o)->getRoutePoint());
        if (!p || !p->isValid()) continue;
        // Every curve at the fitting is a stub to dimension, not only its
        // lines: a curve whose ends meet is measured along itself.
        suDynamicArray<sgEntHandle> lines;
        p->getEntitiesUsingPoint(-1, 1, nullptr, &lines);
        bool bothEnds = false;
        // bothEnds speaks for the fitting as a whole: one curve that runs on to a fitting at its
        // other end changes how the other curves here are dimensioned too.
        for (const sgEntHandle& l : lines) bothEnds = bothEnds || (l.isValid() && fittingsAtBothEnds(route, l));
        for (const sgEntHandle& l : lines) {
            if (!l.isValid()) continue;
            const sgSegmentHandle line(l);
            double len = line.getStartPoint().distance(line.getEndPoint());
            // Taken afresh for each curve, so dimensions added for an earlier curve at this
            // fitting already count as present at the shared point.
            const std::vector<int> atS = valueDimsAt(sk, line.getStartPointHandle());
            const std::vector<int> atE = valueDimsAt(sk, line.getEndPointHandle());
            const bool nS = !atS.empty(), nT = !atE.empty();
            int relaxed = 0;
            if (fittingsAtBothEnds(route, l)) {
                // Dimensions between the line's own points would hold a
                // line that the fittings now place: they are relaxed.
                for (const std::vector<int>* dims : {&atS, &atE})
                    for (int d : *dims) {
                        const sgDimension_s* dim = sk->getDisplayDim(d);
                        // Only a driving dimension between this line's own two points is relaxed;
                        // one that reaches to another entity keeps its hold.
                        if (dim && usesPoint(line, dim->ents[0]) && usesPoint(line, dim->ents[1]) && dim->driving)
                            sk->setDimDriving(d, 0);
                    }
                relaxed = 1;
            }
            if (assembly) {
                moModel_c* target = assembly->getEditTargetModel();
                moComponent_c* comp = target ? target->getOwnerComponent() : nullptr;
                assembly->setSketchInProgress(comp ? new uoSketch(assembly, comp, sk, 0, 0, 1, 0) : nullptr);
            }
            // A closed curve has a distance of 0 between its ends, so its length along the curve
            // is used. If that is 0 too, there is nothing to dimension.
            if (len == 0.0) len = entityCurveLength(&l);
            if (len == 0.0) continue;
            sgEntHandle lineEnt(l);
            bool found = false;
            for (const sgRelation_s* r : pairRelations(sk, l)) {
                // The first parallel or collinear relation settles the matter: found is set even
                // when no dimension follows, which also keeps the fallback after the loop from
                // adding one.
                if (r->kind != sgConstraintParallel && r->kind != sgConstraintCollinear) continue;
                found = true;
                sgEntHandle g0 = r->ents[0], g1 = r->ents[1];
                if (bothEnds) {
                    // If only the start point has a dimension and the curve was not relaxed, three
                    // are added: two between the curve and its partner, with last arguments 0 and
                    // 1, and the curve's own length.
                    if (relaxed || (nS && nT)) break;
                    sgEntHandle f = g0 == l ? g0 : g1, g = g0 == l ? g1 : g0;
                    addSpanDistanceDimension(&f, &g, assembly, len, 0);
                    addSpanDistanceDimension(&f, &g, assembly, len, 1);
                    addSpanDistanceDimension(&lineEnt, nullptr, assembly, len, 0);
                } else {
                    if (nS && nT) break;
                    addSpanDistanceDimension(&g0, &g1, assembly, len, 0);
                    if (!relaxed) addSpanDistanceDimension(&lineEnt, nullptr, assembly, len, 0);
                }
                break;
            }
            // A curve with no such relation gets just its own length, unless it was relaxed or
            // both of its ends already have a dimension.
            if (!found && !relaxed && (!nS || !nT)) addSpanDistanceDimension(&lineEnt, nullptr, assembly, len, 0);
        }
    }
    return 0;
}

int reUseTubingRouteDragDropCmd_c::AddMinimalConstraintsAndSetDrivingState(suObArray* fittings) {
    if (!fittings) return 0;
    for (int i = 0; i < fittings->GetSize(); ++i) {
        CObject* o = fittings->GetAt(i);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteCompFactory_c))) continue;
        auto* f = static_cast<moFabRouteCompFactory_c*>(o);
        moFabRouteInLineFittingRef_c* inLine = o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))
                                                   ? static_cast<moFabRouteInLineFittingRef_c*>(o)
                                                   : nullptr;
        const bool constrained = inLine && inLine->getSketchConstrainingPoint();
        // A multi-pin component passes only if it is an in-line fitting with a constraining point;
        // an external fitting is passed over in either case.
        if ((f->isMultiPinComponent() && !constrained) || f->isExternal()) continue;
        f->setStateFlag(1);
        f->setDrivingState(1, 0);
        f->updateState(1, 0);
        // The minimal constraints are added before the relations of the stubs are deleted below,
        // so keep the two steps in this order.
        f->addMinimalConstraints(0, 1);
        std::unique_ptr<sgPointHandle> p(f->getRoutePoint());
        if (!p || !p->isValid() || !f->getRoute()) continue;
        sgSketch* sk = p->getSketch();
        // Every curve at the point, not lines alone: a re-used route's
        // segments are splines by now, and one left out would keep holding
        // the fitting, or hide that a curve runs on to another fitting.
        suDynamicArray<sgEntHandle> lines;
        const int m = p->getEntitiesUsingPoint(-1, 1, nullptr, &lines);
        bool bothEnds = false;
        for (const sgEntHandle& l : lines) {
            // All curves are marked before any relation is deleted and unmarked after the last
            // deletion. A new early exit between the two loops would leave them marked.
            sk->markEntity(l, 1);
            bothEnds = bothEnds || (l.isValid() && fittingsAtBothEnds(f->getRoute(), l));
        }
        // If even one curve runs on to another fitting, none of the relations at this fitting is
        // deleted.
        if (!bothEnds) {
            moConnectionPoint_c* cp = inLine ? inLine->getConnectionPoint() : nullptr;
            for (const sgEntHandle& e : lines) {
                if (!cp) {
                    rtFittingMoveHelper_c::deleteConstraints(e, 0);
                    rtFittingMoveHelper_c::deleteConstraints(*p, 0);
                    continue;
                }
                rtFittingMoveHelper_c::deleteConstraints(e, 0);
                // At a tubing connection with three curves, both the fitting's point and the far
                // end of each curve are handled, with 1 as the argument. With two curves only the
                // fitting's point is, with 0.
                if (cp->getRouteType() == moRouteTubing && m > 2) {
                    rtFittingMoveHelper_c::deleteConstraints(*p, 1);
                    rtFittingMoveHelper_c::deleteConstraints(sgSegmentHandle(e).getOtherEndPointHandle(*p), 1);
                } else {
                    rtFittingMoveHelper_c::deleteConstraints(*p, 0);
                }
            }
        }
        for (const sgEntHandle& l : lines) sk->markEntity(l, 0);
    }
    return 1;
}

sgLineHandle* reUseTubingRouteDragDropCmd_c::SplitSegment(moFabricatedRoute_c* route, sgPointHandle first,
                                                          sgPointHandle second, sgEntHandle* segment) {
    if (!route || !segment) return nullptr;
    // The fittings at the two points decide: with both, the first one's orientation picks the
    // place of the cut; with one, the cut is at the other point; with none, nothing is cut and the
    // result is null.
    moFabRouteFittingRef_c* f1 = fittingAt(route, first);
    moFabRouteFittingRef_c* f2 = fittingAt(route, second);
    sgEntHandle made;
    if (f1 && f2) {
        made = rtReuseFittingDetachFromRoute_c::splitSegment(*segment, route, f1->getOrientation() ? second : first, 0);
    } else if (f1 || f2) {
        const sgPointHandle loose = f1 ? second : first;
        suDynamicArray<sgEntHandle> users;
        // The loose point must be used by more than one entity. At an open end made stays invalid,
        // and the caller gets null.
        if (loose.getEntitiesUsingPoint(-1, 3, nullptr, &users) > 1)
            made = rtReuseFittingDetachFromRoute_c::singleSplitSegment(*segment, route, loose, 1);
    }
    return made.isValid() ? new sgLineHandle(made.getSketch(), made.getIndex(), -1, 0) : nullptr;
}
