// Snapshots put a sketch back exactly, at the cost of what changed since.
#include "sketch/sgSketchSnapshot.h"
#include "sketchSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {
// Route-like geometry: a chain of n lines with a relation and a dimension
// on every tenth.
void buildChain(sgSketch& sk, int n) {
    int prev = permanentPoint(sk, 0, 0, 0);
    for (int i = 1; i <= n; ++i) {
        int p = permanentPoint(sk, i * 0.1, (i % 2) * 0.05, 0);
        sgLineHandle l(&sk, permanentLine(sk, prev, p));
        if (i % 10 == 0) {
            sk.addConstraint(sgConstraintAlongX, &l);
            sgPointHandle a(&sk, prev), b(&sk, p);
            sk.addDisplayDim(sgDimension_s::distance, &a, &b, 0.1, 1, l.findMidPoint());
        }
        prev = p;
    }
}

// One step of every kind of change a route edit makes.
void editEverything(sgSketch& sk) {
    int a = sk.addNewPoint({5, 5, 5});
    int b = sk.addNewPoint({6, 5, 5});
    sgLineHandle l(&sk, sk.addLine(a, b));
    l.makeSelfPermanent();
    sgPointHandle(&sk, 3).set({0.3, 0.7, 0.1});
    sgLineHandle(&sk, 1).makeConstructGeom();
    sgLineHandle(&sk, 2).setColor(24);
    sgLineHandle(&sk, 4).doDelete();
    sgPointHandle(&sk, 8).doDelete();
    sgLineHandle l9(&sk, 9), l11(&sk, 11);
    sk.removeConstraint(sgConstraintAlongX, &l9);
    sk.addConstraint(sgConstraintParallel, &l11, &l);
    sk.setDimValue(0, 0.25);
    sk.setDimDriving(0, 0);
    sk.deleteDispDim(1);
    sk.addLightWeightSpline({{7, 0, 0}, {8, 1, 0}}, {{1, 0, 0}, {0, 1, 0}}, -1.0, 0.0057, nullptr);
    sk.addFillet(sgLineHandle(&sk, 12), sgLineHandle(&sk, 13), 0.01);
    sgPointHandle x(&sk, 20), y(&sk, 30);
    sk.addConstraint(sgConstraintMergePoints, &x, &y);
    sk.setSolveStatus(2);
    sk.setEntityStatus(l, 1);
}
}  // namespace

TEST(sketchSnapshot, RestoreGivesBackExactlyWhatWasThere) {
    sgSketch sk;
    buildChain(sk, 40);
    const std::string before = dumpSketch(sk);
    std::unique_ptr<sgSketchSnapshot_c> snap(sk.takeSnapshot());
    editEverything(sk);
    ASSERT_NE(dumpSketch(sk), before);
    ASSERT_EQ(snap->restore(), 1);
    EXPECT_EQ(dumpSketch(sk), before);
    // Look-ups see the restored points: the moved one is back, the new ones gone.
    int index = -1;
    EXPECT_EQ(sk.pointExists({0.3, 0.05, 0}, &index), 1);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(sk.pointExists({5, 5, 5}, &index), 0);
    EXPECT_EQ(sk.pointExists({0.8, 0, 0}, &index), 1);
    EXPECT_EQ(index, 8);
    // The snapshot stays usable: edit and restore again.
    editEverything(sk);
    ASSERT_EQ(snap->restore(), 1);
    EXPECT_EQ(dumpSketch(sk), before);
    // New entities after a restore take the indexes the undone ones had.
    EXPECT_EQ(sk.addLine(0, 2), 40);
}

