// Writing the piping component file of straight runs of growing size:
// pipes and in-line valves alternating, each valve with its two ports on
// the route lines beside it. The work per component must not grow with the
// route.
#include "app/CAmApp.h"
#include "app/qmlHost.h"
#include "bench/benchHost.h"
#include "fabrication/uiPcfWriter.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutePoint.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiModelDoc.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct pcfHost_s : benchHost_s {
    std::vector<moRouteAssembly_c*> routes;
    pcfHost_s() : benchHost_s("qmlpcfbench", 3, 0.0762) {
        for (int i = 0; i < 3; ++i) routes.push_back(routeAssembly(i));
    }
};

pcfHost_s& host() {
    static pcfHost_s h;
    return h;
}

moComponent_c* newPart(moRouteAssembly_c* assembly, const std::wstring& name, const wchar_t* skey, const wchar_t* bom) {
    auto* comp = new moComponent_c(CString(name), CString(name + L".qmlprt"));
    auto* model = new moModel_c(moModel_c::kindPart);
    if (skey) model->setCustomProperty(L"IsogenSkey", skey);
    model->setCustomProperty(L"IsogenBom", bom);
    comp->setModel(model);
    assembly->addComponent(comp);
    return comp;
}

// A straight run of `components` parts: a pipe on each route line, a valve
// between each two lines. One metre per pipe and valve.
void buildRun(moRouteAssembly_c* routeAsm, int components) {
    moFabricatedRoute_c* route = routeAsm->getRoute();
    route->setRouteSketch(new sgSketch());
    route->getPropertySketchMap()->getDefaultProperty()->setValue(moBaseRouteProperty_c::valDiameter, 0.0603);
    sgSketch& sk = *route->getRouteSketch();
    auto permanent = [&](double x) {
        sgPointHandle p = sk.addNewPointH(mgPoint_c(x, 0, 0));
        p.makeSelfPermanent();
        return p.getIndex();
    };
    for (int i = 0; i < components / 2; ++i) {
        const double x = i * 1.0;
        sgLineHandle l(&sk, sk.addLine(permanent(x), permanent(x + 0.8)));
        auto* pipe = new moFabRoutePipeRef_c(route, newPart(routeAsm, L"Pipe" + std::to_wstring(i), nullptr, L"P"), &l);
        int changed = 0;
        pipe->update(nullptr, &changed, 0, 0, 0, 0);
        route->addPipe(pipe);
        moComponent_c* valve = newPart(routeAsm, L"Valve" + std::to_wstring(i), L"VTFL", L"GATE-2");
        moModel_c* m = valve->getModel(0);
        m->addConnectionPoint(
            new moConnectionPoint_c(L"CPoint1", mgPoint_c(x + 0.8, 0, 0), mgUnitVector_c(-1, 0, 0), 0.0603, 2));
        m->addConnectionPoint(
            new moConnectionPoint_c(L"CPoint2", mgPoint_c(x + 1.0, 0, 0), mgUnitVector_c(1, 0, 0), 0.0603, 2));
        m->addRoutePoint(new moRoutePoint_c(L"RoutePoint1", mgPoint_c(x + 0.9, 0, 0)));
        route->addFitting(new moFabRouteFittingRef_c(route, valve));
    }
}

void BM_writePcf(benchmark::State& state) {
    auto& h = host();
    const int components = static_cast<int>(state.range(0));
    // One route per size, built on the size's first run.
    const size_t which = components <= 100 ? 0 : components <= 1000 ? 1 : 2;
    moRouteAssembly_c* routeAsm = h.routes.at(which);
    if (routeAsm->getRoute()->getPipes().empty()) buildRun(routeAsm, components);
    pcfRouteSource_s source;
    source.route = routeAsm->getRoute();
    source.routeAssembly = routeAsm;
    source.routeName = L"Route1";
    source.topPath = L"C:\\plant\\top.qmlasm";
    double bytes = 0.0;
    for (auto _ : state) {
        long status = -1;
        uiPcfWriter_c writer(source, L"C:\\plant\\out\\line.pcf", L"Millimeters", &status);
        if (status != 0) state.SkipWithError("not written");
        state.PauseTiming();
        bytes = static_cast<double>(fs::file_size(fs::path(h.root) / "plant" / "out" / "Route1.pcf"));
        state.ResumeTiming();
    }
    state.counters["per_component"] = benchmark::Counter(
        static_cast<double>(components), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["bytes_per_second"] = benchmark::Counter(bytes, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file_bytes"] = bytes;
}
BENCHMARK(BM_writePcf)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The anchor: the same file's lines written again with a plain formatted
// write (one fprintf a line, CR LF line ends), into a file beside it. The
// writer should keep at least half this speed.
void BM_plainFormattedWrite(benchmark::State& state) {
    auto& h = host();
    const int components = static_cast<int>(state.range(0));
    const size_t which = components <= 100 ? 0 : components <= 1000 ? 1 : 2;
    moRouteAssembly_c* routeAsm = h.routes.at(which);
    if (routeAsm->getRoute()->getPipes().empty()) buildRun(routeAsm, components);
    const fs::path written = fs::path(h.root) / "plant" / "out" / "Route1.pcf";
    {
        pcfRouteSource_s source;
        source.route = routeAsm->getRoute();
        source.routeAssembly = routeAsm;
        source.routeName = L"Route1";
        source.topPath = L"C:\\plant\\top.qmlasm";
        long status = -1;
        uiPcfWriter_c writer(source, L"C:\\plant\\out\\line.pcf", L"Millimeters", &status);
    }
    std::vector<std::string> lines;
    {
        std::ifstream in(written, std::ios::binary);
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            lines.push_back(l);
        }
    }
    const fs::path plain = fs::path(h.root) / "plant" / "out" / "plain.pcf";
    double bytes = 0.0;
    for (auto _ : state) {
        FILE* f = std::fopen(plain.c_str(), "wb");
        if (!f) {
            state.SkipWithError("not written");
            break;
        }
        for (const std::string& l : lines) std::fprintf(f, "%s\r\n", l.c_str());
        std::fclose(f);
        state.PauseTiming();
        bytes = static_cast<double>(fs::file_size(plain));
        state.ResumeTiming();
    }
    state.counters["bytes_per_second"] = benchmark::Counter(bytes, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file_bytes"] = bytes;
}
BENCHMARK(BM_plainFormattedWrite)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
