#include "app/hostClipDelete.h"
#include "app/messageBox.h"
#include "app/uiEnvironment.h"
#include "editing/uoRouteFixedLengthManipulator.h"
#include "model/moCompRefAxis.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routedoc/uiRouteFab.h"
#include "routing/StdCableData.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moBranchPointRef.h"
#include "routing/moDiscreteWire.h"
#include "routing/moFabRouteMatedInlineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moJunction.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtFixedLengthData.h"
#include "sketch/sgDimension.h"
#include "sketch/sgKeptState.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSketchSnapshot.h"
#include "support/routeFixture.h"
#include "ui/asmRoutingClipCompDelUndoObject.h"
#include "ui/uiRedoList.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelSketchPoint.h"
#include "ui/uoSelSketchSegment.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// A harness route: clamps whose axes the route sketch holds as external
// lines, short clip lines tied to them, splines arriving at the clip lines.
class harnessEditingTest : public routeFixture {
protected:
    void SetUp() override {
        routeFixture::SetUp();
        openRouteAssembly(moRouteElectrical);
        doc = std::make_unique<uiRouteFab_c>(route(), top());
        top()->setActiveRoute(doc.get());
        top()->setEditTargetModel(routeAssembly());
        routeAssembly()->configurationMgr()->addConfiguration(CString(L"Default"));
        routeAssembly()->configurationMgr()->setConfigFlags(CString(L"Default"),
                                                            moConfigurationMgr_c::kFlagFlattenedRoute);
    }
    void TearDown() override {
        messageBoxResponder_c::get().clear();
        doc->deleteFixedLengthManipulators(-1);
        top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        top()->setActiveRoute(nullptr);
        doc.reset();
        axes.clear();
        routeFixture::TearDown();
    }
    // A clamp component of the route assembly with its axis from a to b,
    // brought into the route sketch; the external line's index.
    int clamp(const std::wstring& name, const mgPoint_c& a, const mgPoint_c& b, moComponent_c** out = nullptr) {
        auto* comp = new moComponent_c(CString(name), CString(L"clamp.qmlprt"));
        auto* part = new moModel_c(moModel_c::kindPart);
        part->setCustomProperty(CString(L"ComponentType"), CString(L"Clip"));
        comp->setModel(part);
        routeAssembly()->addComponent(comp);
        axes.push_back(std::make_unique<moCompRefAxis_c>(CString(L"Axis1"), a, b, comp));
        sgEntHandle ext;
        axes.back()->addExternalEntity(sketch(), mgXform_c(), &ext);
        if (out) *out = comp;
        return ext.getIndex();
    }
    // A clip line along a clamp axis, tied to it by the relation kind.
    int clipLine(int from, int to, int externalLine, int kind = sgConstraintCollinear) {
        int l = line(from, to);
        sgLineHandle h(sketch(), l), e(sketch(), externalLine);
        sketch()->addConstraint(kind, &h, &e);
        return l;
    }
    int spline3(const mgPoint_c& a, const mgPoint_c& m, int endPoint) {
        return sketch()->addSpline({point(a.x(), a.y(), a.z()), point(m.x(), m.y(), m.z()), endPoint});
    }
    void selectSegment(const sgEntHandle& e) { top()->getSelectionMan()->submit(new uoSelSketchSegment_c(e), 1, 0); }
    void selectPoint(int p) {
        top()->getSelectionMan()->submit(new uoSelSketchPoint_c(sgPointHandle(sketch(), p)), 1, 0);
    }
    int routeLines() {
        int n = 0;
        for (sgLineHandle l = sketch()->lineBegin(); l != sketch()->lineEnd(); sketch()->nextHandle(l))
            n += l.isExternal(1) ? 0 : 1;
        return n;
    }
    // The route geometry as text: every live line and spline with its points.
    std::string digest() {
        std::ostringstream o;
        o.precision(9);
        for (sgLineHandle l = sketch()->lineBegin(); l != sketch()->lineEnd(); sketch()->nextHandle(l))
            o << "L" << l.getIndex() << " " << l.getStartPoint().x() << "," << l.getStartPoint().y() << " "
              << l.getEndPoint().x() << "," << l.getEndPoint().y() << ";";
        for (sgSplineHandle s = sketch()->splineBegin(); s != sketch()->splineEnd(); sketch()->nextHandle(s)) {
            o << "S" << s.getIndex();
            for (const mgPoint_c& p : s.getPoints()) o << " " << p.x() << "," << p.y() << "," << p.z();
            o << ";";
        }
        return o.str();
    }
    std::unique_ptr<uiRouteFab_c> doc;
    std::vector<std::unique_ptr<moCompRefAxis_c>> axes;
};

// ---- end-side insertion parameter ---------------------------------------------------

TEST(endSideInsertParamTest, HandValues) {
    struct case_s {
        int n;
        double tp;
        bool atStart;
        double expected;
    };
    for (const case_s& c : {case_s{2, -1.0, true, 0.5}, case_s{2, -1.0, false, 0.5}, case_s{4, 0.4, true, 0.2},
                            case_s{4, 0.7, false, 0.85}, case_s{4, -1.0, true, -1.0}, case_s{1, 0.5, true, -1.0}})
        EXPECT_DOUBLE_EQ(uiRouteFab_c::endSideInsertParam(c.n, 0.0, 1.0, c.tp, c.atStart), c.expected)
            << c.n << " " << c.tp << " " << c.atStart;
}

TEST_F(harnessEditingTest, EndSideParameterOfASplineAndNoInsertWhenUnreadable) {
    // Four points on a line at 0, 0.4, 0.7, 1: chord parameters as the table.
    int s = sketch()->addSpline({point(0, 0, 0), point(0.4, 0, 0), point(0.7, 0, 0), point(1, 0, 0)});
    sgSplineHandle h(sketch(), s);
    EXPECT_NEAR(uiRouteFab_c::endSideInsertParam(h, true), 0.2, 1e-12);
    EXPECT_NEAR(uiRouteFab_c::endSideInsertParam(h, false), 0.85, 1e-12);
    EXPECT_EQ(uiRouteFab_c::endSideInsertParam(sgSplineHandle(sketch(), 99), true), -1.0);
    EXPECT_EQ(uiRouteFab_c::insertPointAtSplineEnd(sgSplineHandle(sketch(), 99), true, mgPoint_c()), 0);
    EXPECT_EQ(uiRouteFab_c::insertPointAtSplineEnd(h, true, mgPoint_c(0.2, 0, 0)), 1);
    EXPECT_EQ(h.getPoints().size(), 5u);
}

// ---- clips: hold test ---------------------------------------------------------------------

