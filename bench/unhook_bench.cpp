// The clip lines of harnesses of n clips:
//  - unhookEveryClipLine: every clip line of n clamps (each a component
//    whose axis the route sketch holds as an external line, the clip line
//    tied to it, a spline arriving and one leaving) selected and unhooked
//    at once, the straightening question answered No beforehand (preset
//    answer 0: each line's gap closed by its splines, which merge into one);
//  - flipEveryClipLine: each clip line 20 mm long with a spline arriving
//    tangent at its near end; one pass moves every spline's end through
//    its clip line, the next moves them back; after each pass every call
//    answered 1 and every spline ends at the other end of its line, tangent
//    to it, the wire going on in the direction it came.
// The time per clip line should not grow with the harness (no walk of all
// relations per clip).
#include "bench/benchHost.h"
#include "bench/benchRatio.h"
#include "log/hostLog.h"
#include "model/moCompRefAxis.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSketchSnapshot.h"
#include "sketch/sgSplineHandle.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelSketchSegment.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {
benchHost_s& host() {
    static benchHost_s h("qmlunhook", 1, 0.1);
    return h;
}

// The clip lines of n clips, 0.2 m apart along Y, and the spline arriving
// at each.
struct harness_s {
    std::vector<int> lines, splines;
};

harness_s buildHarness(sgSketch& sk, int clips) {
    harness_s out;
    for (int i = 0; i < clips; ++i) {
        const double y = 0.2 * i;
        const int ps = sk.addNewPoint(mgPoint_c(0, y, 0)), pe = sk.addNewPoint(mgPoint_c(0.02, y, 0));
        const int l = sk.addLine(ps, pe);
        const int a = sk.addNewPoint(mgPoint_c(-0.1, y + 0.05, 0)), m = sk.addNewPoint(mgPoint_c(-0.05, y + 0.01, 0));
        sgSplineHandle h(&sk, sk.addSpline({a, m, ps}));
        h.addTangencyCondition(sgPointHandle(&sk, ps), mgVector_c(1, 0, 0));
        sgLineHandle lh(&sk, l);
        sk.addConstraint(sgConstraintTangent, &h, &lh);
        out.lines.push_back(l);
        out.splines.push_back(h.getIndex());
    }
    return out;
}

// n clamps 0.2 m apart along Y, each with its clip line on its axis and a
// spline on either side; the clip lines' handles.
std::vector<sgEntHandle> buildClamps(sgSketch& sk, moRouteAssembly_c* assembly, int clamps,
                                     std::vector<std::unique_ptr<moCompRefAxis_c>>* axes) {
    std::vector<sgEntHandle> lines;
    // Every clamp an instance of the one clamp part, as in an assembly.
    static moModel_c part(moModel_c::kindPart);
    part.setCustomProperty(CString(L"ComponentType"), CString(L"Clip"));
    for (int i = 0; i < clamps; ++i) {
        const double y = 0.2 * i;
        auto* comp = new moComponent_c(CString(L"Clamp-" + std::to_wstring(i + 1)), CString(L"clamp.qmlprt"));
        comp->setOwnsModel(false);
        comp->setModel(&part);
        assembly->addComponent(comp);
        axes->push_back(
            std::make_unique<moCompRefAxis_c>(CString(L"Axis1"), mgPoint_c(0, y, 0), mgPoint_c(0.02, y, 0), comp));
        sgEntHandle ext;
        axes->back()->addExternalEntity(&sk, mgXform_c(), &ext);
        const int ps = sk.addNewPoint(mgPoint_c(0, y, 0)), pe = sk.addNewPoint(mgPoint_c(0.02, y, 0));
        sgLineHandle l(&sk, sk.addLine(ps, pe)), e(&sk, ext.getIndex());
        sk.addConstraint(sgConstraintCollinear, &l, &e);
        const int a = sk.addNewPoint(mgPoint_c(-0.1, y + 0.05, 0)), m = sk.addNewPoint(mgPoint_c(-0.05, y + 0.01, 0));
        sk.addSpline({a, m, ps});
        const int b = sk.addNewPoint(mgPoint_c(0.12, y + 0.05, 0)), n = sk.addNewPoint(mgPoint_c(0.07, y + 0.01, 0));
        sk.addSpline({pe, n, b});
        lines.push_back(l);
    }
    return lines;
}

