// Bending a re-used route into place: segments rebuilt as splines, junctions
// moved to where their branches' fittings put them, spline tangency, fixed
// lengths applied again, and tube routes split at their fittings.
#include "app/CAmApp.h"
#include "editing/reuse/reUseDimensions.h"
#include "editing/reuse/reUseRouteAssemblyWrapperCmd.h"
#include "editing/reuse/reUseRouteDragDropCmd.h"
#include "editing/reuse/reUseTubingRouteDragDropCmd.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routeservices/sketchEntityId.h"
#include "routing/RTGraph.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moJunction.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtFixedLengthData.h"
#include "sketch/sgConstraintType.h"
#include "sketch/sgDimension.h"
#include "sketch/sgKeptState.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSplineHandle.h"
#include "sketch/sgSplineRefusal.h"
#include "sketch/suDynamicArray.h"
#include "support/routeFixture.h"
#include "support/routeInvariants.h"
#include "ui/uiModelDoc.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {
class reUseBendTest : public routeFixture {
protected:
    void SetUp() override {
        routeFixture::SetUp();
        openRouteAssembly();
    }
    // A fitting of a new part at the point; with a connection point at cp
    // along dir in the part, or none.
    moFabRouteInLineFittingRef_c* fittingAt(int pointIndex, const mgPoint_c* cp = nullptr,
                                            const mgVector_c& dir = mgVector_c(1, 0, 0)) {
        auto* comp = new moComponent_c(CString(L"Fitting-" + std::to_wstring(pointIndex)),
                                       CString(L"C:\\library\\no such fitting.qmlprt"));
        auto* part = new moModel_c(moModel_c::kindPart);
        moConnectionPoint_c* c = nullptr;
        if (cp) {
            c = new moConnectionPoint_c(CString(L"CP1"), *cp, mgUnitVector_c(dir), 0.012, moRoutePiping);
            part->addConnectionPoint(c);
        }
        comp->setModel(part);
        routeAssembly()->addComponent(comp);
        auto* f = new moFabRouteInLineFittingRef_c(route(), comp, c);
        f->setHandle(new sgPointHandle(sketch(), pointIndex));
        f->setCompPointHandle(new sgPointHandle(sketch(), pointIndex));
        route()->addFitting(f);
        return f;
    }
    mgPoint_c at(int pointIndex) { return sgPointHandle(sketch(), pointIndex).getPoint(); }
    // The live splines with both ends among the points.
    std::vector<sgSplineHandle> splinesBetween(const std::vector<int>& pts) {
        std::vector<sgSplineHandle> out;
        for (int i = 0; i < sketch()->slotCount(sgEntHandle::typeSpline); ++i) {
            sgSplineHandle s(sketch(), i);
            if (!s.isValid()) continue;
            const int a = s.getStartPointHandle().getIndex(), b = s.getEndPointHandle().getIndex();
            if (std::count(pts.begin(), pts.end(), a) && std::count(pts.begin(), pts.end(), b)) out.push_back(s);
        }
        return out;
    }
    void refusedSplinesCase(int allowed, int splines);
    // Runs the spline pass of a plain re-use command with the wrapper. The
    // pass bends its splines in the route sketch put in edit for it, and
    // leaves no sketch in edit behind.
    void rebuild(reUseRouteAssemblyWrapperCmd_c& w) {
        reUseRouteDragDropCmd_c cmd(top(), CString(L"C:\\plant\\Copy.qmlasm"), nullptr);
        cmd.setInvokingCommand(&w);
        EXPECT_EQ(cmd.AddSplinesAndAddDimensionsForRouteSegments(route()), 0);
        EXPECT_EQ(top()->getSketchInProgress(), nullptr);
    }
};

bool parallel(const mgVector_c& a, const mgVector_c& b) {
    return !a.isZero() && !b.isZero() && a.cross(b).length() <= 1e-9 * a.length() * b.length();
}
}  // namespace

// Segments between two fittings: one line stays and is recorded; three
// lines keep their outer lines and get a spline between their inner ends
// that records the middle length; two lines give no spline; and a segment
// whose spline ends cannot be told apart keeps its middle instead of being
// left with a gap. Every spline made leaves its lines tangentially.
TEST_F(reUseBendTest, SegmentsBecomeSplinesBetweenTheirKeptEnds) {
    struct chain_s {
        const char* what;
        std::vector<mgPoint_c> points;
        std::vector<std::pair<int, int>> lines;  // indexes into points
        std::vector<int> fittings;               // indexes into points
        int linesKept;
        int splines;
        double recorded;  // the spline's recorded length
    };
    const double mid = std::sqrt(0.6 * 0.6 + 0.3 * 0.3);
    const chain_s chains[] = {
        {"one line", {{0, 0, 0}, {1, 0, 0}}, {{0, 1}}, {0, 1}, 1, 0, 0.0},
        {"three lines",
         {{0, 1, 0}, {0.2, 1, 0}, {0.8, 1.3, 0}, {1, 1.3, 0}},
         {{0, 1}, {1, 2}, {2, 3}},
         {0, 3},
         2,
         1,
         mid},
        {"two lines", {{0, 2, 0}, {0.5, 2.4, 0}, {1, 2, 0}}, {{0, 1}, {1, 2}}, {0, 2}, 2, 0, 0.0},
        // A loop from a branch point back to it: its spline's ends are one
        // point, so nothing of it may go.
        {"ends not told apart",
         {{0, 3, 0}, {0.5, 3.5, 0}, {1, 3, 0}, {0, 2.6, 0}},
         {{0, 1}, {1, 2}, {2, 0}, {0, 3}},
         {},
         4,
         0,
         0.0},
    };
    std::vector<std::vector<int>> pts, lines;
    std::vector<moFabRouteInLineFittingRef_c*> fittings;
    for (const chain_s& c : chains) {
        pts.emplace_back();
        lines.emplace_back();
        for (const mgPoint_c& p : c.points) pts.back().push_back(point(p.x(), p.y(), p.z()));
        for (auto [a, b] : c.lines)
            lines.back().push_back(line(pts.back()[static_cast<size_t>(a)], pts.back()[static_cast<size_t>(b)]));
        for (int f : c.fittings) fittings.push_back(fittingAt(pts.back()[static_cast<size_t>(f)]));
    }
    // A fitting from outside the route is left as it is.
    fittings.front()->setExternal(1);
    // Lengths before, by segment.
    const RTGraph before(route(), route()->getPropertySketchMap());
    std::vector<std::pair<unsigned, double>> lengths;
    for (const RTGraph::edge_s* e : before.edges()) lengths.emplace_back(e->segmentId, e->length);
    ASSERT_EQ(lengths.size(), 5u);

    reUseRouteAssemblyWrapperCmd_c w(top(), route());
    const int rebuilds = logCount("edit rebuild ");
    // Without a route nothing is recorded.
    {
        reUseRouteDragDropCmd_c none(top(), CString(L"C:\\plant\\Copy.qmlasm"), nullptr);
        none.setInvokingCommand(&w);
        EXPECT_EQ(none.AddSplinesAndAddDimensionsForRouteSegments(nullptr), 0);
        EXPECT_TRUE(w.segmentLengths().empty());
        EXPECT_EQ(logCount("edit rebuild "), rebuilds);
    }
    rebuild(w);
    // The assembly was rebuilt once before the splines were made; the route
    // is back in its own update mode, fittings take their property dialog
    // again, and every fitting of the route but the outside one had its
    // state brought up to date for the bend.
    EXPECT_EQ(logCount("edit rebuild "), rebuilds + 1);
    EXPECT_TRUE(logged("edit rebuild " + toUtf8(top()->GetTitle().str()))) << log().text();
    EXPECT_EQ(route()->getUpdateMode(), 0);
    EXPECT_EQ(route()->getSuppressPropertyDialog(), 0);
    for (size_t i = 0; i < fittings.size(); ++i) {
        const int outside = i == 0;
        EXPECT_EQ(fittings[i]->getStateFlag(), outside ? 0 : 1) << i;
        EXPECT_EQ(fittings[i]->stateUpdateCount(), outside ? 0 : 1) << i;
    }
    for (auto [id, length] : lengths) EXPECT_DOUBLE_EQ(w.segmentLengths().at(id), length) << id;
    for (size_t c = 0; c < std::size(chains); ++c) {
        SCOPED_TRACE(chains[c].what);
        int kept = 0;
        for (int l : lines[c]) kept += sgLineHandle(sketch(), l).isValid();
        EXPECT_EQ(kept, chains[c].linesKept);
        const std::vector<sgSplineHandle> made = splinesBetween(pts[c]);
        ASSERT_EQ(static_cast<int>(made.size()), chains[c].splines);
        if (made.empty()) continue;
        const sgSplineHandle& s = made[0];
        // Between the inner ends of the outer lines, its length recorded.
        EXPECT_EQ(s.getStartPointHandle().getIndex(), pts[c][1]);
        EXPECT_EQ(s.getEndPointHandle().getIndex(), pts[c][2]);
        const entityToGeometryData* record = w.getData(sketchEntityId(s));
        ASSERT_NE(record, nullptr);
        EXPECT_NEAR(record->length, chains[c].recorded, 1e-12);
        // Its curve was computed when it was made, not left for later.
        EXPECT_EQ(sgIsSplineCurveCurrent(s), 1);
        EXPECT_TRUE(parallel(s.getEndTangent(0), at(pts[c][1]) - at(pts[c][0])));
        EXPECT_TRUE(parallel(s.getEndTangent(1), at(pts[c][3]) - at(pts[c][2])));
    }
    EXPECT_EQ(checkRecordedRelations(*sketch()), "");
    // A second pass keeps the first segment lengths.
    const std::map<unsigned, double> first = w.segmentLengths();
    rebuild(w);
    for (auto [id, length] : first) EXPECT_DOUBLE_EQ(w.segmentLengths().at(id), length);
}

