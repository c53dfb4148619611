// Fittings dropped where splines meet, and parts with only a reference
// axis dropped on route lines.
#include "editing/routingXmlRulesDisplaycmd.h"
#include "inline/inlineFixture.h"
#include "model/documentWriter.h"
#include "model/mo3DProfileFeature.h"
#include "resources/stringTable.h"
#include "routing/moFabRouteInLineSplitFittingRef.h"
#include "routing/moFabRouteMatedInlineFittingRef.h"
#include "sketch/sgSplitRecord.h"
#include "ui/uiCommandManager.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoStack.h"

#include <algorithm>
#include <cmath>

namespace {
// How many of the lines hold the point between their ends.
int linesThrough(const mgPoint_c& p, const std::vector<sgEntHandle>& lines) {
    int on = 0;
    for (const sgEntHandle& e : lines) {
        const sgLineHandle l(e);
        const mgVector_c d = (l.getEndPoint() - l.getStartPoint()).normalised();
        const mgVector_c w = p - l.getStartPoint();
        const double along = w.dot(d);
        if ((w - d * along).length() < 1e-9 && along > 0 && along < l.getLength()) ++on;
    }
    return on;
}
// Distance from p to the polyline through the points.
double polylineDistance(const mgPoint_c& p, const std::vector<mgPoint_c>& pts) {
    double best = 1e300;
    for (size_t i = 1; i < pts.size(); ++i) {
        const mgVector_c d = pts[i] - pts[i - 1];
        const double l2 = d.lengthSquared();
        const double t = l2 > 0 ? std::clamp((p - pts[i - 1]).dot(d) / l2, 0.0, 1.0) : 0.0;
        best = std::min(best, (pts[i - 1] + d * t).distance(p));
    }
    return best;
}
}  // namespace

TEST_F(inlineFixture, ValveWhereTwoSplinesMeetGetsStraightCollinearEnds) {
    openRoute();
    const int P = point(0, 0, 0);
    spline(point(-1, 0.3, 0), point(-0.5, 0.1, 0), P);
    spline(P, point(0.5, -0.1, 0), point(1, -0.3, 0));
    ASSERT_EQ(drop("V1", libraryPart("valves/gate valve NPS 2 class 150 RF.qmlprt"), 0, 0, 0), 1) << lastWhy;

    // Both splines were split a pipe diameter beyond the valve's connection
    // points (0.089 + 0.0603 from the point); the pieces at the valve are lines.
    std::vector<sgEntHandle> at = segmentsAt(0, 0, 0);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[0].getType(), sgEntHandle::typeLine);
    EXPECT_EQ(at[1].getType(), sgEntHandle::typeLine);
    EXPECT_EQ(sketch->count(3), 2);
    EXPECT_TRUE(relationBetween(sgConstraintCollinear, at[0], at[1]));
    // The route's feature was told before each split, of the spline split.
    if (mo3DProfileFeature_c* feature = mo3DProfileFeature_c::cast(sketch)) {
        EXPECT_EQ(feature->modificationPreNotifications(), 2);
        EXPECT_EQ(feature->lastPreNotifiedKind(), 1);
        EXPECT_EQ(feature->lastPreNotifiedEntity() % 3, sgEntHandle::typeSpline - 1);
    } else {
        ADD_FAILURE() << "the route sketch is no profile feature";
    }
    for (const sgEntHandle& e : at) {
        sgLineHandle l(e);
        EXPECT_NEAR(l.getLength(), 0.089 + 0.0603, 2e-3);
        // The far end joins the rest of the spline smoothly.
        const sgPointHandle far = l.getOtherEndPointHandle(sgPointHandle(sketch, P));
        suDynamicArray<sgEntHandle> there;
        far.getEntitiesUsingPoint(-1, 1, nullptr, &there);
        ASSERT_EQ(there.count(), 2);
        EXPECT_TRUE(relationBetween(sgConstraintTangent, there[0], there[1]));
    }
    ASSERT_EQ(fittingCount(), 1);
    EXPECT_TRUE(sgPointHandle(*fitting()->getHandle()).isSame(sgPointHandle(sketch, P)));
    // The valve's connection points lie on the lines at its point: each
    // line runs along the valve's axis to the spline it now ends.
    moComponent_c* v = comp("V1");
    ASSERT_NE(v, nullptr);
    for (moConnectionPoint_c* c : v->getModel(0)->getConnectionPoints())
        EXPECT_EQ(linesThrough(v->getTransform().transform(c->getPoint()), at), 1) << toUtf8(c->getName().str());
}

