// The pipe slope operation: the run split and turned about its fixed end,
// the sketch aids it leaves, weld gaps and relations following the split,
// and add, edit and remove each undone to the route as it was.
#include "fabrication/pipeSlopeFixture.h"
#include "fabrication/pipeSlopeIds.h"
#include "fabrication/pipeSlopeMates.h"
#include "log/hostLog.h"
#include "model/moConfigurationMgr.h"
#include "model/moMateNGeoms.h"
#include "model/moModel.h"
#include "resources/stringTable.h"
#include "routing/moFabRoutePipeRef.h"
#include "sketch/sgConstraintType.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSolveAnswers.h"
#include "ui/uiRedoList.h"
#include "ui/uiUndoObject.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

class pipeSlopeOperation : public pipeSlopeFixture {
protected:
    int countRelations(int kind) {
        int n = 0;
        for (int i = 0; i < sketch()->relationCount(); ++i)
            if (const sgRelation_s* r = sketch()->getRelation(i); r && !r->deleted && r->kind == kind) ++n;
        return n;
    }
    moPipeSlope_c* entry() {
        auto& e = route()->getPipeSlopeMgr()->entries();
        return e.empty() ? nullptr : route()->getPipeSlopeMgr()->getPipeSlopeDetails(&e.begin()->second.slopedLine, 0);
    }
    // The digest with -0 read as 0: a run turned back may give a zero its sign.
    std::string unsignedZeroDigest() {
        std::string s = digest();
        for (size_t at = s.find(" -0.000000000"); at != std::string::npos; at = s.find(" -0.000000000"))
            s.erase(at + 1, 1);
        return s;
    }
};

TEST_F(pipeSlopeOperation, RunTurnsAboutThePivotAndStubStays) {
    buildRun(3, 2.0);
    const std::vector<double> before = {L(lines[0]).getLength(), L(lines[1]).getLength(), L(lines[2]).getLength()};
    unsigned error = 0;
    ASSERT_EQ(add(L"1:100", &error, 1), 1) << error;
    EXPECT_EQ(lastText, CString(L"1.00 unit : 100.00 units"));
    moPipeSlope_c* e = entry();
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->isComplete());
    // F and the fixed stub stay where they were, the stub along X.
    EXPECT_TRUE(P(pts[0]).getPoint().isSame(mgPoint_c(0, 0, 0), 1e-12));
    const sgLineHandle stub = e->fixedStubLine;
    EXPECT_NEAR(stub.getStartPoint().y(), 0.0, 1e-12);
    EXPECT_NEAR(stub.getEndPoint().y(), 0.0, 1e-12);
    EXPECT_EQ(e->moveableStubLine.getIndex(), lines[2]);  // the free end is not split
    // Every run line falls 1 in 100 (flipped), lengths kept.
    const double angle = std::atan(-1.0 / 100.0);
    for (const sgLineHandle& l : {e->slopedLine, L(lines[1]), L(lines[2])}) {
        const mgVector_c d = l.getEndPoint() - l.getStartPoint();
        EXPECT_NEAR(std::atan2(d.y(), d.x()), angle, 1e-9) << l.getIndex();
    }
    EXPECT_NEAR(e->slopedLine.getLength() + stub.getLength(), before[0], 1e-9);
    EXPECT_NEAR(L(lines[1]).getLength(), before[1], 1e-9);
    EXPECT_NEAR(L(lines[2]).getLength(), before[2], 1e-9);
    // The pivot is the split point, on the run side of F.
    EXPECT_GT(e->pivotPoint.getPoint().x(), 0.0);
    // No hold left; a read-only angle dimension; three construction lines.
    EXPECT_EQ(countRelations(sgConstraintFixed), 1);  // the normal line's own
    int angles = 0;
    for (int i = 0; i < sketch()->displayDimCount(); ++i)
        if (const sgDimension_s* d = sketch()->getDisplayDim(i); d && !d->deleted && d->kind == sgDimension_s::angle) {
            ++angles;
            EXPECT_EQ(d->driving, 0);
            // Made with the signed angle, it reads the slope's size in the
            // quadrant it measures in.
            EXPECT_NEAR(d->value, std::fabs(angle), 1e-12);
        }
    EXPECT_EQ(angles, 1);
    EXPECT_EQ(e->referenceLines.size(), 3u);
    for (const sgLineHandle& l : e->referenceLines) EXPECT_EQ(l.isConstructionGeom(), 1);
    // Stubs answer as split lines; a line touching the sloped line as attached.
    EXPECT_EQ(route()->getPipeSlopeMgr()->isSlopeSplitLine(&stub), 1);
    EXPECT_EQ(route()->getPipeSlopeMgr()->isAttachedToSlopedLine(&stub), 1);
}

