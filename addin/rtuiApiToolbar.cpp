/*
 * Builds a command group in the host, with its icons and items, and shows, hides and tracks the
 * toolbars that belong to such groups. create() runs the building in a fixed order: make the
 * group, give it icons, add items, activate it, release it. The static methods work on toolbar
 * numbers, which classOf turns into a runtime class and the application manager into the live
 * group object. They share the remembered visibility flags, which decide what has to be hidden
 * when another route-type toolbar appears.
 */
#include "addin/rtuiApiToolbar.h"
#include "addin/routingAddinObject.h"
#include "addin/rtuiApplicationManager.h"
#include "addin/rtuiElectricalToolbar.h"
#include "addin/rtuiPipingToolbar.h"
#include "addin/rtuiRoutingToolsToolbar.h"
#include "addin/rtuiTubingToolbar.h"
#include "addin/rtuiUserDefinedRouteToolbar.h"
#include "addin/toolbarIcons.h"
#include "app/CDPIHelper.h"
#include "app/hostInterfaces.h"
#include "app/uiToolBarManager.h"
#include "resources/stringTable.h"
#include "ui/CMainFrame.h"
#include "win/files.h"

IMPLEMENT_DYNAMIC(rtuiApiToolbar_c, CObject)

namespace {
int g_toolbarShown[rtuiApiToolbar_c::toolbarCount] = {};
// Positions of the groups after the main one; only grows.
int g_nextPosition = 0;

// Guards the index into g_toolbarShown, so toolbarCount itself is out of range.
bool isToolbar(int toolbar) {
    return toolbar >= 0 && toolbar < rtuiApiToolbar_c::toolbarCount;
}

uiToolBarManager_c* toolbarManager() {
    CMainFrame* f = ui_GetMainFrame();
    return f ? f->getToolBarManager() : nullptr;
}

// Null when there is no manager, the number is out of range or the group was not created, for
// instance because command groups are switched off in the preferences.
rtuiApiToolbar_c* groupOf(int toolbar) {
    rtuiApplicationManager_c* m = rtuiApplicationManager_c::instance();
    return m && isToolbar(toolbar) ? m->findToolbar(rtuiApiToolbar_c::classOf(toolbar)) : nullptr;
}

CComVariant fileList(const std::vector<std::wstring>& files) {
    CComVariant v;
    v.vt = VT_ARRAY | VT_BSTR;
    v.parray = SafeArrayCreateVector(VT_BSTR, 0, static_cast<unsigned>(files.size()));
    for (size_t i = 0; i < files.size(); ++i) {
        CComVariant name(files[i].c_str());
        SafeArrayPutElement(v.parray, static_cast<long>(i), &name);
    }
    return v;
}

// Place of a hidden toolbar, handed to the one shown in its stead.
struct placement_s {
    RECT rect;
    int dockBarId = 0;
    int flags = 0;
};

// The host knows the toolbar by its title string here. Hiding writes the toolbar's place into
// *place, so place must be valid even if the caller has no use for it; showing reads it only when
// useDefault is 0.
int showApiToolbar(rtuiApiToolbar_c* group, int show, placement_s* place, int useDefault) {
    uiToolBarManager_c* tb = toolbarManager();
    if (!tb || !group) return 0;
    CString title = ut_LoadString(group->getTitleId());
    // The place is read before the call that hides the toolbar, while it still stands where the
    // user had it.
    if (!show) tb->getAPITBWndRect(title, &place->rect, &place->dockBarId, &place->flags, nullptr);
    if (useDefault) return tb->showAPIToolBar(title, show, nullptr, 0, 1, nullptr);
    return tb->showAPIToolBar(title, show, &place->rect, place->dockBarId, place->flags, nullptr);
}

void showGroupToolbar(int show, int toolbar, placement_s* place, int useDefault) {
    if (rtuiApiToolbar_c* g = groupOf(toolbar)) showApiToolbar(g, show, place, useDefault);
}
}  // namespace

rtuiApiToolbar_c::rtuiApiToolbar_c(IQmlApp* app) : m_app(app) {
    if (!app) return;
    app->AddRef();
    m_newIcons = CDPIHelper_c::get()->getUseQM2016Icons();
    wchar_t buf[4096];
    // GetTempPathW answers 0 on failure and the needed size when the buffer is too small; in both
    // cases the folder stays empty.
    unsigned n = GetTempPathW(4096, buf);
    if (n > 0 && n < 4096) m_tempFolder.assign(buf, n);
    if (!m_tempFolder.empty() && m_tempFolder.back() != L'\\') m_tempFolder += L'\\';
}

rtuiApiToolbar_c::~rtuiApiToolbar_c() {
    // The icon files are needed as long as the group object lives, so they are removed only here.
    deleteToolbarIconFiles(this);
    if (m_app) m_app->Release();
}

