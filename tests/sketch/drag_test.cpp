// Dragging sketch geometry without a solver: the five rules the sketch
// states, checked on the geometry the drag leaves.
#include "afx/suObList.h"
#include "sketch/sgDimension.h"
#include "sketch/sgDragMeeting.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSketchPrepared.h"
#include "sketch/sgSketchSnapshot.h"
#include "sketch/sgSplineHandle.h"
#include "sketchSupport.h"
#include "support/routeInvariants.h"

#include <gtest/gtest.h>
#include <memory>

namespace {
constexpr double kBend = 0.1;

// A filleted orthogonal route: (0,0,0) -X- (1,0,0) -Y- (1,1,0) -Z- (1,1,1),
// each leg along its axis by relation, the corners filleted.
struct orthoRoute_s {
    sgSketch sk;
    int first = -1, last = -1;
    int legs[3] = {-1, -1, -1};
    orthoRoute_s() {
        int p[4] = {sk.addNewPoint({0, 0, 0}), sk.addNewPoint({1, 0, 0}), sk.addNewPoint({1, 1, 0}),
                    sk.addNewPoint({1, 1, 1})};
        const int axis[3] = {sgConstraintAlongX, sgConstraintAlongY, sgConstraintAlongZ};
        for (int i = 0; i < 3; ++i) {
            legs[i] = sk.addLine(p[i], p[i + 1]);
            sgLineHandle l(&sk, legs[i]);
            sk.addConstraint(axis[i], &l);
        }
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(sk.addFillet(sgLineHandle(&sk, legs[i]), sgLineHandle(&sk, legs[i + 1]), kBend).isOk());
        first = p[0];
        last = p[3];
    }
    // Drags the listed point to target; the status cleanupDrag answers.
    int drag(int point, const mgPoint_c& target) {
        suObList list(10);
        list.AddTail(new sgPointHandle(&sk, point));
        EXPECT_EQ(sk.setupDrag(&list, 0, 1), 1);
        EXPECT_EQ(sk.doDrag3dByRay(target, mgVector_c(0, 0, 1)), 1);
        int status = sk.cleanupDrag(1, 1, 0.0);
        sk.endDrag();
        list.deleteAll();
        return status;
    }
};
}  // namespace

// A route end moved anywhere keeps every leg on its axis and every arc
// tangent at the bend radius; the dragged end lands on the target.
TEST(sketchDrag, FilletedOrthogonalRouteFollowsItsEnd) {
    const mgPoint_c targets[] = {{1.05, 1.2, 1.3}, {0.9, 0.95, 1.4}, {1.2, 1.05, 0.8}, {1, 1.3, 1}};
    for (const mgPoint_c& t : targets) {
        orthoRoute_s r;
        EXPECT_EQ(r.drag(r.last, t), 0);
        EXPECT_TRUE(sgPointHandle(&r.sk, r.last).getPoint().isSame(t, 1e-12));
        routeInvariants_s inv;
        inv.bendRadius = kBend;
        EXPECT_EQ(checkFilletedRoute(r.sk, r.first, r.last, inv), "") << t.x() << " " << t.y() << " " << t.z();
        EXPECT_TRUE(sgPointHandle(&r.sk, r.first).getPoint().isSame(mgPoint_c(0, 0, 0), 1e-12));
    }
}

// A line nothing fixes turns about its far end, which stays; a spline keeps
// its other points.
TEST(sketchDrag, FreeLinesTurnAndSplinesKeepTheirOtherPoints) {
    sgSketch sk;
    int a = sk.addNewPoint({0, 0, 0}), b = sk.addNewPoint({1, 0, 0}), c = sk.addNewPoint({2, 1, 0}),
        d = sk.addNewPoint({3, 0, 0});
    sk.addLine(a, b);
    sk.addSpline({b, c, d});
    suObList list(10);
    list.AddTail(new sgPointHandle(&sk, b));
    ASSERT_EQ(sk.setupDrag(&list, 0, 1), 1);
    sk.doDrag3dByRay({1, 0.5, 0}, {0, 0, 1});
    EXPECT_EQ(sk.cleanupDrag(1, 1, 0.0), 0);
    sk.endDrag();
    list.deleteAll();
    EXPECT_TRUE(sgPointHandle(&sk, a).getPoint().isSame({0, 0, 0}, 1e-12));
    EXPECT_TRUE(sgPointHandle(&sk, b).getPoint().isSame({1, 0.5, 0}, 1e-12));
    EXPECT_TRUE(sgPointHandle(&sk, c).getPoint().isSame({2, 1, 0}, 1e-12));
    EXPECT_TRUE(sgPointHandle(&sk, d).getPoint().isSame({3, 0, 0}, 1e-12));
}