// A run of four lines is walked from its fixed end over two passes: every
// line of it falls with the slope at its own length, and the removal puts
// the sketch back.
TEST_F(pipeSlopeOperation, ALongRunTurnsWholeAndComesBack) {
    buildRun(4, 2.0);
    const std::string before = unsignedZeroDigest();
    ASSERT_EQ(add(L"1:100", nullptr, 1), 1);
    moPipeSlope_c* e = entry();
    ASSERT_NE(e, nullptr);
    const double angle = std::atan(-1.0 / 100.0);
    for (const sgLineHandle& l : {e->slopedLine, L(lines[1]), L(lines[2]), L(lines[3])}) {
        const mgVector_c d = l.getEndPoint() - l.getStartPoint();
        EXPECT_NEAR(std::atan2(d.y(), d.x()), angle, 1e-9) << l.getIndex();
    }
    for (int i : {1, 2, 3}) EXPECT_NEAR(L(lines[i]).getLength(), 2.0, 1e-9) << i;
    // The fixed stub stays level where it was.
    EXPECT_NEAR(e->fixedStubLine.getStartPoint().y(), 0.0, 1e-12);
    EXPECT_NEAR(e->fixedStubLine.getEndPoint().y(), 0.0, 1e-12);
    // Each other line is tied in line with the run's first piece.
    for (int i : {1, 2, 3}) {
        const sgLineHandle l = L(lines[i]);
        EXPECT_GE(sketch()->findConstraint(sgConstraintCollinear, &l, &e->fixedRunLine), 0) << i;
    }
    rtuiPipeSlopeCmd_c cmd(top());
    selectLines({e->slopedLine.getIndex()});
    cmd.removeSlope(lineList);
    EXPECT_EQ(unsignedZeroDigest(), before);
}

// An end without a fitting is split only where it joins one more route
// line, and only where the stub left is a pipe: a construction line or a
// line without a route property there leaves the end free, and so does a
// gentle slope, whose clearance (1 um) would be a stub shorter than any
// pipe between two pipes that should meet.
TEST_F(pipeSlopeOperation, AnEndIsSplitOnlyWhereItJoinsAnotherRouteLine) {
    const struct case_s {
        const char* name;
        int construction;
        bool property;
        const wchar_t* slope;
        bool split;
    } cases[] = {
        {"a route line goes on, steep slope", 0, true, L"1:2", true},
        {"a route line goes on, gentle slope", 0, true, L"1:100", false},
        {"a construction line with a route property goes on", 1, true, L"1:100", false},
        {"a line without a route property goes on", 0, false, L"1:100", false},
    };
    double z = 0.0;
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.name);
        buildRun(2, 2.0, true, 0.0889, z += 10.0);
        const int up = line(pts[2], point(4.0, 0.0, z + 2.0), c.construction);
        if (c.property) lineProperty(up, 200, 0.0889, 0.1143);
        ASSERT_EQ(add(c.slope, nullptr, 1), 1);
        moPipeSlope_c* e = entry();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->moveablePoint.getIndex(), pts[2]);
        EXPECT_EQ(e->moveableSplitPoint.getIndex() != e->moveablePoint.getIndex(), c.split);
        EXPECT_EQ(e->moveableStubLine.getIndex() != e->moveableRunLine.getIndex(), c.split);
        rtuiPipeSlopeCmd_c cmd(top());
        selectLines({e->slopedLine.getIndex()});
        cmd.removeSlope(lineList);
        ASSERT_TRUE(route()->getPipeSlopeMgr()->entries().empty());
    }
}

// The slope's own holds come off again; a hold the user put on the line
// at the flange and on the flange's end point stays through the add and
// the removal.
TEST_F(pipeSlopeOperation, UsersOwnHoldsStayThroughAddAndRemove) {
    buildRun(2, 3.0);
    const sgLineHandle first = L(lines[0]);
    const sgPointHandle F = P(pts[0]);
    ASSERT_EQ(sketch()->addConstraint(sgConstraintFixed, &first), 1);
    ASSERT_EQ(sketch()->addConstraint(sgConstraintFixed, &F), 1);
    ASSERT_EQ(add(L"1:100", nullptr, 1), 1);
    ASSERT_EQ(entry()->fixedStubLine.getIndex(), lines[0]);
    EXPECT_GE(sketch()->findConstraint(sgConstraintFixed, &first), 0);
    EXPECT_GE(sketch()->findConstraint(sgConstraintFixed, &F), 0);
    EXPECT_EQ(countRelations(sgConstraintFixed), 3);  // and the normal line's
    rtuiPipeSlopeCmd_c cmd(top());
    selectLines({entry()->slopedLine.getIndex()});
    cmd.removeSlope(lineList);
    EXPECT_EQ(route()->getPipeSlopeMgr()->entries().size(), 0u);
    EXPECT_GE(sketch()->findConstraint(sgConstraintFixed, &first), 0);
    EXPECT_GE(sketch()->findConstraint(sgConstraintFixed, &F), 0);
    EXPECT_EQ(countRelations(sgConstraintFixed), 2);
}

TEST_F(pipeSlopeOperation, AddEditRemoveEachUndoToTheRouteAsItWas) {
    buildRun(2, 3.0);
    weldGap(lines[0], pts[0], 0.003);
    const std::string original = digest();
    const int steps = stackSize();

    ASSERT_EQ(add(L"1:100", nullptr, 1), 1);
    EXPECT_EQ(stackSize(), steps + 1);
    EXPECT_NE(digest(), original);
    ASSERT_EQ(undo(), 1);
    EXPECT_EQ(digest(), original);
    EXPECT_EQ(stackSize(), steps);

    ASSERT_EQ(add(L"1:100", nullptr, 1), 1);
    const std::string sloped = digest();
    {
        rtuiPipeSlopeCmd_c cmd(top());
        CString text(L"1:50");
        unsigned error = 0;
        sgPointHandle fixed = P(pts[0]);
        selectInDocument({entry()->slopedLine.getIndex(), lines[1]});
        ASSERT_EQ(cmd.editSlope(lineList, &topPlane, fixed, text, 1, error), 1) << error;
        EXPECT_EQ(text, CString(L"1.00 unit : 50.00 units"));
    }
    EXPECT_NEAR(entry()->run, 50.0, 1e-12);
    ASSERT_EQ(undo(), 1);
    EXPECT_EQ(digest(), sloped);

    {
        rtuiPipeSlopeCmd_c cmd(top());
        selectLines({entry()->slopedLine.getIndex()});
        cmd.removeSlope(lineList);
    }
    EXPECT_EQ(route()->getPipeSlopeMgr()->entries().size(), 0u);
    ASSERT_EQ(undo(), 1);
    EXPECT_EQ(digest(), sloped);
    ASSERT_EQ(undo(), 1);
    EXPECT_EQ(digest(), original);
}