// A spline that cannot be made takes no junction and no tangency: without a
// route document the generator is not run and the junction at the
// segment's end keeps its old point.
TEST_F(reUseBendTest, RefusedSplineTakesNoJunction) {
    const int f = point(0, 0, 0), a = point(0.2, 0, 0), b = point(0.8, 0.3, 0), j = point(1, 0.3, 0),
              o1 = point(1, 1, 0), o2 = point(2, 0.3, 0);
    const int first = line(f, a);
    const int middle = line(a, b);
    const int last = line(b, j);
    line(j, o1);
    line(j, o2);
    fittingAt(f);
    moJunction_c* junction = route()->getPropertySketchMap()->insertPermanentJunction(j, CString(L"JP1"));
    junction->addMember(sgPointHandle(sketch(), j), sgEntHandle(sketch(), last, sgEntHandle::typeLine));
    appRouteDocCreator_c* creator = CAmApp::routeDocCreator;
    CAmApp::routeDocCreator = nullptr;
    reUseRouteAssemblyWrapperCmd_c w(top(), route());
    rebuild(w);
    CAmApp::routeDocCreator = creator;
    EXPECT_TRUE(splinesBetween({a, b, j}).empty());
    ASSERT_EQ(junction->getComponentList().size(), 1u);
    EXPECT_EQ(junction->getComponentList()[0]->getEntity().getType(), sgEntHandle::typeLine);
    // The segment keeps its middle: still one piece from the fitting to the
    // junction.
    for (int l : {first, middle, last}) EXPECT_TRUE(sgLineHandle(sketch(), l).isValid()) << l;
    EXPECT_TRUE(at(a).isSame(sgLineHandle(sketch(), middle).getLineStartPoint()));
    EXPECT_TRUE(at(b).isSame(sgLineHandle(sketch(), middle).getLineEndPoint()));
}

// Two segments of three lines between fittings, rebuilt while the sketch
// makes only allowed - 1 splines: a segment whose spline is refused keeps
// its middle line, joined to its outer ones; nothing is lost.
void reUseBendTest::refusedSplinesCase(int allowed, int splines) {
    std::vector<std::vector<int>> pts, lines;
    for (double y : {0.0, 1.0}) {
        pts.push_back({point(0, y, 0), point(0.2, y, 0), point(0.8, y + 0.3, 0), point(1, y + 0.3, 0)});
        const std::vector<int>& p = pts.back();
        lines.push_back({line(p[0], p[1]), line(p[1], p[2]), line(p[2], p[3])});
        fittingAt(p[0]);
        fittingAt(p[3]);
    }
    sg_RefuseSplinesFrom(allowed);
    reUseRouteAssemblyWrapperCmd_c w(top(), route());
    rebuild(w);
    sg_RefuseSplinesFrom(0);
    int made = 0;
    for (size_t k = 0; k < pts.size(); ++k) {
        const std::vector<sgSplineHandle> s = splinesBetween(pts[k]);
        made += static_cast<int>(s.size());
        const sgLineHandle middle(sketch(), lines[k][1]);
        EXPECT_NE(middle.isValid(), !s.empty()) << k;
        EXPECT_TRUE(sgLineHandle(sketch(), lines[k][0]).isValid()) << k;
        EXPECT_TRUE(sgLineHandle(sketch(), lines[k][2]).isValid()) << k;
        if (middle.isValid()) {
            EXPECT_EQ(middle.getStartPointHandle().getIndex(), pts[k][1]);
            EXPECT_EQ(middle.getEndPointHandle().getIndex(), pts[k][2]);
        }
    }
    EXPECT_EQ(made, splines);
    EXPECT_EQ(checkRecordedRelations(*sketch()), "");
}

TEST_F(reUseBendTest, EveryRefusedSplineLeavesItsSegmentWhole) {
    refusedSplinesCase(1, 0);
}

TEST_F(reUseBendTest, ARefusedSecondSplineLeavesOnlyItsSegmentWhole) {
    refusedSplinesCase(2, 1);
}

// With a route document a junction member that stood on a removed line is
// put on the spline's end; the others stay.
TEST_F(reUseBendTest, JunctionOnRemovedLineMovesToTheSpline) {
    const int f = point(0, 0, 0), a = point(0.2, 0, 0), b = point(0.6, 0.3, 0), c = point(0.8, 0.3, 0),
              j = point(1, 0.3, 0), o1 = point(1, 1, 0), o2 = point(2, 0.3, 0);
    line(f, a);
    line(a, b);
    const int inner = line(b, c);
    line(c, j);
    const int stay = line(j, o1);
    line(j, o2);
    fittingAt(f);
    moJunction_c* junction = route()->getPropertySketchMap()->insertPermanentJunction(j, CString(L"JP1"));
    junction->addMember(sgPointHandle(sketch(), j), sgEntHandle(sketch(), inner, sgEntHandle::typeLine));
    junction->addMember(sgPointHandle(sketch(), j), sgEntHandle(sketch(), stay, sgEntHandle::typeLine));
    reUseRouteAssemblyWrapperCmd_c w(top(), route());
    rebuild(w);
    const std::vector<sgSplineHandle> made = splinesBetween({a, j});
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(junction->getComponentList().size(), 2u);
    EXPECT_EQ(junction->getComponentList()[0]->getEntity(), made[0]);
    EXPECT_EQ(junction->getComponentList()[0]->getBranchPointHandle()->getIndex(), j);
    EXPECT_EQ(junction->getComponentList()[1]->getEntity(), sgEntHandle(sketch(), stay, sgEntHandle::typeLine));
}