// What No leaves: the clip lines gone, each clamp's two splines one that
// keeps its inner points (Yes would leave none); the clamps whose gap is so
// closed.
int keptShapes(sgSketch* sk, int n) {
    if (sk->count(sgEntHandle::typeSpline) != n || sk->count(sgEntHandle::typeLine) != n) return 0;
    int kept = 0;
    for (int i = 0; i < sk->slotCount(sgEntHandle::typeSpline); ++i) {
        sgSplineHandle s(sk, i);
        suDynamicArray<sgPointHandle> pts;
        if (s.isValid() && s.getPointList(&pts) > 2) ++kept;
    }
    return kept;
}

void unhookEveryClipLine(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto& h = host();
    moRouteAssembly_c* assembly = h.routeAssembly(0);
    moFabricatedRoute_c* route = assembly->getRoute();
    sgSketch* sk = route->getRouteSketch();
    std::unique_ptr<sgSketchSnapshot_c> empty(sk->takeSnapshot());
    std::vector<std::unique_ptr<moCompRefAxis_c>> axes;
    const std::vector<sgEntHandle> lines = buildClamps(*sk, assembly, n, &axes);
    std::unique_ptr<sgSketchSnapshot_c> built(sk->takeSnapshot());
    uiRouteFab_c doc(route, h.top);
    uiSelectionMan_c* sel = h.top->getSelectionMan();
    for (auto _ : state) {
        state.PauseTiming();
        built->restore();
        // The unhook logs a line per clip line: the log is emptied, not
        // left to grow over the run.
        hostLog_c::get().clear();
        sel->clear(1, 1, 1, 0, 0, 1);
        for (const sgEntHandle& l : lines) sel->submit(new uoSelSketchSegment_c(l), 1, 0);
        state.ResumeTiming();
        doc.unrouteThroughClip(0, 1, 1);
        state.PauseTiming();
        if (keptShapes(sk, n) != n) {
            state.SkipWithError("the unhook did not close each gap with one spline keeping its shape");
            break;
        }
        state.ResumeTiming();
    }
    hostLog_c::get().clear();
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["checked"] = n;
    sel->clear(1, 1, 1, 0, 0, 1);
    empty->restore();
}

// Where a spline ends on its clip line, and the direction it arrives in.
bool arrives(sgSketch* sk, int spline, const mgPoint_c& at, const mgVector_c& direction) {
    sgSplineHandle s(sk, spline);
    if (!s.isValid()) return false;
    sgPointHandle end = s.getEndPointHandle();
    mgVector_c d = s.getDirectionAtEnd(1);
    return end.getPoint().isSame(at, 1e-12) && d.length() > 0 && (d / d.length() - direction).length() <= 1e-9;
}

void flipEveryClipLine(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto& h = host();
    moFabricatedRoute_c* route = h.routeAssembly(0)->getRoute();
    sgSketch* sk = route->getRouteSketch();
    std::unique_ptr<sgSketchSnapshot_c> empty(sk->takeSnapshot());
    const harness_s harness = buildHarness(*sk, n);
    uiRouteFab_c doc(route, h.top);
    std::vector<int> answers(harness.lines.size());
    int64_t pass = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < harness.lines.size(); ++i) {
            sgLineHandle lh(sk, harness.lines[i]);
            answers[i] = doc.iFlipSplineAtClip(&lh, false);
        }
        state.PauseTiming();
        // Each spline now ends at the other end of its clip line and the
        // wire keeps the direction it arrived in (+X) through the clip: at
        // the far end the spline, read from that end, leaves along +X, so
        // it reaches it along -X; flipped back, it arrives along +X again.
        ++pass;
        bool ok = std::count(answers.begin(), answers.end(), 1) == n;
        const mgVector_c arrival = pass % 2 ? mgVector_c(-1, 0, 0) : mgVector_c(1, 0, 0);
        for (size_t i = 0; ok && i < harness.lines.size(); ++i) {
            sgLineHandle lh(sk, harness.lines[i]);
            const mgPoint_c at = pass % 2 ? lh.getLineEndPoint() : lh.getLineStartPoint();
            ok = arrives(sk, harness.splines[i], at, arrival);
        }
        if (!ok) {
            state.SkipWithError("a spline did not pass through its clip line");
            break;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["checked"] = n;
    empty->restore();
}
}  // namespace

BENCHMARK(unhookEveryClipLine)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(flipEveryClipLine)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
// The target: the time per clip line at the largest harness at most 1.5 times that at
// the smallest.
int main(int argc, char** argv) {
    return benchRatio::runWithPerItemBound(argc, argv, 1.5, "clip line");
}
