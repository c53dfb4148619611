#pragma once
#include "afx/CString.h"

// Small host services that the system calls for their answer or effect.

// Records libraries loaded since the last call (the host's crash reporting).
QMLAPI void StackTraceLoadedLib();
QMLAPI int stackTraceLoadedLibCalls();

// The host's cloud-connected mode manager.
class QMLAPI QMXFenwaldMgr_c {
public:
    static QMXFenwaldMgr_c* get();
    int isOn() const { return m_on; }
    void setOn(int on) { m_on = on; }
    // The hybrid toggle: the cloud-connected mode is enabled.
    int isHybridToggleEnabled() const { return m_on; }
    // The cloud is out of reach (the mode stays enabled).
    int isQmxFenwaldOffline() const { return m_offline; }
    int m_offline = 0;
    // Which cloud the mode connects to: the cloud-connected switch or the
    // platform switch (the host sets one of them).
    int m_cloudSwitch = 1;
    int m_platformSwitch = 0;

private:
    int m_on = 0;
};

// The host's new-document dialog object.
class QMLAPI uiNewDocDlg_c {
public:
    uiNewDocDlg_c(int a, int b, int c, int d, int e, int f, int g, int h);
    ~uiNewDocDlg_c();
};

// The host's program folder (a Windows path).
QMLAPI CString ui_GetQmlhostDir();
QMLAPI void setQmlhostDir(const CString& dir);
// The host's data folder (logos and other shipped files); the int is the
// host's and not used.
QMLAPI CString ui_GetDataDir(int);
QMLAPI void setDataDir(const CString& dir);
// Starts a program or opens a document; answers > 32 on success.
QMLAPI intptr_t ShellExecuteW(void* hwnd, const wchar_t* verb, const wchar_t* file, const wchar_t* params,
                              const wchar_t* dir, int show);
