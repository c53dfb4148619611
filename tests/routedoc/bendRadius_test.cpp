#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "app/uiEnvironment.h"
#include "editing/rtuiRepairRouteCmd.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "pagedata/routePageIds.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtmoBendRadiusCorrector.h"
#include "sketch/gcCurve.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSplineHandle.h"
#include "support/routeFixture.h"
#include "support/routeInvariants.h"
#include "ui/uiBaseView.h"
#include "ui/uiCommandKeeper.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDvePage.h"
#include "ui/uiMode.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelFrame.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelSketchContour.h"
#include "ui/uoSelSketchSegment.h"
#include "ui/uoSketch.h"
#include "win/messageQueue.h"
#include "win/suKeyState.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Route splines tighter than the route allows: checked and repaired.
class bendRadiusTest : public routeFixture {
protected:
    void SetUp() override {
        routeFixture::SetUp();
        openRouteAssembly(moRoutePiping);
        route()->setRouteValues(0.02, 0.05, 0.0334);
        doc = std::make_unique<uiRouteFab_c>(route(), top());
    }
    void TearDown() override {
        uiCommandManager_c::get().abortAllRunningCommands(nullptr, 0);
        doc.reset();
        routeFixture::TearDown();
    }
    // A spline from (0,0,0) to (1,0,0) through a hump of the given height.
    int hump(double height) { return spline(point(0, 0, 0), point(0.5, height, 0), point(1, 0, 0)); }
    static double minRadius(const sgSplineHandle& s) {
        std::unique_ptr<gcCurve_w> c(s.getSplineCurve());
        double r = 1e300;
        c->findMinRadius(&r);
        return r;
    }
    static std::vector<mgPoint_c> points(const sgSplineHandle& s) { return s.getPoints(); }
    int correct(std::vector<sgEntHandle> ents, std::vector<double>* radii) {
        suObList list;
        for (auto& e : ents) list.AddTail(&e);
        return doc->correctMinBendRadiusFaultsForGivenEntities(&list, radii);
    }
    std::unique_ptr<uiRouteFab_c> doc;
};

TEST_F(bendRadiusTest, CorrectionKeepsEndsAndTangentsAndReachesTheRadius) {
    sgSplineHandle s(sketch(), hump(0.3));
    const double before = minRadius(s);
    const double allowed = before * 2.0;
    std::unique_ptr<gcCurve_w> was(s.getSplineCurve());
    sgLineHandle straight(sketch(), line(point(0, 1, 0), point(1, 1, 0)));
    std::vector<double> radii = {allowed};  // the line takes none
    EXPECT_EQ(correct({straight, s}, &radii), 0);
    EXPECT_GT(minRadius(s), allowed);
    std::unique_ptr<gcCurve_w> now(s.getSplineCurve());
    for (int end : {0, 1}) {
        EXPECT_LT(was->evaluate(end).distance(now->evaluate(end)), 1e-12);
        EXPECT_LT((was->getDirectionAtEnd(end) - now->getDirectionAtEnd(end)).length(), 1e-9);
    }
    EXPECT_TRUE(logged("bend radius corrected " + std::to_string(s.getIndex())));
}

TEST_F(bendRadiusTest, ASplineNoReshapingCorrectsIsLeftAsItWas) {
    // With its end tangents kept, the hump can never bend as gently as a
    // kilometre; the other spline is still corrected.
    sgSplineHandle hopeless(sketch(), hump(0.3)),
        other(sketch(), spline(point(0, 2, 0), point(0.5, 2.3, 0), point(1, 2, 0)));
    const auto before = points(hopeless);
    std::vector<double> radii = {1000.0, minRadius(other) * 2};
    EXPECT_EQ(correct({hopeless, other}, &radii), 0);
    EXPECT_EQ(points(hopeless), before);
    EXPECT_EQ(logCount("bend radius no solution " + std::to_string(hopeless.getIndex())), 1);
    EXPECT_EQ(logCount("bend radius corrected"), 1);
    EXPECT_TRUE(logged("bend radius corrected " + std::to_string(other.getIndex())));
}

