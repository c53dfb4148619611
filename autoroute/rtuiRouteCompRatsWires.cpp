// Merging electrical guidelines as discrete wires of the route model.
#include "afx/suObList.h"
#include "app/messageBox.h"
#include "autoroute/rtuiRouteCompRats.h"
#include "autoroute/rtuiRouteCompRatsIds.h"
#include "editing/sketchEntityId.h"
#include "routing/moDiscreteWire.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSplineHandle.h"

#include <algorithm>
#include <memory>

namespace {
using pairs_t = std::vector<std::pair<sgPointHandle*, sgPointHandle*>>;

bool listed(const std::list<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void freePairs(pairs_t& pairs) {
    for (auto& p : pairs) delete p.first, delete p.second;
    pairs.clear();
}
}  // namespace

bool rtuiRouteCompRats_c::mergeGuidelinesAsWires(suObList& guidelines) {
    moDiscreteWire_c* wires = routeModel ? routeModel->getDiscreteWire() : nullptr;
    // Longest guideline first, then the others in list order.
    std::vector<sgSplineHandle> ordered;
    for (POSITION pos = guidelines.GetHeadPosition(); pos;) {
        CObject* o = guidelines.GetNext(pos);
        if (o && o->IsKindOf(RUNTIME_CLASS(sgEntHandle)) && static_cast<sgEntHandle*>(o)->isValid() &&
            static_cast<sgEntHandle*>(o)->getType() == sgEntHandle::typeSpline)
            ordered.push_back(sgSplineHandle(*static_cast<sgEntHandle*>(o)));
    }
    auto longest = std::max_element(
        ordered.begin(), ordered.end(),
        [](const sgSplineHandle& a, const sgSplineHandle& b) { return a.getLength() < b.getLength(); });
    if (longest != ordered.end()) std::rotate(ordered.begin(), longest, longest + 1);
    // The given list stays the caller's; the ordered copy is used from here on.
    suObList list;
    for (sgSplineHandle& s : ordered) list.AddTail(new sgSplineHandle(s));
    if (!wires) {
        list.deleteAll();
        return true;
    }
    const int allSplice = wires->allSelectedSegmentsAreConnectedToSplice(list);

    // Classification by cable: the first guideline of every cable (every one
    // of cable 0) goes into the bundle; the later ones of a cable are stubs.
    pairs_t first, further;
    std::vector<int> multiStub;
    int splicePairs = 0;
    moDiscreteWire_c::cableIdMap_t kept;
    const moDiscreteWire_c::cableIdMap_t cables = wires->getCableIdToStubEndPointIndexMap();
    std::vector<int> cablesMet;
    for (const sgSplineHandle& g : ordered) {
        if (!g.isTempRatsEnt()) continue;
        const sgPointHandle s = g.getStartPointHandle(), e = g.getEndPointHandle();
        for (const auto& [cable, stubs] : cables)
            for (const auto& [key, ids] : stubs) {
                if (!listed(ids, s.getIndex()) || !listed(ids, e.getIndex())) continue;
                if (cable != 0 && !allSplice &&
                    (wires->checkIfSpliceFittingExistAtpoint(&s) || wires->checkIfSpliceFittingExistAtpoint(&e))) {
                    ++splicePairs;
                    continue;
                }
                const bool met = cable != 0 && std::find(cablesMet.begin(), cablesMet.end(), cable) != cablesMet.end();
                if (!met) {
                    first.emplace_back(new sgPointHandle(s), new sgPointHandle(e));
                    if (cable != 0) {
                        cablesMet.push_back(cable);
                        if (ids.size() > 2) multiStub.push_back(s.getIndex());
                    }
                } else {
                    further.emplace_back(new sgPointHandle(s), new sgPointHandle(e));
                }
                std::list<int>& into = kept[cable][key];
                into.push_back(s.getIndex());
                into.push_back(e.getIndex());
            }
    }
    wires->setCableIdToStubEndPointIndexMap(kept);

    sgPointHandle trunkA, trunkB;
    if (!first.empty()) {
        if (!allSplice) wires->removeSpliceSegments(list);
        std::vector<sgEntHandle> lines;
        std::vector<sgPointHandle*> z, y;
        const int grouped = groupGuidelineEnds(list, lines, z, y, 1);
        bool go = true;
        if (z.size() == 1 && y.size() == 1) {
            ui_MessageBoxId(kMsgCannotGroup, MB_ICONEXCLAMATION);
            go = false;
        } else if (!grouped && ui_MessageBoxId(kMsgRelaxedGrouping, MB_YESNO) == IDNO) {
            go = false;
        }
        if (go && !z.empty() && !y.empty()) {
            sgPointHandle sZ, sY;
            sgLineHandle unused;
            const bool madeZ = createBundleTrunk(z, y, sZ, trunkA, unused, nullptr) != 0;
            const bool madeY = createBundleTrunk(y, z, sY, trunkB, unused, nullptr) != 0;
            if (!madeZ) trunkA = *z[0];
            if (!madeY) trunkB = *y[0];
            const mgVector_c dirA = madeZ ? trunkA.getPoint() - sZ.getPoint() : mgVector_c();
            const mgVector_c dirB = madeY ? trunkB.getPoint() - sY.getPoint() : mgVector_c();
            if (madeZ) sZ.doDelete();
            if (madeY) sY.doDelete();
            // Pairs that start on the end side are turned round.
            for (auto& p : first)
                for (auto* q : y)
                    if (p.first->isSame(*q)) std::swap(p.first, p.second);
            suObList startLines, endLines;
            std::vector<sgPointHandle*> ends{&trunkA, &trunkB};
            std::unique_ptr<moDiscreteWire_c::bundle_s> bundle(routeModel->createDiscreteWires(
                routeModel, &startLines, &endLines, first, ends, {dirA, dirB},
                {static_cast<int>(z.size()), static_cast<int>(y.size())}, {0, 0}, 1, allSplice));
        }
        for (auto* p : z) delete p;
        for (auto* p : y) delete p;
    }
    for (sgSplineHandle& g : ordered) g.doDelete();

    // Later guidelines of a multi-stub cable: their stubs join the bundle at
    // the trunk end nearer to them.
    if (!further.empty() && trunkA.isValid() && trunkB.isValid())
        for (int p : multiStub) {
            (void)p;
            for (auto& pair : further) {
                const bool nearA = pair.first->getPoint().distance(trunkA.getPoint()) <
                                   pair.first->getPoint().distance(trunkB.getPoint());
                sgPointHandle at = nearA ? trunkA : trunkB;
                sgPointHandle stub = nearA ? *pair.first : *pair.second;
                suDynamicArray<sgEntHandle> ents;
                stub.getEntitiesUsingPoint(sgEntHandle::typeLine, 0, isRouteSketchEntityUsable, &ents);
                if (!ents.count()) continue;
                sgLineHandle line(ents[ents.count() - 1]);
                int id = -1;
                delete splineToPoint(&line, &stub, 1, &id, &at);
            }
            break;
        }
    if (splicePairs && trunkA.isValid())
        for (const moDiscreteWire_c::bundle_s& b : wires->bundles())
            if (b.trunkEnd[0] == trunkA.getIndex()) {
                sgSplineHandle s(routeSketch, b.spline);
                wires->postProcessForSpliceComponents(&s);
                break;
            }
    freePairs(first);
    freePairs(further);
    list.deleteAll();
    return true;
}
