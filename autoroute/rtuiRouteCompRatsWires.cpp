// Merging electrical guidelines as discrete wires of the route model.
#include "afx/suObList.h"
#include "app/messageBox.h"
#include "autoroute/rtuiRouteCompRats.h"
#include "autoroute/rtuiRouteCompRatsIds.h"
#include "routeservices/sketchEntityId.h"
#include "routing/moConnectedRouteSegments.h"
#include "routing/moDiscreteWire.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgConstraintType.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSplineHandle.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"

#include <algorithm>
#include <memory>

namespace {
using pairs_t = std::vector<std::pair<sgPointHandle*, sgPointHandle*>>;

bool listed(const std::list<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Clearing the vector after the deletes makes a second call harmless. mergeGuidelinesAsWires
// relies on this, because rerouteCableStubs may already have freed the same pairs.
void freePairs(pairs_t& pairs) {
    for (auto& p : pairs) delete p.first, delete p.second;
    pairs.clear();
}

// The first valid spline among all entities at the point.
sgSplineHandle firstSplineAt(const sgPointHandle& p) {
    suDynamicArray<sgEntHandle> splines;
    p.getEntitiesUsingPoint(sgEntHandle::typeSpline, 0, nullptr, &splines);
    for (const sgEntHandle& e : splines)
        if (e.isValid()) return sgSplineHandle(e);
    return sgSplineHandle();
}
}  // namespace

// The splines of a discrete bundle at a point, by index, in the order the
// point lists its entities.
std::vector<int> rtuiRouteCompRats_c::bundleSplinesAt(const sgPointHandle& at) const {
    // Indices are returned instead of handles, so that the results for two points can be compared
    // by plain number to find a spline they have in common.
    std::vector<int> ids;
    suDynamicArray<sgEntHandle> found;
    at.getEntitiesUsingPoint(sgEntHandle::typeSpline, 0, nullptr, &found);
    for (const sgEntHandle& e : found)
        if (e.isValid() && routeModel->isEntityInDiscreteBundle(&e)) ids.push_back(e.getIndex());
    return ids;
}

// Sorts the guidelines by cable, groups their ends into two sides, routes a trunk at each side and
// has the route model make the wires between them; then the leftover stubs are led to the new
// bundle. The result is true on every path, also after a cancel, so a caller can't tell from it
// whether wires were made. The given list is emptied in each case.
bool rtuiRouteCompRats_c::mergeGuidelinesAsWires(suObList& guidelines) {
    moDiscreteWire_c* wires = routeModel ? routeModel->getDiscreteWire() : nullptr;
    // Longest guideline first, then the others in list order.
    std::vector<sgSplineHandle> ordered;
    // GetNext moves pos on before the object is tested, so skipping an entry can't stall the loop.
    // Null entries, other classes, invalid handles and entities that are no splines are left out
    // of the ordered copy.
    for (POSITION pos = guidelines.GetHeadPosition(); pos;) {
        CObject* o = guidelines.GetNext(pos);
        if (o && o->IsKindOf(RUNTIME_CLASS(sgEntHandle)) && static_cast<sgEntHandle*>(o)->isValid() &&
            static_cast<sgEntHandle*>(o)->getType() == sgEntHandle::typeSpline)
            ordered.push_back(sgSplineHandle(*static_cast<sgEntHandle*>(o)));
    }
    auto longest = std::max_element(
        ordered.begin(), ordered.end(),
        [](const sgSplineHandle& a, const sgSplineHandle& b) { return a.getLength() < b.getLength(); });
    // Only the longest changes its place: lengths 3, 5, 9, 4 become 9, 3, 5, 4. Of equal lengths
    // the earliest is taken. For an empty vector max_element gives end(), and longest + 1 must not
    // be formed then.
    if (longest != ordered.end()) std::rotate(ordered.begin(), longest, longest + 1);
    // The ordered copy is used from here on; the given list is emptied, as
    // its guidelines go from the sketch.
    suObList list;
    // These are heap copies owned by the list, so every way out of the method from here on has to
    // call deleteAll on it.
    for (sgSplineHandle& s : ordered) list.AddTail(new sgSplineHandle(s));
    guidelines.deleteAll();
    if (!wires) {
        list.deleteAll();
        return true;
    }
    const int allSplice = wires->allSelectedSegmentsAreConnectedToSplice(list);

    // Classification by cable: the first guideline of every cable (every one
    // of cable 0) goes into the bundle; the later ones of a cable are stubs.
    pairs_t first, further;
    // Start points of bundled guidelines whose cable has still more stubs. rerouteCableStubs looks
    // for the made wire's spline at these points.
    std::vector<sgPointHandle*> multiStub;
    int splicePairs = 0;
    // The map is built anew from the guidelines that are handled here, while the copy in cables
    // stays unchanged so that a cancel can put it back.
    moDiscreteWire_c::cableIdMap_t kept;
    const moDiscreteWire_c::cableIdMap_t cables = wires->getCableIdToStubEndPointIndexMap();
    std::vector<int> cablesMet;
    for (const sgSplineHandle& g : ordered) {
        if (!g.isTempRatsEnt()) continue;
        const sgPointHandle s = g.getStartPointHandle(), e = g.getEndPointHandle();
        for (const auto& [cable, stubs] : cables)
            for (const auto& [key, ids] : stubs) {
                // Both ends must stand in the same stub list. One end alone doesn't tie a
                // guideline to a cable.
                if (!listed(ids, s.getIndex()) || !listed(ids, e.getIndex())) continue;
                // A guideline that ends at a splice fitting is only counted: it gets no pair and
                // no entry in the new map. Cable 0 is exempt, and so is a selection in which all
                // segments are connected to splices.
                if (cable != 0 && !allSplice &&
                    (wires->checkIfSpliceFittingExistAtpoint(&s) || wires->checkIfSpliceFittingExistAtpoint(&e))) {
                    ++splicePairs;
                    continue;
                }
                // Cable 0 never counts as met. Guidelines of cables 0, 0, 7, 7, 7 thus give three
                // pairs in first (both of cable 0 and one of cable 7) and two in further.
                const bool met = cable != 0 && std::find(cablesMet.begin(), cablesMet.end(), cable) != cablesMet.end();
                if (!met) {
                    first.emplace_back(new sgPointHandle(s), new sgPointHandle(e));
                    if (cable != 0) {
                        cablesMet.push_back(cable);
                        // Two indices are just the ends of one guideline. A list such as 4, 9, 12
                        // holds a further stub, so the start point is remembered for the
                        // rerouting.
                        if (ids.size() > 2) multiStub.push_back(new sgPointHandle(s));
                    }
                } else {
                    further.emplace_back(new sgPointHandle(s), new sgPointHandle(e));
                }
                // Stubs of bundled and of further guidelines are both entered, since shareCable
                // later finds the cable of a further stub through this map.
                std::list<int>& into = kept[cable][key];
                into.push_back(s.getIndex());
                into.push_back(e.getIndex());
            }
    }
    // The new map is stored before the user is asked anything, which is why the cancel branch has
    // to write the old one back.
    wires->setCableIdToStubEndPointIndexMap(kept);

    // These stay invalid unless both sides get as far as the trunk step. The code after the bundle
    // tests them to learn whether there is anything to route to.
    sgPointHandle trunkA, trunkB;
    bool cancelled = false;
    if (!first.empty()) {
        if (!allSplice) wires->removeSpliceSegments(list);
        std::vector<sgEntHandle> lines;
        std::vector<sgPointHandle*> z, y;
        // z and y receive the stub points of the two sides. The points belong to this block, which
        // deletes them at its end whether or not a bundle is made.
        const int grouped = groupGuidelineEnds(list, lines, z, y, 1);
        bool go = true;
        // With one stub on each side there is only a single wire and nothing to bundle. This case
        // is tested first, so the yes/no question on relaxed grouping isn't shown on top of the
        // message.
        if (z.size() == 1 && y.size() == 1) {
            ui_MessageBoxId(kMsgCannotGroup, MB_ICONEXCLAMATION);
            go = false;
            cancelled = true;
        } else if (!grouped && ui_MessageBoxId(kMsgRelaxedGrouping, MB_YESNO) == IDNO) {
            go = false;
            cancelled = true;
        }
        if (go && !z.empty() && !y.empty()) {
            // What lies beyond each end: the fitting segments its stub lines
            // lead to, and whether those touch a bundle of discrete wires.
            suObList startLines, endLines;
            std::vector<sgPointHandle*> zf, yf;
            collectFittingSegments(list, z, zf, startLines);
            collectFittingSegments(list, y, yf, endLines);
            // An empty group never touches a bundle, so a side marked here has at least one
            // fitting point for its trunk to start from.
            bool spliceZ = touchesDiscreteBundle(zf), spliceY = touchesDiscreteBundle(yf);
            // One question covers both sides. Answering no sends both back to their own stubs,
            // even if only one of them touches a bundle.
            if ((spliceZ || spliceY) && ui_MessageBoxId(kMsgTouchesBundle, MB_YESNO) == IDNO) spliceZ = spliceY = false;
            // A side routed from its fitting segments heads for the other
            // side's fitting segments, or its stubs when it has none.
            std::vector<sgPointHandle*>& towardY = yf.empty() ? y : yf;
            std::vector<sgPointHandle*>& towardZ = zf.empty() ? z : zf;
            sgPointHandle sZ, sY;
            sgLineHandle unused;
            // The call reports the start of the trunk in sZ and its far end in trunkA. The far end
            // is where the bundle will attach; the start serves only to work out the direction.
            const bool madeZ =
                createBundleTrunk(spliceZ ? zf : z, spliceZ ? towardY : y, sZ, trunkA, unused, nullptr) != 0;
            const bool madeY =
                createBundleTrunk(spliceY ? yf : y, spliceY ? towardZ : z, sY, trunkB, unused, nullptr) != 0;
            // Without a trunk the side's first stub stands in for its end, so the bundle still has
            // two end points.
            if (!madeZ) trunkA = *z[0];
            if (!madeY) trunkB = *y[0];
            // Each direction runs from the start of the trunk to its far end: a start at x = 0 and
            // an end at x = 30 give (30, 0, 0). It has to be read before the start points are
            // deleted below.
            const mgVector_c dirA = madeZ ? trunkA.getPoint() - sZ.getPoint() : mgVector_c();
            const mgVector_c dirB = madeY ? trunkB.getPoint() - sY.getPoint() : mgVector_c();
            if (madeZ) sZ.doDelete();
            if (madeY) sY.doDelete();
            // Pairs that start beyond the end side's fittings are turned
            // round; the host orients a wire between the stubs themselves.
            for (auto& p : first)
                for (auto* q : yf)
                    if (p.first->isSame(*q)) std::swap(p.first, p.second);
            // The order matters: the z side comes first and the y side second in the ends, the
            // directions, the counts and the flags alike. Three stubs on the z side and two on the
            // y side are passed as {3, 2}.
            std::vector<sgPointHandle*> ends{&trunkA, &trunkB};
            // Nothing is read from the returned record. The pointer only takes ownership of it, so
            // that it is freed at the end of the block.
            std::unique_ptr<moDiscreteWire_c::bundle_s> bundle(
                routeModel->createDiscreteWires(routeModel, &startLines, &endLines, first, ends, {dirA, dirB},
                                                {static_cast<int>(z.size()), static_cast<int>(y.size())},
                                                {spliceZ ? 1 : 0, spliceY ? 1 : 0}, 1, allSplice));
            startLines.deleteAll();
            endLines.deleteAll();
            for (auto* p : zf) delete p;
            for (auto* p : yf) delete p;
        }
        for (auto* p : z) delete p;
        for (auto* p : y) delete p;
    }
    if (cancelled) {
        // Nothing was made: the user's guidelines stay to be merged again,
        // and the wire data keeps the cables of the guidelines not selected.
        wires->setCableIdToStubEndPointIndexMap(cables);
        freePairs(first);
        freePairs(further);
        for (auto* p : multiStub) delete p;
        list.deleteAll();
        return true;
    }
    // This goes through the ordered copy, which removeSpliceSegments was not given, and it runs
    // before the rerouting, so that the search for a wire's spline at a stub doesn't come upon a
    // guideline.
    for (sgSplineHandle& g : ordered) g.doDelete();

    // Later stubs go to the bundle's ends; without a bundle (cancelled, or
    // an end group empty) there is nowhere to route them.
    if (!further.empty() && trunkA.isValid() && trunkB.isValid())
        rerouteCableStubs(wires, trunkA, trunkB, further, multiStub);
    // The splice guidelines that were only counted above are dealt with here, once for the whole
    // bundle and not once for each guideline.
    if (splicePairs && trunkA.isValid() && trunkB.isValid()) {
        // The bundle spline found at both trunk ends is the one just made.
        const std::vector<int> atA = bundleSplinesAt(trunkA), atB = bundleSplinesAt(trunkB);
        for (int id : atA)
            if (std::find(atB.begin(), atB.end(), id) != atB.end()) {
                sgSplineHandle s(routeSketch, id);
                wires->postProcessForSpliceComponents(&s);
                break;
            }
    }
    // If the stubs were rerouted, further and multiStub are already empty and these steps do
    // nothing; otherwise the points are freed here.
    freePairs(first);
    freePairs(further);
    for (auto* p : multiStub) delete p;
    list.deleteAll();
    return true;
}

// Works in two passes: from the group's stubs along their lines to the fittings, then from each
// fitting to the lines at its connected points. New handles are appended to points and lines, and
// the caller has to delete them. Without a route model both stay as they were.
void rtuiRouteCompRats_c::collectFittingSegments(suObList& guidelines, const std::vector<sgPointHandle*>& group,
                                                 std::vector<sgPointHandle*>& points, suObList& lines) {
    if (!routeModel) return;
    moDiscreteWire_c* wires = routeModel->getDiscreteWire();
    // The fittings at the far ends of the group's lines, each once.
    std::vector<std::pair<moFabRouteFittingRef_c*, sgPointHandle>> fittings;
    bool spliceSeen = false;
    for (const sgPointHandle* p : group) {
        if (!p || !p->isValid()) continue;
        suDynamicArray<sgEntHandle> at;
        p->getEntitiesUsingPoint(-1, 0, nullptr, &at);
        for (const sgEntHandle& e : at) {
            if (!e.isValid() || e.getType() != sgEntHandle::typeLine) continue;
            const sgLineHandle line(e);
            // The end that isn't the stub itself. If the line doesn't start at the stub, its start
            // is taken as the far end.
            const sgPointHandle other =
                line.getStartPointHandle().isSame(*p) ? line.getEndPointHandle() : line.getStartPointHandle();
            // Fittings are compared by pointer. When several lines lead to one fitting, the point
            // reached first is kept and handed to the segment search below.
            if (moFabRouteFittingRef_c* f = routeModel->findFitting(&other, 1))
                if (std::none_of(fittings.begin(), fittings.end(), [f](const auto& x) { return x.first == f; }))
                    fittings.emplace_back(f, other);
            if (wires && wires->checkIfSpliceFittingExistAtpoint(&other)) spliceSeen = true;
        }
    }
    // The selection is only asked about once a splice has turned up. If all of it is connected to
    // splices, the second pass keeps just the lines that share an end with a guideline, and not
    // every line at the fitting.
    const bool allSplice = spliceSeen && wires && wires->allSelectedSegmentsAreConnectedToSplice(guidelines);
    auto sharesEndWithGuideline = [&guidelines](const sgLineHandle& line) {
        for (POSITION pos = guidelines.GetHeadPosition(); pos;) {
            CObject* o = guidelines.GetNext(pos);
            if (!o || !o->IsKindOf(RUNTIME_CLASS(sgEntHandle))) continue;
            const sgSegmentHandle g(*static_cast<sgEntHandle*>(o));
            if (!g.isValid()) continue;
            for (const sgPointHandle& a : {g.getStartPointHandle(), g.getEndPointHandle()})
                if (a.isSame(line.getStartPointHandle()) || a.isSame(line.getEndPointHandle())) return true;
        }
        return false;
    };
    std::vector<int> kept;
    for (auto& [fitting, reached] : fittings) {
        if (!fitting->getComponent()) continue;
        // The search yields indices of sketch points, so each is turned back into a handle in the
        // route sketch and tested before use.
        for (int id : GetConnectedRouteSegmentFromDefaultConfig(routeModel, &reached, fitting)) {
            const sgPointHandle point(routeSketch, id);
            if (!point.isValid()) continue;
            suDynamicArray<sgEntHandle> at;
            point.getEntitiesUsingPoint(-1, 0, nullptr, &at);
            for (const sgEntHandle& e : at) {
                if (!e.isValid() || e.getType() != sgEntHandle::typeLine) continue;
                const sgLineHandle line(e);
                if (allSplice && !sharesEndWithGuideline(line)) continue;
                lines.AddTail(new sgLineHandle(line));
                const sgPointHandle other =
                    line.getStartPointHandle().isSame(point) ? line.getEndPointHandle() : line.getStartPointHandle();
                // Only the points are kept free of duplicates. Two lines that both end at point 17
                // add two entries to lines but one to points.
                if (std::find(kept.begin(), kept.end(), other.getIndex()) == kept.end()) {
                    kept.push_back(other.getIndex());
                    points.push_back(new sgPointHandle(other));
                }
            }
        }
    }
}

// One bundled entity at one point is enough. Null and invalid points are passed over, and an empty
// group gives false.
bool rtuiRouteCompRats_c::touchesDiscreteBundle(const std::vector<sgPointHandle*>& points) const {
    if (!routeModel) return false;
    for (const sgPointHandle* p : points) {
        if (!p || !p->isValid()) continue;
        suDynamicArray<sgEntHandle> at;
        p->getEntitiesUsingPoint(-1, 0, nullptr, &at);
        for (const sgEntHandle& e : at)
            if (e.isValid() && routeModel->isEntityInDiscreteBundle(&e)) return true;
    }
    return false;
}

// For each remembered stub, splits the made wire's spline at its bundle points, picks an anchor
// spline there and ties the further stubs of the same cable to it. It takes over the contents of
// further and multiStub: both are freed and emptied, even when there are no wires or no sketch and
// nothing is routed.
void rtuiRouteCompRats_c::rerouteCableStubs(moDiscreteWire_c* wires, const sgPointHandle& trunkA,
                                            const sgPointHandle& trunkB, pointPairs_t& further,
                                            std::vector<sgPointHandle*>& multiStub) {
    std::vector<sgSplineHandle> anchors;
    if (wires && routeSketch)
        for (sgPointHandle* p : multiStub) {
            if (!p || !p->isValid()) continue;
            sgSplineHandle spline = firstSplineAt(*p);
            if (!spline.isValid()) continue;
            // The end of the wire spline that a further stub shares.
            int fixedId = -1;
            // There is no early exit, so the last matching end wins. With no match fixedId stays
            // -1, and neither the split nor the loop below then leaves out a point.
            for (const pair_t& pair : further)
                for (const sgPointHandle& end : {spline.getStartPointHandle(), spline.getEndPointHandle()})
                    if (end.isSame(*pair.first) || end.isSame(*pair.second)) fixedId = end.getIndex();
            std::vector<sgPointHandle> list;
            // fixedId is passed by reference and may come back as the index of a bundle point. The
            // comparison with the points of the list below depends on that new value.
            splitSplineAtBundlePoints(wires, spline, list, fixedId);
            if (uiSelectionMan_c* sel = assemblyDoc ? assemblyDoc->getSelectionMan() : nullptr)
                sel->clear(1, 1, 1, 0, 0, 1);
            sgSplineHandle anchor;
            for (const sgPointHandle& at : list) {
                if (at.getIndex() == fixedId) continue;
                // One anchor serves all remaining points of this stub. A point that yields none is
                // skipped and the next one is tried.
                if (!anchor.isValid()) {
                    anchor = findAnchorSpline(at, fixedId);
                    if (!anchor.isValid()) continue;
                    anchors.push_back(anchor);
                }
                // Held while the stubs are tied to it.
                routeSketch->addConstraint(sgConstraintFixed, &anchor);
                routeStubsToSplitPoint(wires, at, *p, further, anchor, isNearerFirstEnd(at, trunkA, trunkB));
            }
        }
    if (routeSketch) {
        // The update has to run while the anchors are still fixed, so that the new stubs adapt to
        // them and not the other way round. Only then are they released.
        routeSketch->update();
        for (const sgSplineHandle& anchor : anchors) routeSketch->removeConstraint(sgConstraintFixed, &anchor);
    }
    freePairs(further);
    for (auto* p : multiStub) delete p;
    multiStub.clear();
}

// Fills list with the spline's bundle points, splits the spline at them and makes the splines that
// meet there tangent. A fixedId that is set on entry is replaced by the index of the bundle point
// nearest to it, and no split is made at that point.
void rtuiRouteCompRats_c::splitSplineAtBundlePoints(moDiscreteWire_c* wires, sgSplineHandle& spline,
                                                    std::vector<sgPointHandle>& list, int& fixedId) {
    // Bundle points, a later one along the spline ahead of the one before.
    double previous = 0.0;
    for (const auto& [bundleId, points] : wires->getStartAndEndBundleIdsAndAssociatedPoints(&spline)) {
        (void)bundleId;
        if (points.empty()) continue;
        sgPointHandle at(routeSketch, points.front());
        const double t = spline.getParameterOfPoint(at);
        // Points met at parameters 0.2, 0.5 and 0.8 are listed as 0.8, 0.5, 0.2.
        if (list.empty() || t > previous) list.insert(list.begin(), at);
        else list.push_back(at);
        previous = t;
    }
    if (fixedId >= 0 && !list.empty()) {
        const mgPoint_c fixed = sgPointHandle(routeSketch, fixedId).getPoint();
        const sgPointHandle* nearest = &list.front();
        // At distances 8, 3 and 5 the second point is chosen; of equal distances the earlier one
        // stays.
        for (const sgPointHandle& at : list)
            if (at.getPoint().distance(fixed) < nearest->getPoint().distance(fixed)) nearest = &at;
        fixedId = nearest->getIndex();
    }
    // Split where the spline still runs through a bundle point.
    sgSplineHandle piece = spline;
    for (const sgPointHandle& at : list) {
        if (at.getIndex() == fixedId || !piece.isValid()) continue;
        const double t = piece.getParameterOfPoint(at);
        // A parameter of 0.4 lies inside the piece and splits it. At 0 or 1 the point is already
        // an end, so there is nothing to cut.
        if (t <= 0.0 || t >= 1.0) continue;
        std::unique_ptr<sgEntHandle> split(piece.makeSplit(at.getPoint(), 0, 0));
        // Later points are looked up on the piece that the split returned. If the split fails, the
        // search goes on with the piece as it was.
        if (split) piece = sgSplineHandle(*split);
    }
    // The splines that meet at a bundle point go on tangentially; a point
    // with one spline has nothing to tie.
    for (const sgPointHandle& at : list) {
        suDynamicArray<sgEntHandle> splines;
        at.getEntitiesUsingPoint(sgEntHandle::typeSpline, 0, nullptr, &splines);
        std::vector<sgEntHandle> valid;
        for (const sgEntHandle& e : splines)
            if (e.isValid()) valid.push_back(e);
        if (valid.size() >= 2) routeSketch->addConstraint(sgConstraintTangent, &valid[0], &valid[1]);
    }
}

// Prefers a spline whose far end is used by at least two entities, none of them a line: two
// splines meeting there qualify, a spline and a line don't. An invalid handle means no anchor was
// found.
sgSplineHandle rtuiRouteCompRats_c::findAnchorSpline(const sgPointHandle& at, int fixedId) {
    suDynamicArray<sgEntHandle> splines;
    at.getEntitiesUsingPoint(sgEntHandle::typeSpline, 0, nullptr, &splines);
    for (const sgEntHandle& e : splines) {
        if (!e.isValid()) continue;
        sgSplineHandle s(e);
        const sgPointHandle other =
            s.getStartPointHandle().isSame(at) ? s.getEndPointHandle() : s.getStartPointHandle();
        suDynamicArray<sgEntHandle> there;
        other.getEntitiesUsingPoint(-1, 0, nullptr, &there);
        int count = 0;
        bool line = false;
        for (const sgEntHandle& t : there)
            if (t.isValid()) ++count, line = line || t.getType() == sgEntHandle::typeLine;
        if (count >= 2 && !line) return s;
    }
    // The fallback takes the first valid spline, but only if a fixed point is known and it isn't
    // this very point.
    if (fixedId >= 0 && fixedId != at.getIndex())
        for (const sgEntHandle& e : splines)
            if (e.isValid()) return sgSplineHandle(e);
    return sgSplineHandle();
}

// The comparison is strict, so a point equally far from both ends counts as belonging to the
// second.
bool rtuiRouteCompRats_c::isNearerFirstEnd(const sgPointHandle& at, const sgPointHandle& a,
                                           const sgPointHandle& b) const {
    return at.getPoint().distance(a.getPoint()) < at.getPoint().distance(b.getPoint());
}

// The flag chooses which point of each pair is routed: the first for split points nearer trunkA,
// the second for the others. Only stubs that share a cable with multiStub are taken, so other
// cables in the same list are left alone.
void rtuiRouteCompRats_c::routeStubsToSplitPoint(moDiscreteWire_c* wires, const sgPointHandle& at,
                                                 const sgPointHandle& multiStub, pointPairs_t& pairs,
                                                 const sgSplineHandle& anchor, bool first) {
    if (!at.isValid()) return;
    for (const pair_t& pair : pairs) {
        sgPointHandle* stub = first ? pair.first : pair.second;
        if (!stub || !shareCable(wires, *stub, multiStub)) continue;
        sgLineHandle line;
        lastLineAtPoint(*stub, line);
        sgPointHandle target(at);
        int id = -1;
        // The target is a copy because at is const. A stub without a line passes null for the
        // line, and a failed spline skips this pair only.
        std::unique_ptr<sgSplineHandle> made(splineToPoint(line.isValid() ? &line : nullptr, stub, 1, &id, &target));
        if (!made) continue;
        // Tied to the anchor: the stub leaves the bundle point along it,
        // the way that faces the stub.
        const int end = anchor.getStartPointHandle().isSame(at) ? 0 : 1;
        mgVector_c along = anchor.getDirectionAtEnd(end);
        // The dot product tells whether the direction points away from the stub. With along = (1,
        // 0, 0) and the stub 10 to the left of the point it is -10, so the direction becomes (-1,
        // 0, 0).
        if (along.dot(stub->getPoint() - at.getPoint()) < 0.0) along = -along;
        routeSketch->addSplineTangentConstraint(*made, at, anchor, along, 0);
    }
}

// Reads the map that mergeGuidelinesAsWires rewrites before the stubs are routed. Both indices
// have to stand in one list, and without wire data the answer is false.
bool rtuiRouteCompRats_c::shareCable(moDiscreteWire_c* wires, const sgPointHandle& p, const sgPointHandle& q) const {
    if (!wires) return false;
    for (const auto& [cable, stubs] : wires->getCableIdToStubEndPointIndexMap()) {
        (void)cable;
        if (stubs.empty()) continue;
        const std::list<int>& ids = stubs.begin()->second;
        if (listed(ids, p.getIndex()) && listed(ids, q.getIndex())) return true;
    }
    return false;
}

// Each valid line overwrites the one before, so the last one stays. If there is none, line keeps
// what the caller passed in and the result reflects that, so pass a fresh handle.
int rtuiRouteCompRats_c::lastLineAtPoint(const sgPointHandle& point, sgLineHandle& line) const {
    suDynamicArray<sgEntHandle> lines;
    point.getEntitiesUsingPoint(sgEntHandle::typeLine, 0, nullptr, &lines);
    for (const sgEntHandle& e : lines)
        if (e.isValid()) line = sgLineHandle(e);
    return line.isValid() ? 1 : 0;
}
