// Showing the guidelines of 100, 1,000 and 10,000 point pairs: each pair is
// drawn from the entities at its two points, so the time per pair must not
// grow with the number of pairs.
#include "autoroute/rtuiFromToGuidelines.h"
#include "autoroute/rtuiRouteCompRatsData.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgSketch.h"
#include "ui/uiModelDoc.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {
// A stub line from inside a component to a free route end; the end.
int stub(sgSketch& sk, const mgPoint_c& end, const mgVector_c& out) {
    sgPointHandle inner = sk.addNewPointH(end - out * 0.02), free = sk.addNewPointH(end);
    inner.makeSelfPermanent();
    free.makeSelfPermanent();
    sgLineHandle(&sk, sk.addLine(inner, free)).makeSelfPermanent();
    return free.getIndex();
}

void BM_showGuidelines(benchmark::State& state) {
    const int pairs = static_cast<int>(state.range(0));
    auto routeModel = std::make_unique<moFabricatedRoute_c>(6);
    moFabricatedRoute_c* route = routeModel.get();
    route->setRouteSketch(new sgSketch());
    route->setPropertySketchMap(new moPropertySketchMap_c(route));
    sgSketch& sk = *route->getRouteSketch();
    // Pairs side by side, 1 m long, 5 cm apart.
    for (int i = 0; i < pairs; ++i) {
        const double y = 0.05 * i;
        route->addConnectionForFittingRotation(stub(sk, {0, y, 0}, {1, 0, 0}), stub(sk, {1, y, 0}, {-1, 0, 0}));
    }
    uiAssemblyDoc_c assembly;
    uiRouteFab_c routeDoc(route, &assembly);
    rtuiRouteCompRatsData_c options;
    rtuiFromToGuidelines_c guidelines(&assembly, &routeDoc, nullptr, &options);
    for (auto _ : state) {
        guidelines.rtuiRouteCompRats_c::showGuidelines();
        state.PauseTiming();
        guidelines.deleteGuidelines();
        state.ResumeTiming();
    }
    state.counters["per pair"] = benchmark::Counter(
        static_cast<double>(pairs), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
}  // namespace

BENCHMARK(BM_showGuidelines)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