// Each call uses up a number, 0 then 1 then 2, so it must be called just once for a group.
int rtuiApiToolbar_c::getPosition() {
    return g_nextPosition++;
}

// The answer is that of addCommandItems, and createToolbars keeps or deletes this object by it.
// Items go in before Activate.
int rtuiApiToolbar_c::create() {
    ICommandGroup* group = nullptr;
    if (createGroup(&group) != 0 || !group) return 0;
    int answer = addCommandItems(group);
    int ok = 0;
    group->Activate(&ok);
    // The one reference the host handed out, given back once the group is up.
    group->Release();
    return answer;
}

int rtuiApiToolbar_c::createGroup(ICommandGroup** group) {
    int code = createCommandGroup(getGroupUserId(), getTitleId(), getDescriptionId(), getDescriptionId(), group);
    if (code != 0) return code;
    // Success without a group skips the icons; create therefore tests the pointer as well as the
    // code.
    if (!*group) return 0;
    code = setGroupIcons(*group);
    // A group whose icons failed was released there.
    if (code != 0) *group = nullptr;
    return code;
}

// Answers 1 without a command manager, otherwise the host's HRESULT, where 0 means success. The
// group pointer is cleared first, so an early return leaves it null.
int rtuiApiToolbar_c::createCommandGroup(int userId, int titleId, int hintId, int tooltipId, ICommandGroup** group) {
    *group = nullptr;
    ICommandManager* cm = g_routingCommandManager;
    if (!cm) return 1;
    // A group under a parent gets a path as its title: parent "Routing" and title "Piping" give
    // "&Routing\&Piping". When both ids are equal the title stands alone, without a parent.
    CString title = CString(L"&") + ut_LoadString(titleId);
    if (getParentTitleId() != titleId)
        title = CString(L"&") + ut_LoadString(getParentTitleId()) + CString(L"\\") + title;
    CString hint = ut_LoadString(hintId), tip = ut_LoadString(tooltipId);
    int position = getPosition();
    HRESULT hr =
        cm->CreateCommandGroup(userId, title.str().c_str(), hint.str().c_str(), tip.str().c_str(), position, group);
    if (hr == S_OK && *group) {
        // The host allocates the name and the caller must free it; SysFreeString accepts null, so
        // a failed get_Name needs no special case.
        BSTR name = nullptr;
        if (SUCCEEDED((*group)->get_Name(&name)) && name) m_groupName.assign(name, SysStringLen(name));
        SysFreeString(name);
        (*group)->put_LayoutOption(14);
        (*group)->put_HasToolbar(1);
        (*group)->put_HasMenu(1);
    }
    return static_cast<int>(hr);
}

// Takes over the caller's reference on failure: a non-zero result means the group has been
// released and must not be used again.
int rtuiApiToolbar_c::setGroupIcons(ICommandGroup* group) {
    int code = 0;
    if (!createToolbarIconFiles(this)) code = 1;
    else if (m_newIcons) {
        bool called = false;
        if (!m_mainIconFiles.empty()) {
            CComVariant v = fileList(m_mainIconFiles);
            code = static_cast<int>(group->put_MainIconList(&v));
            called = true;
        }
        // The toolbar list is sent when there was no main list or that one was accepted; after an
        // error it is skipped, so the first error code is what the caller gets.
        if ((!called || code == 0) && !m_toolbarIconFiles.empty()) {
            CComVariant v = fileList(m_toolbarIconFiles);
            code = static_cast<int>(group->put_IconList(&v));
        }
    } else {
        // The old set's four file operations; their answers are the host's.
        if (!m_mainIconFiles.empty()) {
            // In the old set file 0 is the small size and file 1 the large one, and the large one
            // may be missing.
            group->put_SmallMainIcon(m_mainIconFiles[0].c_str());
            if (m_mainIconFiles.size() > 1) group->put_LargeMainIcon(m_mainIconFiles[1].c_str());
        }
        if (!m_toolbarIconFiles.empty()) {
            group->put_SmallIconList(m_toolbarIconFiles[0].c_str());
            if (m_toolbarIconFiles.size() > 1) group->put_LargeIconList(m_toolbarIconFiles[1].c_str());
        }
    }
    // On success the group stays held until it is activated (create).
    if (code != 0) group->Release();
    return code;
}

