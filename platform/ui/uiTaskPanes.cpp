/*
 * Records and logs what commands ask of the task panes, the status bar and the quick tips; nothing
 * is drawn here. The main frame makes each pane object on first request and keeps ownership, so
 * callers get plain pointers. While panes are unavailable those requests answer null, which
 * callers must test for.
 */
#include "ui/uiTaskPanes.h"
#include "log/hostLog.h"
#include "resources/stringTable.h"
#include "ui/CMainFrame.h"
#include "ui/CQuickTipsHelper.h"

#include <string>

void uiTaskPane_c::display(int, int, int) {
    hostLogLine("task pane displayed");
}

void uiContentManagerTaskPaneManager_c::setView(int view) {
    m_view = view;
    hostLogLine("task pane view " + std::to_string(view));
}

void uiContentManagerTaskPaneManager_c::navigate(const CString& libraryPath, const CString& folder) {
    m_library = libraryPath;
    m_folder = folder;
    hostLog_c::get().addW(L"task pane navigated " + libraryPath.str() + L" " + folder.str());
}

uiTaskPane_c* CMainFrame::getTaskPane() {
    // Tested on each call, so a pane made earlier is withheld too once panes become unavailable.
    if (!m_taskPaneAvailable) return nullptr;
    if (!m_taskPane) m_taskPane = std::make_unique<uiTaskPane_c>(ut_LoadString(52923));
    return m_taskPane.get();
}

uiContentManagerTaskPaneManager_c* CMainFrame::getContentManagerTaskPaneManager() {
    if (!m_taskPaneAvailable) return nullptr;
    if (!m_contentManager) m_contentManager = std::make_unique<uiContentManagerTaskPaneManager_c>();
    return m_contentManager.get();
}

void CMainFrame::ShowTaskPaneTabByTitle(int stringId) {
    hostLogLine("task pane tab shown " + std::to_string(stringId));
}

void CMainFrame::updateStatusBar(const CString& documentTitle) {
    m_statusText = documentTitle;
    // Counts calls, including those that set the same title again.
    ++m_statusUpdates;
    hostLogLine("status bar " + toUtf8(documentTitle.str()));
}

uiTaskPane_c* CMainFrame::GetContainerPaneByTitle(const CString& title) {
    // Looking for a title can itself create the pane, since getTaskPane makes it on demand. The
    // match ignores case.
    uiTaskPane_c* pane = getTaskPane();
    return pane && pane->getTitle().CompareNoCase(title) == 0 ? pane : nullptr;
}

void CQuickTipsHelper::showQuickTip(int kind, int x, int y, int, int, int, const CString&, const CString& text,
                                    int attachTo, int arrowPosition, void*, int, int, int, int, int) {
    // A text with a known string id is logged by that number; an id of 0 means none was found and
    // the text itself is logged.
    int id = stringIdOfText(text);
    m_shown = true;
    hostLogLine("quick tip shown " + (id ? std::to_string(id) : toUtf8(text.str())) + " kind " + std::to_string(kind) +
                " at " + std::to_string(x) + "," + std::to_string(y) + " attach " + std::to_string(attachTo) +
                " arrow " + std::to_string(arrowPosition));
}
