// The start-route dialog and the routing options dialog, run modally with
// scripted answers as a person would answer them.
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "app/uiEnvironment.h"
#include "commandmap/uiRouteOptionsDialog.h"
#include "routeservices/uiStartRouteDlg.h"
#include "routing/moRouteOptions.h"
#include "support/hostFixture.h"
#include "ui/CFileDialogEx.h"
#include "ui/uiDocManager.h"
#include "win/files.h"

#include <string>
#include <vector>

namespace {
constexpr int kStartTemplate = 4262;
const wchar_t kHostTemplate[] = L"C:\\ProgramData\\qmlhost\\templates\\routeAssembly.asmdot";

dialogAction_s typed(int control, const wchar_t* text) {
    dialogAction_s a;
    a.kind = dialogAction_s::type;
    a.control = control;
    a.text = CString(text);
    return a;
}
dialogAction_s clicked(int control) {
    dialogAction_s a;
    a.kind = dialogAction_s::click;
    a.control = control;
    return a;
}
bool exists(const CString& path) {
    return GetFileAttributesW(path.str().c_str()) != INVALID_FILE_ATTRIBUTES;
}
}  // namespace

class startRouteDialogTest : public hostFixture {
protected:
    void SetUp() override {
        hostFixture::SetUp();
        startHost();
        writeFile(kHostTemplate, R"({"type":"assembly"})");
        writeFile(L"C:\\work\\keep.txt", "x");
    }
    // Runs the dialog on name with one scripted answer (and the answers to
    // its message boxes); answers its result.
    int run(CString* name, const dialogAnswer_s& answer, const std::vector<int>& boxAnswers = {}) {
        for (int a : boxAnswers) messageBoxResponder_c::get().queueAnswer(a);
        su_CDialog::queueAnswer(kStartTemplate, answer);
        uiStartRouteDlg_c dlg(name, kStartTemplate);
        return dlg.DoModal();
    }
};

