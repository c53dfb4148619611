// The sketch: entities and their handles, the point index, entities at a
// point under a filter, deletion, relations and dimensions, fillets and
// joining points.
#include "geom/mgXform.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSolveStatusDefault.h"
#include "sketch/sgSplineRefusal.h"
#include "sketchSupport.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>
#include <vector>

namespace {
constexpr double kPi = 3.14159265358979323846;

// Lines along X then Y: (0,0,0) - (1,0,0) - (1,1,0), plus an arc and a spline
// hanging off the corner, so all three kinds meet at one point.
struct corner_s {
    sgSketch sk;
    int p0, p1, p2, p3, p4;
    int l0, l1, arc, spline;
    corner_s() {
        p0 = permanentPoint(sk, 0, 0, 0);
        p1 = permanentPoint(sk, 1, 0, 0);
        p2 = permanentPoint(sk, 1, 1, 0);
        p3 = permanentPoint(sk, 2, 0, 0);
        p4 = permanentPoint(sk, 1, -1, 1);
        l0 = permanentLine(sk, p0, p1);
        l1 = permanentLine(sk, p1, p2);
        arc = sk.addArc(p1, p3, {1.5, 0, 0}, {0, 0, 1});
        spline = sk.addSpline({p1, p4});
    }
};

int notConstruction(const sgEntHandle& h, void*) {
    return h.isConstructionGeom() ? 0 : 1;
}
int onlyWithIndexInContext(const sgEntHandle& h, void* ctx) {
    return h.getIndex() == *static_cast<int*>(ctx);
}
}  // namespace

TEST(sketch, EachKindHasItsOwnIndexesAndHandlesNameThem) {
    corner_s c;
    EXPECT_EQ(c.l0, 0);
    EXPECT_EQ(c.l1, 1);
    EXPECT_EQ(c.arc, 0);
    EXPECT_EQ(c.spline, 0);
    EXPECT_EQ(c.sk.count(0), 5);
    EXPECT_EQ(c.sk.count(1), 2);

    sgLineHandle l1(&c.sk, c.l1, -1, 0);
    EXPECT_EQ(l1.getType(), 1);
    EXPECT_EQ(l1.getStartPointHandle().getIndex(), c.p1);
    EXPECT_EQ(l1.getEndPointHandle().getIndex(), c.p2);
    EXPECT_EQ(l1.getOtherEndPointHandle(sgPointHandle(&c.sk, c.p2)).getIndex(), c.p1);
    EXPECT_EQ(l1.getOtherEndPointHandle(sgPointHandle(&c.sk, c.p0)).isValid(), 0);
    EXPECT_NEAR(l1.getLength(), 1.0, 1e-15);
    EXPECT_NEAR(l1.findMidPoint().y(), 0.5, 1e-15);

    // A handle whose kind has no entity at its index, or that has no sketch,
    // names nothing, and every query on it answers nothing.
    for (const sgEntHandle& bad : {sgEntHandle(&c.sk, c.l1, 2), sgEntHandle(&c.sk, 7, 1), sgEntHandle(&c.sk, -1, 1),
                                   sgEntHandle(nullptr, 0, 1), sgEntHandle()}) {
        sgSegmentHandle seg(bad);
        EXPECT_EQ(bad.isValid(), 0);
        EXPECT_EQ(bad.isConstructionGeom(), 0);
        EXPECT_EQ(sgEntHandle(bad).makeSelfPermanent(), 0);
        EXPECT_EQ(seg.getStartPointHandle().isValid(), 0);
        EXPECT_EQ(seg.getLength(), 0.0);
        suDynamicArray<sgEntHandle> out;
        EXPECT_EQ(sgPointHandle(bad).getEntitiesUsingPoint(-1, -2, nullptr, &out), 0);
    }
    // Converting a handle keeps the entity only when the kind matches.
    sgEntHandle generic(&c.sk, c.arc, 2);
    EXPECT_EQ(sgArcHandle(generic).isValid(), 1);
    EXPECT_EQ(sgLineHandle(generic).isValid(), 0);
    std::unique_ptr<sgEntHandle> copy(generic.clone());
    EXPECT_TRUE(copy->IsKindOf(RUNTIME_CLASS(sgArcHandle)));
    EXPECT_TRUE(*copy == generic);
}

