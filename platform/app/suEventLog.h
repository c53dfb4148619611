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
        // Whether the host's rendering was suspended when the entry was
        // logged: what the host drew meanwhile, as state a caller can read.
        int renderingSuspended = 0;
    };
    // The running application's log; null without an application.
    static suEventLog_c* ofApp();
    void logRoutingCommandData(int type, int value, int extra);
    const std::vector<entry_s>& entries() const { return m_entries; }

private:
    std::vector<entry_s> m_entries;
};