// An edit finds the slope through the page's list, and slopes the lines
// selected once the old slope is gone: the whole selected run, or nothing
// (refused, the route as it was) when no line is selected.
TEST_F(pipeSlopeOperation, AnEditSlopesTheSelectedLines) {
    struct case_s {
        bool selectRun;
        int done;
        unsigned error;
    } const cases[] = {{true, 1, 0}, {false, 0, 1}};
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.selectRun);
        TearDown();
        SetUp();
        buildRun(3, 3.0);
        ASSERT_EQ(add(L"1:100"), 1);
        const std::string sloped = digest();
        const int steps = stackSize();
        const int slopedLine = entry()->slopedLine.getIndex();
        if (c.selectRun) {
            selectInDocument({slopedLine, lines[1], lines[2]});
        } else {
            top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        }
        selectLines({slopedLine});
        rtuiPipeSlopeCmd_c cmd(top());
        CString text(L"1:50");
        unsigned error = 0;
        sgPointHandle fixed = P(pts[0]);
        EXPECT_EQ(cmd.editSlope(lineList, &topPlane, fixed, text, 0, error), c.done);
        EXPECT_EQ(error, c.error);
        if (c.done) {
            EXPECT_EQ(stackSize(), steps + 1);
            EXPECT_NEAR(entry()->run, 50.0, 1e-12);
            EXPECT_EQ(entry()->moveablePoint.getIndex(), pts[3]);
        } else {
            EXPECT_EQ(stackSize(), steps);
            EXPECT_EQ(digest(), sloped);
        }
    }
}

// A slope's undo cannot be made again: the redo it leaves refuses and the
// route stays as the undo left it, with no step added.
TEST_F(pipeSlopeOperation, AnUndoneSlopesRedoRefusesAndChangesNothing) {
    buildRun(2, 3.0);
    const std::string original = digest();
    const int steps = stackSize();
    ASSERT_EQ(add(L"1:100", nullptr, 1), 1);
    ASSERT_EQ(undo(), 1);
    uiRedoList_c* redo = top()->getRedoList();
    ASSERT_EQ(redo->size(), 1);
    EXPECT_EQ(redo->pop(), 0);
    EXPECT_EQ(digest(), original);
    EXPECT_EQ(stackSize(), steps);
    EXPECT_EQ(route()->getPipeSlopeMgr()->entries().size(), 0u);
}

TEST_F(pipeSlopeOperation, AddThenRemovePutsPointsBackAndMergesTheLines) {
    buildRun(2, 3.0);
    weldGap(lines[0], pts[0], 0.003);
    std::vector<mgPoint_c> where;
    for (int p : pts) where.push_back(P(p).getPoint());
    const int lineCount = sketch()->count(1);
    ASSERT_EQ(add(L"1:100", nullptr, 1), 1);
    rtuiPipeSlopeCmd_c cmd(top());
    selectLines({entry()->slopedLine.getIndex(), lines[1]});
    cmd.removeSlope(lineList);
    for (size_t i = 0; i < pts.size(); ++i) EXPECT_TRUE(P(pts[i]).getPoint().isSame(where[i], 1e-9)) << i;
    EXPECT_EQ(sketch()->count(1), lineCount);
    EXPECT_TRUE(L(lines[0]).isValid());
    EXPECT_EQ(countRelations(sgConstraintFixed), 0);
    // The flange's gap is back on its line, at the flange.
    const auto gaps = route()->getWeldGapMgr().getWeldGapDetailsForSketchEntity(lines[0]);
    ASSERT_EQ(gaps.size(), 2u);
    EXPECT_EQ(gaps[0].pointIndex, pts[0]);
    EXPECT_NEAR(gaps[0].gap, 0.003, 1e-12);
}

// A run of several lines: each line has its own gaps back after the
// removal, at its own points; nothing is left on the merged pieces.
TEST_F(pipeSlopeOperation, ARemovedSlopeGivesEachLineOfTheRunItsGapsBack) {
    buildRun(2, 3.0);
    weldGap(lines[0], pts[0], 0.003);
    weldGap(lines[1], pts[1], 0.002);
    auto gaps = [this]() {
        std::string s;
        for (const moWeldGap_s& g : route()->getWeldGapMgr().getAllWeldGaps())
            s += std::to_string(g.lineIndex) + "@" + std::to_string(g.pointIndex) + " " + std::to_string(g.gap) + "\n";
        return s;
    };
    const std::string before = gaps();
    ASSERT_EQ(add(L"1:100", nullptr, 1), 1);
    ASSERT_NE(gaps(), before);
    rtuiPipeSlopeCmd_c cmd(top());
    selectLines({entry()->slopedLine.getIndex()});
    cmd.removeSlope(lineList);
    EXPECT_EQ(gaps(), before);
}