// Junction placement: branches whose fittings reach out to overlapping
// boxes put the junction at the centre of the boxes' common part, a box
// that would empty it is ignored; branches of one entity leave it where it
// is; without connection points the junction goes to the length-weighted
// position of the fittings, divided by the lengths of those branches alone,
// so that its place does not depend on where the model's origin is (the
// same junction 100 along X lands 100 along X). A branch whose segment the
// fresh graph lacks (the map's segments are held while the sketch changed)
// still counts with the map's ends.
TEST_F(reUseBendTest, AJunctionMovesByItsContributingBranchesWhereverTheOriginIs) {
    struct branch_s {
        mgVector_c dir;
        bool fitting;
        bool connectionPoint;
        int pieces;  // lines from the junction to the branch end
        double length;
    };
    struct case_s {
        const char* what;
        mgPoint_c junction;
        std::vector<branch_s> branches;
        mgPoint_c want;
    };
    const mgVector_c X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
    const case_s cases[] = {
        // Targets at 4 along each axis, boxes reaching 2: common part the
        // point (2, 2, 2); the box of the -X branch would empty it.
        {"boxes",
         {0, 0, 0},
         {{X, true, true, 2, 2}, {Y, true, true, 2, 2}, {Z, true, true, 2, 2}, {X * -1, true, true, 2, 2}},
         {2, 2, 2}},
        {"single entities",
         {10, 0, 0},
         {{X, true, true, 1, 2}, {Y, true, true, 1, 2}, {Z, true, true, 1, 2}},
         {10, 0, 0}},
        // One branch of 2 to a fitting at (1, 0, 0), one of 2 without: the
        // fitting's place, not half of it.
        {"weighted", {1, -2, 0}, {{Y, true, false, 1, 2}, {Y * -1, false, false, 1, 2}}, {1, 0, 0}},
        // The same with the origin 100 further back: 100 further along.
        {"weighted, origin moved", {101, -2, 0}, {{Y, true, false, 1, 2}, {Y * -1, false, false, 1, 2}}, {101, 0, 0}},
        // (21, 0, 0) x 2 over the one fitted branch of 2.
        {"weighted, two unfitted",
         {19, 0, 0},
         {{X, true, false, 1, 2}, {Y, false, false, 1, 2}, {Z, false, false, 1, 2}},
         {21, 0, 0}},
        // Fitted branches of 4 and 6 along X and -X: (54 x 4 + 44 x 6) / 10.
        {"weighted, two fitted", {50, 0, 0}, {{X, true, false, 1, 4}, {X * -1, true, false, 1, 6}}, {48, 0, 0}},
    };
    std::vector<moJunction_c*> junctions;
    for (const case_s& c : cases) {
        const int j = point(c.junction.x(), c.junction.y(), c.junction.z());
        moJunction_c* junction = route()->getPropertySketchMap()->insertPermanentJunction(
            j, CString(L"JP" + std::to_wstring(junctions.size() + 1)));
        for (const branch_s& b : c.branches) {
            int prev = j, first = -1;
            for (int k = 1; k <= b.pieces; ++k) {
                const mgPoint_c p = c.junction + b.dir * (b.length * k / b.pieces);
                const int q = point(p.x(), p.y(), p.z());
                const int l = line(prev, q);
                if (first < 0) first = l;
                prev = q;
            }
            if (b.fitting) {
                const mgPoint_c cp = at(prev);
                fittingAt(prev, b.connectionPoint ? &cp : nullptr, b.dir);
            }
            junction->addMember(sgPointHandle(sketch(), j), sgEntHandle(sketch(), first, sgEntHandle::typeLine));
        }
        junctions.push_back(junction);
    }
    // Junction at (30, 0, 0): a fitted branch of 2 along X that drops out
    // of the route's graph once the map's segments are held, one of 2
    // along Y without a fitting.
    const int j = point(30, 0, 0), bare = line(j, point(30, 2, 0)), far = point(32, 0, 0), fitted = line(j, far);
    fittingAt(far, nullptr, X);
    moJunction_c* held = route()->getPropertySketchMap()->insertPermanentJunction(j, CString(L"JPH"));
    held->addMember(sgPointHandle(sketch(), j), sgEntHandle(sketch(), fitted, sgEntHandle::typeLine));
    held->addMember(sgPointHandle(sketch(), j), sgEntHandle(sketch(), bare, sgEntHandle::typeLine));
    moPropertySketchMap_c::segmentGraphHold_c hold(route()->getPropertySketchMap());
    sgEntHandle(sketch(), fitted, sgEntHandle::typeLine).setTempRatsEnt(1);
    // A wrapper without a route of its own moves nothing.
    reUseRouteAssemblyWrapperCmd_c none(top(), nullptr);
    EXPECT_EQ(none.repositionJunctionPointsAndAddTangents(route()), 0);
    EXPECT_TRUE(at(j).isSame(mgPoint_c(30, 0, 0), 1e-12));
    reUseRouteAssemblyWrapperCmd_c w(top(), route());
    EXPECT_EQ(w.repositionJunctionPointsAndAddTangents(route()), 1);
    EXPECT_TRUE(at(j).isSame(mgPoint_c(32, 0, 0), 1e-9)) << at(j).x() << " " << at(j).y() << " " << at(j).z();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const mgPoint_c got = at(junctions[i]->pointIndex());
        EXPECT_TRUE(got.isSame(cases[i].want, 1e-9))
            << cases[i].what << ": " << got.x() << " " << got.y() << " " << got.z();
    }
}

// Tangency at a spline's ends: the line's direction at the shared point,
// reversed at the spline's end, scaled by the spline's first or last
// fit-point chord; the same handle twice does nothing.
TEST_F(reUseBendTest, TangentsTakeTheLineDirectionScaledByTheEndChord) {
    const int a = point(0, 0, 0), b = point(1, 0, 0), c = point(2, 1, 0), d = point(3, 1, 0);
    sgLineHandle first(sketch(), line(a, b));
    sgSplineHandle leaving(sketch(), spline(b, c, d));
    const int e = point(-2, 3, 0), f = point(-1, 3, 0), g = point(0, 2, 0), h = point(1, 2, 0);
    sgLineHandle second(sketch(), line(g, h));
    sgSplineHandle arriving(sketch(), spline(e, f, g));
    reUseRouteAssemblyWrapperCmd_c w(top(), route());
    EXPECT_EQ(w.addTangentsToEntities(&leaving, &first), nullptr);
    w.addTangentsToEntities(&arriving, &second);
    EXPECT_NEAR((leaving.getEndTangent(0) - mgVector_c(std::sqrt(2.0), 0, 0)).length(), 0.0, 1e-12);
    EXPECT_NEAR((arriving.getEndTangent(1) - mgVector_c(-std::sqrt(2.0), 0, 0)).length(), 0.0, 1e-12);
    EXPECT_GE(sketch()->findConstraint(sgConstraintTangent, &leaving, &first), 0);
    sgSplineHandle alone(sketch(), spline(point(5, 0, 0), point(6, 1, 0), point(7, 0, 0)));
    w.addTangentsToEntities(&alone, &alone);
    EXPECT_EQ(alone.getTanCond(), 0);
}

// Whether two segments arrive at their common point from the same side:
// same side 1, straight through (opposite) 0, at right angles 0; one
// segment with itself is related and aligned; two segments are related
// when a collinear relation joins their entities there.
TEST_F(reUseBendTest, AlignedTangentsCompareArrivalDirections) {
    struct case_s {
        const char* what;
        mgPoint_c other;
        bool collinear;
        int want, related;
    };
    const case_s cases[] = {
        {"same side", {-1, 1, 0}, false, 1, 0},
        {"opposite", {1, 0, 0}, true, 0, 1},
        {"right angle", {0, 1, 0}, false, 0, 0},
    };
    reUseRouteAssemblyWrapperCmd_c w(top(), route());
    std::vector<std::pair<int, int>> lines;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const double y = 10.0 * static_cast<double>(i);
        const int o = point(0, y, 0), a = point(-1, y, 0);
        const mgPoint_c q = cases[i].other + mgVector_c(0, y, 0);
        const int b = point(q.x(), q.y(), q.z());
        route()->getPropertySketchMap()->insertPermanentJunction(o, CString(L"JP" + std::to_wstring(i + 1)));
        const int la = line(a, o), lb = line(o, b);
        if (cases[i].collinear) {
            sgEntHandle ea(sketch(), la, sgEntHandle::typeLine), eb(sketch(), lb, sgEntHandle::typeLine);
            sketch()->addConstraint(sgConstraintCollinear, &ea, &eb);
        }
        lines.emplace_back(la, lb);
    }
    const RTGraph graph(route(), route()->getPropertySketchMap());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const RTGraph::edge_s* ea = graph.getEdgeOfEntity(sgEntHandle::typeLine, lines[i].first);
        const RTGraph::edge_s* eb = graph.getEdgeOfEntity(sgEntHandle::typeLine, lines[i].second);
        ASSERT_TRUE(ea && eb && ea != eb) << cases[i].what;
        int related = 0;
        EXPECT_EQ(w.allignedTangents(ea, eb, related), cases[i].want) << cases[i].what;
        EXPECT_EQ(related, cases[i].related) << cases[i].what;
        related = 0;
        EXPECT_EQ(w.allignedTangents(ea, ea, related), 1) << cases[i].what;
        EXPECT_EQ(related, 1) << cases[i].what;
    }
}

