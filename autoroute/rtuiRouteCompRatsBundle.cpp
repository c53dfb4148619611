// Merging guidelines into a bundle: a short trunk at each end group, a
// spline from every stub into its trunk, and one between the trunks
// (optionally along picked path lines).
#include "afx/suObList.h"
#include "app/messageBox.h"
#include "autoroute/rtuiARConversionCmd.h"
#include "autoroute/rtuiRouteCompRats.h"
#include "autoroute/rtuiRouteCompRatsIds.h"
#include "autoroute/uiAutoRouteGenerator.h"
#include "model/moCompRefAxis.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/routeMessageIds.h"
#include "routeservices/sketchEntityId.h"
#include "routing/moDiscreteWire.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moGuidelineFollowRoutingPath.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSplineHandle.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiCommandManager.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"

#include <cwctype>
#include <list>
#include <map>
#include <memory>

namespace {
// Gives the first entity at the point that passes the usable test. With none it gives a default
// handle, so callers check validity before relying on the result.
sgEntHandle firstUsable(const sgPointHandle& p) {
    suDynamicArray<sgEntHandle> ents;
    p.getEntitiesUsingPoint(-1, 0, isRouteSketchEntityUsable, &ents);
    return ents.count() ? ents[0] : sgEntHandle();
}

bool isPlainLine(const sgEntHandle& e) {
    return e.isValid() && !e.isConstructionGeom() && e.getType() == sgEntHandle::typeLine;
}

// Compares sketch indexes, not pointers: the groups hold heap copies, so two different objects can
// stand for the same sketch point.
int findPoint(const std::vector<sgPointHandle*>& group, int id) {
    for (size_t i = 0; i < group.size(); ++i)
        if (group[i]->getIndex() == id) return static_cast<int>(i);
    return -1;
}

// A group owns its handles. Clearing it after the deletes lets the same vector be filled again or
// freed a second time.
void freeGroup(std::vector<sgPointHandle*>& group) {
    for (auto* p : group) delete p;
    group.clear();
}

// A zero vector is passed through unchanged because it has no direction to normalise, so it adds
// nothing to a sum of directions.
mgVector_c unitOr(const mgVector_c& v) {
    return v.isZero() ? v : v.normalised();
}

// A component's axis that is the axis of one of its connection points: the
// host names such an axis after its point.
bool isConnectionPointAxis(CObject* o) {
    if (!o || !o->IsKindOf(RUNTIME_CLASS(moCompRefAxis_c))) return false;
    CObject* geometry = static_cast<moCompRefAxis_c*>(o)->getReferenceGeometry();
    return geometry && geometry->IsKindOf(RUNTIME_CLASS(moConnectionPoint_c));
}

// A line is tied to a connection point when one of its parallel, coincident
// or collinear relations runs to an outside axis of a component that is the
// axis of one of its connection points: a clip's or a plane's axis holds
// the line but says nothing of a port.
bool tiedToConnectionPoint(const sgEntHandle& line) {
    sgSketch* sk = line.getSketch();
    if (!sk) return false;
    std::vector<int> rels;
    sk->getConstraints(line, &rels);
    for (int r : rels) {
        const sgRelation_s* rel = sk->getRelation(r);
        if (!rel || (rel->kind != sgConstraintParallel && rel->kind != sgConstraintCoincident &&
                     rel->kind != sgConstraintCollinear))
            continue;
        for (int i = 0; i < rel->entCount; ++i) {
            // The line itself is among its relation's entities, and only outside entities can
            // carry a component's axis, so both other kinds are passed over.
            if (rel->ents[i] == line || !rel->ents[i].isExternal(1)) continue;
            for (const sgRefWrapper_s& w : rel->ents[i].getRefWrappers())
                if (isConnectionPointAxis(w.object)) return true;
        }
    }
    return false;
}
}  // namespace

