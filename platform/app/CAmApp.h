#pragma once
#include "afx/CCmdTarget.h"
#include "afx/CString.h"

#include <string>
#include <vector>

class appRouteDocCreator_c;
class uiModelDoc_c;
class uiDocTemplate_c;
class CMainFrame;
class hostApplication_c;
struct IQmlApp;

// The host application object.
class QMLAPI CAmApp : public CCmdTarget {
    DECLARE_DYNAMIC(CAmApp)
public:
    CAmApp();
    ~CAmApp() override;

    // The route-document creator slot: set by the routing library.
    static appRouteDocCreator_c* routeDocCreator;

    int isPlayBackOn(bool) const { return m_playBack ? 1 : 0; }
    int isRegressionTestOn() const { return m_regression ? 1 : 0; }
    void setPlayBack(bool on) { m_playBack = on; }
    void setRegressionTest(bool on) { m_regression = on; }

    // Documents. Opening a file that is already open activates it.
    uiModelDoc_c* activeRecipeDoc() const { return m_active; }
    const std::vector<uiModelDoc_c*>& documents() const { return m_docs; }
    uiModelDoc_c* openDocument(const CString& path);
    // The host's file opening: an open document of that path is answered
    // as it is (*wasOpen 1); otherwise the file is opened (*wasOpen 0) and
    // made the active document only when `show` is non-zero. The open mode
    // and reload data are the host's and not used. Null when the file does
    // not open.
    uiModelDoc_c* startFileOpen(int show, const CString& path, int openMode, int* wasOpen, void* reload = nullptr);
    // An open document by name: its file name without folder and extension
    // (no case); null when none.
    uiModelDoc_c* getOpenDocument(const CString& name) const;
    // The working folder the host's file dialogs start in; empty until set.
    CString getCurrentWorkingDirectory() const { return m_workingDirectory; }
    void setCurrentWorkingDirectory(const CString& dir, int = 0) { m_workingDirectory = dir; }
    uiModelDoc_c* newDocument(int type, const CString& title);
    int closeDocument(uiModelDoc_c* doc);
    void closeAllDocuments();
    void activateDocument(uiModelDoc_c* doc);
    uiModelDoc_c* findDocument(const CString& path) const;
    // Whether the pointer names one of the open documents: a message handled
    // while a caller waited may have closed (and freed) the one it holds.
    bool isOpen(const uiModelDoc_c* doc) const;

    void setUserTypeLibReferences(const std::vector<CString>& names);
    void removeUserTypeLibReferences(const std::vector<CString>& names);
    const std::vector<CString>& typeLibReferences() const { return m_typeLibs; }
    void createPnIDTab();
    void destroyPnIDTab();
    int isPnIDTabShown() const { return m_pnidTab; }

    // Override of the ask-to-save prompt when a changed document closes:
    // state 0 asks the user, 2 answers with the set answer (7 No: not saved).
    int getOverrideAskToSaveState() const { return m_askToSaveState; }
    void setOverrideAskToSaveState(int s) { m_askToSaveState = s; }
    int getOverrideAskToSaveAnswer() const { return m_askToSaveAnswer; }
    void setOverrideAskToSaveAnswer(int a) { m_askToSaveAnswer = a; }

    // Route-operation flag: set by route operations for their duration.
    int m_routeOperation = 0;
    // Non-zero once the routing user-interface library is in the process.
    int isRoutingUiLoaded(int) const;

    // The host application's automation interface (no reference added).
    IQmlApp* automation() const;
    hostApplication_c* hostApplication() const { return m_hostApp; }
    CMainFrame* mainFrame() const { return m_frame; }
    // Title of the host's top-level menu by number ("&Tools" for 4); empty
    // for a number the host has no menu for.
    CString getMenuTitle(int number) const;
    void closeMainFrame();
    // The application's help file path; the routing dialogs switch it to
    // the routing help while they are up.
    CString m_helpFilePath = L"C:\\Program Files\\qmlhost\\help\\qmlhost.chm";
    // Whether the call running now came through the host's automation
    // interface (set by the host for the duration of such a call).
    int isAPICall() const { return m_apiCall; }
    void setAPICall(int on) { m_apiCall = on ? 1 : 0; }
    // The host's document template of parts (owned by the application).
    uiDocTemplate_c* partDocTemplate();
    // The wait cursor: 1 shows it, -1 ends one showing (they nest); logged
    // as "wait cursor on" and "wait cursor off".
    void waitCursor(int delta);
    int waitCursorDepth() const { return m_waitCursor; }
    // Set while the bend-radius corrector reshapes route splines.
    int m_bendRadiusCorrection = 0;
    // Whether the host takes a file as one of the kind: kind 8, assembly
    // templates (extension ".asmdot").
    int filterFile(const CString& name, int kind) const;
    // An open document by its file name with extension (kind 2, no case;
    // other kinds as the one-argument form); null when none.
    uiModelDoc_c* getOpenDocument(const CString& name, int kind) const;

private:
    uiModelDoc_c* openDocumentFile(const CString& path, bool activate);
    CString m_workingDirectory;
    bool m_playBack = false;
    bool m_regression = false;
    uiModelDoc_c* m_active = nullptr;
    std::vector<uiModelDoc_c*> m_docs;
    std::vector<CString> m_typeLibs;
    int m_pnidTab = 0;
    int m_askToSaveState = 0;
    int m_askToSaveAnswer = 0;
    hostApplication_c* m_hostApp = nullptr;
    CMainFrame* m_frame = nullptr;
    int m_apiCall = 0;
    uiDocTemplate_c* m_partTemplate = nullptr;
    int m_waitCursor = 0;

public:
    // The P&ID task pane shows the P&ID of the model again (a pane that is
    // not shown ignores it); the refreshes are counted.
    void refreshPnIDTab(const void* modelHandle);
    int pnidTabRefreshes() const { return m_pnidRefreshes; }
    const void* pnidTabModel() const { return m_pnidModel; }

private:
    int m_pnidRefreshes = 0;
    const void* m_pnidModel = nullptr;
};

// The application object; created on first use, until the host shuts down.
QMLAPI CAmApp* am_GetApp();
// Whether the application object exists (without creating it).
QMLAPI bool am_HasApp();
QMLAPI void am_DestroyApp();
