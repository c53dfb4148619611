#pragma once
#include "qmlexport.h"

#include <string>

// The host's filed-concept manager: what changes in the filed model (a
// sketch going into edit, say) is broadcast to those listening, unless the
// broadcast is suspended. A suspended broadcast is withheld, not queued.
class QMLAPI moFiledConceptManager_c {
public:
    // Suspends the broadcast; answers what resumeBroadcast must be given to
    // put it back as it was (suspensions nest).
    static int suspendBroadcast();
    static void resumeBroadcast(int previous);
    static int isBroadcastSuspended();
    // A change of the filed model: delivered and counted, or withheld and
    // counted as such while suspended.
    static void broadcast(const std::string& what);
    static int delivered();
    static int withheld();
    // What the last delivered broadcast told.
    static std::string lastDelivered();
};
