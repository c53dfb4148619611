// Bending a dropped route into place, on routes of 100 and 1,000 segments,
// each of three lines between two in-line fittings:
//  - rebuildAsSplines: the segments rebuilt as splines (the outer lines
//    kept, the middle one replaced, lengths recorded);
//  - repositionAndTangents: then the junction, dimension, tangency and
//    fixed-length pass over the rebuilt route.
// The time per segment should not grow with the route.
#include "bench/benchHost.h"
#include "bench/benchRatio.h"
#include "editing/reuse/reUseRouteAssemblyWrapperCmd.h"
#include "editing/reuse/reUseRouteDragDropCmd.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSketchSnapshot.h"
#include "sketch/sgSplineHandle.h"
#include "ui/uoSketch.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {
struct bendHost_s : benchHost_s {
    bendHost_s() : benchHost_s("qmlbend", 2, 0.1) {}
};

bendHost_s& host() {
    static bendHost_s h;
    return h;
}

// A segment: its three lines, first to last.
struct segment_s {
    int lines[3];
    mgPoint_c inner[2];  // where the middle line runs
};

// n segments side by side, each three lines between two fittings.
std::vector<segment_s> buildRoute(moFabricatedRoute_c* route, moModel_c* routeAsm, int n) {
    sgSketch* sk = route->getRouteSketch();
    std::vector<segment_s> segments;
    for (int i = 0; i < n; ++i) {
        const double y = 0.5 * i;
        const int p[4] = {sk->addNewPoint(mgPoint_c(0, y, 0)), sk->addNewPoint(mgPoint_c(0.2, y, 0)),
                          sk->addNewPoint(mgPoint_c(0.8, y + 0.2, 0)), sk->addNewPoint(mgPoint_c(1, y + 0.2, 0))};
        segment_s seg{{}, {mgPoint_c(0.2, y, 0), mgPoint_c(0.8, y + 0.2, 0)}};
        for (int k = 0; k < 3; ++k) seg.lines[k] = sk->addLine(p[k], p[k + 1]);
        segments.push_back(seg);
        for (int end : {p[0], p[3]}) {
            auto* comp =
                new moComponent_c(CString(L"Fitting-" + std::to_wstring(end)), CString(L"C:\\library\\f.qmlprt"));
            comp->setModel(new moModel_c(moModel_c::kindPart));
            routeAsm->addComponent(comp);
            auto* f = new moFabRouteInLineFittingRef_c(route, comp);
            f->setHandle(new sgPointHandle(sk, end));
            f->setCompPointHandle(new sgPointHandle(sk, end));
            route->addFitting(f);
        }
    }
    route->getPropertySketchMap()->update();
    return segments;
}

// The segments bent into place: each has its outer lines and one spline
// where its middle line ran, and the route nothing more. The segments so
// made.
int bentSegments(sgSketch* sk, const std::vector<segment_s>& segments) {
    const int n = static_cast<int>(segments.size());
    if (sk->count(sgEntHandle::typeSpline) != n || sk->count(sgEntHandle::typeLine) != 2 * n) return 0;
    std::map<std::pair<long, long>, int> splineAt;  // by the rounded start of a spline
    auto key = [](const mgPoint_c& p) { return std::make_pair(std::lround(p.x() * 1e6), std::lround(p.y() * 1e6)); };
    for (int i = 0; i < sk->slotCount(sgEntHandle::typeSpline); ++i) {
        sgSplineHandle s(sk, i);
        if (!s.isValid()) continue;
        mgPoint_c a = s.getStartPointHandle().getPoint(), b = s.getEndPointHandle().getPoint();
        if (a.x() > b.x()) std::swap(a, b);
        splineAt[key(a)] = i;
        if (!b.isSame(mgPoint_c(0.8, a.y() + 0.2, 0), 1e-9)) return 0;
    }
    int bent = 0;
    for (const segment_s& seg : segments) {
        const bool outer = sgLineHandle(sk, seg.lines[0]).isValid() && sgLineHandle(sk, seg.lines[2]).isValid();
        if (outer && !sgLineHandle(sk, seg.lines[1]).isValid() && splineAt.count(key(seg.inner[0]))) ++bent;
    }
    return bent;
}

struct prepared_s {
    moFabricatedRoute_c* route = nullptr;
    moRouteAssembly_c* ra = nullptr;
    std::unique_ptr<sgSketchSnapshot_c> built;
    std::vector<segment_s> segments;
};

prepared_s& prepared(int n) {
    static std::map<int, prepared_s> byCount;
    prepared_s& p = byCount[n];
    if (!p.route) {
        auto& h = host();
        // A route assembly of its own for each size.
        moRouteAssembly_c* ra = h.routeAssembly(static_cast<int>(byCount.size()) - 1);
        p.route = ra->getRoute();
        p.ra = ra;
        p.segments = buildRoute(p.route, ra, n);
        p.built.reset(p.route->getRouteSketch()->takeSnapshot());
    }
    return p;
}

void run(benchmark::State& state, bool reposition) {
    const int n = static_cast<int>(state.range(0));
    auto& h = host();
    prepared_s& p = prepared(n);
    h.top->setEditTargetModel(p.ra);
    for (auto _ : state) {
        state.PauseTiming();
        p.built->restore();
        p.route->getPropertySketchMap()->update();
        reUseRouteAssemblyWrapperCmd_c wrapper(h.top, p.route);
        reUseRouteDragDropCmd_c cmd(h.top, CString(L"C:\\plant\\Copy.qmlasm"), nullptr);
        cmd.setInvokingCommand(&wrapper);
        if (reposition) cmd.AddSplinesAndAddDimensionsForRouteSegments(p.route);
        state.ResumeTiming();
        int answer = reposition ? wrapper.repositionJunctionPointsAndAddTangents(p.route)
                                : cmd.AddSplinesAndAddDimensionsForRouteSegments(p.route);
        state.PauseTiming();
        h.top->setSketchInProgress(nullptr);
        // The rebuild as splines answers 0 whatever it made; the
        // repositioning answers 1.
        if (answer != (reposition ? 1 : 0)) {
            state.SkipWithError("the call answered otherwise");
            break;
        }
        if (bentSegments(p.route->getRouteSketch(), p.segments) != n) {
            state.SkipWithError("a segment was not one spline between its two lines");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["checked"] = n;
    state.counters["per_segment"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void rebuildAsSplines(benchmark::State& state) {
    run(state, false);
}
void repositionAndTangents(benchmark::State& state) {
    run(state, true);
}
}  // namespace

BENCHMARK(rebuildAsSplines)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(repositionAndTangents)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
// The target: the time per segment at the largest route at most 1.5 times that at the
// smallest.
int main(int argc, char** argv) {
    return benchRatio::runWithPerItemBound(argc, argv, 1.5, "segment");
}
