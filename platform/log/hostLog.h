#pragma once
#include "qmlexport.h"

#include <string>
#include <vector>

// The host's event log: one plain line for every call made for its effect on
// the outside (message boxes, posted commands, pages, modules, files, undo...).
// Tests and the host program read it back.
class QMLAPI hostLog_c {
public:
    static hostLog_c& get();
    void add(const std::string& line);
    void addW(const std::wstring& line);
    const std::vector<std::string>& lines() const { return m_lines; }
    void clear() { m_lines.clear(); }
    // Number of lines that start with the given prefix.
    int count(const std::string& prefix) const;
    bool contains(const std::string& line) const;
    // Index of the first line equal to `line` at or after `from`, or -1.
    int find(const std::string& line, int from = 0) const;
    std::string text() const;
    // When set, each line is also written to stderr as it is added.
    void setEcho(bool echo) { m_echo = echo; }

private:
    std::vector<std::string> m_lines;
    bool m_echo = false;
};

// Convenience used everywhere in the host.
QMLAPI void hostLogLine(const std::string& line);
