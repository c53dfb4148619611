// The routehost line that lists the spool folders of a route.
#include "app/hostScript.h"
#include "app/hostSpoolScript.h"
#include "fabrication/spoolScriptOps.h"
#include "pagedata/routePageIds.h"
#include "spoolFixture.h"
#include "ui/uiUndoStack.h"

#include <gtest/gtest.h>

namespace {
// Gives back the last step that a fresh reader makes of one line. Use it only for lines that
// parse: the EXPECT records a failure but does not stop, and back() needs at least one step.
hostScriptStep_s stepOf(const std::string& line) {
    hostScript_c s;
    std::string error;
    EXPECT_EQ(s.read(line + "\n", &error), 1) << error;
    return s.steps().back();
}
}  // namespace

TEST(spoolScriptLine, ReadsTheRouteOrSaysWhatIsWrong) {
    const hostScriptStep_s st = stepOf("spools Route1");
    EXPECT_EQ(st.verb, hostScriptVerb_e::spool);
    EXPECT_EQ(st.text, "Route1");
    // A missing route name and a surplus word get the same message.
    for (const char* bad : {"spools", "spools Route1 Route2"}) {
        hostScript_c t;
        std::string error;
        EXPECT_EQ(t.read(bad, &error), 0) << bad;
        EXPECT_EQ(error, "line 1: spools needs one route name") << bad;
    }
}

// An empty subclass gives these tests their own suite name. The parse tests stay in
// spoolScriptLine because gtest does not allow TEST and TEST_F in one suite.
class spoolScript : public spoolFixture {};

TEST_F(spoolScript, ListsTheRoutesSpoolFoldersWithTheirCounts) {
    std::string why;
    ASSERT_EQ(runHostSpoolStep(stepOf("spools Route1"), &why), 1) << why;
    // A route without spool folders is a normal result: the step returns 1 and logs a count of
    // zero.
    EXPECT_TRUE(logged("spools Route1: 0 folders"));

    // Two runs in a row, a to b and b to c, share point b. The fittings at a and b go into the
    // spool, and the one at c only adjoins it.
    const int a = point(0, 0, 0), b = point(1, 0, 0), c = point(2, 0, 0);
    moBaseRouteProperty_c* first = run(a, b);
    moBaseRouteProperty_c* second = run(b, c);
    moComponent_c* fa = fittingAt(a, L"FA");
    moComponent_c* fb = fittingAt(b, L"FB");
    moComponent_c* valve = fittingAt(c, L"V1");
    auto cmd = command({first, second}, {fa, fb}, {valve});
    cmd->setSpoolName(L"P-101-1");
    ASSERT_EQ(cmd->done(), 1);
    // A plain folder of the document is no spool.
    topModel()->addFeatureFolder(new moFtrFolder_c(L"Shop"));

    ASSERT_EQ(runHostSpoolStep(stepOf("spools Route1"), &why), 1) << why;
    // The document has gained two folders by now, P-101-1 and Shop, yet the count is 1.
    EXPECT_TRUE(logged("spools Route1: 1 folders"));
    // FA and FB are the 2 components, V1 the 1 adjoining, and the two runs the 2 segments.
    EXPECT_TRUE(logged("spool P-101-1: 2 components, 1 adjoining, 2 segments"));

    // The line itself parses; the route name is looked up only when the step runs, so the failure
    // comes back through why.
    EXPECT_EQ(runHostSpoolStep(stepOf("spools Nowhere"), &why), 0);
    EXPECT_EQ(why, "no route Nowhere");
}

