// Choosing route part files: the routing file dialog record, the cloud
// path helpers, and the naming of a new local part file when the host is
// not playing back.
#include "app/CAmApp.h"
#include "app/auAm.h"
#include "app/hostServices.h"
#include "app/messageBox.h"
#include "app/qmKvUtils.h"
#include "app/uiEnvironment.h"
#include "model/moChainComponent.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "rebuild/rebuildFixture.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/routeFileHelpers.h"
#include "routing/moFabricatedRoute.h"
#include "ui/CFileDialogEx.h"
#include "ui/mfcutAdvancedMessageBox.h"
#include "ui/suFilterBrowseDialog.h"
#include "ui/suFilterDialogBaseHelper.h"
#include "ui/uiDocManager.h"
#include "ui/uiModelDoc.h"
#include "win/files.h"

#include <memory>

namespace {
class routeFilesTest : public rebuildFixture {
protected:
    void TearDown() override {
        CFileDialogEx::clearChoices();
        messageBoxResponder_c::get().clear();
        mfcutAdvancedMessageBox_c::clearStoredAnswers();
        auAm_c::setConnected(0);
        QMXFenwaldMgr_c* mgr = QMXFenwaldMgr_c::get();
        mgr->setOn(0);
        mgr->m_offline = 0;
        qmKvUtils_c::setLocalCacheFolder(CString());
        uiDocManager_c::get()->setPCDlgUsedInFenwald(false);
        rebuildFixture::TearDown();
    }
    std::wstring cwd() const { return winFiles_c::get().currentDirectory(); }
    // A library-relative open record of a pipe part, as the start-route
    // dialog makes it.
    static std::unique_ptr<routeFileDialogInfo_s> pipeRecord(const CString& path) {
        auto r = std::make_unique<routeFileDialogInfo_s>(path, L".qmlprt", L"", 1, nullptr, 1, nullptr);
        r->routeType = 2;
        return r;
    }
};
}  // namespace

TEST_F(routeFilesTest, ALibraryChoiceIsKeptRelativeAndRemembered) {
    SetCurrentDirectoryW(L"C:\\plant");
    auto r = pipeRecord(L"C:\\library\\piping\\pipes\\p1");
    // The record starts in the path's folder; the dialog shows the bare name.
    EXPECT_EQ(cwd(), L"C:\\library\\piping\\pipes");
    SetCurrentDirectoryW(L"C:\\plant");
    CFileDialogEx::queueChoice(L"C:/library/piping/pipes/a");
    EXPECT_EQ(r->doModal(nullptr, false), CString(L"piping\\pipes\\a.qmlprt"));
    EXPECT_TRUE(logged("browse dialog open C:\\library\\piping\\pipes p1.qmlprt answered C:/library/piping/pipes/a"));
    EXPECT_EQ(uiEnvironment_c::get()->getString(prefRoutePipeName), CString(L"piping\\pipes\\a.qmlprt"));
    EXPECT_EQ(r->chosenDir, CString(L"C:\\library\\piping\\pipes"));
    // Outside the cloud-connected mode the document manager hears that the
    // local dialog was used.
    EXPECT_TRUE(uiDocManager_c::get()->getPCDlgUsedInFenwald());
    // The current directory is the caller's again.
    EXPECT_EQ(cwd(), L"C:\\plant");
}

// The record enters its folder for the dialog only: once it ends, the
// current directory is the caller's again, whether the dialog was shown,
// never shown, or the elbow filter moved to the elbow folder.
TEST_F(routeFilesTest, TheCallersCurrentFolderIsBackWhenTheRecordEnds) {
    for (const char* use : {"dialog shown", "no dialog", "elbow filter"}) {
        SCOPED_TRACE(use);
        SetCurrentDirectoryW(L"C:\\plant");
        {
            auto r = pipeRecord(L"C:\\library\\piping\\pipes\\p1");
            EXPECT_EQ(cwd(), L"C:\\library\\piping\\pipes");
            if (std::string(use) == "dialog shown") {
                CFileDialogEx::queueChoice(L"C:/library/piping/pipes/a");
                EXPECT_EQ(r->doModal(nullptr, false), CString(L"piping\\pipes\\a.qmlprt"));
            }
            if (std::string(use) == "elbow filter") {
                r->filterHelper = setElbowFileFilter(r.get());
                EXPECT_EQ(cwd(), L"C:\\library\\piping\\elbows");
            }
        }
        EXPECT_EQ(cwd(), L"C:\\plant");
    }
}

