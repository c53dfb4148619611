#pragma once
// A speed target of the form "the time per item at the largest size at most
// BOUND times that at the smallest": the program's benchmarks are run as
// usual, then each family's time per item (from its items processed) at its
// largest and smallest size is printed with their ratio. The answer is the
// program's exit code: 1 when a run failed or a family missed the bound.
// The standard reporter the flags choose (--benchmark_format, and the file
// of --benchmark_out) reports the runs as usual; the ratio lines come in
// addition, on the standard output beside the console format and on the
// standard error beside any other, so that a JSON or CSV output stays
// whole. `--ratio_bound=X` replaces the program's bound (and fraction) with
// X, to see a program fail against a bound it cannot meet.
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
// What an iteration of a family without an items counter handles: the
// size it runs at (a pass over that many items) or one item (a step whose
// cost should not change with the size).
enum class iteration_e { handlesSize, handlesOne };

// Where the ratio lines go and the bound the command line puts in place of
// the program's own; both read (and the bound's flag taken out) before the
// benchmark library sees the line.
struct ratioOptions_s {
    std::FILE* out = stdout;
    double bound = 0.0;  // 0: the program's own
    double orOwn(double own) const { return bound > 0.0 ? bound : own; }
};

inline ratioOptions_s takeRatioOptions(int* argc, char** argv) {
    ratioOptions_s o;
    const std::string format = "--benchmark_format=", bound = "--ratio_bound=";
    int kept = argc && *argc > 0 ? 1 : 0;
    for (int i = kept; i < *argc; ++i) {
        const std::string a(argv[i]);
        if (a.rfind(format, 0) == 0) o.out = a.substr(format.size()) == "console" ? stdout : stderr;
        if (a.rfind(bound, 0) == 0) {
            o.bound = std::strtod(a.c_str() + bound.size(), nullptr);
            continue;
        }
        argv[kept++] = argv[i];
    }
    if (kept < *argc) argv[kept] = nullptr;
    *argc = kept;
    return o;
}

