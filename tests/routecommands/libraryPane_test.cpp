// The design-library pane of the drag-and-drop commands, the folder search
// on real folders and the route guides.
#include "app/uiEnvironment.h"
#include "commandmap/commandMapFixture.h"
#include "commandmap/qmlRoutingUIMap.h"
#include "ui/CQuickTipsHelper.h"
#include "ui/uiDocManager.h"
#include "ui/uoSketch.h"
#include "win/files.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class libraryPane : public commandMapFixture {
protected:
    // Makes the folders (Windows paths) under the test's root.
    void folders(std::initializer_list<const wchar_t*> paths) {
        for (const wchar_t* p : paths) fs::create_directories(hostPathOf(p));
    }
    int find(const wchar_t* folder, CString* wanted) {
        return qmlRoutingUIMap_c::findSubfolderByName(CString(folder), wanted);
    }
};

// Depth first, in listing order, without regard to case: a match two levels
// down is found; inside an earlier sibling it beats a later one at the root.
TEST_F(libraryPane, FolderSearchOnRealFolders) {
    startHost();
    folders({L"C:\\lib\\a\\b\\Piping", L"C:\\lib\\b\\nothing", L"C:\\lib\\c\\piping", L"C:\\lib\\piping"});
    struct case_s {
        const wchar_t* root;
        const wchar_t* wanted;
        int answer;
        const wchar_t* found;
    } cases[] = {
        {L"C:\\lib\\a\\", L"piping", 0, L"C:\\lib\\a\\b\\Piping\\"},
        {L"C:\\lib\\", L"PIPING", 0, L"C:\\lib\\a\\b\\Piping\\"},
        {L"C:\\lib\\b\\", L"piping", 1, L"piping"},
        {L"C:\\missing\\", L"piping", 1, L"piping"},
    };
    for (const case_s& c : cases) {
        CString wanted(c.wanted);
        EXPECT_EQ(find(c.root, &wanted), c.answer);
        EXPECT_TRUE(equalNoCase(wanted.str(), c.found)) << toUtf8(wanted.str());
    }
}

// A link that leads back up the library is not followed: the search ends
// and the command goes on to the fallback folder.
TEST_F(libraryPane, ALinkLoopIsSearchedOnce) {
    startHost();
    folders({L"C:\\lib\\a\\deep", L"C:\\lib\\piping"});
    fs::create_directory_symlink(hostPathOf(L"C:\\lib"), hostPathOf(L"C:\\lib\\a\\loop"));
    fs::create_directory_symlink(hostPathOf(L"C:\\lib\\a"), hostPathOf(L"C:\\lib\\a\\deep\\back"));
    CString wanted(L"tubing");
    EXPECT_EQ(find(L"C:\\lib\\", &wanted), 1);
    // The link to a folder holding the wanted one does not count either.
    fs::create_directory_symlink(hostPathOf(L"C:\\lib\\piping"), hostPathOf(L"C:\\lib\\a\\Tubing"));
    EXPECT_EQ(find(L"C:\\lib\\", &wanted), 1);
    wanted = CString(L"piping");
    EXPECT_EQ(find(L"C:\\lib\\", &wanted), 0);
    EXPECT_TRUE(equalNoCase(wanted.str(), L"C:\\lib\\piping\\"));

    // The command over the same library: pane at the fallback, once.
    openPlant({});
    uiEnvironment_c::get()->setRouteLibPath(L"C:\\lib");
    folders({L"C:\\lib\\tubing"});
    fs::remove(hostPathOf(L"C:\\lib\\a\\Tubing"));
    post(20582);
    EXPECT_TRUE(logged("task pane navigated C:\\lib C:\\lib\\tubing")) << log().text();
}

