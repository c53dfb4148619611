// One translation step of a fitting drag with its rollback, on a route of n
// lines along the axes (each with its axis relation) ending at a flange:
//  - fittingTranslationStepWithRollback: the step as the move tool makes
//    it outside route editing (the step's undo guard, the sketch drag of the
//    flange's route point and its checks), then the drag ending elsewhere,
//    which rolls the step back;
//  - sketchDragStepWithRollback: the sketch work alone (a snapshot, the
//    drag of the end point, its status and the snapshot restored).
// The time per entity should not grow with the sketch.
#include "afx/suObList.h"
#include "app/CAmApp.h"
#include "app/qmlHost.h"
#include "bench/benchHost.h"
#include "editing/rouiFittingTranslationCustomisation.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSketchSnapshot.h"
#include "ui/uiModelDoc.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {
// n lines zig-zagging along X, Y and Z, each held to its axis; answers the
// index of the last point.
int buildRoute(sgSketch& sk, int lines) {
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
    return prev;
}

struct dragHost_s : benchHost_s {
    dragHost_s() : benchHost_s("qmlbench", 1, 0.1) {}
    moComponent_c* owner() const { return routeComponent(0); }
    moRouteAssembly_c* routeAsm() const { return routeAssembly(0); }
};

dragHost_s& host() {
    static dragHost_s h;
    return h;
}

void fittingTranslationStepWithRollback(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    auto& h = host();
    moFabricatedRoute_c* route = h.routeAsm()->getRoute();
    sgSketch* sk = route->getRouteSketch();
    std::unique_ptr<sgSketchSnapshot_c> empty(sk->takeSnapshot());
    int end = buildRoute(*sk, n);
    // A flange at the route's end.
    auto* comp = new moComponent_c(CString(L"Flange"), CString(L"C:\\library\\flange.qmlprt"));
    auto* part = new moModel_c(moModel_c::kindPart);
    part->setPathName(CString(L"C:\\library\\flange.qmlprt"));
    comp->setModel(part);
    h.routeAsm()->addComponent(comp);
    auto* flange = new moFabRouteInLineFittingRef_c(route, comp);
    flange->setHandle(new sgPointHandle(sk, end));
    flange->setCompPointHandle(new sgPointHandle(sk, end));
    route->addFitting(flange);

    {
        rouiFittingTranslationCustomisation_c c(h.owner());
        c.setDocument(h.top);
        unsigned id = 0;
        if (!c.initForComponent(comp, &id)) state.SkipWithError("the flange may not be moved");
        const mgXform_c step = mgXform_c::translation(mgVector_c(0.01, 0.02, 0.03));
        const mgXform_c elsewhere = mgXform_c::translation(mgVector_c(0.02, 0.02, 0.03));
        const sgPointHandle at(sk, end);
        const mgPoint_c start = at.getPoint();
        int64_t taken = 0, rolledBack = 0;
        for (auto _ : state) {
            mgXform_c proposed = step;
            c.updateDragXform(proposed);
            taken += at.getPoint().isSame(start, 1e-12) ? 0 : 1;
            benchmark::DoNotOptimize(c.applyFinalXform(elsewhere));
            rolledBack += at.getPoint().isSame(start, 1e-12) ? 1 : 0;
        }
        // Both 1 when every step moved the flange's route point and was
        // rolled back.
        double runs = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
        state.counters["steps_taken"] = static_cast<double>(taken) / runs;
        state.counters["rolled_back"] = static_cast<double>(rolledBack) / runs;
        state.counters["per_entity"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    route->removeFitting(flange);
    delete flange;
    empty->restore();
}

void sketchDragStepWithRollback(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    sgSketch sk;
    sgPointHandle end(&sk, buildRoute(sk, n));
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

BENCHMARK(fittingTranslationStepWithRollback)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(sketchDragStepWithRollback)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK_MAIN();