// The splines are split at their points nearest the places a pipe diameter
// beyond the valve's connection points, which lie off the curved splines:
// the split is handed the projection, a point of the curve, not the place.
TEST_F(inlineFixture, TheSplinesAreSplitAtTheirPointsNearestThePlacesBeyondTheValve) {
    openRoute();
    const int P = point(0, 0, 0);
    const int first = spline(point(-1, 0.3, 0), point(-0.5, 0.1, 0), P);
    const int second = spline(P, point(0.5, -0.1, 0), point(1, -0.3, 0));
    // The curves as drawn, finely: the split changes the splines.
    std::vector<std::vector<mgPoint_c>> curves;
    for (int s : {first, second}) curves.push_back(sgSplineHandle(sketch, s).tesselateByParams(0.0, 1.0, 200000));
    ASSERT_EQ(drop("V1", libraryPart("valves/gate valve NPS 2 class 150 RF.qmlprt"), 0, 0, 0), 1) << lastWhy;
    mgPoint_c asked;
    ASSERT_EQ(sgLastSplitAskedAt(*sketch, &asked), 1);
    // The places beyond the connection points, as the valve stands.
    moComponent_c* v = comp("V1");
    ASSERT_NE(v, nullptr);
    const double diameter = route->getPipeDiameter(0);
    double offCurve = 0.0, nearestGap = 1e300;
    for (moConnectionPoint_c* c : v->getModel(0)->getConnectionPoints()) {
        const mgPoint_c x =
            v->getTransform().transform(c->getPoint() + mgVector_c(c->getDirection()).normalised() * diameter);
        const double off = std::min(polylineDistance(x, curves[0]), polylineDistance(x, curves[1]));
        offCurve = std::max(offCurve, off);
        // How much nearer x the curve comes than the point asked.
        nearestGap = std::min(nearestGap, asked.distance(x) - off);
    }
    ASSERT_GT(offCurve, 1e-4) << "the places lie on the curves: nothing to project";
    EXPECT_LT(std::min(polylineDistance(asked, curves[0]), polylineDistance(asked, curves[1])), 1e-9);
    EXPECT_LT(nearestGap, 1e-9);
}

// A spline too short to be split beyond the valve is still straightened,
// but its far end, which a route line shares, stays where it is: only a
// split's own point is moved onto the valve's axis.
TEST_F(inlineFixture, AStraightenedPieceKeepsAFarEndItShares) {
    openRoute();
    const int P = point(0, 0, 0), F = point(0.1, -0.03, 0);
    spline(point(-1, 0.3, 0), point(-0.5, 0.1, 0), P);
    spline(P, point(0.05, 0.01, 0), F);
    const int onward = line(F, point(1, -0.3, 0));
    ASSERT_EQ(drop("V1", libraryPart("valves/gate valve NPS 2 class 150 RF.qmlprt"), 0, 0, 0), 1) << lastWhy;
    const sgPointHandle far(sketch, F);
    EXPECT_TRUE(far.getPoint().isSame(mgPoint_c(0.1, -0.03, 0), 1e-12));
    const sgLineHandle l(sketch, onward);
    ASSERT_TRUE(l.isValid());
    EXPECT_TRUE(l.getStartPointHandle().isSame(far));
}

