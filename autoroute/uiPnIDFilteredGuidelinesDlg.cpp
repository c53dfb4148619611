/*
 * Shows guideline connections as text rows and remembers the chosen one. SetGuidelines swaps the
 * connections and fillGuidelineList rebuilds the rows from them, finding the selection again by
 * its text, since row numbers can change between fills. A new choice in OnItemChanged shows the
 * guidelines and restarts the auto-route page if that is the active one. The connections are plain
 * pointers that the dialog does not delete, so they must stay alive while it uses them.
 */
#include "autoroute/uiPnIDFilteredGuidelinesDlg.h"
#include "afx/suObList.h"
#include "app/CAmApp.h"
#include "app/uiEnvironment.h"
#include "autoroute/rtuiARConversionCmd.h"
#include "pagedata/routeCommandIds.h"
#include "pagedata/routePageIds.h"
#include "resources/stringTable.h"
#include "routing/filteredGuideline.h"
#include "ui/CMainFrame.h"
#include "ui/uiBaseView.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelFrame.h"
#include "win/messageQueue.h"

namespace {
constexpr int kTemplate = 11287;
// The auto-route page's command that starts it over.
constexpr unsigned kPageAutoRouteRestart = 43924;
constexpr int kUnmatchedTipHead = 25813;
constexpr int kUnmatchedTipTail = 25814;

// Null entries are dropped, so the loops over m_connections need no null test. The cast is
// unchecked: the list may hold nothing but filteredGuideline objects.
std::vector<filteredGuideline*> listed(suObList& list) {
    std::vector<filteredGuideline*> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        if (CObject* o = list.GetNext(pos)) out.push_back(static_cast<filteredGuideline*>(o));
    return out;
}

// Every connection of a has its like in b.
bool covered(const std::vector<filteredGuideline*>& a, const std::vector<filteredGuideline*>& b) {
    // An empty a is covered by any b, and repeats are not counted: two like entries in a are
    // covered by one in b.
    for (const filteredGuideline* x : a) {
        bool found = false;
        for (const filteredGuideline* y : b) found = found || x->isSameAs(*y);
        if (!found) return false;
    }
    return true;
}
}  // namespace

uiPnIDFilteredGuidelinesDlg::uiPnIDFilteredGuidelinesDlg(suObList& connections)
    : uiDialog_c(kTemplate), m_connections(listed(connections)) {}

uiPnIDFilteredGuidelinesDlg::~uiPnIDFilteredGuidelinesDlg() {
    saveAtLastLocationAndSize();
}

int uiPnIDFilteredGuidelinesDlg::OnInitDialog() {
    fillGuidelineList();
    return 1;
}

void uiPnIDFilteredGuidelinesDlg::SetGuidelines(suObList& connections) {
    // An empty current list skips the comparison, so the rows are then rebuilt in any case.
    std::vector<filteredGuideline*> fresh = listed(connections);
    // A subset is not the same list: stale rows would stay.
    if (!m_connections.empty() && covered(fresh, m_connections) && covered(m_connections, fresh)) return;
    m_connections = fresh;
    fillGuidelineList();
}

CString uiPnIDFilteredGuidelinesDlg::formatGuidelineText(const filteredGuideline& g) {
    return g.rowText();
}

void uiPnIDFilteredGuidelinesDlg::fillGuidelineList() {
    m_rows.clear();
    m_selectedRow = -1;
    for (const filteredGuideline* g : m_connections) {
        if (!g->shown) continue;
        row_s row;
        row.text = formatGuidelineText(*g);
        row.matched = g->matched != 0;
        row.image = row.matched ? 0 : 1;
        if (!row.matched)
            row.tooltip = ut_LoadString(kUnmatchedTipHead) + CString(L" (") + g->reason + CString(L"). ") +
                          ut_LoadString(kUnmatchedTipTail);
        // Read before push_back, the size is the index this row is about to get. If several rows
        // have the chosen text, the last one is selected.
        if (!m_selectedText.IsEmpty() && row.text == m_selectedText) m_selectedRow = static_cast<int>(m_rows.size());
        m_rows.push_back(row);
    }
    // The chosen line is gone or hidden. Forgetting its text lets OnItemChanged take it as a new
    // choice if it comes back.
    if (m_selectedRow < 0) m_selectedText = CString();
}

void uiPnIDFilteredGuidelinesDlg::OnItemChanged(int row) {
    // A repeated notice for the line already chosen must stop here, or it would restart the page
    // and abandon the route being made.
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || m_rows[row].text == m_selectedText) return;
    m_selectedText = m_rows[row].text;
    m_selectedRow = row;
    uiEnvironment_c::get()->m_guidelinesShown = 1;
    // SendMessageW returns only after the frame has handled the command, so this is done before
    // the page restarts.
    if (CMainFrame* frame = ui_GetMainFrame()) SendMessageW(frame, WM_COMMAND, kCmdShowGuidelines, 0);
    // The auto-route page starts over on the newly chosen line: a route it
    // was making is abandoned first.
    uiModelDoc_c* doc = am_GetApp()->activeRecipeDoc();
    // Any link of this chain may be null; the choice then stands and no page is restarted.
    uiBaseView_c* view = doc ? doc->activeBrepView() : nullptr;
    uiModelFrame_c* frame = view ? view->GetParentFrame() : nullptr;
    uiDvePage_c* page = frame ? frame->getActiveDVEDialog() : nullptr;
    if (!page || page->getTemplateId() != kPageAutoRoute) return;
    uiBaseCommand_c* running = uiCommandManager_c::get().getRunningCommand();
    // Only a conversion command is aborted; another running command is left alone.
    if (running && running->IsKindOf(RUNTIME_CLASS(rtuiARConversionCmd_c))) running->abort();
    SendMessageW(page, WM_COMMAND, kPageAutoRouteRestart, 0);
}

// A selected unmatched row reads "unmatched", its text, a colon and the tooltip, then
// "(selected)"; a row out of range gives an empty string.
CString uiPnIDFilteredGuidelinesDlg::getRowLine(int row) const {
    if (row < 0 || row >= getRowCount()) return CString();
    const row_s& r = m_rows[static_cast<size_t>(row)];
    CString line = CString(r.matched ? L"matched " : L"unmatched ") + r.text;
    if (!r.tooltip.IsEmpty()) line += CString(L": ") + r.tooltip;
    if (row == m_selectedRow) line += L" (selected)";
    return line;
}
