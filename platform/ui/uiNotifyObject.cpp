/*
 * Keeps a set of pending bits: raise adds to it, while handled and processPending take bits out
 * and log those they took.
 */
#include "ui/uiNotifyObject.h"
#include "log/hostLog.h"

#include <string>

void uiNotifyObject_c::raise(int bit) {
    // The range test matters because std::bitset::set throws on a position outside the set.
    if (bit >= 0 && static_cast<size_t>(bit) < m_pending.size()) m_pending.set(static_cast<size_t>(bit));
}

int uiNotifyObject_c::isPending(int bit) const {
    return bit >= 0 && static_cast<size_t>(bit) < m_pending.size() && m_pending.test(static_cast<size_t>(bit)) ? 1 : 0;
}

namespace {
void logBits(const char* what, const uiNotifyObject_c::bits_t& bits) {
    std::string line = what;
    for (size_t i = 0; i < bits.size(); ++i)
        if (bits.test(i)) line += " " + std::to_string(i);
    hostLogLine(line);
}
}  // namespace

void uiNotifyObject_c::handled(const bits_t& bits) {
    // Worked out before the clearing below: with 1 and 10 pending, giving 10 and 12 logs 10 and
    // leaves 1.
    const bits_t taken = m_pending & bits;
    if (taken.none()) return;
    m_pending &= ~bits;
    logBits("notifications handled", taken);
}

void uiNotifyObject_c::processPending() {
    const bits_t taken = m_pending;
    if (taken.none()) return;
    m_pending.reset();
    logBits("notifications processed", taken);
}