// The relations of the splines go with the pieces they tie: one at the
// valve's point moves onto the straight line that replaces the piece there,
// one at a spline's far end stays on the spline piece that keeps that end.
TEST_F(inlineFixture, StraightenedPiecesTakeTheirRelationsAndTheFarEndsKeepTheirs) {
    openRoute();
    const int P = point(0, 0, 0), F1 = point(-1, 0.3, 0), F2 = point(1, -0.3, 0);
    const sgSplineHandle a(sketch, spline(F1, point(-0.5, 0.1, 0), P));
    const sgSplineHandle b(sketch, spline(P, point(0.5, -0.1, 0), F2));
    const sgLineHandle la(sketch, line(point(-1.5, 0.3, 0), F1)), lb(sketch, line(F2, point(1.5, -0.3, 0)));
    ASSERT_TRUE(sketch->addConstraint(sgConstraintTangent, &la, &a));
    ASSERT_TRUE(sketch->addConstraint(sgConstraintTangent, &b, &lb));
    ASSERT_TRUE(sketch->addConstraint(sgConstraintTangent, &a, &b));
    ASSERT_EQ(drop("V1", libraryPart("valves/gate valve NPS 2 class 150 RF.qmlprt"), 0, 0, 0), 1) << lastWhy;

    std::vector<sgEntHandle> at = segmentsAt(0, 0, 0);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_TRUE(relationBetween(sgConstraintTangent, at[0], at[1]));
    for (const sgLineHandle& far : {la, lb}) {
        std::vector<int> rels;
        sketch->getConstraints(far, &rels);
        ASSERT_EQ(rels.size(), 1u);
        const sgRelation_s* r = sketch->getRelation(rels[0]);
        const sgEntHandle& other =
            r->ents[0].getIndex() == far.getIndex() && r->ents[0].getType() == 1 ? r->ents[1] : r->ents[0];
        EXPECT_EQ(other.getType(), sgEntHandle::typeSpline);
        // The spline it is tangent to still meets it.
        const sgSegmentHandle s(other);
        const sgPointHandle shared =
            far.getIndex() == la.getIndex() ? sgPointHandle(sketch, F1) : sgPointHandle(sketch, F2);
        EXPECT_TRUE(s.getStartPointHandle().isSame(shared) || s.getEndPointHandle().isSame(shared));
    }
}

TEST_F(inlineFixture, AxisOnlyPartSplitsTheLineItIsDroppedOn) {
    openRoute();
    const int run = line(point(0, 0, 0), point(1, 0, 0));
    ASSERT_EQ(drop("OP1", libraryPart("inline/orifice plate NPS 2 class 150.qmlprt"), 0.5, 0, 0), 1) << lastWhy;
    // The drop point went; the line is split there and its pieces are no
    // longer tied to each other.
    std::vector<sgEntHandle> at = segmentsAt(0.5, 0, 0, sgEntHandle::typeLine);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(sketch->count(0), 3);
    EXPECT_FALSE(relationBetween(sgConstraintTangent, at[0], at[1]));
    EXPECT_TRUE(sgLineHandle(sketch, run).isValid());
    ASSERT_EQ(fittingCount(), 1);
    ASSERT_TRUE(fitting()->IsKindOf(RUNTIME_CLASS(moFabRouteInLineSplitFittingRef_c)));
    EXPECT_FALSE(fitting()->IsKindOf(RUNTIME_CLASS(moFabRouteInLineMiddleFittingRef_c)));
    auto* split = static_cast<moFabRouteInLineSplitFittingRef_c*>(fitting());
    ASSERT_TRUE(split->getHandle() && split->getHandle()->isValid());
    EXPECT_NEAR(sgPointHandle(*split->getHandle()).getPoint().distance(mgPoint_c(0.5, 0, 0)), 0, 1e-12);
    EXPECT_EQ(split->getComponent(), comp("OP1"));
    EXPECT_EQ(split->getRoutePoint(), comp("OP1")->getModel(0)->getRoutePoints().front());
    EXPECT_EQ(logCount("page not opened 52600 qmlroutingdve") + logCount("page opened 52600 qmlroutingdve"), 1);
}

TEST_F(inlineFixture, SplitFittingWhileTheRulesDisplayRunsLeavesThePageToIt) {
    openRoute();
    line(point(0, 0, 0), point(1, 0, 0));
    auto* rules = new routingXmlRulesDisplaycmd(top);
    ASSERT_TRUE(rules->run());
    ASSERT_EQ(drop("OP1", libraryPart("inline/orifice plate NPS 2 class 150.qmlprt"), 0.5, 0, 0), 1) << lastWhy;
    EXPECT_EQ(logCount("page not opened 52600") + logCount("page opened 52600"), 0);
    EXPECT_EQ(rules->getFollowUpCommand(), 31576);
    EXPECT_EQ(rules->getDroppedReference(), comp("OP1"));
    rules->done();
}

TEST_F(inlineFixture, AxisOnlyPartWithoutOneRoutePointIsAMiddleFitting) {
    openRoute();
    line(point(0, 0, 0), point(1, 0, 0));
    writeFile(L"C:\\plant\\band.qmlprt",
              R"({"type":"part","referenceAxes":[{"name":"Axis1","start":[0,0,0],"end":[0,0,0.01]}]})");
    ASSERT_EQ(drop("B1", L"C:\\plant\\band.qmlprt", 0.5, 0, 0), 1) << lastWhy;
    EXPECT_EQ(sketch->count(1), 1);
    ASSERT_EQ(fittingCount(), 1);
    EXPECT_TRUE(fitting()->IsKindOf(RUNTIME_CLASS(moFabRouteInLineMiddleFittingRef_c)));
    EXPECT_NEAR(sgPointHandle(*fitting()->getHandle()).getPoint().distance(mgPoint_c(0.5, 0, 0)), 0, 1e-12);
}

