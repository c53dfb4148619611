/*
 * Counts live holds in one shared depth; only its steps from 0 to 1 and back are logged.
 */
#include "app/AppPauseRecorder.h"
#include "log/hostLog.h"

namespace {
int s_depth = 0;
}  // namespace

AppPauseRecorder_c::AppPauseRecorder_c() {
    if (s_depth++ == 0) hostLogLine("macro recorder paused");
}

AppPauseRecorder_c::~AppPauseRecorder_c() {
    if (--s_depth == 0) hostLogLine("macro recorder resumed");
}

int AppPauseRecorder_c::isPaused() {
    return s_depth > 0 ? 1 : 0;
}
