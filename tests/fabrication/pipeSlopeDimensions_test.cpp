// The pipe slope's dimensions and split points: lengths held while the run
// turns and left on the stubs as working lengths, the angle dimension's
// value in the quadrant it shows, and a split point a solve carried past
// its end put back.
#include "app/hostInvariants.h"
#include "fabrication/pipeSlopeFixture.h"
#include "log/hostLog.h"
#include "sketch/sgConstraintType.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

class pipeSlopeDimensions : public pipeSlopeFixture {
protected:
    moPipeSlope_c* entry() {
        auto& e = route()->getPipeSlopeMgr()->entries();
        return e.empty() ? nullptr : route()->getPipeSlopeMgr()->getPipeSlopeDetails(&e.begin()->second.slopedLine, 0);
    }
    // The live length dimension of a line (between its end points), or null.
    const sgDimension_s* lengthDim(const sgLineHandle& l) {
        const int d = sketch()->findDisplayDim(sgDimension_s::distance, l.getStartPointHandle(), l.getEndPointHandle());
        return d < 0 ? nullptr : sketch()->getDisplayDim(d);
    }
    int liveDims(int kind) {
        int n = 0;
        for (int i = 0; i < sketch()->displayDimCount(); ++i)
            if (const sgDimension_s* d = sketch()->getDisplayDim(i); d && !d->deleted && d->kind == kind) ++n;
        return n;
    }
    // The entry of the slope made on a run whose first line is `first`.
    moPipeSlope_c* entryOf(int first) {
        for (auto& [key, e] : route()->getPipeSlopeMgr()->entries())
            if (e.selectedFixedLine.getIndex() == first)
                return route()->getPipeSlopeMgr()->getPipeSlopeDetails(&e.slopedLine, 0);
        return nullptr;
    }
    // A record over the entry's roles, as a removal builds it.
    std::unique_ptr<pipeSlopeHelper_c> recordOf(moPipeSlope_c* e) {
        auto r = std::make_unique<pipeSlopeHelper_c>(top(), route(), e->selectedFixedLine, e->slopedLine, lineList,
                                                     &topPlane, e->pivotPoint, e->moveableSplitPoint, e->fixedPoint,
                                                     e->moveablePoint, e->fixedStubLine, e->moveableStubLine,
                                                     e->fixedRunLine, e->moveableRunLine, e->rise, e->run, CString());
        r->setSlopeEntry(e);
        return r;
    }
};

// Which lines keep a working length after an add: the stubs that do not
// turn, at the length they were split to; the turning lines are left free
// (their holding dimensions are gone), and a removal takes every length
// dimension the slope made.
TEST_F(pipeSlopeDimensions, StubsKeepTheirWorkingLengthsTheRunIsLeftFree) {
    const struct case_s {
        const char* name;
        int lines;
        bool secondFlange;
        bool fixedStubDim, moveableStubDim;
    } cases[] = {
        {"fixed end split, moveable end free", 3, false, true, false},
        {"one line split at both ends", 1, true, true, true},
        {"run split at both ends", 2, true, true, true},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.name);
        buildRun(c.lines, 2.0);
        if (c.secondFlange) fittingAt(pts.back(), L"FLG2");
        const std::string before = digest();
        ASSERT_EQ(add(L"1:100", nullptr, 1), 1);
        moPipeSlope_c* e = entry();
        ASSERT_NE(e, nullptr);
        const sgDimension_s* fixed = lengthDim(e->fixedStubLine);
        const sgDimension_s* moveable = lengthDim(e->moveableStubLine);
        EXPECT_EQ(fixed != nullptr, c.fixedStubDim);
        EXPECT_EQ(moveable != nullptr && e->moveableStubLine.getIndex() != e->slopedLine.getIndex(), c.moveableStubDim);
        if (fixed) {
            EXPECT_EQ(fixed->driving, 1);
            EXPECT_NEAR(fixed->value, e->fixedStubLine.getLength(), 1e-12);
        }
        if (moveable && c.moveableStubDim) { EXPECT_NEAR(moveable->value, e->moveableStubLine.getLength(), 1e-12); }
        // No turning line is held at a length.
        EXPECT_EQ(lengthDim(e->slopedLine), nullptr);
        std::vector<sgLineHandle> sloped;
        route()->getPipeSlopeMgr()->getSlopedLineList(&sloped);
        for (const sgLineHandle& l : sloped) EXPECT_EQ(lengthDim(l), nullptr) << l.getIndex();
        EXPECT_EQ(liveDims(sgDimension_s::distance), (c.fixedStubDim ? 1 : 0) + (c.moveableStubDim ? 1 : 0));

        rtuiPipeSlopeCmd_c cmd(top());
        selectLines({e->slopedLine.getIndex()});
        cmd.removeSlope(lineList);
        EXPECT_EQ(liveDims(sgDimension_s::distance), 0);
        EXPECT_EQ(liveDims(sgDimension_s::angle), 0);
        ASSERT_EQ(undo(), 1);
        ASSERT_EQ(undo(), 1);
        EXPECT_EQ(digest(), before);
    }
}

