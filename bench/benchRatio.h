#pragma once
// A speed target of the form "the time per item at the largest size at most
// BOUND times that at the smallest": the program's benchmarks are run as
// usual, then each family's time per item (from its items processed) at its
// largest and smallest size is printed with their ratio. The answer is the
// program's exit code: 1 when a run failed or a family missed the bound.
// A target of the form "at least FRACTION of an anchor's speed" compares a
// counter of two families size by size (runWithRateAgainstAnchor).
// Where the runs compared carry the instruction counters of
// benchInstructions.h, both compare by instructions and print the time
// figures beside; elsewhere they compare by time and say so.
#include "bench/benchInstructions.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace benchRatio {
class perItemReporter_c : public benchmark::ConsoleReporter {
public:
    // Family -> size -> seconds per item.
    std::map<std::string, std::map<long, double>> perItem;
    // The counter named by `rateCounter`: family -> size -> its value.
    std::string rateCounter;
    std::map<std::string, std::map<long, double>> rates;
    // Every counter of the run that stands for the size: family -> size ->
    // counter -> value.
    std::map<std::string, std::map<long, std::map<std::string, double>>> counters;
    // Why a comparison fell back to time.
    static constexpr const char* kNoCounter = "no instruction counter on these runs";
    // The value of `counter` in the run of `family` at `size`, or 0.
    double counterOf(const std::string& family, long size, const char* counter) const {
        auto f = counters.find(family);
        if (f == counters.end()) return 0.0;
        auto s = f->second.find(size);
        if (s == f->second.end()) return 0.0;
        auto c = s->second.find(counter);
        return c == s->second.end() ? 0.0 : c->second;
    }
    // The amount a run handles per instruction (its counter `amount` over
    // its instructions per iteration), or 0 when it has no instruction count.
    double amountPerInstruction(const std::string& family, long size, const char* amount) const {
        const double instructions = counterOf(family, size, benchInstructions::kPerIteration);
        return instructions > 0.0 ? counterOf(family, size, amount) / instructions : 0.0;
    }
    // Prints the per-item comparison by instructions, with the ratio of
    // times (`timeRatio`) beside, and sets `kept`; false, printing nothing,
    // when either size has no instruction count.
    bool perItemByInstructions(const std::string& family, long small, long large, double timeRatio, double bound,
                               const char* item, bool& kept) const {
        const double atSmall = counterOf(family, small, benchInstructions::kPerItem);
        const double atLarge = counterOf(family, large, benchInstructions::kPerItem);
        if (!(atSmall > 0.0) || !(atLarge > 0.0)) return false;
        const double ratio = atLarge / atSmall;
        kept = ratio <= bound;
        std::printf(
            "%s: %.0f instructions per %s at %ld, %.0f at %ld: ratio %.2f, %s %.2f (by instructions; by time the "
            "ratio is %.2f)\n",
            family.c_str(), atLarge, item, large, atSmall, small, ratio, kept ? "within" : "MISSES", bound, timeRatio);
        return true;
    }
    bool failed = false;
    // Family and size whose figures come from a median aggregate.
    std::set<std::pair<std::string, long>> fromMedian;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            failed = failed || r.error_occurred;
            if (r.error_occurred) continue;
            // With repetitions the median stands for the size; a single run
            // (no aggregates) stands for itself. An aggregates-only report
            // has no single runs at all, so the median must be taken then.
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type != Run::RT_Iteration && !median) continue;
            const std::string& family = r.run_name.function_name;
            const long size = std::strtol(r.run_name.args.c_str(), nullptr, 10);
            if (!median && fromMedian.count({family, size})) continue;
            if (median) fromMedian.insert({family, size});
            for (const auto& [name, c] : r.counters) counters[family][size][name] = c.value;
            if (auto c = r.counters.find(rateCounter); !rateCounter.empty() && c != r.counters.end())
                rates[family][size] = c->second.value;
            auto it = r.counters.find("items_per_second");
            if (it == r.counters.end() || !(it->second.value > 0.0)) continue;
            perItem[family][size] = 1.0 / it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// The command line with the flags that make a comparison of sizes hold