TEST(sketch, NewGeometryIsNotPermanentUntilMadeSo) {
    sgSketch sk;
    int a = sk.addNewPoint({0, 0, 0}), b = sk.addNewPoint({0, 0, 1});
    int l = sk.addLine(a, b);
    EXPECT_EQ(sgLineHandle(&sk, l).isNotPermanent(), 1);
    EXPECT_EQ(sgLineHandle(&sk, l).makeSelfPermanent(), 1);
    EXPECT_EQ(sgLineHandle(&sk, l).isNotPermanent(), 0);
    // Bad input adds nothing.
    EXPECT_EQ(sk.addNewPoint({NAN, 0, 0}), -1);
    EXPECT_EQ(sk.addLine(a, a), -1);
    EXPECT_EQ(sk.addLine(a, 99), -1);
    EXPECT_EQ(sk.addArc(a, b, {0, 0, 0}, {1, 0, 0}), -1);  // start on the centre
    EXPECT_EQ(sk.addSpline({a}), -1);
    EXPECT_EQ(sk.count(0), 2);
    EXPECT_EQ(sk.count(1), 1);
}

TEST(sketch, PointsAreFoundByPositionWithinTheTolerance) {
    sgSketch sk;
    int a = permanentPoint(sk, 0.25, 0.5, 0.75);
    int b = sk.addNewPoint({0.25, 0.5, 0.75 + 2e-9});  // a second point within 1e-8, not permanent
    int far = permanentPoint(sk, -3, 4, 1e5);
    struct case_s {
        const char* what;
        mgPoint_c where;
        double tol;
        int permanentOnly, except;
        int found, index;
    };
    const std::vector<case_s> cases = {
        {"exact", {0.25, 0.5, 0.75}, 1e-8, 0, -1, 1, a},
        {"0.5e-8 away is the same point", {0.25 + 0.5e-8, 0.5, 0.75}, 1e-8, 0, -1, 1, a},
        {"2e-8 away is not", {0.25 + 2e-8, 0.5, 0.75}, 1e-8, 0, -1, 0, -7},
        {"2e-8 away with a wider tolerance", {0.25 + 2e-8, 0.5, 0.75}, 1e-7, 0, -1, 1, a},
        {"first one passed over", {0.25, 0.5, 0.75}, 1e-8, 0, a, 1, b},
        {"non-permanent one skipped", {0.25, 0.5, 0.75 + 2e-9}, 1e-9, 1, -1, 0, -7},
        {"on a cell border", {0.25, 0.5, 0.75 + 1e-9}, 1e-8, 0, -1, 1, a},
        {"far away", {-3, 4, 1e5}, 1e-8, 0, -1, 1, far},
        {"wide search", {0, 0, 0}, 1.0, 0, -1, 1, a},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int index = -7;
        EXPECT_EQ(sk.pointExists(c.where, &index, c.tol, c.permanentOnly, c.except), c.found);
        EXPECT_EQ(index, c.index);
    }
    // A moved point is found at its new place only; a deleted one nowhere.
    sgPointHandle(&sk, a).set({9, 9, 9});
    int index = -1;
    EXPECT_EQ(sk.pointExists({9, 9, 9}, &index), 1);
    EXPECT_EQ(index, a);
    EXPECT_EQ(sk.pointExists({0.25, 0.5, 0.75}, &index, 1e-8, 1), 0);
    sgPointHandle(&sk, a).doDelete();
    EXPECT_EQ(sk.pointExists({9, 9, 9}, &index), 0);
    std::vector<int> near;
    EXPECT_EQ(sk.pointsNear({0.25, 0.5, 0.75}, 1e-8, &near), 1);
}

