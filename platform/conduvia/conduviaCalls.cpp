/*
 * Keeps one process-wide table of prepared answers and armed failures, keyed by operation name,
 * which call consults after logging. Set answers persist until clear, while an armed failure is
 * used up by one call.
 */
#include "conduvia/conduviaCalls.h"
#include "afx/CString.h"
#include "log/hostLog.h"

#include <cstdio>
#include <stdexcept>

conduviaCalls_c& conduviaCalls_c::get() {
    static conduviaCalls_c c;
    return c;
}

void conduviaCalls_c::setAnswer(const std::string& op, int answer) {
    m_answers[op] = answer;
}

void conduviaCalls_c::throwOnNextCall(const std::string& op) {
    m_throwNext.insert(op);
}

void conduviaCalls_c::clear() {
    m_answers.clear();
    m_throwNext.clear();
}

int conduviaCalls_c::call(const std::string& op, const std::string& args, int def) {
    hostLogLine("conduvia " + op + (args.empty() ? "" : " " + args));
    // erase both tests and disarms, so the following call answers normally; the failing call has
    // already been logged.
    if (m_throwNext.erase(op)) throw std::runtime_error("conduvia " + op + " failed");
    auto it = m_answers.find(op);
    return it == m_answers.end() ? def : it->second;
}

namespace conduviaArgs {
std::string text(const std::wstring& s) {
    return toUtf8(s);
}

std::string text(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
}  // namespace conduviaArgs