TEST_F(routeFilesTest, RefusedChoicesAskAgainAndTheLastAnswerCounts) {
    struct case_s {
        const char* what;
        std::vector<CString> choices;
        std::vector<int> answers;  // message boxes, in order
        const wchar_t* result;
        const char* message;
    } cases[] = {
        {"another extension",
         {L"C:\\library\\piping\\x.txt", L"C:\\library\\piping\\b.qmlprt"},
         {},
         L"piping\\b.qmlprt",
         "message box 12665 style 0x30"},
        {"outside, kept",
         {L"C:\\elsewhere\\c.qmlprt"},
         {IDOK},
         L"C:\\elsewhere\\c.qmlprt",
         "message box 12664 style 0x01"},
        {"outside, cancelled",
         {L"C:\\elsewhere\\c.qmlprt", L"C:\\library\\d.qmlprt"},
         {IDCANCEL},
         L"d.qmlprt",
         "message box 12664 style 0x01"},
        {"nothing chosen", {}, {}, L"", nullptr},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.what);
        log().clear();
        uiEnvironment_c::get()->setString(prefRoutePipeName, L"before");
        for (const CString& ch : c.choices) CFileDialogEx::queueChoice(ch);
        for (int a : c.answers) messageBoxResponder_c::get().queueAnswer(a);
        auto r = pipeRecord(L"piping\\p1");
        EXPECT_EQ(r->doModal(nullptr, false), CString(c.result));
        if (c.message) { EXPECT_EQ(logCount(c.message), 1); }
        // A path outside the library is not remembered.
        bool remembered = c.result[0] && c.result[1] != L':';
        EXPECT_EQ(uiEnvironment_c::get()->getString(prefRoutePipeName),
                  remembered ? CString(c.result) : CString(L"before"));
    }
}

