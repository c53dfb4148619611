#include "app/utRecorder.h"
#include "log/hostLog.h"

void utRecorder_c::recordMethodCall(const CString&, int objectType, const CString& method, const CString&, int) {
    hostLogLine("macro recorded " + std::to_string(objectType) + " " + toUtf8(method.str()));
}