// A second slope holds the lengths of the first slope's lines while it
// turns and leaves none of those dimensions behind; the first slope's
// working stub length stays.
TEST_F(pipeSlopeDimensions, ASecondSlopeLeavesTheFirstOnesLengthsAsTheyWere) {
    buildRun(2, 2.0);
    ASSERT_EQ(add(L"1:100", nullptr, 1), 1);
    moPipeSlope_c* first = entry();
    ASSERT_NE(first, nullptr);
    const sgLineHandle firstStub = first->fixedStubLine;
    const double firstStubLength = firstStub.getLength();

    // A second run from another flange, sloped on its own.
    const int a = point(0, 0, 5), b = point(2, 0, 5), c = point(4, 0, 5);
    const int l1 = line(a, b), l2 = line(b, c);
    lineProperty(l1, 200, 0.0889, 0.1143);
    lineProperty(l2, 201, 0.0889, 0.1143);
    fittingAt(a, L"FLG3");
    selectLines({l1, l2});
    ASSERT_EQ(add(L"1:50", nullptr, 0, a), 1);
    EXPECT_GE(route()->getPipeSlopeMgr()->entries().size(), 2u);

    std::vector<sgLineHandle> sloped;
    route()->getPipeSlopeMgr()->getSlopedLineList(&sloped);
    for (const sgLineHandle& l : sloped) EXPECT_EQ(lengthDim(l), nullptr) << l.getIndex();
    ASSERT_NE(lengthDim(firstStub), nullptr);
    EXPECT_NEAR(lengthDim(firstStub)->value, firstStubLength, 1e-12);
    EXPECT_EQ(liveDims(sgDimension_s::distance), 2);
    EXPECT_EQ(liveDims(sgDimension_s::angle), 2);
}

// The angle dimension shows the slope's size in the quadrant the dimension
// measures in: made with the signed angle of a falling run, it reads the
// angle's size; a dimension reading in the second quadrant keeps it.
TEST_F(pipeSlopeDimensions, AngleDimensionReadsTheSlopeInItsQuadrant) {
    buildRun(2, 2.0);
    ASSERT_EQ(add(L"1:100", nullptr, 1), 1);
    moPipeSlope_c* e = entry();
    ASSERT_NE(e, nullptr);
    const int d = sketch()->findDisplayDim(sgDimension_s::angle, e->fixedStubLine, e->slopedLine);
    ASSERT_GE(d, 0);
    const double a = std::atan(1.0 / 100.0);
    EXPECT_NEAR(sketch()->getDisplayDim(d)->value, a, 1e-15);
    EXPECT_EQ(sketch()->getDisplayDim(d)->driving, 0);

    sketch()->setDimValue(d, 2.0);
    recordOf(e)->setSlopeAngleDimension();
    EXPECT_NEAR(sketch()->getDisplayDim(d)->value, 3.1415926535898 - a, 1e-15);
    sketch()->setDimValue(d, 5.0);
    recordOf(e)->setSlopeAngleDimension();
    EXPECT_NEAR(sketch()->getDisplayDim(d)->value, 6.2831853071796 - a, 1e-15);
}

// A split point that a solve carried past its end is put back on the run
// side of that end at its stub's length; one that stayed is left alone,
// and no hold is left behind.
TEST_F(pipeSlopeDimensions, SplitPointCarriedPastItsEndIsPutBack) {
    buildRun(1, 20.0);
    fittingAt(pts.back(), L"FLG2");
    pipeSlopeHelper_c record(top(), route(), L(lines[0]), L(lines[0]), lineList, &topPlane, P(pts[0]), P(pts[1]),
                             P(pts[0]), P(pts[1]), L(lines[0]), L(lines[0]), L(lines[0]), L(lines[0]), 1, 5, CString());
    ASSERT_EQ(record.splitEnds(), 1);
    ASSERT_EQ(record.fixedEndFree, 0);
    ASSERT_EQ(record.moveableEndFree, 0);
    // Stub lengths of 5, as a 1:5 slope of size 50 would split them.
    record.fixedStubLength = 5.0;
    record.moveableStubLength = 5.0;
    const mgPoint_c s2 = record.moveableSplitPoint.getPoint();
    // The solver carried S1 2 units past F (at the origin, the run along +X).
    record.pivotPoint.set(mgPoint_c(-2, 0, 0));
    record.correctSplitPoints();
    EXPECT_TRUE(record.pivotPoint.getPoint().isSame(mgPoint_c(5, 0, 0), 1e-12));
    EXPECT_TRUE(record.moveableSplitPoint.getPoint().isSame(s2, 1e-12));
    // Now S2 carried 3 past M (at 20).
    record.moveableSplitPoint.set(mgPoint_c(23, 0, 0));
    record.correctSplitPoints();
    EXPECT_TRUE(record.moveableSplitPoint.getPoint().isSame(mgPoint_c(15, 0, 0), 1e-12));
    EXPECT_TRUE(record.pivotPoint.getPoint().isSame(mgPoint_c(5, 0, 0), 1e-12));
    for (int i = 0; i < sketch()->relationCount(); ++i)
        if (const sgRelation_s* r = sketch()->getRelation(i); r && !r->deleted) {
            EXPECT_NE(r->kind, sgConstraintFixed);
        }
}

