// The custom elbow dialog (2114) and the custom-or-alternate dialog (4533)
// as a person answers them.
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "app/uiEnvironment.h"
#include "rebuild/rebuildFixture.h"
#include "rebuild/uiRouteCustElbowSave.h"
#include "rebuild/uiRouteCustOrAltDialog.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moDuctingRouteProperty.h"
#include "ui/su_CDialog.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {
// Angles go to the dialog in radians: acos(-1) is pi, so this is about 1.5708.
const double kRightAngle = std::acos(-1.0) / 2;
// A full path below the library root that SetUp sets. Tests that type a name use the part below
// that root instead.
const wchar_t* kLrSr = L"C:\\library\\piping\\elbows-lr-sr\\90 degree elbow NPS 2 BW.qmlprt";

// Builds one scripted step. A kind uses just some of the fields: a click needs the control, typing
// needs the text as well, and a move passes control 0, an empty text and the new rectangle.
dialogAction_s act(dialogAction_s::kind_e k, int control, const wchar_t* text = L"", dlgRect_s r = {}) {
    dialogAction_s a;
    a.kind = k;
    a.control = control;
    a.text = text;
    a.rect = r;
    return a;
}

// Runs the dialogs without a screen: a test queues scripted answers for a template number, runs
// the dialog, then reads its controls, results and log lines. Answers must be queued before the
// modal call that reads them.
class custElbowDialogTest : public rebuildFixture {
protected:
    // The remember preference, the kept rectangle and the kept choice outlive a dialog object, so
    // they are cleared here. Without that, a dialog confirmed in one test would change how the
    // first dialog of the next one opens.
    void SetUp() override {
        rebuildFixture::SetUp();
        am_GetApp()->setPlayBack(false);
        uiEnvironment_c::get()->setRouteLibPath(L"C:\\library");
        uiEnvironment_c::get()->setBOOL(prefRememberElbowAnswer, 0);
        uiRouteCustElbowSave::forgetKeptWindowRect();
        uiRouteCustOrAltDialog::forgetKeptState();
        su_CDialog::clearAnswers();
    }
    // A dialog for a 90 degree arc of NPS 2 at the radius.
    std::unique_ptr<uiRouteCustElbowSave> dialog(double radius, int treatment, moBaseRouteProperty_c* prop = nullptr,
                                                 int warning = 0, const wchar_t* library = kLrSr) {
        // The address of a fixture member is passed, which outlives the dialogs because they are
        // locals of the test bodies.
        return std::make_unique<uiRouteCustElbowSave>(L"C:\\plant\\elbow_Local", library, kOD, radius, kRightAngle,
                                                      &m_identifier, treatment, top()->getModel(), warning, 0, prop);
    }
    // Scripts one showing of the template: the steps first, then the way it ends, OK unless
    // stated. A dialog that is refused and stays up reads a further queued answer, so such tests
    // queue one per OK.
    void answer(int tpl, std::vector<dialogAction_s> actions, dialogAnswer_s::kind_e end = dialogAnswer_s::ok) {
        su_CDialog::queueAnswer(tpl, dialogAnswer_s(end, 0, std::move(actions)));
    }
    CString m_identifier;
};
}  // namespace

