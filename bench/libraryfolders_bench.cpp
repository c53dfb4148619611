// The folder search of the design-library commands over libraries of 100,
// 1,000 and 10,000 folders, all in one folder or ten to a level, the wanted
// folder the last one the search reaches. The time per folder must not grow
// with the library (the host's case-insensitive path lookup included).
#include "afx/CString.h"
#include "commandmap/qmlRoutingUIMap.h"
#include "win/files.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string name(int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "f%05d", i);
    return buf;
}

// Makes a library of n folders under root/<tag>; answers its Windows path.
std::wstring library(const std::string& root, int n, bool nested) {
    const std::string tag = (nested ? "nested" : "flat") + std::to_string(n);
    fs::path base = fs::path(root) / tag;
    if (!fs::exists(base)) {
        fs::create_directories(base);
        if (!nested) {
            for (int i = 0; i + 1 < n; ++i) fs::create_directory(base / name(i));
            fs::create_directory(base / "zwanted");
        } else {
            // Breadth first, ten to a level; the wanted folder is the last
            // child of the last folder, so depth first reaches it last.
            std::vector<fs::path> made{base};
            size_t parent = 0;
            for (int i = 0; i + 1 < n; ++i) {
                if (i > 0 && i % 10 == 0) ++parent;
                made.push_back(made[parent] / name(i));
                fs::create_directory(made.back());
            }
            fs::create_directory(made.back() / "zwanted");
        }
    }
    return L"C:\\" + std::wstring(tag.begin(), tag.end()) + L"\\";
}

struct root_s {
    std::string path;
    root_s() {
        std::string tmpl = (fs::temp_directory_path() / "qmlfolderbench-XXXXXX").string();
        path = mkdtemp(tmpl.data());
        winFiles_c::get().setRoot(path);
    }
    ~root_s() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

root_s& root() {
    static root_s r;
    return r;
}

void search(benchmark::State& state, bool nested) {
    const int n = static_cast<int>(state.range(0));
    const CString lib(library(root().path, n, nested));
    for (auto _ : state) {
        CString wanted(L"ZWANTED");
        int missing = qmlRoutingUIMap_c::findSubfolderByName(lib, &wanted);
        if (missing) state.SkipWithError("the wanted folder was not found");
        benchmark::DoNotOptimize(wanted);
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["us_per_folder"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FolderSearchFlat(benchmark::State& state) {
    search(state, false);
}
void BM_FolderSearchTenToALevel(benchmark::State& state) {
    search(state, true);
}

}  // namespace

BENCHMARK(BM_FolderSearchFlat)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FolderSearchTenToALevel)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
