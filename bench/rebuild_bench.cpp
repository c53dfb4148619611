// A full (first) rebuild of piping routes of growing size, up to 10,001
// segments: every line gets its pipe part (a local part file) and every bend
// its library elbow. The work per segment must not grow with the route.
#include "afx/suObList.h"
#include "app/CAmApp.h"
#include "app/qmlHost.h"
#include "app/uiEnvironment.h"
#include "bench/benchHost.h"
#include "bench/benchInstructions.h"
#include "bench/benchRatio.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgSketch.h"
#include "ui/uiModelDoc.h"
#include "win/files.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {
constexpr double kBend = 0.0762;

struct rebuildHost_s : benchHost_s {
    moRouteAssembly_c* routeAsm = nullptr;
    rebuildHost_s() : benchHost_s("qmlbench", 1, 0.0762, QML_SOURCE_DIR) {
        uiEnvironment_c::get()->setBOOL(prefRoutePartsInAssemblyFolder, 1);
        routeAsm = routeAssembly(0);
    }
};

rebuildHost_s& host() {
    static rebuildHost_s h;
    return h;
}

// A filleted zig-zag of `segments` segments (lines and bends alternating).
void drawRoute(sgSketch& sk, int segments) {
    int corners = (segments - 1) / 2;
    auto permanent = [&](const mgPoint_c& p) {
        sgPointHandle h = sk.addNewPointH(p);
        h.makeSelfPermanent();
        return h.getIndex();
    };
    std::vector<mgPoint_c> c;
    for (int i = 0; i <= corners + 1; ++i) c.push_back(mgPoint_c(i, (i % 2) ? 1.0 : 0.0, 0));
    int prev = permanent(c[0]);
    for (size_t i = 1; i + 1 < c.size(); ++i) {
        mgVector_c in = (c[i] - c[i - 1]).normalised(), out = (c[i + 1] - c[i]).normalised();
        double turn = std::acos(in.dot(out));
        double t = kBend * std::tan(turn / 2);
        int a = permanent(c[i] - in * t), b = permanent(c[i] + out * t);
        sk.addLine(prev, a);
        sk.addArc(a, b, c[i] + (out - in).normalised() * (kBend / std::cos(turn / 2)), in.cross(out).normalised());
        prev = b;
    }
    sk.addLine(prev, permanent(c.back()));
}

// Takes every part the rebuild made off the route again, with its files.
void clearParts(uiRouteFab_c& doc, moFabricatedRoute_c* route) {
    suObList pipes, fittings;
    for (auto* p : route->getPipes()) pipes.AddTail(p);
    for (int i = 0; i < route->getSkConArray().GetSize(); ++i) fittings.AddTail(route->getSkConArray().GetAt(i));
    int a = 0, b = 0;
    doc.deletePipes(&pipes, nullptr, &a, &b, 0);
    doc.deleteFittings(&fittings, &a, &b, 0);
    for (const std::wstring& n : findFiles(L"C:\\plant", L"2in*.qmlprt")) DeleteFileW((L"C:\\plant\\" + n).c_str());
    hostLog_c::get().clear();
}

void BM_fullRebuild(benchmark::State& state) {
    auto& h = host();
    const int segments = static_cast<int>(state.range(0));
    moFabricatedRoute_c* route = h.routeAsm->getRoute();
    route->setRouteSketch(new sgSketch());
    moBaseRouteProperty_c* p = route->getPropertySketchMap()->getDefaultProperty();
    p->setValue(moBaseRouteProperty_c::valDiameter, 0.0603);
    p->setValue(moBaseRouteProperty_c::valBendRadius, kBend);
    p->setPartFileName(L"piping\\pipes\\pipe ASME B36.10M.qmlprt");
    p->setElbowFolder(L"piping\\elbows");
    route->setLibraryPath(L"C:\\library");
    drawRoute(*route->getRouteSketch(), segments);
    uiRouteFab_c doc(route, h.top);
    benchInstructions::counted_c counted(state);
    for (auto _ : state) {
        doc.updateFabRoute();
        counted.pauseTiming();
        // A pipe on every line and an elbow on every bend.
        const size_t pipes = route->getPipes().size(), elbows = static_cast<size_t>(route->getSkConArray().GetSize());
        clearParts(doc, route);
        if (pipes != static_cast<size_t>(segments / 2 + 1) || pipes + elbows != static_cast<size_t>(segments)) {
            state.SkipWithError("a line without its pipe or a bend without its elbow");
            break;
        }
        counted.resumeTiming();
    }
    counted.report(segments);
    state.counters["checked"] = segments;
    state.counters["per_segment"] = benchmark::Counter(
        static_cast<double>(segments), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_fullRebuild)->Arg(11)->Arg(101)->Arg(1001)->Arg(10001)->Unit(benchmark::kMillisecond);
}  // namespace

// The target: the time per segment at the largest route at most 1.5 times that at the
// smallest.
int main(int argc, char** argv) {
    return benchRatio::runWithPerItemBound(argc, argv, 1.5, "segment");
}
