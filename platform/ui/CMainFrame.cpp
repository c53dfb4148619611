/*
 * Builds the host's menu bar and handles WM_COMMAND for the main window. The active document's
 * routeCommand is asked first, then the frame's own realign command, and whatever neither takes is
 * logged as not handled. postCommandToMainWindow feeds the same path by posting a message to the
 * frame. One table of titles serves both the constructor and CAmApp::getMenuTitle, so the two
 * agree on the numbering.
 */
#include "ui/CMainFrame.h"
#include "app/CAmApp.h"
#include "app/uiToolBarManager.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moRouteAssembly.h"
#include "resources/stringTable.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgSegmentHandle.h"
#include "ui/CMenu.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiTaskPanes.h"
#include "ui/uoSelRouteSegment.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {
// The host's top-level menus; menu number 4 of the application is "&Tools".
const wchar_t* const kMenus[] = {L"&File", L"&Edit", L"&View", L"&Insert", L"&Tools"};
}  // namespace

// m_toolbars is the pointer callers see and may become null; m_ownToolbars keeps the same object
// for the destructor to delete.
CMainFrame::CMainFrame() : m_menu(new CMenu), m_toolbars(new uiToolBarManager_c), m_ownToolbars(m_toolbars) {
    for (const wchar_t* m : kMenus) m_menu->appendPopup(m);
    // The routing menu: one entry per route-type toolbar, grayed until the
    // routing add-in enables them.
    CMenu* routing = m_menu->appendPopup(ut_LoadString(20548).str());
    routing->appendItem(ut_LoadString(21123).str(), 40752, MF_GRAYED);
    routing->appendItem(ut_LoadString(21124).str(), 40753, MF_GRAYED);
    routing->appendSeparator();
    routing->appendItem(ut_LoadString(21125).str(), 40754, MF_GRAYED);
    routing->appendItem(ut_LoadString(30773).str(), 41655, MF_GRAYED);
    m_menu->appendPopup(L"&Window");
    m_menu->appendPopup(L"&Help");
}

CString CAmApp::getMenuTitle(int number) const {
    // Numbers count from zero: 4 gives "&Tools", while -1 or 5 gives an empty string.
    return number >= 0 && number < static_cast<int>(std::size(kMenus)) ? CString(kMenus[number]) : CString();
}

CMainFrame::~CMainFrame() {
    delete m_menu;
    delete m_ownToolbars;
}

CMenu* CMainFrame::GetMenu() {
    return m_menu;
}

void CMainFrame::setToolBarManagerAvailable(bool on) {
    // The manager itself is kept, so switching back on hands out the same object with its state.
    m_toolbars = on ? m_ownToolbars : nullptr;
}

void CMainFrame::ShowRoutingTabs(int show) {
    m_routingTabs = show ? 1 : 0;
    hostLogLine(show ? "routing tabs shown" : "routing tabs hidden");
}

void CMainFrame::renameRoutingMenu(const std::wstring& title) {
    for (int i = 0; i < m_menu->GetMenuItemCount(); ++i) {
        CString t;
        m_menu->GetMenuStringW(i, t, MF_BYPOSITION);
        // The menu is recognised by its present title, so this works only while it still reads as
        // string 20548.
        if (t == ut_LoadString(20548)) m_menu->ModifyMenuW(i, MF_BYPOSITION, 0, title.c_str());
    }
}

namespace {
// The host's own command that realigns the in-line fitting at an end of the
// route segment selected in the route being edited (the route-error handler
// of a reducer turned round selects the segment and posts it).
constexpr unsigned kCmdRealignSelectedFitting = 17659;

// Gathers the end points of a selected route segment and looks for an in-line fitting placed on
// one of them. The first selected item that yields a fitting ends the search. Answering 0 makes
// WindowProc log the command as not handled.
int realignSelectedFitting(uiModelDoc_c* doc) {
    if (!doc || !doc->isAssemblyDoc()) return 0;
    auto* top = static_cast<uiAssemblyDoc_c*>(doc);
    uiAssemblyDoc_c* routeDoc = top->getActiveRoute();
    // The route comes from the model being edited, but the realignment is run by the active route
    // document, so both must exist.
    moFabricatedRoute_c* route = routeOfModel(top->getEditTargetModel());
    if (!routeDoc || !route) return 0;
    for (uoSelectedObj_c* item : top->getSelectionMan()->items()) {
        if (!item->IsKindOf(RUNTIME_CLASS(uoSelRouteSegment_c))) continue;
        std::vector<int> ends;
        for (const sgEntHandle& e : static_cast<uoSelRouteSegment_c*>(item)->getEntities()) {
            sgSegmentHandle seg(e.getSketch(), e.getIndex(), e.getType());
            if (!seg.isValid()) continue;
            ends.push_back(seg.getStartPointHandle().getIndex());
            ends.push_back(seg.getEndPointHandle().getIndex());
        }
        // A fitting inside the route (where the segment meets the next)
        // before one at the route's open end.
        moComponent_c* found = nullptr;
        bool inside = false;
        suObArray& fittings = route->getSkConArray();
        for (int i = 0; i < fittings.GetSize() && !inside; ++i) {
            CObject* o = fittings.GetAt(i);
            if (!o || !o->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))) continue;
            auto* f = static_cast<moFabRouteInLineFittingRef_c*>(o);
            const sgEntHandle* at = f->getHandle();
            if (!f->getComponent() || !at || !at->isPoint() ||
                std::find(ends.begin(), ends.end(), at->getIndex()) == ends.end())
                continue;
            suDynamicArray<sgEntHandle> using_;
            sgPointHandle(at->getSketch(), at->getIndex()).getEntitiesUsingPoint(-1, 1, nullptr, &using_);
            // Two or more entities sharing the point mean that segments meet there; a single one
            // means an open end.
            inside = using_.count() >= 2;
            // An open-end fitting is kept only as a fallback. If the first match has one entity at
            // its point and the second has two, the second replaces it and the loop stops.
            if (inside || !found) found = f->getComponent();
        }
        if (found) {
            routeDoc->doRealignFittings(found);
            return 1;
        }
    }
    return 0;
}
}  // namespace

LRESULT CMainFrame::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != WM_COMMAND) return CWnd::WindowProc(msg, wp, lp);
    // The id is the low word of wParam, so 0x000144FB is read as 0x44FB, which is 17659.
    auto id = static_cast<unsigned>(wp & 0xFFFF);
    uiModelDoc_c* doc = am_GetApp()->activeRecipeDoc();
    // The document comes first, so an id it handles never reaches the frame's own command. With no
    // document, realignSelectedFitting answers 0 as well.
    if (doc && doc->routeCommand(id)) return 1;
    if (id == kCmdRealignSelectedFitting && realignSelectedFitting(doc)) return 1;
    hostLogLine("command not handled " + std::to_string(id));
    return 0;
}

void CMainFrame::ShowHelpContext(const CString& helpFile, unsigned context) {
    hostLogLine("help shown " + toUtf8(helpFile.str()) + " context " + std::to_string(context));
}

CMainFrame* ui_GetMainFrame() {
    return am_HasApp() ? am_GetApp()->mainFrame() : nullptr;
}
CWnd* AfxGetMainWnd() {
    return ui_GetMainFrame();
}

int postCommandToMainWindow(unsigned id) {
    CWnd* w = AfxGetMainWnd();
    return w ? PostMessageW(w, WM_COMMAND, static_cast<WPARAM>(id), 0) : 0;
}
