/*
 * Drives the command's getStartAndEndPoints with different selections and checks which start and
 * end point it resolves, and what it adds to the sketch on the way. The fixture lays out two
 * ports, lines, an arc, splines, planes, a face and axes; a test selects some of them on a fresh
 * command, resolves, then compares points, surface targets, constraints and dimensions. The
 * command keeps state between calls, such as the remembered surface point and the dimension, so
 * that state has to be set before resolving. The last test also runs the two route requests and
 * checks that failure leaves neither sketch changes nor undo steps.
 */
#include "arCommandFixture.h"
#include "model/moCompRefAxis.h"
#include "model/moDisplayDistanceDim.h"
#include "model/moFace.h"
#include "model/moRefPlane.h"
#include "sketch/sg3DPlaneHandle.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSketchSnapshot.h"
#include "ui/skUndoObject.h"

#include <functional>

namespace {
// The leg of a point-to-surface end: its offset point and outer end.
struct leg_s {
    mgPoint_c offsetPoint, outer;
};
}  // namespace

// Expected values in the tests are worked out from these coordinates, so moving one entity here
// means recomputing each case that selects it. The entity members hold sketch indices, not
// handles, and are valid only after SetUp has filled them.
class endPointsTest : public arCommandFixture {
protected:
    void SetUp() override {
        arCommandFixture::SetUp();
        openForEdit();
        // A port along +X ending at S = (0.3, 0, 0); a second port ending at
        // E = (1, 1, 0).
        startPort = port(mgPoint_c(0, 0, 0), mgPoint_c(0.3, 0, 0));
        endPort = port(mgPoint_c(1.3, 1, 0), mgPoint_c(1, 1, 0));
        // The second point is the nearer one to S: about 0.86 away against 1.66 for the first. A
        // resolution that simply took the line's first point would therefore fail the nearer-end
        // case.
        line = sketch()->addLine(point(1, 0, 1.5), point(1, 0, 0.5));
        // Both ends sqrt(2) from S.
        evenLine = sketch()->addLine(point(0.3, -1, 1), point(0.3, 1, 1));
        // A quarter circle of radius 0.1 about (2, 0.1, 0). Its start point also serves the case
        // where a selected point belongs to an arc.
        arc = sketch()->addArc(point(2, 0, 0), point(2.1, 0.1, 0), mgPoint_c(2, 0.1, 0), mgVector_c(0, 0, 1));
        routeSpline = sketch()->addSpline({point(3, 0, 0), point(3.5, 0.5, 0), point(4, 0, 0)});
        guideline = sketch()->addSpline({point(0.3, 0.5, 0), point(0.6, 0.8, 0), point(1, 0.5, 0)}, 1);
        // The guideline differs from routeSpline in the last argument of addSpline and in this
        // mark. The cases depend on the two being told apart: routeSpline accompanies an axis,
        // while the guideline supplies both route ends itself.
        sgEntHandle(sketch(), guideline, sgEntHandle::typeSpline).setTempRatsEnt(1);
        otherSketch.addLine(otherSketch.addNewPoint(mgPoint_c(2, 2, 2)), otherSketch.addNewPoint(mgPoint_c(2, 2, 3)));
    }
    // Lines, arcs and splines are numbered separately, so an index means nothing without its type.
    // Anything but a line has to pass the type explicitly.
    sgEntHandle seg(int index, int type = sgEntHandle::typeLine) const { return sgEntHandle(sketch(), index, type); }