TEST_F(inlineFixture, SplitFittingOnAPointOfTwoLinesKeepsEveryPiece) {
    openRoute();
    const int a = line(point(0, 0, 0), point(1, 0, 0));
    const int b = line(point(0.5, -0.5, 0), point(0.5, 0.5, 0));
    const int dropPoint = point(0.5, 0, 0);
    sgPointHandle P(sketch, dropPoint);
    sgLineHandle la(sketch, a), lb(sketch, b);
    sketch->addConstraint(sgConstraintCoincident, &P, &la);
    sketch->addConstraint(sgConstraintCoincident, &P, &lb);
    std::unique_ptr<moModel_c> plate = partModel(libraryPart("inline/orifice plate NPS 2 class 150.qmlprt"));
    moReference_c* ref = nullptr;
    mgXform_c at;
    at.setTranslation(mgVector_c(0.5, 0, 0));
    ASSERT_EQ(doc->dropInLineFitting(plate.get(), nullptr, CString(L"OP1"), P, at, &ref), 0);
    // Both lines split at the point; the four pieces meet at one point, on
    // which the fitting stands.
    EXPECT_EQ(sketch->count(1), 4);
    ASSERT_EQ(fittingCount(), 1);
    const sgEntHandle* h = fitting()->getHandle();
    ASSERT_TRUE(h && h->isValid());
    const sgPointHandle Q(*h);
    EXPECT_NEAR(Q.getPoint().distance(mgPoint_c(0.5, 0, 0)), 0, 1e-12);
    int meeting = 0;
    for (sgLineHandle l = sketch->lineBegin(); l != sketch->lineEnd(); sketch->nextHandle(l))
        meeting += l.getStartPoint().distance(Q.getPoint()) < 1e-12 || l.getEndPoint().distance(Q.getPoint()) < 1e-12;
    EXPECT_EQ(meeting, 4);
}

// A drop point tied to a line it does not lie on: the split finds no point
// at the drop position. The drop is refused and nothing is changed.
TEST_F(inlineFixture, SplitWithoutAPointAtTheSplitPositionIsRefused) {
    openRoute();
    const int a = line(point(0, 0, 0), point(1, 0, 0));
    const int dropPoint = point(0.5, 0.2, 0);
    sgPointHandle P(sketch, dropPoint);
    sgLineHandle la(sketch, a);
    sketch->addConstraint(sgConstraintCoincident, &P, &la);
    const std::string before = sketchText();
    const size_t components = routeAsm->getComponents().size();
    const int undoSteps = top->getUndoStack()->size();
    std::unique_ptr<moModel_c> plate = partModel(libraryPart("inline/orifice plate NPS 2 class 150.qmlprt"));
    moReference_c* ref = nullptr;
    mgXform_c at;
    at.setTranslation(mgVector_c(0.5, 0.2, 0));
    EXPECT_EQ(doc->dropInLineFitting(plate.get(), nullptr, CString(L"OP1"), P, at, &ref), 23373);
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(sketchText(), before);
    EXPECT_EQ(fittingCount(), 0);
    EXPECT_EQ(routeAsm->getComponents().size(), components);
    EXPECT_EQ(top->getUndoStack()->size(), undoSteps);
    EXPECT_EQ(logCount("page opened 52600 qmlroutingdve"), 0);
    EXPECT_TRUE(logged("message box 23373 style 0x30 answered 1: " + toUtf8(ut_LoadString(23373).str())));
}

// A reference of which no chain component can be made: the split and
// middle step touches nothing, neither the drop point nor the line it lies
// on, and makes no fitting.
TEST_F(inlineFixture, SplitOrMiddleFittingWithoutAChainChangesNothing) {
    openRoute();
    const int a = line(point(0, 0, 0), point(1, 0, 0));
    const int dropPoint = point(0.5, 0, 0);
    sgPointHandle P(sketch, dropPoint);
    sgLineHandle la(sketch, a);
    sketch->addConstraint(sgConstraintCoincident, &P, &la);
    const std::string before = sketchText();
    for (int routePoints : {1, 0}) {
        SCOPED_TRACE(routePoints);
        EXPECT_EQ(doc->dropSplitOrMiddleFitting(nullptr, routePoints, nullptr, P, top, doc->getMoFabricatedRoute()), 1);
        EXPECT_EQ(sketchText(), before);
        EXPECT_EQ(fittingCount(), 0);
    }
}

