// Checking a spool of a straight run of growing size: route lines joined
// by a fitting at each point, every line and fitting in the spool. The work
// per segment must not grow with the spool.
#include "app/CAmApp.h"
#include "app/qmlHost.h"
#include "bench/benchHost.h"
#include "bench/benchRatio.h"
#include "fabrication/uiCreateOrEditSpoolCmd.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutingSpoolFolder.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertyMapSerial.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/utStatus.h"
#include "ui/uiModelDoc.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct spoolRoute_s {
    moRouteAssembly_c* assembly = nullptr;
    std::vector<moBaseRouteProperty_c*> segments;
    std::vector<moComponent_c*> fittings;
};

struct spoolHost_s : benchHost_s {
    std::vector<spoolRoute_s> routes;
    spoolHost_s() : benchHost_s("qmlspoolbench", 2, 0.0762) {
        for (int i = 0; i < 2; ++i) routes.push_back({routeAssembly(i), {}, {}});
    }
};

spoolHost_s& host() {
    static spoolHost_s h;
    return h;
}

void buildRun(spoolRoute_s& r, int segments) {
    moFabricatedRoute_c* route = r.assembly->getRoute();
    route->setRouteSketch(new sgSketch());
    sgSketch& sk = *route->getRouteSketch();
    std::vector<int> pts;
    for (int i = 0; i <= segments; ++i) {
        sgPointHandle p = sk.addNewPointH(mgPoint_c(i * 1.0, 0, 0));
        p.makeSelfPermanent();
        pts.push_back(p.getIndex());
        auto* comp = new moComponent_c(CString(L"F" + std::to_wstring(i)), L"F.qmlprt");
        comp->setModel(new moModel_c(moModel_c::kindPart));
        r.assembly->addComponent(comp);
        auto* f = new moFabRouteFittingRef_c(route, comp);
        f->setHandle(new sgPointHandle(&sk, p.getIndex()));
        route->addFitting(f);
        r.fittings.push_back(comp);
    }
    for (int i = 0; i < segments; ++i) {
        const int l = sk.addLine(pts[i], pts[i + 1]);
        auto* prop = new moBaseRouteProperty_c();
        prop->setValue(moBaseRouteProperty_c::valDiameter, 0.0603);
        route->getPropertySketchMap()->setProperty(sgEntHandle::typeLine, l, prop);
        r.segments.push_back(prop);
    }
}

void BM_isValidDataForSpool(benchmark::State& state) {
    auto& h = host();
    const int segments = static_cast<int>(state.range(0));
    spoolRoute_s& r = h.routes.at(segments <= 100 ? 0 : 1);
    if (r.segments.empty()) buildRun(r, segments);
    h.top->setEditTargetModel(r.assembly);
    uiCreateOrEditSpoolCmd_c cmd(h.top);
    for (auto* s : r.segments) cmd.addRouteSegment(s);
    for (auto* c : r.fittings) cmd.addSpoolComponents(c);
    cmd.setSpoolName(L"S-1");
    for (auto _ : state) {
        utStatus_c status;
        const int valid = cmd.isValidDataForSpool(&status);
        state.PauseTiming();
        // The run of n segments, each joined to the next by a fitting of the
        // spool, is a valid spool.
        if (!valid) {
            state.SkipWithError("refused");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["checked"] = segments;
    state.counters["per_segment"] = benchmark::Counter(
        static_cast<double>(segments), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_isValidDataForSpool)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Filing a spool's segments in its folder: each segment is referred to by
// its map and id, so each needs the map that holds its property, among all
// the maps of the session (both runs' live at every size).
void BM_fileSpoolSegments(benchmark::State& state) {
    auto& h = host();
    const int segments = static_cast<int>(state.range(0));
    const int sizes[] = {100, 1000};
    for (int i = 0; i < 2; ++i)
        if (h.routes[i].segments.empty()) buildRun(h.routes[i], sizes[i]);
    const spoolRoute_s& r = h.routes.at(segments <= 100 ? 0 : 1);
    moRoutingSpoolFolder_c folder(CString(L"S-1"));
    for (auto _ : state) {
        folder.setSegments(r.segments);
        state.PauseTiming();
        // Every segment filed once, by the map of its own route.
        const moPropertySketchMap_c* map = r.assembly->getRoute()->getPropertySketchMap();
        if (folder.getSegmentRefs().size() != r.segments.size() ||
            folder.getSegmentRefs().front().map != moPropertyMapSerial(map)) {
            state.SkipWithError("a segment was not filed, or filed by another map");
            break;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * segments);
}
BENCHMARK(BM_fileSpoolSegments)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
}  // namespace

// The target: the time per segment at the largest spool at most 1.5 times that at the
// smallest.
int main(int argc, char** argv) {
    return benchRatio::runWithPerItemBound(argc, argv, 1.5, "segment");
}
