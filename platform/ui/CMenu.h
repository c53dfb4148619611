#pragma once
#include "afx/CString.h"

#include <memory>
#include <string>
#include <vector>

// Menu flags of the class library.
constexpr unsigned MF_BYCOMMAND = 0x0;
constexpr unsigned MF_ENABLED = 0x0;
constexpr unsigned MF_STRING = 0x0;
constexpr unsigned MF_GRAYED = 0x1;
constexpr unsigned MF_DISABLED = 0x2;
constexpr unsigned MF_POPUP = 0x10;
constexpr unsigned MF_BYPOSITION = 0x400;
constexpr unsigned MF_SEPARATOR = 0x800;

// A menu of the host's main window: entries with text and a command id,
// separators (no text, id 0) and sub-menus. Changes are logged as "menu ..."
// lines with the entry's text.
class QMLAPI CMenu {
public:
    CMenu() = default;
    explicit CMenu(const std::wstring& title) : m_title(title) {}
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    int GetMenuItemCount() const { return static_cast<int>(m_items.size()); }
    // Text of the entry at a position (MF_BYPOSITION) or with a command id;
    // answers its length, 0 for a separator or no such entry.
    int GetMenuStringW(unsigned item, CString& out, unsigned flags) const;
    // Command id at a position: 0 for a separator, -1 (all bits) for a
    // sub-menu or no such entry.
    unsigned GetMenuItemID(int pos) const;
    CMenu* GetSubMenu(int pos) const;
    // Answers the entry's former state, or -1 (all bits) when there is none.
    unsigned EnableMenuItem(unsigned item, unsigned flags);
    // Renames an entry (and gives it a new id); 0 when there is none.
    int ModifyMenuW(unsigned item, unsigned flags, unsigned newId, const wchar_t* text);

    // Building, for the host.
    // At a position, or at the end when pos is out of range.
    CMenu* appendPopup(const std::wstring& text, int pos = -1);
    void appendItem(const std::wstring& text, unsigned id, unsigned state = MF_ENABLED);
    void appendSeparator();
    // The sub-menu with this exact text, or null.
    CMenu* findPopup(const std::wstring& text) const;
    // Removes a sub-menu and everything in it; 1 when it was there.
    int removePopup(const CMenu* sub);
    const std::wstring& title() const { return m_title; }
    // The entry's state (MF_GRAYED | MF_DISABLED bits) at a position.
    unsigned stateAt(int pos) const;

private:
    struct item_s {
        std::wstring text;
        unsigned id = 0;
        unsigned state = MF_ENABLED;
        std::unique_ptr<CMenu> sub;
    };
    item_s* find(unsigned item, unsigned flags);
    std::wstring m_title;
    std::vector<item_s> m_items;
};