// The class test has to come before the cast, since any command may be running. No command, or one
// of another class, counts as no wire flag.
bool rtuiRouteCompRats_c::runningCommandWireFlag() const {
    uiBaseCommand_c* running = uiCommandManager_c::get().getRunningCommand();
    return running && running->IsKindOf(RUNTIME_CLASS(rtuiARConversionCmd_c)) &&
           static_cast<rtuiARConversionCmd_c*>(running)->getBundleWireFlag();
}

void rtuiRouteCompRats_c::keep(sgSplineHandle* spline, std::vector<sgSplineHandle*>& made) {
    // A refused spline comes back null: it joins no list.
    if (spline) made.push_back(spline);
}

// Takes over the handles in made and leaves it empty, so callers must be done with them. The
// temporary list only borrows the pointers: it is emptied without deleting, and then each handle
// is deleted once, even when there is no route document to do the correction.
void rtuiRouteCompRats_c::correctBendRadius(std::vector<sgSplineHandle*>& made) {
    suObList list;
    for (sgSplineHandle* s : made) list.AddTail(s);
    if (routeDoc) routeDoc->correctMinBendRadiusFaultsForGivenEntities(&list, nullptr);
    list.RemoveAll();
    for (sgSplineHandle* s : made) delete s;
    made.clear();
}

// Wires that all run from splices are merged one splice at a time: the
// guidelines are filed under the splice at their start (else at their
// end), and each splice's guidelines make a wire merge of their own, in
// the order of the splices' keys. Otherwise the whole list is one merge.
void rtuiRouteCompRats_c::mergeWiresBySplice(suObList& guidelines) {
    moDiscreteWire_c* wires = routeModel ? routeModel->getDiscreteWire() : nullptr;
    sgSketch* sk = routeModel ? routeModel->getRouteSketch() : nullptr;
    if (!wires || !sk || !wires->allSelectedSegmentsAreConnectedToSplice(guidelines)) {
        mergeGuidelinesAsWires(guidelines);
        return;
    }
    // Spline ids are filed as plain numbers, because the handles in guidelines are dropped before
    // each merge below. The map's ordering also gives the order of the merges.
    std::map<int, std::list<int>> bySplice;
    for (POSITION pos = guidelines.GetHeadPosition(); pos;) {
        CObject* o = guidelines.GetNext(pos);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(sgEntHandle)) || !static_cast<sgEntHandle*>(o)->isValid()) continue;
        const sgSplineHandle g(*static_cast<sgEntHandle*>(o));
        const sgPointHandle s = g.getStartPointHandle(), e = g.getEndPointHandle();
        // The start point is tried first, so a guideline with a splice at both ends is looked up
        // from its start only.
        if (wires->checkIfSpliceFittingExistAtpoint(&s)) wires->getStubEndPointsAndConnectedSplines(&g, &s, bySplice);
        else if (wires->checkIfSpliceFittingExistAtpoint(&e))
            wires->getStubEndPointsAndConnectedSplines(&g, &e, bySplice);
    }
    for (const auto& [key, ids] : bySplice) {
        guidelines.deleteAll();
        // Adding at the head reverses the order: ids 3, 5, 8 reach the merge as 8, 5, 3. The
        // caller's list is reused for each splice and ends up holding the handles of the last one.
        for (int id : ids) guidelines.AddHead(new sgSplineHandle(sk, id));
        mergeGuidelinesAsWires(guidelines);
    }
}

