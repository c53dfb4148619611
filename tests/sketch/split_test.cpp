// Splitting lines and splines of a sketch.
#include "sketch/sgRelation.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSketchSnapshot.h"
#include "sketch/sgSplineHandle.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

TEST(sketchSplit, LineAndSplineSplitAtTheirNearestPointIntoTwoTangentPieces) {
    sgSketch sk;
    const int a = sk.addNewPoint(mgPoint_c(0, 0, 0)), b = sk.addNewPoint(mgPoint_c(1, 0, 0));
    const int l = sk.addLine(a, b);
    const int c = sk.addNewPoint(mgPoint_c(0, 1, 0)), m = sk.addNewPoint(mgPoint_c(0.5, 1.2, 0)),
              d = sk.addNewPoint(mgPoint_c(1, 1, 0));
    const int s = sk.addSpline({c, m, d});
    sgSplineHandle spline(&sk, s);
    spline.addTangencyCondition(sgPointHandle(&sk, d), mgVector_c(1, 0, 0));
    std::unique_ptr<sgSketchSnapshot_c> before(sk.takeSnapshot());

    // A line: cut where the point projects onto it.
    std::unique_ptr<sgEntHandle> piece(sgLineHandle(&sk, l).makeSplit(mgPoint_c(0.25, 0.3, 0), 0, 0));
    ASSERT_NE(piece, nullptr);
    sgLineHandle head(&sk, l), tail(*piece);
    EXPECT_NEAR(head.getEndPoint().distance(mgPoint_c(0.25, 0, 0)), 0, 1e-12);
    EXPECT_TRUE(head.getEndPointHandle().isSame(tail.getStartPointHandle()));
    EXPECT_EQ(tail.getEndPointHandle().getIndex(), b);
    EXPECT_GE(sk.findConstraint(sgConstraintTangent, &head, &tail), 0);

    // A spline cut at its own defining point keeps that point; the end's
    // tangency condition goes with the far piece.
    std::unique_ptr<sgEntHandle> far(spline.makeSplit(mgPoint_c(0.5, 1.2, 0), 0, 0));
    ASSERT_NE(far, nullptr);
    sgSplineHandle near(&sk, s), rest(*far);
    EXPECT_EQ(near.getEndPointHandle().getIndex(), m);
    EXPECT_EQ(rest.getStartPointHandle().getIndex(), m);
    EXPECT_EQ(rest.getEndPointHandle().getIndex(), d);
    EXPECT_EQ(near.getTanCond(), 0);
    EXPECT_EQ(rest.getTanCond(), sgSplineHandle::tanAtEnd);
    EXPECT_EQ(sgPointHandle(&sk, m).useCount(), 2);

    // Ends and other kinds are not split; the whole change rolls back.
    EXPECT_EQ(head.makeSplit(head.getStartPoint(), 0, 0), nullptr);
    EXPECT_EQ(sgPointHandle(&sk, a).makeSplit(mgPoint_c(0, 0, 0), 0, 0), nullptr);
    ASSERT_TRUE(before->restore());
    EXPECT_EQ(sk.count(1), 1);
    EXPECT_EQ(sk.count(3), 1);
    EXPECT_EQ(sk.count(0), 5);
    EXPECT_EQ(sgSplineHandle(&sk, s).getEndPointHandle().getIndex(), d);
}