TEST_F(harnessEditingTest, HoldTestByRelationKind) {
    struct case_s {
        int kind;
        bool onPoint;
        int held;
    };
    for (const case_s& c : {case_s{sgConstraintCoincident, true, 1}, case_s{sgConstraintOnAxis, false, 1},
                            case_s{sgConstraintParallel, false, 1}, case_s{sgConstraintCoincident, false, 1},
                            case_s{sgConstraintCollinear, false, 1}, case_s{sgConstraintPerpendicular, false, 0},
                            case_s{sgConstraintTangent, false, 0}}) {
        const double y = 0.1 * c.kind;
        int ext = clamp(L"C" + std::to_wstring(c.kind) + (c.onPoint ? L"p" : L"l"), mgPoint_c(0, y, 0),
                        mgPoint_c(0.02, y, 0));
        int a = point(0, y, 0), b = point(0.02, y, 0);
        int l = line(a, b);
        sgLineHandle lh(sketch(), l), eh(sketch(), ext);
        if (c.onPoint) {
            sgPointHandle ap(sketch(), a);
            sketch()->addConstraint(c.kind, &ap, &eh);
        } else {
            sketch()->addConstraint(c.kind, &lh, &eh);
        }
        sgPointHandle ap(sketch(), a);
        moComponent_c* clip = nullptr;
        EXPECT_EQ(doc->doesEntityHaveClip(&ap, &clip), c.held) << c.kind << " " << c.onPoint;
        EXPECT_EQ(clip != nullptr, c.held == 1);
    }
    sgPointHandle invalid(sketch(), 999);
    EXPECT_EQ(doc->doesEntityHaveClip(&invalid), 0);
    EXPECT_EQ(doc->doesEntityHaveClip(nullptr), 0);
}

TEST_F(harnessEditingTest, FirstClipFoundSettlesTheAnswer) {
    moComponent_c *first = nullptr, *second = nullptr;
    int e1 = clamp(L"First", mgPoint_c(0, 0, 0), mgPoint_c(0.02, 0, 0), &first);
    int e2 = clamp(L"Second", mgPoint_c(0, 0, 0.001), mgPoint_c(0.02, 0, 0.001), &second);
    int a = point(0, 0, 0);
    int l = line(a, point(0.02, 0, 0));
    sgLineHandle lh(sketch(), l), x1(sketch(), e1), x2(sketch(), e2);
    sketch()->addConstraint(sgConstraintCollinear, &lh, &x1);
    sketch()->addConstraint(sgConstraintParallel, &lh, &x2);
    sgPointHandle ap(sketch(), a);
    moComponent_c* clip = nullptr;
    ASSERT_EQ(doc->doesEntityHaveClip(&ap, &clip), 1);
    EXPECT_EQ(clip, first);
}

// ---- unhook and re-routing -------------------------------------------------------------

class reRouteTest : public harnessEditingTest {
protected:
    void SetUp() override {
        harnessEditingTest::SetUp();
        ext = clamp(L"Clamp1", mgPoint_c(0, 0, 0), mgPoint_c(0.02, 0, 0), &clip);
        ps = point(0, 0, 0);
        pe = point(0.02, 0, 0);
        a = spline3(mgPoint_c(-0.1, 0.05, 0), mgPoint_c(-0.05, 0.01, 0), ps);
        L = clipLine(ps, pe, ext);
        b = spline3(mgPoint_c(0.12, 0.05, 0), mgPoint_c(0.07, 0.01, 0), pe);
        // b runs from its far end into the clip line's end.
    }
    int ext = -1, ps = -1, pe = -1, a = -1, L = -1, b = -1;
    moComponent_c* clip = nullptr;
};

TEST_F(reRouteTest, AnswerNoKeepsTheShapeAndMergesWithTheSplineBeyond) {
    selectSegment(sgLineHandle(sketch(), L));
    messageBoxResponder_c::get().queueAnswer(IDNO);
    doc->unrouteThroughClip(0, 0, 0);
    EXPECT_EQ(logCount("message box 19843 style 0x24"), 1);
    EXPECT_EQ(routeLines(), 0);
    ASSERT_EQ(sketch()->count(3), 1);
    sgSplineHandle s = sketch()->splineBegin();
    const std::vector<mgPoint_c> pts = s.getPoints();
    // a's three points, one at the clip line's former start, then b's two.
    ASSERT_EQ(pts.size(), 6u);
    EXPECT_TRUE(pts[2].isSame(mgPoint_c(0, 0, 0)));
    EXPECT_TRUE(pts.back().isSame(mgPoint_c(0.12, 0.05, 0)));
    EXPECT_TRUE(route()->getClipConstrainedEntList().empty());
    // The clamp is suppressed and hidden in the configuration that carries the flag.
    EXPECT_EQ(routeAssembly()->configurationMgr()->isSuppressed(0, clip->name()), 1);
    EXPECT_EQ(routeAssembly()->configurationMgr()->isComponentHidden(0, clip->name()), 1);
}

TEST_F(reRouteTest, AnswerYesStraightensToTheFarEndAndUndoRestores) {
    const std::string before = digest();
    selectSegment(sgLineHandle(sketch(), L));
    messageBoxResponder_c::get().queueAnswer(IDYES);
    doc->unrouteThroughClip(0, 0, 0);
    EXPECT_EQ(routeLines(), 0);
    ASSERT_EQ(sketch()->count(3), 1);
    sgSplineHandle s = sketch()->splineBegin();
    ASSERT_EQ(s.getPoints().size(), 2u);
    EXPECT_TRUE(s.getEndPoint().isSame(mgPoint_c(0.12, 0.05, 0)));
    EXPECT_EQ(sgIsSplineCurveCurrent(s), 1) << "the curve is computed at its new end";
    // The host tells of the clamp's change, and of the undo's.
    EXPECT_EQ(logCount("component suppressed Clamp1 in Default"), 1);
    EXPECT_EQ(logCount("component hidden Clamp1 in Default"), 1);
    ASSERT_TRUE(top()->getUndoStack()->pop());
    EXPECT_EQ(digest(), before);
    EXPECT_EQ(routeAssembly()->configurationMgr()->isSuppressed(0, clip->name()), 0);
    EXPECT_EQ(routeAssembly()->configurationMgr()->isComponentHidden(0, clip->name()), 0);
    EXPECT_EQ(logCount("component resolved Clamp1 in Default"), 1);
    EXPECT_EQ(logCount("component shown Clamp1 in Default"), 1);
}

