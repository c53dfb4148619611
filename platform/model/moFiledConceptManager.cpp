/*
 * Counts broadcasts as delivered or withheld in one state shared by the whole process. Only a
 * delivered broadcast replaces the last text.
 */
#include "model/moFiledConceptManager.h"

namespace {
struct broadcastState_s {
    int suspended = 0;
    int delivered = 0;
    int withheld = 0;
    std::string last;
};
broadcastState_s& state() {
    static broadcastState_s s;
    return s;
}
}  // namespace

int moFiledConceptManager_c::suspendBroadcast() {
    // The depth before the increment is the caller's token: two nested calls answer 0 and 1, and
    // resuming with 1, then 0, unwinds them in order.
    return state().suspended++;
}

void moFiledConceptManager_c::resumeBroadcast(int previous) {
    state().suspended = previous < 0 ? 0 : previous;
}

int moFiledConceptManager_c::isBroadcastSuspended() {
    return state().suspended > 0 ? 1 : 0;
}

void moFiledConceptManager_c::broadcast(const std::string& what) {
    if (state().suspended > 0) {
        ++state().withheld;
        return;
    }
    ++state().delivered;
    state().last = what;
}

int moFiledConceptManager_c::delivered() {
    return state().delivered;
}

int moFiledConceptManager_c::withheld() {
    return state().withheld;
}

std::string moFiledConceptManager_c::lastDelivered() {
    return state().last;
}
