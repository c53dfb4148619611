#pragma once
#include "qmlexport.h"

class rtmoPipePenetrationUpdater_c;

// Makes the cuts of the updater's penetrating reference (unless they are
// still valid) and reports the outcome when the updater is not quiet:
// 12779 for status 2, 15145 for 9, 13224 for any other failure; success
// records the macro call "AddPipePenetration". Answers the status.
QMLAPI int updatePenetrationCutsAndReport(rtmoPipePenetrationUpdater_c* updater);