TEST_F(pipeSlopeOperation, AddAndRemoveTwiceLeaveTheSketchAsItWas) {
    // The slope's aids (construction lines, their points, the relation that
    // ties one to the run) go with the removal: nothing piles up.
    buildRun(2, 3.0);
    const std::string before = unsignedZeroDigest();
    const int points = sketch()->count(0);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        selectLines(lines);
        ASSERT_EQ(add(L"1:100", nullptr, 1), 1);
        EXPECT_GT(sketch()->count(0), points);
        rtuiPipeSlopeCmd_c cmd(top());
        selectLines({entry()->slopedLine.getIndex()});
        cmd.removeSlope(lineList);
        EXPECT_EQ(sketch()->count(0), points);
        const std::string after = unsignedZeroDigest();
        EXPECT_EQ(after, before);
    }
}

// The stubs' axis and parallel relations a slope adds go with its removal,
// and only those: one the user put on a run's end line before the slope
// stays, and the sketch is as it was. A split keeps a line's index on the
// piece at its start, so a last line drawn back towards the run keeps its
// index (and the user's relations) on the moveable stub.
TEST_F(pipeSlopeOperation, UsersOwnRelationsOnTheRunsEndLinesStayThroughAddAndRemove) {
    struct case_s {
        const char* name;
        bool splitBothEnds, lastDrawnBack;
        int kind;           // the user's relation on `first`, or on `first` and `second`
        int first, second;  // indexes into the run's lines; -1 none
    } const cases[] = {
        {"no user relation, moveable end free", false, false, 0, -1, -1},
        {"along X on the flanged line", false, false, sgConstraintAlongX, 0, -1},
        {"no user relation, split at both ends", true, false, 0, -1, -1},
        {"no user relation, split at both ends, last line drawn back", true, true, 0, -1, -1},
        {"parallel between the run's end lines", true, false, sgConstraintParallel, 0, 2},
        {"parallel between the stubs' lines", true, true, sgConstraintParallel, 0, 2},
        {"along X on the moveable stub's line", true, true, sgConstraintAlongX, 2, -1},
        {"along X on the moveable end's line", true, false, sgConstraintAlongX, 2, -1},
        {"along X on the flanged line, split at both ends", true, false, sgConstraintAlongX, 0, -1},
        {"collinear first and second line", false, false, sgConstraintCollinear, 0, 1},
        {"collinear second and last line", true, false, sgConstraintCollinear, 1, 2},
        {"collinear first and last line", true, true, sgConstraintCollinear, 0, 2},
    };
    double z = 0.0;
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.name);
        buildRun(2, 2.0, true, 0.0889, z += 10.0);
        pts.push_back(point(6.0, 0, z));
        lines.push_back(c.lastDrawnBack ? line(pts[3], pts[2]) : line(pts[2], pts[3]));
        lineProperty(lines.back(), 102, 0.0889, 0.1143);
        selectLines(lines);
        if (c.splitBothEnds) fittingAt(pts.back(), L"FLG2");
        const sgLineHandle first = c.first >= 0 ? L(lines[c.first]) : sgLineHandle();
        const sgLineHandle second = c.second >= 0 ? L(lines[c.second]) : sgLineHandle();
        if (c.kind) { ASSERT_EQ(sketch()->addConstraint(c.kind, &first, c.second >= 0 ? &second : nullptr), 1); }
        const std::string before = unsignedZeroDigest();
        ASSERT_EQ(add(L"1:100", nullptr, 1), 1);
        if (c.lastDrawnBack) { ASSERT_EQ(entry()->moveableStubLine.getIndex(), lines[2]); }
        {
            rtuiPipeSlopeCmd_c cmd(top());
            selectLines({entry()->slopedLine.getIndex()});
            cmd.removeSlope(lineList);
        }
        ASSERT_TRUE(route()->getPipeSlopeMgr()->entries().empty());
        if (c.kind) { EXPECT_GE(sketch()->findConstraint(c.kind, &first, c.second >= 0 ? &second : nullptr), 0); }
        EXPECT_EQ(unsignedZeroDigest(), before);
    }
}

TEST_F(pipeSlopeOperation, RefusalsChangeNothing) {
    buildRun(2, 3.0);
    const std::string original = digest();
    const int steps = stackSize();
    struct case_s {
        const wchar_t* text;
        unsigned code;
    } cases[] = {{L"2:1", 8}, {L"0", 7}, {L"1:2 XX", 7}};
    for (const case_s& c : cases) {
        unsigned error = 0;
        EXPECT_EQ(add(c.text, &error), 0);
        EXPECT_EQ(error, c.code);
        EXPECT_EQ(digest(), original) << toUtf8(c.text);
        EXPECT_EQ(stackSize(), steps);
    }
}

// A split refused after the trial passed (the moveable end's) leaves the
// add's step on the list over the fixed end's split already made: one undo
// takes the half split back, and no slope was recorded.
TEST_F(pipeSlopeOperation, ARefusedSplitLeavesItsStepToUndoTheHalfSplit) {
    rtuiPipeSlopeCmd_c cmd(top());
    cmd.failApplySplit(1);
    buildRun(1, 3.0);
    fittingAt(pts[1], L"FLG2");
    const std::string withSecond = digest();
    const int steps = stackSize();
    CString text(L"1:100");
    unsigned error = 0;
    sgPointHandle fixed = P(pts[0]);
    EXPECT_EQ(cmd.addSlope(lineList, &topPlane, fixed, text, 0, error), 0);
    EXPECT_EQ(error, 10u);
    ASSERT_EQ(stackSize(), steps + 1);
    EXPECT_EQ(top()->getUndoStack()->top()->getName(), ut_LoadString(pipeSlopeIds::kMsgAddSlope));
    EXPECT_NE(digest(), withSecond);
    EXPECT_TRUE(route()->getPipeSlopeMgr()->entries().empty());
    ASSERT_EQ(undo(), 1);
    EXPECT_EQ(digest(), withSecond);
    EXPECT_EQ(stackSize(), steps);
}

