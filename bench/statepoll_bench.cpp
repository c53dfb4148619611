// One poll of every command state method, as the host makes it when it
// refreshes its menus and toolbars, in assemblies of growing size with a
// route sketch in edit: a poll reads the route-type cache and the edited
// route, never the whole assembly, so its cost must not grow with it.
#include "addin/routingCallbackNames.h"
#include "app/CAmApp.h"
#include "app/hostApplication.h"
#include "app/qmlHost.h"
#include "com/variant.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"
#include "ui/uiModelDoc.h"
#include "ui/uoSketch.h"
#include "win/files.h"
#include "win/messageQueue.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;

// The host, started once for the whole run, with an assembly per size.
struct pollHost_s {
    std::string root;
    std::map<int, uiModelDoc_c*> plants;
    std::vector<std::wstring> stateMethods;

    pollHost_s() {
        root = (fs::temp_directory_path() / ("statepoll-" + std::to_string(getpid()))).string();
        fs::create_directories(root + "/plant");
        // Route sub-assemblies of the four kinds.
        for (int kind : {2, 1, 6, 9})
            std::ofstream(root + "/plant/route" + std::to_string(kind) + ".qmlasm")
                << R"({"type":"assembly","routeAssembly":true,"routeType":)" << kind << "}";
        hostOptions_s o;
        o.root = root;
        qmlHost_c::get().start(o);
        for (int n : {10, 100, 1000}) writePlant(n);
        qmlHost_c::get().loadAddin(L"qmlrtadd");
        for (int n : {10, 100, 1000})
            plants[n] =
                am_GetApp()->openDocument(CString((L"C:\\plant\\plant" + std::to_wstring(n) + L".qmlasm").c_str()));
        messageQueue_c::get().pumpAll();
        for (const routingCallbackName_s& e : g_routingCallbackNames) {
            std::wstring names(e.names);
            stateMethods.push_back(names.substr(names.rfind(L'@') + 1));
        }
    }
    ~pollHost_s() {
        qmlHost_c::get().shutdown();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void writePlant(int n) {
        std::ofstream f(root + "/plant/plant" + std::to_string(n) + ".qmlasm");
        f << R"({"type":"assembly","components":[)";
        static const int kinds[] = {2, 1, 6, 9};
        for (int i = 0; i < n; ++i)
            f << (i ? "," : "") << R"({"name":"route)" << i << R"(","file":"route)" << kinds[i % 4] << R"(.qmlasm"})";
        f << "]}";
    }
    // Makes the plant the active document with its first route's sketch in edit.
    uiModelDoc_c* activate(int n) {
        uiModelDoc_c* doc = plants[n];
        am_GetApp()->activateDocument(doc);
        moComponent_c* comp = doc->getModel()->getComponents().front();
        auto* route = static_cast<moRouteAssembly_c*>(comp->getModel(1));
        doc->setEditTargetModel(route);
        doc->setSketchInProgress(new uoSketch(doc, comp, route->getRoute()->getRouteSketch()));
        messageQueue_c::get().pumpAll();
        return doc;
    }
};

pollHost_s& host() {
    static pollHost_s h;
    return h;
}

void BM_pollEveryStateMethod(benchmark::State& state) {
    pollHost_s& h = host();
    h.activate(static_cast<int>(state.range(0)));
    hostApplication_c* app = am_GetApp()->hostApplication();
    int enabled = 0;
    for (auto _ : state) {
        for (const std::wstring& m : h.stateMethods) {
            CComVariant r;
            app->callAddin(m.c_str(), &r);
            enabled += r.vt == VT_I4 && r.lVal ? 1 : 0;
        }
        state.PauseTiming();
        hostLog_c::get().clear();
        state.ResumeTiming();
    }
    if (enabled == 0) state.SkipWithError("no command was enabled");
    state.counters["routes"] = static_cast<double>(state.range(0));
    state.counters["methods"] = static_cast<double>(h.stateMethods.size());
}
}  // namespace

BENCHMARK(BM_pollEveryStateMethod)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