TEST_F(reRouteTest, ALineHeldAtOneEndIsNotUnhooked) {
    // A route line whose start only is tied to the clamp's axis.
    int q = point(0.3, 0, 0), r = point(0.4, 0, 0);
    int l = line(q, r);
    sgPointHandle qh(sketch(), q);
    sgLineHandle e(sketch(), ext);
    sketch()->addConstraint(sgConstraintCoincident, &qh, &e);
    const std::string before = digest();
    const int steps = top()->getUndoStack()->size();
    selectSegment(sgLineHandle(sketch(), l));
    doc->unrouteThroughClip(0, 0, 0);
    EXPECT_EQ(logCount("message box 21545"), 1);
    EXPECT_EQ(logCount("message box 19843"), 0);
    EXPECT_EQ(digest(), before);
    // Nothing was done, so nothing is left for undo: the user's next undo
    // takes back their own last step.
    EXPECT_EQ(top()->getUndoStack()->size(), steps);
}

TEST_F(reRouteTest, AlignmentCallAsksNothingPushesNoStepSuppressesNothing) {
    const int steps = top()->getUndoStack()->size();
    selectSegment(sgLineHandle(sketch(), L));
    doc->unrouteThroughClip(1, 1, 1);
    EXPECT_EQ(logCount("message box"), 0);
    EXPECT_EQ(top()->getUndoStack()->size(), steps);
    EXPECT_EQ(routeAssembly()->configurationMgr()->isSuppressed(0, clip->name()), 0);
    // Preset Yes outside a bundle: straightened.
    ASSERT_EQ(sketch()->count(3), 1);
    EXPECT_EQ(sgSplineHandle(sketch()->splineBegin()).getPoints().size(), 2u);
}

TEST_F(reRouteTest, ABundleKeepsItsShapeAndRebuildsItsDataOnYesOnly) {
    route()->getDiscreteWire()->addLineBundle({L});
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        // A fresh clip line in the bundle for each answer.
        sketch()->deleteEntity(sgLineHandle(sketch(), L));
        for (sgSplineHandle s = sketch()->splineBegin(); s != sketch()->splineEnd(); sketch()->nextHandle(s))
            sketch()->deleteEntity(s);
        ps = point(0, 0, 0);
        pe = point(0.02, 0, 0);
        a = spline3(mgPoint_c(-0.1, 0.05, 0), mgPoint_c(-0.05, 0.01, 0), ps);
        L = clipLine(ps, pe, ext);
        route()->getDiscreteWire()->addLineBundle({L});
        route()->addClipConstrainedEnt(new sgLineHandle(sketch(), L));
        const int prepared = logCount("discrete wire data prepared");
        const int finished = logCount("discrete wire data unhooked");
        messageBoxResponder_c::get().queueAnswer(answer);
        doc->reRouteOnRemoveClipFromRoute(0, 0, 0, nullptr);
        EXPECT_EQ(logCount("discrete wire data prepared") - prepared, answer == IDYES ? 1 : 0);
        EXPECT_EQ(logCount("discrete wire data unhooked") - finished, answer == IDYES ? 1 : 0);
        // Both ends of the clip line lie on the wire of the bundle just made
        // for it: its number goes on as start and end bundle.
        const std::string bundle = std::to_string(route()->getDiscreteWire()->lineBundles().size());
        EXPECT_EQ(logCount("discrete wire data unhooked " + bundle + " " + bundle), answer == IDYES ? 1 : 0);
        // Keep-shape whatever the answer: the spline gains a point and ends
        // at the line's far end.
        sgSplineHandle s(sketch(), a);
        ASSERT_TRUE(s.isValid());
        EXPECT_EQ(s.getPoints().size(), 4u);
        EXPECT_TRUE(s.getEndPoint().isSame(mgPoint_c(0.02, 0, 0)));
    }
}

TEST_F(reRouteTest, FixedLengthLineStraightenedKeepsTheSummedLength) {
    // Splines of 0.3 and 0.4 either side of a 0.02 fixed-length line.
    for (bool beyond : {true, false}) {
        SCOPED_TRACE(beyond);
        sgSketch* sk = sketch();
        int p0 = point(1, 0, 0), p1 = point(1.02, 0, 0);
        int s1 = sk->addSpline({point(0.75, 0.1, 0), point(0.85, 0.05, 0), p0});
        sgSplineHandle h1(sk, s1);
        int d1 = sk->makeSplineLenDim(h1, mgPoint_c());
        sk->setDimDriving(d1, 1);
        ASSERT_TRUE(sk->setDimValue(d1, 0.3));
        sk->deleteDispDim(d1);
        int l = line(p0, p1);
        if (beyond) {
            int s2 = sk->addSpline({p1, point(1.12, 0.05, 0), point(1.3, 0.1, 0)});
            sgSplineHandle h2(sk, s2);
            int d2 = sk->makeSplineLenDim(h2, mgPoint_c());
            sk->setDimDriving(d2, 1);
            ASSERT_TRUE(sk->setDimValue(d2, 0.4));
            sk->deleteDispDim(d2);
        }
        auto* p = new moBaseRouteProperty_c();
        p->setFixedLength(0.5, 1);
        route()->getPropertySketchMap()->setProperty(sgLineHandle(sk, l), p);
        route()->addClipConstrainedEnt(new sgLineHandle(sk, l));
        doc->reRouteOnRemoveClipFromRoute(0, 1, 1, nullptr);
        sgSplineHandle result(sk, s1);
        ASSERT_TRUE(result.isValid());
        EXPECT_NEAR(result.getLength(), beyond ? 0.72 : 0.32, 1e-9);
        if (beyond) continue;
        // The length is held by a dimension named as a parameter of the
        // sketch, and the far point is free again.
        const int dim = sk->getSplineLenDim(result);
        ASSERT_GE(dim, 0);
        EXPECT_EQ(sk->getDisplayDim(dim)->name, L"D" + std::to_wstring(dim + 1));
        std::vector<int> held;
        sk->getConstraints(result.getEndPointHandle(), &held);
        for (int i : held) EXPECT_TRUE(sk->getRelation(i)->deleted || sk->getRelation(i)->entCount != 1);
    }
}

TEST_F(reRouteTest, ASpliceAtTheFarEndStaysOnTheSplineThatNowEndsThere) {
    // No spline beyond the clip line: a splice sits at its far end, joined
    // through the clip line.
    sketch()->deleteEntity(sgSplineHandle(sketch(), b));
    moJunction_c* j = route()->getPropertySketchMap()->insertPermanentJunction(pe, CString(L"SP1"));
    ASSERT_NE(j, nullptr);
    j->setSpliceComp(CString(L"Splice-1"), -1);
    j->addMember(sgPointHandle(sketch(), pe), sgLineHandle(sketch(), L));
    route()->addClipConstrainedEnt(new sgLineHandle(sketch(), L));
    doc->reRouteOnRemoveClipFromRoute(0, 0, 1, nullptr);
    EXPECT_EQ(routeLines(), 0);
    ASSERT_EQ(j->getComponentList().size(), 1u);
    const moBranchPointRef_w& member = *j->getComponentList()[0];
    EXPECT_TRUE(member.isValid());
    EXPECT_EQ(member.getEntity().getType(), sgEntHandle::typeSpline);
    EXPECT_EQ(member.getEntity().getIndex(), a);
    EXPECT_EQ(member.getBranchPointHandle()->getIndex(), pe);
}

