// Building, then rebuilding, the ribbon-cable path manipulators of a ribbon
// route with 100, 1,000 and 10,000 ribbon points (each a point of the path
// with its orientation line and frame):
//  - buildManipulators: every manipulator made anew (the list emptied first);
//  - rebuildManipulators: the build again over the manipulators it made,
//    each found by its point and moved onto it.
// The time per point should not grow with the route.
#include "bench/benchHost.h"
#include "bench/benchRatio.h"
#include "electrical/uoRibbonCablePathManipulator.h"
#include "log/hostLog.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtmoRibbonCableMgrBase.h"
#include "sketch/sgSketch.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <vector>

namespace {
struct ribbonHost_s : benchHost_s {
    ribbonHost_s() : benchHost_s("qmlribbon", 1, 0.1) {}
};

ribbonHost_s& host() {
    static ribbonHost_s h;
    return h;
}

// A ribbon route of n points along X, lines between them, and at each point
// an orientation line along Z with its frame.
struct ribbonRoute_s {
    std::unique_ptr<uiRouteFab_c> doc;
    std::vector<int> points;  // the ribbon points, in index order
    explicit ribbonRoute_s(int n) {
        moFabricatedRoute_c* r = host().routeAssembly(0)->getRoute();
        r->setRouteSubType(moRouteSubTypeRibbon);
        r->setRouteSketch(new sgSketch());
        sgSketch* sk = r->getRouteSketch();
        rtmoRibbonCableMgrBase_c* mgr = r->getPropertySketchMap()->getRibbonCableMgr();
        rtmoRibbonCableMgrBase_c::frames_t frames;
        int prev = -1;
        for (int i = 0; i < n; ++i) {
            sgPointHandle p = sk->addNewPointH(mgPoint_c(0.1 * i, 0, 0));
            sgPointHandle tip = sk->addNewPointH(mgPoint_c(0.1 * i, 0, 0.01));
            p.makeSelfPermanent();
            tip.makeSelfPermanent();
            sgLineHandle(sk, sk->addLine(p.getIndex(), tip.getIndex(), 1)).makeSelfPermanent();
            if (prev >= 0) sgLineHandle(sk, sk->addLine(prev, p.getIndex())).makeSelfPermanent();
            ribbonAxisFrame_s f;
            f.first = mgUnitVector_c(0, 0, 1);
            f.second = mgUnitVector_c(0, -1, 0);  // third x first
            f.third = mgUnitVector_c(1, 0, 0);
            frames[p.getIndex()] = f;
            points.push_back(p.getIndex());
            prev = p.getIndex();
        }
        mgr->replaceFrames(frames, {});
        doc = std::make_unique<uiRouteFab_c>(r, host().top);
    }
    // The manipulators the last build left: one at each ribbon point, or
    // false.
    bool onePerPoint() const {
        std::vector<int> at;
        for (const uoRibbonCablePathManipulator_c* x : doc->ribbonCableManipulators()) at.push_back(x->pointIndex);
        std::sort(at.begin(), at.end());
        return at == points;
    }
};

void run(benchmark::State& state, bool rebuild) {
    const int n = static_cast<int>(state.range(0));
    ribbonRoute_s route(n);
    if (rebuild) route.doc->CreateRibbonCableManipulators(host().top);
    for (auto _ : state) {
        route.doc->CreateRibbonCableManipulators(host().top);
        state.PauseTiming();
        const bool ok = route.onePerPoint();
        if (!rebuild) route.doc->ClearRibbonCableManipulators(1);
        hostLog_c::get().clear();
        if (!ok) {
            state.SkipWithError("the manipulators built are not one at each ribbon point");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["checked"] = n;
    state.SetItemsProcessed(state.iterations() * n);
}

void buildManipulators(benchmark::State& state) {
    run(state, false);
}

void rebuildManipulators(benchmark::State& state) {
    run(state, true);
}
}  // namespace

BENCHMARK(buildManipulators)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(rebuildManipulators)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
// The target: the time per ribbon point at the largest size at most 1.5 times that at
// the smallest.
int main(int argc, char** argv) {
    return benchRatio::runWithPerItemBound(argc, argv, 1.5, "ribbon point");
}