TEST(sketchSnapshot, NestedSnapshotsUndoStepByStep) {
    sgSketch sk;
    buildChain(sk, 20);
    const std::string s0 = dumpSketch(sk);
    std::unique_ptr<sgSketchSnapshot_c> first(sk.takeSnapshot());
    sgLineHandle(&sk, 3).doDelete();
    const std::string s1 = dumpSketch(sk);
    std::unique_ptr<sgSketchSnapshot_c> second(sk.takeSnapshot());
    sk.addLine(0, 5);
    EXPECT_EQ(second->restore(), 1);
    EXPECT_EQ(dumpSketch(sk), s1);
    EXPECT_EQ(first->restore(), 1);
    EXPECT_EQ(dumpSketch(sk), s0);
    // Going back past a snapshot invalidates it: its history is gone.
    EXPECT_EQ(second->isValid(), 0);
    EXPECT_EQ(second->restore(), 0);
    EXPECT_EQ(dumpSketch(sk), s0);
}

TEST(sketchSnapshot, CostFollowsTheChangeNotTheSketch) {
    sgSketch small, big;
    buildChain(small, 100);
    buildChain(big, 10000);
    for (sgSketch* sk : {&small, &big}) {
        std::unique_ptr<sgSketchSnapshot_c> snap(sk->takeSnapshot());
        int a = sk->addNewPoint({1, 2, 3}), b = sk->addNewPoint({1, 2, 4});
        sk->addLine(a, b);
        // The same few records in either sketch: the two points and the
        // line added (the uses the line gives the new points are theirs).
        EXPECT_EQ(snap->changesSince(), 3u);
        snap->restore();
        EXPECT_EQ(snap->changesSince(), 0u);
    }
    // Without snapshots nothing is journalled.
    big.addNewPoint({0, 0, 9});
    EXPECT_EQ(big.journalSize(), 0u);
}

TEST(sketchSnapshot, ALongHistoryTrimmedAtItsFrontStillRestoresExactly) {
    // Histories of many hundred changes, the older one dropped while the
    // newer is alive, then rolled back: every change comes back in order.
    sgSketch sk;
    buildChain(sk, 400);
    auto moveEvery = [&](double dz) {
        for (int i = 0; i <= 400; ++i) {
            sgPointHandle p(&sk, i);
            const mgPoint_c at = p.getPoint();
            p.set({at.x(), at.y(), at.z() + dz});
        }
    };
    std::unique_ptr<sgSketchSnapshot_c> older(sk.takeSnapshot());
    moveEvery(0.5);
    for (int i = 0; i < 300; i += 3) sgLineHandle(&sk, i).doDelete();
    const std::string kept = dumpSketch(sk);
    std::unique_ptr<sgSketchSnapshot_c> newer(sk.takeSnapshot());
    moveEvery(0.25);
    for (int i = 1; i < 300; i += 3) sgLineHandle(&sk, i).doDelete();
    const size_t both = sk.journalSize();
    older.reset();
    EXPECT_LT(sk.journalSize(), both);
    ASSERT_EQ(newer->restore(), 1);
    EXPECT_EQ(dumpSketch(sk), kept);
    moveEvery(-1.0);
    editEverything(sk);
    ASSERT_EQ(newer->restore(), 1);
    EXPECT_EQ(dumpSketch(sk), kept);
}

TEST(sketchSnapshot, ASnapshotOutlivingItsSketchIsHarmless) {
    auto sk = std::make_unique<sgSketch>();
    buildChain(*sk, 5);
    std::unique_ptr<sgSketchSnapshot_c> snap(sk->takeSnapshot());
    sk.reset();
    EXPECT_EQ(snap->isValid(), 0);
    EXPECT_EQ(snap->restore(), 0);
}

