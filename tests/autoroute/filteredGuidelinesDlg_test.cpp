// The P&ID filtered-guidelines dialog: row texts, hidden and unmatched
// connections, refills and the selection kept across them.
#include "afx/suObList.h"
#include "app/uiEnvironment.h"
#include "autoroute/rtuiARConversionCmd.h"
#include "autoroute/uiPnIDFilteredGuidelinesDlg.h"
#include "commandmap/commandMapFixture.h"
#include "routedoc/uiRouteFab.h"
#include "routing/filteredGuideline.h"
#include "support/hostFixture.h"
#include "ui/dlgLoader.h"
#include "ui/uiCommandManager.h"

#include <memory>

namespace {
class filteredDlgTest : public hostFixture {
protected:
    filteredGuideline* add(const wchar_t* from, const wchar_t* fromPort, const wchar_t* to, const wchar_t* toPort,
                           int matched = 1, int shown = 1) {
        auto g = std::make_unique<filteredGuideline>();
        g->fromComponent = from, g->fromPort = fromPort, g->toComponent = to, g->toPort = toPort;
        g->matched = static_cast<unsigned char>(matched);
        g->shown = static_cast<unsigned char>(shown);
        g->reason = L"port P9 not found";
        held.push_back(std::move(g));
        return held.back().get();
    }
    std::vector<std::unique_ptr<filteredGuideline>> held;
};

TEST_F(filteredDlgTest, RowsTextsAndUnmatchedTips) {
    suObList list;
    list.AddTail(add(L"FL1", L"1", L"FL2", L"1"));
    list.AddTail(add(L"V1", L"", L"V2", L"", 1, 0));
    list.AddTail(add(L"FL1", L"", L"FL3", L"", 0));
    uiPnIDFilteredGuidelinesDlg dlg(list);
    dlg.Create();
    ASSERT_EQ(dlg.rows().size(), 2u) << "a hidden connection takes no row";
    EXPECT_EQ(dlg.rows()[0].text, CString(L"FL1 (Port 1) <----> FL2 (Port 1)"));
    EXPECT_EQ(dlg.rows()[1].text, CString(L"FL1 <----> FL3"));
    EXPECT_EQ(dlg.rows()[0].image, 0);
    EXPECT_TRUE(dlg.rows()[0].tooltip.IsEmpty());
    EXPECT_EQ(dlg.rows()[1].image, 1);
    EXPECT_NE(std::wstring(dlg.rows()[1].tooltip.GetString()).find(L" (port P9 not found). "), std::wstring::npos);
    list.RemoveAll();
}

// A new list that is a subset of the rows refills them (no stale row); the
// same list keeps them; the selection stays while its row remains.
TEST_F(filteredDlgTest, SetGuidelinesRefillsUnlessTheListsMatch) {
    filteredGuideline* a = add(L"FL1", L"1", L"FL2", L"1");
    filteredGuideline* b = add(L"FL1", L"2", L"FL3", L"1");
    suObList both, onlyA, onlyB;
    both.AddTail(a), both.AddTail(b), onlyA.AddTail(a), onlyB.AddTail(b);
    uiPnIDFilteredGuidelinesDlg dlg(both);
    dlg.Create();
    uiEnvironment_c::get()->m_guidelinesShown = 0;
    dlg.OnItemChanged(0);
    EXPECT_EQ(uiEnvironment_c::get()->m_guidelinesShown, 1);
    EXPECT_EQ(dlg.getSelectedRow(), 0);
    dlg.SetGuidelines(both);
    EXPECT_EQ(dlg.rows().size(), 2u);
    dlg.SetGuidelines(onlyA);
    ASSERT_EQ(dlg.rows().size(), 1u);
    EXPECT_EQ(dlg.getSelectedRow(), 0) << "its row remains";
    dlg.SetGuidelines(onlyB);
    ASSERT_EQ(dlg.rows().size(), 1u);
    EXPECT_EQ(dlg.getSelectedRow(), -1);
    EXPECT_TRUE(dlg.getSelectedText().IsEmpty());
    both.RemoveAll(), onlyA.RemoveAll(), onlyB.RemoveAll();
}

TEST_F(filteredDlgTest, OneDialogLaunchedAndClosed) {
    suObList list;
    list.AddTail(add(L"FL1", L"1", L"FL2", L"1"));
    // The dialog is one for the whole library, whatever route opens it.
    uiRouteFab_c doc(static_cast<moFabricatedRoute_c*>(nullptr), nullptr);
    doc.launchFilteredGuidelinesDlg(list);
    doc.launchFilteredGuidelinesDlg(list);
    EXPECT_EQ(logCount("dialog created 11287"), 1);
    EXPECT_EQ(logCount("dialog shown 11287"), 2);
    ASSERT_NE(uiRouteFab_c::getFilteredGuidelinesDlg(), nullptr);
    doc.closeFilteredGuidelinesDlg();
    EXPECT_EQ(uiRouteFab_c::getFilteredGuidelinesDlg(), nullptr);
    EXPECT_TRUE(logged("dialog location saved 11287"));
    list.RemoveAll();
}
}  // namespace