// The dry run gives up on a moveable end the solver cannot move (held,
// over-defined, unsolvable or dangling, as the host reports it): the add is
// refused, the sketch and the undo list stay as they were. An end that is
// merely under-defined slopes.
TEST_F(pipeSlopeOperation, TheDryRunRefusesAMoveableEndTheSolverCannotMove) {
    struct case_s {
        int status;
        int added;
    } const cases[] = {{2, 0}, {3, 0}, {4, 0}, {6, 0}, {1, 1}};
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.status);
        TearDown();
        SetUp();
        buildRun(2, 3.0);
        ASSERT_EQ(sketch()->setEntityStatus(P(pts.back()), c.status), 1);
        const std::string original = digest();
        const int steps = stackSize();
        EXPECT_EQ(add(L"1:100"), c.added);
        if (c.added) {
            EXPECT_NE(digest(), original);
            EXPECT_EQ(stackSize(), steps + 1);
        } else {
            EXPECT_EQ(digest(), original);
            EXPECT_EQ(stackSize(), steps);
            EXPECT_TRUE(route()->getPipeSlopeMgr()->entries().empty());
        }
    }
}

// The dry run tries the slope under a step of its own on the document's
// undo list, replayed and taken off before the add's step goes on: an add
// leaves one step, a refused one none.
TEST_F(pipeSlopeOperation, TheDryRunsStepIsOnTheListOnlyWhileItRuns) {
    buildRun(2, 3.0);
    const int steps = stackSize();
    log().clear();
    ASSERT_EQ(add(L"1:100"), 1);
    const int trial = log().find("undo pushed "), gone = log().find("undo discarded ", trial + 1);
    ASSERT_GE(trial, 0) << log().text();
    ASSERT_GT(gone, trial) << log().text();
    const int added = log().find("undo pushed " + toUtf8(ut_LoadString(pipeSlopeIds::kMsgAddSlope).str()), gone);
    EXPECT_GT(added, gone) << log().text();
    EXPECT_EQ(stackSize(), steps + 1);
}

// A moveable end that only the trial's own holds leave stuck (here: the
// solver answers so once the free fixed end is held) gives up too, and
// everything the trial put on the route goes with it.
TEST_F(pipeSlopeOperation, TheDryRunGivesUpWhenItsHoldsLeaveTheMoveableEndStuck) {
    buildRun(2, 3.0, false);
    ASSERT_EQ(sketch()->setEntityStatus(P(pts[0]), 1), 1);
    sgSetEntityStatusWhileHeld(sketch(), P(pts[0]), P(pts.back()), 3);
    const std::string original = digest();
    const int steps = stackSize();
    unsigned error = 0;
    EXPECT_EQ(add(L"1:100", &error), 0);
    EXPECT_EQ(error, 10u);
    EXPECT_EQ(digest(), original);
    EXPECT_EQ(stackSize(), steps);
    EXPECT_TRUE(route()->getPipeSlopeMgr()->entries().empty());
    EXPECT_EQ(countRelations(sgConstraintFixed), 0);
}

TEST_F(pipeSlopeOperation, WeldGapsFollowTheSplitOfOneLine) {
    // One line with flanges at both ends: split twice; each stub keeps its
    // end's gap and the middle piece gets two empty gaps.
    buildRun(1, 4.0);
    fittingAt(pts[1], L"FLG2");
    moWeldGap_s a, b;
    a.lineIndex = b.lineIndex = lines[0];
    a.pointIndex = pts[0];
    a.gap = 0.003;
    b.pointIndex = pts[1];
    b.gap = 0.002;
    route()->getWeldGapMgr().addWeldGap(a);
    route()->getWeldGapMgr().addWeldGap(b);
    ASSERT_EQ(add(L"1:100", nullptr, 1), 1);
    moPipeSlope_c* e = entry();
    auto gapsOf = [&](const sgLineHandle& l) {
        return route()->getWeldGapMgr().getWeldGapDetailsForSketchEntity(l.getIndex());
    };
    const auto fs = gapsOf(e->fixedStubLine), ms = gapsOf(e->moveableStubLine), mid = gapsOf(e->slopedLine);
    ASSERT_EQ(fs.size(), 2u);
    ASSERT_EQ(ms.size(), 2u);
    ASSERT_EQ(mid.size(), 2u);
    EXPECT_NEAR(fs[0].gap, 0.003, 1e-12);
    EXPECT_EQ(fs[0].pointIndex, pts[0]);
    EXPECT_NEAR(ms[1].gap, 0.002, 1e-12);
    EXPECT_EQ(ms[1].pointIndex, pts[1]);
    EXPECT_EQ(mid[0].gap + mid[1].gap, 0.0);
    // Clearance: the gap plus the minimum at a gentle slope.
    EXPECT_NEAR(e->fixedStubLine.getLength(), 0.003 + 1e-6, 1e-9);
    // Removed, the line is whole with both end gaps on it again, and the
    // pieces' lists are gone.
    const int moveableStub = e->moveableStubLine.getIndex(), middle = e->slopedLine.getIndex();
    rtuiPipeSlopeCmd_c cmd(top());
    selectLines({middle});
    cmd.removeSlope(lineList);
    ASSERT_TRUE(route()->getPipeSlopeMgr()->entries().empty());
    const auto whole = gapsOf(L(lines[0]));
    ASSERT_EQ(whole.size(), 2u);
    EXPECT_EQ(whole[0].pointIndex, pts[0]);
    EXPECT_NEAR(whole[0].gap, 0.003, 1e-12);
    EXPECT_EQ(whole[1].pointIndex, pts[1]);
    EXPECT_NEAR(whole[1].gap, 0.002, 1e-12);
    EXPECT_TRUE(route()->getWeldGapMgr().getWeldGapDetailsForSketchEntity(moveableStub).empty());
    EXPECT_TRUE(route()->getWeldGapMgr().getWeldGapDetailsForSketchEntity(middle).empty());
}

