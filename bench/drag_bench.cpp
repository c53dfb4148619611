// One translation step of a fitting drag with its rollback: the step's
// rollback guard (a snapshot of the route sketch), the sketch drag of the
// fitting's route point, the drag's status and the undo of the step, on a
// route of n lines along the axes (each with its axis relation). The time
// per entity should not grow with the sketch.
#include "afx/suObList.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSketchSnapshot.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {
void buildRoute(sgSketch& sk, int lines) {
    mgPoint_c p(0, 0, 0);
    int prev = sk.addNewPoint(p);
    const int kinds[3] = {sgConstraintAlongX, sgConstraintAlongY, sgConstraintAlongZ};
    for (int i = 0; i < lines; ++i) {
        mgVector_c d = i % 3 == 0 ? mgVector_c(1, 0, 0) : i % 3 == 1 ? mgVector_c(0, 1, 0) : mgVector_c(0, 0, 1);
        p = p + d;
        int next = sk.addNewPoint(p);
        sgLineHandle l(&sk, sk.addLine(prev, next));
        sk.addConstraint(kinds[i % 3], &l);
        prev = next;
    }
}

void translationStepWithRollback(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    sgSketch sk;
    buildRoute(sk, n);
    sgPointHandle end(&sk, n);
    for (auto _ : state) {
        std::unique_ptr<sgSketchSnapshot_c> guard(sk.takeSnapshot());
        suObList list(10);
        list.AddTail(end.clone());
        sk.setupDrag(&list, 0, 1);
        sk.doDrag3dByRay(end.getPoint() + mgVector_c(0.01, 0.02, 0.03), mgVector_c(0, 0, 1));
        benchmark::DoNotOptimize(sk.cleanupDrag(1, 1, 0.0));
        sk.endDrag();
        list.deleteAll();
        guard->restore();
    }
    state.counters["per_entity"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
}  // namespace

BENCHMARK(translationStepWithRollback)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK_MAIN();
