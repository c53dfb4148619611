// Writing the two electrical lists of a rebuild (the from-to list and the
// segment list) for harnesses of 100 to 3,000 connectors with their wires
// routed. The time per wire should not grow with the harness: the segment
// list gathers the wires of every segment in one pass over the wires.
#include "bench/benchHost.h"
#include "bench/benchRatio.h"
#include "log/hostLog.h"
#include "routedoc/uiRouteFab.h"
#include "routing/segmentDataStream.h"
#include "tests/support/scaledHarness.h"
#include "win/files.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {
benchHost_s& host() {
    static benchHost_s h("qmleleclists", 1, 0.1);
    return h;
}

// Both lists on disk: every wire in the from-to list, and each wire named
// in the three segments it runs through.
bool listsWritten(int wires) {
    std::string fromTo, segments;
    if (!readFileBytes(L"C:\\plant\\top-fromToList.xml", fromTo) ||
        !readFileBytes(L"C:\\plant\\top-segmentList.xml", segments))
        return false;
    size_t listed = 0;
    for (size_t at = fromTo.find("<wire "); at != std::string::npos; at = fromTo.find("<wire ", at + 1)) ++listed;
    segmentDataStream_c read;
    if (!read.Read(segments)) return false;
    size_t mentions = 0;
    for (const auto& s : read.segments()) mentions += s.wires.size();
    return listed == static_cast<size_t>(wires) && mentions == static_cast<size_t>(3 * wires);
}

void writeBothLists(benchmark::State& state) {
    benchHost_s& h = host();
    const int n = static_cast<int>(state.range(0));
    auto route = std::make_unique<moFabricatedRoute_c>(moRouteElectrical);
    route->setRouteSketch(new sgSketch());
    route->setPropertySketchMap(new moPropertySketchMap_c(route.get()));
    scaledHarness::build(route.get(), n);
    route->routeWires(nullptr, 0, nullptr, nullptr);
    uiRouteFab_c doc(route.get(), h.top);
    benchInstructions::counted_c counted(state);
    for (auto _ : state) {
        counted.pauseTiming();
        hostLog_c::get().clear();
        counted.resumeTiming();
        const int written = doc.outputFromToAndSegmentLists();
        counted.pauseTiming();
        if (written != 1 || !listsWritten(n)) {
            state.SkipWithError("the lists do not hold every wire in its segments");
            break;
        }
        counted.resumeTiming();
    }
    counted.report(n);
    state.counters["checked"] = n;
    state.SetItemsProcessed(state.iterations() * n);
}
}  // namespace

BENCHMARK(writeBothLists)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

// The target: the time per wire at the largest size at most 1.5 times that
// at the smallest.
int main(int argc, char** argv) {
    return benchRatio::runWithPerItemBound(argc, argv, 1.5, "wire");
}
