// Routing every wire of harnesses of 100 to 3,000 connectors, each wire
// between neighbouring connectors. The time per wire should not grow with
// the harness: a wire follows its own way through the route's tree instead
// of searching the whole route.
#include "bench/benchHost.h"
#include "bench/benchRatio.h"
#include "log/hostLog.h"
#include "tests/support/scaledHarness.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {
benchHost_s& host() {
    static benchHost_s h("qmlwireroute", 1, 0.1);
    return h;
}

// Every wire routed branch, trunk run, branch: three segments, 0.2 m.
bool everyWireRouted(moFabricatedRoute_c* r) {
    for (fromToData_c* w : *r->getWireList())
        if (w->segments.size() != 3 || std::fabs(w->length - 0.2) > 1e-9) return false;
    return true;
}

void routeEveryWire(benchmark::State& state) {
    host();
    const int n = static_cast<int>(state.range(0));
    auto route = std::make_unique<moFabricatedRoute_c>(moRouteElectrical);
    route->setRouteSketch(new sgSketch());
    route->setPropertySketchMap(new moPropertySketchMap_c(route.get()));
    scaledHarness::build(route.get(), n);
    benchInstructions::counted_c counted(state);
    for (auto _ : state) {
        counted.pauseTiming();
        hostLog_c::get().clear();
        for (fromToData_c* w : *route->getWireList()) w->segments.clear();
        counted.resumeTiming();
        route->routeWires(nullptr, 0, nullptr, nullptr);
        counted.pauseTiming();
        if (!everyWireRouted(route.get())) {
            state.SkipWithError("a wire was not routed along its three segments");
            break;
        }
        counted.resumeTiming();
    }
    counted.report(n);
    state.counters["checked"] = n;
    state.SetItemsProcessed(state.iterations() * n);
}
}  // namespace

BENCHMARK(routeEveryWire)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

// The target: the time per wire at the largest size at most 1.5 times that
// at the smallest.
int main(int argc, char** argv) {
    return benchRatio::runWithPerItemBound(argc, argv, 1.5, "wire");
}
