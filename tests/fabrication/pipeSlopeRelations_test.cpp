// The pipe slope's relation moves between the run and its stubs, the
// permanent junctions at the run's joints and the fittings placed again,
// each undone with the slope.
#include "app/hostRouting.h"
#include "fabrication/pipeSlopeFixture.h"
#include "fabrication/pipeSlopeIds.h"
#include "model/moVisualProperties.h"
#include "sketch/sgConstraintType.h"
#include "sketch/sgRelation.h"
#include "ui/uiCommandManager.h"
#include "ui/uiRedoList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>

namespace {

class pipeSlopeRelations : public pipeSlopeFixture {
protected:
    // The add as the slope page makes it: through a running command.
    int runAdd(const wchar_t* text, int flip, int fixedPoint) {
        auto* cmd = new rtuiPipeSlopeCmd_c(top());
        if (!cmd->run()) return 0;
        CString t(text);
        unsigned e = 0;
        sgPointHandle fixed = P(fixedPoint);
        const int r = cmd->addSlope(lineList, &topPlane, fixed, t, flip, e);
        cmd->done();
        return r;
    }
    void runRemove(int slopedLine) {
        auto* cmd = new rtuiPipeSlopeCmd_c(top());
        if (!cmd->run()) return;
        selectLines({slopedLine});
        cmd->removeSlope(lineList);
        cmd->done();
    }
    moPipeSlope_c* entry() {
        auto& e = route()->getPipeSlopeMgr()->entries();
        return e.empty() ? nullptr : route()->getPipeSlopeMgr()->getPipeSlopeDetails(&e.begin()->second.slopedLine, 0);
    }
    const sgRelation_s* relation(int index) { return sketch()->getRelation(index); }
};

// One line with fittings at both ends, split at both: what was tied to the
// line goes to the piece nearest it (a point on the line to the turning
// line, an outside line near the moveable end to the moveable stub), and a
// three-entity relation with an outside line near the fixed end goes to the
// fixed stub.
TEST_F(pipeSlopeRelations, RelationsOfOneLineGoToThePieceNearestThem) {
    buildRun(1, 4.0);
    fittingAt(pts[1], L"FLG2");
    sgLineHandle run = L(lines[0]);
    const int q = point(2.0, 0, 0);
    const int nearMoveable = line(point(3.5, 0, 1), point(4.5, 0, 1));
    const int nearP1 = line(point(3.5, 0, -1), point(4.5, 0, -1));
    sgPointHandle onLine = P(q);
    sgLineHandle y = L(nearMoveable), x = L(nearP1);
    ASSERT_EQ(sketch()->addConstraint(sgConstraintCoincident, &onLine, &run), 1);
    ASSERT_EQ(sketch()->addConstraint(sgConstraintCollinear, &run, &y), 1);
    const int coincident = sketch()->findConstraint(sgConstraintCoincident, &onLine, &run);
    const int collinear = sketch()->findConstraint(sgConstraintCollinear, &run, &y);
    const std::string before = digest();

    ASSERT_EQ(runAdd(L"1:100", 1, pts[0]), 1);
    moPipeSlope_c* e = entry();
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->fixedStubLine.getIndex(), e->moveableStubLine.getIndex());
    EXPECT_TRUE(relation(coincident)->uses(e->slopedLine));
    EXPECT_TRUE(relation(collinear)->uses(e->moveableStubLine));
    EXPECT_FALSE(relation(collinear)->uses(run) && run.getIndex() != e->moveableStubLine.getIndex());
    EXPECT_EQ(e->transferred2.size(), 2u);
    ASSERT_EQ(undo(), 1);
    EXPECT_EQ(digest(), before);

    // Fixed at the far end the line keeps its index as the moveable stub;
    // a symmetric relation naming an outside line near that end moves to
    // the fixed stub.
    ASSERT_EQ(sketch()->removeConstraint(sgConstraintCoincident, &onLine, &run), 1);
    ASSERT_EQ(sketch()->addConstraint(sgConstraintSymmetric, &run, &onLine, &x), 1);
    const int symmetric = sketch()->findConstraint(sgConstraintSymmetric, &run, &onLine, &x);
    ASSERT_GE(symmetric, 0);
    const std::string beforeSymmetric = digest();
    ASSERT_EQ(runAdd(L"1:100", 1, pts[1]), 1);
    e = entry();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->moveableStubLine.getIndex(), lines[0]);
    EXPECT_TRUE(relation(symmetric)->uses(e->fixedStubLine));
    EXPECT_FALSE(relation(symmetric)->uses(e->moveableStubLine));
    EXPECT_EQ(e->transferred3.size(), 1u);
    ASSERT_EQ(undo(), 1);
    EXPECT_EQ(digest(), beforeSymmetric);
}

