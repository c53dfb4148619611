/*
 * Keeps the command groups' toolbars in a list and gives each new one a place in a single row.
 * Lookups go by user id or by title and take the first match. Showing and moving change only the
 * stored record and write a log line, and the place queries read the same record back.
 */
#include "app/uiToolBarManager.h"
#include "log/hostLog.h"

namespace {
// Width of a toolbar on the dock bar: room for a row of 16 buttons.
constexpr int kToolbarWidth = 16 * 24;
constexpr int kToolbarHeight = 26;
}  // namespace

// The dock bar id is printed in decimal: a second toolbar still in its first place gives "384,0
// dock 59419".
std::string uiToolBarManager_c::placeText(const uiApiToolbar_s& t) {
    return std::to_string(t.rect.left) + "," + std::to_string(t.rect.top) + " dock " + std::to_string(t.dockBarId);
}

uiApiToolbar_s* uiToolBarManager_c::addToolbar(int userId, const std::wstring& title) {
    // A known id gets its existing toolbar back, with the old title and place.
    if (uiApiToolbar_s* t = getToolBar(userId)) return t;
    uiApiToolbar_s t;
    t.userId = userId;
    t.title = title;
    // Each toolbar is 384 wide, so the first spans 0 to 384 and the second 384 to 768. m_nextLeft
    // only grows: the place of a removed toolbar is not used again.
    t.rect = {m_nextLeft, 0, m_nextLeft + kToolbarWidth, kToolbarHeight};
    m_nextLeft += kToolbarWidth;
    m_toolbars.push_back(t);
    hostLogLine("toolbar created " + std::to_string(userId) + " " + toUtf8(title) + " at " + placeText(t));
    // List elements do not move, so this pointer holds until the toolbar is removed.
    return &m_toolbars.back();
}

uiApiToolbar_s* uiToolBarManager_c::getToolBar(int userId) {
    for (auto& t : m_toolbars)
        if (t.userId == userId) return &t;
    return nullptr;
}

uiApiToolbar_s* uiToolBarManager_c::byTitle(const CString& title) {
    for (auto& t : m_toolbars)
        if (t.title == title.str()) return &t;
    return nullptr;
}

int uiToolBarManager_c::getTBVisibility(int userId) const {
    for (const auto& t : m_toolbars)
        if (t.userId == userId) return t.visible;
    return 0;
}

int uiToolBarManager_c::showAPIToolBar(const CString& title, int show, const RECT* rect, int dockBarId, int flags,
                                       void*) {
    uiApiToolbar_s* t = byTitle(title);
    if (!t) return 0;
    // Without a rect the stored place stays, and dockBarId and flags are ignored.
    if (rect) {
        t->rect = *rect;
        t->dockBarId = dockBarId;
        t->flags = flags;
    }
    t->visible = show ? 1 : 0;
    hostLogLine(std::string("toolbar ") + (show ? "shown " : "hidden ") + toUtf8(t->title) + " at " + placeText(*t));
    return 1;
}

int uiToolBarManager_c::getAPITBWndRect(const CString& title, RECT* rect, int* dockBarId, int* flags, void*) const {
    for (const auto& t : m_toolbars)
        if (t.title == title.str()) {
            // Each output is optional; a null pointer skips it.
            if (rect) *rect = t.rect;
            if (dockBarId) *dockBarId = t.dockBarId;
            if (flags) *flags = t.flags;
            return 1;
        }
    return 0;
}

int uiToolBarManager_c::RemoveToolbar(uiApiToolbar_s* toolbar) {
    for (auto it = m_toolbars.begin(); it != m_toolbars.end(); ++it)
        if (&*it == toolbar) {
            // Logged before the erase, which ends the life of the element and of the caller's
            // pointer.
            hostLogLine("toolbar removed " + std::to_string(it->userId));
            m_toolbars.erase(it);
            return 1;
        }
    return 0;
}