// A split hands each relation to the piece it ties: a line meeting the old
// end goes with the new piece; what meets the start or touches neither end
// stays with the segment.
TEST(sketchSplit, RelationsGoWithThePieceTheyTie) {
    sgSketch sk;
    const int a = sk.addNewPoint(mgPoint_c(0, 0, 0)), b = sk.addNewPoint(mgPoint_c(2, 0, 0));
    sgLineHandle line(&sk, sk.addLine(a, b));
    const sgLineHandle atStart(&sk, sk.addLine(sk.addNewPoint(mgPoint_c(0, -1, 0)), a));
    const sgLineHandle atEnd(&sk, sk.addLine(b, sk.addNewPoint(mgPoint_c(2, 1, 0))));
    const sgLineHandle guide(&sk, sk.addLine(sk.addNewPoint(mgPoint_c(0, 3, 0)), sk.addNewPoint(mgPoint_c(2, 3, 0))));
    const sgPointHandle before(&sk, sk.addNewPoint(mgPoint_c(0.5, 0, 0))),
        beyond(&sk, sk.addNewPoint(mgPoint_c(1.5, 0, 0)));
    ASSERT_TRUE(sk.addConstraint(sgConstraintPerpendicular, &atStart, &line));
    ASSERT_TRUE(sk.addConstraint(sgConstraintPerpendicular, &line, &atEnd));
    ASSERT_TRUE(sk.addConstraint(sgConstraintParallel, &line, &guide));
    ASSERT_TRUE(sk.addConstraint(sgConstraintCoincident, &before, &line));
    ASSERT_TRUE(sk.addConstraint(sgConstraintCoincident, &beyond, &line));

    std::unique_ptr<sgEntHandle> piece(line.makeSplit(mgPoint_c(1, 0, 0), 0, 0));
    ASSERT_NE(piece, nullptr);
    const struct {
        const char* what;
        int kind;
        const sgEntHandle* other;
        bool onTail;
    } rows[] = {{"line at the start", sgConstraintPerpendicular, &atStart, false},
                {"line at the end", sgConstraintPerpendicular, &atEnd, true},
                {"guide touching neither end", sgConstraintParallel, &guide, false},
                {"point before the split", sgConstraintCoincident, &before, false},
                {"point beyond the split", sgConstraintCoincident, &beyond, false}};
    auto tied = [&](int kind, const sgEntHandle& x, const sgEntHandle& y) {
        return sk.findConstraint(kind, &x, &y) >= 0 || sk.findConstraint(kind, &y, &x) >= 0;
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(tied(r.kind, *piece, *r.other), r.onTail);
        EXPECT_EQ(tied(r.kind, line, *r.other), !r.onTail);
    }
}

// Split keeping the end: the segment itself becomes the piece at its old
// end, with its relations, and the new one runs from the old start; the
// point-to-entity index follows; a snapshot takes it all back.
TEST(sketchSplit, SplitKeepingTheEndLeavesTheSegmentOnItsEndPiece) {
    sgSketch sk;
    const int a = sk.addNewPoint(mgPoint_c(0, 0, 0)), b = sk.addNewPoint(mgPoint_c(2, 0, 0));
    const int l = sk.addLine(a, b);
    const int g = sk.addLine(sk.addNewPoint(mgPoint_c(0, 3, 0)), sk.addNewPoint(mgPoint_c(2, 3, 0)));
    sgLineHandle line(&sk, l), guide(&sk, g);
    ASSERT_GE(sk.addConstraint(sgConstraintParallel, &line, &guide), 0);
    const int c = sk.addNewPoint(mgPoint_c(0, 1, 0)), m = sk.addNewPoint(mgPoint_c(1, 1.5, 0)),
              d = sk.addNewPoint(mgPoint_c(2, 1, 0));
    const int s = sk.addSpline({c, m, d});
    sgSplineHandle spline(&sk, s);
    spline.addTangencyCondition(sgPointHandle(&sk, c), mgVector_c(0, 1, 0));
    std::unique_ptr<sgSketchSnapshot_c> before(sk.takeSnapshot());

    const int added = sk.splitSegmentKeepingEnd(line, mgPoint_c(0.5, 0.2, 0));
    ASSERT_GE(added, 0);
    sgLineHandle kept(&sk, l), start(&sk, added);
    EXPECT_NEAR(kept.getStartPoint().distance(mgPoint_c(0.5, 0, 0)), 0, 1e-12);
    EXPECT_EQ(kept.getEndPointHandle().getIndex(), b);
    EXPECT_EQ(start.getStartPointHandle().getIndex(), a);
    EXPECT_TRUE(start.getEndPointHandle().isSame(kept.getStartPointHandle()));
    EXPECT_GE(sk.findConstraint(sgConstraintParallel, &kept, &guide), 0);
    EXPECT_LT(sk.findConstraint(sgConstraintParallel, &start, &guide), 0);
    EXPECT_GE(sk.findConstraint(sgConstraintTangent, &kept, &start), 0);
    suDynamicArray<sgEntHandle> atA, atB;
    ASSERT_EQ(sgPointHandle(&sk, a).getEntitiesUsingPoint(-1, 8, nullptr, &atA), 1);
    EXPECT_EQ(atA[0].getIndex(), added);
    ASSERT_EQ(sgPointHandle(&sk, b).getEntitiesUsingPoint(-1, 8, nullptr, &atB), 1);
    EXPECT_EQ(atB[0].getIndex(), l);

    // A spline cut at its inner point: the start's tangency goes with the
    // new start piece, the inner point now ends it.
    const int first = sk.splitSegmentKeepingEnd(spline, mgPoint_c(1, 1.5, 0));
    ASSERT_GE(first, 0);
    sgSplineHandle endPiece(&sk, s), startPiece(&sk, first);
    EXPECT_EQ(endPiece.getStartPointHandle().getIndex(), m);
    EXPECT_EQ(endPiece.getEndPointHandle().getIndex(), d);
    EXPECT_EQ(startPiece.getStartPointHandle().getIndex(), c);
    EXPECT_EQ(startPiece.getEndPointHandle().getIndex(), m);
    EXPECT_EQ(startPiece.getTanCond(), sgSplineHandle::tanAtStart);
    EXPECT_EQ(endPiece.getTanCond(), 0);

    EXPECT_EQ(sk.splitSegmentKeepingEnd(kept, kept.getEndPoint()), -1);
    ASSERT_TRUE(before->restore());
    EXPECT_EQ(sk.count(1), 2);
    EXPECT_EQ(sk.count(3), 1);
    EXPECT_EQ(sgLineHandle(&sk, l).getStartPointHandle().getIndex(), a);
    suDynamicArray<sgEntHandle> again;
    ASSERT_EQ(sgPointHandle(&sk, a).getEntitiesUsingPoint(-1, 8, nullptr, &again), 1);
    EXPECT_EQ(again[0].getIndex(), l);
}