    port_s startPort, endPort;
    int line = -1, evenLine = -1, arc = -1, routeSpline = -1, guideline = -1;
    sgSketch otherSketch;
    // The normal points down towards S, so the offset is subtracted: 1 - 0.005 = 0.995 for the
    // offset point, and a further 0.2 gives 0.795 for the leg's outer end.
    moRefPlane_c facingPlane{L"Facing", mgPlane_c(mgPoint_c(0, 0, 1), mgVector_c(0, 0, -1))};
    // Same height as facingPlane but with the normal turned away from S, so both distances are
    // added: 1.005 and 1.205. The origin (5, 5, 1) lies well off to the side, which shows that the
    // leg takes its x and y from the start point.
    moFace_c awayFace{mgPlane_c(mgPoint_c(5, 5, 1), mgVector_c(0, 0, 1))};
    // Its normal is along the start port's own direction, so the port meets it squarely at x = 1.
    // That is what selects moving the port's end instead of drawing a leg.
    moRefPlane_c acrossPort{L"Across", mgPlane_c(mgPoint_c(1, 7, 7), mgVector_c(-1, 0, 0))};
    moCompRefAxis_c clipAxis{L"ClipAxis", mgPoint_c(0.3, 2, 0), mgPoint_c(0.3, 3, 0), nullptr};
    moCompRefAxis_c assemblyAxis{L"Axis1", mgPoint_c(0.3, 2, 0), mgPoint_c(0.3, 3, 0), nullptr};
};

