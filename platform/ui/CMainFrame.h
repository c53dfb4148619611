#pragma once
#include "afx/CString.h"
#include "win/messageQueue.h"

#include <memory>

// The host's main frame: command messages go to the active document's
// command routing.
class CMenu;
class uiToolBarManager_c;
class uiTaskPane_c;
class uiContentManagerTaskPaneManager_c;

class QMLAPI CMainFrame : public CWnd {
public:
    CMainFrame();
    ~CMainFrame() override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void ShowHelpContext(const CString& helpFile, unsigned context);
    // The menu bar: the host's menus, among them the routing menu (string
    // 20548) with the route-type toolbar entries, grayed until routing
    // enables them; command groups add their menus to it.
    CMenu* GetMenu() override;
    // Null when a test takes the toolbar manager away.
    uiToolBarManager_c* getToolBarManager() const { return m_toolbars; }
    void setToolBarManagerAvailable(bool on);
    void ShowRoutingTabs(int show);
    int routingTabsShown() const { return m_routingTabs; }
    // Test hook: the routing menu's title differs from string 20548.
    void renameRoutingMenu(const std::wstring& title);
    // The task pane and its design-library content manager (uiTaskPanes.h),
    // made on first use; null while a test takes them away.
    uiTaskPane_c* getTaskPane();
    uiContentManagerTaskPaneManager_c* getContentManagerTaskPaneManager();
    void setTaskPaneAvailable(bool on) { m_taskPaneAvailable = on; }
    // Brings up the tab of the task pane titled by the string; logged as
    // "task pane tab shown <id>".
    void ShowTaskPaneTabByTitle(int stringId);
    // The pane of the frame's pane container with that title, or null.
    uiTaskPane_c* GetContainerPaneByTitle(const CString& title);
    // The status bar brought up to date for a document: it names the
    // document; logged as "status bar <text>". Counted.
    void updateStatusBar(const CString& documentTitle);
    const CString& statusBarText() const { return m_statusText; }
    int statusBarUpdates() const { return m_statusUpdates; }

private:
    CMenu* m_menu;
    uiToolBarManager_c* m_toolbars;
    uiToolBarManager_c* m_ownToolbars;
    int m_routingTabs = 0;
    CString m_statusText;
    int m_statusUpdates = 0;
    bool m_taskPaneAvailable = true;
    std::unique_ptr<uiTaskPane_c> m_taskPane;
    std::unique_ptr<uiContentManagerTaskPaneManager_c> m_contentManager;
};
QMLAPI CMainFrame* ui_GetMainFrame();
// Main window of the current thread; null once the host has shut its frame.
QMLAPI CWnd* AfxGetMainWnd();
// Posts a command id to the main window (0 when the host has none).
QMLAPI int postCommandToMainWindow(unsigned id);
