#pragma once
// Instructions retired in user space during a benchmark's timed region: on a
// loaded machine the time of a run swings with the load, its instruction
// count hardly does. The count follows the timing: a benchmark pauses and
// resumes through the counter, which stops and starts with the clock.
//
//     benchInstructions::counted_c counted(state);
//     for (auto _ : state) {
//         work();
//         counted.pauseTiming();
//         check();
//         counted.resumeTiming();
//     }
//     counted.report(items);
//
// report() sets the counters "instructions" (a run's mean per iteration) and
// "instructions_per_item"; benchRatio compares by them where both sides of a
// comparison carry them. Where the kernel gives no hardware counter (no
// performance monitoring unit, as in many virtual machines, or a paranoid
// setting above 2) neither counter is set and the comparison falls back to
// time.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>

#if defined(__linux__)
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace benchInstructions {

// The counter names benchRatio reads.
inline constexpr const char* kPerIteration = "instructions";
inline constexpr const char* kPerItem = "instructions_per_item";

// One hardware counter of this thread's user-space instructions, stopped
// while it is made. Not available (and every call a no-op) where the kernel
// refuses it.
class instructionCounter_c {
public:
    instructionCounter_c() {
#if defined(__linux__)
        perf_event_attr attr;
        std::memset(&attr, 0, sizeof attr);
        attr.type = PERF_TYPE_HARDWARE;
        attr.size = sizeof attr;
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.disabled = 1;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        m_fd = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
        if (m_fd >= 0 && ioctl(m_fd, PERF_EVENT_IOC_RESET, 0) != 0) close();
#endif
    }
    ~instructionCounter_c() {
        close();
    }
    instructionCounter_c(const instructionCounter_c&) = delete;
    instructionCounter_c& operator=(const instructionCounter_c&) = delete;

    bool available() const {
        return m_fd >= 0;
    }
    void start() {
#if defined(__linux__)
        if (available()) ioctl(m_fd, PERF_EVENT_IOC_ENABLE, 0);
#endif
    }
    void stop() {
#if defined(__linux__)
        if (available()) ioctl(m_fd, PERF_EVENT_IOC_DISABLE, 0);
#endif
    }
    // The instructions counted so far; 0 when not available or unreadable.
    uint64_t value() const {
        uint64_t count = 0;
#if defined(__linux__)
        if (available() && ::read(m_fd, &count, sizeof count) != static_cast<ssize_t>(sizeof count)) count = 0;
#endif
        return count;
    }

private:
    void close() {
#if defined(__linux__)
        if (m_fd >= 0) ::close(m_fd);
#endif
        m_fd = -1;
    }
    int m_fd = -1;
};

// A benchmark's timing and instruction count paused and resumed together.
// Counting starts when it is made, just before the benchmark's loop.
class counted_c {
public:
    explicit counted_c(benchmark::State& state) : m_state(state) { m_counter.start(); }
    void pauseTiming() {
        m_counter.stop();
        m_state.PauseTiming();
    }
    void resumeTiming() {
        m_state.ResumeTiming();
        m_counter.start();
    }
    // After the loop: the counters of the run, `items` handled per iteration.
    void report(double items) {
        m_counter.stop();
        const uint64_t total = m_counter.value();
        if (!m_counter.available() || total == 0 || m_state.iterations() == 0) return;
        const double perIteration = static_cast<double>(total) / static_cast<double>(m_state.iterations());
        m_state.counters[kPerIteration] = perIteration;
        if (items > 0.0) m_state.counters[kPerItem] = perIteration / items;
    }

private:
    benchmark::State& m_state;
    instructionCounter_c m_counter;
};

}  // namespace benchInstructions
