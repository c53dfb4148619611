#pragma once
#include "qmlexport.h"

#include <vector>

// The application's event log of route commands: each entry a log type, a
// command value and the host's extra value, in the order logged. Logged
// as "routing event VALUE".
class QMLAPI suEventLog_c {
public:
    struct entry_s {
        int type;
        int value;
        int extra;
    };
    // The running application's log; null without an application.
    static suEventLog_c* ofApp();
    void logRoutingCommandData(int type, int value, int extra);
    const std::vector<entry_s>& entries() const { return m_entries; }

private:
    std::vector<entry_s> m_entries;
};
