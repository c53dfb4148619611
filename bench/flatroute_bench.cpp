// The full update of a flattened harness route (every tube body rebuilt,
// the sleeves, the length notes) at about 100 and 1,000 segments. The time
// per segment should not grow with the route: the segment graph is built a
// fixed number of times per update and each look-up is indexed.
#include "bench/benchHost.h"
#include "bench/benchRatio.h"
#include "log/hostLog.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgSegmentHandle.h"
#include "tests/support/scaledHarness.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
benchHost_s& host() {
    static benchHost_s h("qmlflatroute", 1, 0.1);
    return h;
}

// Every segment has one tube, rebuilt in this update, as long as its flat line.
bool everyTubeRebuilt(moFlattenedRoute_c* flat, std::map<moFabRouteTubeRef_c*, int>& regens, size_t segments) {
    size_t tubes = 0;
    for (moFabRouteTubeRef_c* t : flat->getSmartTubeRefs()) {
        if (t->isCovering()) continue;
        ++tubes;
        if (t->regenerations() != regens[t] + 1) return false;
        regens[t] = t->regenerations();
        const auto ents = flat->getSketchEntitiesForRouteSegment(t->getRouteSegmentId());
        if (ents.size() != 1) return false;
        const double flatLength = sgSegmentHandle(flat->getFlatSketch(), ents[0].second, ents[0].first).getLength();
        if (std::fabs(t->getLength() - flatLength) > 1e-9) return false;
    }
    return tubes == segments;
}

void updateFlattenedRoute(benchmark::State& state) {
    host();
    auto route = std::make_unique<moFabricatedRoute_c>(moRouteElectrical);
    route->setRouteSketch(new sgSketch());
    route->setPropertySketchMap(new moPropertySketchMap_c(route.get()));
    // 2n + 3 segments: n + 2 trunk runs and n + 1 branches.
    scaledHarness::build(route.get(), static_cast<int>(state.range(0)) / 2 - 1);
    moFlattenedRoute_c* flat = scaledHarness::flatten(route.get());
    const size_t segments = moRouteSegmentGraph_c::ofRoute(route.get()).segments().size();
    std::map<moFabRouteTubeRef_c*, int> regens;
    for (moFabRouteTubeRef_c* t : flat->getSmartTubeRefs()) regens[t] = t->regenerations();
    std::unique_ptr<uiRouteFab_c> doc;
    benchInstructions::counted_c counted(state);
    for (auto _ : state) {
        counted.pauseTiming();
        hostLog_c::get().clear();
        flat->m_fullUpdateRequest = 1;
        doc.reset();
        doc = std::make_unique<uiRouteFab_c>(flat, nullptr, 0);
        counted.resumeTiming();
        // The host holds the route's segment graph around the update it
        // asks of the route document (hostRouteHooks_c).
        int done = 0;
        {
            moPropertySketchMap_c::segmentGraphHold_c graphHold(route->getPropertySketchMap());
            done = doc->updateFlatRoute(false);
        }
        counted.pauseTiming();
        if (done != 1 || !everyTubeRebuilt(flat, regens, segments)) {
            state.SkipWithError("the update did not rebuild every tube body at its flat length");
            break;
        }
        counted.resumeTiming();
    }
    counted.report(static_cast<double>(segments));
    state.counters["segments"] = static_cast<double>(segments);
    state.counters["checked"] = static_cast<double>(segments);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(segments));
}
}  // namespace

BENCHMARK(updateFlattenedRoute)->Arg(100)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The target: the time per segment at the largest size at most 1.5 times that
// at the smallest, each size's median of runs interleaved with the other's.
int main(int argc, char** argv) {
    std::vector<std::string> added;
    std::vector<char*> args = benchRatio::withInterleavedRepetitions(argc, argv, 9, added);
    return benchRatio::runWithPerItemBound(static_cast<int>(args.size()) - 1, args.data(), 1.5, "segment");
}
