// One translation step of a fitting drag with its rollback, on a route of n
// lines along the axes (each with its axis relation) ending at a flange:
//  - fittingTranslationStepWithRollback: the step as the move tool makes
//    it outside route editing (the step's undo guard, the sketch drag of the
//    flange's route point and its checks), then the drag ending elsewhere,
//    which rolls the step back;
//  - sketchDragStepWithRollback: the sketch work alone (a snapshot, the
//    drag of the end point, its status and the snapshot restored).
// An iteration is one step: the time shown is the time per step, which
// should not grow with the sketch. After each step (untimed) the end point
// must have moved as asked and every point of the route be back in place.
#include "afx/suObList.h"
#include "app/CAmApp.h"
#include "app/qmlHost.h"
#include "bench/benchHost.h"
#include "bench/benchRatio.h"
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
#include <string>
#include <vector>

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

// The points of a sketch where they are now.
std::vector<mgPoint_c> positions(const sgSketch& sk) {
    std::vector<mgPoint_c> out;
    for (int i = 0; i < sk.slotCount(sgEntHandle::typePoint); ++i) out.push_back(sgPointHandle(&sk, i).getPoint());
    return out;
}

// Why the step fails its check, or "" when it passes: the end point moved
// as asked, and afterwards every point is back where it was.
std::string check(const sgSketch& sk, const std::vector<mgPoint_c>& before, const mgPoint_c& moved,
                  const mgPoint_c& wanted) {
    if (!moved.isSame(wanted, 1e-12)) return "the step did not move the end point";
    for (int i = 0; i < static_cast<int>(before.size()); ++i)
        if (!sgPointHandle(&sk, i).getPoint().isSame(before[static_cast<size_t>(i)], 0.0))
            return "the step was not rolled back";
    return "";
}

// The timed steps, each a function of its own so that an instruction count
// can take the step alone (callgrind --toggle-collect='*Step(*').
// The step of the move tool and the release elsewhere; the release's answer.
[[gnu::noinline]] int fittingStep(rouiFittingTranslationCustomisation_c& c, const mgXform_c& step,
                                  const mgXform_c& elsewhere, const sgPointHandle& at, mgPoint_c* moved) {
    mgXform_c proposed = step;
    c.updateDragXform(proposed);
    *moved = at.getPoint();
    return c.applyFinalXform(elsewhere);
}

// The sketch's own step under a snapshot, restored after; the drag status.
[[gnu::noinline]] int sketchStep(sgSketch& sk, const sgPointHandle& end, const mgPoint_c& target, mgPoint_c* moved) {
    std::unique_ptr<sgSketchSnapshot_c> guard(sk.takeSnapshot());
    suObList list(10);
    list.AddTail(end.clone());
    sk.setupDrag(&list, 0, 1);
    sk.doDrag3dByRay(target, mgVector_c(0, 0, 1));
    const int status = sk.cleanupDrag(1, 1, 0.0);
    *moved = end.getPoint();
    sk.endDrag();
    list.deleteAll();
    guard->restore();
    return status;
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
        const std::vector<mgPoint_c> before = positions(*sk);
        for (auto _ : state) {
            mgPoint_c moved;
            const int released = fittingStep(c, step, elsewhere, at, &moved);
            state.PauseTiming();
            // Released elsewhere than the step handed back: rolled back.
            std::string fault = released != 0 ? "the release kept the step" : check(*sk, before, moved, start * step);
            if (!fault.empty()) {
                state.SkipWithError(fault.c_str());
                break;
            }
            state.ResumeTiming();
        }
        state.counters["checked"] = n;
    }
    route->removeFitting(flange);
    delete flange;
    empty->restore();
}

void sketchDragStepWithRollback(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    sgSketch sk;
    sgPointHandle end(&sk, buildRoute(sk, n));
    const std::vector<mgPoint_c> before = positions(sk);
    const mgPoint_c target = end.getPoint() + mgVector_c(0.01, 0.02, 0.03);
    for (auto _ : state) {
        mgPoint_c moved;
        const int status = sketchStep(sk, end, target, &moved);
        state.PauseTiming();
        std::string fault = status != 0 ? "the step was refused" : check(sk, before, moved, target);
        if (!fault.empty()) {
            state.SkipWithError(fault.c_str());
            break;
        }
        state.ResumeTiming();
    }
    state.counters["checked"] = n;
}
}  // namespace

BENCHMARK(fittingTranslationStepWithRollback)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(sketchDragStepWithRollback)->Arg(100)->Arg(1000)->Arg(10000);
// The target: the time of one step at the largest sketch at most 1.5 times that at the
// smallest.
int main(int argc, char** argv) {
    return benchRatio::runWithPerItemBound(argc, argv, 1.5, "step", benchRatio::iteration_e::handlesOne);
}
