// The configuration chooser and the local pipe file that asks with it.
#include "app/CAmApp.h"
#include "rebuild/rebuildFixture.h"
#include "rebuild/rtuiConfListDlg.h"
#include "routedoc/uiRouteFab.h"

namespace {
class confListDlgTest : public rebuildFixture {
protected:
    void TearDown() override {
        // Queued answers are static state of su_CDialog and outlive a test, so one left unused
        // could answer a dialog of the next test.
        su_CDialog::clearAnswers();
        rebuildFixture::TearDown();
    }
};
}  // namespace

TEST_F(confListDlgTest, ShowsThePromptAndNamesAndAnswersWhatWasChosen) {
    std::vector<CString> names{L"A", L"B", L"C"};
    // With ok the initial selection stands and the answer's row is ignored: initial 2 with row 0
    // gives C. A double click takes its own row, so row 1 gives B over initial 0.
    struct case_s {
        bool withNames;
        int initial;
        dialogAnswer_s answer;
        int result;
        const wchar_t* selected;
    } cases[] = {
        {true, 2, {dialogAnswer_s::ok, 0}, 1, L"C"},
        {true, 0, {dialogAnswer_s::dblClick, 1}, 1, L"B"},
        {true, 0, {dialogAnswer_s::cancel, 0}, 2, L""},
        {false, 0, {dialogAnswer_s::ok, 0}, 1, L""},
    };
    for (const case_s& c : cases) {
        rtuiConfListDlg_c dlg(L"Title", L"Prompt", nullptr);
        if (c.withNames) dlg.m_names = &names;
        dlg.setInitialSelection(c.initial);
        // Queued before DoModal, which takes the answer in place of a user.
        su_CDialog::queueAnswer(1866, c.answer);
        EXPECT_EQ(dlg.DoModal(), c.result);
        EXPECT_EQ(dlg.m_selected, CString(c.selected));
        EXPECT_EQ(dlg.GetDlgItemText(4400), CString(L"Prompt"));
        EXPECT_EQ(dlg.getListBox().GetCount(), c.withNames ? 3 : 0);
        // Without a name list the title stays empty, though the prompt is still shown.
        EXPECT_EQ(dlg.getWindowText(), CString(c.withNames ? L"Title" : L""));
    }
}

TEST_F(confListDlgTest, SeveralFittingPipesAreChosenByTheUserOutsidePlayBack) {
    am_GetApp()->setPlayBack(false);
    const CString lib = L"C:\\library\\piping\\pipes\\pipe ASME B36.10M.qmlprt";
    CString path, config;
    // Rows count from 0, so row 1 is the second fitting pipe, whose configuration comes back in
    // config.
    su_CDialog::queueAnswer(1866, {dialogAnswer_s::dblClick, 1});
    EXPECT_EQ(doc()->getLocalPipeFile(lib, L"C:\\plant", L"", &path, &config, nullptr, kOD), 1);
    EXPECT_EQ(config, CString(L"NPS 2 Sch 80"));
    // A cancelled chooser turns the same call's result from 1 to 0.
    su_CDialog::queueAnswer(1866, {dialogAnswer_s::cancel, 0});
    EXPECT_EQ(doc()->getLocalPipeFile(lib, L"C:\\plant", L"", &path, &config, nullptr, kOD), 0);
}