// A spline of only its two ends, as a join makes, has no inner point to
// move: it is eased by how strongly its ends pull along their tangents. Its
// ends and their directions stay; a radius no pull reaches leaves it as it
// was, reported.
TEST_F(bendRadiusTest, ATwoPointSplineIsEasedByItsEndPulls) {
    const struct {
        const char* what;
        double allowedTimes;  // of its smallest radius; 0: a kilometre
        bool corrected;
    } cases[] = {
        {"half as large again", 1.5, true},
        {"twice as large", 2.0, true},
        {"a kilometre", 0.0, false},
    };
    double y = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hostLog_c::get().clear();
        // Leaving across its chord and coming back across it: a tight hook.
        const int from = point(0, y, 0), to = point(0.2, y, 0);
        y += 1;
        sgSplineHandle s(sketch(), sketch()->addSpline({from, to}, 0));
        ASSERT_TRUE(s.isValid());
        ASSERT_EQ(s.addTangencyCondition(sgPointHandle(sketch(), from), mgVector_c(0, 1, 0)), 1);
        ASSERT_EQ(s.addTangencyCondition(sgPointHandle(sketch(), to), mgVector_c(0, -1, 0)), 1);
        const double before = minRadius(s);
        std::unique_ptr<gcCurve_w> was(s.getSplineCurve());
        std::vector<double> radii = {c.allowedTimes > 0 ? before * c.allowedTimes : 1000.0};
        EXPECT_EQ(correct({s}, &radii), 0);
        std::unique_ptr<gcCurve_w> now(s.getSplineCurve());
        ASSERT_EQ(s.getPoints().size(), 2u);
        for (int end : {0, 1}) {
            EXPECT_LT(was->evaluate(end).distance(now->evaluate(end)), 1e-12);
            EXPECT_LT((was->getDirectionAtEnd(end) - now->getDirectionAtEnd(end)).length(), 1e-9);
        }
        const std::string id = std::to_string(s.getIndex());
        if (c.corrected) {
            EXPECT_GT(minRadius(s), radii[0]);
            EXPECT_TRUE(logged("bend radius corrected " + id));
        } else {
            EXPECT_DOUBLE_EQ(minRadius(s), before);
            EXPECT_EQ(now->getTangentWeight(0), 1.0);
            EXPECT_EQ(now->getTangentWeight(1), 1.0);
            EXPECT_EQ(logCount("bend radius no solution " + id), 1);
        }
        // The sketch draws and measures the eased shape, not the old one.
        mgPoint_c mid = s.evaluate(0.5);
        EXPECT_LT(mid.distance(now->evaluate(0.5)), 1e-12);
    }
}

TEST_F(bendRadiusTest, TooFewGivenRadiiCorrectNothing) {
    sgSplineHandle s1(sketch(), hump(0.3)), s2(sketch(), spline(point(0, 2, 0), point(0.5, 2.3, 0), point(1, 2, 0)));
    const auto p1 = points(s1), p2 = points(s2);
    std::vector<double> radii = {10.0};
    correct({s1, s2}, &radii);
    EXPECT_EQ(points(s1), p1);
    EXPECT_EQ(points(s2), p2);
}

TEST_F(bendRadiusTest, WithoutRadiiTheLargerOfHalfTheDiameterAndTheRouteMinimumDecides) {
    // The spline's own smallest radius r: a threshold above r is a fault,
    // one below is not. Half the diameter and the route's minimum bend
    // radius (here the segment's bend radius) make the threshold together,
    // as 40 mm and 15 mm make 20 mm.
    // With the environment's check set to the route contents, the route's
    // minimum is the contents' (the segment's minimum bend radius) instead.
    struct case_s {
        double halfDiameter, routeMinimum;  // times r
        bool fault;
        int contentsCheck = 0;
        double contentsMinimum = 1.2;  // times r
    };
    for (const case_s& k : {case_s{1.1, 0.75, true}, case_s{0.75, 1.1, true}, case_s{0.75, 0.9, false},
                            case_s{1.0, 0.5, true}, case_s{0.75, 0.9, true, 1}, case_s{0.75, 1.1, false, 1, 0.9}}) {
        uiEnvironment_c::get()->setRouteMBRadCheckStatus(k.contentsCheck);
        sgSplineHandle s(sketch(), hump(0.3));
        const double r = minRadius(s);
        auto* p = new moBaseRouteProperty_c();
        p->setValue(moBaseRouteProperty_c::valDiameter, 2 * k.halfDiameter * r);
        p->setValue(moBaseRouteProperty_c::valBendRadius, k.routeMinimum * r);
        // A fault is corrected to the segment's allowed radius, the larger
        // of the two minimums: above r.
        p->setMinBendRadius(k.contentsMinimum * r);
        route()->getPropertySketchMap()->setProperty(s, p);
        std::vector<double> none;
        const auto before = points(s);
        correct({s}, &none);
        EXPECT_EQ(points(s) != before, k.fault) << k.halfDiameter << " " << k.routeMinimum << " " << k.contentsCheck;
    }
    uiEnvironment_c::get()->setRouteMBRadCheckStatus(0);
}

