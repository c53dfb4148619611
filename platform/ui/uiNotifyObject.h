#pragma once
#include "qmlexport.h"

#include <bitset>

// Kinds of a document's notifications, by their bit.
enum uiNotifyBit_e {
    // A part file was dropped into one of the document's views.
    uiNotifyFileDropped = 1,
    // The document's model waits for a rebuild.
    uiNotifyRebuildPending = 10,
};

// The notifications of a document that wait for the host: a set of 128
// bits, one per kind. A caller that has already dealt with what a pending
// notification reports marks it handled, and the host then leaves it be.
class QMLAPI uiNotifyObject_c {
public:
    using bits_t = std::bitset<128>;

    // A bit outside 0..127 is ignored; isPending answers 0 for it.
    void raise(int bit);
    int isPending(int bit) const;
    const bits_t& pending() const { return m_pending; }
    // The given bits are pending no more. Logged as "notifications handled
    // <bits>" (the pending ones among them, ascending) when any was pending.
    void handled(const bits_t& bits);
    // The document handles every pending notification now (its
    // rawHandlePendingNotification): each is processed and pending no more.
    // Logged as "notifications processed <bits>" when any was pending.
    void processPending();

private:
    bits_t m_pending;
};