// Returns 0 when the list is empty or there is no route document, otherwise 1. That 1 means the
// merge was run; the result of mergeGuidelinesToBundle is not passed on.
int rtuiRouteCompRats_c::mergeToBundle(suObList& guidelines, int mode, bool wireFlag) {
    if (guidelines.IsEmpty()) return 0;
    // Cleared for each merge, so that the first trunk made reads the selected path lines and a
    // second one reuses them.
    trunkMade = 0;
    joinMode = mode;
    if (!routeDoc) return 0;
    // The dialog suppression and the update mode bracket the whole merge and are undone below. A
    // return added between the two pairs would leave both switched on.
    routeDoc->suppressPropertyDialog(1);
    routeDoc->setUpdateMode(1);
    if (!wireFlag) mergeGuidelinesToBundle(guidelines);
    else mergeWiresBySplice(guidelines);
    routeDoc->suppressPropertyDialog(0);
    routeDoc->setUpdateMode(0);
    routeDoc->updateWireRouting(1, 0, static_cast<unsigned>(-49));
    // Wires merged into the route's wire data change no sketch entity the
    // views draw from: the edited model is handed to the graphics again.
    if (wireFlag && assemblyDoc) QmlGrModelRefresh(assemblyDoc);
    return 1;
}

// Sorts the ends of the guidelines into two groups, z for starts and y for ends, turning a
// guideline round where that fits the groups so far. It only appends, so lines, z and y must be
// empty on entry, and after a 0 they may be partly filled. Unless relaxed is set, both end lines
// must be tied to connection points.
int rtuiRouteCompRats_c::groupGuidelineEnds(suObList& guidelines, std::vector<sgEntHandle>& lines,
                                            std::vector<sgPointHandle*>& z, std::vector<sgPointHandle*>& y,
                                            int relaxed) {
    bool conflict = false;
    for (POSITION pos = guidelines.GetHeadPosition(); pos;) {
        CObject* o = guidelines.GetNext(pos);
        if (!o || !o->IsKindOf(RUNTIME_CLASS(sgEntHandle)) || !static_cast<sgEntHandle*>(o)->isValid()) continue;
        sgSegmentHandle g(*static_cast<sgEntHandle*>(o));
        sgPointHandle s = g.getStartPointHandle(), e = g.getEndPointHandle();
        const mgPoint_c ps = s.getPoint(), pe = e.getPoint();
        bool swap = false;
        int nearE = 0, nearS = 0;
        // A shared point decides the direction at once. With z holding point 10 and y holding 20,
        // a guideline from 21 to 10 is turned round because its end is already in z; z stays as it
        // is and y becomes 20, 21.
        for (auto* p : z) {
            if (p->getIndex() == e.getIndex()) {
                swap = true;
                break;
            }
            if (p->getPoint().distance(pe) < p->getPoint().distance(ps)) ++nearE;
        }
        if (!swap)
            for (auto* p : y) {
                if (p->getIndex() == s.getIndex()) {
                    swap = true;
                    break;
                }
                if (p->getPoint().distance(ps) < p->getPoint().distance(pe)) ++nearS;
            }
        // Without a shared point, the guideline is turned only if some z point lies nearer its end
        // and some y point lies nearer its start. The first guideline meets two empty groups and
        // so keeps its own direction.
        if (swap || (nearE > 0 && nearS > 0)) std::swap(s, e);
        const sgEntHandle a = firstUsable(s), b = firstUsable(e);
        if (!a.isValid() && firstUsable(s).getType() == sgEntHandle::typeNone) continue;
        if (!b.isValid()) return 0;
        if (!relaxed && (!tiedToConnectionPoint(a) || !tiedToConnectionPoint(b))) return 0;
        // Each line is kept once, in order of arrival. The first guideline to get here therefore
        // puts its start line at index 0 and, if it differs, its end line at index 1, which is
        // where buildBundle looks for them.
        for (const sgEntHandle& l : {a, b}) {
            bool there = false;
            for (const sgEntHandle& x : lines) there = there || x == l;
            if (!there) lines.push_back(l);
        }
        // A new start point whose guideline already has its other end in z is a conflict, and the
        // same holds for y below. The loop still finishes, and the conflict shows only in the
        // result.
        if (findPoint(z, s.getIndex()) < 0) {
            if (findPoint(z, e.getIndex()) >= 0) conflict = true;
            z.push_back(new sgPointHandle(s));
        }
        if (findPoint(y, e.getIndex()) < 0) {
            if (findPoint(y, s.getIndex()) >= 0) conflict = true;
            y.push_back(new sgPointHandle(e));
        }
    }
    return conflict ? 0 : 1;
}

