#pragma once
#include "afx/CString.h"

#include <list>
#include <string>

struct RECT {
    int left = 0, top = 0, right = 0, bottom = 0;
};
// Dock bar ids of the main frame.
constexpr int AFX_IDW_DOCKBAR_TOP = 0xE81B;
constexpr int AFX_IDW_DOCKBAR_LEFT = 0xE81C;

// A toolbar of an add-in's command group, shown by the main frame.
struct uiApiToolbar_s {
    int userId = 0;
    std::wstring title;  // the group's name
    int visible = 0;
    RECT rect;
    int dockBarId = AFX_IDW_DOCKBAR_TOP;
    int flags = 0;
};

// The main frame's toolbar manager: the toolbars of the command groups, by
// the group's user id or name. Showing and hiding is logged as "toolbar
// shown|hidden <name> at <left>,<top> dock <id>".
class QMLAPI uiToolBarManager_c {
public:
    // Made by the command manager when a group is activated: hidden, at the
    // next free place of the top dock bar.
    uiApiToolbar_s* addToolbar(int userId, const std::wstring& title);
    int getTBVisibility(int userId) const;
    // With rect null (dock bar 0, flags 1) the toolbar goes to its own place;
    // otherwise to the place given. Answers 0 when no toolbar has the name.
    int showAPIToolBar(const CString& title, int show, const RECT* rect, int dockBarId, int flags, void* ctrlBarInfo);
    // The toolbar's current place; 0 when no toolbar has the name.
    int getAPITBWndRect(const CString& title, RECT* rect, int* dockBarId, int* flags, void* ctrlBarInfo) const;
    uiApiToolbar_s* getToolBar(int userId);
    int RemoveToolbar(uiApiToolbar_s* toolbar);
    const std::list<uiApiToolbar_s>& toolbars() const { return m_toolbars; }
    // "<left>,<top> dock <id>", the place a script prints.
    static std::string placeText(const uiApiToolbar_s& t);

private:
    uiApiToolbar_s* byTitle(const CString& title);
    std::list<uiApiToolbar_s> m_toolbars;
    int m_nextLeft = 0;
};
