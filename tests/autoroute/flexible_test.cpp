#include "autoRouteFixture.h"
#include "autoroute/uiAutoRouteFactory.h"
#include "autoroute/uiCircFlexRoute.h"
#include "sketch/sgKeptState.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSketchSnapshot.h"
#include "sketch/sketchSupport.h"
#include "support/routeInvariants.h"
#include "ui/uoSketch.h"

#include <cmath>
#include <string>
#include <vector>

namespace {
std::vector<int> pointIndexes(const sgSplineHandle& sp) {
    suDynamicArray<sgPointHandle> pts;
    sp.getPointList(&pts);
    std::vector<int> v;
    for (const auto& p : pts) v.push_back(p.getIndex());
    return v;
}
bool sameDirection(const mgVector_c& a, const mgVector_c& b) {
    return (a.normalised() - b.normalised()).length() < 1e-12;
}
}  // namespace

// Tubing route, bend radius 0.1: the start port runs along +X from
// (-0.5,0,0) to S = (0,0,0), the end port from (1,1.5,0) down to E = (1,1,0).
class flexibleTest : public autoRouteFixture {
protected:
    void SetUp() override {
        autoRouteFixture::SetUp();
        openRoute(moRouteTubing);
        start = port(mgPoint_c(-0.5, 0, 0), mgPoint_c(0, 0, 0));
        end = port(mgPoint_c(1, 1.5, 0), mgPoint_c(1, 1, 0));
        std::unique_ptr<uiAutoRouteFactory> f(makeAutoRouteFactory(top(), doc.get()));
        gen.reset(static_cast<uiCircFlexRoute*>(f->getFlexRoute()));
    }
    int generate(bool correctBendRadius = false) {
        sgPointHandle s = pt(start.end), e = pt(end.end);
        return gen->generate(&s, &e, correctBendRadius);
    }
    port_s start, end;
    std::unique_ptr<uiCircFlexRoute> gen;
};

TEST_F(flexibleTest, TubeSplineLeavesAndEntersAlongThePorts) {
    ASSERT_EQ(gen->isFlexible(), 1);
    ASSERT_EQ(generate(), 1);
    sgSplineHandle* sp = gen->getCreatedSpline();
    ASSERT_NE(sp, nullptr);
    // Through S and E only: the two tangent points are gone again.
    EXPECT_EQ(pointIndexes(*sp), (std::vector<int>{start.end, end.end}));
    EXPECT_EQ(sketch()->count(0), 4);
    EXPECT_EQ(sp->isNotPermanent(), 0);
    // The routing shaped it: the host does not check its handles, as it
    // does a spline the designer draws.
    EXPECT_EQ(sp->getNeedsManipulatorCheck(), 0);
    EXPECT_EQ(
        sgSplineHandle(sketch(), spline(point(3, 0, 0), point(3.5, 0.5, 0), point(4, 0, 0))).getNeedsManipulatorCheck(),
        1);
    // Leaves S along +X, the start port's direction; enters E along +Y,
    // into the end port.
    EXPECT_TRUE(sameDirection(sp->getDirectionAtEnd(0), mgVector_c(1, 0, 0)));
    EXPECT_TRUE(sameDirection(sp->getDirectionAtEnd(1), mgVector_c(0, 1, 0)));
    sgLineHandle startLine = ln(start.line), endLine = ln(end.line);
    EXPECT_GE(sketch()->findConstraint(sgConstraintTangent, sp, &startLine), 0);
    EXPECT_GE(sketch()->findConstraint(sgConstraintTangent, sp, &endLine), 0);
    routeInvariants_s inv;
    inv.axisParallelLines = false;
    inv.allowSplines = true;
    EXPECT_EQ(checkFilletedRoute(*sketch(), start.connection, end.connection, inv), "");
}