TEST_F(inlineFixture, MatedFittingNeedsItsFirstArgumentAndAComponent) {
    openRoute();
    writeFile(L"C:\\plant\\clamp.qmlprt", R"({"type":"part"})");
    std::unique_ptr<moModel_c> clamp = partModel(L"C:\\plant\\clamp.qmlprt");
    moReference_c* ref = nullptr;
    ASSERT_EQ(
        top->getSelectionMan()->insertComponent(clamp.get(), nullptr, 0, CString(L"C1"), 0, &ref, 0, 0, 0, 0, 0, 0), 0);
    int any = 0;
    doc->createMatedInlineFittingRef(nullptr, nullptr, nullptr, ref);
    doc->createMatedInlineFittingRef(&any, nullptr, nullptr, nullptr);
    EXPECT_EQ(fittingCount(), 0);
    doc->createMatedInlineFittingRef(&any, nullptr, nullptr, ref);
    ASSERT_EQ(fittingCount(), 1);
    EXPECT_TRUE(fitting()->IsKindOf(RUNTIME_CLASS(moFabRouteMatedInlineFittingRef)));
    EXPECT_EQ(fitting()->getComponent(), ref);
    EXPECT_EQ(logCount("page not opened 52600") + logCount("page opened 52600"), 1);
}

TEST_F(inlineFixture, TeeWhereASplineRunAndBranchMeetTiesRunLinesCollinearAndBranchSquare) {
    openRoute();
    const int P = point(0, 0, 0);
    spline(point(-1, 0, 0), point(-0.5, 0.02, 0), P);
    spline(P, point(0.5, 0.02, 0), point(1, 0, 0));
    spline(P, point(0.02, 0.5, 0), point(0, 1, 0));
    std::unique_ptr<moModel_c> tee = partModel(libraryPart("tees/equal tee NPS 2 BW.qmlprt"));
    moReference_c* ref = nullptr;
    ASSERT_EQ(doc->dropInLineFitting(tee.get(), nullptr, CString(L"T1"), sgPointHandle(sketch, P), mgXform_c(), &ref),
              0);
    std::vector<sgEntHandle> at = segmentsAt(0, 0, 0);
    ASSERT_EQ(at.size(), 3u);
    sgEntHandle run[2], branch;
    int runs = 0;
    for (const sgEntHandle& e : at) {
        ASSERT_EQ(e.getType(), sgEntHandle::typeLine);
        const sgLineHandle l(e);
        const mgVector_c d = l.getEndPoint() - l.getStartPoint();
        if (std::fabs(d.normalised().dot(mgVector_c(1, 0, 0))) > 0.9) run[runs++ % 2] = e;
        else branch = e;
    }
    ASSERT_EQ(runs, 2);
    EXPECT_TRUE(relationBetween(sgConstraintCollinear, run[0], run[1]));
    EXPECT_TRUE(relationBetween(sgConstraintPerpendicular, run[0], branch));
    EXPECT_TRUE(relationBetween(sgConstraintPerpendicular, run[1], branch));
    // Each of the tee's connection points lies on its line.
    for (moConnectionPoint_c* c : tee->getConnectionPoints())
        EXPECT_EQ(linesThrough(c->getPoint(), at), 1) << toUtf8(c->getName().str());
}