// The chosen part is remembered as the pipe, tube or conduit part of its
// route type; a record of any other type remembers nothing.
TEST_F(routeFilesTest, TheChosenPartIsRememberedByItsRouteType) {
    const struct {
        int type;
        const wchar_t *pipe, *tube, *conduit;
    } cases[] = {
        {moRoutePiping, L"parts\\a.qmlprt", L"", L""},
        {moRouteTubing, L"", L"parts\\a.qmlprt", L""},
        {moRouteElectrical, L"", L"", L"parts\\a.qmlprt"},
        {5, L"", L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        uiEnvironment_c* env = uiEnvironment_c::get();
        env->setRoutePipeName(CString());
        env->setRouteTubeName(CString());
        env->setRouteConduitName(CString());
        auto r = pipeRecord(L"parts\\p1");
        r->routeType = c.type;
        CFileDialogEx::queueChoice(L"C:\\library\\parts\\a.qmlprt");
        EXPECT_EQ(r->doModal(nullptr, false), CString(L"parts\\a.qmlprt"));
        EXPECT_EQ(env->getString(prefRoutePipeName), CString(c.pipe));
        EXPECT_EQ(env->getRouteTubeName(0), CString(c.tube));
        EXPECT_EQ(env->getRouteConduitName(0), CString(c.conduit));
    }
}

TEST_F(routeFilesTest, ExtensionsChooseTheDialogAndItsFolder) {
    // "xml" without its dot is no XML record: the browse dialog with the
    // assembly filters, in the library's sub-folder when the path's folder
    // is not there.
    routeFileDialogInfo_s r(L"piping\\r1", L"xml", L"", 0, nullptr, 0, nullptr);
    CFileDialogEx::queueChoice(L"C:\\plant\\r1.xml");
    EXPECT_EQ(r.doModal(nullptr, false), CString(L"C:\\plant\\r1.xml"));
    EXPECT_TRUE(logged("browse dialog save C:\\library\\piping r1.xml answered C:\\plant\\r1.xml"));
    // ".xml" is the class library's dialog.
    routeFileDialogInfo_s x(L"C:\\plant\\r2.xml", L".XML", L"", 1, nullptr, 0, nullptr);
    EXPECT_EQ(x.doModal(nullptr, false), CString());
    EXPECT_TRUE(logged("file dialog .XML C:\\plant\\r2.xml cancelled"));
    // No default extension: no dialog at all.
    routeFileDialogInfo_s none;
    size_t before = log().lines().size();
    EXPECT_EQ(none.doModal(nullptr, false), CString());
    EXPECT_EQ(log().lines().size(), before);
}

// The two type lists the browse dialog shows follow the default extension;
// a route-data choice keeps its own extension, the others must match.
TEST_F(routeFilesTest, TheBrowseDialogsFiltersFollowTheDefaultExtension) {
    const CString assembly1 = L"Assembly Files  (*.qmlasm) |*.qmlasm||",
                  assembly2 = L"Assembly Files (*.qmlasm ) |*.qmlasm||", part = L"part (*.qmlprt) |*.qmlprt||";
    const struct {
        const wchar_t* ext;
        int open;
        CString first, second;
        const wchar_t* chosen;  // another extension than the default one
        const wchar_t* result;
    } cases[] = {
        {L".qmlprt", 1, part, part, L"C:\\plant\\a.qmlasm", L""},
        {L".asmdot", 1, L"Assembly Template (*asmdot) |*asmdot||", L"Assembly Template (*.asmdot) |*.asmdot||",
         L"C:\\plant\\a.qmlprt", L""},
        {L".asmdot", 0, L"", L"", L"C:\\plant\\a.qmlprt", L""},
        {L".qmlrtd", 0, L"", ut_LoadString(24312), L"C:\\plant\\a.txt", L"C:\\plant\\a.txt"},
        {L".qmlasm", 0, assembly1, assembly2, L"C:\\plant\\a.qmlprt", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.ext).str() + (c.open ? L" open" : L" save"));
        messageBoxResponder_c::get().clear();
        log().clear();
        routeFileDialogInfo_s r(L"C:\\plant\\r1", c.ext, L"", c.open, nullptr, 0, nullptr);
        CFileDialogEx::queueChoice(c.chosen);
        EXPECT_EQ(r.doModal(nullptr, false), CString(c.result));
        EXPECT_EQ(suFilterBrowseDialog::lastFirstFilter(), c.first);
        EXPECT_EQ(suFilterBrowseDialog::lastSecondFilter(), c.second);
        // A refused extension: 12665, and the dialog again (cancelled here).
        EXPECT_EQ(logCount("message box 12665 style 0x30"), c.result[0] ? 0 : 1);
        EXPECT_EQ(logCount("browse dialog"), c.result[0] ? 1 : 2);
    }
}

// OK with the file name box empty: 12665, and the dialog is shown again;
// its next answer is the result.
TEST_F(routeFilesTest, OkWithNoFileNameAsksAgain) {
    auto r = pipeRecord(L"piping\\p1");
    CFileDialogEx::queueEmptyOk();
    CFileDialogEx::queueChoice(L"C:\\library\\piping\\b.qmlprt");
    EXPECT_EQ(r->doModal(nullptr, false), CString(L"piping\\b.qmlprt"));
    EXPECT_EQ(logCount("message box 12665 style 0x30"), 1);
    EXPECT_EQ(logCount("browse dialog open"), 2);
}