// Checks which controls the duct property and the formed bend treatment hide or disable. The
// controls are read after the modal call, so the dialog object must keep their state once closed.
TEST_F(custElbowDialogTest, DuctingAndFormedBendSetTheControls) {
    // Ducting: the size gives way to the two duct values; no formed bend.
    moDuctingRouteProperty_c duct;
    duct.setSectionValues(0.2, 0.1, 0.0);
    // The property is a local declared before the dialog, so it is destroyed after it.
    auto d = dialog(0.1, 0, &duct);
    answer(2114, {}, dialogAnswer_s::cancel);
    // The modal call answers 2 for a cancel and 1 for an OK.
    EXPECT_EQ(d->doModalAt(dlgRect_s{}), 2);
    EXPECT_FALSE(d->isControlShown(824));
    for (int id : {46075, 46076, 46077, 46078}) EXPECT_TRUE(d->isControlShown(id)) << id;
    // 7158 chooses the formed bend, which a duct cannot have.
    EXPECT_FALSE(d->isControlEnabled(7158));
    EXPECT_FALSE(d->GetDlgItemText(46075).IsEmpty());
    // A formed bend set by the caller: no list, no library file; OK reads
    // no name.
    auto f = dialog(0.1, 1);
    // The script types into the name field although it is disabled. The library name read back
    // below is still the one given at construction, so OK did not read the field.
    answer(2114, {act(dialogAction_s::type, 4558, L"typed")});
    EXPECT_EQ(f->doModalAt(dlgRect_s{}), 1);
    for (int id : {4558, 4560, 4561, 4559, 4564}) EXPECT_FALSE(f->isControlEnabled(id)) << id;
    CString local, library, config;
    // Both start at -1, a value no treatment here has, so an output left unwritten would show.
    int treatment = -1, remember = -1;
    f->getResults(&local, &library, &config, &treatment, &remember);
    EXPECT_EQ(treatment, 1);
    EXPECT_EQ(library, CString(kLrSr));
    EXPECT_TRUE(config.IsEmpty());
    EXPECT_FALSE(f->isControlShown(46075));
}

TEST_F(custElbowDialogTest, TypedNamesGetThePartExtensionAndRelativeNamesTheLibrary) {
    // The two names are completed differently. A library name ending in .txt has that ending
    // replaced by .qmlprt, while the local name mine.txt is kept whole and becomes
    // mine.txt.qmlprt. An ending .QMLPRT counts as present whatever its case.
    struct case_s {
        const wchar_t* library;
        const wchar_t* local;
        const wchar_t* libraryOut;
        const wchar_t* localOut;
        // How many configurations the typed library file offers for the 90 degree arc; 0 also
        // means that no configuration name is expected back.
        size_t listed;
    } cases[] = {
        {L"piping\\elbows-lr-sr\\90 degree elbow NPS 2 BW", L"C:\\plant\\mine",
         L"piping\\elbows-lr-sr\\90 degree elbow NPS 2 BW.qmlprt", L"C:\\plant\\mine.qmlprt", 2},
        {L"piping\\elbows-lr-sr\\90 degree elbow NPS 2 BW.txt", L"C:\\plant\\mine.txt",
         L"piping\\elbows-lr-sr\\90 degree elbow NPS 2 BW.qmlprt", L"C:\\plant\\mine.txt.qmlprt", 2},
        {L"piping\\nothing here", L"C:\\plant\\mine.QMLPRT", L"piping\\nothing here.qmlprt", L"C:\\plant\\mine.QMLPRT",
         0},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(toUtf8(c.library));
        auto d = dialog(0.1, 0);
        // The custom choice comes before the local name and the alternate choice after it. The
        // treatment therefore ends as 0, yet the typed local name is still completed and handed
        // out.
        answer(2114, {act(dialogAction_s::type, 4558, c.library), act(dialogAction_s::click, 4531),
                      act(dialogAction_s::type, 4559, c.local), act(dialogAction_s::click, 7157)});
        EXPECT_EQ(d->doModalAt(dlgRect_s{}), 1);
        EXPECT_EQ(d->listedNames().size(), c.listed);
        CString local, library, config;
        int treatment = -1;
        // The null pointer skips an output the caller does not want.
        d->getResults(&local, &library, &config, &treatment, nullptr);
        EXPECT_EQ(library, CString(c.libraryOut));
        EXPECT_EQ(local, CString(c.localOut));
        EXPECT_EQ(treatment, 0);
        // The arc's radius 0.1 equals no listed radius; LR is chosen, whose 0.0762 lies nearer to
        // it than the 0.0508 of SR.
        EXPECT_EQ(config, CString(c.listed ? L"LR" : L""));
    }
}

TEST_F(custElbowDialogTest, TypingALibraryFileOnlyRefillsTheList) {
    // The alternates of a 90 degree arc: both configurations of the file;
    // typing another file lists that file's (none of this angle), and the
    // dialog stays open until it is answered.
    auto d = dialog(0.1, 0);
    answer(2114, {act(dialogAction_s::type, 4558, L"piping\\elbows\\45 degree long radius elbow NPS 2 BW")},
           dialogAnswer_s::cancel);
    // The result 2 comes from the scripted cancel; had typing closed the dialog as an OK, it would
    // be 1.
    EXPECT_EQ(d->doModalAt(dlgRect_s{}), 2);
    EXPECT_TRUE(d->listedNames().empty());
    EXPECT_TRUE(logged("dialog 2114 closed 2"));
    EXPECT_EQ(uiEnvironment_c::get()->getBOOL(prefRememberElbowAnswer), 0);
}