TEST_F(flexibleTest, GuidelinePointsAreFollowedFromStartToEnd) {
    int nearStart = point(0.4, 0.1, 0), nearEnd = point(0.8, 0.5, 0), elsewhere = point(0, -1, 0);
    struct {
        const char* name;
        std::vector<int> guide;  // construction spline through these points
        std::vector<int> want;   // the route spline's points
    } cases[] = {
        {"drawn from the start", {start.end, nearStart, nearEnd, end.end}, {start.end, nearStart, nearEnd, end.end}},
        {"drawn from the end", {end.end, nearEnd, nearStart, start.end}, {start.end, nearStart, nearEnd, end.end}},
        {"touching the start only: no guideline", {start.end, nearStart, elsewhere}, {start.end, end.end}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<sgSketchSnapshot_c> snap(sketch()->takeSnapshot());
        ASSERT_GE(sketch()->addSpline(c.guide, 1), 0);
        ASSERT_EQ(generate(), 1);
        EXPECT_EQ(pointIndexes(*gen->getCreatedSpline()), c.want);
        snap->restore();
    }
}

// Relations on the spline's two ends that stopped the routing chain from
// flipping go with the new spline; others, and those elsewhere, stay.
TEST_F(flexibleTest, TheNewSplineDropsTheStopRelationsAtItsEnds) {
    const int elsewhere = point(0, -1, 0);
    sgPointHandle s = pt(start.end), e = pt(end.end), other = pt(elsewhere);
    const struct {
        const char* what;
        const sgPointHandle *stopAt, *plainAt;
    } cases[] = {{"stop at the start", &s, &e}, {"stop at the end", &e, &s}};
    for (const auto& c : cases) {
        std::unique_ptr<sgSketchSnapshot_c> snap(sketch()->takeSnapshot());
        const sgPointHandle* at[] = {c.stopAt, c.plainAt, &other};
        const int stop[] = {1, 0, 1}, kept[] = {0, 1, 1};
        int relations[3];
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(sketch()->addConstraint(sgConstraintFixed, at[i]), 1) << c.what;
            relations[i] = sketch()->relationCount() - 1;
            ASSERT_EQ(sketch()->setRelationStopRoutingFlipping(relations[i], stop[i]), 1) << c.what;
        }
        ASSERT_EQ(generate(), 1) << c.what;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(sketch()->getRelation(relations[i])->deleted ? 0 : 1, kept[i]) << c.what << " relation " << i;
        snap->restore();
    }
}

TEST_F(flexibleTest, SplinesThatCannotBeMadeFail) {
    // One line joins both points: start and end geometry are one entity.
    int a = point(2, 0, 0), b = point(3, 1, 0);
    sgLineHandle(sketch(), line(a, b)).makeSelfPermanent();
    std::string before = dumpSketch(*sketch());
    sgPointHandle pa = pt(a), pb = pt(b);
    EXPECT_EQ(gen->generate(&pa, &pb, false), 0);
    EXPECT_TRUE(
        logged("message box 17571 style 0x30 answered 1: The route cannot be made tangent to the geometry at "
               "its ends."));
    EXPECT_EQ(dumpSketch(*sketch()), before);
    // Two ends at one place: the spline would have no curve. It is not
    // kept, and the generate says it failed.
    port_s p = port(mgPoint_c(4, -0.5, 0), mgPoint_c(4, 0, 0)), q = port(mgPoint_c(4.5, 0, 0), mgPoint_c(4, 0, 0));
    int splines = sketch()->count(3), points = sketch()->count(0);
    sgPointHandle ps = pt(p.end), qs = pt(q.end);
    EXPECT_EQ(gen->generate(&ps, &qs, false), 0);
    EXPECT_EQ(gen->getCreatedSpline(), nullptr);
    EXPECT_EQ(logCount("message box 18260 style 0x30"), 1);
    EXPECT_EQ(sketch()->count(3), splines);
    EXPECT_EQ(sketch()->count(0), points);
    // A point is no route.
    EXPECT_EQ(gen->generate(&ps, &ps, false), 0);
}