// The cloud-connected mode's two switches: with login checked, the cloud
// switch asks whether the cloud is reachable and the platform switch
// whether someone is logged in; without, the toggle alone answers. The
// cache test looks in the cache folder of the switch that is on.
TEST_F(routeFilesTest, TheCloudModeAndItsCacheFollowTheSwitchThatIsOn) {
    QMXFenwaldMgr_c* mgr = QMXFenwaldMgr_c::get();
    qmKvUtils_c::setLocalCacheFolder(L"C:\\cache");
    qmKvUtils_c::setOrvendiaplexCacheFolder(L"C:\\Platform\\Cache");
    const struct {
        int on, cloud, platform, offline;
        const wchar_t* login;
        bool checked, unchecked, inCloudCache, inPlatformCache;
    } cases[] = {
        {0, 1, 0, 0, L"", false, false, true, false},      {1, 1, 0, 0, L"", true, true, true, false},
        {1, 1, 0, 1, L"", false, true, true, false},       {1, 0, 1, 0, L"", false, true, false, true},
        {1, 0, 1, 0, L"someone", true, true, false, true}, {1, 0, 0, 0, L"", true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.on) + std::to_string(c.cloud) + std::to_string(c.platform) +
                     std::to_string(c.offline));
        mgr->setOn(c.on);
        mgr->m_cloudSwitch = c.cloud;
        mgr->m_platformSwitch = c.platform;
        mgr->m_offline = c.offline;
        qmKvUtils_c::setLoginName(c.login);
        EXPECT_EQ(isCloudModeActive(true), c.checked);
        EXPECT_EQ(isCloudModeActive(false), c.unchecked);
        EXPECT_EQ(isPathInCloudCache(L"C:\\cache\\p\\e.qmlprt"), c.inCloudCache);
        EXPECT_EQ(isPathInCloudCache(L"c:\\platform\\cache\\p\\e.qmlprt"), c.inPlatformCache);
    }
    mgr->m_cloudSwitch = 1;
    mgr->m_platformSwitch = 0;
    qmKvUtils_c::setLoginName(CString());
    qmKvUtils_c::setOrvendiaplexCacheFolder(CString());
}

TEST_F(routeFilesTest, TheCloudPromptAnswersUnlessLocalIsForcedOrTheRouteIsElectrical) {
    QMXFenwaldMgr_c::get()->setOn(1);
    int cloud = 0;
    auto r = pipeRecord(L"piping\\p1");
    CFileDialogEx::queueChoice(L"C:\\cloud\\p9.qmlprt");
    EXPECT_EQ(r->doModal(&cloud, false), CString(L"C:\\cloud\\p9.qmlprt"));
    EXPECT_EQ(cloud, 1);
    EXPECT_EQ(logCount("cloud file prompt 12322 flags 0x18001070"), 1);
    // The prompt opens in the routing library: the application's working
    // folder.
    EXPECT_EQ(am_GetApp()->getCurrentWorkingDirectory(), CString(L"C:\\library"));
    EXPECT_FALSE(uiDocManager_c::get()->getPCDlgUsedInFenwald());
    // An electrical record of sub-type 30, or force-local: the local dialog.
    for (bool forceLocal : {false, true}) {
        cloud = 0;
        routeFileDialogInfo_s e(L"C:\\library\\e1", L".qmlprt", L"", 1, nullptr, 1, nullptr);
        e.routeType = forceLocal ? 2 : 6;
        e.routeSubType = 30;
        EXPECT_EQ(e.doModal(&cloud, forceLocal), CString());
        EXPECT_EQ(cloud, 0);
    }
    EXPECT_EQ(logCount("browse dialog open"), 2);
    EXPECT_EQ(logCount("cloud file prompt"), 1);
}

