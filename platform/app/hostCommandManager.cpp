/*
 * Keeps the command groups that add-ins create, checks their icon files and items, and shows them
 * in the main frame. The manager creates a group; the add-in then sets its icons, adds its items
 * and activates it. Icons must come before items that use a picture, since an item's image index
 * is checked against the accepted strip, and items must come before Activate, which copies the
 * current list into the menu. Polling asks the add-in for each item's state through
 * hostApplication_c::callAddin.
 */
#include "app/hostCommandManager.h"
#include "afx/CString.h"
#include "app/CAmApp.h"
#include "app/hostApplication.h"
#include "app/uiToolBarManager.h"
#include "gfx/bmpFile.h"
#include "log/hostLog.h"
#include "ui/CMainFrame.h"
#include "ui/CMenu.h"

#include <algorithm>

const IID IID_ICommandGroup = {0x6A1E2C01, 0x51B0, 0x4D7E, {0x9A, 0x10, 0x3C, 0x55, 0x21, 0x7E, 0x00, 0x01}};
const IID IID_ICommandGroup2 = {0x6A1E2C01, 0x51B0, 0x4D7E, {0x9A, 0x10, 0x3C, 0x55, 0x21, 0x7E, 0x00, 0x03}};

namespace {
const IID IID_ICommandManager = {0x6A1E2C01, 0x51B0, 0x4D7E, {0x9A, 0x10, 0x3C, 0x55, 0x21, 0x7E, 0x00, 0x02}};
// The host's failure codes for icons it cannot use.
constexpr HRESULT E_ICON_FILE = static_cast<HRESULT>(0x80070002);    // missing file
constexpr HRESULT E_ICON_FORMAT = static_cast<HRESULT>(0x8007000D);  // not a usable picture

// Splits at each backslash and keeps empty parts: "&Tools\Pipes" gives "&Tools" and "Pipes", and
// an empty path gives one empty part. The result is therefore never empty, which the group
// constructor relies on when it calls back().
std::vector<std::wstring> splitPath(const std::wstring& path) {
    std::vector<std::wstring> parts;
    size_t start = 0;
    for (;;) {
        size_t p = path.find(L'\\', start);
        parts.push_back(path.substr(start, p == std::wstring::npos ? std::wstring::npos : p - start));
        if (p == std::wstring::npos) break;
        start = p + 1;
    }
    return parts;
}

// A menu title without its leading mnemonic mark.
std::wstring withoutMnemonic(std::wstring s) {
    if (!s.empty() && s.front() == L'&') s.erase(0, 1);
    return s;
}

// Anything but an array of strings gives an empty list, which takeIcons then refuses with
// E_INVALIDARG. Elements that are not strings, or are null, are skipped.
std::vector<std::wstring> namesOf(const VARIANT* v) {
    std::vector<std::wstring> out;
    if (!v || v->vt != (VT_ARRAY | VT_BSTR) || !v->parray) return out;
    for (const VARIANT& e : v->parray->items)
        if (e.vt == VT_BSTR && e.bstrVal) out.emplace_back(e.bstrVal, SysStringLen(e.bstrVal));
    return out;
}
}  // namespace

// The name comes from the last title part only: "&Tools\&Pipes" is named "Pipes", while m_title
// keeps the full path for building the menu.
hostCommandGroup_c::hostCommandGroup_c(hostApplication_c* app, int userId, const std::wstring& title, int position)
    : m_app(app), m_userId(userId), m_title(title), m_name(withoutMnemonic(splitPath(title).back())),
      m_position(position) {}

