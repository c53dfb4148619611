// Adding a slope to a straight run of growing size and undoing it: a flange
// at the fixed end, every line of the run selected. The work per line must
// not grow with the run.
#include "afx/suObList.h"
#include "bench/benchHost.h"
#include "fabrication/rtuiPipeSlopeCmd.h"
#include "model/moPlaneRef.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSlopeMgr.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiUndoStack.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

struct slopeRun_s {
    moRouteAssembly_c* assembly = nullptr;
    std::unique_ptr<uiRouteFab_c> doc;
    suObList lines;
    int fixedPoint = -1;
    ~slopeRun_s() { lines.deleteAll(); }
};

struct slopeHost_s : benchHost_s {
    slopeRun_s runs[2];
    slopeHost_s() : benchHost_s("qmlslopebench", 2, 0.1143) {
        for (int i = 0; i < 2; ++i) runs[i].assembly = routeAssembly(i);
    }
};

slopeHost_s& host() {
    static slopeHost_s h;
    return h;
}

void buildRun(slopeRun_s& r, int count) {
    moFabricatedRoute_c* route = r.assembly->getRoute();
    route->setRouteSketch(new sgSketch());
    route->setPipeSlopeMgr(new moPipeSlopeMgr_c);
    sgSketch& sk = *route->getRouteSketch();
    std::vector<int> pts;
    for (int i = 0; i <= count; ++i) {
        sgPointHandle p = sk.addNewPointH(mgPoint_c(i * 1.0, 0, 0));
        p.makeSelfPermanent();
        pts.push_back(p.getIndex());
    }
    auto* comp = new moComponent_c(L"FLG", L"FLG.qmlprt");
    comp->setModel(new moModel_c(moModel_c::kindPart));
    r.assembly->addComponent(comp);
    auto* f = new moFabRouteFittingRef_c(route, comp);
    f->setHandle(new sgPointHandle(&sk, pts[0]));
    route->addFitting(f);
    for (int i = 0; i < count; ++i) {
        const int l = sk.addLine(pts[i], pts[i + 1]);
        auto* prop = new moBaseRouteProperty_c();
        prop->setValue(moBaseRouteProperty_c::valDiameter, 0.0889);
        route->getPropertySketchMap()->setProperty(sgEntHandle::typeLine, l, prop);
        r.lines.AddTail(new sgLineHandle(&sk, l));
    }
    r.fixedPoint = pts[0];
    r.doc = std::make_unique<uiRouteFab_c>(route, host().top);
}

void BM_addAndUndoSlope(benchmark::State& state) {
    auto& h = host();
    const int count = static_cast<int>(state.range(0));
    slopeRun_s& r = h.runs[count <= 100 ? 0 : 1];
    if (r.lines.IsEmpty()) buildRun(r, count);
    h.top->setEditTargetModel(r.assembly);
    h.top->setActiveRoute(r.doc.get());
    moPlaneRef_w top(L"Top", mgPlane_c(mgPoint_c(), mgVector_c(0, 1, 0)));
    sgSketch* sk = r.assembly->getRoute()->getRouteSketch();
    for (auto _ : state) {
        rtuiPipeSlopeCmd_c cmd(h.top);
        CString text(L"1:100");
        unsigned error = 0;
        sgPointHandle fixed(sk, r.fixedPoint);
        if (!cmd.addSlope(r.lines, &top, fixed, text, 1, error)) state.SkipWithError("refused");
        h.top->getUndoStack()->pop();
    }
    h.top->setActiveRoute(nullptr);
    state.counters["per_line"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_addAndUndoSlope)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