// One line held at one end or both. A point tied to the line's middle ends
// on the turning piece however the ends were split (the piece that keeps
// the line's identity differs); a line
// outside the run tied along the line near a held end stays with that
// end's stub, which does not turn. The removal puts both back on the line.
TEST_F(pipeSlopeRelations, RelationsOfOneLineFollowTheEndsThatAreHeld) {
    const struct {
        const char* what;
        bool flangeAtStart, flangeAtEnd;
        int fixedAt;   // index into pts
        bool outside;  // with an outside line near the held end
    } cases[] = {{"held at the fixed end, the start", true, false, 0, true},
                 {"held at the fixed end, the far end", false, true, 1, true},
                 {"held at the moveable end, the far end", false, true, 0, true},
                 {"held at the moveable end, the start", true, false, 1, true},
                 {"held at both, fixed at the start", true, true, 0, false},
                 {"held at both, fixed at the far end", true, true, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        buildRun(1, 4.0, c.flangeAtStart);
        if (c.flangeAtEnd) fittingAt(pts[1], L"FLG2");
        sgLineHandle run = L(lines[0]);
        sgPointHandle onLine = P(point(2.0, 0, 0));
        ASSERT_EQ(sketch()->addConstraint(sgConstraintCoincident, &onLine, &run), 1);
        const int tie = sketch()->findConstraint(sgConstraintCoincident, &onLine, &run);
        // Beyond the held end, off the run.
        const double x = c.flangeAtStart ? -2.0 : 5.0;
        sgLineHandle outside = L(line(point(x, 0, 1), point(x + 1.0, 0, 1)));
        int along = -1;
        if (c.outside) {
            ASSERT_EQ(sketch()->addConstraint(sgConstraintCollinear, &run, &outside), 1);
            along = sketch()->findConstraint(sgConstraintCollinear, &run, &outside);
        }
        const std::string before = digest();

        ASSERT_EQ(runAdd(L"1:100", 1, pts[c.fixedAt]), 1);
        moPipeSlope_c* e = entry();
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(relation(tie)->uses(e->slopedLine)) << digest();
        if (c.outside) {
            const sgLineHandle& heldStub =
                c.fixedAt == (c.flangeAtStart ? 0 : 1) ? e->fixedStubLine : e->moveableStubLine;
            EXPECT_NE(heldStub.getIndex(), e->slopedLine.getIndex());
            EXPECT_TRUE(relation(along)->uses(heldStub)) << digest();
        }
        // The one relation that had to change lines (which one depends on
        // the piece that kept the line's identity) is recorded.
        EXPECT_EQ(e->transferred2.size(), 1u);
        ASSERT_EQ(undo(), 1);
        EXPECT_EQ(digest(), before);

        ASSERT_EQ(runAdd(L"1:100", 1, pts[c.fixedAt]), 1);
        ASSERT_NE(entry(), nullptr);
        runRemove(entry()->slopedLine.getIndex());
        EXPECT_EQ(route()->getPipeSlopeMgr()->entries().size(), 0u);
        EXPECT_GE(sketch()->findConstraint(sgConstraintCoincident, &onLine, &run), 0) << digest();
        if (c.outside) { EXPECT_GE(sketch()->findConstraint(sgConstraintCollinear, &run, &outside), 0) << digest(); }
    }
}

// With the sketch stuck (status 3, 4 or 6) each point tie of the turning
// line is taken off and put back for the solver to settle anew; other
// relations, and every relation of a sketch not stuck, are left alone.
// Nothing is lost either way.
TEST_F(pipeSlopeRelations, AStuckSketchSettlesThePointTiesOfTheTurningLineAnew) {
    for (int status : {0, 1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(status);
        TearDown();
        SetUp();
        buildRun(1, 4.0);
        sgLineHandle run = L(lines[0]), outside = L(line(point(0, 0, 1), point(1, 0, 1)));
        sgPointHandle a = P(point(1.0, 0, 0)), b = P(point(3.0, 0, 0));
        for (const sgPointHandle* p : {&a, &b}) ASSERT_EQ(sketch()->addConstraint(sgConstraintCoincident, p, &run), 1);
        ASSERT_EQ(sketch()->addConstraint(sgConstraintParallel, &run, &outside), 1);
        const int tieA = sketch()->findConstraint(sgConstraintCoincident, &a, &run);
        const int parallel = sketch()->findConstraint(sgConstraintParallel, &run, &outside);
        const std::string before = digest();
        pipeSlopeHelper_c record(top(), route(), run, run, lineList, &topPlane, P(pts[0]), P(pts[1]), P(pts[0]),
                                 P(pts[1]), run, run, run, run, 1, 100, CString());
        sketch()->setSolveStatus(status);
        record.refreshParallelRelations();

        const bool stuck = status == 3 || status == 4 || status == 6;
        EXPECT_EQ(sketch()->findConstraint(sgConstraintCoincident, &a, &run) != tieA, stuck);
        EXPECT_GE(sketch()->findConstraint(sgConstraintCoincident, &b, &run), 0);
        EXPECT_EQ(sketch()->findConstraint(sgConstraintParallel, &run, &outside), parallel);
        // The same relations, in whatever order.
        auto relations = [](std::string d) {
            std::vector<std::string> out;
            std::istringstream in(d);
            for (std::string l; std::getline(in, l);)
                if (l.rfind('r', 0) == 0) out.push_back(l);
            std::sort(out.begin(), out.end());
            return out;
        };
        EXPECT_EQ(relations(digest()), relations(before));
    }
}

// Several lines: a symmetric relation on an inner line of the run is taken
// off before the turn and comes back with the removal.
TEST_F(pipeSlopeRelations, TiesAcrossTheRunAreKeptAsideAndComeBack) {
    buildRun(3, 3.0);
    const int outside = line(point(4.0, 0, 1), point(5.0, 0, 1));
    sgLineHandle second = L(lines[1]), o = L(outside);
    sgPointHandle mid = P(pts[1]);
    ASSERT_EQ(sketch()->addConstraint(sgConstraintSymmetric, &second, &mid, &o), 1);
    ASSERT_EQ(runAdd(L"1:100", 1, pts[0]), 1);
    moPipeSlope_c* e = entry();
    ASSERT_NE(e, nullptr);
    EXPECT_LT(sketch()->findConstraint(sgConstraintSymmetric, &second, &mid, &o), 0);
    ASSERT_EQ(e->kept3.size(), 1u);
    runRemove(e->slopedLine.getIndex());
    EXPECT_GE(sketch()->findConstraint(sgConstraintSymmetric, &second, &mid, &o), 0);
}

// The inner joint of a two-line run becomes a permanent junction; an olet
// at that joint is placed again where the turned joint is, and back with
// the undo; how the fixed end's fitting is shown is kept with the slope.
TEST_F(pipeSlopeRelations, JointsBecomeJunctionsAndFittingsFollowTheRun) {
    buildRun(2, 3.0);
    moComponent_c* olet = oletAt(pts[1], L"OLET");
    const mgPoint_c at = P(pts[1]).getPoint();
    moComponent_c* flange = nullptr;
    std::vector<moFabRouteFittingRef_c*> fittings;
    route()->getAllFittings(&fittings);
    for (moFabRouteFittingRef_c* f : fittings)
        if (f->getComponent() && f->getComponent()->name() == CString(L"FLG")) flange = f->getComponent();
    ASSERT_NE(flange, nullptr);
    flange->setVizProp(0x5);

    ASSERT_EQ(runAdd(L"1:100", 1, pts[0]), 1);
    moPropertySketchMap_c* map = route()->getPropertySketchMap();
    EXPECT_NE(map->getJunction(pts[1]), nullptr);
    EXPECT_EQ(map->getJunction(pts[2]), nullptr) << "a free end is no joint";
    EXPECT_EQ(map->getJunction(entry()->pivotPoint.getIndex()), nullptr) << "nor a split point";
    const mgPoint_c joint = P(pts[1]).getPoint();
    EXPECT_LT(joint.y(), -0.02);
    EXPECT_NEAR(olet->getTransform().getTranslation().y(), joint.y(), 1e-9);
    ASSERT_TRUE(entry()->visualProperties);
    EXPECT_EQ(entry()->visualProperties->getFlags(), 0x5);
    ASSERT_EQ(undo(), 1);
    const mgVector_c back = olet->getTransform().getTranslation();
    EXPECT_NEAR(back.x(), at.x(), 1e-9);
    EXPECT_NEAR(back.y(), at.y(), 1e-9);
    EXPECT_NEAR(back.z(), at.z(), 1e-9);
}

// An olet set on the middle of the run stands on a branch stub tied to the
// run line: sloped, it sits on the sloped piece and its branch turns with
// the piece; the slope removed, it sits on the run line again where it
// stood, and the undo of the add puts it back on the run line too.
TEST_F(pipeSlopeRelations, AnOletOnTheRunFollowsTheSlopeAndComesBack) {
    buildRun(1, 4.0);
    fittingAt(pts[1], L"FLG2");
    const int base = point(2.0, 0.06, 0);
    const int tip = point(2.0, 0.5, 0);
    const int stub = line(base, tip);
    // The branch stands along the Top plane's normal, held there: the hold
    // comes off while the run turns and back with the removal.
    {
        sgLineHandle b = L(stub);
        ASSERT_EQ(sketch()->addConstraint(sgConstraintAlongY, &b), 1);
    }
    auto stubHeld = [&]() {
        sgLineHandle b = L(stub);
        return sketch()->findConstraint(sgConstraintAlongY, &b) >= 0;
    };
    moComponent_c* comp = component(L"OLET");
    const sgLineHandle run = L(lines[0]);
    route()->addFitting(
        new moFabRouteInLineOLetFittingRef_c(route(), comp, P(base), &run, nullptr, nullptr, mgXform_c()));
    const mgPoint_c at = P(base).getPoint(), up = P(tip).getPoint();
    // The point it was dropped at: a lone point held on the run line.
    const int dropped = point(2.0, 0, 0);
    {
        sgPointHandle d = P(dropped);
        sgLineHandle r = L(lines[0]);
        sketch()->addConstraint(sgConstraintCoincident, &d, &r);
    }
    const mgPoint_c droppedAt = P(dropped).getPoint();
    // Its one relation holds: it lies on the line the relation names.
    auto heldOnItsLine = [&]() {
        std::vector<int> rels;
        sketch()->getConstraints(P(dropped), &rels);
        int held = 0;
        for (int r : rels) {
            const sgRelation_s* rel = sketch()->getRelation(r);
            if (!rel || rel->deleted || rel->kind != sgConstraintCoincident) continue;
            const sgEntHandle& other = rel->ents[0].isPoint() ? rel->ents[1] : rel->ents[0];
            if (other.getType() != sgEntHandle::typeLine) return false;
            if (!sgLineHandle(other).isPointOnEnt(P(dropped).getPoint(), 1e-9)) return false;
            ++held;
        }
        return held == 1;
    };
    // The slope command may replace the route's fittings by copies (a trial
    // split undone), so the olet is looked up afresh each time.
    // The one olet of the route, or none when there are several.
    auto olet = [&]() -> moFabRouteInLineOLetFittingRef_c* {
        std::vector<moFabRouteFittingRef_c*> fittings;
        route()->getAllFittings(&fittings);
        moFabRouteInLineOLetFittingRef_c* found = nullptr;
        for (moFabRouteFittingRef_c* f : fittings)
            if (f->IsKindOf(RUNTIME_CLASS(moFabRouteInLineOLetFittingRef_c))) {
                if (found) return nullptr;
                found = static_cast<moFabRouteInLineOLetFittingRef_c*>(f);
            }
        return found;
    };

    // What the sketch holds, as the removal must give it back (positions to
    // the nanometre: turned there and back, a point may differ in its last
    // bit).
    auto holds = [&]() {
        std::istringstream in(hostRouting_c::describeSketch(*sketch(), true));
        std::string out, w;
        char buf[32];
        while (in >> w) {
            char* end = nullptr;
            const double v = std::strtod(w.c_str(), &end);
            if (!w.empty() && *end == '\0') {
                std::snprintf(buf, sizeof buf, "%.9f", v);
                w = std::string(buf) == "-0.000000000" ? "0.000000000" : buf;
            }
            out += w + " ";
        }
        return out;
    };
    const std::string held = holds();
    ASSERT_EQ(runAdd(L"1:100", 1, pts[0]), 1);
    moPipeSlope_c* e = entry();
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->slopedLine.getId(), lines[0]) << "the fixed line keeps its identity as the stub";
    ASSERT_NE(olet(), nullptr);
    ASSERT_NE(olet()->getLineHandle(), nullptr);
    EXPECT_EQ(olet()->getLineHandle()->getId(), e->slopedLine.getId());
    // The base stands 60 mm off the sloped piece, square to it, as it stood
    // off the level run; the component sits on it.
    const mgPoint_c s = e->slopedLine.getStartPoint();
    const mgVector_c along = (e->slopedLine.getEndPoint() - s).normalised();
    const mgVector_c off = P(base).getPoint() - s;
    EXPECT_GT(std::fabs(along.y()), 1e-3) << "the piece is sloped";
    EXPECT_NEAR((off - along * off.dot(along)).length(), 0.06, 1e-9);
    EXPECT_NEAR((P(tip).getPoint() - P(base).getPoint()).dot(along), 0.0, 1e-9);
    EXPECT_NEAR(comp->getTransform().getTranslation().y(), P(base).getPoint().y(), 1e-9);
    EXPECT_GT(std::fabs(P(base).getPoint().y() - at.y()), 1e-4) << "the base moved with the slope";
    EXPECT_TRUE(e->slopedLine.isPointOnEnt(P(dropped).getPoint(), 1e-9)) << "the dropped point turned with the run";
    EXPECT_TRUE(heldOnItsLine());
    EXPECT_FALSE(stubHeld());
    EXPECT_TRUE(std::any_of(e->kept1.begin(), e->kept1.end(), [](const moPipeSlopeRelation_s& r) {
        return r.type == sgConstraintAlongY;
    })) << "the olet stub's hold is kept with the slope";

    runRemove(e->slopedLine.getIndex());
    ASSERT_NE(olet(), nullptr);
    ASSERT_NE(olet()->getLineHandle(), nullptr);
    EXPECT_EQ(olet()->getLineHandle()->getId(), lines[0]);
    EXPECT_LT(P(base).getPoint().distance(at), 1e-9);
    EXPECT_LT(P(tip).getPoint().distance(up), 1e-9);
    EXPECT_LT(P(dropped).getPoint().distance(droppedAt), 1e-9);
    EXPECT_TRUE(heldOnItsLine());
    EXPECT_TRUE(stubHeld());
    EXPECT_EQ(holds(), held) << "every point, line and relation as before";

    // Added again and undone: the snapshot's copy of the olet is on the run,
    // the part back on the level base, the stub held again, every point,
    // line and relation as before. A slope's undo cannot be redone.
    const double levelY = comp->getTransform().getTranslation().y();
    selectLines(lines);
    ASSERT_EQ(runAdd(L"1:100", 1, pts[0]), 1);
    ASSERT_GT(std::fabs(comp->getTransform().getTranslation().y() - levelY), 1e-4);
    ASSERT_EQ(undo(), 1);
    ASSERT_NE(olet(), nullptr) << "one olet, the snapshot's copy";
    const sgEntHandle* on = olet()->getLineHandle();
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(on->getId(), lines[0]);
    EXPECT_LT(P(base).getPoint().distance(at), 1e-9);
    EXPECT_LT(P(dropped).getPoint().distance(droppedAt), 1e-9);
    EXPECT_TRUE(heldOnItsLine());
    EXPECT_TRUE(stubHeld());
    EXPECT_NEAR(comp->getTransform().getTranslation().y(), levelY, 1e-9);
    EXPECT_EQ(holds(), held);
    EXPECT_EQ(top()->getRedoList()->pop(), 0);
    EXPECT_EQ(holds(), held);
}

}  // namespace