// A line the clip line was tangent to, beyond its far end: the spline that
// now ends there takes the line's direction as its end tangent and is made
// tangent to it, and the clip line's relation goes with the clip line.
TEST_F(reRouteTest, TheSplineTakesOverTheClipLinesTangencyToTheLineBeyond) {
    sketch()->deleteEntity(sgSplineHandle(sketch(), b));
    const int g = line(pe, point(0.1, 0.05, 0));
    sgLineHandle lh(sketch(), L), gh(sketch(), g);
    ASSERT_TRUE(sketch()->addConstraint(sgConstraintTangent, &lh, &gh));
    route()->addClipConstrainedEnt(new sgLineHandle(sketch(), L));
    doc->reRouteOnRemoveClipFromRoute(0, 0, 1, nullptr);
    sgSplineHandle s(sketch(), a);
    ASSERT_TRUE(s.isValid());
    EXPECT_EQ(s.getEndPointHandle().getIndex(), pe);
    const mgVector_c along = mgVector_c(0.08, 0.05, 0).normalised();
    const mgVector_c end = s.getEndTangent(1);
    ASSERT_FALSE(end.isZero());
    EXPECT_NEAR(end.normalised().dot(along), 1.0, 1e-9) << "the spline runs on into the line";
    // The spline had no tangent of its own at the far point: the line's
    // direction is carried over at unit length, not scaled by a length.
    EXPECT_NEAR(end.length(), 1.0, 1e-9);
    bool tangent = false;
    std::vector<int> rels;
    sketch()->getConstraints(gh, &rels);
    for (int i : rels) {
        const sgRelation_s* r = sketch()->getRelation(i);
        if (r && !r->deleted && r->entCount == 2) tangent = tangent || (r->ents[0] == s || r->ents[1] == s);
    }
    EXPECT_TRUE(tangent);
    EXPECT_FALSE(sgLineHandle(sketch(), L).isValid());
}

// The clamp's own line, brought into the sketch with its own end points,
// is handed to the point the spline leaves: the clip's end stays a point
// of the sketch, used by the clamp's line, not a loose point of its own.
TEST_F(reRouteTest, TheClampsLineTakesThePointTheSplineLeaves) {
    sgLineHandle clampLine(sketch(), ext);
    const int own = clampLine.getStartPointHandle().getIndex();
    ASSERT_NE(own, ps);
    route()->addClipConstrainedEnt(new sgLineHandle(sketch(), L));
    doc->reRouteOnRemoveClipFromRoute(0, 0, 1, nullptr);
    ASSERT_TRUE(clampLine.isValid());
    EXPECT_EQ(clampLine.getStartPointHandle().getIndex(), ps);
    EXPECT_EQ(sgPointHandle(sketch(), ps).useCount(), 1) << "the clamp's line alone ends there now";
    EXPECT_FALSE(sgPointHandle(sketch(), own).isValid()) << "the line's own point, used by nothing now, is gone";
    // What the point hands over, case by case.
    struct case_s {
        const char* what;
        int end;
        int answer;
        int start, finish;  // the line's ends afterwards
    };
    const int p = point(1, 1, 0), q = point(1.1, 1, 0), r = point(1.2, 1, 0);
    const int l = line(p, q);
    sgPointHandle rh(sketch(), r);
    for (const case_s& c : {case_s{"its end", 1, 1, p, r}, case_s{"its end again", 1, 1, p, r},
                            case_s{"its start onto its own end", 0, 0, p, r}}) {
        EXPECT_EQ(rh.useForSegment(sgLineHandle(sketch(), l), c.end), c.answer) << c.what;
        EXPECT_EQ(sgLineHandle(sketch(), l).getStartPointHandle().getIndex(), c.start) << c.what;
        EXPECT_EQ(sgLineHandle(sketch(), l).getEndPointHandle().getIndex(), c.finish) << c.what;
    }
    EXPECT_EQ(rh.useForSegment(sgPointHandle(sketch(), q), 0), 0) << "a point is no segment";
}

// The clamp line's own point goes only when the line was its last user: a
// relation, a dimension or a spline passing through keep it, with them.
TEST_F(reRouteTest, TheClampsOwnPointStaysWhileSomethingElseHoldsIt) {
    enum hold_e { relation, dimension, splineThrough };
    for (hold_e hold : {relation, dimension, splineThrough}) {
        SCOPED_TRACE(hold);
        const double y = 1.0 + static_cast<int>(hold);
        moComponent_c* other = nullptr;
        const int axis = clamp(L"Clamp" + std::to_wstring(2 + hold), mgPoint_c(0, y, 0), mgPoint_c(0.02, y, 0), &other);
        const int own = sgLineHandle(sketch(), axis).getStartPointHandle().getIndex();
        const int s = point(0, y, 0), e = point(0.02, y, 0);
        spline3(mgPoint_c(-0.1, y + 0.05, 0), mgPoint_c(-0.05, y + 0.01, 0), s);
        const int l = clipLine(s, e, axis);
        spline3(mgPoint_c(0.12, y + 0.05, 0), mgPoint_c(0.07, y + 0.01, 0), e);
        sgPointHandle ownH(sketch(), own);
        int held = -1;
        switch (hold) {
        case relation: held = sketch()->addConstraint(sgConstraintFixed, &ownH); break;
        case dimension: {
            sgPointHandle far(sketch(), point(0.5, y + 0.5, 0));
            held = sketch()->addDisplayDim(sgDimension_s::distance, &ownH, &far, 0.5, 0, mgPoint_c());
            break;
        }
        case splineThrough: held = sketch()->addSpline({point(-0.2, y - 0.2, 0), own, point(0.2, y - 0.3, 0)}); break;
        }
        ASSERT_GE(held, 0);
        route()->clearClipConstrainedEntList();
        route()->addClipConstrainedEnt(new sgLineHandle(sketch(), l));
        doc->reRouteOnRemoveClipFromRoute(0, 0, 1, nullptr);
        EXPECT_NE(sgLineHandle(sketch(), axis).getStartPointHandle().getIndex(), own) << "the line is handed over";
        ASSERT_TRUE(ownH.isValid()) << "the held point stays";
        // What held it is still there.
        const int kept = hold == relation    ? sketch()->getConstraints(ownH, nullptr)
                         : hold == dimension ? sketch()->getDimensions(ownH, nullptr)
                                             : sgSplineHandle(sketch(), held).isValid();
        EXPECT_EQ(kept, 1);
    }
}