// What each selection resolves to, worked out by hand. S = (0.3, 0, 0),
// offset 0.005.
TEST_F(endPointsTest, EndsFromPointsLinesFacesPlanesAndClipAxes) {
    // Runs through the same two points as assemblyAxis, but has another name and belongs to a
    // component. The lambdas below capture it by reference, so it must outlive the loop over the
    // cases.
    moCompRefAxis_c componentAxis(L"ClipAxis", mgPoint_c(0.3, 2, 0), mgPoint_c(0.3, 3, 0), routeComponent());
    const mgPoint_c S(0.3, 0, 0), E(1, 1, 0);
    struct case_s {
        const char* name;
        std::function<void()> select;
        int result;
        // Compared only when result is 1; cases that expect 0 leave both empty.
        mgPoint_c start, end;
        // Extra checks on what the resolution made (targets: the surface
        // pair), or null.
        std::function<void(const sgPointHandle& start, const sgPointHandle& end, std::vector<sgEntHandle*>&)> check;
    } cases[] = {
        {"two points: the newest is the start", [&] { selectPoint(startPort.end), selectPoint(endPort.end); }, 1, E, S,
         nullptr},
        {"point and line: the line's nearer end", [&] { selectPoint(startPort.end), selectSegment(seg(line)); }, 1, S,
         mgPoint_c(1, 0, 0.5), nullptr},
        {"point and line with ends equally far: its first point",
         [&] { selectPoint(startPort.end), selectSegment(seg(evenLine)); }, 1, S, mgPoint_c(0.3, -1, 1), nullptr},
        {"point and arc: only lines end a route",
         [&] { selectPoint(startPort.end), selectSegment(seg(arc, sgEntHandle::typeArc)); },
         0,
         {},
         {},
         nullptr},
        {"point and a line of another sketch: brought in, its nearer end",
         [&] { selectPoint(startPort.end), selectSegment(sgEntHandle(&otherSketch, 0, sgEntHandle::typeLine)); }, 1, S,
         mgPoint_c(2, 2, 2),
         [&](const sgPointHandle&, const sgPointHandle& end, std::vector<sgEntHandle*>&) {
             // The route must not end on a handle into the other sketch: the end belongs to the
             // route's sketch and is marked external.
             EXPECT_EQ(end.getSketch(), sketch());
             EXPECT_TRUE(end.isExternal());
         }},
        {"point and plane facing it: a leg from 0.005 to 0.205 off the plane",
         [&] { selectPoint(startPort.end), selectObject(uoSelType_datumPlane, &facingPlane); }, 1, S,
         mgPoint_c(0.3, 0, 0.795),
         [&](const sgPointHandle&, const sgPointHandle& end, std::vector<sgEntHandle*>& targets) {
             sgPointHandle a(sketch(), cmd->getCurrentSurfacePoint());
             expectAt(a.getPoint(), mgPoint_c(0.3, 0, 0.995), "offset point");
             // ASSERT in a lambda returns from the lambda only. It guards the indexing below, and
             // the loop still reaches its clean-up when it fails.
             ASSERT_EQ(targets.size(), 2u);
             EXPECT_EQ(targets[0]->getType(), sgEntHandle::typePlane);
             EXPECT_TRUE(sg3DPlaneHandle(*targets[0]).getPlane().isCoincidentWith(facingPlane.getPlane()));
             EXPECT_EQ(targets[1]->getIndex(), a.getIndex());
             // The leg stands square to the plane.
             sgLineHandle leg(sketch(), sketch()->slotCount(sgEntHandle::typeLine) - 1);
             // The leg is looked up as the last line slot, so this holds only while the leg is the
             // last line the resolution adds. Its direction matters too: it starts at the offset
             // point and ends at the route's end.
             EXPECT_TRUE(leg.getStartPointHandle().isSame(a) && leg.getEndPointHandle().isSame(end));
             EXPECT_GE(sketch()->findConstraint(sgConstraintPerpendicular, &leg, targets[0]), 0);
         }},
        {"point and face facing away: the leg starts on its far side",
         [&] { selectPoint(startPort.end), selectObject(uoSelType_face, &awayFace); }, 1, S, mgPoint_c(0.3, 0, 1.205),
         [&](const sgPointHandle&, const sgPointHandle&, std::vector<sgEntHandle*>& targets) {
             expectAt(sgPointHandle(sketch(), cmd->getCurrentSurfacePoint()).getPoint(), mgPoint_c(0.3, 0, 1.005),
                      "offset point");
             EXPECT_EQ(targets.size(), 2u);
         }},
        {"point and plane after an earlier leg: the leg starts at the remembered surface point",
         [&] {
             // Set on the command before resolving. The remembered point then replaces the
             // selected startPort.end as the start, so the leg stands at x = 1, y = 1 instead of x
             // = 0.3, y = 0.
             cmd->setLastSurfacePoint(endPort.end);
             selectPoint(startPort.end), selectObject(uoSelType_datumPlane, &facingPlane);
         },
         1, E, mgPoint_c(1, 1, 0.795),
         [&](const sgPointHandle& start, const sgPointHandle&, std::vector<sgEntHandle*>& targets) {
             EXPECT_EQ(start.getIndex(), endPort.end);
             expectAt(sgPointHandle(sketch(), cmd->getCurrentSurfacePoint()).getPoint(), mgPoint_c(1, 1, 0.995),
                      "offset point");
             EXPECT_EQ(targets.size(), 2u);
         }},
        {"point on a port square to the plane: the point itself moves",
         [&] { selectPoint(startPort.end), selectObject(uoSelType_datumPlane, &acrossPort); }, 1,
         mgPoint_c(0.995, 0, 0), mgPoint_c(0.995, 0, 0),
         [&](const sgPointHandle& start, const sgPointHandle& end, std::vector<sgEntHandle*>& targets) {
             // Start, end and current surface point all share one index: the existing point is
             // moved from x = 0.3 to 1 - 0.005 = 0.995, and no second point is made.
             EXPECT_EQ(start.getIndex(), startPort.end);
             EXPECT_EQ(end.getIndex(), startPort.end);
             EXPECT_EQ(cmd->getCurrentSurfacePoint(), startPort.end);
             ASSERT_EQ(targets.size(), 2u);
             EXPECT_EQ(targets[1]->getIndex(), startPort.end);
         }},
        {"point, spline and a clip's axis: the axis brought in, its nearer end",
         [&] {
             selectPoint(startPort.end), selectSegment(seg(routeSpline, sgEntHandle::typeSpline));
             selectObject(uoSelType_datumAxis, &componentAxis);
         },
         1, S, mgPoint_c(0.3, 2, 0),
         [&](const sgPointHandle&, const sgPointHandle& end, std::vector<sgEntHandle*>&) {
             EXPECT_TRUE(end.isExternal());
             EXPECT_EQ(sketch()->getExternalReference(end), &componentAxis);
         }},
        {"spline and an assembly's axis: message 17587",
         [&] {
             selectPoint(startPort.end), selectSegment(seg(routeSpline, sgEntHandle::typeSpline));
             selectObject(uoSelType_datumAxis, &assemblyAxis);
         },
         0,
         {},
         {},
         [&](const sgPointHandle&, const sgPointHandle&, std::vector<sgEntHandle*>&) {
             // An exact count works because the log is emptied before each case.
             EXPECT_EQ(logCount("message box 17587 style 0x30"), 1);
         }},
        {"point and axis without a spline: no end",
         [&] { selectPoint(startPort.end), selectObject(uoSelType_datumAxis, &componentAxis); },
         0,
         {},
         {},
         nullptr},
        {"two points, one the end of an arc: no route point there",
         [&] {
             selectPoint(startPort.end);
             selectPoint(sgArcHandle(sketch(), arc).getStartPointHandle().getIndex());
         },
         0,
         {},
         {},
         nullptr},
        {"a guideline wins whatever else is selected",
         [&] { selectPoint(endPort.end), selectSegment(seg(guideline, sgEntHandle::typeSpline)); }, 1,
         mgPoint_c(0.3, 0.5, 0), mgPoint_c(1, 0.5, 0), nullptr},
    };
    // Each case starts from the sketch that SetUp built. The snapshot is taken before anything is
    // selected and restored last, so entities brought in or points moved by one case cannot shift
    // the indices or distances of the next.
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.name);
        hostLog_c::get().clear();
        sgSketchSnapshot_c before(sketch());
        // Must come before select, which works on cmd. A new command also drops the last surface
        // point that an earlier case may have set.
        newCommand();
        c.select();
        sgPointHandle start, end;
        sgSplineHandle spline;
        std::vector<sgEntHandle*> targets;
        skUndoObject* undo = nullptr;
        EXPECT_EQ(cmd->getStartAndEndPoints(start, end, spline, targets, &undo, nullptr, true), c.result);
        if (c.result) {
            expectAt(start.getPoint(), c.start, "start");
            expectAt(end.getPoint(), c.end, "end");
        }
        // Runs for failing cases as well, and has to come before the clean-up, since it reads the
        // target handles and the changed sketch.
        if (c.check) c.check(start, end, targets);
        // The target handles and the undo object are left to the caller, so each pass releases
        // them before the selection is cleared and the sketch restored.
        cmd->freeEndTargetPair(targets);
        delete undo;
        sel()->clear(1, 1, 1, 0, 0, 1);
        before.restore();
    }
}

