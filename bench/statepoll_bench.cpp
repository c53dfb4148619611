// One poll of every command state method, as the host makes it when it
// refreshes its menus and toolbars, in assemblies of growing size (the
// host refuses the one of 10,000 routes, which BM_refusedPlant checks) with a
// route sketch in edit: a poll reads the route-type cache and the edited
// route, never the whole assembly, so its cost must not grow with it.
#include "addin/routingCallbackNames.h"
#include "app/CAmApp.h"
#include "app/hostApplication.h"
#include "app/qmlHost.h"
#include "bench/benchRatio.h"
#include "com/variant.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"
#include "ui/uiModelDoc.h"
#include "ui/uoSketch.h"
#include "win/files.h"
#include "win/messageQueue.h"

#include <algorithm>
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
        qmlHost_c::get().loadAddin(L"qmlrtadd");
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
    // Opens the plant of n routes once; null with the reader's reason when
    // the host refuses it.
    uiModelDoc_c* plant(int n, std::string* why) {
        auto known = plants.find(n);
        if (known != plants.end()) return known->second;
        writePlant(n);
        const std::wstring path = L"C:\\plant\\plant" + std::to_wstring(n) + L".qmlasm";
        const int from = static_cast<int>(hostLog_c::get().lines().size());
        uiModelDoc_c* doc = am_GetApp()->openDocument(CString(path.c_str()));
        messageQueue_c::get().pumpAll();
        if (!doc) {
            const std::vector<std::string>& log = hostLog_c::get().lines();
            for (size_t i = static_cast<size_t>(from); i < log.size(); ++i)
                if (log[i].rfind("document not opened", 0) == 0) *why = log[i];
            if (why->empty()) *why = "the plant was not opened";
            return nullptr;
        }
        return plants[n] = doc;
    }
    // Makes the plant the active document with its first route's sketch in edit.
    void activate(uiModelDoc_c* doc) {
        am_GetApp()->activateDocument(doc);
        moComponent_c* comp = doc->getModel()->getComponents().front();
        auto* route = static_cast<moRouteAssembly_c*>(comp->getModel(1));
        doc->setEditTargetModel(route);
        doc->setSketchInProgress(new uoSketch(doc, comp, route->getRoute()->getRouteSketch()));
        messageQueue_c::get().pumpAll();
    }
};

// Made on the first run and ended by main when the runs are over: the host
// is shut down while every static of the session still stands, not from a
// static destructor after those made later than it are gone.
pollHost_s* g_host = nullptr;

pollHost_s& host() {
    if (!g_host) g_host = new pollHost_s();
    return *g_host;
}

// The route kinds of a plant's components, in order.
std::vector<int> routeKinds(uiModelDoc_c* doc) {
    std::vector<int> kinds;
    for (moComponent_c* c : doc->getModel()->getComponents()) {
        auto* ra = static_cast<moRouteAssembly_c*>(c->getModel(1));
        kinds.push_back(ra && ra->getRoute() ? ra->getRoute()->getRouteType(0) : -1);
    }
    return kinds;
}

void BM_pollEveryStateMethod(benchmark::State& state) {
    pollHost_s& h = host();
    const int n = static_cast<int>(state.range(0));
    std::string why;
    uiModelDoc_c* doc = h.plant(n, &why);
    if (!doc) {
        state.SkipWithError(why.c_str());
        return;
    }
    h.activate(doc);
    hostApplication_c* app = am_GetApp()->hostApplication();
    // The first poll's answers: every later poll must give the same.
    const std::vector<int> kinds = routeKinds(doc);
    std::vector<long> first;
    for (const std::wstring& m : h.stateMethods) {
        CComVariant r;
        app->callAddin(m.c_str(), &r);
        first.push_back(r.vt == VT_I4 ? r.lVal : -1);
    }
    std::vector<long> answers(first.size());
    for (auto _ : state) {
        for (size_t i = 0; i < h.stateMethods.size(); ++i) {
            CComVariant r;
            app->callAddin(h.stateMethods[i].c_str(), &r);
            answers[i] = r.vt == VT_I4 ? r.lVal : -1;
        }
        state.PauseTiming();
        hostLog_c::get().clear();
        // A poll answers every method as before and leaves each of the n
        // routes of the plant as it was.
        if (answers != first) {
            state.SkipWithError("a state method answered otherwise");
            break;
        }
        if (routeKinds(doc) != kinds) {
            state.SkipWithError("the poll changed a route of the plant");
            break;
        }
        state.ResumeTiming();
    }
    if (std::count_if(first.begin(), first.end(), [](long v) { return v > 0; }) == 0)
        state.SkipWithError("no command was enabled");
    state.counters["checked"] = static_cast<double>(kinds.size());
    state.counters["routes"] = n;
    state.counters["methods"] = static_cast<double>(h.stateMethods.size());
}
}  // namespace

// The plant of 10,000 routes is beyond what the reader takes: each open of
// it is refused, with the reader's reason in the log, and opens nothing.
void BM_refusedPlant(benchmark::State& state) {
    pollHost_s& h = host();
    const int n = static_cast<int>(state.range(0));
    h.writePlant(n);
    const std::wstring path = L"C:\\plant\\plant" + std::to_wstring(n) + L".qmlasm";
    const size_t open = am_GetApp()->documents().size();
    for (auto _ : state) {
        uiModelDoc_c* doc = am_GetApp()->openDocument(CString(path.c_str()));
        state.PauseTiming();
        messageQueue_c::get().pumpAll();
        const std::vector<std::string>& log = hostLog_c::get().lines();
        const bool said = std::any_of(log.begin(), log.end(),
                                      [](const std::string& l) { return l.rfind("document not opened", 0) == 0; });
        hostLog_c::get().clear();
        if (doc || !said || am_GetApp()->documents().size() != open) {
            state.SkipWithError("the plant of 10,000 routes was not refused with its reason");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["routes"] = n;
}

BENCHMARK(BM_pollEveryStateMethod)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_refusedPlant)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
// The target: one poll in the largest plant the host opens at most 1.5 times one in
// the smallest.
int main(int argc, char** argv) {
    const int code = benchRatio::runWithPerItemBound(argc, argv, 1.5, "poll", benchRatio::iteration_e::handlesOne);
    delete g_host;
    return code;
}