int rtuiRouteCompRats_c::mergeGuidelinesToBundle(suObList& guidelines) {
    std::vector<sgEntHandle> lines;
    std::vector<sgPointHandle*> z, y;
    // Grouping only appends, so what the strict pass left behind has to be freed before the
    // relaxed pass.
    auto regroup = [&] {
        lines.clear();
        freeGroup(z);
        freeGroup(y);
        return groupGuidelineEnds(guidelines, lines, z, y, 1);
    };
    // Message 0 ends quietly, for the case where the user has just answered No. The groups are
    // freed on this path too.
    auto stop = [&](int msg) {
        if (msg) ui_MessageBoxId(msg, MB_ICONEXCLAMATION);
        freeGroup(z);
        freeGroup(y);
        return 0;
    };
    // The strict pass comes first. If it fails, the relaxed groups are built before the user is
    // asked, so that one point against one point can be refused without a pointless question.
    if (!groupGuidelineEnds(guidelines, lines, z, y, 0)) {
        regroup();
        if (z.size() == 1 && y.size() == 1) return stop(kMsgCannotGroup);
        if (ui_MessageBoxId(kMsgRelaxedGrouping, MB_YESNO) == IDNO) return stop(0);
    }
    // The strict pass can succeed with nothing in the groups when every guideline was skipped, so
    // the relaxed pass gets a try before giving up.
    if (z.empty() || y.empty()) {
        regroup();
        if (z.empty() || y.empty()) return stop(kMsgCannotGroup);
    }
    if (z.size() == 1 && y.size() == 1) return stop(kMsgCannotGroup);
    // buildBundle only borrows the points, so they are freed here whether or not it succeeded.
    const int built = buildBundle(lines, z, y);
    freeGroup(z);
    freeGroup(y);
    return built;
}

// Makes a trunk for each group of two or more and then draws the connecting splines. The caller
// must rule out one point against one point: the branch for a single z group relies on a y trunk
// having been made. A group of one gets no trunk and is joined directly at its own line.
int rtuiRouteCompRats_c::buildBundle(std::vector<sgEntHandle>& lines, std::vector<sgPointHandle*>& z,
                                     std::vector<sgPointHandle*>& y) {
    std::vector<sgSplineHandle*> made;
    const bool zSingle = z.size() == 1, ySingle = y.size() == 1;
    sgPointHandle sZ, eZ, sY, eY;
    sgLineHandle tZ, tY;
    // The trunk's own group goes first and the opposite group second, which makes each trunk head
    // towards the other side. On failure, splines already made along the path are still corrected
    // and their handles freed.
    if (!zSingle && !createBundleTrunk(z, y, sZ, eZ, tZ, &made)) {
        correctBendRadius(made);
        return 0;
    }
    if (!ySingle && !createBundleTrunk(y, z, sY, eY, tY, &made)) {
        correctBendRadius(made);
        return 0;
    }
    sgLineHandle zLine = lines.size() > 0 ? sgLineHandle(lines[0]) : sgLineHandle();
    sgLineHandle yLine = lines.size() > 1 ? sgLineHandle(lines[1]) : sgLineHandle();
    // Read only after the trunks are made, because the first createBundleTrunk call is what fills
    // and orders the path points.
    const bool path = pathPoints.size() >= 2;
    sgPointHandle first = path ? pathPoints.front() : sgPointHandle(),
                  last = path ? pathPoints.back() : sgPointHandle();
    // Draws a spline from the given point to a point on the given line. The points are taken by
    // value because splineToPoint wants addresses it may use without touching the caller's
    // handles.
    auto to = [&](sgPointHandle from, sgLineHandle& line, sgPointHandle point) {
        int id = -1;
        keep(splineToPoint(&line, &point, 1, &id, &from), made);
    };
    // Stub splines run to each trunk's start, and its end faces the other side. The z trunk was
    // made first, so the path was ordered from the z group: its first point joins the z trunk and
    // its last the y trunk.
    if (!zSingle && !ySingle) {
        for (auto* p : z) to(*p, tZ, sZ);
        for (auto* p : y) to(*p, tY, sY);
        if (!path) {
            to(eZ, tY, eY);
        } else {
            to(last, tY, eY);
            to(first, tZ, eZ);
        }
    } else if (zSingle) {
        // Here the y trunk is the only one, so the path was ordered from the y group. Its first
        // point joins the y trunk and its last goes to the single z point.
        if (!path) {
            to(eY, zLine, *z[0]);
        } else {
            to(first, tY, eY);
            to(last, zLine, *z[0]);
        }
        for (auto* p : y) to(*p, tY, sY);
    } else {
        for (auto* p : z) to(*p, tZ, sZ);
        if (!path) {
            to(eZ, yLine, *y[0]);
        } else {
            to(first, tZ, eZ);
            to(last, yLine, *y[0]);
        }
    }
    // This has to run before correctBendRadius, which deletes the handles and empties the list.
    followRoutingPath(made);
    correctBendRadius(made);
    return 1;
}