// Saved and opened again, a split fitting still splits the route at its
// point and a middle fitting still sits in its segment's middle: read back
// as plain fittings they lost the segments they sit on.
TEST_F(inlineFixture, SplitAndMiddleFittingsAreTheSameKindsWhenReopened) {
    openRoute();
    line(point(0, 0, 0), point(1, 0, 0));
    writeFile(L"C:\\plant\\band.qmlprt",
              R"({"type":"part","referenceAxes":[{"name":"Axis1","start":[0,0,0],"end":[0,0,0.01]}]})");
    ASSERT_EQ(drop("OP1", libraryPart("inline/orifice plate NPS 2 class 150.qmlprt"), 0.5, 0, 0), 1) << lastWhy;
    ASSERT_EQ(drop("B1", L"C:\\plant\\band.qmlprt", 0.25, 0, 0), 1) << lastWhy;
    ASSERT_EQ(fittingCount(), 2);

    docData_s saved;
    saved.type = 2;
    saved.model = routeAsm;
    std::string why;
    ASSERT_TRUE(saveDocumentFile(L"C:\\plant\\Route1 copy.qmlasm", saved, &why)) << why;
    docData_s read;
    ASSERT_TRUE(loadDocumentFile(L"C:\\plant\\Route1 copy.qmlasm", &read, &why)) << why;
    std::unique_ptr<moModel_c> again(read.model);
    ASSERT_TRUE(isRouteAssembly(again.get()));
    moFabricatedRoute_c* r = static_cast<moRouteAssembly_c*>(again.get())->getRoute();
    ASSERT_EQ(r->getSkConArray().GetSize(), 2);
    for (int i = 0; i < 2; ++i) {
        auto* was = fitting(i);
        auto* now = static_cast<moFabRouteInLineFittingRef_c*>(r->getSkConArray().GetAt(i));
        const std::string name = toUtf8(was->getComponent()->name().str());
        EXPECT_EQ(toUtf8(now->getComponent()->name().str()), name);
        EXPECT_EQ(now->IsKindOf(RUNTIME_CLASS(moFabRouteInLineMiddleFittingRef_c)),
                  was->IsKindOf(RUNTIME_CLASS(moFabRouteInLineMiddleFittingRef_c)))
            << name;
        ASSERT_TRUE(now->IsKindOf(RUNTIME_CLASS(moFabRouteInLineSplitFittingRef_c))) << name;
        EXPECT_EQ(static_cast<moFabRouteInLineSplitFittingRef_c*>(now)->getSegments(),
                  static_cast<moFabRouteInLineSplitFittingRef_c*>(was)->getSegments())
            << name;
        EXPECT_EQ(now->getHandle()->getIndex(), was->getHandle()->getIndex()) << name;
    }
}

namespace {
// A part of connection points given by place and direction, as dropped
// with no turn.
std::unique_ptr<moModel_c> fittingModel(const std::vector<std::pair<mgPoint_c, mgUnitVector_c>>& cps) {
    auto model = std::make_unique<moModel_c>();
    int n = 0;
    for (const auto& [at, dir] : cps)
        model->addConnectionPoint(
            new moConnectionPoint_c(CString(L"CPoint" + std::to_wstring(++n)), at, dir, 0.0603, moRoutePiping));
    return model;
}
// The external line a parallel relation of the segment ties it to; an
// invalid handle when it has none.
sgLineHandle parallelAxisOf(sgSketch* sk, const sgEntHandle& seg, int* stopsFlipping) {
    for (int i = 0; i < sk->relationCount(); ++i) {
        const sgRelation_s* r = sk->getRelation(i);
        if (r->deleted || r->kind != sgConstraintParallel || !r->uses(seg)) continue;
        for (int k = 0; k < r->entCount; ++k)
            if (r->ents[k].getType() == sgEntHandle::typeLine && r->ents[k].isExternal()) {
                *stopsFlipping = r->stopRoutingFlipping;
                return sgLineHandle(r->ents[k]);
            }
    }
    return sgLineHandle(sk, -1);
}
}  // namespace