// Held points: a fixed relation or an external point that would have to
// move gives 2; a line kept on its axis that would turn round gives 3; a
// test can make cleanupDrag answer any status.
TEST(sketchDrag, HeldPointsReversalsAndSetStatuses) {
    {
        orthoRoute_s r;
        sgLineHandle leg(&r.sk, r.legs[2]);
        sgPointHandle far = leg.getStartPointHandle();
        r.sk.addConstraint(sgConstraintFixed, &far);
        EXPECT_EQ(r.drag(r.last, {1.1, 1.1, 1}), 2);
    }
    {
        orthoRoute_s r;
        // The last leg runs up Z from about 1.1 below: dragging its end
        // below its start reverses it.
        EXPECT_EQ(r.drag(r.last, {1, 1, 0.05}), 3);
    }
    {
        orthoRoute_s r;
        r.sk.setDragStatus(1);
        EXPECT_EQ(r.drag(r.last, {1, 1, 1.2}), 1);
        r.sk.setDragStatus(-1);
        EXPECT_EQ(r.drag(r.last, {1, 1, 1.3}), 0);
    }
}

// A pinned point makes a drag that keeps the first point's distance from
// the pinned line a turn about it.
TEST(sketchDrag, PinnedLineTurnsTheListedPoints) {
    sgSketch sk;
    int a = sk.addNewPoint({0, 0, 0}), b = sk.addNewPoint({0, 1, 0}), c = sk.addNewPoint({0, 1, 1});
    sk.addLine(a, b);
    sk.addLine(b, c);
    sk.pinPoint(sgPointHandle(&sk, a), 1);
    suObList list(10);
    list.AddTail(new sgPointHandle(&sk, b));
    list.AddTail(new sgPointHandle(&sk, c));
    list.AddTail(new sgLineHandle(&sk, 1));
    ASSERT_EQ(sk.setupDrag(&list, 0, 1), 1);
    // A quarter turn about Z through the origin takes (0,1,0) to (-1,0,0).
    sk.doDrag3dByRay({-1, 0, 0}, {0, 0, 1});
    EXPECT_EQ(sk.cleanupDrag(1, 1, 0.0), 0);
    sk.endDrag();
    list.deleteAll();
    EXPECT_TRUE(sgPointHandle(&sk, b).getPoint().isSame({-1, 0, 0}, 1e-12));
    EXPECT_TRUE(sgPointHandle(&sk, c).getPoint().isSame({-1, 0, 1}, 1e-12));
}

// A snapshot taken before the drag gives the sketch back exactly.
TEST(sketchDrag, SnapshotBeforeTheDragRestoresEverything) {
    orthoRoute_s r;
    std::string before = dumpSketch(r.sk);
    std::unique_ptr<sgSketchSnapshot_c> snap(r.sk.takeSnapshot());
    r.drag(r.last, {1.2, 1.3, 1.4});
    EXPECT_NE(dumpSketch(r.sk), before);
    ASSERT_TRUE(snap->restore());
    EXPECT_EQ(dumpSketch(r.sk), before);
}

// A step is judged by the relations of what it moved: a line turned off a
// spline it is tangent to answers 3, one kept along the tangent answers 0,
// and a relation already broken elsewhere in the sketch does not fail it.
// The snapshot taken before the step gives the sketch back.
TEST(sketchDrag, BrokenRelationOfAMovedEntityFailsTheStep) {
    struct case_s {
        mgPoint_c target;
        int status;
    };
    const case_s cases[] = {{{0, 0.5, 0}, 3}, {{0.2, -0.3, 0.1}, 3}, {{-0.5, 0, 0}, 0}};
    for (const case_s& c : cases) {
        sgSketch sk;
        int a = sk.addNewPoint({0, 0, 0}), b = sk.addNewPoint({1, 0, 0}), m = sk.addNewPoint({2, 0.5, 0}),
            d = sk.addNewPoint({3, 1, 0});
        sgLineHandle l(&sk, sk.addLine(a, b));
        sgSplineHandle s(&sk, sk.addSpline({b, m, d}));
        s.addTangencyCondition(sgPointHandle(&sk, b), mgVector_c(1, 0, 0));
        ASSERT_EQ(sk.addConstraint(sgConstraintTangent, &l, &s), 1);
        // Two lines far off, held parallel though they are not.
        sgLineHandle x(&sk, sk.addLine(sk.addNewPoint({0, 5, 0}), sk.addNewPoint({1, 5, 0})));
        sgLineHandle y(&sk, sk.addLine(sk.addNewPoint({0, 6, 0}), sk.addNewPoint({0, 7, 0})));
        ASSERT_EQ(sk.addConstraint(sgConstraintParallel, &x, &y), 1);

        const std::string before = dumpSketch(sk);
        std::unique_ptr<sgSketchSnapshot_c> guard(sk.takeSnapshot());
        suObList list(10);
        list.AddTail(new sgPointHandle(&sk, a));
        ASSERT_EQ(sk.setupDrag(&list, 0, 1), 1);
        ASSERT_EQ(sk.doDrag3dByRay(c.target, mgVector_c(0, 0, 1)), 1);
        EXPECT_EQ(sk.cleanupDrag(1, 1, 0.0), c.status) << c.target.x() << " " << c.target.y();
        sk.endDrag();
        list.deleteAll();
        EXPECT_TRUE(sgPointHandle(&sk, a).getPoint().isSame(c.target, 1e-12));
        ASSERT_TRUE(guard->restore());
        EXPECT_EQ(dumpSketch(sk), before);
    }
}