void rtuiRouteCompRats_c::followRoutingPath(std::vector<sgSplineHandle*>& made) {
    uiBaseCommand_c* running = uiCommandManager_c::get().getRunningCommand();
    if (!running || !running->IsKindOf(RUNTIME_CLASS(rtuiARConversionCmd_c)) || !routeModel) return;
    sgSketch* path = static_cast<rtuiARConversionCmd_c*>(running)->getRoutingPathSketch();
    if (!path) return;
    for (sgSplineHandle* s : made) {
        suDynamicArray<sgEntHandle> a, b;
        s->getStartPointHandle().getEntitiesUsingPoint(-1, 0, isRouteSketchEntityUsable, &a);
        s->getEndPointHandle().getEntitiesUsingPoint(-1, 0, isRouteSketchEntityUsable, &b);
        // Only a spline with exactly two usable entities at each end is converted. A spline ending
        // where several others gather, as at a trunk's start, can exceed that count and is then
        // left alone.
        if (a.count() == 2 && b.count() == 2)
            routeModel->getGuidelineFollowRoutingPath()->convertGuidelinesToFollowRoutingPath({s->getIndex()}, path, 0);
    }
}

// Places a trunk in front of nearGroup, heading between the way its stubs point and the way to the
// target, which is the far group or the near end of a picked path. Returns 0 for fewer than two
// near points, for coincident centres, or when a path spline is refused. The output handles are
// set only once those checks have passed.
int rtuiRouteCompRats_c::createBundleTrunk(std::vector<sgPointHandle*>& nearGroup,
                                           std::vector<sgPointHandle*>& farGroup, sgPointHandle& start,
                                           sgPointHandle& end, sgLineHandle& trunk,
                                           std::vector<sgSplineHandle*>* newSegments) {
    if (nearGroup.size() < 2 || !nearGroup[0] || !routeSketch) return 0;
    mgPoint_c pn, pf;
    mgVector_c v1, v2, f1, f2;
    getGroupCentre(nearGroup, pn, v1, v2);
    getGroupCentre(farGroup, pf, f1, f2);
    // With both centres in one place there is no direction towards the other group.
    if (pn.distance(pf) < 1e-8) return 0;
    // Only the first trunk of a merge reads the selection, since reading also deselects the lines.
    // The old points are cleared first so that an earlier merge's path does not carry over.
    if (!trunkMade && !joinMode) {
        pathPoints.clear();
        if (collectSelectedPathLines()) orderPathPoints(pn);
    }
    if (pathPoints.size() >= 2 && !joinMode) {
        // A picked path replaces the far group as the target: the first trunk aims at the path's
        // front, the second at its back.
        pf = (trunkMade ? pathPoints.back() : pathPoints.front()).getPoint();
        if (!trunkMade)
            // Each later path line is joined from the end of the one before.
            for (size_t i = 2; i + 1 < pathPoints.size(); i += 2) {
                // Points come in pairs, one pair for each line. With three lines, points 0 to 5,
                // this joins 1 to 2 and then 3 to 4; a single line has no gap to bridge.
                sgPointHandle at = pathPoints[i], from = pathPoints[i - 1];
                sgEntHandle line;
                suDynamicArray<sgEntHandle> ents;
                at.getEntitiesUsingPoint(-1, 0, isRouteSketchEntityUsable, &ents);
                for (const sgEntHandle& e : ents)
                    if (!line.isValid() && isPlainLine(e)) line = e;
                sgLineHandle l(line);
                int id = -1;
                sgSplineHandle* s = splineToPoint(&l, &at, 1, &id, &from);
                // A refused spline fails the trunk. Splines made before it are already in
                // newSegments, if given, and the caller releases them there.
                if (!s || !s->isValid()) {
                    delete s;
                    return 0;
                }
                if (newSegments) newSegments->push_back(s);
                else delete s;
            }
    }
    const mgVector_c u = unitOr(pf - pn), w = unitOr(v1 + v2);
    // Both directions are unit vectors, so their sum halves the angle between them: a target along
    // x and stubs along y give a trunk at 45 degrees.
    const mgVector_c d = unitOr(u + w);
    double size = 0.0;
    getGroupSize(nearGroup, size);
    // For a size of 0.01 the trunk starts 0.08 from the group's centre and ends 0.12 from it.
    const mgPoint_c s = pn + d * (kTrunkStartSizes * size);
    const mgPoint_c e = s + d * (kTrunkLengthSizes * size);
    start = routeSketch->addNewPointH(s);
    start.makeSelfPermanent();
    end = routeSketch->addNewPointH(e);
    end.makeSelfPermanent();
    // When the running command carries the wire flag, only the two points are added and trunk
    // keeps the value the caller passed in.
    if (!runningCommandWireFlag()) {
        const int line = routeSketch->addLine(start, end);
        trunk = sgLineHandle(routeSketch, line);
        trunk.makeSelfPermanent();
    }
    trunkMade = 1;
    return 1;
}