// A moveable end that the solver reports stuck (over-defined) leaves the
// turning line without its length dimension.
TEST_F(pipeSlopeDimensions, StuckMoveableEndLeavesTheTurningLineFree) {
    buildRun(1, 20.0);
    fittingAt(pts.back(), L"FLG2");
    for (int status : {0, 2, 3, 4, 6}) {
        SCOPED_TRACE(status);
        pipeSlopeHelper_c record(top(), route(), L(lines[0]), L(lines[0]), lineList, &topPlane, P(pts[0]), P(pts[1]),
                                 P(pts[0]), P(pts[1]), L(lines[0]), L(lines[0]), L(lines[0]), L(lines[0]), 1, 100,
                                 CString());
        ASSERT_EQ(record.splitEnds(), 1);
        sketch()->setEntityStatus(record.moveableSplitPoint, status);
        record.holdStubLengths();
        EXPECT_EQ(lengthDim(record.slopedLine) != nullptr, status == 0);
        EXPECT_NE(lengthDim(record.fixedStubLine), nullptr);
        EXPECT_NE(lengthDim(record.moveableStubLine), nullptr);
        record.deleteWorkingLengthDimensions();
        EXPECT_EQ(liveDims(sgDimension_s::distance), 0);
        sketch()->setEntityStatus(record.moveableSplitPoint, -1);
        ASSERT_EQ(record.mergeSplitLines(), 1);
    }
}

}  // namespace

// The slope's angle is a dimension of the sketch being edited, between the
// sloped line and the stub the slope leaves (with both ends free, the whole
// line itself). A slope made outside that sketch's edit, or while another
// sketch is edited, has no angle; its three reference lines are made all
// the same.
TEST_F(pipeSlopeDimensions, TheAngleIsMadeOnlyInTheSketchBeingEdited) {
    sgSketch other;
    const struct case_s {
        const char* name;
        int lines;
        bool flange;
        int editing;  // 0 nothing, 1 the route sketch, 2 another sketch
        bool angle;
    } cases[] = {
        {"fixed end split, route sketch edited", 2, true, 1, true},
        {"both ends free on one line", 1, false, 1, true},
        {"no sketch being edited", 2, true, 0, false},
        {"another sketch being edited", 2, true, 2, false},
    };
    double z = 0.0;
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.name);
        buildRun(c.lines, 2.0, c.flange, 0.0889, z += 10.0);
        if (c.editing != 1) top()->setSketchInProgress(c.editing ? new uoSketch(top(), nullptr, &other) : nullptr);
        const int anglesBefore = liveDims(sgDimension_s::angle);
        hostLog_c::get().clear();
        ASSERT_EQ(add(L"1:100", nullptr, 1), 1);
        moPipeSlope_c* e = entryOf(lines[0]);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(liveDims(sgDimension_s::angle) - anglesBefore, c.angle ? 1 : 0);
        // The dimensions are the edit target's, made by the dimension maker
        // (kind 5 an angle, 2 a distance): the angle with the slope's own
        // pass-through 0, the held lengths with 1; none outside the sketch
        // being edited.
        EXPECT_EQ(hostLog_c::get().count("reference dimension made 5 pass 0"), c.angle ? 1 : 0);
        EXPECT_EQ(hostLog_c::get().count("reference dimension made 2 pass 1") > 0, c.editing == 1);
        const int d = sketch()->findDisplayDim(sgDimension_s::angle, e->fixedStubLine, e->slopedLine);
        EXPECT_EQ(d >= 0, c.angle);
        if (c.lines == 1 && !c.flange) { EXPECT_EQ(e->fixedStubLine.getIndex(), e->slopedLine.getIndex()); }
        if (d >= 0) {
            EXPECT_NEAR(sketch()->getDisplayDim(d)->value, std::atan(1.0 / 100.0), 1e-15);
            EXPECT_EQ(sketch()->getDisplayDim(d)->driving, 0);
        }
        ASSERT_EQ(e->referenceLines.size(), 3u);
        for (const sgLineHandle& l : e->referenceLines) {
            EXPECT_TRUE(l.isValid());
            EXPECT_EQ(l.isConstructionGeom(), 1);
        }
        EXPECT_EQ(other.relationCount(), 0);
        EXPECT_EQ(other.displayDimCount(), 0);
        top()->setSketchInProgress(new uoSketch(top(), nullptr, sketch()));
        // The removal takes the angle it made, and only that.
        const std::vector<sgLineHandle> aids = e->referenceLines;
        rtuiPipeSlopeCmd_c cmd(top());
        selectLines({e->slopedLine.getIndex()});
        cmd.removeSlope(lineList);
        EXPECT_EQ(liveDims(sgDimension_s::angle), anglesBefore);
        for (const sgLineHandle& l : aids) EXPECT_FALSE(l.isValid());
    }
}