// Two lines held tangent where they meet run on in one direction there: a
// drag of their shared point off that line bends the run and fails the
// step; a drag along it keeps the run straight and holds.
TEST(sketchDrag, LinesHeldTangentKeepOneDirectionWhereTheyMeet) {
    struct case_s {
        const char* what;
        mgPoint_c target;
        int status;
    };
    const case_s cases[] = {
        {"along the run", {1.2, 0, 0}, 0},
        {"off the run", {2, 1, -0.2}, 3},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.what);
        sgSketch sk;
        const int mid = sk.addNewPoint({1, 0, 0});
        sgLineHandle first(&sk, sk.addLine(sk.addNewPoint({0, 0, 0}), mid));
        sgLineHandle second(&sk, sk.addLine(mid, sk.addNewPoint({3, 0, 0})));
        ASSERT_EQ(sk.addConstraint(sgConstraintTangent, &first, &second), 1);
        suObList list(10);
        list.AddTail(new sgPointHandle(&sk, mid));
        ASSERT_EQ(sk.setupDrag(&list, 0, 1), 1);
        ASSERT_EQ(sk.doDrag3dByRay(c.target, mgVector_c(0, 0, 1)), 1);
        EXPECT_EQ(sk.cleanupDrag(1, 1, 0.0), c.status);
        sk.endDrag();
        list.deleteAll();
    }
}

// Collinear lines run along one line: a line held along X and collinear
// with another keeps its direction when its end is dragged across, and so
// leaves the other's line; the step fails. Dragged along, it holds.
TEST(sketchDrag, CollinearLineDraggedOffItsPartnersLineFailsTheStep) {
    struct case_s {
        const char* what;
        mgPoint_c target;
        int status;
    };
    const case_s cases[] = {
        {"along the line", {3.5, 0, 0}, 0},
        {"across, parallel still", {3, 0.5, 0}, 3},
        {"across and out of the plane", {4, 1, -0.2}, 3},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.what);
        sgSketch sk;
        sgLineHandle first(&sk, sk.addLine(sk.addNewPoint({0, 0, 0}), sk.addNewPoint({1, 0, 0})));
        const int end = sk.addNewPoint({3, 0, 0});
        sgLineHandle second(&sk, sk.addLine(sk.addNewPoint({2, 0, 0}), end));
        ASSERT_EQ(sk.addConstraint(sgConstraintAlongX, &second), 1);
        ASSERT_EQ(sk.addConstraint(sgConstraintCollinear, &second, &first), 1);
        suObList list(10);
        list.AddTail(new sgPointHandle(&sk, end));
        ASSERT_EQ(sk.setupDrag(&list, 0, 1), 1);
        ASSERT_EQ(sk.doDrag3dByRay(c.target, mgVector_c(0, 0, 1)), 1);
        EXPECT_EQ(sk.cleanupDrag(1, 1, 0.0), c.status);
        sk.endDrag();
        list.deleteAll();
    }
}