// A route document without a route model corrects nothing and answers 0.
TEST_F(bendRadiusTest, WithoutARouteModelNothingIsCorrected) {
    sgSplineHandle s(sketch(), hump(0.3));
    const auto before = points(s);
    uiRouteFab_c unbound(nullptr, top());
    suObList list;
    list.AddTail(&s);
    std::vector<double> radii = {minRadius(s) * 2};
    EXPECT_EQ(unbound.correctMinBendRadiusFaultsForGivenEntities(&list, &radii), 0);
    EXPECT_EQ(points(s), before);
    EXPECT_EQ(logCount("bend radius"), 0);
}

TEST_F(bendRadiusTest, NothingSelectedIsTold) {
    doc->checkContoursForBendRadius();
    EXPECT_EQ(logCount("message box 20815"), 1);
    EXPECT_EQ(logCount("command started"), 0);
}

TEST_F(bendRadiusTest, SelectedContourIsRepairedOnceAndEnterAppliesTheChoice) {
    top()->setSketchInProgress(new uoSketch(top(), top()->getModel()->getComponents()[0], sketch()));
    int a = point(0, 0, 0), m = point(0.5, 0.3, 0), b = point(1, 0, 0);
    sgSplineHandle s(sketch(), spline(a, m, b));
    sgLineHandle tail(sketch(), line(b, point(2, 0, 0)));
    auto* p = new moBaseRouteProperty_c();
    p->setValue(moBaseRouteProperty_c::valBendRadius, minRadius(s) * 2);
    route()->getPropertySketchMap()->setProperty(s, p);
    const double allowed = route()->allowedBendRadius(&s, 0);
    top()->getSelectionMan()->submit(new uoSelSketchSegment_c(s), 1, 0);
    top()->getSelectionMan()->submit(new uoSelSketchContour_c({s, tail}), 1, 0);
    doc->checkContoursForBendRadius();
    EXPECT_EQ(logCount("command started rtuiRepairRouteCmd_c"), 1);
    // The one problem's first candidate is previewed as the current one.
    EXPECT_EQ(logCount("temporary graphic 1 width 3 colour 16"), 1);
    uiBaseCommand_c* cmd = uiCommandManager_c::get().getRunningCommand();
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->getCommandState(), uiBaseCommand_c::kHostStateAlternatives);
    cmd->onKeyDown(VK_RETURN, 1, 0);
    EXPECT_GT(minRadius(s), allowed);
    // Selected twice, the spline is one problem: no second preview, and
    // Enter reshapes it once.
    EXPECT_EQ(logCount("temporary graphic 2"), 0);
    EXPECT_EQ(logCount("bend radius corrected " + std::to_string(s.getIndex())), 1);
    EXPECT_EQ(logCount("bend radius corrected"), 1);
}

TEST_F(bendRadiusTest, FixedLengthsAreReleasedOnOkAndTheRepairAbortedOnCancel) {
    top()->setSketchInProgress(new uoSketch(top(), top()->getModel()->getComponents()[0], sketch()));
    for (int answer : {IDOK, IDCANCEL}) {
        log().clear();
        sgSplineHandle s(sketch(), hump(0.3));
        auto* p = new moBaseRouteProperty_c();
        p->setFixedLength(1.2, 1);
        route()->getPropertySketchMap()->setProperty(s, p);
        top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        top()->getSelectionMan()->submit(new uoSelSketchSegment_c(s), 1, 0);
        messageBoxResponder_c::get().queueAnswer(answer);
        doc->checkContoursForBendRadius();
        EXPECT_EQ(logCount("message box 20332"), 1);
        if (answer == IDOK) {
            EXPECT_EQ(p->fixedLength(), 0.0);
            EXPECT_EQ(p->isFixedLengthOn(), 1);
            EXPECT_EQ(logCount("command aborted"), 0);
            uiCommandManager_c::get().abortAllRunningCommands(nullptr, 0);
        } else {
            EXPECT_EQ(p->fixedLength(), 1.2);
            EXPECT_EQ(logCount("command aborted rtuiRepairRouteCmd_c"), 1);
        }
    }
}

