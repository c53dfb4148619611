#include "ui/uiNotifyObject.h"
#include "log/hostLog.h"

#include <string>

void uiNotifyObject_c::raise(int bit) {
    if (bit >= 0 && static_cast<size_t>(bit) < m_pending.size()) m_pending.set(static_cast<size_t>(bit));
}

int uiNotifyObject_c::isPending(int bit) const {
    return bit >= 0 && static_cast<size_t>(bit) < m_pending.size() && m_pending.test(static_cast<size_t>(bit)) ? 1 : 0;
}

void uiNotifyObject_c::handled(const bits_t& bits) {
    const bits_t taken = m_pending & bits;
    if (taken.none()) return;
    std::string line = "notifications handled";
    for (size_t i = 0; i < taken.size(); ++i)
        if (taken.test(i)) line += " " + std::to_string(i);
    m_pending &= ~bits;
    hostLogLine(line);
}