TEST_F(routeFilesTest, CloudPathsHelpTextAndTopLevelComponents) {
    QMXFenwaldMgr_c* mgr = QMXFenwaldMgr_c::get();
    qmKvUtils_c::setLocalCacheFolder(L"C:\\cache");
    EXPECT_EQ(stripCloudCachePath(L"C:\\cache\\p\\e.qmlprt"), CString(L"C:\\cache\\p\\e.qmlprt"));  // mode off
    mgr->setOn(1);
    EXPECT_EQ(stripCloudCachePath(L"C:\\cache\\p\\e.qmlprt"), CString(L"e.qmlprt"));
    EXPECT_EQ(stripCloudCachePath(L"C:\\plant\\e.qmlprt"), CString(L"C:\\plant\\e.qmlprt"));
    mgr->m_offline = 1;
    EXPECT_TRUE(isCloudModeActive(false));
    EXPECT_FALSE(isCloudModeActive(true));

    EXPECT_TRUE(fileExists(L"C:\\library\\piping"));
    EXPECT_FALSE(fileExists(L"C:\\library\\nothing.qmlprt"));

    // The help path points at the routing help while a patching record lives.
    CString help = am_GetApp()->m_helpFilePath;
    {
        routeFileDialogInfo_s patch(true);
        EXPECT_NE(am_GetApp()->m_helpFilePath.Find(L"routing.chm"), -1);
    }
    EXPECT_EQ(am_GetApp()->m_helpFilePath, help);

    // A component directly below the top: one level up is the top's own.
    moComponent_c* routeComp = top()->getModel()->getComponents().front();
    std::unique_ptr<moComponent_c> up(getTopLevelComponent(routeComp));
    ASSERT_TRUE(up);
    EXPECT_EQ(up->getModel(0), top()->getModel());
    // Two levels down: one level up is the sub-assembly's component.
    auto* subModel = new moModel_c(moModel_c::kindAssembly);
    auto* sub = new moComponent_c(CString(L"Sub-1"), CString(L"C:\\plant\\sub.qmlasm"));
    sub->setModel(subModel);
    top()->getModel()->addComponent(sub);
    auto* inner = new moComponent_c(CString(L"Inner-1"), CString(L"C:\\plant\\inner.qmlprt"));
    inner->setModel(new moModel_c(moModel_c::kindPart));
    subModel->addComponent(inner);
    std::unique_ptr<moComponent_c> upFromInner(getTopLevelComponent(inner));
    ASSERT_TRUE(upFromInner);
    ASSERT_TRUE(upFromInner->IsKindOf(RUNTIME_CLASS(moChainComponent_c)));
    EXPECT_EQ(static_cast<moChainComponent_c*>(upFromInner.get())->links(), std::vector<moComponent_c*>{sub});

    routeFileDialogInfo_s elbow(L"C:\\library\\e", L".qmlprt", L"", 1, nullptr, 1, nullptr);
    elbow.filterHelper = setElbowFileFilter(&elbow);
    EXPECT_EQ(elbow.filterHelper->name(), CString(L"elbow"));
    EXPECT_EQ(elbow.filterHelper->specs().size(), 2u);
    EXPECT_EQ(cwd(), L"C:\\library\\piping\\elbows");
}

TEST_F(routeFilesTest, OutsidePlayBackANewPipeFileIsNamedByThePerson) {
    am_GetApp()->setPlayBack(false);
    polyline({{0, 0, 0}, {1, 0, 0}});
    // Cancelled (an empty choice): no file and no pipe; the save help is
    // shown first.
    CFileDialogEx::queueChoice(L"");
    EXPECT_EQ(rebuild(), 1);
    EXPECT_EQ(logCount("advanced message box 22924 answered"), 1);
    EXPECT_EQ(logCount("simple file dialog 12865 flags 0x0 note 12694 C:\\plant\\2inSch40-route1.QMLPRT"), 1)
        << log().text();
    EXPECT_TRUE(partFiles().empty());
    EXPECT_TRUE(route()->getPipes().empty());

    // Chosen, with "don't ask again" ticked: the file has the chosen name
    // and the save help is not shown again.
    log().clear();
    mfcutAdvancedMessageBox_c::queueTick(1);
    CFileDialogEx::queueChoice(L"C:\\plant\\main run");
    EXPECT_EQ(rebuild(), 1);
    EXPECT_EQ(partFiles(), std::vector<std::wstring>{L"main run.QMLPRT"});
    ASSERT_EQ(route()->getPipes().size(), 1u);
    EXPECT_EQ(mfcutAdvancedMessageBox_c::storedAnswer(L"IDS_NEW_ROUTE_PART_SAVE_HELP"), IDOK);

    // An API client names it: no dialog. (A pipe of another length: one of
    // the same length would share the file named above.)
    log().clear();
    polyline({{0, 1, 0}, {1.5, 1, 0}});
    auAm_c::setConnected(1);
    auAm_c::get()->setClientAnswer(L"from api.qmlprt");
    EXPECT_EQ(rebuild(), 1);
    EXPECT_EQ(logCount("automation prompt for file name"), 1);
    EXPECT_EQ(logCount("advanced message box"), 0);
    EXPECT_EQ(logCount("simple file dialog"), 0);
    EXPECT_EQ(route()->getPipes().size(), 2u);
    am_GetApp()->setPlayBack(true);
}