// The three fallbacks when the search finds nothing: the folder appended to
// the root, the same under the second library location, the library path.
TEST_F(libraryPane, FallbacksWhenTheSearchFindsNothing) {
    openPlant({});
    uiEnvironment_c* env = uiEnvironment_c::get();
    env->setRouteLibPath(L"C:\\lib\\");
    env->setSecondRouteLibPath(L"C:\\second");
    folders({L"C:\\lib\\x", L"C:\\second\\hvac"});
    post(29775);
    EXPECT_TRUE(logged("task pane navigated C:\\second\\hvac C:\\second\\hvac")) << log().text();
    log().clear();
    post(20578);
    EXPECT_TRUE(logged("task pane navigated C:\\lib\\ C:\\lib\\")) << log().text();
    // Without any library path only the message page is shown.
    env->setRouteLibPath(CString());
    log().clear();
    post(20578);
    EXPECT_TRUE(logged("page 25077 message 25077 state 3")) << log().text();
    EXPECT_EQ(logCount("task pane"), 0);
}

// Message page, search rule (added once), tab, view, navigation and tip.
TEST_F(libraryPane, PaneOpensAtTheFolderWithMessageAndTip) {
    openPlant({});
    uiEnvironment_c::get()->m_searchRules.clear();
    uiEnvironment_c::get()->setRouteLibPath(L"C:\\lib");
    folders({L"C:\\lib\\sub\\Piping"});
    post(20578);
    EXPECT_TRUE(inOrder({"page opened 25077 host", "page 25077 message 25077 state 3", "search rules 39 set ;C:\\lib",
                         "task pane displayed", "task pane tab shown 52923", "task pane view 3",
                         "task pane navigated C:\\lib C:\\lib\\sub\\Piping",
                         "quick tip shown 24725 kind 1 at 1200,96 attach 2 arrow 15"}));
    EXPECT_EQ(uiEnvironment_c::get()->m_libraryPaneForRoute, 1);
    log().clear();
    post(20578);
    EXPECT_EQ(logCount("search rules 39 set"), 0) << log().text();
    EXPECT_EQ(SearchRules_c::getFolders(39), CString(L";C:\\lib"));
}

// Each guide sets its quick-tip mode (the Ex ids as their twins); refused
// while a page other than 1794 is up or a sketch is edited.
TEST_F(libraryPane, RouteGuides) {
    uiAssemblyDoc_c* doc = openPlant({{"Pipe", moRoutePiping}});
    const std::pair<unsigned, const char*> guides[] = {
        {20620, "quick tip mode 0x1000000"}, {40745, "quick tip mode 0x1000000"}, {20624, "quick tip mode 0x2000000"},
        {20622, "quick tip mode 0x4000000"}, {40746, "quick tip mode 0x4000000"}, {20551, "quick tip mode 0x800000"},
    };
    for (const auto& [method, line] : guides) {
        log().clear();
        post(method);
        EXPECT_TRUE(logged(line)) << method << "\n" << log().text();
    }
    frame(doc)->showPage(new uiDvePage_c(1794, L"qmlroutingdve", doc, nullptr));
    log().clear();
    post(20551);
    EXPECT_TRUE(logged("quick tip mode 0x800000"));
    frame(doc)->showPage(new uiDvePage_c(1795, L"qmlroutingdve", doc, nullptr));
    log().clear();
    post(20620);
    EXPECT_EQ(logCount("quick tip mode"), 0);
    frame(doc)->resetDVE();
    editInPlace(doc, "Pipe");
    doc->iDoEditSketch(component(doc, "Pipe"), route(doc, "Pipe")->getRouteSketch(), 0, 0);
    log().clear();
    post(20620);
    EXPECT_EQ(logCount("quick tip mode"), 0);
    // Nor when assembly tips are shown or another guide window is up.
    doc->endSketchEdit(0);
    uiEnvironment_c::get()->setCurentQuickTipGuideWindowType(7);
    post(20620);
    uiEnvironment_c::get()->setCurentQuickTipGuideWindowType(8);
    uiEnvironment_c::get()->setShowQuickTips(1, 1);
    post(20620);
    EXPECT_EQ(logCount("quick tip mode"), 0) << log().text();
}

// The hand-overs to the host: P&ID and from-to import to the active view,
// the from-to wizard page.
TEST_F(libraryPane, ImportsAndWizard) {
    openPlant({});
    post(58127);
    post(20566);
    post(20586);
    EXPECT_TRUE(inOrder({"view command 43699", "view command 38482", "page opened 9687 qmlroutingdve"}));
}

}  // namespace
