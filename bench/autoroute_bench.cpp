// One auto-route attempt and its roll-back on route sketches of growing
// size: the attempt works through the sketch's point index, so its cost
// must not grow with the geometry elsewhere in the sketch.
#include "autoroute/uiOrthRouteXYZ.h"
#include "bench/benchInstructions.h"
#include "bench/benchRatio.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSketchSnapshot.h"
#include "ui/skUndoObject.h"
#include "ui/uiModelDoc.h"
#include "ui/uiUndoStack.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

namespace {
int permanentPoint(sgSketch& sk, double x, double y, double z) {
    sgPointHandle p = sk.addNewPointH(mgPoint_c(x, y, z));
    p.makeSelfPermanent();
    return p.getIndex();
}

int permanentLine(sgSketch& sk, int a, int b) {
    int i = sk.addLine(a, b);
    sgLineHandle(&sk, i).makeSelfPermanent();
    return i;
}

// Whether segments join point s to point e: before the attempt nothing
// does (the rest of the geometry lies far off), so it is the route made,
// with its bends, from one port to the other.
bool joined(sgSketch& sk, int s, int e) {
    std::vector<int> todo{s};
    std::set<int> seen{s};
    while (!todo.empty()) {
        const int p = todo.back();
        todo.pop_back();
        if (p == e) return true;
        suDynamicArray<sgEntHandle> users;
        sgPointHandle(&sk, p).getEntitiesUsingPoint(-1, 0, nullptr, &users);
        for (const sgEntHandle& u : users) {
            if (u.getType() < sgEntHandle::typeLine || u.getType() > sgEntHandle::typeSpline) continue;
            sgSegmentHandle seg(u);
            for (int q : {seg.getStartPointHandle().getIndex(), seg.getEndPointHandle().getIndex()})
                if (seen.insert(q).second) todo.push_back(q);
        }
    }
    return false;
}

// The points of the sketch where they are now.
std::vector<mgPoint_c> positions(const sgSketch& sk) {
    std::vector<mgPoint_c> out;
    for (int i = 0; i < sk.slotCount(sgEntHandle::typePoint); ++i) out.push_back(sgPointHandle(&sk, i).getPoint());
    return out;
}

// A piping route of bend radius 0.1 with its route sketch and property map,
// whose default property `values` a line's own property copies. Declared
// before the documents that use it, so freed after them.
struct benchRoute_s {
    std::unique_ptr<moFabricatedRoute_c> model = std::make_unique<moFabricatedRoute_c>(2);
    moFabricatedRoute_c* route = model.get();
    moPropertySketchMap_c* map = nullptr;
    moBaseRouteProperty_c* values = nullptr;
    sgSketch* sketch = nullptr;
    benchRoute_s() {
        route->setRouteSketch(new sgSketch());
        map = new moPropertySketchMap_c(route);
        values = new moBaseRouteProperty_c();
        values->setValue(moBaseRouteProperty_c::valBendRadius, 0.1);
        values->setValue(moBaseRouteProperty_c::valDiameter, 0.06);
        map->setDefaultProperty(values);
        route->setPropertySketchMap(map);
        sketch = route->getRouteSketch();
    }
};

void BM_generateAndRollBack(benchmark::State& state) {
    const int entities = static_cast<int>(state.range(0));
    benchRoute_s r;
    moFabricatedRoute_c* route = r.route;
    sgSketch& sk = *r.sketch;

    // Route geometry away from the ports: short lines scattered over a
    // 50 m cube, three entities at a time: two lines and their fillet.
    std::srand(7);
    auto coord = [] { return 10.0 + 50.0 * std::rand() / RAND_MAX; };
    auto count = [&sk] { return sk.count(1) + sk.count(2) + sk.count(3); };
    while (count() + 3 <= entities - 2) {
        double x = coord(), y = coord(), z = coord();
        int a = permanentPoint(sk, x, y, z), b = permanentPoint(sk, x + 1, y, z),
            c = permanentPoint(sk, x + 1, y + 1, z);
        int l1 = permanentLine(sk, a, b), l2 = permanentLine(sk, b, c);
        sk.addFillet(sgLineHandle(&sk, l1), sgLineHandle(&sk, l2), 0.1);
    }
    while (count() < entities - 2) {
        double x = coord(), y = coord(), z = coord();
        permanentLine(sk, permanentPoint(sk, x, y, z), permanentPoint(sk, x, y, z + 1));
    }
    // The two ports: one ahead along +X, one above its end.
    int s = permanentPoint(sk, 0.3, 0, 0), e = permanentPoint(sk, 1.3, 0.6, 0.8);
    // The ports' inner ends stay where they are; the bends the route makes
    // at the ports may move the free ends off their corners.
    const int sIn = permanentPoint(sk, 0, 0, 0), eIn = permanentPoint(sk, 1.3, 0.6, 1.1);
    permanentLine(sk, sIn, s);
    permanentLine(sk, eIn, e);

    uiAssemblyDoc_c assembly;
    assembly.setAnySketchAvailable(1);
    uiRouteFab_c routeDoc(route, &assembly);

    // After each attempt (untimed): the route made joins the ports, and
    // after the roll-back every entity is back as it was.
    const int before = count();
    const std::vector<mgPoint_c> placed = positions(sk);
    if (joined(sk, sIn, eIn)) state.SkipWithError("the ports are joined before the attempt");
    for (auto _ : state) {
        std::unique_ptr<sgSketchSnapshot_c> snap(sk.takeSnapshot());
        uiOrthRouteXYZ g(&assembly, &routeDoc);
        sgPointHandle sp(&sk, s), ep(&sk, e);
        const int made = g.generate(&sp, &ep, true);
        state.PauseTiming();
        const bool routed = made && joined(sk, sIn, eIn);
        state.ResumeTiming();
        snap->restore();
        state.PauseTiming();
        if (!routed) {
            state.SkipWithError("the route made does not join the ports");
            break;
        }
        if (count() != before || positions(sk) != placed) {
            state.SkipWithError("the roll-back did not give the sketch back");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["checked"] = before;
    state.counters["entities"] = before;
}
// An auto-route session of many flange pairs on one route: each pair's two
// ports (stub ends, as a flange's stub leaves them) routed in turn, each
// route an undo step of the session kept on the document's list. The cost
// of a pair must not grow with the pairs routed before it.
void BM_autoRouteSession(benchmark::State& state) {
    const int pairs = static_cast<int>(state.range(0));
    benchInstructions::counted_c counted(state);
    for (auto _ : state) {
        counted.pauseTiming();
        benchRoute_s r;
        moFabricatedRoute_c* route = r.route;
        moPropertySketchMap_c* map = r.map;
        sgSketch& sk = *r.sketch;
        // Pair k lies 3 m above pair k - 1: its flanges' stubs, one along
        // +X, the other above its end, as in the single attempt.
        std::vector<std::array<int, 4>> ports;
        for (int k = 0; k < pairs; ++k) {
            const double z = 3.0 * k;
            const int s = permanentPoint(sk, 0.3, 0, z), e = permanentPoint(sk, 1.3, 0.6, z + 0.8);
            const int sIn = permanentPoint(sk, 0, 0, z), eIn = permanentPoint(sk, 1.3, 0.6, z + 1.1);
            map->setProperty(sgLineHandle(&sk, permanentLine(sk, sIn, s)), new moBaseRouteProperty_c(*r.values));
            map->setProperty(sgLineHandle(&sk, permanentLine(sk, eIn, e)), new moBaseRouteProperty_c(*r.values));
            ports.push_back({s, e, sIn, eIn});
        }
        auto assembly = std::make_unique<uiAssemblyDoc_c>();
        assembly->setAnySketchAvailable(1);
        uiRouteFab_c routeDoc(route, assembly.get());
        counted.resumeTiming();
        for (const auto& p : ports) {
            assembly->getUndoStack()->push(
                new skUndoObject(assembly.get(), &sk, CString(L"Auto Route"), 0, nullptr, 1));
            uiOrthRouteXYZ g(assembly.get(), &routeDoc);
            sgPointHandle sp(&sk, p[0]), ep(&sk, p[1]);
            if (!g.generate(&sp, &ep, true)) {
                state.SkipWithError("a pair was not routed");
                break;
            }
        }
        counted.pauseTiming();
        // Every pair joined; the last step undone takes its route away
        // again, and only its own.
        int joinedPairs = 0;
        for (const auto& p : ports) joinedPairs += joined(sk, p[2], p[3]) ? 1 : 0;
        assembly->getUndoStack()->pop();
        if (joinedPairs != pairs || joined(sk, ports.back()[2], ports.back()[3]) ||
            (pairs > 1 && !joined(sk, ports.front()[2], ports.front()[3])))
            state.SkipWithError("the session did not route every pair, or its last undo took more or less");
        assembly->getUndoStack()->clear();
        assembly.reset();
        counted.resumeTiming();
    }
    counted.report(pairs);
    state.counters["pairs"] = pairs;
    state.SetItemsProcessed(state.iterations() * pairs);
}

}  // namespace

BENCHMARK(BM_generateAndRollBack)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_autoRouteSession)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
// The target: the cost of one attempt at the largest sketch, and of one pair
// in the largest session, at most 1.5 times that at the smallest.
int main(int argc, char** argv) {
    return benchRatio::runWithPerItemBound(argc, argv, 1.5, "attempt", benchRatio::iteration_e::handlesOne);
}