// Finds a point in front of the group and the outward directions of its two outermost stubs. An
// empty group changes nothing; a group of one sets only the centre and leaves both directions as
// they were.
void rtuiRouteCompRats_c::getGroupCentre(std::vector<sgPointHandle*>& group, mgPoint_c& centre, mgVector_c& v1,
                                         mgVector_c& v2) {
    if (group.empty()) return;
    if (group.size() < 2) {
        centre = group[0]->getPoint();
        return;
    }
    double size = 0.0;
    // Also refreshes largestWireSize, which the last line needs, so this call must stay ahead of
    // it.
    getGroupSize(group, size);
    size_t bi = 0, bj = 1;
    double best = -1.0;
    // Looks for the pair farthest apart: points at 0, 1 and 3 on a line give 0 and 3, with the
    // middle at 1.5. Starting from -1 lets a pair be found even if all the points coincide.
    for (size_t i = 0; i < group.size(); ++i)
        for (size_t j = 0; j < group.size(); ++j) {
            if (i == j) continue;
            const double d = group[i]->getPoint().distance(group[j]->getPoint());
            if (d > best) best = d, bi = i, bj = j;
        }
    const mgPoint_c pi = group[bi]->getPoint(), pj = group[bj]->getPoint();
    const mgPoint_c m = pi + (pj - pi) * 0.5;
    auto outward = [&](const sgPointHandle& p) {
        const sgEntHandle e = firstUsable(p);
        mgPoint_c q;
        if (isPlainLine(e)) {
            sgLineHandle l(e);
            // Starting from the line's other end makes the difference point out of the stub, the
            // way a wire would leave it.
            q = l.getStartPointHandle().isSame(p) ? l.getLineEndPoint() : l.getLineStartPoint();
        }
        return p.getPoint() - q;
    };
    v1 = outward(*group[bi]);
    v2 = outward(*group[bj]);
    // Stubs facing opposite ways cancel out and would leave no direction. With (0, 1, 0) and (0,
    // -1, 0) the nudge makes the sum (0.001, 0, 0).
    if ((v1 + v2).length() < 1e-6) v2 = v2 + mgVector_c(0.001, 0, 0);
    // The larger of the two sizes counts: 0.01 from the route values and 0.012 from the wires move
    // the centre 0.06 out. The -1 that stands for no wire size loses to a size of zero or more.
    centre = m + unitOr(v1 + v2) * (kGroupOffsetSizes * std::max(largestWireSize, size));
}

