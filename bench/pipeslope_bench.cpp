// Adding a slope to a straight run of growing size and undoing it: a flange
// at the fixed end, every line of the run selected. The work per line must
// not grow with the run.
#include "afx/suObList.h"
#include "bench/benchHost.h"
#include "bench/benchRatio.h"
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
#include <cmath>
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
    // After each slope (untimed) every line of the run but the one the
    // flange holds rises 1 in 100 off the plane, and that one stays; after
    // the undo every point is back.
    std::vector<mgPoint_c> placed;
    for (int i = 0; i < sk->slotCount(sgEntHandle::typePoint); ++i) placed.push_back(sgPointHandle(sk, i).getPoint());
    // The lines as the slope should leave them.
    auto sloped = [&] {
        int n = 0;
        bool first = true;
        for (POSITION pos = r.lines.GetHeadPosition(); pos; first = false) {
            const auto* l = static_cast<sgLineHandle*>(r.lines.GetNext(pos));
            const mgVector_c d = l->getLineEndPoint() - l->getLineStartPoint();
            const double run = std::hypot(d.x(), d.z()), rise = first ? 0.0 : 0.01;
            if (run > 0 && std::fabs(std::fabs(d.y() / run) - rise) <= 1e-9) ++n;
        }
        return n;
    };
    auto inPlace = [&] {
        for (int i = 0; i < static_cast<int>(placed.size()); ++i)
            if (!sgPointHandle(sk, i).getPoint().isSame(placed[static_cast<size_t>(i)], 1e-12)) return false;
        return true;
    };
    for (auto _ : state) {
        rtuiPipeSlopeCmd_c cmd(h.top);
        CString text(L"1:100");
        unsigned error = 0;
        sgPointHandle fixed(sk, r.fixedPoint);
        const int added = cmd.addSlope(r.lines, &top, fixed, text, 1, error);
        state.PauseTiming();
        const int rising = sloped();
        state.ResumeTiming();
        h.top->getUndoStack()->pop();
        state.PauseTiming();
        if (!added || rising != count) {
            state.SkipWithError("a line of the run was not sloped");
            break;
        }
        if (!inPlace()) {
            state.SkipWithError("the undo did not put the run back");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["checked"] = count;
    h.top->setActiveRoute(nullptr);
    state.counters["per_line"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_addAndUndoSlope)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
}  // namespace

// The target: the time per line at the longest run at most 1.5 times that at the
// shortest.
int main(int argc, char** argv) {
    return benchRatio::runWithPerItemBound(argc, argv, 1.5, "line");
}