// A clamp's line whose end lies within the tolerance of the spline's
// point takes that point wherever the two sit, a hair to either side of
// any boundary the unhook files ends under; one further off keeps its own.
TEST_F(reRouteTest, AClampLineEndingWithinTheToleranceOfTheAnchorTakesIt) {
    struct case_s {
        const char* what;
        double x, y;  // the anchor; the clamp's line starts at x + dx
        double dx;
        bool takes;
    };
    const case_s cases[] = {
        {"on the anchor", 0.0, 2.0, 0.0, true},
        {"a hair below a round coordinate", 0.0, 3.0, -4e-10, true},
        {"a hair above it", -1e-6, 4.0, 4e-10, true},
        {"beyond the tolerance", 0.0, 5.0, 1e-8, false},
    };
    int n = 10;
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.what);
        moComponent_c* other = nullptr;
        const int axis = clamp(L"Clamp" + std::to_wstring(++n), mgPoint_c(c.x + c.dx, c.y, 0),
                               mgPoint_c(c.x + 0.02, c.y, 0), &other);
        const int own = sgLineHandle(sketch(), axis).getStartPointHandle().getIndex();
        const int s = point(c.x, c.y, 0), e = point(c.x + 0.02, c.y, 0);
        spline3(mgPoint_c(c.x - 0.1, c.y + 0.05, 0), mgPoint_c(c.x - 0.05, c.y + 0.01, 0), s);
        const int l = clipLine(s, e, axis);
        spline3(mgPoint_c(c.x + 0.12, c.y + 0.05, 0), mgPoint_c(c.x + 0.07, c.y + 0.01, 0), e);
        route()->clearClipConstrainedEntList();
        route()->addClipConstrainedEnt(new sgLineHandle(sketch(), l));
        doc->reRouteOnRemoveClipFromRoute(0, 0, 1, nullptr);
        const int start = sgLineHandle(sketch(), axis).getStartPointHandle().getIndex();
        EXPECT_EQ(start == own, !c.takes);
        EXPECT_EQ(sgPointHandle(sketch(), own).isValid(), !c.takes) << "the own point goes only when handed over";
    }
}

TEST_F(reRouteTest, AMatedFittingThatChoosesKeepsTheSplineAtTheLinesEnd) {
    // Left to the caller, the spline at the line's start bridges the gap;
    // chosen by the fitting, the one at its end does. Either way the two
    // become one spline through the clip.
    struct case_s {
        int chooses;
        bool keepsA;
    } cases[] = {{0, true}, {1, false}};
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.chooses);
        if (c.chooses) {
            for (sgSplineHandle s = sketch()->splineBegin(); s != sketch()->splineEnd(); sketch()->nextHandle(s))
                sketch()->deleteEntity(s);
            ps = point(0, 0, 0);
            pe = point(0.02, 0, 0);
            a = spline3(mgPoint_c(-0.1, 0.05, 0), mgPoint_c(-0.05, 0.01, 0), ps);
            L = clipLine(ps, pe, ext);
            b = spline3(mgPoint_c(0.12, 0.05, 0), mgPoint_c(0.07, 0.01, 0), pe);
        }
        moFabRouteMatedInlineFittingRef fitting(route(), clip, nullptr);
        fitting.setChoosesSegments(c.chooses);
        route()->addClipConstrainedEnt(new sgLineHandle(sketch(), L));
        doc->reRouteOnRemoveClipFromRoute(0, 0, 1, &fitting);
        EXPECT_EQ(routeLines(), 0);
        ASSERT_EQ(sketch()->count(3), 1);
        const sgSplineHandle kept = sketch()->splineBegin();
        EXPECT_EQ(kept.getIndex(), c.keepsA ? a : b);
        // The new point lies where the clip line met the kept spline.
        const std::vector<mgPoint_c> pts = kept.getPoints();
        const mgPoint_c met = c.keepsA ? mgPoint_c(0, 0, 0) : mgPoint_c(0.02, 0, 0);
        EXPECT_TRUE(std::any_of(pts.begin(), pts.end(), [&](const mgPoint_c& p) { return p.isSame(met); }));
    }
    EXPECT_EQ(logCount("mated fitting re-routed Clamp1"), 2);
}

// ---- flips ----------------------------------------------------------------------------------

class flipTest : public harnessEditingTest {
protected:
    void SetUp() override {
        harnessEditingTest::SetUp();
        ps = point(0, 0, 0);
        pe = point(0.02, 0, 0);
        L = line(ps, pe);
    }
    int arriving(bool collinear) {
        int s = spline3(mgPoint_c(-0.1, collinear ? 0 : 0.05, 0), mgPoint_c(-0.05, collinear ? 0 : 0.01, 0), ps);
        sgSplineHandle h(sketch(), s);
        h.addTangencyCondition(sgPointHandle(sketch(), ps), mgVector_c(1, 0, 0));
        sgLineHandle lh(sketch(), L);
        sketch()->addConstraint(sgConstraintTangent, &h, &lh);
        return s;
    }
    int ps = -1, pe = -1, L = -1;
};

TEST_F(flipTest, FlipMovesTheEndThroughTheClipAndBack) {
    int s = arriving(false);
    sgSplineHandle h(sketch(), s);
    sgLineHandle lh(sketch(), L);
    ASSERT_EQ(doc->iFlipSplineAtClip(&lh, false), 1);
    EXPECT_TRUE(h.getEndPoint().isSame(mgPoint_c(0.02, 0, 0)));
    EXPECT_GE(sketch()->findConstraint(sgConstraintTangent, &h, &lh), 0);
    EXPECT_TRUE(h.getEndTangent(1).isSameDirection(mgVector_c(-1, 0, 0)));
    EXPECT_EQ(sgIsSplineCurveCurrent(h), 1) << "the curve is computed with the reversed tangent";
    ASSERT_EQ(doc->iFlipSplineAtClip(&lh, false), 1);
    EXPECT_TRUE(h.getEndPoint().isSame(mgPoint_c(0, 0, 0)));
    EXPECT_EQ(sgIsSplineCurveCurrent(h), 1);
    EXPECT_GE(sketch()->findConstraint(sgConstraintTangent, &h, &lh), 0);
}