// A spline at a fitting's stub end is made tangent to the stub and its
// curve computed for that tangent. One that then crosses itself loses that
// tangency, gains a defining point at its half length and is made tangent
// again. The two stubs leave one fitting on either side.
TEST_F(reUseBendTest, StubEndSplinesGetTheStubsTangentAndALoopItsMidPoint) {
    const struct {
        const char* what;
        double side;                  // the stub runs from the fitting along x times this
        std::vector<mgPoint_c> rest;  // defining points after the stub's end, for side 1
        size_t points;
    } cases[] = {
        {"plain", 1, {{2, 1, 0}, {3, 1, 0}}, 3},
        {"loop", -1, {{3, 1, 0}, {3, 0, 0}, {1, 1, 0}}, 5},
    };
    const int p = point(0, 0, 0);
    std::vector<std::pair<sgLineHandle, sgSplineHandle>> made;
    for (const auto& c : cases) {
        const int q = point(c.side, 0, 0);
        std::vector<int> defining{q};
        for (const mgPoint_c& r : c.rest) defining.push_back(point(c.side * r.x(), r.y(), r.z()));
        made.emplace_back(sgLineHandle(sketch(), line(p, q)),
                          sgSplineHandle(sketch(), sketch()->addSpline(defining, 0)));
        ASSERT_EQ(made.back().second.isSelfIntersecting(), c.points > defining.size()) << c.what;
    }
    fittingAt(p);
    reUseRouteAssemblyWrapperCmd_c w(top(), route());
    w.addTangentsForfittings(route());
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const auto& [stub, s] = made[i];
        ASSERT_EQ(s.getPoints().size(), cases[i].points);
        if (cases[i].points > cases[i].rest.size() + 1) {
            suDynamicArray<sgPointHandle> now;
            s.getPointList(&now);
            EXPECT_EQ(now[2].getPointType(), 4);
        }
        EXPECT_GE(sketch()->findConstraint(sgConstraintTangent, &s, &stub), 0);
        EXPECT_TRUE(parallel(s.getEndTangent(0), mgVector_c(1, 0, 0)));
        EXPECT_EQ(sgIsSplineCurveCurrent(s), 1);
    }
}

// A spline of another route segment at a stub's far end (a junction) is
// left alone on piping. On an electrical route it is made tangent to the
// stub only when a collinear relation joins the two segments in the
// wrapper's route: the stub's sense, reversed when the spline arrives from
// the stub's own side.
TEST_F(reUseBendTest, AnotherSegmentsSplineAtTheStubEndIsTangentOnlyWhenRelatedOnAnElectricalRoute) {
    const struct {
        const char* what;
        int type;
        bool related;
    } cases[] = {
        {"piping, related", moRoutePiping, true},
        {"electrical, not related", moRouteElectrical, false},
        {"electrical, related", moRouteElectrical, true},
    };
    double z = 0.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        z += 10.0;
        route()->setRouteType(c.type);
        const int p = point(0, 0, z), q = point(1, 0, z);
        route()->getPropertySketchMap()->insertPermanentJunction(q, CString(L"JP" + std::to_wstring(q)));
        const sgLineHandle stub(sketch(), line(p, q));
        // From beyond the stub's end, and from the stub's own side.
        const sgSplineHandle beyond(sketch(), spline(point(3, 1, z), point(2, 1, z), q));
        const sgSplineHandle sameSide(sketch(), spline(point(-1, -1, z), point(0, -0.6, z), q));
        if (c.related)
            for (const sgSplineHandle* s : {&beyond, &sameSide})
                sketch()->addConstraint(sgConstraintCollinear, &stub, s);
        fittingAt(p)->getComponent()->setTransform(mgXform_c::translation(mgVector_c(0, 0, z)));
        reUseRouteAssemblyWrapperCmd_c w(top(), route());
        w.addTangentsForfittings(route());
        const bool tangent = c.type == moRouteElectrical && c.related;
        for (const sgSplineHandle* s : {&beyond, &sameSide})
            EXPECT_EQ(sketch()->findConstraint(sgConstraintTangent, s, &stub) >= 0, tangent);
        if (tangent) {
            EXPECT_TRUE(parallel(beyond.getEndTangent(1), mgVector_c(-1, 0, 0)));
            EXPECT_LT(beyond.getEndTangent(1).x(), 0.0);
            EXPECT_GT(sameSide.getEndTangent(1).x(), 0.0);
            EXPECT_TRUE(parallel(sameSide.getEndTangent(1), mgVector_c(1, 0, 0)));
        }
    }
}

// At a named fitting the collinear relations of the stub line (with other
// lines) and of the fitting's point (with splines) in the route the wrapper
// copies are made again, by index, in the route being worked.
TEST_F(reUseBendTest, TheCopiedRoutesCollinearRelationsAtAFittingAreMadeAgain) {
    moFabricatedRoute_c copied(moRoutePiping);
    copied.setRouteSketch(new sgSketch());
    struct layout_s {
        int p, q, r;
        int stub, next, spline;
    };
    auto build = [](sgSketch* sk) {
        auto pt = [sk](double x, double y) {
            sgPointHandle h;
            const int i = sk->addNewPoint(mgPoint_c(x, y, 0), 1, 0, &h);
            h.makeSelfPermanent();
            return i;
        };
        layout_s l{};
        l.p = pt(0, 0);
        l.q = pt(1, 0);
        l.r = pt(2, 0);
        const int s1 = pt(2.5, 1), s2 = pt(3, 1);
        l.stub = sk->addLine(l.p, l.q, 0);
        l.next = sk->addLine(l.q, l.r, 0);
        l.spline = sk->addSpline({l.r, s1, s2}, 0);
        return l;
    };
    const layout_s there = build(copied.getRouteSketch());
    const layout_s here = build(sketch());
    ASSERT_EQ(there.stub, here.stub);
    ASSERT_EQ(there.spline, here.spline);
    {
        sgSketch* sk = copied.getRouteSketch();
        const sgLineHandle stub(sk, there.stub), next(sk, there.next);
        const sgPointHandle p(sk, there.p);
        const sgSplineHandle s(sk, there.spline);
        ASSERT_GE(sk->addConstraint(sgConstraintCollinear, &stub, &next), 0);
        ASSERT_GE(sk->addConstraint(sgConstraintCollinear, &p, &s), 0);
    }
    const sgLineHandle stub(sketch(), here.stub), next(sketch(), here.next);
    const sgPointHandle p(sketch(), here.p);
    const sgSplineHandle s(sketch(), here.spline);
    ASSERT_LT(sketch()->findConstraint(sgConstraintCollinear, &stub, &next), 0);
    ASSERT_LT(sketch()->findConstraint(sgConstraintCollinear, &p, &s), 0);
    fittingAt(here.p);
    reUseRouteAssemblyWrapperCmd_c w(top(), &copied);
    w.addTangentsForfittings(route());
    EXPECT_GE(sketch()->findConstraint(sgConstraintCollinear, &stub, &next), 0);
    EXPECT_GE(sketch()->findConstraint(sgConstraintCollinear, &p, &s), 0);
}