namespace {
class filteredDlgOnPlant : public commandMapFixture {};

// Another row picked while the auto-route page is up: the route being made
// is abandoned and the page is told to start over; with another page up,
// or none, only the guidelines are shown again.
TEST_F(filteredDlgOnPlant, ARowPickStartsTheAutoRoutePageOver) {
    uiAssemblyDoc_c* doc = openPlant({{"Pipe1", moRoutePiping}});
    editInPlace(doc, "Pipe1");
    suObList list;
    list.AddTail(new filteredGuideline);
    static_cast<filteredGuideline*>(list.GetHead())->fromComponent = L"FL1";
    list.AddTail(new filteredGuideline);
    static_cast<filteredGuideline*>(list.GetTail())->fromComponent = L"FL2";
    uiPnIDFilteredGuidelinesDlg dlg(list);
    dlg.Create();

    dlg.OnItemChanged(0);
    EXPECT_TRUE(logged("command sent 58697"));
    EXPECT_FALSE(logged("command sent 43924")) << "no auto-route page";

    answerPage(6862, pageAnswer_s::stay);
    dlgLoader_c page(6862, L"qmlroutingdve", doc, new dlgClosure_c);
    auto* running = new rtuiARConversionCmd_c(doc, nullptr, nullptr, nullptr);
    ASSERT_EQ(running->run(), 1);
    log().clear();
    dlg.OnItemChanged(1);
    EXPECT_TRUE(inOrder({"command sent 58697", "command aborted rtuiARConversionCmd_c", "command sent 43924"}));
    EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), nullptr);
    // Without a running command the page is still told.
    log().clear();
    dlg.OnItemChanged(0);
    EXPECT_TRUE(logged("command sent 43924"));
    list.deleteAll();
}

// The end of a route edit takes the dialog down with the guidelines: the
// delete-guidelines command goes to the main window.
TEST_F(filteredDlgOnPlant, TheEndOfARouteEditTakesTheDialogDownWithTheGuidelines) {
    uiAssemblyDoc_c* doc = openPlant({{"Pipe1", moRoutePiping}});
    editInPlace(doc, "Pipe1");
    suObList list;
    list.AddTail(new filteredGuideline);
    uiRouteFab_c launcher(static_cast<moFabricatedRoute_c*>(nullptr), nullptr);
    launcher.launchFilteredGuidelinesDlg(list);
    ASSERT_NE(uiRouteFab_c::getFilteredGuidelinesDlg(), nullptr);
    log().clear();
    launcher.removeFilteredConnectionsDlgAndGuidelines();
    EXPECT_EQ(uiRouteFab_c::getFilteredGuidelinesDlg(), nullptr);
    EXPECT_TRUE(inOrder({"command sent 58717", "dialog location saved 11287"}));
    if (uiBaseCommand_c* still = uiCommandManager_c::get().getRunningCommand()) still->abort();
    list.deleteAll();
}
}  // namespace