// Raises size to the largest value read and does not lower it, so the caller must start it at a
// sensible value such as 0. largestWireSize is restarted on each call that has a model to edit.
void rtuiRouteCompRats_c::getGroupSize(std::vector<sgPointHandle*>& group, double& size) {
    moModel_c* target = assemblyDoc ? assemblyDoc->getEditTargetModel() : nullptr;
    if (!target) return;
    largestWireSize = -1.0;
    // Only a model that routes has route values to read.
    if (!routeOfModel(target)) return;
    // Point i is read through the i-th usable entity there, so a stub end
    // (one entity) counts only as the group's first point.
    for (size_t i = 0; i < group.size(); ++i) {
        suDynamicArray<sgEntHandle> ents;
        group[i]->getEntitiesUsingPoint(-1, 0, isRouteSketchEntityUsable, &ents);
        if (static_cast<size_t>(ents.count()) <= i || !isPlainLine(ents[static_cast<int>(i)])) continue;
        sgLineHandle line(ents[static_cast<int>(i)]);
        double v[7] = {}, v10 = 0.0;
        int index = 0;
        CString spec, routeString;
        if (routeDoc && routeDoc->getRoutePropertiesForLine(&line, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
                                                            &index, &spec, &routeString, &v10)) {
            largestWireSize = std::max(largestWireSize, getFromToWireSize(&line));
            size = std::max(size, v[0]);
        }
    }
}

// Returns -1 for an unusable line or a missing route model, and 0 when no fitting or wire matches.
// The caller takes a maximum, so neither can displace a real diameter.
double rtuiRouteCompRats_c::getFromToWireSize(sgLineHandle* line) {
    if (!routeModel || !line || !line->isValid()) return -1.0;
    // The in-line fitting at the line's start, else at its end, names the
    // connection point and the component reference of a wire's end.
    moFabRouteInLineFittingRef_c* fitting = nullptr;
    for (const sgPointHandle& p : {line->getStartPointHandle(), line->getEndPointHandle()}) {
        moFabRouteFittingRef_c* f = routeModel->findFitting(&p, 1);
        if (f && f->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))) {
            fitting = static_cast<moFabRouteInLineFittingRef_c*>(f);
            break;
        }
    }
    moConnectionPoint_c* cp = fitting ? fitting->getCPointOnEntity(line, 0) : nullptr;
    moComponent_c* comp = fitting ? fitting->getComponent() : nullptr;
    if (!cp || !comp) return 0.0;
    const CString pointName = cp->getName();
    const CString refName = comp->getComponentReference().IsEmpty() ? comp->name() : comp->getComponentReference();
    const fromToWireList_t* wires = routeModel->getWireList();
    if (pointName.IsEmpty() || refName.IsEmpty() || !wires) return 0.0;
    // Reference and pin must match at the same end of the wire, ignoring case; CompareNoCase gives
    // 0 for equal, hence the negations. The first match in the list decides.
    for (const fromToData_c* w : *wires)
        if (w && ((!w->fromRef.CompareNoCase(refName) && !w->fromPin.CompareNoCase(pointName)) ||
                  (!w->toRef.CompareNoCase(refName) && !w->toPin.CompareNoCase(pointName))))
            return w->diameter;
    return 0.0;
}