// A spline's recorded length becomes its driving length dimension, kept
// only when setting fixed lengths is on and the solver leaves the spline
// fully or over defined. Otherwise the dimension is deleted again and each
// spline beside it without a shape point gets one at its parameter middle.
TEST_F(reUseBendTest, SplineLengthDimensionsStayOnlyWhenFixedAndSolved) {
    const struct {
        int allow, status;
        bool kept;
    } cases[] = {{1, 1, true}, {1, 2, true}, {1, 0, false}, {1, 3, false}, {0, 1, false}};
    // The dimensions are made in the route sketch of the route assembly
    // being edited.
    top()->setEditTargetModel(routeAssembly());
    for (size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        SCOPED_TRACE(k);
        const double y = 2.0 * static_cast<double>(k);
        const int a = point(0, y, 0), b = point(1, y, 0), d = point(2, y, 0);
        sgSplineHandle recorded(sketch(), sketch()->addSpline({a, point(0.5, y + 0.2, 0), b}, 0));
        sgSplineHandle beside(sketch(), sketch()->addSpline({b, d}, 0));
        recorded.makeSelfPermanent();
        beside.makeSelfPermanent();
        reUseRouteAssemblyWrapperCmd_c w(top(), route());
        w.setAllowSettingFixedLengths(c.allow);
        w.setdataForEntity(sketchEntityId(recorded), 1.1, {});
        sketch()->setSolveStatus(c.status);
        EXPECT_EQ(w.repositionJunctionPointsAndAddTangents(route()), 1);
        std::vector<int> dims;
        sketch()->getDisplayDims(recorded, &dims);
        int live = 0;
        for (int i : dims) {
            const sgDimension_s* dim = sketch()->getDisplayDim(i);
            if (!dim || dim->deleted) continue;
            ++live;
            EXPECT_EQ(dim->kind, sgDimension_s::length);
            EXPECT_EQ(dim->driving, 1);
            EXPECT_DOUBLE_EQ(dim->value, 1.1);
        }
        EXPECT_EQ(live, c.kept ? 1 : 0);
        EXPECT_EQ(beside.getPoints().size(), c.kept ? 2u : 3u);
        EXPECT_EQ(recorded.getPoints().size(), 3u);
    }
    sketch()->setSolveStatus(0);
}

// Fixed lengths applied again: a segment takes the first record whose
// length is within 1e-8 of its own; one further off takes none but is
// fixed at its length; one that holds a record keeps it (its mark), even
// where another record would match; with setting fixed lengths off every
// segment ends unfixed without a record. Each line's entry of a segment
// follows, so none keeps an old fixed length.
TEST_F(reUseBendTest, FixedLengthRecordsMatchWithin1e8) {
    const struct {
        double half;  // each of the segment's two lines
        int held, kept;
    } cases[] = {{1.0, -1, 7}, {1.5, -1, -1}, {1.0, 8, 8}};
    std::vector<moBaseRouteProperty_c*> props, seconds;
    for (size_t k = 0; k < std::size(cases); ++k) {
        const double y = static_cast<double>(k), half = cases[k].half;
        const int a = point(0, y, 0), b = point(half, y, 0), d = point(2 * half, y, 0);
        props.push_back(lineProperty(line(a, b), 11 + static_cast<int>(k), 0.05, 0.1));
        seconds.push_back(lineProperty(line(b, d), 11 + static_cast<int>(k), 0.05, 0.1));
        props.back()->setFixedLengthRecordId(cases[k].held);
        // The second line's entry holds the segment's old fixed length.
        seconds.back()->setFixedLength(0.75, 1);
    }
    route()->addFixedLengthData(new rtFixedLengthData_c(2.0 + 5e-9, 7, 0));
    route()->addFixedLengthData(new rtFixedLengthData_c(3.0 + 2e-8, 8, 0));
    reUseRouteAssemblyWrapperCmd_c w(top(), route());
    w.setAllowSettingFixedLengths(1);
    w.repositionJunctionPointsAndAddTangents(route());
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(props[k]->fixedLengthRecordId(), cases[k].kept);
        EXPECT_EQ(props[k]->isFixedLengthOn(), 1);
        EXPECT_NEAR(props[k]->fixedLength(), 2.0 * cases[k].half, 1e-12);
        // Every entry of the segment answers the same fixed length, so the
        // rebuild's check finds none of them missing.
        EXPECT_EQ(seconds[k]->fixedLength(), props[k]->fixedLength());
        EXPECT_EQ(seconds[k]->isFixedLengthOn(), 1);
        EXPECT_EQ(seconds[k]->fixedLengthRecordId(), cases[k].kept);
    }
    w.setAllowSettingFixedLengths(0);
    w.repositionJunctionPointsAndAddTangents(route());
    for (const auto& list : {props, seconds})
        for (moBaseRouteProperty_c* p : list) {
            EXPECT_EQ(p->isFixedLengthOn(), 0);
            EXPECT_EQ(p->fixedLengthRecordId(), -1);
        }
}

// A segment of one line is never left fixed: it keeps the length found but
// not the flag or record, and without the repositioning's leave only an
// electrical one takes that length. An edge without length takes its
// record's.
TEST_F(reUseBendTest, OneLineSegmentsEndUnfixedAndAnEdgeWithoutLengthTakesItsRecords) {
    const struct {
        const char* what;
        int allow;
        int routeType;  // -1: the route's own
        double length;  // of each line
        int lines;
        int held;
        double fixedLength;
        int fixedOn, record;
    } cases[] = {{"one line", 1, -1, 1.2, 1, -1, 1.2, 0, -1},
                 {"one electrical line", 1, moRouteElectrical, 1.2, 1, -1, 1.2, 0, -1},
                 {"one line, not allowed", 0, -1, 1.2, 1, -1, 0.75, 0, -1},
                 {"one electrical line, not allowed", 0, moRouteElectrical, 1.2, 1, -1, 1.2, 0, -1},
                 {"two lines without length", 1, -1, 0.0, 2, 9, 4.0, 1, 9}};
    for (int allow : {0, 1}) {
        SCOPED_TRACE(allow);
        SetUp();
        route()->addFixedLengthData(new rtFixedLengthData_c(4.0, 9, 0));
        std::vector<std::pair<size_t, moBaseRouteProperty_c*>> props;
        for (size_t k = 0; k < std::size(cases); ++k) {
            const auto& c = cases[k];
            if (c.allow != allow) continue;
            const double y = 2.0 * static_cast<double>(k);
            int from = point(0, y, 0);
            for (int i = 0; i < c.lines; ++i) {
                const int to = point(c.length * (i + 1), y, 0);
                moBaseRouteProperty_c* p = lineProperty(line(from, to), 31 + static_cast<int>(k), 0.05, 0.1);
                if (c.routeType >= 0) p->setRouteType(c.routeType);
                p->setFixedLengthRecordId(c.held);
                p->setFixedLength(0.75, 1);
                if (i == 0) props.emplace_back(k, p);
                from = to;
            }
        }
        reUseRouteAssemblyWrapperCmd_c w(top(), route());
        w.setAllowSettingFixedLengths(allow);
        w.repositionJunctionPointsAndAddTangents(route());
        for (const auto& [k, p] : props) {
            SCOPED_TRACE(cases[k].what);
            EXPECT_NEAR(p->fixedLength(), cases[k].fixedLength, 1e-12);
            EXPECT_EQ(p->isFixedLengthOn(), cases[k].fixedOn);
            EXPECT_EQ(p->fixedLengthRecordId(), cases[k].record);
        }
        TearDown();
    }
}