// The automation object supplies the two callback names for the key as one string, command and
// state joined by an @.
int rtuiApiToolbar_c::addCommandItem(ICommandGroup* group, int key, int nameId, int hintId, int tooltipId,
                                     int imageIndex, int option, int commandId) {
    rtuiApplicationManager_c* m = rtuiApplicationManager_c::instance();
    CString names;
    if (!m || !m->addinObject() || !m->addinObject()->getCallbackNames(key, names)) return -1;
    // The split is at the last @, so "run@state" gives "run" and "state". Without an @ the state
    // name is empty and the item is refused with -1.
    int at = names.ReverseFind(L'@');
    CString command = at >= 0 ? names.Left(at) : names, state = at >= 0 ? names.Mid(at + 1) : CString();
    if (command.IsEmpty() || state.IsEmpty()) return -1;
    void* p = nullptr;
    if (FAILED(group->QueryInterface(IID_ICommandGroup2, &p)) || !p) return -1;
    auto* g2 = static_cast<ICommandGroup2*>(p);
    int index = -1;
    HRESULT hr = g2->AddCommandItem2(key, ut_LoadString(nameId).str().c_str(), -1, ut_LoadString(hintId).str().c_str(),
                                     ut_LoadString(tooltipId).str().c_str(), imageIndex, command.str().c_str(),
                                     state.str().c_str(), commandId, option, &index);
    g2->Release();
    return FAILED(hr) ? -1 : index;
}

// The interface is asked for once up front, so a group lacking it skips the whole table;
// addCommandItem fetches its own reference for each row. A row that cannot be added does not stop
// the rows after it.
int rtuiApiToolbar_c::addItems(ICommandGroup* group, const item_s* items, int count) {
    void* p = nullptr;
    if (FAILED(group->QueryInterface(IID_ICommandGroup2, &p)) || !p) return 1;
    static_cast<ICommandGroup2*>(p)->Release();
    for (int i = 0; i < count; ++i) {
        const item_s& it = items[i];
        addCommandItem(group, it.key, it.nameId, it.hintId, it.tooltipId, m_newIcons ? it.image : it.oldImage,
                       m_newIcons ? it.option : it.oldOption, it.commandId);
    }
    return 1;
}

// The base class adds nothing and answers 1, so create counts a group without items as made.
int rtuiApiToolbar_c::addCommandItems(ICommandGroup*) {
    return 1;
}

int rtuiApiToolbar_c::isToolbarShown(int toolbar) {
    return isToolbar(toolbar) ? g_toolbarShown[toolbar] : 0;
}

void rtuiApiToolbar_c::setToolbarShown(int toolbar, int shown) {
    if (isToolbar(toolbar)) g_toolbarShown[toolbar] = shown ? 1 : 0;
}

CRuntimeClass* rtuiApiToolbar_c::classOf(int toolbar) {
    switch (toolbar) {
    case toolbarPiping: return RUNTIME_CLASS(rtuiPipingToolbar_c);
    case toolbarTubing: return RUNTIME_CLASS(rtuiTubingToolbar_c);
    case toolbarElectrical: return RUNTIME_CLASS(rtuiElectricalToolbar_c);
    case toolbarUserDefinedRoute: return RUNTIME_CLASS(rtuiUserDefinedRouteToolbar_c);
    case toolbarRoutingTools: return RUNTIME_CLASS(rtuiRoutingToolsToolbar_c);
    default: return nullptr;
    }
}

// Storing what the host reports keeps the flag right when a toolbar was closed by other means than
// its toggle. Without a group the flag becomes 0.
int rtuiApiToolbar_c::readToolbarState(int toolbar) {
    rtuiApiToolbar_c* g = groupOf(toolbar);
    int visible = g ? isApiToolbarVisible(g) : 0;
    setToolbarShown(toolbar, visible);
    return visible ? 3 : 1;
}

// With piping shown and electrical requested, the loop hides piping, records its place and clears
// its flag, then electrical opens at that place. With no other one shown, useDefault stays 1. If
// several were shown, the last one hidden gives the place. The flag of the requested toolbar is
// not changed here, so the caller has to store it.
void rtuiApiToolbar_c::showRouteTypeToolbar(int show, int toolbar) {
    placement_s place;
    int useDefault = 1;
    // The routing tools toolbar is not in this list, so it stays up beside whichever route-type
    // toolbar is shown.
    if (show)
        for (int other : {toolbarPiping, toolbarTubing, toolbarElectrical, toolbarUserDefinedRoute}) {
            if (other == toolbar || !isToolbarShown(other)) continue;
            showGroupToolbar(0, other, &place, 0);
            setToolbarShown(other, 0);
            useDefault = 0;
        }
    showGroupToolbar(show, toolbar, &place, useDefault);
}

void rtuiApiToolbar_c::showToolbarOfClass(int show, int toolbar) {
    // Only filled when hiding, and then dropped.
    placement_s place;
    showGroupToolbar(show, toolbar, &place, 1);
}

// Visibility and removal go by the group's user id, unlike showing, which goes by title.
int isApiToolbarVisible(rtuiApiToolbar_c* group) {
    uiToolBarManager_c* tb = toolbarManager();
    return tb && group ? tb->getTBVisibility(group->getGroupUserId()) : 0;
}

int removeApiToolbar(rtuiApiToolbar_c* group) {
    uiToolBarManager_c* tb = toolbarManager();
    if (!tb || !group) return 0;
    return tb->RemoveToolbar(tb->getToolBar(group->getGroupUserId()));
}
