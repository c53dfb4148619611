// Splitting lines and splines of a sketch.
#include "sketch/sgRelation.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSketchSnapshot.h"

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