TEST_F(custElbowDialogTest, TheRadiusQuestionComesOnlyBeyond1e7AndItsCancelKeepsTheDialog) {
    // Within 1e-7 of the listed radius: no question.
    auto near = dialog(0.0762 + 5e-8, 3);
    answer(2114, {});
    EXPECT_EQ(near->doModalAt(dlgRect_s{}), 1);
    EXPECT_EQ(logCount("message box 30914"), 0);
    // Beyond: asked; Cancel keeps the dialog up, the next OK asks again.
    auto far = dialog(0.0762 + 5e-7, 3);
    // One modal call reads both answers: the first OK is undone by Cancel in the message box, and
    // the second goes through with Yes. The box answers are queued in that same order.
    answer(2114, {});
    answer(2114, {});
    messageBoxResponder_c::get().queueAnswer(IDCANCEL);
    messageBoxResponder_c::get().queueAnswer(IDYES);
    EXPECT_EQ(far->doModalAt(dlgRect_s{}), 1);
    EXPECT_EQ(logCount("message box 30914 style 0x40023 answered 2"), 1);
    EXPECT_EQ(logCount("message box 30914 style 0x40023 answered 6"), 1);
    // The dialog keeps the last answer to the question, so the caller can act on it after closing.
    EXPECT_EQ(far->getRadiusAnswer(), IDYES);
    CString config;
    far->getResults(nullptr, nullptr, &config, nullptr, nullptr);
    EXPECT_EQ(config, CString(L"LR"));
}

TEST_F(custElbowDialogTest, ARefusedFormedBendFallsBackToTheAlternate) {
    // The last argument switches on the warning that choosing a formed bend brings up.
    auto d = dialog(0.1, 0, nullptr, 1);
    answer(2114, {act(dialogAction_s::click, 7158)}, dialogAnswer_s::cancel);
    // Must be queued before the dialog runs, because the box appears while the scripted click is
    // played. The log shows IDNO as 7.
    messageBoxResponder_c::get().queueAnswer(IDNO);
    d->doModalAt(dlgRect_s{});
    EXPECT_EQ(logCount("message box 23332 style 0x04 answered 7"), 1);
    EXPECT_EQ(d->getTreatment(), 0);
    EXPECT_TRUE(d->IsDlgButtonChecked(7157));
    EXPECT_FALSE(d->IsDlgButtonChecked(7158));
    // Refusing does not use the warning up: the flag is still 1 afterwards.
    EXPECT_EQ(d->getFormedBendWarning(), 1);
}

// The four dialogs form one sequence, each starting from what the earlier ones left, so their
// order matters.
TEST_F(custElbowDialogTest, RememberAndTheRectangleAreKeptOnlyOnOk) {
    const dlgRect_s moved{10, 20, 430, 380}, elsewhere{50, 50, 470, 410};
    // Cancelled: neither the preference nor the rectangle moves.
    auto first = dialog(0.1, 0);
    answer(2114, {act(dialogAction_s::click, 16356), act(dialogAction_s::move, 0, L"", elsewhere)},
           dialogAnswer_s::cancel);
    first->doModalAt(dlgRect_s{});
    EXPECT_EQ(uiEnvironment_c::get()->getBOOL(prefRememberElbowAnswer), 0);
    // A confirmed formed bend writes the preference back but reads nothing
    // else: the rectangle stays.
    auto second = dialog(0.1, 1);
    answer(2114, {act(dialogAction_s::click, 16356), act(dialogAction_s::move, 0, L"", elsewhere)});
    second->doModalAt(dlgRect_s{});
    EXPECT_EQ(uiEnvironment_c::get()->getBOOL(prefRememberElbowAnswer), 1);
    // A confirmed alternate keeps where it was.
    auto third = dialog(0.1, 0);
    // Nothing clicks the remember box here. It opens checked from the second dialog's preference,
    // and OK leaves it so.
    answer(2114, {act(dialogAction_s::move, 0, L"", moved)});
    third->doModalAt(dlgRect_s{});
    // The next dialog opens there, remember checked.
    auto fourth = dialog(0.1, 0);
    answer(2114, {}, dialogAnswer_s::cancel);
    // An empty rectangle is passed, so the place found below can only come from the kept one.
    fourth->doModalAt(dlgRect_s{});
    dlgRect_s at;
    fourth->GetWindowRect(&at);
    EXPECT_TRUE(at == moved);
    EXPECT_TRUE(fourth->IsDlgButtonChecked(16356));
}