// Tube routes are split at their fittings: an edge of three lines is never
// split and records its lines with a fitting at one end; a stub whose free
// end no other entity uses is recorded, not split; one whose free end
// another line uses is split in the middle, the line staying the stub at
// its fitting (its fitting at either end); a line between two fittings is
// split at the end the start fitting's orientation names, the new line
// being the piece there, its parallel and collinear relations to lines it
// shares no end with moving to the new line.
TEST_F(reUseBendTest, TubeRoutesSplitAtFittingsAsOneTable) {
    reUseRouteAssemblyWrapperCmd_c w(top(), route());
    reUseTubingRouteDragDropCmd_c cmd(top(), CString(L"C:\\plant\\Copy.qmlasm"), nullptr);
    cmd.setInvokingCommand(&w);
    // Three lines between two fittings.
    const int t0 = point(0, 0, 0), t1 = point(0.2, 0, 0), t2 = point(0.8, 0, 0), t3 = point(1, 0, 0);
    const int l1 = line(t0, t1), l2 = line(t1, t2), l3 = line(t2, t3);
    fittingAt(t0);
    fittingAt(t3);
    // A stub from a fitting to a free end.
    const int s0 = point(0, 1, 0), s1 = point(0.3, 1, 0);
    const int stub = line(s0, s1);
    fittingAt(s0);
    // Stubs whose free end another line uses: from the free end to the
    // fitting, and from the fitting to the free end.
    const int f0 = point(0, 6, 0), f1 = point(0.4, 6, 0), g0 = point(0, 7, 0), g1 = point(0.4, 7, 0);
    const int toFitting = line(f0, f1), fromFitting = line(g0, g1);
    const int beforeF = line(point(-1, 6, 0), f0), afterG = line(g1, point(1, 7, 0));
    fittingAt(f1);
    fittingAt(g0);
    // Two lines between fittings, one oriented to its end, one to its start;
    // each parallel to a guide line away from it.
    const int guide = line(point(0, 5, 0), point(1, 5, 0));
    int between[2], ends[2][2];
    for (int k = 0; k < 2; ++k) {
        const double y = 2.0 + k;
        const int a = point(0, y, 0), b = point(1, y, 0);
        ends[k][0] = a;
        ends[k][1] = b;
        between[k] = line(a, b);
        fittingAt(a)->setOrientation(k == 0 ? 1 : 0);
        fittingAt(b);
        sgEntHandle la(sketch(), between[k], sgEntHandle::typeLine), lg(sketch(), guide, sgEntHandle::typeLine);
        sketch()->addConstraint(sgConstraintParallel, &la, &lg);
    }
    const int linesBefore = sketch()->count(sgEntHandle::typeLine);
    EXPECT_EQ(cmd.AddSplitsAndAddDimensionsForRouteSegments(route()), 0);
    EXPECT_EQ(sketch()->count(sgEntHandle::typeLine), linesBefore + 4);
    auto recorded = [&](int l) { return w.entitySegments().count(sketchEntityId(sgLineHandle(sketch(), l))) == 1; };
    EXPECT_TRUE(recorded(l1));
    EXPECT_FALSE(recorded(l2));
    EXPECT_TRUE(recorded(l3));
    EXPECT_TRUE(recorded(stub));
    EXPECT_TRUE(sgLineHandle(sketch(), l2).isValid());
    // The stubs keep their fittings, from (0.2, y) on; the new lines reach
    // the free ends.
    const struct {
        int stub, fitting, free, other;
        double y;
    } stubs[] = {{toFitting, f1, f0, beforeF, 6.0}, {fromFitting, g0, g1, afterG, 7.0}};
    for (const auto& c : stubs) {
        SCOPED_TRACE(c.y);
        sgLineHandle kept(sketch(), c.stub);
        EXPECT_TRUE(recorded(c.stub));
        EXPECT_NEAR(kept.getLength(), 0.2, 1e-12);
        EXPECT_TRUE(kept.getStartPointHandle().getIndex() == c.fitting ||
                    kept.getEndPointHandle().getIndex() == c.fitting);
        const mgPoint_c middle(0.2, c.y, 0);
        EXPECT_TRUE(kept.getStartPoint().distance(middle) < 1e-12 || kept.getEndPoint().distance(middle) < 1e-12);
        EXPECT_EQ(logCount("route segment single split line " + std::to_string(c.stub) + " at point " +
                           std::to_string(c.free) + " "),
                  1);
        suDynamicArray<sgEntHandle> atFree;
        ASSERT_EQ(sgPointHandle(sketch(), c.free).getEntitiesUsingPoint(-1, 8, nullptr, &atFree), 2);
        for (const sgEntHandle& e : atFree) {
            if (e.getIndex() == c.other) continue;
            const sgLineHandle made(sketch(), e.getIndex());
            EXPECT_GT(e.getIndex(), c.other);
            EXPECT_NEAR(made.getLength(), 0.2, 1e-12);
            EXPECT_TRUE(made.getStartPoint().distance(middle) < 1e-12 || made.getEndPoint().distance(middle) < 1e-12);
        }
    }
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        sgLineHandle kept(sketch(), between[k]);
        EXPECT_NEAR(kept.getLength(), 0.5, 1e-12);
        EXPECT_TRUE(recorded(between[k]));
        // Oriented to its end: split at b, the line keeps a; else the other way.
        const int splitAt = ends[k][k == 0 ? 1 : 0], keptEnd = ends[k][k == 0 ? 0 : 1];
        EXPECT_TRUE(kept.getStartPointHandle().getIndex() == keptEnd || kept.getEndPointHandle().getIndex() == keptEnd);
        EXPECT_EQ(logCount("route segment split line " + std::to_string(between[k]) + " at point " +
                           std::to_string(splitAt) + " "),
                  1);
        sgEntHandle lg(sketch(), guide, sgEntHandle::typeLine);
        EXPECT_LT(sketch()->findConstraint(sgConstraintParallel, &kept, &lg), 0);
    }
    // The new lines carry the parallel relations.
    int moved = 0;
    for (int i = 0; i < sketch()->relationCount(); ++i) {
        const sgRelation_s* r = sketch()->getRelation(i);
        moved += !r->deleted && r->kind == sgConstraintParallel ? 1 : 0;
    }
    EXPECT_EQ(moved, 2);
    // The other two operations' edges.
    EXPECT_EQ(cmd.AddMinimalConstraintsAndSetDrivingState(nullptr), 0);
    suObArray none;
    EXPECT_EQ(cmd.AddMinimalConstraintsAndSetDrivingState(&none), 1);
    const int u0 = point(0, 9, 0), u1 = point(1, 9, 0);
    sgLineHandle free(sketch(), line(u0, u1));
    EXPECT_EQ(cmd.SplitSegment(route(), sgPointHandle(sketch(), u0), sgPointHandle(sketch(), u1), &free), nullptr);
}

// SplitSegment cuts a line at a fitting: between two fittings at the end
// its first fitting's orientation names, at a fitting's loose end only when
// another line goes on from there; a loose end nothing else uses is no place
// to cut. The new line reaches the cut end; the line keeps the other.
TEST_F(reUseBendTest, SplitSegmentCutsWhereTheFittingsSay) {
    reUseRouteAssemblyWrapperCmd_c w(top(), route());
    reUseTubingRouteDragDropCmd_c cmd(top(), CString(L"C:\\plant\\Copy.qmlasm"), nullptr);
    cmd.setInvokingCommand(&w);
    const struct {
        const char* what;
        bool firstFitting, secondFitting;
        int orientation;  // of the first fitting
        bool goesOn;      // another line at the second point
        int cutAt;        // 0 first point, 1 second, -1 no cut
    } cases[] = {
        {"two fittings, oriented to the end", true, true, 1, false, 1},
        {"two fittings, oriented to the start", true, true, 0, false, 0},
        {"one fitting, a line goes on from the loose end", true, false, 0, true, 1},
        {"one fitting, a free loose end", true, false, 0, false, -1},
    };
    double y = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        y += 1;
        const int ends[2] = {point(0, y, 0), point(1, y, 0)};
        sgLineHandle seg(sketch(), line(ends[0], ends[1]));
        if (c.goesOn) line(ends[1], point(2, y, 0));
        if (c.firstFitting) fittingAt(ends[0])->setOrientation(c.orientation);
        if (c.secondFitting) fittingAt(ends[1]);
        std::unique_ptr<sgLineHandle> made(
            cmd.SplitSegment(route(), sgPointHandle(sketch(), ends[0]), sgPointHandle(sketch(), ends[1]), &seg));
        if (c.cutAt < 0) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ASSERT_NE(made, nullptr);
        ASSERT_TRUE(made->isValid());
        auto touches = [](const sgLineHandle& l, int p) {
            return l.getStartPointHandle().getIndex() == p || l.getEndPointHandle().getIndex() == p;
        };
        EXPECT_TRUE(touches(*made, ends[c.cutAt]));
        EXPECT_TRUE(touches(sgLineHandle(sketch(), seg.getIndex()), ends[1 - c.cutAt]));
        EXPECT_FALSE(touches(sgLineHandle(sketch(), seg.getIndex()), ends[c.cutAt]));
    }
}