// A moved end that comes to rest on another end it is not joined to looks
// like a joint and is none: the step fails and names that end. An end may
// lie on another line's run (a branch through its header), on construction
// geometry, or stop short of an end by more than a micron.
TEST(sketchDrag, EndComingToRestOnAnotherEndFailsTheStep) {
    // Header 0-1 along X; a branch 2-3 standing on its run at 0.5 (point 2
    // apart from the header); a construction line 4-5.
    enum { headStart, headEnd, foot, top, helpStart, helpEnd };
    struct case_s {
        const char* what;
        int point;
        mgPoint_c target;
        int status, meets;
    };
    const case_s cases[] = {
        {"branch top onto the header's end", top, {1, 0, 0}, 3, headEnd},
        {"branch foot along the run onto the header's start", foot, {0, 0, 0}, 3, headStart},
        {"header end onto its own start: a line of no length", headEnd, {0, 0, 0}, 3, headStart},
        {"branch top within a micron of the header's end", top, {1, 0, 5e-7}, 3, headEnd},
        {"branch foot along the run, short of every end", foot, {0.7, 0, 0}, 0, -1},
        {"branch top onto the header's run", top, {0.25, 0, 0}, 0, -1},
        {"branch top two microns from the header's end", top, {1, 0, 2e-6}, 0, -1},
        {"branch top onto a construction line's end", top, {2, 0, 0}, 0, -1},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.what);
        sgSketch sk;
        const mgPoint_c at[] = {{0, 0, 0}, {1, 0, 0}, {0.5, 0, 0}, {0.5, 0, 1}, {2, 0, 0}, {2, 1, 0}};
        for (int i = 0; i < 6; ++i) ASSERT_EQ(sk.addNewPoint(at[i]), i);
        sk.addLine(headStart, headEnd);
        sk.addLine(foot, top);
        sk.addLine(helpStart, helpEnd, 1);
        suObList list(10);
        list.AddTail(new sgPointHandle(&sk, c.point));
        ASSERT_EQ(sk.setupDrag(&list, 0, 1), 1);
        ASSERT_EQ(sk.doDrag3dByRay(c.target, mgVector_c(0, 0, 1)), 1);
        EXPECT_EQ(sk.cleanupDrag(1, 1, 0.0), c.status);
        EXPECT_EQ(sgDragMeetsPoint(sk), c.meets);
        sk.endDrag();
        list.deleteAll();
    }
}

