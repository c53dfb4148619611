/*
 * Keeps a menu as a vector of entries, each owning its sub-menu if it has one, so removing a popup
 * frees everything below it. Lookups for reading, enabling and renaming share find, which searches
 * this level only and does not descend into sub-menus.
 */
#include "ui/CMenu.h"
#include "log/hostLog.h"

CMenu::item_s* CMenu::find(unsigned item, unsigned flags) {
    // A negative position turns into a huge unsigned number and fails the size check.
    if (flags & MF_BYPOSITION) return item < m_items.size() ? &m_items[item] : nullptr;
    for (item_s& i : m_items)
        if (!i.sub && i.id == item && !i.text.empty()) return &i;
    return nullptr;
}

int CMenu::GetMenuStringW(unsigned item, CString& out, unsigned flags) const {
    const item_s* i = const_cast<CMenu*>(this)->find(item, flags);
    // The class library reads at most 1024 characters.
    std::wstring t = i ? i->text.substr(0, 1024) : std::wstring();
    out = CString(t.c_str());
    return static_cast<int>(t.size());
}

unsigned CMenu::GetMenuItemID(int pos) const {
    if (pos < 0 || pos >= GetMenuItemCount() || m_items[pos].sub) return ~0u;
    return m_items[pos].id;
}

CMenu* CMenu::GetSubMenu(int pos) const {
    return pos >= 0 && pos < GetMenuItemCount() ? m_items[pos].sub.get() : nullptr;
}

unsigned CMenu::EnableMenuItem(unsigned item, unsigned flags) {
    item_s* i = find(item, flags);
    if (!i) return ~0u;
    unsigned before = i->state;
    // Only the two state bits are stored: 0x401 (by position, grayed) leaves 0x1, and MF_ENABLED
    // clears the state.
    i->state = flags & (MF_GRAYED | MF_DISABLED);
    hostLogLine("menu entry " + std::string(i->state ? "disabled " : "enabled ") + toUtf8(i->text));
    return before;
}

int CMenu::ModifyMenuW(unsigned item, unsigned flags, unsigned newId, const wchar_t* text) {
    item_s* i = find(item, flags);
    if (!i) return 0;
    i->id = newId;
    i->text = text ? text : L"";
    hostLogLine("menu entry " + std::to_string(newId) + " renamed " + toUtf8(i->text));
    return 1;
}

CMenu* CMenu::appendPopup(const std::wstring& text, int pos) {
    item_s i;
    i.text = text;
    i.sub = std::make_unique<CMenu>(text);
    // Taken before the move empties i.sub. The pointer survives later growth of the vector, since
    // only the owning entry moves.
    CMenu* sub = i.sub.get();
    if (pos >= 0 && pos < GetMenuItemCount()) m_items.insert(m_items.begin() + pos, std::move(i));
    else m_items.push_back(std::move(i));
    return sub;
}

void CMenu::appendItem(const std::wstring& text, unsigned id, unsigned state) {
    item_s i;
    i.text = text;
    i.id = id;
    i.state = state;
    m_items.push_back(std::move(i));
}

void CMenu::appendSeparator() {
    m_items.emplace_back();
}

CMenu* CMenu::findPopup(const std::wstring& text) const {
    for (const item_s& i : m_items)
        if (i.sub && i.text == text) return i.sub.get();
    return nullptr;
}

int CMenu::removePopup(const CMenu* sub) {
    for (auto it = m_items.begin(); it != m_items.end(); ++it)
        if (it->sub.get() == sub) {
            m_items.erase(it);
            return 1;
        }
    return 0;
}

unsigned CMenu::stateAt(int pos) const {
    return pos >= 0 && pos < GetMenuItemCount() ? m_items[pos].state : 0;
}
