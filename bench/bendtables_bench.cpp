// The first write of the bend tables of tube routes of growing size: each
// timed run writes into a folder of its own, so that every file is new. The
// work per tube must not grow with the route: at 3,000 tubes at most 1.5
// times that at 100 (the exit code says whether it did), by instructions per
// tube where the machine counts instructions, else by time per tube.
#include "app/CAmApp.h"
#include "app/qmlHost.h"
#include "app/uiEnvironment.h"
#include "bench/benchHost.h"
#include "bench/benchInstructions.h"
#include "bench/benchRatio.h"
#include "fabrication/uiBendTableWriter.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiModelDoc.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kSizes[] = {100, 300, 1000, 3000};

struct tableHost_s : benchHost_s {
    std::vector<std::unique_ptr<uiRouteFab_c>> docs;
    int runs = 0;
    tableHost_s() : benchHost_s("qmlbendtablebench", 4, 0.0762) {
        for (int i = 0; i < 4; ++i) docs.push_back(std::make_unique<uiRouteFab_c>(routeAssembly(i)->getRoute(), top));
        fs::create_directories(fs::path(root) / "plant" / "out");
    }
};

tableHost_s& host() {
    static tableHost_s h;
    return h;
}

// Tubes side by side, each a line, a bend of radius 0.05 and a line.
void buildTubes(moRouteAssembly_c* routeAsm, int tubes) {
    moFabricatedRoute_c* route = routeAsm->getRoute();
    route->setRouteSketch(new sgSketch());
    sgSketch& sk = *route->getRouteSketch();
    auto point = [&](double x, double y, double z) {
        sgPointHandle p = sk.addNewPointH(mgPoint_c(x, y, z));
        p.makeSelfPermanent();
        return p.getIndex();
    };
    for (int i = 0; i < tubes; ++i) {
        const double z = i * 0.1;
        const int a = point(0, 0, z), b = point(0.25, 0, z), c = point(0.3, 0.05, z), d = point(0.3, 0.4, z);
        std::vector<sgEntHandle> segs;
        segs.emplace_back(&sk, sk.addLine(a, b), sgEntHandle::typeLine);
        segs.emplace_back(&sk, sk.addArc(b, c, mgPoint_c(0.25, 0.05, z), mgVector_c(0, 0, 1)), sgEntHandle::typeArc);
        segs.emplace_back(&sk, sk.addLine(c, d), sgEntHandle::typeLine);
        auto* tube = new moFabRouteTubeRef_c(route, nullptr, segs);
        const std::wstring name = L"Tube" + std::to_wstring(i + 1);
        auto* comp = new moComponent_c(CString(name + L"-1"), CString(L"C:\\plant\\tubes\\" + name + L".qmlprt"));
        auto* part = new moModel_c(moModel_c::kindPart);
        part->setPathName(comp->file());
        comp->setModel(part);
        routeAsm->addComponent(comp);
        tube->setComponent(comp);
        route->addTube(tube);
    }
}

void BM_firstWriteOfBendTables(benchmark::State& state) {
    auto& h = host();
    const int tubes = static_cast<int>(state.range(0));
    size_t which = 0;
    while (kSizes[which] != tubes) ++which;
    moRouteAssembly_c* routeAsm = h.routeAssembly(static_cast<int>(which));
    if (routeAsm->getRoute()->getTubes().empty()) buildTubes(routeAsm, tubes);
    uiEnvironment_c::get()->setInt(prefBendTableOptions, 0);
    benchInstructions::counted_c counted(state);
    for (auto _ : state) {
        // A new folder each run: the first write of every file.
        const std::string run = "tables" + std::to_string(++h.runs);
        long status = -1;
        {
            uiBendTableWriter_c writer(h.docs[which].get(), CString(L"C:\\plant\\out\\" + fromUtf8(run) + L".txt"), 1,
                                       &status);
        }
        counted.pauseTiming();
        size_t files = 0;
        const fs::path folder = fs::path(h.root) / "plant" / "out" / run;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec)) files += e.path().extension() == ".txt" ? 1 : 0;
        if (status != 0 || files != static_cast<size_t>(tubes)) state.SkipWithError("bend tables not written");
        fs::remove_all(folder, ec);
        counted.resumeTiming();
    }
    counted.report(tubes);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tubes));
    state.counters["checked"] = tubes;
    state.counters["per_tube"] = benchmark::Counter(
        static_cast<double>(tubes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_firstWriteOfBendTables)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    return benchRatio::runWithPerItemBound(argc, argv, 1.5, "tube");
}
