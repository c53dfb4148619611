// The pipe slope command: slope texts read and normalised, the checks of
// the input with their codes and messages, and the pure rules of the
// angle dimension's quadrant and the end clearance.
#include "fabrication/pipeSlopeFixture.h"
#include "resources/stringTable.h"
#include "routing/moPipeSlopeMgr.h"
#include "ui/CMainFrame.h"
#include "ui/CQuickTipsHelper.h"
#include "ui/uiDocDrawMan.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The tests call the slope command and its helper directly on a small route that buildRun lays out
// afresh, with no page in between. A slope text passes through formatString and parseString to
// become a rise and a run, validateInput answers pass or fail with a code, and setPipeSlopeError
// turns a code into a message id. The selected lines, the points and the route are shared through
// the fixture, so each test builds its run before it makes a command or helper that uses it. The
// last test instead runs whole adds and a removal and counts the display updates they cause.
class pipeSlopeCommand : public pipeSlopeFixture {};

TEST_F(pipeSlopeCommand, SlopeTextsAreReadAndNormalised) {
    buildRun(1);
    // A text without a left part is a ratio: 0.01 and :0.01 both become 1 to 1 / 0.01 = 100.
    // Lengths with units come out in metres, so 1 IN : 10 FT gives 0.0254 and 3.048. A unit on one
    // side only, as in 1 MM : 100, is unreadable.
    struct case_s {
        const wchar_t* text;
        int decimals;
        int readable;
        const wchar_t* normal;
        double rise, run;
    } cases[] = {
        {L"1:100", 2, 1, L"1.00 unit : 100.00 units", 1, 100},
        {L":0.01", 2, 1, L"1.00 unit : 100.00 units", 1, 100},
        {L"0.01", 2, 1, L"1.00 unit : 100.00 units", 1, 100},
        {L"1 IN : 10 FT", 2, 1, L"1.00 in : 10.00 ft", 0.0254, 3.048},
        {L"10 mm : 1 m", 2, 1, L"10.00 mm : 1.00 m", 0.01, 1.0},
        {L"1:100", 0, 1, L"1 unit : 100 units", 1, 100},
        {L"1:100", 3, 1, L"1.000 unit : 100.000 units", 1, 100},
        {L"1 MM : 100", 2, 0, nullptr, 0, 0},
        {L"1:2 XX", 2, 0, nullptr, 0, 0},
    };
    for (const case_s& c : cases) {
        setDecimals(c.decimals);
        rtuiPipeSlopeCmd_c cmd(top());
        // The preset text shows that a failed parse leaves its output alone.
        CString riseText, runText, out(L"unchanged");
        double rise = 0, run = 0;
        // formatString has to run first, because parseString works on the two part texts it fills
        // in.
        cmd.formatString(c.text, riseText, runText, rise, run);
        EXPECT_EQ(cmd.parseString(riseText, runText, rise, run, out), c.readable) << toUtf8(c.text);
        if (!c.readable) {
            EXPECT_EQ(out, CString(L"unchanged"));
            continue;
        }
        EXPECT_EQ(out, CString(c.normal)) << toUtf8(c.text);
        EXPECT_NEAR(rise, c.rise, 1e-12) << toUtf8(c.text);
        EXPECT_NEAR(run, c.run, 1e-9) << toUtf8(c.text);
    }
}

TEST_F(pipeSlopeCommand, ValidationAnswersItsCodeAndRewritesTheText) {
    buildRun(1);
    // The limit is on the signed ratio: 1:1 passes, 2:1 gives code 8, yet -2:1 passes. A zero on
    // either side shares code 7 with texts that can't be read.
    struct case_s {
        const wchar_t* text;
        int ok;
        unsigned code;
    } cases[] = {
        {L"1:100", 1, 0},  {L"1:1", 1, 0}, {L"-2:1", 1, 0}, {L"2:1", 0, 8}, {L"1 MM : 100", 0, 7},
        {L"1:2 XX", 0, 7}, {L"0:5", 0, 7}, {L"5:0", 0, 7},  {L"0", 0, 7},   {L":0", 0, 7},
    };
    for (const case_s& c : cases) {
        rtuiPipeSlopeCmd_c cmd(top());
        CString text(c.text);
        unsigned error = 0;
        sgPointHandle fixed = P(pts[0]);
        EXPECT_EQ(cmd.validateInput(lineList, &topPlane, fixed, text, error), c.ok) << toUtf8(c.text);
        EXPECT_EQ(error, c.code) << toUtf8(c.text);
        // A ratio of 0 never becomes an infinite run in the text.
        EXPECT_EQ(text.Find(L"inf"), -1) << toUtf8(c.text);
    }
}

