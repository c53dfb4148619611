#include "app/CAmApp.h"
#include "app/CDPIHelper.h"
#include "app/hostApplication.h"
#include "app/hostCommandManager.h"
#include "app/uiEnvironment.h"
#include "app/uiToolBarManager.h"
#include "resources/stringTable.h"
#include "support/hostFixture.h"
#include "ui/CMainFrame.h"
#include "ui/CMenu.h"
#include "win/files.h"

#include <filesystem>
#include <string>

namespace {
struct group_s {
    int userId;
    const wchar_t* title;
    int position;  // with a document open
    size_t items;
    const wchar_t* base;
};
// "&Tools" is menu number 4 at position 4 of the menu bar.
const group_s kGroups[] = {
    {59544, L"&Routing", 5, 5, L"Routing"},
    {59546, L"&Routing\\&Piping", 0, 10, L"Piping"},
    {59547, L"&Routing\\&Tubing", 1, 10, L"Tubing"},
    {59548, L"&Routing\\&Electrical", 2, 21, L"Electrical"},
    {59549, L"&Routing\\&User Defined Route", 3, 6, L"UserDefinedRoute"},
    {59545, L"&Routing\\&Routing Tools", 4, 18, L"RoutingTools"},
};

class commandGroups : public hostFixture {
protected:
    void openPlant() {
        writeRouteAssembly(L"C:\\plant\\pipe1.qmlasm", 2);
        writeAssembly(L"C:\\plant\\plant.qmlasm", {{"pipe1-1", "pipe1.qmlasm"}});
        open(L"C:\\plant\\plant.qmlasm");
    }
    hostCommandManager_c* manager() { return am_GetApp()->hostApplication()->commandManager(); }
    bool exists(const std::wstring& winPath) { return std::filesystem::exists(hostPathOf(winPath)); }
};
}  // namespace

TEST_F(commandGroups, SixGroupsWithTitlesPositionsItemsAndIcons) {
    for (int newIcons : {1, 0}) {
        SCOPED_TRACE(newIcons ? "new icon set" : "old icon set");
        openPlant();
        CDPIHelper_c::get()->setUseQM2016Icons(newIcons);
        ASSERT_EQ(startAddin(), 20000000);
        ASSERT_EQ(manager()->groups().size(), 6u) << log().text();
        std::wstring temp = winFiles_c::get().tempFolder();
        for (size_t i = 0; i < 6; ++i) {
            const group_s& want = kGroups[i];
            hostCommandGroup_c* g = manager()->groups()[i];
            SCOPED_TRACE(g->userId());
            EXPECT_EQ(g->userId(), want.userId);
            EXPECT_EQ(g->title(), want.title);
            // The counter of the other groups' positions only grows, also
            // across a second start in one process.
            EXPECT_EQ(g->position(), want.position + (i > 0 && !newIcons ? 5 : 0));
            EXPECT_EQ(g->items().size(), want.items);
            EXPECT_TRUE(g->active());
            // The host holds the only reference left.
            EXPECT_EQ(g->refCount(), 1u);
            EXPECT_EQ(g->properties(0), 14);
            size_t n = newIcons ? 6 : 2;
            ASSERT_EQ(g->mainIconFiles().size(), n);
            ASSERT_EQ(g->toolbarIconFiles().size(), n);
            for (size_t k = 0; k < n; ++k) {
                std::wstring suffix = L"_" + std::to_wstring(k + 1) + L".bmp";
                EXPECT_EQ(g->mainIconFiles()[k], temp + want.base + L"MainIcon" + suffix);
                EXPECT_EQ(g->toolbarIconFiles()[k], temp + want.base + L"Toolbar" + suffix);
                EXPECT_TRUE(exists(g->toolbarIconFiles()[k]));
            }
            for (const commandItem_s& it : g->items()) EXPECT_LT(it.imageIndex, g->stripImages()) << it.key;
        }
        // Old-set values of the main group's user-defined route toggle.
        const commandItem_s& udr = manager()->groups()[0]->items()[3];
        EXPECT_EQ(udr.imageIndex, newIcons ? 3 : -1);
        EXPECT_EQ(udr.option, newIcons ? 2 : 0);
        EXPECT_EQ(udr.stateMethod, L"OnUserDefinedRouteToolbarUpdate");
        const commandItem_s& cable = manager()->groups()[3]->items()[3];
        EXPECT_EQ(cable.key, 43627);
        EXPECT_EQ(cable.imageIndex, newIcons ? 3 : -1);
        EXPECT_EQ(cable.option, newIcons ? 3 : 1);
        const commandItem_s& options = manager()->groups()[5]->items()[17];
        EXPECT_EQ(options.key, 43598);
        EXPECT_EQ(options.imageIndex, newIcons ? 17 : -1);
        EXPECT_EQ(options.option, newIcons ? 3 : 1);
        EXPECT_EQ(options.commandId, 20703);
        EXPECT_EQ(logCount("icon refused"), 0);

        std::vector<std::wstring> files = manager()->groups()[3]->toolbarIconFiles();
        stopHost();
        for (const std::wstring& f : files) EXPECT_FALSE(exists(f));
        CDPIHelper_c::get()->setUseQM2016Icons(1);
        uiEnvironment_c::get()->reset();
    }
}