TEST_F(flipTest, FlipCommandIsOneUndoStepEach) {
    arriving(false);
    const std::string before = digest();
    selectSegment(sgLineHandle(sketch(), L));
    doc->flipSplinePassingThroughClip();
    doc->flipSplinePassingThroughClip();
    EXPECT_EQ(logCount("message box"), 0);
    ASSERT_TRUE(top()->getUndoStack()->pop());
    EXPECT_NE(digest(), before);
    ASSERT_TRUE(top()->getUndoStack()->pop());
    EXPECT_EQ(digest(), before);
}

TEST_F(flipTest, CollinearSplineGainsAPointSideways) {
    int s = arriving(true);
    sgLineHandle lh(sketch(), L);
    ASSERT_EQ(doc->iFlipSplineAtClip(&lh, false), 1);
    sgSplineHandle h(sketch(), s);
    bool sideways = false;
    for (const mgPoint_c& p : h.getPoints())
        sideways =
            sideways || (std::abs(p.x() - 0.02) < 1e-9 && std::abs(p.distance(mgPoint_c(0.02, 0, 0)) - 0.02) < 1e-9);
    EXPECT_TRUE(sideways);
}

TEST_F(flipTest, LightweightSplineIsReplaced) {
    // The new spline bends no tighter than the clip line allows.
    auto* p = new moBaseRouteProperty_c();
    p->setMinBendRadius(0.015);
    route()->getPropertySketchMap()->setProperty(sgLineHandle(sketch(), L), p);
    int made = -1;
    ASSERT_TRUE(sketch()->addLightWeightSpline({mgPoint_c(-0.1, 0.05, 0), mgPoint_c(0, 0, 0)}, {}, 0, 0, &made));
    sgSplineHandle lw(sketch(), made);
    lw.replaceEndPoint(lw.getEndPointHandle().getIndex(), ps);
    sgLineHandle lh(sketch(), L);
    ASSERT_EQ(doc->iFlipSplineAtClip(&lh, false), 1);
    EXPECT_FALSE(lw.isValid());
    ASSERT_EQ(sketch()->count(3), 1);
    sgSplineHandle fresh = sketch()->splineBegin();
    EXPECT_TRUE(fresh.getIsLWSRoutingSpline());
    EXPECT_TRUE(fresh.getStartPoint().isSame(mgPoint_c(0.02, 0, 0)));
    EXPECT_EQ(fresh.getLWSBendRadius(), 0.015);
}

TEST_F(flipTest, ABundleFlipsOnceAndARefusedLineChangesNothing) {
    int q0 = point(0, 0.01, 0), q1 = point(0.02, 0.01, 0);
    int L2 = line(q0, q1);
    route()->getDiscreteWire()->addLineBundle({L, L2});
    selectSegment(sgLineHandle(sketch(), L));
    selectSegment(sgLineHandle(sketch(), L2));
    doc->flipSplinePassingThroughClip();
    EXPECT_EQ(logCount("discrete wire data prepared lines 2"), 1);
    sgLineHandle bad(sketch(), 999);
    EXPECT_EQ(doc->iFlipSplineAtClip(&bad, false), 0);
    EXPECT_EQ(doc->iFlipSplineAtClip(nullptr, false), 0);
}

// The flip command pushes its one undo step first, also when nothing is
// then flipped; undoing it changes nothing.
TEST_F(flipTest, CommandPushesItsUndoStepAlsoWhenNothingFlips) {
    arriving(false);
    for (bool selected : {false, true}) {
        top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        // A construction line selected is passed over.
        if (selected) selectSegment(sgLineHandle(sketch(), line(point(0, 1, 0), point(0.02, 1, 0), 1)));
        const std::string shown = digest();
        const int steps = top()->getUndoStack()->size();
        doc->flipSplinePassingThroughClip();
        EXPECT_EQ(top()->getUndoStack()->size(), steps + 1) << selected;
        EXPECT_EQ(digest(), shown) << selected;
        ASSERT_TRUE(top()->getUndoStack()->pop());
        EXPECT_EQ(digest(), shown) << selected;
    }
}

// A clip line that is missing, not in a sketch or construction geometry is
// refused and the spline at it stays as it was.
TEST_F(flipTest, RefusedClipLinesChangeNothing) {
    const int c0 = point(0, 0.5, 0);
    const sgLineHandle construction(sketch(), line(c0, point(0.02, 0.5, 0), 1));
    spline3(mgPoint_c(-0.1, 0.55, 0), mgPoint_c(-0.05, 0.51, 0), c0);
    const std::string before = digest();
    const sgLineHandle missing(sketch(), 999), outside;
    for (const sgLineHandle* l : {static_cast<const sgLineHandle*>(nullptr), &missing, &outside, &construction}) {
        EXPECT_EQ(doc->iFlipSplineAtClip(l, true), 0);
        EXPECT_EQ(digest(), before);
    }
}

// Flipping a bundle flips the spline at each of its lines once, without the
// bend-radius repair, lists each line as done, and finishes the bundle's
// wire data.
TEST_F(flipTest, ABundleFlipsEachLineOnceWithoutRepair) {
    const int q0 = point(0, 0.01, 0);
    const int L2 = line(q0, point(0.02, 0.01, 0));
    route()->getDiscreteWire()->addLineBundle({L, L2});
    std::vector<sgSplineHandle> splines;
    for (auto [near, y] : {std::pair{ps, 0.0}, std::pair{q0, 0.01}}) {
        sgSplineHandle h(sketch(), spline3(mgPoint_c(-0.1, y + 0.05, 0), mgPoint_c(-0.05, y + 0.01, 0), near));
        h.addTangencyCondition(sgPointHandle(sketch(), near), mgVector_c(1, 0, 0));
        // A spline the repair would reshape.
        auto* p = new moBaseRouteProperty_c();
        p->setValue(moBaseRouteProperty_c::valBendRadius, 1.0);
        p->setMinBendRadius(1.0);
        route()->getPropertySketchMap()->setProperty(h, p);
        splines.push_back(h);
    }
    for (bool command : {true, false}) {
        SCOPED_TRACE(command);
        log().clear();
        std::vector<int> done;
        if (command) {
            top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
            selectSegment(sgLineHandle(sketch(), L));
            selectSegment(sgLineHandle(sketch(), L2));
            doc->flipSplinePassingThroughClip();
        } else {
            const sgLineHandle lh(sketch(), L2);
            doc->prepareWireDataThroughClip(&lh, &done);
            EXPECT_EQ(done, (std::vector<int>{L2, L}));
        }
        // Flipped once from the lines' starts: at their ends; a second time: back.
        const double x = command ? 0.02 : 0.0;
        EXPECT_TRUE(splines[0].getEndPoint().isSame(mgPoint_c(x, 0, 0)));
        EXPECT_TRUE(splines[1].getEndPoint().isSame(mgPoint_c(x, 0.01, 0)));
        EXPECT_EQ(logCount("discrete wire data prepared lines 2"), 1);
        EXPECT_EQ(logCount("discrete wire data finished"), 1);
        EXPECT_EQ(logCount("bend radius "), 0);
    }
}