TEST_F(bendRadiusTest, ARepairStartedOutsideASketchEditAppliesNothing) {
    // Without a sketch in edit the command keeps no radii: it has no radius
    // to apply a candidate with, so Enter leaves the spline as it was.
    sgSplineHandle s(sketch(), hump(0.3));
    suDynamicArray<sgEntHandle> ents;
    ents.add(s);
    const double before = minRadius(s);
    const double radii[] = {before * 2};
    auto* cmd = new rtuiRepairRouteCmd_c(top(), &ents, radii, route(), 1);
    EXPECT_TRUE(cmd->getAllowedRadii().empty());
    ASSERT_EQ(cmd->run(), 1);
    cmd->onKeyDown(VK_RETURN, 1, 0);
    EXPECT_EQ(minRadius(s), before);
    EXPECT_EQ(logCount("bend radius corrected"), 0);
}

// Starting the repair closes the property page in the way unless it is one
// of the three that stay; a selected contour alone is enough to start it.
// The wait cursor shows for the whole operation.
TEST_F(bendRadiusTest, RepairClosesThePageInTheWayAndStartsFromAContourAlone) {
    top()->setSketchInProgress(new uoSketch(top(), top()->getModel()->getComponents()[0], sketch()));
    uiModelFrame_c* frame = top()->activeBrepView()->GetParentFrame();
    ASSERT_NE(frame, nullptr);
    struct case_s {
        int page;
        bool stays;
    };
    for (const case_s& c :
         {case_s{14539, true}, case_s{kPageSplitRoute, true}, case_s{2617, true}, case_s{27005, false}}) {
        sgSplineHandle s(sketch(), hump(0.3));
        top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        top()->getSelectionMan()->submit(new uoSelSketchContour_c({s}), 1, 0);
        auto* page = new uiDvePage_c(c.page, CString(L"qmlroutingdve"), top(), nullptr);
        frame->showPage(page);
        log().clear();
        doc->checkContoursForBendRadius();
        EXPECT_EQ(logCount("command started rtuiRepairRouteCmd_c"), 1) << c.page;
        EXPECT_EQ(logCount("page escaped " + std::to_string(c.page)), c.stays ? 0 : 1) << c.page;
        EXPECT_EQ(log().find("wait cursor on"), 0) << c.page;
        EXPECT_EQ(log().lines().back(), "wait cursor off") << c.page;
        uiCommandManager_c::get().abortAllRunningCommands(nullptr, 0);
        frame->resetDVE();
    }
}

// The repair command takes the selected segments the last selected first,
// each with its own allowed radius.
TEST_F(bendRadiusTest, RepairTakesTheLastSelectedFirst) {
    top()->setSketchInProgress(new uoSketch(top(), top()->getModel()->getComponents()[0], sketch()));
    sgSplineHandle first(sketch(), hump(0.3)),
        second(sketch(), spline(point(0, 2, 0), point(0.5, 2.3, 0), point(1, 2, 0)));
    const double r = minRadius(first);
    for (auto [s, factor] : {std::pair{first, 2.0}, std::pair{second, 3.0}}) {
        auto* p = new moBaseRouteProperty_c();
        p->setMinBendRadius(factor * r);
        route()->getPropertySketchMap()->setProperty(s, p);
        top()->getSelectionMan()->submit(new uoSelSketchSegment_c(s), 1, 0);
    }
    doc->checkContoursForBendRadius();
    uiBaseCommand_c* cmd = uiCommandManager_c::get().getRunningCommand();
    ASSERT_NE(cmd, nullptr);
    ASSERT_TRUE(cmd->IsKindOf(RUNTIME_CLASS(rtuiRepairRouteCmd_c)));
    const std::vector<double> want = {route()->allowedBendRadius(&second, 0), route()->allowedBendRadius(&first, 0)};
    EXPECT_EQ(static_cast<rtuiRepairRouteCmd_c*>(cmd)->getAllowedRadii(), want);
    EXPECT_NE(want[0], want[1]);
}