TEST_F(pipeSlopeCommand, ValidationCodesOfTheRunPlaneAndPoint) {
    // p0-p1-p2-p3 along X; a branch p1-p4 along Y; a loose line p5-p6.
    buildRun(3);
    const int p4 = point(1, 1, 0), p5 = point(5, 0, 0), p6 = point(6, 0, 0), p7 = point(5, 1, 1);
    // The last two lines close a loop p5-p6-p7 with the loose one, so that selection is connected
    // but has no free end.
    const int branch = line(pts[1], p4), loose = line(p5, p6), tri1 = line(p6, p7), tri2 = line(p7, p5);
    // This plane's normal lies along X, the direction of the run itself.
    moPlaneRef_w alongX(L"Right", mgPlane_c(mgPoint_c(), mgVector_c(1, 0, 0)));
    // The rows follow the order of the codes. The branch meets the first line at p1 but at a right
    // angle, so it gives 3 for the bend and not 2 for separate lines. The point p1 joins two
    // selected lines and is no end of the run, hence 5.
    struct case_s {
        const char* what;
        std::vector<int> lines;
        moPlaneRef_w* plane;
        int fixed;
        unsigned code;
    } cases[] = {
        {"no lines", {}, &topPlane, pts[0], 1},
        {"two lines apart", {lines[0], loose}, &topPlane, pts[0], 2},
        {"a closed triangle", {loose, tri1, tri2}, &topPlane, p5, 2},
        {"a bend in the run", {lines[0], branch}, &topPlane, pts[0], 3},
        {"no plane", {lines[0]}, nullptr, pts[0], 4},
        {"no fixed point", {lines[0]}, &topPlane, -1, 5},
        {"fixed point inside the run", {lines[0], lines[1], lines[2]}, &topPlane, pts[1], 5},
        {"normal along the run", {lines[0]}, &alongX, pts[0], 6},
    };
    for (const case_s& c : cases) {
        selectLines(c.lines);
        rtuiPipeSlopeCmd_c cmd(top());
        CString text(L"1:100");
        unsigned error = 0;
        // An index of -1 stands for no point and becomes an empty handle.
        sgPointHandle fixed = c.fixed >= 0 ? P(c.fixed) : sgPointHandle();
        EXPECT_EQ(cmd.validateInput(lineList, c.plane, fixed, text, error), 0) << c.what;
        EXPECT_EQ(error, c.code) << c.what;
    }
    // A fixed point on no selected line fails without a code.
    selectLines({lines[0]});
    rtuiPipeSlopeCmd_c cmd(top());
    CString text(L"1:100");
    unsigned error = 0;
    sgPointHandle off = P(p6);
    EXPECT_EQ(cmd.validateInput(lineList, &topPlane, off, text, error), 0);
    // The error stays 0 although the answer is 0 too, so a caller must test the returned value and
    // can't take code 0 as success.
    EXPECT_EQ(error, 0u);
}

TEST_F(pipeSlopeCommand, EachCodeShowsItsMessage) {
    // The index is the code: 3, the bend in the run, shows 18152. Codes 0 and 14 share one
    // message.
    const int messages[] = {25053, 24965, 18144, 18152, 11402, 11416, 11424, 11463,
                            55054, 55055, 18135, 19026, 55056, 55057, 25053};
    rtuiPipeSlopeCmd_c cmd(top());
    for (unsigned code = 0; code <= 14; ++code) {
        // Starting from a failed status with code 1 proves that the call resets the code as well
        // as setting the message.
        utStatus_c status(utStatus_c::failed, 1);
        cmd.setPipeSlopeError(code, &status);
        EXPECT_EQ(status.getMsgId(), messages[code]) << code;
        EXPECT_EQ(status.code(), 0) << code;
        EXPECT_FALSE(ut_LoadString(messages[code]).IsEmpty()) << code;
    }
    cmd.setPipeSlopeError(3, nullptr);  // nothing to report into
}

TEST(pipeSlopeRules, AngleDimensionKeepsTheQuadrantOfItsValue) {
    // The angle of a 1:1 slope, atan(1) or a quarter of pi. A current value of 2.0 lies in the
    // second quadrant and gives pi - a = 2.356, 4.0 gives pi + a = 3.927 and 5.0 gives 2 pi - a =
    // 5.498. A value a hair above pi / 2 still counts as the first quadrant, and 7.0, past a full
    // turn, falls back to a.
    const double a = 0.7853981633974483;
    const struct {
        double current, expected;
    } cases[] = {{2.0, 2.356194490192352},
                 {4.0, 3.9269908169872485},
                 {5.0, 5.497787143782152},
                 {0.0, a},
                 {1.5707963267949, a},
                 {7.0, a},
                 {0.5, a}};
    for (const auto& c : cases)
        EXPECT_NEAR(pipeSlopeHelper_c::slopeAngleValue(c.current, 1, 1), c.expected, 1e-12) << c.current;
}