// A 45 degree lateral where a spline run and a spline branch meet: each
// line meets an angled pair and is kept parallel to the axis of its own
// connection point, marked so that solving does not flip the route; the
// pairs after that one are not looked at, so whether the run lines are
// tied collinear depends on which of them meets its partner before the
// branch. The branch spline leaves at 45 degrees to the run, along which
// the run's connection point also lies within the matching cone: each
// spline still takes the connection point it leaves along, not the first
// one within the cone.
TEST_F(inlineFixture, ALateralsLinesStayParallelToTheirOwnConnectionPointsAxes) {
    const double s = std::sqrt(0.5);
    struct row_s {
        const char* order;  // l: run to the left, r: run to the right, b: branch; as drawn
        bool runsCollinear;
    };
    for (const row_s& row : {row_s{"lrb", true}, row_s{"lbr", true}, row_s{"blr", false}}) {
        SCOPED_TRACE(row.order);
        openRoute();
        const int P = point(0, 0, 0);
        for (const char* c = row.order; *c; ++c) {
            if (*c == 'l') spline(point(-1, 0.02, 0), point(-0.5, 0.01, 0), P);
            if (*c == 'r') spline(P, point(0.5, 0.01, 0), point(1, 0.02, 0));
            if (*c == 'b') spline(P, point(0.35, 0.35, 0), point(0.7, 0.7, 0));
        }
        // Run in, run out, branch: the order of a lateral's connection points.
        std::unique_ptr<moModel_c> lateral = fittingModel({{mgPoint_c(-0.1, 0, 0), mgUnitVector_c(-1, 0, 0)},
                                                           {mgPoint_c(0.1, 0, 0), mgUnitVector_c(1, 0, 0)},
                                                           {mgPoint_c(0.1 * s, 0.1 * s, 0), mgUnitVector_c(s, s, 0)}});
        ASSERT_EQ(
            doc->adjustSketchAtDroppedFitting(sgPointHandle(sketch, P), lateral.get(), mgXform_c(), nullptr, route), 1);
        std::vector<sgEntHandle> at = segmentsAt(0, 0, 0);
        ASSERT_EQ(at.size(), 3u);
        // Which spline each line was cut from: the far end of the piece left
        // of it, at the line's other end.
        const mgPoint_c farEnds[] = {mgPoint_c(-1, 0.02, 0), mgPoint_c(1, 0.02, 0), mgPoint_c(0.7, 0.7, 0)};
        sgEntHandle cutFrom[3];
        for (const sgEntHandle& e : at) {
            ASSERT_EQ(e.getType(), sgEntHandle::typeLine);
            const sgPointHandle far = sgLineHandle(e).getOtherEndPointHandle(sgPointHandle(sketch, P));
            suDynamicArray<sgEntHandle> there;
            far.getEntitiesUsingPoint(sgEntHandle::typeSpline, 1, nullptr, &there);
            ASSERT_EQ(there.count(), 1);
            const sgPointHandle rest = sgSplineHandle(there[0]).getOtherEndPointHandle(far);
            for (int k = 0; k < 3; ++k)
                if (rest.getPoint().isSame(farEnds[k], 1e-9)) cutFrom[k] = e;
        }
        const sgEntHandle run[2] = {cutFrom[0], cutFrom[1]}, branch = cutFrom[2];
        for (const sgEntHandle& e : cutFrom) ASSERT_TRUE(e.isValid());
        // Each line leaves along the connection point of its own spline.
        for (int k = 0; k < 3; ++k) {
            const sgLineHandle l(cutFrom[k]);
            const mgPoint_c far = l.getOtherEndPointHandle(sgPointHandle(sketch, P)).getPoint();
            const mgVector_c leaves = (far - mgPoint_c(0, 0, 0)).normalised();
            EXPECT_NEAR(leaves.dot(mgVector_c(lateral->getConnectionPoints()[static_cast<size_t>(k)]->getDirection())),
                        1.0, 1e-9)
                << k;
        }
        // Each line runs along its own connection point: the branch is tied
        // to none of the run lines as if it were one of them.
        EXPECT_FALSE(relationBetween(sgConstraintCollinear, branch, run[0]));
        EXPECT_FALSE(relationBetween(sgConstraintCollinear, branch, run[1]));
        EXPECT_EQ(relationBetween(sgConstraintCollinear, run[0], run[1]) != 0, row.runsCollinear);
        for (const sgEntHandle& e : at) {
            int stops = 0;
            const sgLineHandle axis = parallelAxisOf(sketch, e, &stops);
            ASSERT_TRUE(axis.isValid());
            EXPECT_EQ(stops, 1);
            const sgLineHandle l(e);
            const mgVector_c along = (l.getEndPoint() - l.getStartPoint()).normalised();
            const mgVector_c axisDir = (axis.getEndPoint() - axis.getStartPoint()).normalised();
            EXPECT_NEAR(std::fabs(along.dot(axisDir)), 1.0, 1e-9);
            // The axis starts at the connection point the line leaves from.
            EXPECT_NEAR(axis.getStartPoint().distance(mgPoint_c(0, 0, 0)), 0.1, 1e-12);
        }
        // No pair met after an angled one: nothing ties a run line square.
        for (const sgEntHandle& e : at) EXPECT_EQ(relations(sgConstraintPerpendicular, e), 0);
    }
}

