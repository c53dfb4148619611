/*
 * Logs a tip's string id; the duration is ignored.
 */
#include "ui/CSmartMessageHelper.h"
#include "log/hostLog.h"

#include <string>

void CSmartMessageHelper::showTipMessage(int stringId, int) {
    hostLogLine("tip message " + std::to_string(stringId));
}
