// Showing the guidelines of 100, 1,000 and 10,000 point pairs of an
// electrical route that is the assembly's active route: each pair is drawn
// from the entities at its two points and coloured by whether a splice
// ends it (every tenth pair here), so the time per pair must not grow with
// the number of pairs.
#include "autoroute/rtuiFromToGuidelines.h"
#include "autoroute/rtuiRouteCompRatsData.h"
#include "autoroute/rtuiRouteCompRatsIds.h"
#include "bench/benchHost.h"
#include "bench/benchRatio.h"
#include "log/hostLog.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moJunction.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteType.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSplineHandle.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteAppCtrl.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {
constexpr double kPitch = 0.05;

benchHost_s& host() {
    static benchHost_s h("qmlguidelines", 0, 0.1);
    return h;
}

// A stub line from inside a component to a free route end; the end.
int stub(sgSketch& sk, const mgPoint_c& end, const mgVector_c& out) {
    sgPointHandle inner = sk.addNewPointH(end - out * 0.02), free = sk.addNewPointH(end);
    inner.makeSelfPermanent();
    free.makeSelfPermanent();
    sgLineHandle(&sk, sk.addLine(inner, free)).makeSelfPermanent();
    return free.getIndex();
}

bool splicedPair(int i) {
    return i % 10 == 0;
}

// The guidelines drawn, each checked against its pair: it runs from the
// pair's one end to the other and has the colour its ends call for. The
// pairs so drawn, or -1 when one is not right.
int checkedPairs(sgSketch& sk, int pairs) {
    std::vector<int> seen(static_cast<size_t>(pairs), 0);
    for (int i = 0; i < sk.slotCount(sgEntHandle::typeSpline); ++i) {
        sgSplineHandle s(&sk, i);
        if (!s.isValid() || !s.isTempRatsEnt()) continue;
        const mgPoint_c a = s.getStartPointHandle().getPoint(), b = s.getEndPointHandle().getPoint();
        const long pair = std::lround(a.y() / kPitch);
        if (pair < 0 || pair >= pairs || seen[static_cast<size_t>(pair)]) return -1;
        const mgPoint_c from(0, pair * kPitch, 0), to(1, pair * kPitch, 0);
        if (!(a.isSame(from, 1e-12) && b.isSame(to, 1e-12)) && !(a.isSame(to, 1e-12) && b.isSame(from, 1e-12)))
            return -1;
        if (s.getColor() != (splicedPair(static_cast<int>(pair)) ? kGuidelineOddColour : kGuidelineColour)) return -1;
        seen[static_cast<size_t>(pair)] = 1;
    }
    int drawn = 0;
    for (int v : seen) drawn += v;
    return drawn;
}

void BM_showGuidelines(benchmark::State& state) {
    const int pairs = static_cast<int>(state.range(0));
    auto& h = host();
    auto routeModel = std::make_unique<moFabricatedRoute_c>(moRouteElectrical);
    moFabricatedRoute_c* route = routeModel.get();
    route->setRouteSketch(new sgSketch());
    route->setPropertySketchMap(new moPropertySketchMap_c(route));
    sgSketch& sk = *route->getRouteSketch();
    // Pairs side by side, 1 m long.
    for (int i = 0; i < pairs; ++i) {
        const double y = kPitch * i;
        const int to = stub(sk, {1, y, 0}, {-1, 0, 0});
        route->addConnectionForFittingRotation(stub(sk, {0, y, 0}, {1, 0, 0}), to);
        if (splicedPair(i))
            route->getPropertySketchMap()
                ->insertPermanentJunction(to, CString((L"S" + std::to_wstring(i)).c_str()))
                ->setSplicePoint(true);
    }
    uiRouteFab_c routeDoc(route, h.top);
    uiRouteAppCtrl_c* app = h.top->getActiveRouteApp();
    if (!app) {
        state.SkipWithError("the assembly has no route application");
        return;
    }
    app->setActiveRoute(&routeDoc, 0);
    rtuiRouteCompRatsData_c options;
    rtuiFromToGuidelines_c guidelines(h.top, &routeDoc, nullptr, &options);
    for (auto _ : state) {
        guidelines.rtuiRouteCompRats_c::showGuidelines();
        state.PauseTiming();
        const int drawn = checkedPairs(sk, pairs);
        guidelines.deleteGuidelines();
        hostLog_c::get().clear();
        if (drawn != pairs) {
            state.SkipWithError("a pair was not drawn once, from end to end, in its colour");
            break;
        }
        state.ResumeTiming();
    }
    app->setActiveRoute(nullptr, 0);
    state.counters["checked"] = pairs;
    state.counters["per pair"] = benchmark::Counter(
        static_cast<double>(pairs), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
}  // namespace

BENCHMARK(BM_showGuidelines)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
// The target: the time per pair at the largest size at most 1.5 times that at the
// smallest.
int main(int argc, char** argv) {
    return benchRatio::runWithPerItemBound(argc, argv, 1.5, "pair");
}