// A single split is recorded in the property map: the piece cut from a stub
// carries the stub's route values as a property of its own, so it stays on
// the route segment; the stub keeps its property.
TEST_F(reUseBendTest, ASingleSplitGivesTheNewPieceItsRouteProperty) {
    reUseRouteAssemblyWrapperCmd_c w(top(), route());
    reUseTubingRouteDragDropCmd_c cmd(top(), CString(L"C:\\plant\\Copy.qmlasm"), nullptr);
    cmd.setInvokingCommand(&w);
    const int f0 = point(0, 6, 0), f1 = point(0.4, 6, 0);
    const int stub = line(f0, f1), other = line(f1, point(1, 6, 0));
    fittingAt(f0);
    moBaseRouteProperty_c* own = lineProperty(stub, 7, 0.00635, 0.02);
    moPropertySketchMap_c* map = route()->getPropertySketchMap();
    const int linesBefore = sketch()->count(sgEntHandle::typeLine);
    EXPECT_EQ(cmd.AddSplitsAndAddDimensionsForRouteSegments(route()), 0);
    ASSERT_EQ(sketch()->count(sgEntHandle::typeLine), linesBefore + 1);
    const sgEntHandle kept(sketch(), stub, sgEntHandle::typeLine);
    EXPECT_EQ(map->getProperty(&kept), own);
    suDynamicArray<sgEntHandle> atFree;
    sgPointHandle(sketch(), f1).getEntitiesUsingPoint(-1, 8, nullptr, &atFree);
    int pieces = 0;
    for (const sgEntHandle& e : atFree) {
        if (e.getIndex() == stub || e.getIndex() == other) continue;
        ++pieces;
        const moBaseRouteProperty_c* got = map->getProperty(&e);
        ASSERT_NE(got, nullptr) << "the new piece has a route property of its own";
        EXPECT_NE(got, own);
        EXPECT_EQ(got->diameter(), 0.00635);
        EXPECT_EQ(got->bendRadius(), 0.02);
        EXPECT_EQ(got->routeSegmentId(), own->routeSegmentId());
    }
    EXPECT_EQ(pieces, 1);
}