TEST_F(flexibleTest, BendRadiusCorrectionOfTwoPointSplines) {
    ASSERT_EQ(generate(true), 1);
    // The route's correction runs on the two-point spline: a spline with no
    // inner point cannot be reshaped, so it stays as made.
    EXPECT_EQ(logCount("bend radius corrected"), 0);
    EXPECT_EQ(route()->getUpdateMode(), 1);
    EXPECT_EQ(route()->getSuppressPropertyDialog(), 1);
    // A spline along a guideline keeps its shape.
    hostLog_c::get().clear();
    route()->setRouteSketch(new sgSketch());
    start = port(mgPoint_c(-0.5, 0, 0), mgPoint_c(0, 0, 0));
    end = port(mgPoint_c(1, 1.5, 0), mgPoint_c(1, 1, 0));
    sketch()->addSpline({start.end, point(0.5, 0.2, 0), end.end}, 1);
    ASSERT_EQ(generate(true), 1);
    EXPECT_EQ(logCount("bend radius corrected"), 0);
}

// The direction in which a line leaves at one of its ends: away from its
// other end; a line of no length leaves along its ray; at a point that is
// no end of it, or for a line of no sketch, there is none.
TEST_F(flexibleTest, LineDirectionLeavesAtTheGivenEnd) {
    const int a = point(2, 0, 0), b = point(2, 0.5, 0), off = point(3, 3, 0);
    sgLineHandle l(sketch(), line(a, b));
    int p = -1, q = -1;
    ASSERT_GE(p = sketch()->addNewPoint(mgPoint_c(5, 5, 5), 1), 0);
    ASSERT_GE(q = sketch()->addNewPoint(mgPoint_c(5, 5, 5), 1), 0);
    ASSERT_NE(p, q);
    sgLineHandle zero(sketch(), line(p, q));
    mgUnitVector_c ray;
    ASSERT_EQ(zero.getRay(nullptr, &ray), 1);
    sgLineHandle none;
    const struct {
        const char* what;
        sgLineHandle* line;
        int at;
        mgVector_c want;
    } cases[] = {
        {"at its start", &l, a, {0, -0.5, 0}}, {"at its end", &l, b, {0, 0.5, 0}}, {"at no end of it", &l, off, {}},
        {"of no length", &zero, q, ray},       {"of no sketch", &none, a, {}},
    };
    for (const auto& c : cases) {
        sgPointHandle at = pt(c.at);
        EXPECT_LT((gen->getLineDirectionAtPoint(c.line, &at) - c.want).length(), 1e-12) << c.what;
    }
}

TEST_F(flexibleTest, DirectModeMakesATwoPointSpline) {
    gen->directMode = 1;
    int a = point(2, 0, 0), b = point(3, 1, 0);
    sgPointHandle pa = pt(a), pb = pt(b);
    ASSERT_EQ(gen->generate(&pa, &pb, true), 1);
    EXPECT_EQ(pointIndexes(*gen->getCreatedSpline()), (std::vector<int>{a, b}));
    EXPECT_EQ(gen->getCreatedSpline()->getTanCond(), 0);
    EXPECT_EQ(sgIsSplineCurveCurrent(*gen->getCreatedSpline()), 1);
    EXPECT_EQ(route()->getUpdateMode(), 1);
    EXPECT_EQ(route()->getSuppressPropertyDialog(), 1);
    EXPECT_EQ(logCount("not built yet uiRouteFab_c::autoRouteAddEndTangency"), 0);
    // With port lines at both ends, the route document makes the ends
    // tangent to them, but only in the sketch the top document is editing:
    // without a sketch in edit, or with another sketch in edit, the spline
    // is left as made.
    sgSketch other;
    for (sgSketch* edited : {static_cast<sgSketch*>(nullptr), &other}) {
        top()->setSketchInProgress(edited ? new uoSketch(top(), nullptr, edited) : nullptr);
        std::unique_ptr<sgSketchSnapshot_c> snap(sketch()->takeSnapshot());
        ASSERT_EQ(generate(), 1);
        EXPECT_EQ(gen->getCreatedSpline()->getTanCond(), 0) << (edited ? "another sketch" : "no sketch");
        snap->restore();
    }
    top()->setSketchInProgress(new uoSketch(top(), nullptr, sketch()));
    ASSERT_EQ(generate(), 1);
    EXPECT_EQ(pointIndexes(*gen->getCreatedSpline()), (std::vector<int>{start.end, end.end}));
    EXPECT_EQ(gen->getCreatedSpline()->getTanCond(), 3);
    // Its curve is that of the end tangents it was given.
    EXPECT_EQ(sgIsSplineCurveCurrent(*gen->getCreatedSpline()), 1);
    EXPECT_EQ(gen->generate(&pa, &pa, true), 0);
}

