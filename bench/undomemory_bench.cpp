// A route drawn line by line, each line an undo step of its own as the
// sketch tool makes it: the memory the session holds at its peak, per line,
// must not grow with the route (each step keeps what it changed, not a copy
// of the whole route). The route is drawn bare, and drawn again carrying
// what a route collects as it grows between its sketch steps: a pipe record
// on every line, an in-line fitting at every tenth corner, a junction at
// every twenty-fifth and a fixed-length record every fiftieth line. The
// bare route is drawn a third time and its whole session then undone and
// made again: each undone step goes to the redo list, which must keep what
// that step changed, not the route as the undo left it.
#include "bench/benchHost.h"
#include "bench/benchRatio.h"
#include "model/moRouteAssembly.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtFixedLengthData.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"
#include "ui/skUndoObject.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRedoList.h"
#include "ui/uiUndoStack.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <malloc.h>
#include <new>

// The heap the program holds, counted at every allocation of the process
// (the host's libraries allocate through these too).
namespace {
std::atomic<long long> g_live{0}, g_peak{0};

void counted(void* p) {
    const long long now = g_live += static_cast<long long>(malloc_usable_size(p));
    long long peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {}
}
}  // namespace

// Not inlined: the compiler would otherwise see a free() of what its
// callers took from operator new.
[[gnu::noinline]] void* operator new(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    counted(p);
    return p;
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    if (!p) return;
    g_live -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {
benchHost_s& host() {
    static benchHost_s h("qmlbench", 4, 0.0762);
    return h;
}

// Route i of the host, with an empty sketch and the undo list cleared.
moFabricatedRoute_c* freshRoute(int i) {
    moFabricatedRoute_c* route = host().routeAssembly(i)->getRoute();
    host().top->getUndoStack()->clear();
    route->setRouteSketch(new sgSketch());
    moBaseRouteProperty_c* p = route->getPropertySketchMap()->getDefaultProperty();
    p->setValue(moBaseRouteProperty_c::valDiameter, 0.0603);
    p->setValue(moBaseRouteProperty_c::valBendRadius, 0.0762);
    return route;
}

// One line from the end of the last, as the sketch tool draws it: the step
// is made before the change, the line's points and the line are made
// permanent, and the line takes the property of the line it joins.
void drawLine(uiAssemblyDoc_c* top, moFabricatedRoute_c* route, int n) {
    sgSketch* sk = route->getRouteSketch();
    top->getUndoStack()->push(new skUndoObject(top, sk, CString(L"Sketch Line"), 0, nullptr, 1));
    // A staircase climbing in turn along X, Y and Z: no two lines overlap.
    const auto corner = [](int k) { return mgPoint_c(k / 3 + (k % 3 > 0), k / 3 + (k % 3 > 1), k / 3); };
    int a = -1;
    if (!sk->pointExists(corner(n), &a, 1e-9)) a = sk->addNewPointH(corner(n)).getIndex();
    const int b = sk->addNewPointH(corner(n + 1)).getIndex();
    const int line = sk->addLine(a, b);
    sgLineHandle(sk, line).makeSelfPermanent();
    for (int p : {a, b}) sgPointHandle(sk, p).makeSelfPermanent();
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    const sgLineHandle joined(sk, line - 1);
    const moBaseRouteProperty_c* like = line > 0 ? map->getProperty(&joined) : nullptr;
    if (!like) like = map->getDefaultProperty();
    map->setProperty(sgLineHandle(sk, line), new moBaseRouteProperty_c(*like));
}

// What the route holds of line n beyond the line, once the step that drew
// it is done: the pipe a rebuild lays on it, an in-line fitting on its end
// point at every tenth line, a junction there at every twenty-fifth, and a
// fixed length on every fiftieth.
void addRecordsOfLine(moFabricatedRoute_c* route, int n) {
    sgSketch* sk = route->getRouteSketch();
    const sgLineHandle line(sk, n);
    route->addPipe(new moFabRoutePipeRef_c(route, nullptr, &line));
    if (n % 10 == 9) {
        auto* fitting = new moFabRouteInLineFittingRef_c(route, nullptr);
        fitting->setHandle(line.getEndPointHandle(), nullptr);
        fitting->passSketchLine(line);
        route->addFitting(fitting);
    }
    if (n % 50 == 49) route->addFixedLengthData(new rtFixedLengthData_c(1.0, route->unusedFixedLengthId(), 0));
    if (n % 25 == 24) route->getPropertySketchMap()->insertPermanentJunction(line.getEndPointHandle().getIndex(), L"J");
}

// `withRecords`: the route collects the records of each line drawn.
void drawLineByLine(benchmark::State& state, bool withRecords) {
    const int lines = static_cast<int>(state.range(0));
    uiAssemblyDoc_c* top = host().top;
    double perLine = 0.0;
    for (auto _ : state) {
        moFabricatedRoute_c* route = freshRoute((withRecords ? 2 : 0) + (lines >= 1000 ? 1 : 0));
        const long long before = g_live.load();
        g_peak = before;
        for (int n = 0; n < lines; ++n) {
            drawLine(top, route, n);
            if (withRecords) addRecordsOfLine(route, n);
        }
        perLine = static_cast<double>(g_peak.load() - before) / lines;
        state.PauseTiming();
        // The last step undone takes its line and the line's property away.
        sgSketch* sk = route->getRouteSketch();
        const int props = static_cast<int>(route->getPropertySketchMap()->propertiesByEntity().size());
        const int had = sk->count(sgEntHandle::typeLine);
        top->getUndoStack()->pop();
        if (sk->count(sgEntHandle::typeLine) != had - 1 || had != lines ||
            static_cast<int>(route->getPropertySketchMap()->propertiesByEntity().size()) != props - 1)
            state.SkipWithError("the last step's undo did not take its line away");
        // The undo left a redo step holding the route as it was: it goes
        // too, or the next run would count its freeing against its own.
        top->getUndoStack()->clear();
        top->getRedoList()->clear();
        state.ResumeTiming();
    }
    state.counters["peak_bytes_per_line"] = perLine;
    state.counters["lines"] = lines;
}

// The bare route drawn, every step undone and every step made again; the
// peak is that of the whole session.
void BM_drawThenUndoAndRedoAll(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    uiAssemblyDoc_c* top = host().top;
    double perLine = 0.0;
    for (auto _ : state) {
        moFabricatedRoute_c* route = freshRoute(lines >= 1000 ? 1 : 0);
        const long long before = g_live.load();
        g_peak = before;
        for (int n = 0; n < lines; ++n) drawLine(top, route, n);
        sgSketch* sk = route->getRouteSketch();
        for (int n = 0; n < lines; ++n) top->getUndoStack()->pop();
        const bool allUndone = sk->count(sgEntHandle::typeLine) == 0 && top->getRedoList()->size() == lines;
        for (int n = 0; n < lines; ++n) top->getRedoList()->pop();
        const bool allRedone = sk->count(sgEntHandle::typeLine) == lines && top->getRedoList()->size() == 0 &&
                               static_cast<int>(route->getPropertySketchMap()->propertiesByEntity().size()) == lines;
        perLine = static_cast<double>(g_peak.load() - before) / lines;
        state.PauseTiming();
        if (!allUndone) state.SkipWithError("undoing every step did not take every line away");
        else if (!allRedone) state.SkipWithError("redoing every step did not bring every line and property back");
        top->getUndoStack()->clear();
        top->getRedoList()->clear();
        state.ResumeTiming();
    }
    state.counters["peak_bytes_per_line"] = perLine;
    state.counters["lines"] = lines;
}

void BM_drawLineByLine(benchmark::State& state) {
    drawLineByLine(state, false);
}
void BM_drawLineByLineCollectingRecords(benchmark::State& state) {
    drawLineByLine(state, true);
}
}  // namespace

BENCHMARK(BM_drawLineByLine)->Arg(200)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_drawLineByLineCollectingRecords)->Arg(200)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_drawThenUndoAndRedoAll)->Arg(200)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The target: the peak memory per line at 2,000 lines at most 1.5 times that
// at 200.
int main(int argc, char** argv) {
    return benchRatio::runWithCounterBound(argc, argv, "peak_bytes_per_line", 1.5, "bytes per line");
}