// A dimension left by an earlier attempt carries its distance over to the
// new leg: the leg is held parallel to what that dimension measured from,
// by a new distance dimension at the kept value that becomes the second
// one; the old dimension goes and the first is cleared. The leg is not made
// square to the surface on this road.
TEST_F(endPointsTest, AnEarlierDimensionCarriesItsDistanceOverToTheNewLeg) {
    newCommand();
    const sg3DPlaneHandle across(sketch(), sketch()->addPlane(mgPlane_c(mgPoint_c(0, 5, 0), mgVector_c(0, 1, 0))));
    const sgPointHandle elsewhere = pt(point(0.5, 0.5, 0.5));
    // The point at y = 0.5 is really 4.5 away from the plane y = 5, while the dimension says 0.3.
    // Finding 0.3 on the new dimension later thus proves that the value was carried over and not
    // measured again.
    const int old = sketch()->addDisplayDim(sgDimension_s::distance, &elsewhere, &across, 0.3, 1, mgPoint_c());
    moDisplayDistanceDim_c earlier(sketch(), old, CString(L"D1"));
    cmd->setDimension(&earlier);
    selectPoint(startPort.end);
    selectObject(uoSelType_datumPlane, &facingPlane);
    sgPointHandle start, end;
    sgSplineHandle spline;
    std::vector<sgEntHandle*> targets;
    skUndoObject* undo = nullptr;
    ASSERT_EQ(cmd->getStartAndEndPoints(start, end, spline, targets, &undo, nullptr, true), 1);
    ASSERT_EQ(targets.size(), 2u);
    const sgLineHandle leg(sketch(), sketch()->slotCount(sgEntHandle::typeLine) - 1);
    EXPECT_TRUE(leg.getEndPointHandle().isSame(end));
    // Removal only flags the record, so the old index can still be looked up here.
    EXPECT_TRUE(sketch()->getDisplayDim(old)->deleted);
    EXPECT_EQ(cmd->getDimension(), nullptr);
    EXPECT_GE(sketch()->findConstraint(sgConstraintParallel, &leg, &across), 0);
    // findConstraint gives a negative number when there is no such relation. The same selection
    // without an earlier dimension does record this one, as the facing-plane case above checks.
    EXPECT_LT(sketch()->findConstraint(sgConstraintPerpendicular, &leg, targets[0]), 0);
    ASSERT_NE(cmd->getSecondDimension(), nullptr);
    const sgDimension_s* kept = sketch()->getDisplayDim(cmd->getSecondDimension()->getIndex());
    ASSERT_TRUE(kept && !kept->deleted);
    EXPECT_EQ(kept->kind, sgDimension_s::distance);
    // The leg takes the place of the point the old dimension measured from; the plane keeps its
    // place as second entity.
    EXPECT_EQ(kept->ents[0], leg);
    EXPECT_EQ(kept->ents[1], across);
    EXPECT_DOUBLE_EQ(kept->value, 0.3);
    cmd->freeEndTargetPair(targets);
    delete undo;
}

