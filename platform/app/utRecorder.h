#pragma once
#include "afx/CString.h"

// The host's name of the variable that receives a recorded call's status.
inline const wchar_t* const QM_LONGSTATUS_VAR = L"longstatus";

// The host's macro recorder: calls of route operations are recorded so that
// a recorded macro replays them.
class QMLAPI utRecorder_c {
public:
    // Logged as "macro recorded <object type> <method>"; the status
    // variable, the text and the int are the host's.
    static void recordMethodCall(const CString& statusVar, int objectType, const CString& method, const CString& text,
                                 int);
    // A selection made while the recorder runs goes into the macro, unless
    // the recorder is paused (AppPauseRecorder_c); the selection manager
    // hands each one here.
    static void recordSelection(int selType);
    // How many selections the recorder has taken.
    static long recordedSelections();
};