TEST(sketchSnapshot, RestoreKeepsTheOrderOfUsesAndRelations) {
    sgSketch sk;
    buildChain(sk, 30);
    const int hub = permanentPoint(sk, 9, 9, 0);
    sgPointHandle h(&sk, hub);
    std::vector<int> spokes, fars;
    for (int i = 0; i < 4; ++i) {
        fars.push_back(permanentPoint(sk, 9 + i, 8, 0));
        spokes.push_back(permanentLine(sk, hub, fars.back()));
        sgPointHandle f(&sk, fars.back());
        sk.addConstraint(sgConstraintCoincident, &h, &f);
    }
    std::vector<int> relsBefore, relsAfter;
    sk.getConstraints(h, &relsBefore);
    ASSERT_EQ(relsBefore.size(), 4u);
    const std::string before = dumpSketch(sk);
    std::unique_ptr<sgSketchSnapshot_c> snap(sk.takeSnapshot());
    // Taking out a middle user and relation, then adding others, changes
    // the point's lists in their middles and at their ends.
    sgLineHandle(&sk, spokes[1]).doDelete();
    sgPointHandle f2(&sk, fars[2]);
    sk.removeConstraint(sgConstraintCoincident, &h, &f2);
    const int extra = permanentPoint(sk, 20, 20, 0);
    permanentLine(sk, hub, extra);
    sgPointHandle e(&sk, extra);
    sk.addConstraint(sgConstraintCoincident, &h, &e);
    snap->restore();
    EXPECT_EQ(dumpSketch(sk), before);
    sk.getConstraints(h, &relsAfter);
    EXPECT_EQ(relsAfter, relsBefore);
}

// A session as the undo list plays it: a snapshot before each step;
// undoing a step first holds a copy of the sketch (what its redo puts
// back), redoing one first holds a copy too (what the undo after it puts
// back). The copies share what the steps between them left alone, and the
// sketch is changed between the undo and the redo by no step at all: every
// copy still puts back exactly its own state.
TEST(sketchSnapshot, HeldCopiesOfAnUndoneSessionPutEachStateBackExactly) {
    sgSketch sk;
    buildChain(sk, 100);
    const std::vector<void (*)(sgSketch&)> steps = {
        [](sgSketch& s) {
            sgPointHandle(&s, 3).set({0.3, 0.9, 0.2});
        },
        [](sgSketch& s) { permanentLine(s, 100, permanentPoint(s, 11, 0, 0)); },
        [](sgSketch& s) { editEverything(s); },
        [](sgSketch& s) { sgLineHandle(&s, 70).setColor(5); },
        [](sgSketch& s) { sgLineHandle(&s, 50).doDelete(); },
    };
    std::vector<std::string> states{dumpSketch(sk)};
    std::vector<std::unique_ptr<sgSketchSnapshot_c>> undos;
    for (auto change : steps) {
        undos.emplace_back(sk.takeSnapshot());
        change(sk);
        states.push_back(dumpSketch(sk));
    }
    std::vector<std::unique_ptr<sgSketchSnapshot_c>> redos;
    for (size_t k = steps.size(); k-- > 0;) {
        redos.emplace_back(sgSketchSnapshot_c::holdingCopy(&sk));
        ASSERT_EQ(undos.back()->restore(), 1);
        undos.pop_back();
        EXPECT_EQ(dumpSketch(sk), states[k]) << "undoing step " << k;
    }
    // Changed by no step: the first redo puts this back as well.
    sgPointHandle(&sk, 3).set({1, 1, 1});
    sgLineHandle(&sk, 90).setColor(7);
    // ... and the undo after it puts back the sketch as the redo found it.
    states[0] = dumpSketch(sk);
    for (size_t k = 1; k <= steps.size(); ++k) {
        undos.emplace_back(sgSketchSnapshot_c::holdingCopy(&sk));
        ASSERT_EQ(redos.back()->restore(), 1);
        redos.pop_back();
        EXPECT_EQ(dumpSketch(sk), states[k]) << "redoing step " << k;
    }
    for (size_t k = steps.size(); k-- > 0;) {
        ASSERT_EQ(undos.back()->restore(), 1);
        undos.pop_back();
        EXPECT_EQ(dumpSketch(sk), states[k]) << "undoing step " << k << " again";
    }
}
