// The folder search of the design-library commands over libraries of 100,
// 1,000 and 10,000 folders, all in one folder or ten to a level, the wanted
// folder the last one the search reaches. The time per folder must not grow
// with the library (the host's case-insensitive path lookup included).
#include "afx/CString.h"
#include "bench/benchRatio.h"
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

// A library of n folders under root/<tag>: its Windows path and that of
// the wanted folder in it, as the search answers it.
struct library_s {
    std::wstring path, wanted;
};

std::wstring windowsPath(const fs::path& relative) {
    std::wstring out = L"C:\\";
    for (const fs::path& part : relative) out += part.wstring() + L"\\";
    return out;
}

library_s library(const std::string& root, int n, bool nested) {
    const std::string tag = (nested ? "nested" : "flat") + std::to_string(n);
    fs::path base = fs::path(root) / tag;
    fs::path wanted = fs::path(tag) / "zwanted";
    if (nested) {
        // Breadth first, ten to a level; the wanted folder is the last
        // child of the last folder, so depth first reaches it last.
        std::vector<fs::path> made{base};
        size_t parent = 0;
        for (int i = 0; i + 1 < n; ++i) {
            if (i > 0 && i % 10 == 0) ++parent;
            made.push_back(made[parent] / name(i));
        }
        wanted = fs::relative(made.back() / "zwanted", root);
        if (!fs::exists(base))
            for (const fs::path& p : made) fs::create_directories(p);
    } else if (!fs::exists(base)) {
        fs::create_directories(base);
        for (int i = 0; i + 1 < n; ++i) fs::create_directory(base / name(i));
    }
    fs::create_directories(fs::path(root) / wanted);
    return {windowsPath(tag), windowsPath(wanted)};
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
    const library_s lib = library(root().path, n, nested);
    const CString folder(lib.path);
    for (auto _ : state) {
        CString wanted(L"ZWANTED");
        int missing = qmlRoutingUIMap_c::findSubfolderByName(folder, &wanted);
        state.PauseTiming();
        // The one folder of that name, wherever the n folders put it.
        if (missing || wanted.str() != lib.wanted) {
            state.SkipWithError("the search did not answer the wanted folder");
            break;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["checked"] = n;
    // Seconds per folder searched (shown with its prefix, as "40us").
    state.counters["s_per_folder"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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
// The target: the time per folder at the largest size at most 1.5 times that at the
// smallest.
int main(int argc, char** argv) {
    return benchRatio::runWithPerItemBound(argc, argv, 1.5, "folder");
}