// An icon file that cannot be written drops its group; the others stay.
TEST_F(commandGroups, UnwritableIconFileDropsTheGroup) {
    openPlant();
    startHost();
    std::wstring temp = winFiles_c::get().tempFolder();
    // A folder in the way of the first tubing toolbar file.
    std::filesystem::create_directories(hostPathOf(temp + L"TubingToolbar_1.bmp"));
    ASSERT_EQ(startAddin(), 20000000);
    std::vector<int> made;
    for (auto* g : manager()->groups()) made.push_back(g->userId());
    // The host keeps the tubing group it created, with no icons and no items.
    hostCommandGroup_c* tubing = manager()->findGroup(59547);
    ASSERT_NE(tubing, nullptr);
    EXPECT_FALSE(tubing->active());
    EXPECT_TRUE(tubing->toolbarIconFiles().empty());
    EXPECT_EQ(tubing->refCount(), 1u);
    // Its main-icon files went with the dropped group object.
    EXPECT_FALSE(exists(temp + L"TubingMainIcon_1.bmp"));
    EXPECT_TRUE(exists(temp + L"PipingMainIcon_1.bmp"));
    // The tubing toggle reads "hidden": there is no group to ask.
    EXPECT_EQ(state(L"OnTubingToolbarUpdate"), 1);
}

TEST_F(commandGroups, MainGroupSitsThreePlacesOnWithoutADocument) {
    ASSERT_EQ(startAddin(), 20000000);
    ASSERT_FALSE(manager()->groups().empty());
    EXPECT_EQ(manager()->groups()[0]->position(), 7);
}

TEST_F(commandGroups, FailedGroupCreationKeepsNoObject) {
    openPlant();
    startHost();
    manager()->setCreateCode(static_cast<HRESULT>(0x80004005));
    ASSERT_EQ(startAddin(), 20000000);
    EXPECT_TRUE(manager()->groups().empty());
    EXPECT_EQ(logCount("command group refused"), 6);
    EXPECT_EQ(logCount("file written"), 0);
}

// Switching from one route-type toolbar to another puts the new one where
// the old one was; the tools toolbar hides nothing.
TEST_F(commandGroups, TogglesSwapRouteTypeToolbarsInPlace) {
    openPlant();
    ASSERT_EQ(startAddin(), 20000000);
    uiToolBarManager_c* tb = am_GetApp()->mainFrame()->getToolBarManager();
    uiApiToolbar_s* tubing = tb->getToolBar(59547);
    ASSERT_NE(tubing, nullptr);
    RECT tubingPlace = tubing->rect;
    EXPECT_EQ(call(L"OnTubingToolbar"), S_OK);
    EXPECT_EQ(state(L"OnTubingToolbarUpdate"), 3);
    EXPECT_EQ(call(L"OnRoutingToolsToolbar"), S_OK);
    EXPECT_EQ(state(L"OnTubingToolbarUpdate"), 3);
    EXPECT_EQ(state(L"OnRoutingToolsToolbarUpdate"), 3);
    EXPECT_EQ(call(L"OnElectricalToolbar"), S_OK);
    EXPECT_EQ(state(L"OnTubingToolbarUpdate"), 1);
    EXPECT_EQ(state(L"OnElectricalToolbarUpdate"), 3);
    uiApiToolbar_s* electrical = tb->getToolBar(59548);
    EXPECT_EQ(electrical->rect.left, tubingPlace.left);
    EXPECT_EQ(electrical->rect.top, tubingPlace.top);
    EXPECT_EQ(tb->getTBVisibility(59545), 1);
}

// Blanks and "&" of a title are left out of the icon file names.
TEST_F(commandGroups, IconFileNamesFromTitles) {
    openPlant();
    setStringText(24282, CString(L"Pipe & Fit"));
    ASSERT_EQ(startAddin(), 20000000);
    hostCommandGroup_c* piping = manager()->findGroup(59546);
    ASSERT_NE(piping, nullptr);
    EXPECT_EQ(piping->title(), L"&Routing\\&Pipe & Fit");
    std::wstring temp = winFiles_c::get().tempFolder();
    EXPECT_EQ(piping->mainIconFiles().front(), temp + L"PipeFitMainIcon_1.bmp");
    EXPECT_EQ(piping->toolbarIconFiles().back(), temp + L"PipeFitToolbar_6.bmp");
    // Its toolbar is found by the title as well.
    EXPECT_EQ(call(L"OnPipingToolbar"), S_OK);
    EXPECT_TRUE(logged("toolbar shown Pipe & Fit at 384,0 dock 59419")) << log().text();
    setStringText(24282, CString());
}

// Detached without the destroy event, the add-in removes its toolbars from
// the host and its icon files go with the groups.
TEST_F(commandGroups, RemovalAtDetachRemovesToolbarsAndFiles) {
    openPlant();
    ASSERT_EQ(startAddin(), 20000000);
    std::vector<std::wstring> files;
    for (auto* g : manager()->groups())
        for (const auto* list : {&g->mainIconFiles(), &g->toolbarIconFiles()})
            files.insert(files.end(), list->begin(), list->end());
    ASSERT_EQ(files.size(), 72u);
    log().clear();
    stopHost(false);
    for (const group_s& g : kGroups) EXPECT_TRUE(logged("toolbar removed " + std::to_string(g.userId))) << g.userId;
    EXPECT_EQ(logCount("file deleted "), 72);
    for (const std::wstring& f : files) EXPECT_FALSE(exists(f));
}