// The route document's end tangency keeps the pace the spline has at the
// point (its first derivative's length, read before the tangent is set),
// leaves the start along the port line's outward direction and arrives at
// the end against it, and answers 0 either way. A point the edited
// sketch's owner does not accept (one of another route's sketch) changes
// nothing.
TEST_F(flexibleTest, EndTangencyKeepsTheSplinesPaceAtThePoint) {
    const int mid = point(0.6, 0.3, 0);
    sgSplineHandle sp(sketch(), spline(start.end, mid, end.end));
    top()->setSketchInProgress(new uoSketch(top(), nullptr, sketch()));
    const struct {
        const char* what;
        int at, line, end;
        mgVector_c outward;
    } cases[] = {
        {"start", start.end, start.line, 0, mgVector_c(1, 0, 0)},
        {"end", end.end, end.line, 1, mgVector_c(0, 1, 0)},
    };
    for (const auto& c : cases) {
        sgPointHandle p = pt(c.at);
        sgLineHandle l(sketch(), c.line);
        const double pace = sp.getDerivativeAtPoint(p).length();
        ASSERT_GT(pace, 0.0) << c.what;
        EXPECT_EQ(doc->autoRouteAddEndTangency(&p, &l), 0) << c.what;
        const mgVector_c want = c.outward * pace;
        EXPECT_LT((sp.getEndTangent(c.end) - want).length(), 1e-12) << c.what;
        EXPECT_GE(sketch()->findConstraint(sgConstraintTangent, &sp, &l), 0) << c.what;
    }
    // Another route's sketch in edit: its owner refuses our point.
    const int a = point(2, 0, 0), b = point(3, 0, 0), far = point(4, 1, 0);
    sgSplineHandle loose(sketch(), spline(b, point(3.5, 0.4, 0), far));
    sgLineHandle stub(sketch(), line(a, b));
    sgPointHandle pb = pt(b);
    EXPECT_EQ(route()->acceptsSketchPoint(pb), 1);
    moFabricatedRoute_c second;
    second.setRouteSketch(new sgSketch());
    EXPECT_EQ(second.acceptsSketchPoint(pb), 0);
    const std::string before = dumpSketch(*sketch());
    top()->setSketchInProgress(new uoSketch(top(), nullptr, second.getRouteSketch()));
    EXPECT_EQ(doc->autoRouteAddEndTangency(&pb, &stub), 0);
    EXPECT_EQ(loose.getTanCond(), 0);
    EXPECT_EQ(dumpSketch(*sketch()), before);
    top()->setSketchInProgress(nullptr);
}

// A ribbon cable: a two-point spline, whatever lies at its ends.
TEST_F(autoRouteFixture, CableSplineOfARibbonRoute) {
    openRoute(moRouteElectrical, moRouteSubTypeRibbon);
    port_s start = port(mgPoint_c(-0.5, 0, 0), mgPoint_c(0, 0, 0));
    port_s end = port(mgPoint_c(1, 1.5, 0), mgPoint_c(1, 1, 0));
    std::unique_ptr<uiAutoRouteFactory> f(makeAutoRouteFactory(top(), doc.get()));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(!std::unique_ptr<uiAutoRouteGenerator>(f->getOrthRoute()));
    EXPECT_TRUE(!std::unique_ptr<uiAutoRouteGenerator>(f->getShortestRoute()));
    std::unique_ptr<uiAutoRouteGenerator> g(f->getFlexRoute());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->isFlexible(), 1);
    sgPointHandle s = pt(start.end), e = pt(end.end);
    ASSERT_EQ(g->generate(&s, &e, true), 1);
    ASSERT_EQ(sketch()->count(3), 1);
    sgSplineHandle sp = sketch()->splineBegin();
    EXPECT_EQ(pointIndexes(sp), (std::vector<int>{start.end, end.end}));
    EXPECT_EQ(sp.getTanCond(), 0);
    EXPECT_EQ(sp.isNotPermanent(), 0);
    EXPECT_NEAR(sp.getLength(), std::sqrt(2.0), 1e-9);
    // Two ends at one place give no cable.
    port_s q = port(mgPoint_c(0, -0.5, 0), mgPoint_c(0, 0, 0));
    sgPointHandle qs = pt(q.end);
    EXPECT_EQ(g->generate(&s, &qs, true), 0);
    EXPECT_EQ(sketch()->count(3), 1);
    EXPECT_EQ(logCount("message box 18260 style 0x30"), 1);
}

