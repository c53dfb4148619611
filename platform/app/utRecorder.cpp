/*
 * Logs recorded method calls and counts selections, doing neither while the recorder is paused.
 */
#include "app/utRecorder.h"
#include "app/AppPauseRecorder.h"
#include "log/hostLog.h"

void utRecorder_c::recordMethodCall(const CString&, int objectType, const CString& method, const CString&, int) {
    if (AppPauseRecorder_c::isPaused()) return;
    hostLogLine("macro recorded " + std::to_string(objectType) + " " + toUtf8(method.str()));
}

namespace {
// Counts over the whole run; nothing here sets it back to 0.
long s_selections = 0;
}  // namespace

void utRecorder_c::recordSelection(int) {
    if (!AppPauseRecorder_c::isPaused()) ++s_selections;
}

long utRecorder_c::recordedSelections() {
    return s_selections;
}