// The point that came next to the clip before the flip goes when it lies
// nearer the new end than the spline's other end; the others stay.
TEST_F(flipTest, InteriorPointNearTheNewEndGoes) {
    struct case_s {
        double y;  // of the clip line
        mgPoint_c interior;
        bool goes;
    };
    for (const case_s& c : {case_s{1, {-0.01, 1.002, 0}, true}, case_s{2, {-0.05, 2.01, 0}, false}}) {
        const int near = point(0, c.y, 0);
        sgLineHandle lh(sketch(), line(near, point(0.02, c.y, 0)));
        sgSplineHandle h(sketch(), spline3(mgPoint_c(-0.1, c.y + 0.05, 0), c.interior, near));
        h.addTangencyCondition(sgPointHandle(sketch(), near), mgVector_c(1, 0, 0));
        ASSERT_EQ(doc->iFlipSplineAtClip(&lh, false), 1);
        bool kept = false;
        for (const mgPoint_c& p : h.getPoints()) kept = kept || p.isSame(c.interior, 1e-12);
        EXPECT_EQ(kept, !c.goes) << c.y;
        EXPECT_EQ(h.getPoints().size(), c.goes ? 2u : 3u) << c.y;
        EXPECT_TRUE(h.getEndPoint().isSame(mgPoint_c(0.02, c.y, 0))) << c.y;
    }
}

// A selected point flips the one route line it ends; a point two route
// lines share flips nothing; a clamp's external axis at the point is not a
// route line.
TEST_F(flipTest, SelectedPointFlipsItsOnlyLine) {
    enum other_e { alone, routeLine, externalAxis };
    for (other_e other : {alone, routeLine, externalAxis}) {
        const double y = 1 + other;
        const int near = point(0, y, 0);
        // The far end is the clamp axis's end when the axis is there.
        const int far = other == externalAxis
                            ? sgLineHandle(sketch(), clamp(L"Clamp", mgPoint_c(0.02, y, 0), mgPoint_c(0.05, y, 0)))
                                  .getStartPointHandle()
                                  .getIndex()
                            : point(0.02, y, 0);
        sgLineHandle lh(sketch(), line(near, far));
        sgSplineHandle h(sketch(), spline3(mgPoint_c(-0.1, y + 0.05, 0), mgPoint_c(-0.05, y + 0.01, 0), near));
        h.addTangencyCondition(sgPointHandle(sketch(), near), mgVector_c(1, 0, 0));
        if (other == routeLine) line(far, point(0.05, y, 0));
        top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        selectPoint(far);
        doc->flipSplinePassingThroughClip();
        EXPECT_EQ(h.getEndPoint().isSame(mgPoint_c(0.02, y, 0)), other != routeLine) << other;
    }
}

// The flip command asks for the bend-radius repair of the splines it
// flipped; a flip of one line alone can go without it.
TEST_F(flipTest, CommandRepairsTheFlippedSplines) {
    for (bool command : {false, true}) {
        const double y = command ? 2 : 1;
        const int near = point(0, y, 0);
        sgLineHandle lh(sketch(), line(near, point(0.02, y, 0)));
        sgSplineHandle h(sketch(), spline3(mgPoint_c(-0.1, y + 0.05, 0), mgPoint_c(-0.05, y + 0.01, 0), near));
        h.addTangencyCondition(sgPointHandle(sketch(), near), mgVector_c(1, 0, 0));
        auto* p = new moBaseRouteProperty_c();
        p->setValue(moBaseRouteProperty_c::valBendRadius, 1.0);
        p->setMinBendRadius(1.0);
        route()->getPropertySketchMap()->setProperty(h, p);
        log().clear();
        if (command) {
            top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
            selectSegment(lh);
            doc->flipSplinePassingThroughClip();
        } else {
            ASSERT_EQ(doc->iFlipSplineAtClip(&lh, false), 1);
        }
        EXPECT_EQ(logCount("bend radius ") > 0, command) << command;
    }
}

TEST_F(reRouteTest, TwoClampsAtOnceAndAMatedClipLeftShown) {
    // A second clamp further on, whose clip record is a mated in-line fitting.
    moComponent_c* clip2 = nullptr;
    int ext2 = clamp(L"Clamp2", mgPoint_c(0.5, 0, 0), mgPoint_c(0.52, 0, 0), &clip2);
    int q0 = point(0.5, 0, 0), q1 = point(0.52, 0, 0);
    int c = spline3(mgPoint_c(0.3, 0.05, 0), mgPoint_c(0.4, 0.01, 0), q0);
    int L2 = clipLine(q0, q1, ext2);
    route()->addFitting(new moFabRouteMatedInlineFittingRef(route(), clip2, nullptr));
    selectSegment(sgLineHandle(sketch(), L));
    selectSegment(sgLineHandle(sketch(), L2));
    messageBoxResponder_c::get().queueAnswer(IDNO);
    doc->unrouteThroughClip(0, 0, 0);
    EXPECT_EQ(logCount("message box 19843"), 1);
    EXPECT_EQ(routeLines(), 0);
    EXPECT_TRUE(sgSplineHandle(sketch(), c).getEndPoint().isSame(mgPoint_c(0.52, 0, 0)));
    // The mated clip came first (the newest selection): neither clamp is suppressed.
    EXPECT_EQ(routeAssembly()->configurationMgr()->isSuppressed(0, clip2->name()), 0);
    EXPECT_EQ(routeAssembly()->configurationMgr()->isSuppressed(0, clip->name()), 0);
    EXPECT_EQ(logCount("mated fitting re-routed Clamp2"), 1);
}

