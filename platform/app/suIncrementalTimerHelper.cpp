/*
 * Times scopes into one table keyed by name: the constructor notes the start, the destructor adds
 * a call and the elapsed seconds. One mutex guards each use of the table, so scopes may end on
 * different threads.
 */
#include "app/suIncrementalTimerHelper.h"

#include <map>
#include <mutex>

namespace {
struct timer_s {
    long calls = 0;
    double seconds = 0.0;
};
std::mutex& lock() {
    static std::mutex m;
    return m;
}
std::map<std::string, timer_s>& table() {
    static std::map<std::string, timer_s> t;
    return t;
}
}  // namespace

suIncrementalTimerHelper_c::suIncrementalTimerHelper_c(const char* name, bool, bool, bool, bool, int, bool, bool, bool,
                                                       bool)
    : m_name(name ? name : ""), m_start(std::chrono::steady_clock::now()) {}

suIncrementalTimerHelper_c::~suIncrementalTimerHelper_c() {
    // Measured before the lock is taken, so waiting for it is not counted.
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    std::lock_guard<std::mutex> g(lock());
    timer_s& t = table()[m_name];
    ++t.calls;
    t.seconds += s;
}

long suIncrementalTimerHelper_c::callCount(const std::string& name) {
    std::lock_guard<std::mutex> g(lock());
    // Looks up with find because operator[] would add an entry for a name never timed.
    auto it = table().find(name);
    return it == table().end() ? 0 : it->second.calls;
}

double suIncrementalTimerHelper_c::seconds(const std::string& name) {
    std::lock_guard<std::mutex> g(lock());
    auto it = table().find(name);
    return it == table().end() ? 0.0 : it->second.seconds;
}

// A scope still open keeps its own start, so it enters the emptied table with its full time when
// it ends.
void suIncrementalTimerHelper_c::reset() {
    std::lock_guard<std::mutex> g(lock());
    table().clear();
}