HRESULT hostCommandGroup_c::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_ICommandGroup || iid == IID_ICommandGroup2) {
        *out = static_cast<ICommandGroup2*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG hostCommandGroup_c::Release() {
    // The count is copied first because the member no longer exists after the delete.
    ULONG r = --m_refs;
    if (r == 0) delete this;
    return r;
}

HRESULT hostCommandGroup_c::get_Name(BSTR* out) {
    if (!out) return E_POINTER;
    *out = SysAllocString(m_name.c_str());
    return S_OK;
}

HRESULT hostCommandGroup_c::put_LayoutOption(int v) {
    // Slots 0, 1 and 2 of m_props hold the layout option, the toolbar flag and the menu flag;
    // properties(i) reads them by these numbers.
    m_props[0] = v;
    return S_OK;
}
HRESULT hostCommandGroup_c::put_HasToolbar(int v) {
    m_props[1] = v;
    return S_OK;
}
HRESULT hostCommandGroup_c::put_HasMenu(int v) {
    m_props[2] = v;
    return S_OK;
}

// Every file must be a sound bitmap; a strip is a row of square images, the
// same number in every size, a main icon one square image.
HRESULT hostCommandGroup_c::takeIcons(const std::vector<std::wstring>& files, bool strip,
                                      std::vector<std::wstring>* into) {
    const char* what = strip ? "toolbar icons" : "main icons";
    if (files.empty()) return E_INVALIDARG;
    // -1 means no file has been measured yet, so the first file sets the count the others must
    // match.
    int images = -1;
    for (const std::wstring& f : files) {
        bmpFileInfo_s info;
        std::string why;
        if (!readBmpFileInfo(f, &info, &why)) {
            hostLogLine("icon refused " + std::to_string(m_userId) + " " + toUtf8(f) + ": " + why);
            // The code is chosen by the reader's exact message, so rewording "no such file" in
            // readBmpFileInfo would turn a missing file into a format error.
            return why == "no such file" ? E_ICON_FILE : E_ICON_FORMAT;
        }
        // A 96 by 16 picture holds 6 images; 100 by 16 leaves a remainder, gives 0 and is refused.
        int n = info.width % info.height == 0 ? info.width / info.height : 0;
        if (n == 0 || (!strip && n != 1) || (images >= 0 && n != images)) {
            hostLogLine("icon refused " + std::to_string(m_userId) + " " + toUtf8(f) + ": not a row of square images");
            return E_ICON_FORMAT;
        }
        images = n;
    }
    *into = files;
    // Reached only when every file has passed, so a refused list leaves the earlier icons and
    // count as they were. Main icons do not touch the count.
    if (strip) m_stripImages = images;
    hostLogLine(std::string(what) + " accepted " + std::to_string(m_userId) + " " + std::to_string(files.size()) +
                " files");
    return S_OK;
}

HRESULT hostCommandGroup_c::put_MainIconList(const VARIANT* files) {
    return takeIcons(namesOf(files), false, &m_mainIcons);
}
HRESULT hostCommandGroup_c::put_IconList(const VARIANT* files) {
    return takeIcons(namesOf(files), true, &m_toolbarIcons);
}

HRESULT hostCommandGroup_c::put_SmallMainIcon(const wchar_t* file) {
    // A null name becomes an empty path and goes through the same check. The local list is both
    // input and output of takeIcons, so a refused file reaches no member.
    std::vector<std::wstring> one{file ? file : L""};
    HRESULT hr = takeIcons(one, false, &one);
    // Small icons go to the front and large ones to the back, which keeps the list in order of
    // size whichever is set first.
    if (SUCCEEDED(hr)) m_mainIcons.insert(m_mainIcons.begin(), one[0]);
    return hr;
}
HRESULT hostCommandGroup_c::put_LargeMainIcon(const wchar_t* file) {
    std::vector<std::wstring> one{file ? file : L""};
    HRESULT hr = takeIcons(one, false, &one);
    if (SUCCEEDED(hr)) m_mainIcons.push_back(one[0]);
    return hr;
}
HRESULT hostCommandGroup_c::put_SmallIconList(const wchar_t* file) {
    std::vector<std::wstring> one{file ? file : L""};
    int before = m_stripImages;
    HRESULT hr = takeIcons(one, true, &one);
    if (SUCCEEDED(hr)) m_toolbarIcons.insert(m_toolbarIcons.begin(), one[0]);
    // takeIcons has replaced the count with that of the new strip. If both strips are present the
    // smaller count stays: with 6 and 4 images it is 4, so an accepted index exists in both. After
    // a refusal the count is unchanged and nothing happens here.
    if (before && m_stripImages != before) m_stripImages = std::min(before, m_stripImages);
    return hr;
}
HRESULT hostCommandGroup_c::put_LargeIconList(const wchar_t* file) {
    std::vector<std::wstring> one{file ? file : L""};
    int before = m_stripImages;
    HRESULT hr = takeIcons(one, true, &one);
    if (SUCCEEDED(hr)) m_toolbarIcons.push_back(one[0]);
    if (before && m_stripImages != before) m_stripImages = std::min(before, m_stripImages);
    return hr;
}

HRESULT hostCommandGroup_c::AddCommandItem2(int key, const wchar_t* name, int position, const wchar_t* hint,
                                            const wchar_t* tooltip, int imageIndex, const wchar_t* commandMethod,
                                            const wchar_t* stateMethod, int commandId, int option, int* index) {
    // Set first, so that every refusal below leaves -1 in the caller's index.
    if (index) *index = -1;
    if (!commandMethod || !*commandMethod || !stateMethod || !*stateMethod) return E_INVALIDARG;
    // An image index must name a picture of the strip the group holds.
    if (imageIndex >= m_stripImages || imageIndex < -1) {
        hostLogLine("command item refused " + std::to_string(m_userId) + " " + std::to_string(key) + ": image " +
                    std::to_string(imageIndex) + " of " + std::to_string(m_stripImages));
        return E_INVALIDARG;
    }
    commandItem_s item{key,        name ? name : L"", hint ? hint : L"", tooltip ? tooltip : L"",
                       imageIndex, commandMethod,     stateMethod,       commandId,
                       option};
    // A position outside 0 to the current size appends. Inserting in the middle moves later items
    // up by one, so an index returned earlier may no longer match its item.
    size_t at =
        position < 0 || position > static_cast<int>(m_items.size()) ? m_items.size() : static_cast<size_t>(position);
    m_items.insert(m_items.begin() + static_cast<long>(at), item);
    if (index) *index = static_cast<int>(at);
    return S_OK;
}

HRESULT hostCommandGroup_c::Activate(int* ok) {
    // Without a main frame the group still becomes active and the call succeeds, but no menu or
    // toolbar is made.
    m_active = true;
    CMainFrame* frame = am_GetApp()->mainFrame();
    if (frame) {
        // The menu under the title path: a top-level menu at the group's
        // position, or a sub-menu of its parent's.
        std::vector<std::wstring> parts = splitPath(m_title);
        CMenu* menu = frame->GetMenu();
        for (size_t i = 0; menu && i < parts.size(); ++i) {
            // An existing popup is reused, so groups whose titles share a parent end up under one
            // menu. Only the first part takes the group's position; deeper parts pass -1.
            CMenu* next = menu->findPopup(parts[i]);
            if (!next) next = menu->appendPopup(parts[i], i == 0 ? m_position : -1);
            menu = next;
        }
        // The item's key, not its commandId, becomes the menu command's number.
        if (menu)
            for (const commandItem_s& it : m_items) menu->appendItem(it.name, static_cast<unsigned>(it.key));
        if (uiToolBarManager_c* tb = frame->getToolBarManager()) tb->addToolbar(m_userId, m_name);
    }
    hostLogLine("command group activated " + std::to_string(m_userId) + " with " + std::to_string(m_items.size()) +
                " items");
    if (ok) *ok = 1;
    return S_OK;
}

std::vector<itemState_s> hostCommandGroup_c::poll() const {
    std::vector<itemState_s> out;
    for (const commandItem_s& it : m_items) {
        // A fresh variant for each item keeps one item's result from being read as the next one's.
        // A failed call or a result that is not VT_I4 is reported as -1.
        CComVariant r;
        HRESULT hr = m_app->callAddin(it.stateMethod.c_str(), &r);
        out.push_back({it.key, it.stateMethod, SUCCEEDED(hr) && r.vt == VT_I4 ? r.lVal : -1});
    }
    return out;
}

hostCommandManager_c::~hostCommandManager_c() {
    // Released rather than deleted, because an add-in may still hold its own reference to a group.
    for (auto* g : m_groups) g->Release();
}

HRESULT hostCommandManager_c::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_ICommandManager) {
        *out = static_cast<ICommandManager*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT hostCommandManager_c::CreateCommandGroup(int userId, const wchar_t* title, const wchar_t*, const wchar_t*,
                                                 int position, ICommandGroup** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (m_createCode != S_OK) {
        hostLogLine("command group refused " + std::to_string(userId));
        return m_createCode;
    }
    auto* g = new hostCommandGroup_c(m_app, userId, title ? title : L"", position);
    m_groups.push_back(g);
    hostLogLine("command group created " + std::to_string(userId) + " " + toUtf8(g->title()) + " position " +
                std::to_string(position));
    // The creation reference belongs to m_groups and this one to the caller, so a new group starts
    // with a count of 2.
    g->AddRef();
    *out = g;
    return S_OK;
}

// User ids are not checked for duplicates on creation; the group created first is the one found,
// and the one removed.
hostCommandGroup_c* hostCommandManager_c::findGroup(int userId) const {
    for (auto* g : m_groups)
        if (g->userId() == userId) return g;
    return nullptr;
}

HRESULT hostCommandManager_c::RemoveCommandGroup(int userId) {
    for (auto it = m_groups.begin(); it != m_groups.end(); ++it)
        if ((*it)->userId() == userId) {
            hostCommandGroup_c* g = *it;
            // The group leaves the list before its reference is dropped, so the list never holds a
            // pointer to a deleted group.
            m_groups.erase(it);
            g->Release();
            hostLogLine("command group removed " + std::to_string(userId));
            return S_OK;
        }
    return E_INVALIDARG;
}