TEST_F(pipeSlopeCommand, EndClearanceFollowsSlopeSizeAndWeldGap) {
    // At size 50 a 1:5 slope needs 5, while 1:10 leaves only the token 1e-6. A gap of 3 that
    // applies raises 5 to 8, one that doesn't apply adds nothing, and the sign of the rise is
    // ignored. With size 0 the result is 0 even with a gap.
    struct case_s {
        double size, rise, run, gap;
        int applies;
        double expected;
    } cases[] = {
        {50, 1, 10, 0, 1, 1e-6}, {50, 1, 5, 0, 1, 5},      {50, 1, 5, 3, 1, 8}, {50, 1, 5, 3, 0, 5},
        {50, -1, 5, 3, 1, 8},    {50, -1, 10, 0, 1, 1e-6}, {0, 1, 5, 3, 1, 0},
    };
    for (const case_s& c : cases) {
        buildRun(1, 1.0, true, c.size);
        // Starting from an empty manager keeps a gap of an earlier row out of this one.
        route()->getWeldGapMgr() = moWeldGapMgr_c();
        if (c.gap > 0) weldGap(lines[0], pts[0], c.gap, c.applies);
        pipeSlopeHelper_c record(top(), route(), L(lines[0]), L(lines[0]), lineList, &topPlane, P(pts[0]), P(pts[1]),
                                 P(pts[0]), P(pts[1]), L(lines[0]), L(lines[0]), L(lines[0]), L(lines[0]), c.rise,
                                 c.run, CString());
        EXPECT_NEAR(record.getEndClearance(L(lines[0]), P(pts[0])), c.expected, 1e-12)
            << c.size << " " << c.rise << ":" << c.run << " gap " << c.gap;
    }
}

}  // namespace

namespace {
// After an add, an add the operation refuses and a removal the display is brought up to
// date: the status bar names the document, the document's model is drawn
// again in its view, and a quick tip left up is hidden.
TEST_F(pipeSlopeCommand, EachOutcomeRefreshesTheDisplay) {
    buildRun(2, 3.0);
    top()->activeBrepView();
    CMainFrame* frame = ui_GetMainFrame();
    ASSERT_TRUE(frame);
    CQuickTipsHelper* tips = CQuickTipsHelper::get();
    ASSERT_TRUE(tips);
    uiDocDrawMan_c* draw = uiDocDrawMan_c::of(top());
    struct case_s {
        // The order matters: the removal takes away the slope that the row before it added.
        const char* name;
        std::function<int()> run;
        int result;
    } const cases[] = {
        {"add the dry run refuses",
         [&] {
             // The changed status of the run's last point makes the add fail. It is put back
             // before returning, as the next row adds the same slope and must succeed.
             sketch()->setEntityStatus(P(pts.back()), 3);
             const int r = add(L"1:100");
             sketch()->setEntityStatus(P(pts.back()), -1);
             return r;
         },
         0},
        {"add", [&] { return add(L"1:100"); }, 1},
        {"removal",
         [&] {
             rtuiPipeSlopeCmd_c cmd(top());
             // The slope is found through its sloped line, so that line is selected. Reading the
             // first entry requires that one exists.
             selectLines({route()->getPipeSlopeMgr()->entries().begin()->second.slopedLine.getIndex()});
             cmd.removeSlope(lineList);
             return route()->getPipeSlopeMgr()->entries().empty() ? 1 : 0;
         },
         1},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.name);
        // The tip is put up again for each row, so every outcome has to hide it itself.
        tips->showScreenQuickTip(eQuickTipPointAt, 0, CString(L"tip"), CString(L"tip"), nullptr, 0, nullptr, nullptr,
                                 0);
        // Counts are taken just before the run, and the checks ask for exactly one more, so a
        // doubled refresh fails as a missing one does.
        const int statusUpdates = frame->statusBarUpdates(), modelUpdates = draw->graphicsModelUpdates();
        EXPECT_EQ(c.run(), c.result);
        EXPECT_EQ(frame->statusBarUpdates(), statusUpdates + 1);
        EXPECT_EQ(frame->statusBarText(), top()->GetTitle());
        EXPECT_EQ(draw->graphicsModelUpdates(), modelUpdates + 1);
        EXPECT_EQ(draw->lastGraphicsModel(), top()->getModel());
        EXPECT_FALSE(tips->isTipShown());
    }
}
}  // namespace