// Appends two points for each selected line, start and then end, the pairing orderPathPoints
// depends on. Returns 1 even when the selection holds no line, so the caller has to look at the
// number of points.
int rtuiRouteCompRats_c::collectSelectedPathLines() {
    uiSelectionMan_c* sel = assemblyDoc ? assemblyDoc->getSelectionMan() : nullptr;
    if (!sel) return 0;
    // A copy: deselecting changes the selection.
    const std::vector<uoSelectedObj_c*> items = sel->items();
    for (uoSelectedObj_c* o : items) {
        sgLineHandle line;
        if (o->getSelType() == uoSelType_datumAxis) {
            // A reference axis of a component becomes a path line of the
            // route sketch; an axis of the assembly itself cannot.
            CObject* ref = o->getObject();
            auto* axis =
                ref && ref->IsKindOf(RUNTIME_CLASS(moCompRefAxis_c)) ? static_cast<moCompRefAxis_c*>(ref) : nullptr;
            if (!axis || !axis->isRefAxis() || !routeSketch) {
                ui_MessageBoxId(kMsgNotAComponentAxis, MB_ICONEXCLAMATION);
                return 0;
            }
            std::vector<int> made;
            routeSketch->offsetOrConvertEdges({{axis->getStart(), axis->getEnd()}}, 0.0, mgVector_c(), &made);
            if (made.empty()) continue;
            line = sgLineHandle(routeSketch, made.front());
        } else {
            sgEntHandle* e = o->getSelType() == uoSelType_sketchSegment ? uoSelectedObj_c::sketchEntityOf(o) : nullptr;
            if (!e || e->getType() != sgEntHandle::typeLine || !e->isValid()) continue;
            line = sgLineHandle(*e);
        }
        pathPoints.push_back(line.getStartPointHandle());
        pathPoints.push_back(line.getEndPointHandle());
        // Only items used as path lines are deselected; those skipped above stay selected.
        sel->remove(o);
    }
    return 1;
}

void rtuiRouteCompRats_c::orderPathPoints(const mgPoint_c& nearPoint) {
    if (pathPoints.size() < 2) return;
    std::vector<sgPointHandle> source = pathPoints, chain;
    std::vector<bool> used(source.size(), false);
    mgPoint_c from = nearPoint;
    while (chain.size() < source.size()) {
        size_t best = source.size();
        double bestD = 0.0;
        for (size_t i = 0; i < source.size(); ++i) {
            if (used[i]) continue;
            const double d = source[i].getPoint().distance(from);
            if (best == source.size() || d < bestD) best = i, bestD = d;
        }
        // The two ends of a line sit at an even index and the odd one after it, so 2 pairs with 3
        // and 3 with 2. An odd number of points would break this.
        const size_t partner = best % 2 ? best - 1 : best + 1;
        used[best] = used[partner] = true;
        chain.push_back(source[best]);
        chain.push_back(source[partner]);
        from = source[partner].getPoint();
    }
    pathPoints = chain;
}

// Draws from target to point. The caller owns the returned handle and must allow for null.
sgSplineHandle* rtuiRouteCompRats_c::splineToPoint(sgSegmentHandle* segment, sgPointHandle* point, int flag,
                                                   int* outSplineIndex, sgPointHandle* target) {
    // Without a target the generator has nothing to start from.
    if (!target || !target->isValid() || !point || !splineGenerator) return nullptr;
    return splineGenerator->createSplineBetweenPorts(segment, point, flag, outSplineIndex, target, -1);
}