// Control 4532 is the alternate, kept as choice 0, and 4531 the custom elbow, kept as 1. The inner
// blocks destroy a dialog before the next opens, so what carries over is not held by an object.
TEST_F(custElbowDialogTest, TheCustomOrAlternateDialogKeepsItsChoiceAndPlace) {
    const dlgRect_s moved{5, 6, 305, 206};
    {
        uiRouteCustOrAltDialog first(L"Make a custom elbow?");
        answer(4533, {act(dialogAction_s::click, 4532), act(dialogAction_s::move, 0, L"", moved)});
        EXPECT_EQ(first.DoModal(), 1);
        EXPECT_EQ(first.GetDlgItemText(1004), CString(L"Make a custom elbow?"));
    }
    EXPECT_EQ(uiRouteCustOrAltDialog::keptChoice(0, 0), 0);
    {
        // Opens with the alternate checked, where the first was confirmed;
        // a cancel keeps both.
        uiRouteCustOrAltDialog second(L"Again?");
        // Changes both the choice and the place before cancelling, so that keeping either by
        // mistake would show.
        answer(4533, {act(dialogAction_s::click, 4531), act(dialogAction_s::move, 0, L"", dlgRect_s{1, 1, 2, 2})},
               dialogAnswer_s::cancel);
        EXPECT_EQ(second.DoModal(), 2);
    }
    EXPECT_EQ(uiRouteCustOrAltDialog::keptChoice(0, 0), 0);
    uiRouteCustOrAltDialog third(L"Third");
    answer(4533, {}, dialogAnswer_s::cancel);
    third.DoModal();
    EXPECT_TRUE(third.IsDlgButtonChecked(4532));
    EXPECT_FALSE(third.IsDlgButtonChecked(4531));
    dlgRect_s at;
    third.GetWindowRect(&at);
    EXPECT_TRUE(at == moved);
}

// Relies on SetUp having forgotten the kept state; the cancel then leaves the default choice 1 in
// place.
TEST_F(custElbowDialogTest, TheFirstCustomOrAlternateDialogOpensOnCustomAtItsTemplatePlace) {
    uiRouteCustOrAltDialog d(L"?");
    answer(4533, {}, dialogAnswer_s::cancel);
    d.DoModal();
    EXPECT_TRUE(d.IsDlgButtonChecked(4531));
    EXPECT_FALSE(d.IsDlgButtonChecked(4532));
    dlgRect_s at;
    d.GetWindowRect(&at);
    EXPECT_TRUE(at == su_CDialog::kTemplateRect);
    EXPECT_EQ(uiRouteCustOrAltDialog::keptChoice(0, 0), 1);
}

TEST_F(custElbowDialogTest, AnUnscriptedDialogAskedWithoutEndIsCancelledInTheEnd) {
    // A caller that asks again after every refusal never ends with nobody
    // to cancel: the host bounds the unscripted answers of a template.
    int oks = 0;
    // Runs one time more than the limit, with nothing queued. Were the limit 3, four dialogs would
    // open: three confirmed by the host and the fourth cancelled, giving 3 in the sum.
    for (int i = 0; i <= su_CDialog::kMaxUnanswered; ++i) {
        uiRouteCustOrAltDialog d(L"?");
        oks += d.DoModal() == 1;
    }
    EXPECT_EQ(oks, su_CDialog::kMaxUnanswered);
    EXPECT_TRUE(logged("dialog 4533 unanswered too often"));
}