// The kept solver stands for the relations and dimensions it was built
// with: a change that leaves the arrays' sizes as they were (a relation
// taken back by a roll back and another added, a relation deleted) is
// still handed on and drops it.
TEST(sketchDrag, AKeptSolverIsDroppedForAChangeOfTheSameSize) {
    const struct {
        const char* change;
        void (*act)(sgSketch&, const sgLineHandle&, const sgLineHandle&);
    } cases[] = {
        {"a relation rolled back and another added",
         [](sgSketch& s, const sgLineHandle& a, const sgLineHandle& b) {
             std::unique_ptr<sgSketchSnapshot_c> before(s.takeSnapshot());
             s.addConstraint(sgConstraintFixed, &a);
             s.update();
             ASSERT_TRUE(before->restore());
             s.addConstraint(sgConstraintFixed, &b);
         }},
        {"a dimension rolled back and another added",
         [](sgSketch& s, const sgLineHandle& a, const sgLineHandle& b) {
             std::unique_ptr<sgSketchSnapshot_c> before(s.takeSnapshot());
             s.addDisplayDim(sgDimension_s::length, &a, nullptr, 1.0, 1, mgPoint_c());
             s.update();
             ASSERT_TRUE(before->restore());
             s.addDisplayDim(sgDimension_s::length, &b, nullptr, 1.0, 1, mgPoint_c());
         }},
        {"a relation deleted",
         [](sgSketch& s, const sgLineHandle& a, const sgLineHandle&) {
             s.addConstraint(sgConstraintFixed, &a);
             s.update();
             s.removeConstraint(sgConstraintFixed, &a);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        sgSketch sk;
        const sgLineHandle a(&sk, sk.addLine(sk.addNewPointH(mgPoint_c(0, 0, 0)), sk.addNewPointH(mgPoint_c(1, 0, 0))));
        const sgLineHandle b(&sk, sk.addLine(sk.addNewPointH(mgPoint_c(0, 1, 0)), sk.addNewPointH(mgPoint_c(1, 1, 0))));
        sk.setPersistentSolving(1);
        c.act(sk, a, b);
        ASSERT_EQ(sk.hasPersistentSolver(), 1);
        const int builds = sk.persistentSolverBuilds();
        EXPECT_EQ(sk.enableArrayChangeNotification(), 1);
        EXPECT_EQ(sk.hasPersistentSolver(), 0);
        sk.update();
        EXPECT_EQ(sk.persistentSolverBuilds(), builds + 1);
        // Handed on once: nothing changed since the new solver was built.
        EXPECT_EQ(sk.enableArrayChangeNotification(), 0);
    }
}

// Persistent solving: a solve builds the kept solver once and reuses it;
// invalidating it, clearing the solver objects or turning persistent
// solving off drops it; without persistent solving a solve keeps none.
TEST(sketchDrag, PersistentSolverIsBuiltOnceAndDroppedWhenInvalidated) {
    sgSketch sk;
    const struct {
        const char* step;
        void (*act)(sgSketch&);
        int kept, builds;
    } steps[] = {
        {"solve without persistent solving", [](sgSketch& s) { s.update(); }, 0, 0},
        {"turned on", [](sgSketch& s) { s.setPersistentSolving(1); }, 0, 0},
        {"first solve", [](sgSketch& s) { s.update(); }, 1, 1},
        {"second solve", [](sgSketch& s) { s.update(); }, 1, 1},
        {"invalidated", [](sgSketch& s) { s.invalidatePersistentSolver(); }, 0, 1},
        {"solve after invalidation", [](sgSketch& s) { s.update(); }, 1, 2},
        {"solver objects cleared", [](sgSketch& s) { s.clearAllSolverObjects(1); }, 0, 2},
        {"solve after clearing", [](sgSketch& s) { s.update(); }, 1, 3},
        {"change notified with nothing added", [](sgSketch& s) { EXPECT_EQ(s.enableArrayChangeNotification(), 0); }, 1,
         3},
        {"a relation added",
         [](sgSketch& s) {
             const sgPointHandle a = s.addNewPointH(mgPoint_c(0, 0, 0)), b = s.addNewPointH(mgPoint_c(1, 0, 0));
             const sgLineHandle l(&s, s.addLine(a, b));
             s.addConstraint(sgConstraintFixed, &l);
         },
         1, 3},
        {"its change notified", [](sgSketch& s) { EXPECT_EQ(s.enableArrayChangeNotification(), 1); }, 0, 3},
        {"solve with the relation", [](sgSketch& s) { s.update(); }, 1, 4},
        {"a dimension added and notified",
         [](sgSketch& s) {
             const sgLineHandle l(&s, 0);
             s.addDisplayDim(sgDimension_s::length, &l, nullptr, 1.0, 1, mgPoint_c());
             EXPECT_EQ(s.enableArrayChangeNotification(), 1);
         },
         0, 4},
        {"solve with the dimension", [](sgSketch& s) { s.update(); }, 1, 5},
        {"turned off", [](sgSketch& s) { s.setPersistentSolving(0); }, 0, 5},
        {"solve when off", [](sgSketch& s) { s.update(); }, 0, 5},
        {"notified with no kept solver", [](sgSketch& s) { EXPECT_EQ(s.enableArrayChangeNotification(), 0); }, 0, 5},
    };
    for (const auto& st : steps) {
        st.act(sk);
        EXPECT_EQ(sk.hasPersistentSolver(), st.kept) << st.step;
        EXPECT_EQ(sk.persistentSolverBuilds(), st.builds) << st.step;
    }
}

// Points set one by one outside a drag (a stub laid again) are listed for
// the next drag clean-up, which checks the relations on them and on the
// entities ending there, then lets them go. A point set but not listed is
// not checked; an entity is readied before its points are set.
TEST(sketchDrag, PointsSetOutsideTheDragAreCheckedByTheNextCleanUp) {
    for (const bool listed : {true, false}) {
        SCOPED_TRACE(listed ? "listed" : "not listed");
        sgSketch sk;
        const int a = sk.addNewPoint({0, 0, 0}), b = sk.addNewPoint({1, 0, 0});
        sgLineHandle l(&sk, sk.addLine(a, b));
        ASSERT_EQ(sk.addConstraint(sgConstraintAlongX, &l), 1);
        EXPECT_EQ(sgIsEntityPrepared(l), 0);
        ASSERT_EQ(sgPrepareEntity(l, 1), 1);
        EXPECT_EQ(sgIsEntityPrepared(l), 1);
        sgPointHandle end(&sk, b);
        end.set(mgPoint_c(1, 1, 0));  // off the X direction the line is held to
        if (listed) { ASSERT_EQ(sgAppendMovedPoint(end), 1); }
        EXPECT_EQ(sgMovedPointCount(sk), listed ? 1 : 0);
        EXPECT_EQ(sk.cleanupDrag(1, 1, 0.0), listed ? 3 : 0);
        EXPECT_EQ(sgMovedPointCount(sk), 0);
        EXPECT_EQ(sgMovedPointsTaken(sk), listed ? 1 : 0);
        // Taken once: the next clean-up has nothing to check.
        EXPECT_EQ(sk.cleanupDrag(1, 1, 0.0), 0);
        // Only live points are listed.
        EXPECT_EQ(sgAppendMovedPoint(l), 0);
    }
}
