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
    void hideNoviceButton() { m_noviceHidden = 1; }
    // The person picks a template: the next scripted file choice (none or
    // an empty one: Cancel). 1 (OK) or 2 (Cancel).
    int DoModal();
    const CString& getTemplatePath() const { return m_template; }

private:
    int m_noviceHidden = 0;
    CString m_template;
};

// The host's folder browser: the person picks a folder (the next scripted
// file choice; none or an empty one: Cancel). 1 with *result the chosen
// folder; 0 on Cancel, *result then unchanged.
QMLAPI int ut_browseForFolder(void* parent, const CString& folder, CString* result, int);
// The host's template folder (the int is the host's).
QMLAPI CString ui_GetTemplateDir(int);
// The C run-time's access test: mode 0 exists, 2 may be written (an
// existing folder, or a file that is not read-only). 0 when allowed, -1
// otherwise. The Windows folder C:\Outputs is the run's output folder: it
// exists and may be written in every run.
QMLAPI int _waccess(const wchar_t* path, int mode);

// The host's program folder (a Windows path).
QMLAPI CString ui_GetQmlhostDir();
QMLAPI void setQmlhostDir(const CString& dir);
// The host's data folder (logos and other shipped files); the int is the
// host's and not used.
QMLAPI CString ui_GetDataDir(int);
QMLAPI void setDataDir(const CString& dir);
// Both folders back where an installed host has them: a host that stops
// takes what was set for it along, so the next one starts as installed.
QMLAPI void resetHostFolders();
// Starts a program or opens a document; answers > 32 on success.
QMLAPI intptr_t ShellExecuteW(void* hwnd, const wchar_t* verb, const wchar_t* file, const wchar_t* params,
                              const wchar_t* dir, int show);