TEST_F(pipeSlopeOperation, ShortWeldGapListIsKeptNotLost) {
    // A line with only one gap record cannot give complete lists: the
    // record stays rather than being dropped.
    buildRun(1, 4.0);
    fittingAt(pts[1], L"FLG2");
    moWeldGap_s a;
    a.lineIndex = lines[0];
    a.pointIndex = pts[0];
    a.gap = 0.003;
    route()->getWeldGapMgr().addWeldGap(a);
    ASSERT_EQ(add(L"1:100", nullptr, 1), 1);
    const auto& all = route()->getWeldGapMgr().getAllWeldGaps();
    int found = 0;
    for (const moWeldGap_s& g : all) found += g.pointIndex == pts[0] && g.gap == 0.003;
    EXPECT_EQ(found, 1);
}

TEST_F(pipeSlopeOperation, OutsideRelationMovesToTheStubAndBack) {
    // Fixed at p2, the end of the last line: that line keeps its index as
    // the turning run and its relations with outside lines go to the stub.
    buildRun(2, 3.0);
    fittingAt(pts[2], L"FLG2");
    const int ext = sketch()->addExternalLine(mgPoint_c(0, 0, 1), mgPoint_c(5, 0, 1));
    sgLineHandle extLine(sketch(), ext), last = L(lines[1]);
    ASSERT_EQ(sketch()->addConstraint(sgConstraintCollinear, &last, &extLine), 1);
    ASSERT_EQ(sketch()->addConstraint(sgConstraintParallel, &last, &extLine), 1);
    ASSERT_EQ(add(L"1:100", nullptr, 1, pts[2]), 1);
    moPipeSlope_c* e = entry();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->fixedRunLine.getIndex(), lines[1]);
    for (int kind : {sgConstraintCollinear, sgConstraintParallel}) {
        EXPECT_GE(sketch()->findConstraint(kind, &e->fixedStubLine, &extLine), 0) << kind;
        EXPECT_LT(sketch()->findConstraint(kind, &e->fixedRunLine, &extLine), 0) << kind;
    }
    EXPECT_EQ(e->transferred2.size(), 2u);
    rtuiPipeSlopeCmd_c cmd(top());
    selectLines({e->slopedLine.getIndex()});
    cmd.removeSlope(lineList);
    for (int kind : {sgConstraintCollinear, sgConstraintParallel})
        EXPECT_GE(sketch()->findConstraint(kind, &last, &extLine), 0) << kind;
    EXPECT_EQ(countRelations(sgConstraintCollinear), 1);
}

// A removal deletes the slope's own angle dimension; an angle the user
// dimensioned on the same line stays.
TEST_F(pipeSlopeOperation, RemovalKeepsTheUsersAngleOnTheSlopedLine) {
    buildRun(2, 3.0);
    fittingAt(pts[2], L"FLG2");
    const int ext = sketch()->addExternalLine(mgPoint_c(0, 0, 1), mgPoint_c(0, 0, 5));
    sgLineHandle extLine(sketch(), ext), last = L(lines[1]);
    const int users =
        sketch()->addDisplayDim(sgDimension_s::angle, &last, &extLine, 1.5707963267949, 0, mgPoint_c(1.5, 0, 0.5));
    ASSERT_GE(users, 0);
    ASSERT_EQ(add(L"1:100", nullptr, 1, pts[2]), 1);
    ASSERT_EQ(entry()->slopedLine.getIndex(), lines[1]);
    rtuiPipeSlopeCmd_c cmd(top());
    selectLines({lines[1]});
    cmd.removeSlope(lineList);
    EXPECT_EQ(route()->getPipeSlopeMgr()->entries().size(), 0u);
    EXPECT_EQ(sketch()->getDisplayDim(users)->deleted, 0);
    int angles = 0;
    for (int i = 0; i < sketch()->displayDimCount(); ++i)
        if (const sgDimension_s* d = sketch()->getDisplayDim(i); d && !d->deleted && d->kind == sgDimension_s::angle)
            ++angles;
    EXPECT_EQ(angles, 1);
    EXPECT_EQ(countRelations(sgConstraintFixed), 0);
}

}  // namespace

namespace {
// The route line's sketch entity as a mate names it.
unsigned lineId(int index) {
    return static_cast<unsigned>(index) * 3u;
}
unsigned curveIdOf(const moMateNGeoms_c* m) {
    return static_cast<const moCurveRef_w*>(m->getGeomAt(1))->getSketchEntityId();
}
}  // namespace

