#pragma once
#include "afx/CPoint.h"
#include "afx/CString.h"

// The host's task panes beside the graphics area, as the routing commands
// use them: the task pane with its tabs (the design library is the tab
// titled by string 52923) and the content manager that navigates the design
// library. Drawing them is the host's; each call is logged.
class QMLAPI uiTaskPane_c {
public:
    explicit uiTaskPane_c(const CString& title) : m_title(title) {}
    const CString& getTitle() const { return m_title; }
    // The pane's display call (the ints are the host's); logged as "task
    // pane displayed".
    void display(int, int, int);
    // The top-left corner of the pane's client area in screen co-ordinates.
    CPoint clientTopLeftOnScreen() const { return m_corner; }
    void setClientTopLeftOnScreen(const CPoint& p) { m_corner = p; }

private:
    CString m_title;
    CPoint m_corner{1200, 96};
};

class QMLAPI uiContentManagerTaskPaneManager_c {
public:
    // Logged as "task pane view <n>".
    void setView(int view);
    int getView() const { return m_view; }
    // Shows the library at the folder; logged as "task pane navigated
    // <library path> <folder>".
    void navigate(const CString& libraryPath, const CString& folder);
    const CString& navigatedLibrary() const { return m_library; }
    const CString& navigatedFolder() const { return m_folder; }

private:
    int m_view = 0;
    CString m_library;
    CString m_folder;
};