// A new name is made as an empty file without a question; only a file that
// was there before is asked about (10729), and No keeps the dialog open.
TEST_F(startRouteDialogTest, okAsksOnlyForAFileThatExisted) {
    CString name(L"C:\\work\\Route1.qmlasm");
    EXPECT_EQ(run(&name, dialogAnswer_s(dialogAnswer_s::ok)), 1);
    EXPECT_TRUE(exists(name));
    std::string bytes;
    ASSERT_TRUE(readFileBytes(name.str(), bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(logCount("message box 10729"), 0);
    EXPECT_EQ(toUtf8(uiEnvironment_c::get()->getRouteAssyTemplateName(0).str()), toUtf8(kHostTemplate));

    // The same name again: asked; No stays open (and nobody answers more).
    EXPECT_EQ(run(&name, dialogAnswer_s(dialogAnswer_s::ok), {IDNO}), 2);
    EXPECT_EQ(logCount("message box 10729"), 1);
    EXPECT_TRUE(
        logged("message box 10729 style 0x04 answered 7: The file C:\\work\\Route1.qmlasm exists. Replace it?"));
    EXPECT_EQ(run(&name, dialogAnswer_s(dialogAnswer_s::ok), {IDYES}), 1);
    EXPECT_EQ(logCount("message box 10729"), 2);
}

// Refusals on OK keep the dialog open; nothing is made.
TEST_F(startRouteDialogTest, refusedNamesStayOpen) {
    writeAssembly(L"C:\\plant\\Busy.qmlasm", {});
    ASSERT_NE(am_GetApp()->openDocument(CString(L"C:\\plant\\Busy.qmlasm")), nullptr);
    struct case_s {
        const wchar_t* name;
        const char* message;
        const wchar_t* notMade;
    } cases[] = {
        {L"C:\\work\\Busy.qmlasm", "message box 12861 style 0x00", L"C:\\work\\Busy.qmlasm"},
        {L"C:\\missing\\R.qmlasm", "message box 12791 style 0x00", L"C:\\missing\\R.qmlasm"},
        {L"", "message box 12791 style 0x00", nullptr},
    };
    for (const auto& c : cases) {
        log().clear();
        CString name(c.name);
        EXPECT_EQ(run(&name, dialogAnswer_s(dialogAnswer_s::ok)), 2) << toUtf8(c.name);
        EXPECT_EQ(logCount(c.message), 1) << toUtf8(c.name) << "\n" << log().text();
        if (c.notMade) { EXPECT_FALSE(exists(CString(c.notMade))); }
    }
}

// The typed name gets the route assembly extension when the box loses
// focus; Cancel leaves the typed name in the caller's string.
TEST_F(startRouteDialogTest, namesAreNormalised) {
    struct case_s {
        const wchar_t* in;
        const wchar_t* out;
        int accepted;
    } cases[] = {
        {L"p1", L"p1.qmlasm", 1},
        {L"p1.txt", L"p1.txt.qmlasm", 1},
        {L"C:\\a\\p1", L"C:\\a\\p1.qmlasm", 1},
        {L"C:\\a\\p1.QMLASM", L"C:\\a\\p1.QMLASM", 1},
        {L"", L"", 0},
    };
    for (const auto& c : cases) {
        CString name(c.in);
        EXPECT_EQ(uiStartRouteDlg_c::normalizeFileName(name, CString(L".qmlasm")), c.accepted) << toUtf8(c.in);
        EXPECT_EQ(toUtf8(name.str()), toUtf8(c.out));
    }
    CString name(L"C:\\work\\old.qmlasm");
    EXPECT_EQ(run(&name, dialogAnswer_s(dialogAnswer_s::cancel, 0, {typed(4342, L"C:\\work\\typed")})), 2);
    EXPECT_EQ(toUtf8(name.str()), "C:\\work\\typed.qmlasm");
    // An emptied box shows the caller's name again.
    EXPECT_EQ(run(&name, dialogAnswer_s(dialogAnswer_s::cancel, 0, {typed(4342, L"")})), 2);
    EXPECT_EQ(toUtf8(name.str()), "C:\\work\\typed.qmlasm");
}

// Where the template comes from: the preference, then beside preference
// 900, then the host's template folder; the document manager may make a
// missing one; without any, 13158.
TEST_F(startRouteDialogTest, templateFallbacks) {
    writeFile(L"C:\\tmpl\\routeAssembly.asmdot", R"({"type":"assembly"})");
    writeFile(L"C:\\mine\\pipes.asmdot", R"({"type":"assembly"})");
    uiEnvironment_c* env = uiEnvironment_c::get();
    struct case_s {
        const wchar_t* pref;
        const wchar_t* pref900;
        const wchar_t* expected;
    } cases[] = {
        {L"C:\\mine\\pipes.asmdot", L"C:\\tmpl\\x.prtdot", L"C:\\mine\\pipes.asmdot"},
        {L"", L"C:\\tmpl\\x.prtdot", L"C:\\tmpl\\routeAssembly.asmdot"},
        {L"", L"", kHostTemplate},
    };
    for (const auto& c : cases) {
        env->setRouteAssyTemplateName(CString(c.pref));
        env->setString(prefTemplateFolderPath, CString(c.pref900));
        CString name;
        uiStartRouteDlg_c dlg(&name, kStartTemplate);
        EXPECT_EQ(dlg.initTemplate(), 1);
        EXPECT_EQ(toUtf8(dlg.getTemplateName().str()), toUtf8(c.expected));
    }
    env->setRouteAssyTemplateName(CString());
    env->setString(prefTemplateFolderPath, CString(L"C:\\none\\x.prtdot"));
    log().clear();
    {
        CString name;
        uiStartRouteDlg_c dlg(&name, kStartTemplate);
        EXPECT_EQ(dlg.initTemplate(), 0);
        EXPECT_EQ(logCount("message box 13158 style 0x30"), 1);
    }
    uiDocManager_c::get()->m_updatedTemplate = CString(L"C:\\mine\\pipes.asmdot");
    CString name;
    uiStartRouteDlg_c dlg(&name, kStartTemplate);
    EXPECT_EQ(dlg.initTemplate(), 1);
    EXPECT_EQ(toUtf8(env->getRouteAssyTemplateName(0).str()), "C:\\mine\\pipes.asmdot");
    // OK without any template: 13158 then 13172, and the dialog stays open.
    uiDocManager_c::get()->m_updatedTemplate = CString();
    env->setRouteAssyTemplateName(CString(L"C:\\gone.asmdot"));
    log().clear();
    CString file(L"C:\\work\\R.qmlasm");
    EXPECT_EQ(run(&file, dialogAnswer_s(dialogAnswer_s::ok)), 2);
    EXPECT_EQ(logCount("message box 13172 style 0x30"), 1) << log().text();
    EXPECT_EQ(logCount("message box 13158 style 0x30"), 2) << log().text();
    EXPECT_FALSE(exists(file));
}

// The template browse: the new-document dialog's choice becomes the
// template preference, with ".asmdot" added when it lacks it; novice mode
// is off only while that dialog is up.
TEST_F(startRouteDialogTest, browseTemplate) {
    writeFile(L"C:\\mine\\flat", R"({"type":"assembly"})");
    uiEnvironment_c::get()->setBOOL(prefNewDocNoviceMode, 1);
    CFileDialogEx::queueChoice(CString(L"C:\\mine\\flat"));
    CString name(L"C:\\work\\R.qmlasm");
    EXPECT_EQ(run(&name, dialogAnswer_s(dialogAnswer_s::cancel, 0, {clicked(4365)})), 2);
    EXPECT_EQ(toUtf8(uiEnvironment_c::get()->getRouteAssyTemplateName(0).str()), "C:\\mine\\flat.asmdot");
    EXPECT_EQ(uiEnvironment_c::get()->getBOOL(prefNewDocNoviceMode), 1);
    EXPECT_TRUE(logged("new-document dialog answered C:\\mine\\flat"));
}

// The file browse: a save dialog in the name's folder; the name chosen
// (without extension) gets the route assembly's and is the caller's name,
// also on cancel. Opened with routing quick tips on and assembly ones off,
// the dialog shows the routing guide; with assembly tips on it leaves the
// guide alone.
TEST_F(startRouteDialogTest, browseFileAndQuickTips) {
    uiEnvironment_c* env = uiEnvironment_c::get();
    env->setShowQuickTips(1, 0);
    env->setCurentQuickTipGuideWindowType(7);
    CFileDialogEx::queueChoice(CString(L"C:\\work\\Picked"));
    CString name(L"C:\\work\\R.qmlasm");
    EXPECT_EQ(run(&name, dialogAnswer_s(dialogAnswer_s::cancel, 0, {clicked(4335)})), 2);
    EXPECT_EQ(name, CString(L"C:\\work\\Picked.qmlasm"));
    EXPECT_TRUE(logged("browse dialog save C:\\work R.qmlasm answered C:\\work\\Picked")) << log().text();
    EXPECT_EQ(env->getCurentQuickTipGuideWindowType(), 8);

    env->setShowQuickTips(1, 1);
    env->setCurentQuickTipGuideWindowType(7);
    EXPECT_EQ(run(&name, dialogAnswer_s(dialogAnswer_s::cancel, 0, {})), 2);
    EXPECT_EQ(env->getCurentQuickTipGuideWindowType(), 7);
}

class routeOptionsDialogTest : public hostFixture {
protected:
    void SetUp() override {
        hostFixture::SetUp();
        startHost();
    }
    int run(moRouteOptions_c* options, const dialogAnswer_s& answer) {
        su_CDialog::queueAnswer(uiRouteOptionsDialog::kTemplate, answer);
        uiRouteOptionsDialog dlg(options);
        return dlg.DoModal();
    }
    SearchRules_c* rules() { return uiEnvironment_c::get()->getFolderSearchRules(); }
};

// OK: the options follow the check boxes and the library folder ends the
// kind-2 search rules once; Cancel changes nothing.
TEST_F(routeOptionsDialogTest, okAndCancel) {
    moRouteOptions_c options;
    options.setOption(4189, 1);
    rules()->setFolders(2, CString(L"C:\\library;C:\\a;;C:\\library;C:\\b"));
    EXPECT_EQ(run(&options, dialogAnswer_s(dialogAnswer_s::cancel, 0, {clicked(4115), clicked(4189)})), 2);
    EXPECT_EQ(options.getOption(4115), 0);
    EXPECT_EQ(options.getOption(4189), 1);
    EXPECT_EQ(toUtf8(rules()->getFolders(2, 1, false).str()), "C:\\library;C:\\a;;C:\\library;C:\\b");

    EXPECT_EQ(run(&options, dialogAnswer_s(dialogAnswer_s::ok, 0, {clicked(4115), clicked(4189)})), 1);
    EXPECT_EQ(options.getOption(4115), 1);
    EXPECT_EQ(options.getOption(4189), 0);
    EXPECT_EQ(options.getOption(4190), 0);
    EXPECT_EQ(toUtf8(rules()->getFolders(2, 1, false).str()), ";C:\\a;;C:\\b;C:\\library");
}

// A list of one folder (no ";" after its first character) is left alone.
TEST_F(routeOptionsDialogTest, singleFolderListUnchanged) {
    for (const wchar_t* list : {L"C:\\other", L";C:\\other", L""}) {
        rules()->setFolders(2, CString(list));
        log().clear();
        moRouteOptions_c options;
        EXPECT_EQ(run(&options, dialogAnswer_s(dialogAnswer_s::ok)), 1);
        EXPECT_EQ(toUtf8(rules()->getFolders(2, 1, false).str()), toUtf8(list));
        EXPECT_EQ(logCount("search rules"), 0);
        EXPECT_EQ(toUtf8(uiEnvironment_c::get()->getRouteLibPath(0).str()), "C:\\library");
    }
}

// The folder browser: a cancelled browse keeps the box's folder (not the
// browser's leftover bare name), so OK stores the folder it showed.
TEST_F(routeOptionsDialogTest, cancelledBrowseKeepsTheFolder) {
    moRouteOptions_c options;
    CFileDialogEx::queueChoice(CString());
    EXPECT_EQ(run(&options, dialogAnswer_s(dialogAnswer_s::ok, 0, {clicked(4123)})), 1);
    EXPECT_EQ(toUtf8(uiEnvironment_c::get()->getRouteLibPath(0).str()), "C:\\library");
    CFileDialogEx::queueChoice(CString(L"D:\\routing lib"));
    EXPECT_EQ(run(&options, dialogAnswer_s(dialogAnswer_s::ok, 0, {clicked(4123)})), 1);
    EXPECT_EQ(toUtf8(uiEnvironment_c::get()->getRouteLibPath(0).str()), "D:\\routing lib");
}

// The help button shows only when asked for.
TEST_F(routeOptionsDialogTest, helpButtonOnRequest) {
    moRouteOptions_c options;
    for (int show : {0, 1}) {
        su_CDialog::queueAnswer(uiRouteOptionsDialog::kTemplate, dialogAnswer_s(dialogAnswer_s::cancel));
        uiRouteOptionsDialog dlg(&options);
        dlg.setShowHelp(show);
        dlg.DoModal();
        EXPECT_EQ(dlg.isControlShown(uiRouteOptionsDialog::kHelpButton), show);
        EXPECT_EQ(dlg.isControlShown(uiRouteOptionsDialog::kBrowseButton), 0);
        EXPECT_EQ(dlg.isControlEnabled(uiRouteOptionsDialog::kLibraryFolderBox), 0);
    }
}