// The application's correction flag is 1 while the corrector runs, then 1
// again when it was set before and 0 when it was not.
TEST_F(bendRadiusTest, CorrectionFlagIsRestored) {
    CAmApp* app = am_GetApp();
    for (int before : {0, 3}) {
        sgSplineHandle s(sketch(), hump(0.3));
        std::vector<double> radii = {minRadius(s) * 2};
        app->m_bendRadiusCorrection = before;
        correct({s}, &radii);
        EXPECT_EQ(app->m_bendRadiusCorrection, before ? 1 : 0);
    }
    app->m_bendRadiusCorrection = 0;
}

namespace {
// Two humps too tight for the radius asked, each with several candidates,
// repaired while the route sketch is edited.
class repairNavigationTest : public bendRadiusTest {
protected:
    void SetUp() override {
        bendRadiusTest::SetUp();
        top()->setSketchInProgress(new uoSketch(top(), top()->getModel()->getComponents()[0], sketch()));
        first = sgSplineHandle(sketch(), hump(0.3));
        second = sgSplineHandle(sketch(), spline(point(0, 2, 0), point(0.5, 2.3, 0), point(1, 2, 0)));
        segments.add(first);
        segments.add(second);
        const double r = minRadius(first) * 1.2;
        radii = {r, r};
    }
    rtuiRepairRouteCmd_c* make() { return new rtuiRepairRouteCmd_c(top(), &segments, radii.data(), route(), 1); }
    sgSplineHandle first, second;
    suDynamicArray<sgEntHandle> segments;
    std::vector<double> radii;
};
}  // namespace

// A corrector that fails to search: its message is shown, the command ends
// at once with nothing previewed and no undo step, the selection is
// cleared, and an open wire data page is told the repair is over.
TEST_F(repairNavigationTest, AFailedCorrectionIsToldAndEndsTheRepair) {
    uiModelFrame_c* frame = top()->activeBrepView()->GetParentFrame();
    frame->showPage(new uiDvePage_c(14539, CString(L"qmlroutingdve"), top(), nullptr));
    top()->getSelectionMan()->submit(new uoSelSketchSegment_c(first), 1, 0);
    const std::vector<mgPoint_c> before = points(first);
    rtmoBendRadiusCorrector_c::setFindAnswer(utStatus_c(utStatus_c::failed, 20815));
    log().clear();
    rtuiRepairRouteCmd_c* cmd = make();
    rtmoBendRadiusCorrector_c::setFindAnswer(utStatus_c());
    EXPECT_EQ(cmd->getTotalCandidates(), 0);
    EXPECT_EQ(cmd->run(), 0);
    EXPECT_EQ(logCount("message box 20815"), 1);
    EXPECT_EQ(logCount("command done rtuiRepairRouteCmd_c"), 1);
    EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), nullptr);
    EXPECT_GE(logCount("command sent 19566"), 1);
    EXPECT_EQ(top()->getSelectionMan()->getSelectionCount(), 0);
    EXPECT_EQ(logCount("temporary graphic"), 0);
    EXPECT_EQ(logCount("page shown 2617"), 0);
    EXPECT_EQ(top()->getUndoStack()->size(), 0);
    EXPECT_EQ(points(first), before);
    frame->resetDVE();
}