TEST(sketch, EntitiesAtAPointComeInOrderThroughTheFilter) {
    corner_s c;
    sgLineHandle(&c.sk, c.l1).makeConstructGeom();
    sgPointHandle p1(&c.sk, c.p1);
    auto collect = [&](int type, int mode, sgEntFilter_f f, void* ctx = nullptr) {
        suDynamicArray<sgEntHandle> out;
        out.add(sgEntHandle(&c.sk, 99, 1));  // the array is extended, not replaced
        int n = p1.getEntitiesUsingPoint(type, mode, f, &out, ctx);
        std::vector<int> ids;
        for (int i = 1; i < out.count(); ++i) ids.push_back(out[i].getType() * 10 + out[i].getIndex());
        EXPECT_EQ(n, static_cast<int>(ids.size()));
        return ids;
    };
    EXPECT_EQ(collect(-1, -2, nullptr), (std::vector<int>{10, 11, 20, 30}));
    EXPECT_EQ(collect(-1, -2, notConstruction), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(collect(1, 1, nullptr), (std::vector<int>{10, 11}));
    int wanted = 0;
    EXPECT_EQ(collect(-1, 1, onlyWithIndexInContext, &wanted), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(p1.useCount(), 4);

    // A spline through a point as a defining point shows in mode 8 only.
    int mid = permanentPoint(c.sk, 3, 3, 3), end = permanentPoint(c.sk, 4, 3, 3);
    int s = c.sk.addSpline({c.p3, mid, end});
    suDynamicArray<sgEntHandle> out;
    EXPECT_EQ(sgPointHandle(&c.sk, mid).getEntitiesUsingPoint(-1, -2, nullptr, &out), 0);
    EXPECT_EQ(sgPointHandle(&c.sk, mid).getEntitiesUsingPoint(-1, 8, nullptr, &out), 1);
    EXPECT_EQ(out[0].getIndex(), s);
    EXPECT_EQ(sgPointHandle(&c.sk, mid).useCount(), 0);
}

TEST(sketch, DeletedEntitiesLeaveTheirSlotsEmptyAndTheirPointsFree) {
    corner_s c;
    sgLineHandle l0(&c.sk, c.l0);
    ASSERT_EQ(c.sk.addConstraint(sgConstraintAlongX, &l0), 1);
    EXPECT_EQ(sgLineHandle(&c.sk, c.l0).doDelete(), 1);
    EXPECT_EQ(sgLineHandle(&c.sk, c.l0).isValid(), 0);
    EXPECT_EQ(sgLineHandle(&c.sk, c.l0).isDeleted(), 1);
    EXPECT_EQ(sgLineHandle(&c.sk, c.l1).isValid(), 1);  // other ids keep their meaning
    EXPECT_EQ(c.sk.getRelation(0)->deleted, 1);
    EXPECT_EQ(sgPointHandle(&c.sk, c.p0).isValid(), 1);
    EXPECT_EQ(sgPointHandle(&c.sk, c.p0).useCount(), 0);
    int next = c.sk.addLine(c.p0, c.p2);
    EXPECT_EQ(next, 2);  // indexes are never reused

    // Deleting a point takes what is built on it.
    EXPECT_EQ(sgPointHandle(&c.sk, c.p1).doDelete(), 1);
    EXPECT_EQ(sgLineHandle(&c.sk, c.l1).isValid(), 0);
    EXPECT_EQ(sgArcHandle(&c.sk, c.arc).isValid(), 0);
    EXPECT_EQ(sgSplineHandle(&c.sk, c.spline).isValid(), 0);
    EXPECT_EQ(sgPointHandle(&c.sk, c.p2).useCount(), 1);
    EXPECT_EQ(c.sk.count(1), 1);

    // Walks skip the empty slots.
    std::vector<int> lines;
    for (sgLineHandle h = c.sk.lineBegin(); h != c.sk.lineEnd(); c.sk.nextHandle(h)) lines.push_back(h.getIndex());
    EXPECT_EQ(lines, std::vector<int>{2});
    std::vector<int> points;
    for (sgPointHandle h = c.sk.pointBegin(); h != c.sk.pointEnd(); c.sk.nextHandle(h)) points.push_back(h.getIndex());
    EXPECT_EQ(points, (std::vector<int>{c.p0, c.p2, c.p3, c.p4}));
}

TEST(sketch, RelationsAndDimensionsAreKeptAsRecords) {
    corner_s c;
    sgLineHandle a(&c.sk, c.l0), b(&c.sk, c.l1);
    EXPECT_EQ(c.sk.okToAddConstraint(sgConstraintPerpendicular, &a, &b), 1);
    EXPECT_EQ(c.sk.addConstraint(sgConstraintPerpendicular, &a, &b), 1);
    EXPECT_EQ(c.sk.addConstraint(sgConstraintPerpendicular, &b, &a), 0);  // the same relation, either order
    EXPECT_EQ(c.sk.okToAddConstraint(sgConstraintParallel, &a, &b), 0);   // parallel and perpendicular contradict
    EXPECT_EQ(c.sk.addConstraint(sgConstraintAlongX, &a), 1);
    EXPECT_EQ(c.sk.findConstraint(sgConstraintPerpendicular, &b, &a), 0);
    std::vector<int> onA;
    EXPECT_EQ(c.sk.getConstraints(a, &onA), 2);
    EXPECT_EQ(c.sk.removeConstraint(sgConstraintPerpendicular, &b, &a), 1);
    EXPECT_EQ(c.sk.getConstraints(a, nullptr), 1);
    EXPECT_EQ(c.sk.getRelation(0)->deleted, 1);
    sgLineHandle missing(&c.sk, 42);
    EXPECT_EQ(c.sk.addConstraint(sgConstraintPerpendicular, &a, &missing), 0);

    sgPointHandle s = a.getStartPointHandle(), e = a.getEndPointHandle();
    int d = c.sk.addDisplayDim(sgDimension_s::distance, &s, &e, 1.0, 1, a.findMidPoint());
    ASSERT_GE(d, 0);
    EXPECT_EQ(c.sk.getDisplayDim(d)->driving, 1);
    EXPECT_EQ(c.sk.setDimDriving(d, 0), 1);
    EXPECT_EQ(c.sk.getDisplayDim(d)->driving, 0);
    sgArcHandle arc(&c.sk, c.arc);
    int r = c.sk.addDisplayDim(sgDimension_s::radius, &arc, nullptr, 0.5, 0, {});
    EXPECT_NEAR(c.sk.measureDim(r), 0.5, 1e-15);
    // Driven dimensions follow the geometry.
    s.set({-2, -4, 0});
    EXPECT_NEAR(c.sk.measureDim(d), 5.0, 1e-15);
    EXPECT_EQ(c.sk.deleteDispDim(d), 1);
    EXPECT_EQ(c.sk.deleteDispDim(d), 0);

    // The solver answers "solved" unless a test says otherwise.
    int status = -1;
    EXPECT_EQ(c.sk.update(nullptr, &status), 1);
    EXPECT_EQ(status, 0);
    c.sk.setSolveStatus(2);
    EXPECT_EQ(a.getConstraintStatus(), 2);
    c.sk.setEntityStatus(a, 1);
    EXPECT_EQ(a.getConstraintStatus(), 1);
    EXPECT_EQ(b.getConstraintStatus(), 2);
}

TEST(sketch, ASegmentSolvedAloneTakesTheStatusItsTiesGiveIt) {
    corner_s c;
    sgLineHandle a(&c.sk, c.l0), b(&c.sk, c.l1);
    // Tied to b it was solved fully defined; once b and the tie are gone it
    // is under-defined again, whatever the sketch says.
    c.sk.setSolveStatus(1);
    ASSERT_EQ(c.sk.addConstraint(sgConstraintPerpendicular, &a, &b), 1);
    c.sk.setEntityStatus(a, 1);
    c.sk.deleteEntity(sgEntHandle(&c.sk, c.l1, sgEntHandle::typeLine));
    EXPECT_EQ(c.sk.getConstraints(a, nullptr), 0);
    EXPECT_EQ(a.update(), 0);
    EXPECT_EQ(a.getConstraintStatus(), 0);
    EXPECT_EQ(c.sk.getConstrainedStatus(), 1) << "only the segment was solved";
    // Both ends held: fully defined.
    sgPointHandle s = a.getStartPointHandle(), e = a.getEndPointHandle();
    ASSERT_EQ(c.sk.addConstraint(sgConstraintFixed, &s), 1);
    EXPECT_EQ(a.update(), 0) << "one end held is not enough";
    ASSERT_EQ(c.sk.addConstraint(sgConstraintFixed, &e), 1);
    EXPECT_EQ(a.update(), 1);
    // A relation of its own that does not hold: over-defined, and the
    // relation says so.
    ASSERT_EQ(c.sk.addConstraint(sgConstraintAlongY, &a), 1);
    const int along = c.sk.findConstraint(sgConstraintAlongY, &a);
    EXPECT_EQ(a.update(), 2);
    EXPECT_EQ(a.getConstraintStatus(), 2);
    EXPECT_EQ(c.sk.getRelation(along)->state, 2);
    // Ends a drag keeps where they are count as held too: an external
    // point, and a point the solver found fully constrained.
    const int q = permanentPoint(c.sk, 6, 5, 0);
    sgLineHandle t(&c.sk, permanentLine(c.sk, c.sk.addExternalPoint({5, 5, 0}), q));
    EXPECT_EQ(t.update(), 0);
    c.sk.setEntityStatus(sgPointHandle(&c.sk, q), 2);
    EXPECT_EQ(t.update(), 1);
    // Nothing to solve on a point or a gone segment.
    EXPECT_EQ(c.sk.updateSegment(s), -1);
    EXPECT_EQ(sgLineHandle(&c.sk, c.l1).update(), -1);
}

TEST(sketch, ArcsAndSplinesHaveRealGeometry) {
    sgSketch sk;
    int s = permanentPoint(sk, 1, 0, 0), e = permanentPoint(sk, 0, 1, 0);
    sgArcHandle arc(&sk, sk.addArc(s, e, {0, 0, 0}, {0, 0, 1}));
    EXPECT_NEAR(arc.getRadius(), 1.0, 1e-15);
    EXPECT_NEAR(arc.getAngle(), kPi / 2, 1e-15);
    EXPECT_NEAR(arc.getLength(), kPi / 2, 1e-15);
    mgPoint_c mid = arc.getPointAtAngle(kPi / 4);
    EXPECT_NEAR(mid.x(), std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(arc.getDirectionAtEnd(0).y(), 1.0, 1e-15);
    EXPECT_NEAR(arc.getDirectionAtEnd(1).x(), -1.0, 1e-15);
    EXPECT_EQ(arc.isPointOnEnt(mid), 1);
    EXPECT_EQ(arc.isPointOnEnt({-1, 0, 0}), 0);  // on the circle, outside the sweep

    int a = permanentPoint(sk, 0, 0, 5), m = permanentPoint(sk, 1, 1, 5), b = permanentPoint(sk, 2, 0, 5);
    sgSplineHandle sp(&sk, sk.addSpline({a, m, b}));
    EXPECT_EQ(sp.getTanCond(), 0);
    EXPECT_EQ(sp.addTangencyCondition(sgPointHandle(&sk, a), {0, 2, 0}), 1);
    EXPECT_EQ(sp.addTangencyCondition(sgPointHandle(&sk, m), {0, 1, 0}), 0);  // not an end
    EXPECT_EQ(sp.getTanCond(), 1);
    EXPECT_NEAR(sp.getDirectionAtEnd(0).y(), 1.0, 1e-12);
    EXPECT_NEAR(sp.getParameterOfPoint(sgPointHandle(&sk, m)), 0.5, 1e-15);
    EXPECT_EQ(sp.isPointOnEnt({1, 1, 5}), 1);
    EXPECT_NEAR(sp.evaluate(1.0).x(), 2.0, 1e-15);
    int q = sk.addNewPoint({0.5, 0.8, 5}, 4);
    EXPECT_EQ(sp.insertSplinePoint(sgPointHandle(&sk, q), 1, 0.25), 1);
    suDynamicArray<sgPointHandle> pts;
    sp.getPointList(&pts);
    ASSERT_EQ(pts.count(), 4);
    EXPECT_EQ(pts[1].getIndex(), q);
    EXPECT_EQ(sp.removeSplinePoint(sgPointHandle(&sk, a)), 0);  // never an end
    EXPECT_EQ(sp.removeSplinePoint(sgPointHandle(&sk, q)), 1);
    EXPECT_EQ(sp.getPoints().size(), 3u);
}

TEST(sketch, FilletTrimsTheLinesAndJoinsThemTangentially) {
    // An L: (0,0,0)-(2,0,0)-(2,3,0); a fillet of radius 0.5 at the corner.
    sgSketch sk;
    int a = permanentPoint(sk, 0, 0, 0), c = permanentPoint(sk, 2, 0, 0), b = permanentPoint(sk, 2, 3, 0);
    sgLineHandle l0(&sk, permanentLine(sk, a, c)), l1(&sk, permanentLine(sk, c, b));
    sgArcHandle arc;
    ASSERT_EQ(sk.addFillet(l0, l1, 0.5, 1, &arc).isOk(), 1);
    EXPECT_EQ(sgPointHandle(&sk, c).isValid(), 0);  // the corner is gone
    EXPECT_NEAR(l0.getEndPoint().x(), 1.5, 1e-12);
    EXPECT_NEAR(l1.getStartPoint().y(), 0.5, 1e-12);
    EXPECT_NEAR(arc.getRadius(), 0.5, 1e-12);
    EXPECT_NEAR(arc.getCenter().x(), 1.5, 1e-12);
    EXPECT_NEAR(arc.getCenter().y(), 0.5, 1e-12);
    EXPECT_NEAR(arc.getAngle(), kPi / 2, 1e-12);
    EXPECT_EQ(arc.getStartPointHandle().getIndex(), l0.getEndPointHandle().getIndex());
    EXPECT_EQ(arc.getEndPointHandle().getIndex(), l1.getStartPointHandle().getIndex());
    // Tangent at both ends, and recorded as such.
    EXPECT_EQ(arc.getDirectionAtEnd(0).isSameDirection(l0.getDirectionAtEnd(1)), 1);
    EXPECT_EQ(arc.getDirectionAtEnd(1).isSameDirection(l1.getDirectionAtEnd(0)), 1);
    EXPECT_GE(sk.findConstraint(sgConstraintTangent, &arc, &l0), 0);
    EXPECT_EQ(arc.isNotPermanent(), 0);

    // Refused: collinear lines, lines too short, a radius that is no radius.
    sgSketch s2;
    int p = permanentPoint(s2, 0, 0, 0), q = permanentPoint(s2, 1, 0, 0), r = permanentPoint(s2, 2, 0, 0),
        t = permanentPoint(s2, 1, 0.1, 0);
    sgLineHandle m0(&s2, s2.addLine(p, q)), m1(&s2, s2.addLine(q, r)), m2(&s2, s2.addLine(q, t));
    std::string before = dumpSketch(s2);
    EXPECT_EQ(s2.addFillet(m0, m1, 0.1).isOk(), 0);
    EXPECT_EQ(s2.addFillet(m0, m2, 0.5).code(), utStatus_c::tooShort);
    EXPECT_EQ(s2.addFillet(m0, m2, -1).isOk(), 0);
    EXPECT_EQ(dumpSketch(s2), before);
}

TEST(sketch, JoiningTwoPointsMovesTheFreeOneOntoTheHeldOne) {
    // Two stubs whose ends are joined: the end of the held line stays put.
    sgSketch sk;
    int a = permanentPoint(sk, 0, 0, 0), b = permanentPoint(sk, 1, 0, 0);
    int c = permanentPoint(sk, 3, 0, 0), d = permanentPoint(sk, 2, 0, 0);
    sgLineHandle l0(&sk, permanentLine(sk, a, b)), l1(&sk, permanentLine(sk, c, d));
    ASSERT_EQ(sk.addConstraint(sgConstraintFixed, &l1), 1);
    sgPointHandle from(&sk, b), to(&sk, d);
    ASSERT_EQ(sk.addConstraint(sgConstraintMergePoints, &from, &to), 1);
    EXPECT_EQ(from.isValid(), 0);
    EXPECT_EQ(l0.getEndPointHandle().getIndex(), d);
    EXPECT_NEAR(l0.getEndPoint().x(), 2.0, 1e-15);
    EXPECT_EQ(to.useCount(), 2);
    EXPECT_EQ(sk.findConstraint(sgConstraintMergePoints, &to, &to), -1);  // carried out, not stored

    // Held first point: the second one moves onto it.
    sgSketch s2;
    int e = permanentPoint(s2, 0, 0, 0), f = permanentPoint(s2, 1, 0, 0), g = permanentPoint(s2, 1, 1, 0);
    sgLineHandle held(&s2, permanentLine(s2, e, f));
    s2.addConstraint(sgConstraintFixed, &held);
    sgPointHandle pf(&s2, f), pg(&s2, g);
    ASSERT_EQ(s2.addConstraint(sgConstraintMergePoints, &pf, &pg), 1);
    EXPECT_EQ(pg.isValid(), 0);
    EXPECT_NEAR(pf.getPoint().y(), 0.0, 1e-15);
}

// A line's length dimension (from its far end to the end that goes) stays
// on the line when a fillet trims it or its end is joined to another point,
// its value what it now measures; one that would measure a point to itself
// goes.
TEST(sketch, ALengthDimensionFollowsItsLineThroughFilletAndJoin) {
    // The L of the fillet test: (0,0,0)-(2,0,0)-(2,3,0), dimensioned 2 and 3.
    sgSketch sk;
    int a = permanentPoint(sk, 0, 0, 0), c = permanentPoint(sk, 2, 0, 0), b = permanentPoint(sk, 2, 3, 0);
    sgLineHandle l0(&sk, permanentLine(sk, a, c)), l1(&sk, permanentLine(sk, c, b));
    sgPointHandle pa(&sk, a), pb(&sk, b), pc(&sk, c);
    int d0 = sk.addDisplayDim(sgDimension_s::distance, &pa, &pc, 2.0, 1, {});
    int d1 = sk.addDisplayDim(sgDimension_s::distance, &pc, &pb, 3.0, 1, {});
    ASSERT_EQ(sk.addFillet(l0, l1, 0.5).isOk(), 1);
    for (auto [d, line, length] : {std::tuple{d0, l0, 1.5}, std::tuple{d1, l1, 2.5}}) {
        const sgDimension_s* rec = sk.getDisplayDim(d);
        ASSERT_EQ(rec->deleted, 0);
        std::vector<int> ends{rec->ents[0].getIndex(), rec->ents[1].getIndex()};
        std::sort(ends.begin(), ends.end());
        std::vector<int> want{line.getStartPointHandle().getIndex(), line.getEndPointHandle().getIndex()};
        std::sort(want.begin(), want.end());
        EXPECT_EQ(ends, want);
        EXPECT_NEAR(rec->value, length, 1e-12);
    }

    // A stub (0,0,5)-(0,0,6) whose end is joined to (0,0,7): the dimension
    // goes with the end; a dimension between the two joined points goes.
    int s = permanentPoint(sk, 0, 0, 5), e = permanentPoint(sk, 0, 0, 6), t = permanentPoint(sk, 0, 0, 7);
    sgLineHandle stub(&sk, permanentLine(sk, s, e));
    sgPointHandle ps(&sk, s), pe(&sk, e), pt(&sk, t);
    int ds = sk.addDisplayDim(sgDimension_s::distance, &ps, &pe, 1.0, 1, {});
    int gap = sk.addDisplayDim(sgDimension_s::distance, &pe, &pt, 1.0, 1, {});
    ASSERT_EQ(sk.addConstraint(sgConstraintMergePoints, &pe, &pt), 1);
    EXPECT_EQ(sk.getDisplayDim(ds)->deleted, 0);
    EXPECT_EQ(sk.getDisplayDim(ds)->ents[1].getIndex(), t);
    EXPECT_NEAR(sk.getDisplayDim(ds)->value, 2.0, 1e-15);
    EXPECT_EQ(sk.getDisplayDim(gap)->deleted, 1);
}

TEST(sketch, ASolveWithATransformMovesTheWholeSketch) {
    corner_s c;
    mgXform_c up = mgXform_c::rotation({0, 0, 1}, kPi / 2) * mgXform_c::translation({0, 0, 2});
    EXPECT_EQ(c.sk.update(&up), 1);
    EXPECT_NEAR(sgPointHandle(&c.sk, c.p1).getPoint().y(), 1.0, 1e-15);
    EXPECT_NEAR(sgPointHandle(&c.sk, c.p1).getPoint().z(), 2.0, 1e-15);
    sgArcHandle arc(&c.sk, c.arc);
    EXPECT_NEAR(arc.getCenter().y(), 1.5, 1e-15);
    EXPECT_NEAR(arc.getRadius(), 0.5, 1e-15);
    int index = -1;
    EXPECT_EQ(c.sk.pointExists({0, 1, 2}, &index), 1);
    EXPECT_EQ(index, c.p1);
}

// The solver's answer for the whole process: a sketch whose status no one
// set answers it, one whose status was set keeps its own.
TEST(sketch, ProcessSolveStatusAnswersForSketchesWithoutTheirOwn) {
    sgSketch free, held;
    held.setSolveStatus(2);
    const sgPointHandle p(&free, permanentPoint(free, 0, 0, 0));
    struct case_s {
        int process, freeAnswer, heldAnswer;
    } cases[] = {{0, 0, 2}, {1, 1, 2}, {3, 3, 2}};
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.process);
        sg_SolveStatusFrom(c.process);
        int status = -1;
        EXPECT_EQ(free.update(nullptr, &status), c.freeAnswer == 3 ? 0 : 1);
        EXPECT_EQ(status, c.freeAnswer);
        EXPECT_EQ(free.getConstrainedStatus(), c.freeAnswer);
        EXPECT_EQ(p.getConstraintStatus(), c.freeAnswer);
        EXPECT_EQ(held.getConstrainedStatus(), c.heldAnswer);
    }
    sg_SolveStatusFrom(0);
}

// The host's spline refusal counts for each sketch on its own: a sketch
// made after the setting, a copy of a route say, gets its own n - 1
// splines, and a new setting starts every count again.
TEST(sketch, EverySketchMakesItsOwnSplinesBeforeItRefuses) {
    auto splineOf = [](sgSketch& sk, double y) {
        return sk.addSpline({permanentPoint(sk, 0, y, 0), permanentPoint(sk, 1, y + 0.5, 0)});
    };
    struct case_s {
        int setting;
        int madePerSketch;
    } cases[] = {{1, 0}, {2, 1}, {3, 2}, {0, 4}};
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.setting);
        sgSketch before;
        splineOf(before, -1.0);  // counted before the setting: not held against it
        sg_RefuseSplinesFrom(c.setting);
        sgSketch after;
        for (sgSketch* sk : {&before, &after}) {
            int made = 0;
            for (int k = 0; k < 4; ++k) made += splineOf(*sk, k) >= 0 ? 1 : 0;
            EXPECT_EQ(made, c.madePerSketch);
        }
    }
    sg_RefuseSplinesFrom(0);
}