TEST(spoolScriptLine, CreateSpoolAndDissolveLinesOrWhatIsWrong) {
    hostScriptStep_s st = stepOf("create-spool P-101-2 colour 0xff0000 adjoining V1 V2");
    EXPECT_EQ(st.name, "create-spool");
    // The spool name and the adjoining names share one text, split by newlines with the spool name
    // first. The colour travels apart from them, in value.
    EXPECT_EQ(st.text, "P-101-2\nV1\nV2");
    EXPECT_EQ(st.value, 0xff0000);
    st = stepOf("dissolve P-101-1");
    EXPECT_EQ(st.text, "P-101-1");
    st = stepOf("select folder P-101-1");
    EXPECT_EQ(st.name, "select-folder");
    EXPECT_EQ(st.text, "P-101-1");
    // The spool page's words go to the page as its answer.
    st = stepOf("page 55007 spool P-101-1 colour 0x00ff00 adjoining V1");
    EXPECT_EQ(st.verb, hostScriptVerb_e::page);
    EXPECT_EQ(st.id, kPageSpool);
    // The words after the page id are kept as written, colour included, although reading already
    // checks them, as the bad page lines below show.
    EXPECT_EQ(st.text, "spool P-101-1 colour 0x00ff00 adjoining V1");
    // Other select and page lines are not spool lines.
    EXPECT_EQ(stepOf("select FlangeA").verb, hostScriptVerb_e::drag);
    EXPECT_EQ(stepOf("page 7263 ok").verb, hostScriptVerb_e::page);
    // Each row pairs a line with its exact message. The colour 0x1000000 is one above the highest
    // accepted value, 0xffffff.
    const struct {
        const char* line;
        const char* error;
    } bad[] = {
        {"create-spool", "line 1: create-spool needs a name"},
        {"create-spool P colour red", "line 1: create-spool colour needs 0 to 0xffffff"},
        {"create-spool P colour 0x1000000", "line 1: create-spool colour needs 0 to 0xffffff"},
        {"create-spool P adjoining", "line 1: create-spool adjoining needs a component name"},
        {"create-spool P V1", "line 1: create-spool NAME [colour C] [adjoining NAME...]"},
        {"dissolve", "line 1: dissolve needs one spool folder name"},
        {"dissolve A B", "line 1: dissolve needs one spool folder name"},
        {"redo now", "line 1: redo takes nothing"},
        {"select folder", "line 1: select folder needs one folder name"},
        {"select folder A B", "line 1: select folder needs one folder name"},
        {"edit-spool P", "line 1: edit-spool takes nothing"},
        {"page 55007 spool", "line 1: page spool needs a name"},
        {"page 55007 spool P colour blue", "line 1: page spool colour needs 0 to 0xffffff"},
        {"page 55007 spool P V1", "line 1: page spool NAME [colour C] [adjoining NAME...]"},
        {"page x spool P", "line 1: bad page template id \"x\""},
    };
    for (const auto& b : bad) {
        hostScript_c t;
        std::string error;
        EXPECT_EQ(t.read(b.line, &error), 0) << b.line;
        EXPECT_EQ(error, b.error) << b.line;
    }
}

TEST_F(spoolScript, DissolveLineDissolvesTheFolderAsOneUndoStep) {
    spoolScriptOps_c ops;
    // The installed ops are shared beyond this test, so the earlier pointer is kept to be put back
    // at the end.
    hostSpoolOps_c* before = hostSpoolOps_c::installed();
    hostSpoolOps_c::install(&ops);
    const int a = point(0, 0, 0), b = point(1, 0, 0);
    moBaseRouteProperty_c* first = run(a, b);
    moComponent_c* fa = fittingAt(a, L"FA");
    moComponent_c* valve = fittingAt(b, L"V1");
    auto cmd = command({first}, {fa}, {valve});
    cmd->setSpoolName(L"P-101-1");
    ASSERT_EQ(cmd->done(), 1);
    std::string why;
    EXPECT_EQ(runHostSpoolStep(stepOf("dissolve Nothing"), &why), 0);
    EXPECT_EQ(why, "no spool folder Nothing");
    // The name is typed in lower case and still finds the folder; the log shows the folder's own
    // spelling, P-101-1.
    ASSERT_EQ(runHostSpoolStep(stepOf("dissolve p-101-1"), &why), 1) << why;
    EXPECT_TRUE(logged("folder dissolved P-101-1"));
    EXPECT_EQ(spoolFolder(L"P-101-1"), nullptr);
    // A single pop must bring the folder back, which would fail if the dissolve were spread over
    // several undo steps.
    ASSERT_EQ(top()->getUndoStack()->pop(), 1);
    EXPECT_NE(spoolFolder(L"P-101-1"), nullptr);
    // ops is a local object, so the installed pointer must not outlive this test.
    hostSpoolOps_c::install(before);
}