// The projection of a point off a curved spline is the curve's nearest
// point to it: no sample of the curve comes nearer, the point lies on the
// curve, and the sketch's split handed the point itself lands there too.
// An end is the answer for a point beyond it.
TEST(sketchSplit, ASplinesProjectionIsItsNearestPoint) {
    struct case_s {
        const char* what;
        mgPoint_c p;
    } const cases[] = {{"beside the bend", mgPoint_c(0.3, 0.7, 0)},
                       {"inside the bend", mgPoint_c(0.6, 1.05, 0.1)},
                       {"beyond the start", mgPoint_c(-0.4, 0.8, 0)}};
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.what);
        sgSketch sk;
        const int a = sk.addNewPoint(mgPoint_c(0, 1, 0)), m = sk.addNewPoint(mgPoint_c(0.5, 1.4, 0)),
                  b = sk.addNewPoint(mgPoint_c(1, 0.6, 0));
        const sgSplineHandle spline(&sk, sk.addSpline({a, m, b}));
        mgPoint_c y;
        const double t = spline.projectPoint(c.p, &y);
        ASSERT_GE(t, 0.0);
        EXPECT_NEAR(spline.getParamPt(t).distance(y), 0.0, 1e-15);
        double nearest = 1e300;
        for (const mgPoint_c& s : spline.tesselateByParams(0.0, 1.0, 100000))
            nearest = std::min(nearest, s.distance(c.p));
        EXPECT_LE(y.distance(c.p), nearest + 1e-12);
        EXPECT_GT(y.distance(c.p), nearest - 1e-7);
        // The split finds the same point, to the flatness of the distance
        // near its minimum.
        sgSketch copy;
        const int ca = copy.addNewPoint(mgPoint_c(0, 1, 0)), cm = copy.addNewPoint(mgPoint_c(0.5, 1.4, 0)),
                  cb = copy.addNewPoint(mgPoint_c(1, 0.6, 0));
        sgSplineHandle whole(&copy, copy.addSpline({ca, cm, cb}));
        std::unique_ptr<sgEntHandle> piece(whole.makeSplit(c.p, 0, 0));
        if (t > 1e-9) {
            ASSERT_NE(piece, nullptr);
            EXPECT_LT(sgSplineHandle(*piece).getStartPoint().distance(y), 1e-7);
        }
    }
    EXPECT_LT(sgSplineHandle().projectPoint(mgPoint_c(0, 0, 0)), 0.0);
}