// Hands every run to the standard reporter the flags chose and keeps the
// figures the comparisons need.
class perItemReporter_c : public benchmark::BenchmarkReporter {
public:
    explicit perItemReporter_c(iteration_e iteration = iteration_e::handlesSize) : m_iteration(iteration) {}
    bool ReportContext(const Context& context) override { return display()->ReportContext(context); }
    void Finalize() override { display()->Finalize(); }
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
    bool perItemByInstructions(std::FILE* out, const std::string& family, long small, long large, double timeRatio,
                               double bound, const char* item, bool& kept) const {
        const double atSmall = counterOf(family, small, benchInstructions::kPerItem);
        const double atLarge = counterOf(family, large, benchInstructions::kPerItem);
        if (!(atSmall > 0.0) || !(atLarge > 0.0)) return false;
        const double ratio = atLarge / atSmall;
        kept = ratio <= bound;
        std::fprintf(
            out,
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
            if (it != r.counters.end() && it->second.value > 0.0) {
                perItem[family][size] = 1.0 / it->second.value;
                continue;
            }
            // No items counter: the time of an iteration over what it handles.
            const double seconds = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            const double items = m_iteration == iteration_e::handlesOne ? 1.0 : static_cast<double>(size);
            if (seconds > 0.0 && items > 0.0) perItem[family][size] = seconds / items;
        }
        display()->ReportRuns(runs);
    }

private:
    // The library's own, of the format the flags name: made at the first
    // report, once the flags have been read, whenever the reporter was made.
    benchmark::BenchmarkReporter* display() {
        if (!m_display) m_display = benchmark::CreateDefaultDisplayReporter();
        return m_display;
    }
    benchmark::BenchmarkReporter* m_display = nullptr;
    iteration_e m_iteration;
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

// Runs the program's benchmarks through `reporter` and holds each family
// of the figures `figuresOf` picks from it (family -> size -> figure) at its
// largest size against its smallest: `compare(out, family, small, atSmall,
// large, atLarge, bound)` prints that family's comparison and answers
// whether it kept the bound. 1 when a run failed, a family missed, or no
// family had two sizes with `what` to compare.
template <class Figures, class Compare> int runLargestAgainstSmallest(int argc, char** argv, double bound,
                                                                      perItemReporter_c& reporter, Figures figuresOf,
                                                                      const std::string& what, Compare compare) {
    const ratioOptions_s options = takeRatioOptions(&argc, argv);
    bound = options.orOwn(bound);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    int code = reporter.failed ? 1 : 0;
    bool compared = false;
    for (const auto& [family, sizes] : figuresOf(reporter)) {
        // A filter that leaves one size has nothing to compare.
        if (sizes.size() < 2) continue;
        compared = true;
        const auto& [small, atSmall] = *sizes.begin();
        const auto& [large, atLarge] = *sizes.rbegin();
        if (!compare(options.out, family, small, atSmall, large, atLarge, bound)) code = 1;
    }
    if (!compared) {
        std::fprintf(options.out, "no family has two sizes with %s: nothing was compared\n", what.c_str());
        code = 1;
    }
    return code;
}

using figures_t = std::map<std::string, std::map<long, double>>;

// The time per item (by instructions where the runs count them) at the
// largest size at most `bound` times that at the smallest.
inline int runWithPerItemBound(int argc, char** argv, double bound, const char* item,
                               iteration_e iteration = iteration_e::handlesSize) {
    perItemReporter_c reporter(iteration);
    return runLargestAgainstSmallest(
        argc, argv, bound, reporter, [](const perItemReporter_c& r) -> const figures_t& { return r.perItem; },
        std::string("a time per ") + item,
        [&](std::FILE* out, const std::string& family, long small, double atSmall, long large, double atLarge,
            double limit) {
            const double ratio = atLarge / atSmall;
            bool kept = ratio <= limit;
            if (!reporter.perItemByInstructions(out, family, small, large, ratio, limit, item, kept))
                std::fprintf(out, "%s: %.3f us per %s at %ld, %.3f us at %ld: ratio %.2f, %s %.2f (by time: %s)\n",
                             family.c_str(), atLarge * 1e6, item, large, atSmall * 1e6, small, ratio,
                             kept ? "within" : "MISSES", limit, perItemReporter_c::kNoCounter);
            return kept;
        });
}

// A target on a counter the runs report per item (bytes per line, say):
// each family's value at its largest size at most `bound` times that at its
// smallest. `unit` names what the counter counts, for the lines printed.
inline int runWithCounterBound(int argc, char** argv, const char* counter, double bound, const char* unit) {
    perItemReporter_c reporter;
    reporter.rateCounter = counter;
    return runLargestAgainstSmallest(
        argc, argv, bound, reporter, [](const perItemReporter_c& r) -> const figures_t& { return r.rates; },
        std::string("a ") + counter,
        [&](std::FILE* out, const std::string& family, long small, double atSmall, long large, double atLarge,
            double limit) {
            const double ratio = atSmall > 0.0 ? atLarge / atSmall : 0.0;
            const bool kept = atSmall > 0.0 && ratio <= limit;
            std::fprintf(out, "%s: %s %.0f %s at %ld, %.0f at %ld: ratio %.2f, %s %.2f\n", family.c_str(), counter,
                         atLarge, unit, large, atSmall, small, ratio, kept ? "within" : "MISSES", limit);
            return kept;
        });
}

// Each size of each family `measured` must reach at least `fraction` of its
// family `anchor`'s value of `counter` at the same size (a rate: more is faster).
// Where both runs of a size carry instruction counts, the rate compared is
// their `amount` (a counter per iteration, the same thing the rate counts)
// per instruction, and the rates of time are printed beside.
// Each pair's sizes are compared in turn; a pair of which the filter left
// no run is passed over, and a run in which no pair was compared misses.
using anchoredPair_t = std::pair<const char*, const char*>;
inline int runWithRateAgainstAnchor(int argc, char** argv, const std::vector<anchoredPair_t>& pairs,
                                    const char* counter, const char* amount, double fraction) {
    const ratioOptions_s options = takeRatioOptions(&argc, argv);
    fraction = options.orOwn(fraction);
    std::FILE* out = options.out;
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
    bool compared = false;
    for (const auto& [measured, anchor] : pairs) {
        const auto& own = reporter.rates[measured];
        const auto& base = reporter.rates[anchor];
        std::set<long> sizes;
        for (const auto& [size, value] : own) sizes.insert(size);
        for (const auto& [size, value] : base) sizes.insert(size);
        if (!sizes.empty()) compared = true;
        for (long size : sizes) {
            auto m = own.find(size);
            auto b = base.find(size);
            if (m == own.end() || b == base.end() || !(b->second > 0.0)) {
                std::fprintf(out, "size %ld has no pair of %s and %s with a %s: MISSES\n", size, measured, anchor,
                             counter);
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
                std::fprintf(out,
                             "%s/%ld: %s per instruction %.4g against %.4g of %s: %.0f %%, %s %.0f %% (by "
                             "instructions; by time %s %.4g against %.4g: %.0f %%)\n",
                             measured, size, amount, perInstruction, anchorPerInstruction, anchor, ratio * 100.0,
                             kept ? "reaching" : "MISSES", fraction * 100.0, counter, value, b->second,
                             timeRatio * 100.0);
            } else {
                std::fprintf(out, "%s/%ld: %s %.4g against %.4g of %s: %.0f %%, %s %.0f %% (by time: %s)\n", measured,
                             size, counter, value, b->second, anchor, timeRatio * 100.0, kept ? "reaching" : "MISSES",
                             fraction * 100.0, perItemReporter_c::kNoCounter);
            }
            if (!kept) code = 1;
        }
    }
    if (!compared) {
        std::fprintf(out, "no %s of any measured family or its anchor was reported: nothing was compared\n", counter);
        code = 1;
    }
    return code;
}
}  // namespace benchRatio