// A fitting set driving lets go of the relations that held its route: those
// of every curve that meets its point, whatever its kind, and of the point;
// a tube end where more than two curves meet frees their far ends too. Where
// a curve runs on to another fitting, the two fittings hold it and nothing
// is let go.
TEST_F(reUseBendTest, ADrivingFittingLetsGoOfTheRelationsOfEveryCurveAtItsPoint) {
    enum { none, pipe, tube };
    const struct {
        const char* what;
        int end;
        // Curves from the fitting's point: lines along +x, +y, -x, then a
        // spline towards -y when set.
        int lines;
        bool spline;
        bool farFitting;  // the first curve (the spline when there is one) ends at another fitting
        bool curvesFreed, pointFreed, farEndsFreed;
    } cases[] = {
        {"a tube end where three lines meet", tube, 3, false, false, true, true, true},
        {"a tube end where two lines meet", tube, 2, false, false, true, true, false},
        {"a pipe end where three lines meet", pipe, 3, false, false, true, true, false},
        {"no connection point where three lines meet", none, 3, false, false, true, true, false},
        {"a tube end where two lines and a spline meet", tube, 2, true, false, true, true, true},
        {"a line on to another fitting", tube, 2, false, true, false, false, false},
        {"a spline on to another fitting", tube, 1, true, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        reUseTubingRouteDragDropCmd_c cmd(top(), CString(L"C:\\plant\\Copy.qmlasm"), nullptr);
        const int p = point(0, 4, 0);
        const mgPoint_c cpAt(0, 0, 0);
        moFabRouteInLineFittingRef_c* f = fittingAt(p, c.end == none ? nullptr : &cpAt);
        if (c.end == tube) f->getConnectionPoint()->setRouteType(moRouteTubing);
        std::vector<sgEntHandle> curves, farEnds;
        const mgPoint_c lineEnds[] = {{1, 4, 0}, {0, 5, 0}, {-1, 4, 0}};
        if (c.spline) {
            const int q = point(0, 3, 0);
            curves.emplace_back(sketch(), spline(p, point(0.1, 3.5, 0), q), sgEntHandle::typeSpline);
            farEnds.emplace_back(sketch(), q, sgEntHandle::typePoint);
        }
        for (int i = 0; i < c.lines; ++i) {
            const int q = point(lineEnds[i].x(), lineEnds[i].y(), lineEnds[i].z());
            curves.emplace_back(sketch(), line(p, q), sgEntHandle::typeLine);
            farEnds.emplace_back(sketch(), q, sgEntHandle::typePoint);
        }
        if (c.farFitting) fittingAt(farEnds.front().getIndex());
        // Each curve and point is tied to an axis away from the route.
        const sgEntHandle axis(sketch(), line(point(5, 0, 0), point(5, 1, 0), 1), sgEntHandle::typeLine);
        const sgEntHandle at(sketch(), p, sgEntHandle::typePoint);
        std::vector<sgEntHandle> tied = curves;
        tied.push_back(at);
        tied.insert(tied.end(), farEnds.begin(), farEnds.end());
        for (const sgEntHandle& e : tied) ASSERT_GT(sketch()->addConstraint(sgConstraintCoincident, &e, &axis), 0);
        auto stillTied = [&](const sgEntHandle& e) {
            return sketch()->findConstraint(sgConstraintCoincident, &e, &axis) >= 0;
        };

        suObArray fittings;
        fittings.Add(f);
        EXPECT_EQ(cmd.AddMinimalConstraintsAndSetDrivingState(&fittings), 1);
        EXPECT_EQ(f->isDriving(), 1);
        EXPECT_EQ(f->getStateFlag(), 1);
        EXPECT_EQ(f->stateUpdateCount(), 1);
        EXPECT_EQ(f->minimalConstraintCount(), 1);
        for (const sgEntHandle& e : curves) {
            EXPECT_EQ(stillTied(e), !c.curvesFreed) << "curve " << e.getIndex() << " of kind " << e.getType();
            EXPECT_EQ(sketch()->isMarked(e), 0);
        }
        EXPECT_EQ(stillTied(at), !c.pointFreed);
        for (const sgEntHandle& e : farEnds) EXPECT_EQ(stillTied(e), !c.farEndsFreed) << "far end " << e.getIndex();
        TearDown();
    }
}

// The stubs at a fitting get their lengths as dimensions, whatever kind
// of curve they are: a stub whose ends meet takes its curve's length, one
// of no length at all gets none. A curve that runs between two fittings is
// placed by them: the dimensions between its own ends no longer drive, and
// it gets no new one.
TEST_F(reUseBendTest, StubsAtAFittingGetTheirLengthsAndACurveBetweenFittingsIsLeftToThem) {
    const struct {
        const char* what;
        // 0 a line to a free end, 1 a curve back to where it starts, 2 a line
        // of no length, 3 a curve to another fitting
        int kind;
        bool dimensioned;
        bool relaxed;
    } cases[] = {{"a straight stub", 0, true, false},
                 {"a stub whose ends meet", 1, true, false},
                 {"a stub of no length", 2, false, false},
                 {"a curve between two fittings", 3, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // The dimensions are made in the route sketch, edited in its assembly.
        top()->setEditTargetModel(routeAssembly());
        reUseRouteAssemblyWrapperCmd_c w(top(), route());
        reUseTubingRouteDragDropCmd_c cmd(top(), CString(L"C:\\plant\\Copy.qmlasm"), nullptr);
        cmd.setInvokingCommand(&w);
        const int p = point(1, 2, 0);
        fittingAt(p);
        sgEntHandle stub;
        int ownDim = -1;
        switch (c.kind) {
        case 0: stub = sgEntHandle(sketch(), line(p, point(1.3, 2, 0)), sgEntHandle::typeLine); break;
        case 1:
            stub = sgEntHandle(sketch(), spline(p, point(1.2, 2.1, 0), point(1, 2, 0)), sgEntHandle::typeSpline);
            break;
        case 2: stub = sgEntHandle(sketch(), line(p, point(1, 2, 0)), sgEntHandle::typeLine); break;
        default: {
            const int q = point(2, 2, 0);
            fittingAt(q);
            stub = sgEntHandle(sketch(), spline(p, point(1.5, 2.2, 0), q), sgEntHandle::typeSpline);
            const sgPointHandle a(sketch(), p), b(sketch(), q);
            ownDim = sketch()->addDisplayDim(sgDimension_s::distance, &a, &b, 1.0, 1, mgPoint_c(1.5, 2, 0));
            ASSERT_GE(ownDim, 0);
        }
        }
        const double expected = c.kind == 1 ? entityCurveLength(&stub) : c.kind == 0 ? 0.3 : 0.0;
        if (c.kind == 1) { ASSERT_GT(expected, 0.0); }
        const int dimsBefore = sketch()->displayDimCount();
        EXPECT_EQ(cmd.AddSplitsAndAddDimensionsForRouteSegments(route()), 0);
        std::vector<double> onStub;
        for (int i = dimsBefore; i < sketch()->displayDimCount(); ++i) {
            const sgDimension_s* d = sketch()->getDisplayDim(i);
            if (d && !d->deleted && d->entCount == 1 && d->ents[0] == stub) onStub.push_back(d->value);
        }
        if (c.dimensioned) {
            ASSERT_EQ(onStub.size(), 1u);
            EXPECT_NEAR(onStub[0], expected, 1e-12);
        } else {
            EXPECT_TRUE(onStub.empty());
        }
        if (ownDim >= 0) { EXPECT_EQ(sketch()->getDisplayDim(ownDim)->driving, c.relaxed ? 0 : 1); }
        TearDown();
    }
}

// A stub held parallel or collinear to another line is dimensioned by its
// span to that line as well as by its own length.
TEST_F(reUseBendTest, ARelatedStubIsHeldByItsSpanToTheRelatedLineAndItsLength) {
    const struct {
        const char* what;
        int relation;
        std::vector<double> dims;
    } cases[] = {{"parallel", sgConstraintParallel, {0.3, 2.0}}, {"collinear", sgConstraintCollinear, {0.3, 2.0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        top()->setEditTargetModel(routeAssembly());
        reUseRouteAssemblyWrapperCmd_c w(top(), route());
        reUseTubingRouteDragDropCmd_c cmd(top(), CString(L"C:\\plant\\Copy.qmlasm"), nullptr);
        cmd.setInvokingCommand(&w);
        const int p = point(1, 2, 0);
        fittingAt(p);
        const sgEntHandle stub(sketch(), line(p, point(1.3, 2, 0)), sgEntHandle::typeLine);
        const sgEntHandle related(sketch(), line(point(3, 2, 0), point(3.4, 2, 0)), sgEntHandle::typeLine);
        ASSERT_EQ(sketch()->addConstraint(c.relation, &stub, &related), 1);
        const int dimsBefore = sketch()->displayDimCount();
        EXPECT_EQ(cmd.AddSplitsAndAddDimensionsForRouteSegments(route()), 0);
        std::vector<double> made;
        for (int i = dimsBefore; i < sketch()->displayDimCount(); ++i)
            if (const sgDimension_s* d = sketch()->getDisplayDim(i); d && !d->deleted) made.push_back(d->value);
        std::sort(made.begin(), made.end());
        ASSERT_EQ(made.size(), c.dims.size()) << ::testing::PrintToString(made);
        for (size_t i = 0; i < made.size(); ++i) EXPECT_NEAR(made[i], c.dims[i], 1e-12) << i;
        TearDown();
    }
}

// After the splits the route is brought up to date once: the property map
// lets go of what the sketch no longer holds, and fittings added from then
// on take their properties without asking (the suppression is on again,
// whatever it was before).
TEST_F(reUseBendTest, TheSplitsLeaveThePropertyMapUpToDateAndThePropertyPageSuppressed) {
    reUseRouteAssemblyWrapperCmd_c w(top(), route());
    reUseTubingRouteDragDropCmd_c cmd(top(), CString(L"C:\\plant\\Copy.qmlasm"), nullptr);
    cmd.setInvokingCommand(&w);
    const int f0 = point(0, 6, 0), f1 = point(0.4, 6, 0);
    lineProperty(line(f0, f1), 7, 0.00635, 0.02);
    lineProperty(line(f1, point(1, 6, 0)), 7, 0.00635, 0.02);
    fittingAt(f0);
    const int gone = line(point(0, 8, 0), point(1, 8, 0));
    lineProperty(gone, 8, 0.00635, 0.02);
    const sgEntHandle goneLine(sketch(), gone, sgEntHandle::typeLine);
    ASSERT_EQ(sketch()->deleteEntity(goneLine), 1);
    moPropertySketchMap_c* map = route()->getPropertySketchMap();
    route()->setSuppressPropertyDialog(0);
    const int updates = map->updateCount();
    EXPECT_EQ(cmd.AddSplitsAndAddDimensionsForRouteSegments(route()), 0);
    EXPECT_EQ(map->updateCount(), updates + 1);
    EXPECT_EQ(map->getPropertyFromSegID(8), nullptr);
    EXPECT_NE(map->getPropertyFromSegID(7), nullptr);
    EXPECT_EQ(route()->getSuppressPropertyDialog(), 1);
}

// Bending starts from the assemblies as the top shows them: the route
// assembly being edited and every assembly above it are brought up to date
// (their configurations rebuilt) under the edited assembly's update flag,
// which is down again afterwards. The sketch is solved on a solver built
// from it as it is then, and again after the junctions, dimensions and
// tangencies changed it; the last one stays kept.
TEST_F(reUseBendTest, BendingUpdatesTheAssembliesAboveAndSolvesOnAFreshSolver) {
    const int j = point(0, 0, 0), e = point(1, 0, 0);
    line(j, e);
    fittingAt(e);
    top()->setEditTargetModel(routeAssembly());
    moModel_c* models[] = {routeAssembly(), top()->getModel()};
    for (moModel_c* m : models) m->configurationMgr()->setNeedsRebuildAll(m, 0, 0, 0);
    const int builds = sketch()->persistentSolverBuilds();

    reUseRouteAssemblyWrapperCmd_c w(top(), route());
    EXPECT_EQ(w.repositionJunctionPointsAndAddTangents(route()), 1);

    for (moModel_c* m : models) {
        EXPECT_EQ(m->configurationMgr()->needsRebuildAll(), 0);
        EXPECT_EQ(m->forcedUpdates(), 1);
        EXPECT_EQ(m->forcedUpdatesUnderFlag(), 1);
    }
    EXPECT_EQ(routeAssembly()->getUpdateFlag(), 0);
    EXPECT_EQ(sketch()->isPersistentSolving(), 1);
    EXPECT_EQ(sketch()->hasPersistentSolver(), 1);
    EXPECT_EQ(sketch()->persistentSolverBuilds() - builds, 2);
}