namespace {
// A tie between the fixed stub and an outside line is kept aside while the
// run turns; the removal puts it back, unless the outside line was deleted
// meanwhile.
class pipeSlopeKeptTie : public pipeSlopeRelations {
protected:
    void addRemove(bool deleteIt) {
        buildRun(2, 3.0);
        const int outside = line(point(-2.0, 0, 0), point(-1.0, 0, 0));
        sgLineHandle first = L(lines[0]), o = L(outside);
        ASSERT_EQ(sketch()->addConstraint(sgConstraintCollinear, &first, &o), 1);
        ASSERT_EQ(runAdd(L"1:100", 1, pts[0]), 1);
        moPipeSlope_c* e = entry();
        ASSERT_NE(e, nullptr);
        // Kept aside with the join the split at the flange left between
        // the stub and the turning piece.
        EXPECT_EQ(std::count_if(e->kept2.begin(), e->kept2.end(),
                                [](const moPipeSlopeRelation_s& k) { return k.type == sgConstraintCollinear; }),
                  1);
        EXPECT_EQ(e->kept2.size(), 2u);
        EXPECT_LT(sketch()->findConstraint(sgConstraintCollinear, &first, &o), 0);
        if (deleteIt) { ASSERT_EQ(o.doDelete(), 1); }
        runRemove(e->slopedLine.getIndex());
        EXPECT_EQ(sketch()->findConstraint(sgConstraintCollinear, &first, &o) >= 0, !deleteIt);
    }
};

TEST_F(pipeSlopeKeptTie, ComesBackWithTheRemoval) {
    addRemove(false);
}

TEST_F(pipeSlopeKeptTie, IsNotAddedAgainOnADeletedLine) {
    addRemove(true);
}
}  // namespace