// under a changing machine load, each added unless the line names it: every
// size measured `repetitions` times, the runs of all sizes shuffled among
// each other (so a spell of load falls on every size alike), and only each
// size's aggregates reported (the reporter takes the median). `store` keeps
// the added texts alive; the answer ends with a null like argv.
inline std::vector<char*> withInterleavedRepetitions(int argc, char** argv, int repetitions,
                                                     std::vector<std::string>& store) {
    std::vector<char*> out(argv, argv + argc);
    const std::string wanted[] = {"--benchmark_repetitions=" + std::to_string(repetitions),
                                  "--benchmark_enable_random_interleaving=true",
                                  "--benchmark_report_aggregates_only=true"};
    store.reserve(std::size(wanted));
    for (const std::string& flag : wanted) {
        const std::string name = flag.substr(0, flag.find('=') + 1);
        bool named = false;
        for (int i = 1; i < argc; ++i) named = named || std::string(argv[i]).rfind(name, 0) == 0;
        if (named) continue;
        store.push_back(flag);
        out.push_back(store.back().data());
    }
    out.push_back(nullptr);
    return out;
}

inline int runWithPerItemBound(int argc, char** argv, double bound, const char* item) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    perItemReporter_c reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    int code = reporter.failed ? 1 : 0;
    bool compared = false;
    for (const auto& [family, sizes] : reporter.perItem) {
        // A filter that leaves one size has nothing to compare.
        if (sizes.size() < 2) continue;
        const auto& [small, atSmall] = *sizes.begin();
        const auto& [large, atLarge] = *sizes.rbegin();
        const double ratio = atLarge / atSmall;
        compared = true;
        bool kept = ratio <= bound;
        if (!reporter.perItemByInstructions(family, small, large, ratio, bound, item, kept))
            std::printf("%s: %.3f us per %s at %ld, %.3f us at %ld: ratio %.2f, %s %.2f (by time: %s)\n",
                        family.c_str(), atLarge * 1e6, item, large, atSmall * 1e6, small, ratio,
                        kept ? "within" : "MISSES", bound, perItemReporter_c::kNoCounter);
        if (!kept) code = 1;
    }
    if (!compared) {
        std::printf("no family has two sizes with a time per %s: nothing was compared\n", item);
        code = 1;
    }
    return code;
}

// Each size of family `measured` must reach at least `fraction` of family
// `anchor`'s value of `counter` at the same size (a rate: more is faster).
// Where both runs of a size carry instruction counts, the rate compared is
// their `amount` (a counter per iteration, the same thing the rate counts)
// per instruction, and the rates of time are printed beside.
inline int runWithRateAgainstAnchor(int argc, char** argv, const char* measured, const char* anchor,
                                    const char* counter, const char* amount, double fraction) {
    // The runs of both families are interleaved, so a swing of the machine's
    // load between them falls on both sides alike. A flag given later wins.
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + (argc > 0 ? 1 : 0), interleave);
    args.push_back(nullptr);
    int count = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    perItemReporter_c reporter;
    reporter.rateCounter = counter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    int code = reporter.failed ? 1 : 0;
    const auto& own = reporter.rates[measured];
    const auto& base = reporter.rates[anchor];
    std::set<long> sizes;
    for (const auto& [size, value] : own) sizes.insert(size);
    for (const auto& [size, value] : base) sizes.insert(size);
    if (sizes.empty()) {
        std::printf("no %s of %s or %s was reported: nothing was compared\n", counter, measured, anchor);
        code = 1;
    }
    for (long size : sizes) {
        auto m = own.find(size);
        auto b = base.find(size);
        if (m == own.end() || b == base.end() || !(b->second > 0.0)) {
            std::printf("size %ld has no pair of %s and %s with a %s: MISSES\n", size, measured, anchor, counter);
            code = 1;
            continue;
        }
        const double value = m->second;
        const double timeRatio = value / b->second;
        const double perInstruction = reporter.amountPerInstruction(measured, size, amount);
        const double anchorPerInstruction = reporter.amountPerInstruction(anchor, size, amount);
        bool kept = timeRatio >= fraction;
        if (perInstruction > 0.0 && anchorPerInstruction > 0.0) {
            const double ratio = perInstruction / anchorPerInstruction;
            kept = ratio >= fraction;
            std::printf(
                "%s/%ld: %s per instruction %.4g against %.4g of %s: %.0f %%, %s %.0f %% (by instructions; "
                "by time %s %.4g against %.4g: %.0f %%)\n",
                measured, size, amount, perInstruction, anchorPerInstruction, anchor, ratio * 100.0,
                kept ? "reaching" : "MISSES", fraction * 100.0, counter, value, b->second, timeRatio * 100.0);
        } else {
            std::printf("%s/%ld: %s %.4g against %.4g of %s: %.0f %%, %s %.0f %% (by time: %s)\n", measured, size,
                        counter, value, b->second, anchor, timeRatio * 100.0, kept ? "reaching" : "MISSES",
                        fraction * 100.0, perItemReporter_c::kNoCounter);
        }
        if (!kept) code = 1;
    }
    return code;
}
}  // namespace benchRatio
