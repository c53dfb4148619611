#pragma once
#include "afx/CObject.h"

#include <string>
#include <vector>

struct IQmlApp;
struct ICommandGroup;
struct winFileHandle_s;

// A command group of the add-in with its toolbar strip and menu: creates the
// host group, writes its icons as temporary bitmap files (the host takes
// icon lists by file name; each file stays open while the group lives) and
// adds its items. The library-wide part is kept here too: the remembered
// visibility of the five toggled toolbars, which the toggles and the state
// methods share.
class rtuiApiToolbar_c : public CObject {
    DECLARE_DYNAMIC(rtuiApiToolbar_c)
public:
    enum toolbar_e {
        toolbarPiping = 0,
        toolbarTubing,
        toolbarElectrical,
        toolbarUserDefinedRoute,
        toolbarRoutingTools,
        toolbarCount
    };

    explicit rtuiApiToolbar_c(IQmlApp* app);
    ~rtuiApiToolbar_c() override;
    rtuiApiToolbar_c(const rtuiApiToolbar_c&) = delete;
    rtuiApiToolbar_c& operator=(const rtuiApiToolbar_c&) = delete;

    virtual int getTitleId() const { return -1; }
    virtual int getGroupUserId() const { return -1; }
    virtual int getParentTitleId() const { return 24262; }
    virtual int getPosition();
    // 0 on success with *group set.
    virtual int createGroup(ICommandGroup** group);
    virtual int addCommandItems(ICommandGroup* group);
    virtual int getDescriptionId() const { return -1; }

    int create();
    int createCommandGroup(int userId, int titleId, int hintId, int tooltipId, ICommandGroup** group);
    int setGroupIcons(ICommandGroup* group);
    // The host's index of the new item, or -1 when it was not added.
    int addCommandItem(ICommandGroup* group, int key, int nameId, int hintId, int tooltipId, int imageIndex, int option,
                       int commandId);
    // One row of a group's item table; the image index and option of the
    // old icon set are used when the new-icons flag is clear.
    struct item_s {
        int key, nameId, hintId, tooltipId, image, option, commandId, oldImage, oldOption;
    };
    int addItems(ICommandGroup* group, const item_s* items, int count);

    int usesNewIcons() const { return m_newIcons; }
    const std::wstring& tempFolder() const { return m_tempFolder; }
    const std::wstring& groupName() const { return m_groupName; }
    std::vector<std::wstring>& mainIconFiles() { return m_mainIconFiles; }
    std::vector<std::wstring>& toolbarIconFiles() { return m_toolbarIconFiles; }
    std::vector<winFileHandle_s*>& mainIconHandles() { return m_mainIconHandles; }
    std::vector<winFileHandle_s*>& toolbarIconHandles() { return m_toolbarIconHandles; }
    bool mainHandlesAllocated = false;
    bool toolbarHandlesAllocated = false;

    // Remembered visibility of a toggled toolbar: 0 at load; a state method
    // stores what the host reports, a toggle flips its own.
    static int isToolbarShown(int toolbar);
    static void setToolbarShown(int toolbar, int shown);
    // The state of a toggle: reads the toolbar's visibility from the host and
    // remembers it; 3 shown, 1 hidden or no manager or group.
    static int readToolbarState(int toolbar);
    // Shows or hides one of the four route-type toolbars; showing one hides
    // any other visible one and puts the new one in its place.
    static void showRouteTypeToolbar(int show, int toolbar);
    // Shows or hides one toolbar alone, at its default place.
    static void showToolbarOfClass(int show, int toolbar);
    // The class of a toggled toolbar.
    static CRuntimeClass* classOf(int toolbar);

private:
    int m_newIcons = 1;
    std::wstring m_tempFolder;
    std::wstring m_groupName;
    std::vector<std::wstring> m_mainIconFiles;
    std::vector<std::wstring> m_toolbarIconFiles;
    std::vector<winFileHandle_s*> m_mainIconHandles;
    std::vector<winFileHandle_s*> m_toolbarIconHandles;
    IQmlApp* m_app = nullptr;
};

// Toolbars of the host as the groups' toggles use them.
int isApiToolbarVisible(rtuiApiToolbar_c* group);
int removeApiToolbar(rtuiApiToolbar_c* group);