// A coincident mate on the fixed line follows the sloped line, a parallel
// one stays; undo puts both back, and so does a removal, whose undo sends
// the coincident mate to the sloped line again.
TEST_F(pipeSlopeOperation, CoincidentMatesFollowTheSlopedLineAndComeBack) {
    buildRun(2, 3.0);
    moComponent_c* routeComp = routeAssembly()->getOwnerComponent();
    ASSERT_TRUE(routeComp);
    moModel_c* holder = routeComp->parent();
    moComponent_c* clamp = holder->getComponents().front();
    auto mate = [&](int type) {
        return holder->addMate(moMateNGeoms_c::create(type,
                                                      new moRefWrapper_c(clamp, moRefWrapper_c::kindAxis, L"Axis1"),
                                                      new moCurveRef_w(routeComp, lineId(lines[0])), moMateAligned));
    };
    moMateNGeoms_c* on = mate(moMateTypeCoincident);
    mate(moMateTypeParallel);
    ASSERT_EQ(add(L"1:100", nullptr, 1), 1);
    ASSERT_TRUE(entry());
    const int sloped = entry()->slopedLine.getIndex();
    ASSERT_NE(sloped, lines[0]);
    ASSERT_EQ(holder->getMateList().size(), 2u);
    EXPECT_EQ(curveIdOf(holder->getMateList()[0]), lineId(sloped));
    EXPECT_EQ(curveIdOf(holder->getMateList()[1]), lineId(lines[0]));
    EXPECT_EQ(holder->getMateList()[0], on);
    ASSERT_EQ(undo(), 1);
    ASSERT_EQ(holder->getMateList().size(), 2u);
    EXPECT_EQ(curveIdOf(holder->getMateList()[0]), lineId(lines[0]));
    EXPECT_EQ(curveIdOf(holder->getMateList()[1]), lineId(lines[0]));

    ASSERT_EQ(add(L"1:100", nullptr, 1), 1);
    const int again = entry()->slopedLine.getIndex();
    EXPECT_EQ(curveIdOf(holder->getMateList()[0]), lineId(again));
    {
        rtuiPipeSlopeCmd_c cmd(top());
        selectLines({again});
        cmd.removeSlope(lineList);
    }
    EXPECT_EQ(curveIdOf(holder->getMateList()[0]), lineId(lines[0]));
    EXPECT_EQ(curveIdOf(holder->getMateList()[1]), lineId(lines[0]));
    ASSERT_EQ(undo(), 1);
    EXPECT_EQ(curveIdOf(holder->getMateList()[0]), lineId(again));
    EXPECT_EQ(curveIdOf(holder->getMateList()[1]), lineId(lines[0]));
}

// Each slope step ends with the edited assembly rebuilt on the changed
// sketch: its node marked and its configurations built again, on add,
// removal and on the undo of each.
TEST_F(pipeSlopeOperation, TheEditedAssemblyIsRebuiltAfterEachSlopeStep) {
    buildRun(2, 3.0);
    moModel_c* target = top()->getEditTargetModel();
    ASSERT_EQ(target, routeAssembly());
    auto rebuiltBy = [&](const std::function<void()>& step) {
        target->configurationMgr()->setNeedsRebuildAll(target, 0, 0, 0);
        const int marks = target->nodeMarks();
        step();
        return target->nodeMarks() > marks && target->configurationMgr()->needsRebuildAll() == 0;
    };
    EXPECT_TRUE(rebuiltBy([&] { ASSERT_EQ(add(L"1:100", nullptr, 1), 1); }));
    EXPECT_TRUE(rebuiltBy([&] { ASSERT_EQ(undo(), 1); }));
    ASSERT_EQ(add(L"1:100", nullptr, 1), 1);
    EXPECT_TRUE(rebuiltBy([&] {
        rtuiPipeSlopeCmd_c cmd(top());
        selectLines({entry()->slopedLine.getIndex()});
        cmd.removeSlope(lineList);
    }));
    EXPECT_TRUE(rebuiltBy([&] { ASSERT_EQ(undo(), 1); }));
    EXPECT_GE(logCount("model rebuilt"), 4);
}

// The slope's entry names its selected and its sloped line through the
// route's component; a mate goes back only through a handle of that
// component.
TEST_F(pipeSlopeOperation, MatesFollowTheEntrysHandlesOfTheRouteComponent) {
    buildRun(2, 3.0);
    moComponent_c* routeComp = routeAssembly()->getOwnerComponent();
    ASSERT_TRUE(routeComp);
    moModel_c* holder = routeComp->parent();
    moComponent_c* clamp = holder->getComponents().front();
    moMateNGeoms_c* on = holder->addMate(
        moMateNGeoms_c::create(moMateTypeCoincident, new moRefWrapper_c(clamp, moRefWrapper_c::kindAxis, L"Axis1"),
                               new moCurveRef_w(routeComp, lineId(lines[0])), moMateAligned));
    ASSERT_EQ(add(L"1:100", nullptr, 1), 1);
    moPipeSlope_c* e = entry();
    ASSERT_TRUE(e && e->selectedLineHandle && e->slopedLineHandle);
    for (const auto& [handle, line] : {std::make_pair(e->selectedLineHandle, lines[0]),
                                       std::make_pair(e->slopedLineHandle, e->slopedLine.getIndex())}) {
        EXPECT_TRUE(handle->IsKindOf(RUNTIME_CLASS(rtmoCompSketchEntHandle_c)));
        EXPECT_EQ(handle->getComponent(), routeComp);
        EXPECT_EQ(handle->getEntity().getIndex(), line);
    }
    const int sloped = e->slopedLine.getIndex();
    EXPECT_EQ(curveIdOf(on), lineId(sloped));
    // Named through another component, the selected line is no reference
    // for the route's mate: the removal leaves the mate where it was.
    moComponent_c other(L"Other", L"other.qmlprt");
    e->selectedLineHandle = std::make_shared<rtmoCompSketchEntHandle_c>(&other, sketch(), L(lines[0]), 1);
    rtuiPipeSlopeCmd_c cmd(top());
    selectLines({sloped});
    cmd.removeSlope(lineList);
    EXPECT_EQ(curveIdOf(on), lineId(sloped));
}