// The host deletes the clamp with its clip line selected: the route
// document detaches the line (one undo step with the deletion), the sketch
// keeps the axis without naming the gone clamp, the next sketch edit
// re-routes; undo brings back clamp, names and relation.
TEST_F(reRouteTest, HostClampDeletionDetachesAndUndoBringsTheClampBack) {
    sgLineHandle line(sketch(), L), axis(sketch(), ext);
    EXPECT_EQ(hostClipDelete_c::deleteClip(top(), nullptr), 0);
    moComponent_c* plain = new moComponent_c(CString(L"Plate"), CString(L"plate.qmlprt"));
    plain->setModel(new moModel_c(moModel_c::kindPart));
    routeAssembly()->addComponent(plain);
    EXPECT_EQ(hostClipDelete_c::deleteClip(top(), plain), 0);
    EXPECT_EQ(routeAssembly()->findComponentByName(CString(L"Plate")), plain);

    selectSegment(line);
    const std::string before = digest();
    const int steps = top()->getUndoStack()->size();
    ASSERT_EQ(hostClipDelete_c::deleteClip(top(), clip), 1);
    EXPECT_EQ(logCount("component deleted Clamp1"), 1);
    EXPECT_EQ(routeAssembly()->findComponentByName(CString(L"Clamp1")), nullptr);
    EXPECT_EQ(top()->getUndoStack()->size(), steps + 1);
    ASSERT_EQ(route()->getClipConstrainedEntList().size(), 1u);
    EXPECT_EQ(sketch()->findConstraint(sgConstraintCollinear, &line, &axis), -1);
    EXPECT_TRUE(axis.isValid());
    EXPECT_EQ(sketch()->getEntitiesOfComponent(clip, nullptr), 0);
    ASSERT_EQ(axis.getRefWrappers().size(), 1u);
    EXPECT_EQ(axis.getRefWrappers()[0].component, nullptr);
    const std::string deleted = digest();

    ASSERT_EQ(top()->getUndoStack()->pop(), 1);
    EXPECT_EQ(logCount("component restored Clamp1"), 1);
    EXPECT_EQ(routeAssembly()->findComponentByName(CString(L"Clamp1")), clip);
    EXPECT_NE(sketch()->findConstraint(sgConstraintCollinear, &line, &axis), -1);
    EXPECT_EQ(sketch()->getEntitiesOfComponent(clip, nullptr), 1);
    EXPECT_EQ(digest(), before);

    // The redo deletes it again, as the deletion left the route; undone
    // once more, it is back.
    ASSERT_EQ(top()->getRedoList()->pop(), 1);
    EXPECT_EQ(logCount("component removed Clamp1"), 1);
    EXPECT_EQ(routeAssembly()->findComponentByName(CString(L"Clamp1")), nullptr);
    EXPECT_EQ(digest(), deleted);
    ASSERT_EQ(top()->getUndoStack()->pop(), 1);
    EXPECT_EQ(routeAssembly()->findComponentByName(CString(L"Clamp1")), clip);
    EXPECT_EQ(digest(), before);

    // Deleted for good: the next sketch edit asks 19842 and straightens.
    route()->clearClipConstrainedEntList();
    ASSERT_EQ(hostClipDelete_c::deleteClip(top(), clip), 1);
    messageBoxResponder_c::get().queueAnswer(IDYES);
    doc->reRouteOnRemoveClipFromRoute(1, 0, 0, nullptr);
    EXPECT_EQ(logCount("message box 19842 style 0x24"), 1);
    EXPECT_EQ(routeLines(), 0);
    top()->getUndoStack()->clear();
}

// The index of a clamp's external entities follows the sketch: a clamp
// part's entities are found through the clamp, an undone change and a
// deleted entity leave the index as the sketch is.
TEST_F(harnessEditingTest, AClampFindsItsExternalEntitiesAsTheSketchChanges) {
    moComponent_c* clampComp = nullptr;
    const int ext = clamp(L"ClampA", mgPoint_c(0, 0, 0), mgPoint_c(0.02, 0, 0), &clampComp);
    std::vector<sgEntHandle> found;
    ASSERT_EQ(sketch()->getEntitiesOfComponent(clampComp, &found), 1);
    EXPECT_EQ(found[0], sgLineHandle(sketch(), ext));
    {
        std::unique_ptr<sgSketchSnapshot_c> snap(sketch()->takeSnapshot());
        clamp(L"ClampB", mgPoint_c(0, 0.1, 0), mgPoint_c(0.02, 0.1, 0));
        sgLineHandle(sketch(), ext).doDelete();
        EXPECT_EQ(sketch()->getEntitiesOfComponent(clampComp, nullptr), 0);
        snap->restore();
    }
    EXPECT_EQ(sketch()->getEntitiesOfComponent(clampComp, nullptr), 1);
    // A part of the clamp (its band, say) brought in by its own component.
    auto* band = new moComponent_c(CString(L"Band"), CString(L"band.qmlprt"));
    band->setModel(new moModel_c(moModel_c::kindPart));
    routeAssembly()->addComponent(band);
    band->setOwningComponent(clampComp);
    ASSERT_EQ(clampComp->getOwnedComponents().size(), 1u);
    const int bandExt = sketch()->addExternalLine(mgPoint_c(0, 0, 0.01), mgPoint_c(0.02, 0, 0.01));
    sgLineHandle bandLine(sketch(), bandExt);
    sketch()->addRefWrapper(bandLine, band, nullptr);
    const int p = point(0, 0, 0.01), q = point(0.02, 0, 0.01);
    const int l = clipLine(p, q, bandExt);
    selectSegment(sgLineHandle(sketch(), l));
    doc->removeRoutingClip(clampComp, nullptr);
    sgLineHandle lh(sketch(), l);
    EXPECT_EQ(sketch()->findConstraint(sgConstraintCollinear, &lh, &bandLine), -1);
    ASSERT_EQ(route()->getClipConstrainedEntList().size(), 1u);
    route()->clearClipConstrainedEntList();
    routeAssembly()->removeComponent(band);
    delete band;
    EXPECT_TRUE(clampComp->getOwnedComponents().empty());
}

TEST_F(reRouteTest, ADeletedClampIsReRoutedAtTheNextSketchEdit) {
    selectSegment(sgLineHandle(sketch(), L));
    asmRoutingClipCompDelUndoObject undo(CString(L"Delete clamp"));
    asmRoutingClipDeleteContext_s context;
    context.undo = &undo;
    const std::string before = digest();
    doc->removeRoutingClip(clip, &context);
    ASSERT_EQ(route()->getClipConstrainedEntList().size(), 1u);
    EXPECT_NE(undo.getSketchUndoObj(), nullptr);
    // Nothing selected: nothing detached, the list keeps what it holds.
    top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
    doc->removeRoutingClip(clip, nullptr);
    EXPECT_EQ(route()->getClipConstrainedEntList().size(), 1u);
    messageBoxResponder_c::get().queueAnswer(IDYES);
    doc->reRouteOnRemoveClipFromRoute(1, 0, 0, nullptr);
    EXPECT_EQ(logCount("message box 19842 style 0x24"), 1);
    EXPECT_EQ(routeLines(), 0);
    EXPECT_TRUE(undo.undo());
    EXPECT_EQ(digest(), before);
}
