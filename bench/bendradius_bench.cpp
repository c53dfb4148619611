// Correcting the tight splines of a route: N splines, half of them bending
// tighter than the allowed radius. The time per spline stays flat from 100
// to 10,000 splines: each fault is reshaped on its own.
#include "routing/moFabricatedRoute.h"
#include "routing/rtmoBendRadiusCorrector.h"
#include "sketch/sgSketch.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {
void BM_CorrectRoute(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const double allowed = 1.0;
    for (auto _ : state) {
        state.PauseTiming();
        moFabricatedRoute_c route;
        auto* sk = new sgSketch();
        route.setRouteSketch(sk);
        std::vector<sgEntHandle> splines;
        for (int i = 0; i < n; ++i) {
            // Every other spline has a hump far tighter than the radius.
            const double y = 3.0 * i, h = i % 2 ? 0.3 : 0.001;
            int a = sk->addNewPoint(mgPoint_c(0, y, 0)), m = sk->addNewPoint(mgPoint_c(0.5, y + h, 0)),
                b = sk->addNewPoint(mgPoint_c(1, y, 0));
            splines.push_back(sgSplineHandle(sk, sk->addSpline({a, m, b})));
        }
        std::vector<double> radii(splines.size(), allowed);
        state.ResumeTiming();
        rtmoBendRadiusCorrector_c corrector(&route, splines, radii);
        benchmark::DoNotOptimize(corrector.doCorrectToFirstSolution());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CorrectRoute)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
