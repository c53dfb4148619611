// Correcting the tight splines of a route: N splines, every other one a
// 0.3 m hump on a 2 m chord (tighter than the allowed 1 m, and correctable
// with its ends and end tangents kept), the rest all but straight. The time
// per spline stays flat from 100 to 10,000 splines: each fault is reshaped
// on its own.
//  - correctTightSplines: every tight spline corrected; after each run every
//    corrected spline bends no tighter than allowed, keeps its ends and end
//    tangents, and the straight ones are as they were;
//  - noSolutionSearch: 0.3 m humps on a 1 m chord, which no reshaping with
//    those ends and tangents corrects; every one searched to the end and
//    left as it was.
#include "bench/benchRatio.h"
#include "log/hostLog.h"
#include "routing/moFabricatedRoute.h"
#include "routing/rtmoBendRadiusCorrector.h"
#include "sketch/gcCurve.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSplineHandle.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr double kAllowed = 1.0;

// What is checked of a spline afterwards: its defining points, smallest
// radius and end tangents.
struct shape_s {
    std::vector<mgPoint_c> points;
    double minRadius = 0;
    mgVector_c tangent[2];
};

shape_s shapeOf(const sgSplineHandle& s) {
    shape_s out;
    out.points = s.getPoints();
    std::unique_ptr<gcCurve_w> c(s.getSplineCurve());
    if (!c) return out;
    if (!c->findMinRadius(&out.minRadius)) out.minRadius = 1e300;
    out.tangent[0] = c->getDirectionAtEnd(0);
    out.tangent[1] = c->getDirectionAtEnd(1);
    return out;
}

bool sameDirection(const mgVector_c& a, const mgVector_c& b) {
    return a.length() > 0 && b.length() > 0 && (a / a.length() - b / b.length()).length() <= 1e-9;
}

bool samePoints(const std::vector<mgPoint_c>& a, const std::vector<mgPoint_c>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!a[i].isSame(b[i], 0.0)) return false;
    return true;
}

// Why a spline fails its check after the run, or "" when it passes.
std::string check(const shape_s& before, const shape_s& after, bool tight, bool correctable) {
    if (!tight || !correctable) return samePoints(before.points, after.points) ? "" : "a spline changed";
    if (after.minRadius < kAllowed - 1e-9) return "a corrected spline still bends tighter than allowed";
    if (after.points.size() < 2 || !after.points.front().isSame(before.points.front(), 0.0) ||
        !after.points.back().isSame(before.points.back(), 0.0))
        return "a corrected spline lost an end";
    if (!sameDirection(after.tangent[0], before.tangent[0]) || !sameDirection(after.tangent[1], before.tangent[1]))
        return "a corrected spline lost an end tangent";
    return "";
}

void run(benchmark::State& state, double chord) {
    const int n = static_cast<int>(state.range(0));
    const bool correctable = chord >= 2.0;
    int64_t corrected = 0;
    for (auto _ : state) {
        state.PauseTiming();
        moFabricatedRoute_c route;
        auto* sk = new sgSketch();
        route.setRouteSketch(sk);
        std::vector<sgEntHandle> splines;
        std::vector<shape_s> before;
        for (int i = 0; i < n; ++i) {
            const double y = 3.0 * i, h = i % 2 ? 0.3 : 0.001;
            int a = sk->addNewPoint(mgPoint_c(0, y, 0)), m = sk->addNewPoint(mgPoint_c(chord / 2, y + h, 0)),
                b = sk->addNewPoint(mgPoint_c(chord, y, 0));
            sgSplineHandle s(sk, sk->addSpline({a, m, b}));
            splines.push_back(s);
            before.push_back(shapeOf(s));
        }
        const std::vector<double> radii(splines.size(), kAllowed);
        hostLog_c::get().clear();
        state.ResumeTiming();
        rtmoBendRadiusCorrector_c corrector(&route, splines, radii);
        utStatus_c status = corrector.doCorrectToFirstSolution();
        state.PauseTiming();
        if (!status.isOk()) {
            state.SkipWithError("the corrector failed");
            break;
        }
        std::string fault;
        for (int i = 0; i < n && fault.empty(); ++i)
            fault = check(before[i], shapeOf(sgSplineHandle(splines[i])), i % 2 == 1, correctable);
        if (!fault.empty()) {
            state.SkipWithError(fault.c_str());
            break;
        }
        // Each tight spline corrected, or searched to the end, once.
        const std::string logged = correctable ? "bend radius corrected " : "bend radius no solution ";
        corrected = hostLog_c::get().count(logged);
        if (corrected != n / 2) {
            state.SkipWithError("not every tight spline was handled once");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["checked"] = n;
    state.counters[correctable ? "corrected" : "no_solution"] = static_cast<double>(corrected);
    state.SetItemsProcessed(state.iterations() * n);
}

void correctTightSplines(benchmark::State& state) {
    run(state, 2.0);
}
void noSolutionSearch(benchmark::State& state) {
    run(state, 1.0);
}
}  // namespace

BENCHMARK(correctTightSplines)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(noSolutionSearch)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
// The target: the time per spline at the largest route at most 1.5 times that at the
// smallest.
int main(int argc, char** argv) {
    return benchRatio::runWithPerItemBound(argc, argv, 1.5, "spline");
}
