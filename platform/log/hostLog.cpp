/*
 * Keeps the event log as one growing list of lines in a single instance, created on first use. A
 * line comes in through add, which stores it, echoes it to stderr if asked and then calls the
 * watcher, so the watcher finds it already in the log. The remaining methods search or join the
 * stored lines.
 */
#include "log/hostLog.h"
#include "log/hostLogWatch.h"
#include "log/utf8.h"

#include <cstdio>

hostLog_c& hostLog_c::get() {
    static hostLog_c log;
    return log;
}

namespace {
std::function<void(const std::string&)>& watcher() {
    static std::function<void(const std::string&)> w;
    return w;
}
}  // namespace

void setHostLogWatcher(std::function<void(const std::string&)> w) {
    watcher() = std::move(w);
}

void hostLog_c::add(const std::string& line) {
    m_lines.push_back(line);
    if (m_echo) std::fprintf(stderr, "%s\n", line.c_str());
    if (watcher()) {
        // A copy: the watcher may add lines of its own.
        const std::string added = m_lines.back();
        watcher()(added);
    }
}

void hostLog_c::addW(const std::wstring& line) {
    add(toUtf8(line));
}

int hostLog_c::count(const std::string& prefix) const {
    int n = 0;
    // A line shorter than the prefix never matches, and an empty prefix counts every line.
    for (const auto& l : m_lines)
        if (l.compare(0, prefix.size(), prefix) == 0) ++n;
    return n;
}

bool hostLog_c::contains(const std::string& line) const {
    return find(line) >= 0;
}

int hostLog_c::find(const std::string& line, int from) const {
    // A negative start is taken as 0; one past the end gives -1.
    for (int i = from < 0 ? 0 : from; i < static_cast<int>(m_lines.size()); ++i)
        if (m_lines[i] == line) return i;
    return -1;
}

std::string hostLog_c::text() const {
    std::string s;
    for (const auto& l : m_lines) {
        s += l;
        s += '\n';
    }
    return s;
}

void hostLogLine(const std::string& line) {
    hostLog_c::get().add(line);
}
