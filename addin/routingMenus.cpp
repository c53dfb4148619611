/*
 * Finds entries in the host's menu bar by text or command id and enables, renames or reports them.
 * The work by text goes through findTopLevel, which yields two positions for one entry: the real
 * one that the menu calls need, and one that counts entries with text. The work by command id goes
 * through locateMenuItem, which walks the submenus recursively and fills a locator. The menu is
 * fetched anew for each change, and a missing window or menu makes the call do nothing.
 */
#include "addin/routingMenus.h"
#include "addin/rtuiApplicationManager.h"
#include "resources/stringTable.h"
#include "ui/CMainFrame.h"
#include "ui/CMenu.h"

namespace {
CMenu* mainMenu() {
    CWnd* w = AfxGetMainWnd();
    return w ? w->GetMenu() : nullptr;
}

CString menuText(CMenu* menu, int pos) {
    CString t;
    menu->GetMenuStringW(static_cast<unsigned>(pos), t, MF_BYPOSITION);
    return t;
}

// Real position of the top-level entry with this text, and its count among
// the entries with text (separators have none).
bool findTopLevel(CMenu* menu, const CString& text, int* real, int* counted) {
    // With the entries File, a separator and Tools, looking for Tools gives real 2 and counted 1.
    // Both outputs are optional and stay untouched when the text is not found.
    int count = -1;
    for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
        CString t = menuText(menu, i);
        if (t.IsEmpty()) continue;
        ++count;
        if (t == text) {
            if (real) *real = i;
            if (counted) *counted = count;
            return true;
        }
    }
    return false;
}
}  // namespace

// The result counts only entries with text, so it must not be passed to a call that takes
// MF_BYPOSITION once a separator stands before the entry.
int findMenuPositionByText(CMenu* menu, const CString& text) {
    int counted = -1;
    return menu && findTopLevel(menu, text, nullptr, &counted) ? counted : -1;
}

// The routing menu is found by an exact match with string 20548, while its entries match when they
// merely contain the text, so one call can change several of them.
void enableMenuItemsByText(int disable, int textId) {
    CMenu* menu = mainMenu();
    if (!menu) return;
    int real = -1;
    if (!findTopLevel(menu, ut_LoadString(20548), &real, nullptr)) return;
    CMenu* sub = menu->GetSubMenu(real);
    if (!sub) return;
    CString text = ut_LoadString(textId);
    // The menu calls take the entry's real position: a separator before an
    // entry must not shift the call onto its neighbour.
    for (int i = 0; i < sub->GetMenuItemCount(); ++i) {
        CString t = menuText(sub, i);
        if (!t.IsEmpty() && t.Find(text.str().c_str()) >= 0)
            sub->EnableMenuItem(static_cast<unsigned>(i),
                                MF_BYPOSITION | (disable ? MF_DISABLED | MF_GRAYED : MF_ENABLED));
    }
}

// Commands directly in this menu are tried before its submenus. On success loc->menu is the popup
// that holds the command and position is its real index there.
int locateMenuItem(CMenu* menu, menuItemLocator_s* loc) {
    if (!menu || menu->GetMenuItemCount() == 0) return 0;
    for (int i = 0; i < menu->GetMenuItemCount(); ++i)
        if (!menu->GetSubMenu(i) && menu->GetMenuItemID(i) == static_cast<unsigned>(loc->commandId)) {
            loc->found = 1;
            loc->position = i;
            loc->menu = menu;
            return 1;
        }
    for (int i = 0; i < menu->GetMenuItemCount(); ++i)
        if (CMenu* sub = menu->GetSubMenu(i)) {
            // The title is added only for the descent and taken back after a miss, so the path
            // ends up holding just the menus that lead to the command, each followed by a
            // backslash.
            CString before = loc->path;
            loc->path = loc->path + menuText(menu, i) + CString(L"\\");
            if (locateMenuItem(sub, loc)) return 1;
            loc->path = before;
        }
    return 0;
}

// The command id is passed both as the entry to change and as its new id, so the renamed entry
// keeps its command. When the search fails loc.menu stays null and nothing is renamed.
void setMenuItemText(int commandId, int flag, int offId, int onId) {
    CString text = ut_LoadString(flag ? onId : offId);
    menuItemLocator_s loc;
    loc.commandId = commandId;
    locateMenuItem(mainMenu(), &loc);
    if (loc.menu)
        loc.menu->ModifyMenuW(static_cast<unsigned>(commandId), MF_BYCOMMAND | MF_STRING,
                              static_cast<unsigned>(commandId), text.str().c_str());
}

void rtuiApplicationManager_c::updateRoutingMenus() {
    CMainFrame* frame = ui_GetMainFrame();
    if (!frame) return;
    // The 0 means enable here, as the parameter is the disable flag.
    for (int textId : {21123, 21125, 30773}) enableMenuItemsByText(0, textId);
    frame->ShowRoutingTabs(1);
}