// A resolution that gives up after it changed the sketch takes its change
// back: the sketch is exactly as it was and no undo step is left, whether
// the resolution is asked directly or through a request.
TEST_F(endPointsTest, FailedResolutionLeavesTheSketchAsItWas) {
    // Built without a plane, unlike awayFace, so there is no flat surface to turn into a sketch
    // plane.
    moFace_c cylinder;
    struct {
        const char* name;
        std::function<void()> select;
    } cases[] = {
        // The leg is drawn to the default plane, but a curved face cannot
        // be brought into the sketch.
        {"point and curved face", [&] { selectPoint(startPort.end), selectObject(uoSelType_face, &cylinder); }},
        // The line is brought in, but no point starts the route.
        {"line of another sketch alone", [&] { selectSegment(sgEntHandle(&otherSketch, 0, sgEntHandle::typeLine)); }},
    };
    // No snapshot is restored in this loop: the second case relies on the first having left the
    // sketch untouched, which is the very thing under test.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = state();
        const int steps = undoSteps();
        newCommand();
        c.select();
        sgPointHandle start, end;
        sgSplineHandle spline;
        std::vector<sgEntHandle*> targets;
        skUndoObject* undo = nullptr;
        EXPECT_EQ(cmd->getStartAndEndPoints(start, end, spline, targets, &undo, nullptr, true), 0);
        // With no undo object and no targets handed out, the caller has nothing to release after a
        // failure.
        EXPECT_EQ(undo, nullptr);
        EXPECT_TRUE(targets.empty());
        EXPECT_EQ(state(), before);

        // The selection is still in place, so both requests meet the same failure. Undo steps are
        // counted after them, which covers the direct call and the requests together.
        EXPECT_EQ(cmd->generateOrthRoute(), 0);
        EXPECT_EQ(cmd->generatePointToSurfaceRoute(), 0);
        EXPECT_EQ(state(), before);
        EXPECT_EQ(undoSteps(), steps);
        // Without this the curved face would still be selected when the next case adds its line.
        sel()->clear(1, 1, 1, 0, 0, 1);
    }
}
