#pragma once
#include "afx/CString.h"

class CMenu;

// The add-in's own touches of the host's menu bar: the routing menu's
// route-type entries, renaming single entries of the add-in's items, and the
// position of a menu by its text.

// Menu-item locator filled by locateMenuItem.
struct menuItemLocator_s {
    int commandId = 0;
    CString path;  // titles of the menus passed through
    int found = 0;
    int position = -1;
    CMenu* menu = nullptr;
};

// Enables (disable 0) or disables the routing menu's entries whose text
// contains the string of the text id.
void enableMenuItemsByText(int disable, int textId);
// Position of the top-level entry with exactly this text, counting only
// entries with text; -1 when none.
int findMenuPositionByText(CMenu* menu, const CString& text);
int locateMenuItem(CMenu* menu, menuItemLocator_s* loc);
// Renames the entry with the command id to the string of onId (flag set) or
// offId.
void setMenuItemText(int commandId, int flag, int offId, int onId);