// The run leg of the slope's triangle: at a free end it keeps the axis its
// stub was held to, so the triangle stays square to the plant's axes; a
// stub off the axes, and a run split at both ends, line the leg up with
// the fixed stub instead. A run free at both ends has no stub: the leg
// keeps the axis the run left.
TEST_F(pipeSlopeDimensions, TheRunLegKeepsItsStubsAxis) {
    const struct case_s {
        const char* name;
        bool fixedFlange, moveableFlange;
        double dz;
        int axis;  // the run leg's axis relation, or 0 for a collinear one
        bool legFromMoveable;
    } cases[] = {
        {"moveable end free, stub along X", true, false, 0.0, sgConstraintAlongX, false},
        {"fixed end free, stub along X", false, true, 0.0, sgConstraintAlongX, true},
        {"split at both ends", true, true, 0.0, 0, false},
        // No stub stays level: the leg keeps the axis the run lay along,
        // and the turned run itself is held to none.
        {"free at both ends, run along X", false, false, 0.0, sgConstraintAlongX, false},
        {"moveable end free, stub off the axes", true, false, 1.0, 0, false},
    };
    double z = 0.0;
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.name);
        buildRun(2, 2.0, c.fixedFlange, 0.0889, z += 10.0, c.dz);
        if (c.moveableFlange) fittingAt(pts.back(), L"FLG2");
        ASSERT_EQ(add(L"1:100", nullptr, 1), 1);
        moPipeSlope_c* e = entryOf(lines[0]);
        ASSERT_NE(e, nullptr);
        // Every relation the sketch records holds on the turned run: the
        // triangle's legs where their relations put them, the stub at the
        // moveable end still along its axis, and no join of a split left
        // between a level stub and the sloped piece. (A stub a micrometre
        // long off the axes has no direction exact enough to check to the
        // checks' tolerance: that case comes last and is not checked.)
        if (c.dz == 0.0) { EXPECT_EQ(checkRecordedRelations(*sketch()), ""); }
        ASSERT_EQ(e->referenceLines.size(), 3u);
        const sgLineHandle leg = e->referenceLines[0];
        const sgLineHandle& stub = c.legFromMoveable ? e->moveableStubLine : e->fixedStubLine;
        const sgPointHandle& from = c.legFromMoveable ? e->moveablePoint : e->fixedPoint;
        EXPECT_EQ(leg.getStartPointHandle().getIndex(), from.getIndex());
        for (int k : {sgConstraintAlongX, sgConstraintAlongY, sgConstraintAlongZ})
            EXPECT_EQ(sketch()->findConstraint(k, &leg) >= 0, k == c.axis) << k;
        EXPECT_EQ(sketch()->findConstraint(sgConstraintCollinear, &leg, &stub) >= 0, c.axis == 0);
        // The run's other line is tied in line with the run.
        const sgLineHandle second = L(lines[1]);
        EXPECT_GE(sketch()->findConstraint(sgConstraintCollinear, &second, &e->fixedRunLine), 0);
        if (c.fixedFlange && c.moveableFlange) {
            // Split at both ends: the stubs are held parallel instead.
            EXPECT_GE(sketch()->findConstraint(sgConstraintParallel, &e->fixedStubLine, &e->moveableStubLine), 0);
        } else {
            // The stub at the other end holds the axis it lies along, and
            // none when it lies along no axis or is the turned run.
            const bool runIsStub = !c.fixedFlange && !c.moveableFlange;
            for (int k : {sgConstraintAlongX, sgConstraintAlongY, sgConstraintAlongZ})
                EXPECT_EQ(sketch()->findConstraint(k, &stub) >= 0, !runIsStub && k == c.axis) << k;
        }
    }
}
