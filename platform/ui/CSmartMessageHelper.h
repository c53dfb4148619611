#pragma once
#include "qmlexport.h"

// Short tips the host shows over the graphics area for a while (the text
// of a string id). Logged as "tip message ID".
class QMLAPI CSmartMessageHelper {
public:
    // The milliseconds the tip stays up are the host's.
    static void showTipMessage(int stringId, int milliseconds);
};
