#pragma once
#include "qmlexport.h"

#include <chrono>
#include <string>

// The host's performance timer: for as long as the object lives, the named
// timer of the host's timer table counts one call and adds the time the
// scope took. The switches are the host's display options; the table keeps
// counts and times whatever they say.
class QMLAPI suIncrementalTimerHelper_c {
public:
    suIncrementalTimerHelper_c(const char* name, bool = true, bool = false, bool = true, bool = false, int = 0,
                               bool = false, bool = false, bool = false, bool = false);
    ~suIncrementalTimerHelper_c();
    suIncrementalTimerHelper_c(const suIncrementalTimerHelper_c&) = delete;
    suIncrementalTimerHelper_c& operator=(const suIncrementalTimerHelper_c&) = delete;

    // The table: calls counted and seconds spent under a name; 0 for a name
    // never timed. reset() empties it.
    static long callCount(const std::string& name);
    static double seconds(const std::string& name);
    static void reset();

private:
    std::string m_name;
    std::chrono::steady_clock::time_point m_start;
};