// Tab and Back wrap round the current problem's candidates both ways;
// Ctrl+Tab from the last problem comes to the first, Ctrl with Back from
// the first to the last, each taking up the candidate that problem holds;
// only a problem step zooms. The right button steps like Tab.
TEST_F(repairNavigationTest, CandidatesAndProblemsWrapBothWays) {
    rtuiRepairRouteCmd_c* cmd = make();
    ASSERT_EQ(cmd->getProblemCount(), 2);
    const int n = cmd->getTotalCandidates() / 2;
    ASSERT_GE(n, 2);
    ASSERT_EQ(cmd->run(), 1);
    const unsigned back = rtuiRepairRouteCmd_c::kBackKey;
    const int zooms = logCount("view zoomed to box");
    EXPECT_EQ(cmd->getCurrentProblem(), 0);
    for (int k = 0; k < n; ++k) cmd->onKeyDown(VK_TAB, 1, 0);
    EXPECT_EQ(cmd->getChosenIndex(0), 0) << "forward from the last comes to the first";
    cmd->onKeyDown(back, 1, 0);
    EXPECT_EQ(cmd->getChosenIndex(0), n - 1) << "back from the first comes to the last";
    {
        suKeyHeld_c shift(VK_SHIFT);
        cmd->onKeyDown(VK_TAB, 1, 0);
    }
    EXPECT_EQ(cmd->getChosenIndex(0), n - 2) << "Shift+Tab steps back";
    EXPECT_EQ(logCount("view zoomed to box"), zooms);
    {
        suKeyHeld_c ctrl(VK_CONTROL);
        cmd->onKeyDown(VK_TAB, 1, 0);
        EXPECT_EQ(cmd->getCurrentProblem(), 1);
        EXPECT_EQ(cmd->getCurrentCandidate(), 0);
        cmd->onKeyDown(VK_TAB, 1, 0);
        EXPECT_EQ(cmd->getCurrentProblem(), 0) << "Ctrl+Tab from the last problem";
        EXPECT_EQ(cmd->getCurrentCandidate(), n - 2);
        cmd->onKeyDown(back, 1, 0);
        EXPECT_EQ(cmd->getCurrentProblem(), 1) << "Ctrl with Back from the first problem";
    }
    EXPECT_EQ(logCount("view zoomed to box"), zooms + 3);
    cmd->getMode()->onRButtonDown(nullptr, 0, 0);
    EXPECT_EQ(cmd->getChosenIndex(1), 1);
    EXPECT_EQ(cmd->getChosenIndex(0), n - 2);
    EXPECT_EQ(logCount("view zoomed to box"), zooms + 3);
}

// The left button in the model takes the message page's OK: the chosen
// candidates are applied, as one undo step.
TEST_F(repairNavigationTest, TheLeftButtonTakesThePagesOkAndApplies) {
    rtuiRepairRouteCmd_c* cmd = make();
    ASSERT_EQ(cmd->run(), 1);
    ASSERT_EQ(cmd->isMessagePageShown(), 1);
    const double allowed = radii[0];
    uiCommandKeeper_c keep(cmd);
    EXPECT_EQ(cmd->getEntityChanged(), 0);
    cmd->getMode()->onLButtonDown(nullptr, 0, 0);
    EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), nullptr);
    // The page's OK tells the host the repair changed the sketch's entities.
    EXPECT_EQ(cmd->getEntityChanged(), uiBaseCommand_c::kEntityChangedByRepair);
    EXPECT_EQ(logCount("command done rtuiRepairRouteCmd_c"), 1);
    EXPECT_EQ(top()->activeBrepView()->GetParentFrame()->getActiveDVEDialog(), nullptr);
    EXPECT_GT(minRadius(first), allowed);
    EXPECT_GT(minRadius(second), allowed);
    EXPECT_EQ(top()->getUndoStack()->size(), 1);
}

// A repair asked for through the programming interface shows no message
// page; its keys still work.
TEST_F(repairNavigationTest, AnApiCallShowsNoMessagePage) {
    am_GetApp()->setAPICall(1);
    rtuiRepairRouteCmd_c* cmd = make();
    EXPECT_EQ(cmd->run(), 1);
    am_GetApp()->setAPICall(0);
    EXPECT_EQ(cmd->isMessagePageShown(), 0);
    EXPECT_EQ(logCount("page shown 2617"), 0);
    EXPECT_EQ(top()->activeBrepView()->GetParentFrame()->getActiveDVEDialog(), nullptr);
    cmd->onKeyDown(VK_TAB, 1, 0);
    EXPECT_EQ(cmd->getChosenIndex(0), 1);
    cmd->onKeyDown(VK_RETURN, 1, 0);
    EXPECT_EQ(logCount("command done rtuiRepairRouteCmd_c"), 1);
}
