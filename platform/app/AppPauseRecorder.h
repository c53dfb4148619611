#pragma once
#include "afx/CObject.h"

// Holds the host's macro recorder for its lifetime: what the code does
// meanwhile (selections made only to show something) is not recorded.
// Nested holds resume the recorder when the outermost ends.
class QMLAPI AppPauseRecorder_c {
public:
    AppPauseRecorder_c();
    ~AppPauseRecorder_c();
    AppPauseRecorder_c(const AppPauseRecorder_c&) = delete;
    AppPauseRecorder_c& operator=(const AppPauseRecorder_c&) = delete;
    static int isPaused();
};