// An end takes the tangency of what it meets unless that cannot follow: a
// spline held fixed stays as it is, and so do two lines at one point.
TEST_F(flexibleTest, EndTangencyOnlyWhereTheGeometryThereMayTurn) {
    const int free = point(2, 0, 0), held = point(3, 0, 0), corner = point(4, 0, 0);
    const int freeSpline = spline(point(2, -1, 0), point(2.5, -0.5, 0), free);
    const int heldSpline = spline(point(3, -1, 0), point(3.5, -0.5, 0), held);
    sgSplineHandle freeRef(sketch(), freeSpline), heldRef(sketch(), heldSpline);
    ASSERT_EQ(sketch()->addConstraint(sgConstraintFixed, &heldRef), 1);
    const int lineA = line(point(4, -1, 0), corner);
    line(point(5, 0, 0), corner);
    sgLineHandle lineRef = ln(lineA), port = ln(start.line);
    // Two splines of the older kind, whose end tangency is a relation of
    // its own: one already holds a tangency at the end met, the other at
    // its far end only.
    const int oldTied = point(6, 0, 0), oldFree = point(7, 0, 0);
    sgSplineHandle tiedRef(sketch(), spline(point(6, -1, 0), point(6.5, -0.5, 0), oldTied));
    const int farEnd = point(7, -1, 0);
    sgSplineHandle freeEndRef(sketch(), spline(farEnd, point(7.5, -0.5, 0), oldFree));
    for (sgSplineHandle* s : {&tiedRef, &freeEndRef}) ASSERT_EQ(s->setIsOldSpline(1), 1);
    const sgPointHandle tiedEnd = pt(oldTied), freeSplineStart = pt(farEnd);
    ASSERT_EQ(sketch()->addConstraint(sgConstraintTangent, &tiedRef, &tiedEnd), 1);
    ASSERT_EQ(sketch()->addConstraint(sgConstraintTangent, &freeEndRef, &freeSplineStart), 1);
    const struct {
        const char* what;
        int at;
        sgEntHandle* ref;
        int allowSeveralLines;
        int expected;
    } cases[] = {
        {"a port line", start.end, &port, 0, 1},
        {"a spline that may change", free, &freeRef, 0, 1},
        {"a spline held fixed", held, &heldRef, 0, 0},
        {"one of two lines", corner, &lineRef, 0, 0},
        {"one of two lines, several allowed", corner, &lineRef, 1, 1},
        {"no geometry given", free, nullptr, 0, 0},
        {"an older spline tangent at that end already", oldTied, &tiedRef, 0, 0},
        {"an older spline tangent at its other end only", oldFree, &freeEndRef, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gen->needsEndTangency(pt(c.at), c.ref, c.allowSeveralLines), c.expected) << c.what;
    // The host's own answer: a fixed spline is no spline a routing operation
    // may change, and taking the relation away frees it again.
    EXPECT_EQ(freeRef.isModifiableSpline(), 1);
    EXPECT_EQ(heldRef.isModifiableSpline(), 0);
    ASSERT_EQ(sketch()->removeConstraint(sgConstraintFixed, &heldRef), 1);
    EXPECT_EQ(heldRef.isModifiableSpline(), 1);
}
