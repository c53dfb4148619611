/*
 * Keeps the host's program and data folders as process-wide strings and answers a few small host
 * calls from local state. Both folders start at their installed paths, and a folder set later
 * stays in force until it is set again or resetHostFolders puts both back.
 */
#include "app/hostServices.h"
#include "log/hostLog.h"
#include "win/files.h"

#include <string>

namespace {
int g_stackTraceCalls = 0;
const wchar_t* const kInstalledHostDir = L"C:\\Program Files\\qmlhost";
const wchar_t* const kInstalledDataDir = L"C:\\Program Files\\qmlhost\\data";
// Built on the first call, so code that runs during static initialisation finds a constructed
// string. The setter and the reset write through the reference.
CString& hostDir() {
    static CString d(kInstalledHostDir);
    return d;
}
}  // namespace

void StackTraceLoadedLib() {
    ++g_stackTraceCalls;
}
int stackTraceLoadedLibCalls() {
    return g_stackTraceCalls;
}

QMXFenwaldMgr_c* QMXFenwaldMgr_c::get() {
    static QMXFenwaldMgr_c m;
    return &m;
}

uiNewDocDlg_c::uiNewDocDlg_c(int a, int b, int c, int d, int e, int f, int g, int h) {
    hostLogLine("new-document dialog object built " + std::to_string(a) + " " + std::to_string(b) + " " +
                std::to_string(c) + " " + std::to_string(d) + " " + std::to_string(e) + " " + std::to_string(f) + " " +
                std::to_string(g) + " " + std::to_string(h));
}
uiNewDocDlg_c::~uiNewDocDlg_c() = default;

static CString& dataDir() {
    static CString d(kInstalledDataDir);
    return d;
}

CString ui_GetQmlhostDir() {
    return hostDir();
}
CString ui_GetDataDir(int) {
    return dataDir();
}
void setDataDir(const CString& dir) {
    dataDir() = dir;
}
void setQmlhostDir(const CString& dir) {
    hostDir() = dir;
}
void resetHostFolders() {
    hostDir() = kInstalledHostDir;
    dataDir() = kInstalledDataDir;
}

// Looks whether the path exists and logs the request; no program is started, and the window and
// folder arguments are ignored. A null verb or file counts as empty text. The 42 lies above the 32
// that marks success.
intptr_t ShellExecuteW(void*, const wchar_t* verb, const wchar_t* file, const wchar_t* params, const wchar_t*,
                       int show) {
    std::wstring f = file ? file : L"";
    bool exists = GetFileAttributesW(f.c_str()) != INVALID_FILE_ATTRIBUTES;
    hostLogLine("shell execute " + toUtf8(verb ? verb : L"") + " " + toUtf8(f) +
                (params && *params ? " " + toUtf8(params) : "") + " show " + std::to_string(show) +
                (exists ? "" : " (not found)"));
    return exists ? 42 : 2;  // 2: file not found
}
