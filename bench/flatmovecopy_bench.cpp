// Collecting what a move or copy of a flattened segment takes along: every
// segment connected to it through segments and fittings, with their
// entities and end points, in flat harnesses of growing size. The work per
// segment must not grow with the harness.
#include "bench/benchRatio.h"
#include "routing/flatRouteMap.h"
#include "sketch/sgSketch.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

// A flat harness of n segments: a trunk with a branch at every other trunk
// point, the trunk cut by a splice fitting (two points joined) every tenth
// segment.
struct harness_s {
    sgSketch sketch;
    flatRouteMap_c map;
    explicit harness_s(int n) {
        unsigned id = 1;
        int at = sketch.addNewPoint(mgPoint_c(0, 0, 0));
        double x = 0;
        while (static_cast<int>(id) <= n) {
            x += 1;
            int next = sketch.addNewPoint(mgPoint_c(x, 0, 0));
            int line = sketch.addLine(at, next);
            map.addRouteSeg2D({id, at, next, {{sgEntHandle::typeLine, line}}});
            ++id;
            if (static_cast<int>(id) <= n && id % 2 == 0) {
                int tip = sketch.addNewPoint(mgPoint_c(x, 1, 0));
                int branch = sketch.addLine(next, tip);
                map.addRouteSeg2D({id, next, tip, {{sgEntHandle::typeLine, branch}}});
                ++id;
            }
            if (id % 10 == 0) {
                int across = sketch.addNewPoint(mgPoint_c(x, 0, 0));
                map.addFitting(nullptr, {next, across});
                next = across;
            }
            at = next;
        }
    }
};

void BM_flatMoveCopy(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    harness_s h(n);
    // Every segment of the harness is connected: each is taken along with
    // its line.
    std::vector<int> lines;
    for (int i = 0; i < h.sketch.slotCount(sgEntHandle::typeLine); ++i) lines.push_back(i);
    for (auto _ : state) {
        auto ents = h.map.getMoveCopyEntities(&h.sketch, static_cast<unsigned>(n / 2), false, nullptr);
        state.PauseTiming();
        std::vector<int> taken;
        for (const auto& e : ents)
            if (e.getType() == sgEntHandle::typeLine) taken.push_back(e.getIndex());
        std::sort(taken.begin(), taken.end());
        taken.erase(std::unique(taken.begin(), taken.end()), taken.end());
        if (taken != lines) {
            state.SkipWithError("not every segment was taken along once");
            break;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["checked"] = static_cast<double>(lines.size());
    // Seconds per segment collected (shown with its prefix, as "550ns").
    state.counters["s_per_segment"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_flatMoveCopy)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

// The target: the time per segment at the largest harness at most 1.5 times that at
// the smallest.
int main(int argc, char** argv) {
    return benchRatio::runWithPerItemBound(argc, argv, 1.5, "segment");
}