// An undone removal puts the slope's entry back with its roles, what it
// kept aside and its reference lines, and files the run's other line under
// it again.
TEST_F(pipeSlopeOperation, AnUndoneRemovalBringsTheEntryBackWithWhatItKept) {
    buildRun(3, 2.0);
    ASSERT_EQ(add(L"1:100", nullptr, 1), 1);
    const moPipeSlope_c before = *entry();
    auto indexes = [](const std::vector<moPipeSlopeRelation_s>& list) {
        std::vector<std::pair<int, int>> out;
        for (const moPipeSlopeRelation_s& r : list) out.emplace_back(r.type, r.relation);
        return out;
    };
    {
        rtuiPipeSlopeCmd_c cmd(top());
        selectLines({before.slopedLine.getIndex()});
        cmd.removeSlope(lineList);
    }
    ASSERT_TRUE(route()->getPipeSlopeMgr()->entries().empty());
    ASSERT_EQ(undo(), 1);
    moPipeSlope_c* e = entry();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(route()->getPipeSlopeMgr()->entries().size(), 1u);
    EXPECT_EQ(e->slopedLine.getIndex(), before.slopedLine.getIndex());
    EXPECT_EQ(e->fixedStubLine.getIndex(), before.fixedStubLine.getIndex());
    EXPECT_EQ(e->pivotPoint.getIndex(), before.pivotPoint.getIndex());
    EXPECT_EQ(e->slopeText, before.slopeText);
    EXPECT_EQ(e->rise, before.rise);
    EXPECT_EQ(indexes(e->kept1), indexes(before.kept1));
    EXPECT_EQ(indexes(e->kept2), indexes(before.kept2));
    EXPECT_EQ(indexes(e->transferred2), indexes(before.transferred2));
    ASSERT_EQ(e->referenceLines.size(), before.referenceLines.size());
    for (size_t i = 0; i < e->referenceLines.size(); ++i)
        EXPECT_EQ(e->referenceLines[i].getIndex(), before.referenceLines[i].getIndex());
    for (int l : {lines[1], lines[2]}) {
        const sgLineHandle h = L(l);
        EXPECT_EQ(route()->getPipeSlopeMgr()->getPipeSlopeDetails(&h, 0), e) << l;
    }
}

// Filing into a spool after a slope: a line of the sloped run gives the
// sloped pipe made on it; a plain branch line that meets the sloped line at
// the run's inner joint is still a plain line, whose pipes the rebuild
// makes, and those go into the spool with it.
TEST_F(pipeSlopeOperation, ALinePlainBesideASlopeFilesItsPipes) {
    buildRun(2, 2.0);
    const int up = point(2.0, 1.0, 0);
    const int branch = line(pts[1], up);
    lineProperty(branch, 300, 0.0889, 0.1143);
    ASSERT_EQ(add(L"1:100", nullptr, 1), 1);
    moPipeSlope_c* e = entry();
    ASSERT_NE(e, nullptr);
    moPipeSlopeMgr_c* slopes = route()->getPipeSlopeMgr();
    const sgLineHandle b = L(branch);
    // Plain, yet it meets the sloped line at an end.
    ASSERT_EQ(slopes->hasSlope(&b), 0);
    ASSERT_EQ(slopes->isSlopeSplitLine(&b), 0);
    ASSERT_EQ(slopes->isAttachedToSlopedLine(&b), 1);
    const sgLineHandle farLine = L(lines[1]);
    ASSERT_EQ(slopes->hasSlope(&farLine), 1);

    // What the rebuild makes: a sloped pipe on the run's far line, a plain
    // pipe on the branch.
    moComponent_c* slopedPipe = component(L"Sloped1");
    auto* ref = new moFabRouteFittingRef_c(route(), slopedPipe);
    ref->setHandle(new sgLineHandle(farLine));
    route()->addFitting(ref);
    moComponent_c* branchPipe = component(L"Branch1");
    route()->addPipe(new moFabRoutePipeRef_c(route(), branchPipe, &b));

    const struct case_s {
        const char* name;
        sgLineHandle line;
        moComponent_c* filed;
    } cases[] = {
        {"far line of the sloped run", farLine, slopedPipe},
        {"plain branch at the sloped line's end", b, branchPipe},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.name);
        auto cmd = command({}, {}, {});
        cmd->setSpoolName(L"P-1");
        std::vector<moComponent_c*> filed;
        cmd->addLineFittingsToFolder(c.line, &filed);
        EXPECT_EQ(filed, std::vector<moComponent_c*>{c.filed});
    }
}