namespace {
// Two runs leave a flange's point in two directions, each sloped about it.
// Removing one of them puts its line's weld gaps back together under the
// piece that kept the line's identity (the stub, which starts at the
// flange), the flange's gap first.
TEST_F(pipeSlopeRelations, RemovingOneOfTwoSlopesOnAPointMergesItsGaps) {
    pts = {point(0, 0, 0), point(3, 0, 0), point(0, 0, 3)};
    lines = {line(pts[0], pts[1]), line(pts[0], pts[2])};
    for (int l : lines) lineProperty(l, 100 + static_cast<unsigned>(l), 0.0889, 0.1143);
    fittingAt(pts[0], L"FLG");
    weldGap(lines[0], pts[0], 0.003);
    selectLines({lines[0]});
    ASSERT_EQ(add(L"1:100", nullptr, 1), 1);
    const sgLineHandle slopedA = entry()->slopedLine;
    selectLines({lines[1]});
    ASSERT_EQ(add(L"1:100", nullptr, 1), 1);
    std::vector<sgLineHandle> shared;
    route()->getPipeSlopeMgr()->getSlopedLineListHavingCommonFixedPoint(slopedA, &shared);
    ASSERT_EQ(shared.size(), 2u);
    runRemove(slopedA.getIndex());
    const auto gaps = route()->getWeldGapMgr().getWeldGapDetailsForSketchEntity(lines[0]);
    ASSERT_EQ(gaps.size(), 2u);
    EXPECT_EQ(gaps[0].pointIndex, pts[0]);
    EXPECT_NEAR(gaps[0].gap, 0.003, 1e-12);
    EXPECT_EQ(gaps[1].pointIndex, pts[1]);
    EXPECT_TRUE(route()->getWeldGapMgr().getWeldGapDetailsForSketchEntity(slopedA.getIndex()).empty());
}
}  // namespace
namespace {
// Two runs leave a flange's point along one straight line, tied collinear
// by the designer, each sloped about that point. Removing one slope leaves
// the other a slope: it is removed in its turn, and the sketch is as it
// was before both, the designer's tie included. Undone, a removal gives
// back both slopes.
TEST_F(pipeSlopeRelations, RemovingOneOfTwoSlopesOnAPointKeepsTheOther) {
    pts = {point(0, 0, 0), point(3, 0, 0), point(-3, 0, 0)};
    lines = {line(pts[0], pts[1]), line(pts[0], pts[2])};
    for (int l : lines) lineProperty(l, 100 + static_cast<unsigned>(l), 0.0889, 0.1143);
    fittingAt(pts[0], L"FLG");
    sgLineHandle east = L(lines[0]), west = L(lines[1]);
    ASSERT_EQ(sketch()->addConstraint(sgConstraintCollinear, &east, &west), 1);
    const std::string before = digest();
    selectLines({lines[0]});
    ASSERT_EQ(add(L"1:100", nullptr, 1), 1);
    const sgLineHandle slopedA = entry()->slopedLine;
    selectLines({lines[1]});
    ASSERT_EQ(add(L"1:100", nullptr, 1), 1);
    moPipeSlopeMgr_c* slopes = route()->getPipeSlopeMgr();
    ASSERT_EQ(slopes->entries().size(), 2u);
    sgLineHandle slopedB;
    for (const auto& [key, e] : slopes->entries())
        if (e.slopedLine.getIndex() != slopedA.getIndex()) slopedB = e.slopedLine;
    const std::string both = digest();

    runRemove(slopedA.getIndex());
    ASSERT_EQ(slopes->entries().size(), 1u);
    EXPECT_NE(slopes->getPipeSlopeDetails(&slopedB, 0), nullptr);
    ASSERT_EQ(undo(), 1);
    EXPECT_EQ(digest(), both);

    runRemove(slopedA.getIndex());
    runRemove(slopedB.getIndex());
    // Turned there and back, a coordinate may come back as -0.
    auto unsigned0 = [](std::string d) {
        for (size_t at; (at = d.find("-0.000000000")) != std::string::npos;) d.erase(at, 1);
        return d;
    };
    EXPECT_EQ(unsigned0(digest()), before);
}
}  // namespace