// A connection point faces along a spline when the cosine between them is
// greater than 0.7: a spline along +x is split for a connection point a
// hair inside that cone, and left whole at its edge and beyond.
TEST_F(inlineFixture, ASplineIsSplitOnlyForAConnectionPointInsideTheMatchingCone) {
    struct row_s {
        const char* name;
        double x;  // of the connection point's direction in the xy plane
        bool split;
    };
    const double edge = 0.7;
    for (const row_s& row : {row_s{"45 degrees", std::sqrt(0.5), true}, row_s{"just inside", edge + 1e-9, true},
                             row_s{"at the edge", edge, false}, row_s{"just outside", edge - 1e-9, false},
                             row_s{"50 degrees", std::cos(50.0 * M_PI / 180.0), false}}) {
        SCOPED_TRACE(row.name);
        openRoute();
        const int P = point(0, 0, 0);
        const int run = spline(P, point(0.5, 0, 0), point(1, 0, 0));
        const mgUnitVector_c dir(row.x, std::sqrt(1.0 - row.x * row.x), 0);
        if (row.x == edge) {
            // The cosine the drop works out is the edge itself, not a hair off.
            const mgVector_c c(dir), d = sgSplineHandle(sketch, run).getTangentAtLoc(mgPoint_c(0, 0, 0));
            ASSERT_EQ(c.dot(d) / std::sqrt(c.lengthSquared() * d.lengthSquared()), edge);
        }
        std::unique_ptr<moModel_c> part = fittingModel({{mgPoint_c(0, 0, 0), dir}});
        EXPECT_EQ(doc->adjustSketchAtDroppedFitting(sgPointHandle(sketch, P), part.get(), mgXform_c(), nullptr, route),
                  row.split ? 1 : 0);
        std::vector<sgEntHandle> at = segmentsAt(0, 0, 0);
        ASSERT_EQ(at.size(), 1u);
        EXPECT_EQ(at[0].getType(), row.split ? sgEntHandle::typeLine : sgEntHandle::typeSpline);
        EXPECT_EQ(sketch->count(sgEntHandle::typeSpline), 1);
    }
}

// The far end of the first segment at the valve is a junction of three
// segments: they get no tangency, and the next segment at the valve is
// still looked at, its far end made tangent to the spline it meets.
TEST_F(inlineFixture, AFarEndSharedByThreeSegmentsIsLeftAndTheNextSegmentStillGetsItsTangency) {
    openRoute();
    const int P = point(0, 0, 0), J = point(-0.2, 0, 0);
    const int stub = line(P, J);
    const int up = line(J, point(-0.2, 0.5, 0)), down = line(J, point(-0.2, -0.5, 0));
    spline(P, point(0.5, -0.1, 0), point(1, -0.3, 0));
    std::unique_ptr<moModel_c> valve = fittingModel(
        {{mgPoint_c(-0.1, 0, 0), mgUnitVector_c(-1, 0, 0)}, {mgPoint_c(0.1, 0, 0), mgUnitVector_c(1, 0, 0)}});
    ASSERT_EQ(doc->adjustSketchAtDroppedFitting(sgPointHandle(sketch, P), valve.get(), mgXform_c(), nullptr, route), 1);
    const sgLineHandle s(sketch, stub), u(sketch, up), d(sketch, down);
    for (const sgLineHandle& a : {s, u, d})
        for (const sgLineHandle& b : {s, u, d}) EXPECT_FALSE(relationBetween(sgConstraintTangent, a, b));
    // The straightened piece of the spline meets the rest of it smoothly.
    std::vector<sgEntHandle> at = segmentsAt(0, 0, 0);
    ASSERT_EQ(at.size(), 2u);
    const sgEntHandle& piece = at[0].getIndex() == stub && at[0].getType() == sgEntHandle::typeLine ? at[1] : at[0];
    ASSERT_EQ(piece.getType(), sgEntHandle::typeLine);
    const sgPointHandle far = sgLineHandle(piece).getOtherEndPointHandle(sgPointHandle(sketch, P));
    suDynamicArray<sgEntHandle> there;
    far.getEntitiesUsingPoint(-1, 1, nullptr, &there);
    ASSERT_EQ(there.count(), 2);
    EXPECT_TRUE(relationBetween(sgConstraintTangent, there[0], there[1]));
    // The line and the straightened piece leave along the valve's axis.
    EXPECT_TRUE(relationBetween(sgConstraintCollinear, at[0], at[1]));
}
