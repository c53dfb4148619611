#include "app/hostRouting.h"
#include "app/messageBox.h"
#include "app/uiEnvironment.h"
#include "com/variant.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutePoint.h"
#include "resources/stringTable.h"
#include "routedoc/skAutoRouteOnDropUndoObject.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moJunction.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgConstraintType.h"
#include "sketch/sgDimension.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSketch.h"
#include "support/routeFixture.h"
#include "ui/modelDocSketch.h"
#include "ui/skUndoObject.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelSketchPoint.h"
#include "ui/uoSketch.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

// Splitting and merging route segments, bends at junctions, splices and
// removed pipes, on a route drawn in the fixture's route sketch.
class splitMergeTest : public routeFixture {
protected:
    void SetUp() override {
        routeFixture::SetUp();
        openRouteAssembly(moRouteElectrical);
        top()->setEditTargetModel(routeAssembly());
        route()->setRouteValues(0.02, 0.05, 0.01);
        doc = std::make_unique<uiRouteFab_c>(route(), top());
    }
    void TearDown() override {
        doc.reset();
        routeFixture::TearDown();
    }
    // The route sketch goes into edit, as the host's sketch edit makes it.
    void editRouteSketch() { top()->setSketchInProgress(new uoSketch(top(), nullptr, sketch())); }
    void select(int pointIndex) {
        top()->getSelectionMan()->submit(new uoSelSketchPoint_c(sgPointHandle(sketch(), pointIndex)), 1, 0);
    }
    std::string state() { return hostRouting_c::describeSketch(*sketch()); }
    int undoCount() { return top()->getUndoStack()->size(); }
    moPropertySketchMap_c* map() { return route()->getPropertySketchMap(); }
    // A clip of one route point placed beside the line at x 1.5, with route
    // on drop switched on.
    moComponent_c* dropClipBesideTheLine() {
        auto* part = new moModel_c(moModel_c::kindPart);
        part->addRoutePoint(new moRoutePoint_c(L"RoutePoint1", mgPoint_c(0, 0, 0)));
        auto* comp = new moComponent_c(L"Clip-1", L"C:\\parts\\clip.qmlprt");
        comp->setModel(part);
        comp->setTransform(mgXform_c::translation(mgVector_c(1.5, 0.2, 0)));
        routeAssembly()->addComponent(comp);
        uiEnvironment_c::get()->setBOOL(prefRouteOnDrop, 1);
        return comp;
    }
    // A clip with two route points 0.02 apart across x, beside the line's
    // end at (1.5, 0.2, 0).
    moComponent_c* dropClipAcrossTheLine() {
        auto* part = new moModel_c(moModel_c::kindPart);
        part->addRoutePoint(new moRoutePoint_c(L"RoutePoint1", mgPoint_c(0, 0, -0.01)));
        part->addRoutePoint(new moRoutePoint_c(L"RoutePoint2", mgPoint_c(0, 0, 0.01)));
        auto* comp = new moComponent_c(L"Clip-1", L"C:\\parts\\clip.qmlprt");
        comp->setModel(part);
        mgXform_c x = mgXform_c::rotation(mgVector_c(0, 1, 0), -3.14159265358979323846 / 2);
        x.setTranslation(mgVector_c(1.5, 0.2, 0));
        comp->setTransform(x);
        routeAssembly()->addComponent(comp);
        uiEnvironment_c::get()->setBOOL(prefRouteOnDrop, 1);
        return comp;
    }
    std::unique_ptr<uiRouteFab_c> doc;
};

TEST_F(splitMergeTest, SplitMakesAJunctionThatUndoTakesAway) {
    int a = point(0, 0, 0), p = point(1, 0, 0), b = point(2, 0, 0);
    line(a, p);
    line(p, b);
    doc->OnSplitRoute();
    EXPECT_TRUE(logged("message box 20819 style 0x30 answered 1: " + toUtf8(ut_LoadString(20819).str())));
    EXPECT_EQ(undoCount(), 0);

    select(p);
    doc->OnSplitRoute();
    sgPointHandle P(sketch(), p);
    ASSERT_EQ(doc->isJunctionPoint(&P), 1);
    EXPECT_EQ(undoCount(), 1);
    EXPECT_TRUE(logged("route change begin 10"));
    EXPECT_EQ(route()->splitRecordUpdates(), 2);
    ASSERT_TRUE(top()->getUndoStack()->pop());
    EXPECT_EQ(doc->isJunctionPoint(&P), 0);
}

TEST_F(splitMergeTest, FilletAsksBeforeBendingAFixedLengthJunction) {
    int c = point(0, 0, 0), a = point(1, 0, 0), b = point(0, 1, 0), d = point(0, 0, 1);
    int l0 = line(c, a);
    line(c, b);
    line(c, d);
    lineProperty(l0, 1, 0.01, 0.05)->setFixedLength(1.0, 1);
    select(c);
    const std::string before = state();
    messageBoxResponder_c::get().queueAnswer(IDCANCEL);
    doc->OnFilletJunctions();
    EXPECT_TRUE(logged("message box 2013 style 0x01 answered 2: " + toUtf8(ut_LoadString(2013).str())));
    EXPECT_EQ(state(), before);
    EXPECT_EQ(undoCount(), 0);

    // Going on: three lines cannot take one bend; the step is rolled back
    // and popped, and the host's reason shown.
    messageBoxResponder_c::get().queueAnswer(IDOK);
    doc->OnFilletJunctions();
    EXPECT_TRUE(logged("message box 90002 style 0x30 answered 1: " + toUtf8(ut_LoadString(90002).str())));
    EXPECT_EQ(state(), before);
    EXPECT_EQ(undoCount(), 0);
    EXPECT_TRUE(logged("undo discarded Add Bends"));
}

TEST_F(splitMergeTest, FilletOfTwoLinesAddsAnArcOfTheBendRadius) {
    int a = point(1, 0, 0), c = point(0, 0, 0), b = point(0, 1, 0);
    line(a, c);
    line(c, b);
    select(c);
    doc->OnFilletJunctions();
    EXPECT_EQ(sketch()->count(sgEntHandle::typeArc), 1);
    sgArcHandle arc = sketch()->arcBegin();
    EXPECT_NEAR(arc.getStartPoint().distance(arc.getCenter()), 0.05, 1e-9);
    EXPECT_EQ(undoCount(), 1);
}

// A route split at a corner and given a bend there: the corner goes, and
// its junction with it (one naming no point made the saved route
// unreadable); undoing the bend brings both back.
TEST_F(splitMergeTest, ABendAtASplitCornerTakesTheCornersJunction) {
    int a = point(1, 0, 0), c = point(0, 0, 0), b = point(0, 1, 0);
    line(a, c);
    line(c, b);
    select(c);
    doc->OnSplitRoute();
    sgPointHandle C(sketch(), c);
    ASSERT_EQ(doc->isJunctionPoint(&C), 1);
    top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
    select(c);
    doc->OnFilletJunctions();
    ASSERT_EQ(sketch()->count(sgEntHandle::typeArc), 1);
    EXPECT_FALSE(C.isValid());
    EXPECT_EQ(map()->junctionCount(), 0);

    ASSERT_TRUE(top()->getUndoStack()->pop());
    ASSERT_TRUE(C.isValid());
    EXPECT_EQ(doc->isJunctionPoint(&C), 1);
}

TEST_F(splitMergeTest, MergeBackOnlyAwayFromJunctionsAndCollinearOnlyWhenParallel) {
    struct case_s {
        mgPoint_c far;
        bool junction;
        int merged;
        bool collinear;
    } cases[] = {
        {{2, 0, 0}, false, 1, true},
        {{1, 1, 0}, false, 1, false},
        {{2, 0, 0}, true, 0, true},
    };
    for (const case_s& k : cases) {
        SCOPED_TRACE(k.junction ? "junction" : k.collinear ? "collinear" : "bent");
        sgSketch* sk = sketch();
        int f = point(0, 0, 0), s = point(1, 0, 0), e = point(k.far.x(), k.far.y(), k.far.z());
        int l1 = line(f, s), l2 = line(s, e);
        inLineFitting(f, L"C:\\parts\\fitting.qmlprt");
        sgPointHandle S(sk, s);
        if (k.junction) map()->insertPermanentJunction(&S);
        sgLineHandle L(sk, l1);
        sgLineHandle L2(sk, l2);
        const int lines = sk->count(sgEntHandle::typeLine);
        const int relations = sk->relationCount();
        EXPECT_EQ(doc->removeSplitPoint(&L), k.merged);
        EXPECT_EQ(sk->count(sgEntHandle::typeLine), lines - k.merged);
        if (!k.merged) {
            EXPECT_GE(sk->findConstraint(sgConstraintCollinear, &L, &L2), 0);
        } else {
            EXPECT_EQ(L.getEndPoint().distance(k.far), 0.0);
        }
        if (!k.collinear) { EXPECT_EQ(sk->relationCount(), relations); }
        sk->deleteEntity(sgPointHandle(sk, f));
        sk->deleteEntity(sgPointHandle(sk, e));
        sk->deleteEntity(S);
    }
}

TEST_F(splitMergeTest, TraceOverALineDrawnTowardsTheSplitPointEnds) {
    // a -> P, then Q -> P drawn towards the split point, then Q -> T.
    int a = point(0, 0, 0), p = point(1, 0, 0), q = point(2, 0, 0), t = point(3, 0, 0);
    int first = line(a, p);
    int second = line(q, p);
    int third = line(q, t);
    sgLineHandle L(sketch(), first);
    sgPointHandle P(sketch(), p), T(sketch(), t);
    std::unique_ptr<sgLineHandle> found(uiRouteFab_c::s_traceSplitSegment(&L, &P, &T));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->getIndex(), third);
    (void)second;
    // A target never met ends the walk with null, not a recursion.
    int lone = point(9, 9, 9);
    sgPointHandle X(sketch(), lone);
    EXPECT_EQ(uiRouteFab_c::s_traceSplitSegment(&L, &P, &X), nullptr);
}

// The walk crosses only a point where the split could be merged back: a
// construction line or a third line there, or a piece that only passes
// through, ends it.
TEST_F(splitMergeTest, TraceCrossesOnlyAPointThatCouldBeMergedBack) {
    const struct {
        const char* what;
        int extra;  // 0 nothing, 1 a construction line at P, 2 a third line at P
        bool found;
    } cases[] = {
        {"two pieces only", 0, true},
        {"a construction line at the split point", 1, false},
        {"a third line at the split point", 2, false},
    };
    double z = 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        z += 1;
        const int a = point(0, 0, z), p = point(1, 0, z), t = point(2, 0, z);
        const int first = line(a, p), second = line(p, t);
        if (c.extra) line(p, point(1, 1, z), c.extra == 1 ? 1 : 0);
        sgLineHandle L(sketch(), first);
        sgPointHandle P(sketch(), p), T(sketch(), t);
        std::unique_ptr<sgLineHandle> found(uiRouteFab_c::s_traceSplitSegment(&L, &P, &T));
        EXPECT_EQ(static_cast<bool>(found), c.found);
        if (found) { EXPECT_EQ(found->getIndex(), second); }
    }
}

TEST_F(splitMergeTest, RemovedPipeRefusalsLeaveSketchAndUndoListAlone) {
    int a = point(0, 0, 0), b = point(1, 0, 0), c = point(1, 1, 0);
    line(a, b);
    int arcIndex = arc(b, c, mgPoint_c(1, 0.5, 0));
    const std::string before = state();
    sgEntHandle arcEnt(sketch(), arcIndex, sgEntHandle::typeArc);
    EXPECT_EQ(doc->doRemovePipe(&arcEnt, 0), 17234);
    EXPECT_TRUE(logged("message box 17234 style 0x30 answered 1: " + toUtf8(ut_LoadString(17234).str())));
    EXPECT_EQ(state(), before);
    EXPECT_EQ(undoCount(), 0);

    // A line that never had a pipe has none to remove: neither its
    // segment's extra length nor the route's default pulls it to a length
    // no pipe had.
    route()->setDefaultLengthValue(0.25);
    sgLineHandle bare(sketch(), 0);
    for (double extra : {0.0, 0.05}) {
        auto* p = new moBaseRouteProperty_c();
        p->setExtraLength(extra);
        map()->setProperty(bare, p);
        EXPECT_EQ(doc->doRemovePipe(&bare, 0), 14028) << "extra length " << extra;
        EXPECT_EQ(state(), before);
        EXPECT_EQ(undoCount(), 0);
    }

    // A pipe whose part was never saved is no valid pipe.
    auto* comp = new moComponent_c(L"Pipe-1", L"");
    comp->setModel(new moModel_c(moModel_c::kindPart));
    routeAssembly()->addComponent(comp);
    sgLineHandle L(sketch(), 0);
    route()->addPipe(new moFabRoutePipeRef_c(route(), comp, &L));
    EXPECT_EQ(doc->doRemovePipe(&L, 0), 14028);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(undoCount(), 0);
}

// A drop that cannot be routed is rolled back and leaves no step of its own:
// the user's next Undo takes back the point they drew before it.
TEST_F(splitMergeTest, AFailedRouteOnDropLeavesNoUndoStep) {
    int a = point(0, 0, 0), b = point(1, 0, 0);
    lineProperty(line(a, b), 1, 0.01, 0.05);
    const std::string beforeUser = state();
    top()->getUndoStack()->push(new skUndoObject(top(), sketch(), CString(L"Point"), 0, nullptr, 1));
    point(5, 5, 5);
    auto* part = new moModel_c(moModel_c::kindPart);
    moComponent_c comp(L"Clip-1", L"C:\\parts\\clip.qmlprt");
    comp.setModel(part);
    const std::string before = state();
    uiEnvironment_c::get()->setBOOL(prefRouteOnDrop, 0);
    EXPECT_EQ(doc->autoRouteOnDrop(nullptr, &comp), 0);
    EXPECT_EQ(undoCount(), 1);
    // On, but the clip has no route point: rolled back and taken off.
    uiEnvironment_c::get()->setBOOL(prefRouteOnDrop, 1);
    EXPECT_EQ(doc->autoRouteOnDrop(nullptr, &comp), 0);
    EXPECT_EQ(state(), before);
    ASSERT_EQ(undoCount(), 1);
    EXPECT_EQ(top()->getUndoStack()->top()->getName(), CString(L"Point"));
    EXPECT_TRUE(logged("undo discarded " + toUtf8(uiUndoObject_c::nameOfString(17880).str()))) << log().text();
    EXPECT_EQ(top()->getUndoStack()->pop(), 1);
    EXPECT_EQ(state(), beforeUser);
    EXPECT_EQ(undoCount(), 0);
}

// A drop the route must not take is refused before anything is drawn: no
// undo step, the sketch as it was, and the clip keeps its place in the bill
// of materials. Once a route end is looked for, a clip that asks to be left
// out of the bill is left out, even when no route segment is found there.
TEST_F(splitMergeTest, RefusedDropsDrawNothingAndOnlyALookedForEndLeavesTheClipOutOfTheBill) {
    moConfigurationMgr_c* configs = routeAssembly()->configurationMgr();
    configs->addConfiguration(CString(L"Default"));
    const int active = configs->getActiveIndex();
    uiEnvironment_c::get()->setBOOL(prefRouteOnDrop, 1);
    int clips = 0;
    // A clip of one route point beside the line's end, asking to be left out.
    auto clip = [&]() {
        auto* part = new moModel_c(moModel_c::kindPart);
        part->addRoutePoint(new moRoutePoint_c(L"RoutePoint1", mgPoint_c(0, 0, 0)));
        part->setCustomProperty(CString(L"Exclude from BOM"), CString(L"Yes"));
        auto* comp = new moComponent_c(CString(L"Clip-" + std::to_wstring(++clips)), L"C:\\parts\\clip.qmlprt");
        comp->setModel(part);
        comp->setTransform(mgXform_c::translation(mgVector_c(1.5, 0.2, 0)));
        routeAssembly()->addComponent(comp);
        return comp;
    };
    auto excluded = [&](const moComponent_c* comp) { return configs->isExcludedFromBOM(active, comp->name()); };

    // An empty route sketch has nothing to route from.
    editRouteSketch();
    moComponent_c* first = clip();
    EXPECT_EQ(doc->autoRouteOnDrop(nullptr, first), 0);
    EXPECT_EQ(sketch()->isEmpty(), 1);
    EXPECT_EQ(undoCount(), 0);
    EXPECT_EQ(excluded(first), 0);

    int a = point(0, 0, 0), b = point(1, 0, 0);
    lineProperty(line(a, b), 1, 0.01, 0.05);
    const int lone = point(3, 3, 0);
    const sgPointHandle B(sketch(), b);
    route()->setCurrentRoutingPointEnt(&B);
    const std::string before = state();
    const struct {
        const char* what;
        std::function<void(moComponent_c*)> setUp;
        std::function<void()> putBack;
        int start;  // -1: the route's own end
        int excluded;
    } cases[] = {
        {"route on drop switched off", [](moComponent_c*) { uiEnvironment_c::get()->setBOOL(prefRouteOnDrop, 0); },
         [] { uiEnvironment_c::get()->setBOOL(prefRouteOnDrop, 1); }, -1, 0},
        {"a ribbon cable route", [&](moComponent_c*) { route()->setRouteSubType(moRouteSubTypeRibbon); },
         [&] { route()->setRouteSubType(moRouteSubTypePlain); }, -1, 0},
        {"a clip the route already holds",
         [&](moComponent_c* c) { route()->addFitting(new moFabRouteInLineFittingRef_c(route(), c)); }, [] {}, -1, 0},
        {"a start with no route segment", [](moComponent_c*) {}, [] {}, lone, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        moComponent_c* comp = clip();
        c.setUp(comp);
        sgPointHandle start(sketch(), c.start);
        EXPECT_EQ(doc->autoRouteOnDrop(c.start < 0 ? nullptr : &start, comp), 0);
        c.putBack();
        EXPECT_EQ(state(), before);
        EXPECT_EQ(undoCount(), 0);
        EXPECT_EQ(excluded(comp), c.excluded);
        EXPECT_EQ(route()->getCurrentRoutingPoint()->getIndex(), b);
    }
    // The same drop with nothing in the way is routed, and the clip left out.
    moComponent_c* taken = clip();
    EXPECT_EQ(doc->autoRouteOnDrop(nullptr, taken), 1);
    EXPECT_EQ(sketch()->count(sgEntHandle::typeSpline), 1);
    EXPECT_EQ(undoCount(), 1);
    EXPECT_EQ(excluded(taken), 1);
}

// Routing through the clip's route points needs a sketch in edit to draw in.
// Without one nothing is routed, so the drop answers 0 and rolls back what it
// drew for the clip: no two-point line, no external points, no undo step.
TEST_F(splitMergeTest, RouteOnDropWithNoSketchInEditIsRolledBackWithoutATrace) {
    int a = point(0, 0, 0), b = point(1, 0, 0);
    lineProperty(line(a, b), 1, 0.01, 0.05);
    const sgPointHandle B(sketch(), b);
    route()->setCurrentRoutingPointEnt(&B);
    const std::string before = state();
    const int lines = sketch()->count(sgEntHandle::typeLine);
    for (moComponent_c* comp : {dropClipAcrossTheLine(), dropClipBesideTheLine()}) {
        EXPECT_EQ(doc->autoRouteOnDrop(nullptr, comp), 0);
        EXPECT_EQ(state(), before);
        EXPECT_EQ(sketch()->count(sgEntHandle::typeLine), lines);
        EXPECT_EQ(sketch()->count(sgEntHandle::typeSpline), 0);
        EXPECT_EQ(undoCount(), 0);
        ASSERT_TRUE(route()->getCurrentRoutingPoint());
        EXPECT_EQ(route()->getCurrentRoutingPoint()->getIndex(), b);
    }
    // Asked directly, with nothing in edit, it answers 0 too.
    sgPointHandle P(sketch(), b);
    EXPECT_EQ(doc->routeThroughRoutePoints(&P, &P, nullptr), 0);
    EXPECT_EQ(state(), before);
}

TEST_F(splitMergeTest, RouteOnDropReachesTheClipTangentToBothLines) {
    int a = point(0, 0, 0), b = point(1, 0, 0);
    lineProperty(line(a, b), 1, 0.01, 0.05);
    moComponent_c* comp = dropClipAcrossTheLine();
    editRouteSketch();
    ASSERT_EQ(doc->autoRouteOnDrop(nullptr, comp), 1);
    ASSERT_EQ(sketch()->count(sgEntHandle::typeSpline), 1);
    sgSplineHandle sp = sketch()->splineBegin();
    EXPECT_EQ(sp.getStartPoint().distance(mgPoint_c(1, 0, 0)), 0.0);
    EXPECT_LT(sp.getEndPoint().distance(mgPoint_c(1.49, 0.2, 0)), 1e-9);
    EXPECT_LT((sp.getDirectionAtEnd(0) - mgVector_c(1, 0, 0)).length(), 1e-9);
    EXPECT_LT((sp.getDirectionAtEnd(1) - mgVector_c(1, 0, 0)).length(), 1e-9);
    EXPECT_EQ(sp.getNeedsManipulatorCheck(), 0);
    ASSERT_TRUE(route()->getCurrentRoutingPoint());
    EXPECT_LT(route()->getCurrentRoutingPoint()->getPoint().distance(mgPoint_c(1.51, 0.2, 0)), 1e-9);
    EXPECT_EQ(undoCount(), 1);
    // One step of its own, which takes the spline back.
    uiUndoObject_c* step = top()->getUndoStack()->top();
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(step->IsKindOf(RUNTIME_CLASS(skAutoRouteOnDropUndoObject)));
    EXPECT_EQ(step->getName(), uiUndoObject_c::nameOfString(17880));
    top()->getUndoStack()->pop();
    EXPECT_EQ(sketch()->count(sgEntHandle::typeSpline), 0);
}

// The drop's spline leaves the start point along the one route segment that
// ends there, line or spline, and is tied tangent to it. Where two route
// lines meet at the start there is no one way on: no start tangency.
TEST_F(splitMergeTest, RouteOnDropStartsAlongTheOneSegmentEndingAtTheStart) {
    const int oneLine = line(point(0, 0, 0), point(1, 0, 0));
    lineProperty(oneLine, 1, 0.01, 0.05);
    const int corner = point(1, 1, 0);
    lineProperty(line(point(0, 1, 0), corner), 1, 0.01, 0.05);
    lineProperty(line(corner, point(1, 2, 0)), 1, 0.01, 0.05);
    const int endOfSpline = point(1, -1, 0);
    const int old = spline(point(0, -1, 0), point(0.5, -0.8, 0), endOfSpline);
    route()->getPropertySketchMap()->setProperty(sgEntHandle::typeSpline, old, new moBaseRouteProperty_c());
    const sgSplineHandle oldSpline(sketch(), old);
    moComponent_c* comp = dropClipAcrossTheLine();
    editRouteSketch();
    const struct {
        const char* what;
        int start;
        sgEntHandle along;  // none: no start tangency
        mgVector_c direction;
    } cases[] = {
        {"the end of one line",
         sgLineHandle(sgEntHandle(sketch(), oneLine, sgEntHandle::typeLine)).getEndPointHandle().getIndex(),
         sgEntHandle(sketch(), oneLine, sgEntHandle::typeLine), mgVector_c(1, 0, 0)},
        {"a corner of two lines", corner, sgEntHandle(), mgVector_c()},
        {"the end of a spline", endOfSpline, oldSpline, oldSpline.getDirectionAtEnd(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int relations = sketch()->relationCount();
        sgPointHandle start(sketch(), c.start);
        ASSERT_EQ(doc->autoRouteOnDrop(&start, comp), 1);
        sgSplineHandle made;
        for (sgSplineHandle sp = sketch()->splineBegin(); sp != sketch()->splineEnd(); sketch()->nextHandle(sp))
            if (sp.getIndex() != old) made = sp;
        ASSERT_TRUE(made.isValid());
        EXPECT_EQ(made.getStartPoint().distance(start.getPoint()), 0.0);
        std::vector<sgEntHandle> tangentTo;
        for (int i = relations; i < sketch()->relationCount(); ++i) {
            const sgRelation_s* r = sketch()->getRelation(i);
            if (r->deleted || r->kind != sgConstraintTangent || r->entCount != 2 || !r->uses(made)) continue;
            tangentTo.push_back(r->ents[0].getIndex() == made.getIndex() && r->ents[0].getType() == made.getType()
                                    ? r->ents[1]
                                    : r->ents[0]);
        }
        // One tangency is always to the line through the clip's route points.
        const size_t startTangencies = c.along.isValid() ? 1 : 0;
        ASSERT_EQ(tangentTo.size(), 1 + startTangencies);
        if (c.along.isValid()) {
            EXPECT_EQ(std::count_if(tangentTo.begin(), tangentTo.end(),
                                    [&](const sgEntHandle& e) {
                                        return e.getType() == c.along.getType() && e.getIndex() == c.along.getIndex();
                                    }),
                      1);
            EXPECT_LT((made.getDirectionAtEnd(0) - c.direction.normalised()).length(), 1e-9);
        }
        // The guide points that shaped the ends are gone.
        for (sgPointHandle p = sketch()->pointBegin(); p != sketch()->pointEnd(); sketch()->nextHandle(p))
            EXPECT_NE(p.getPointType(), 4) << p.getIndex();
        ASSERT_TRUE(top()->getUndoStack()->pop());
    }
}

// Where the host makes lightweight routing splines, the drop's spline keeps
// its own ends: no tangency is added, and it still reaches the clip from the
// route's end once the guide points that shaped it are gone.
TEST_F(splitMergeTest, RouteOnDropWithALightweightSplineStillReachesTheClip) {
    int a = point(0, 0, 0), b = point(1, 0, 0);
    lineProperty(line(a, b), 1, 0.01, 0.05);
    moComponent_c* comp = dropClipAcrossTheLine();
    editRouteSketch();
    sketch()->setLightWeightRoutingSplines(1);
    const int relations = sketch()->relationCount();
    ASSERT_EQ(doc->autoRouteOnDrop(nullptr, comp), 1);
    ASSERT_EQ(sketch()->count(sgEntHandle::typeSpline), 1);
    sgSplineHandle sp = sketch()->splineBegin();
    EXPECT_EQ(sp.getIsLWSRoutingSpline(), 1);
    EXPECT_EQ(sp.getNeedsManipulatorCheck(), 0);
    EXPECT_EQ(sp.getStartPoint().distance(mgPoint_c(1, 0, 0)), 0.0);
    EXPECT_LT(sp.getEndPoint().distance(mgPoint_c(1.49, 0.2, 0)), 1e-9);
    EXPECT_EQ(sp.isValid(), 1);
    ASSERT_TRUE(route()->getCurrentRoutingPoint());
    EXPECT_LT(route()->getCurrentRoutingPoint()->getPoint().distance(mgPoint_c(1.51, 0.2, 0)), 1e-9);
    // No tangency was added to the spline (only the tie to the clip's point).
    int tangencies = 0;
    for (int i = relations; i < sketch()->relationCount(); ++i)
        if (const sgRelation_s* r = sketch()->getRelation(i); !r->deleted && r->uses(sp)) ++tangencies;
    EXPECT_EQ(tangencies, 0);
    top()->getUndoStack()->pop();
    EXPECT_EQ(sketch()->count(sgEntHandle::typeSpline), 0);
}

// The spline is drawn in the sketch being edited, which is asked whether it
// carries a flexible route. The point it ends at is tied to the clip's
// route point, brought into the sketch; the route's wires follow the new
// spline; the user's selection gives way and the model is shown anew.
TEST_F(splitMergeTest, RouteOnDropDrawsInTheSketchBeingEdited) {
    int a = point(0, 0, 0), b = point(1, 0, 0);
    lineProperty(line(a, b), 1, 0.01, 0.05);
    const sgPointHandle B(sketch(), b);
    route()->setCurrentRoutingPointEnt(&B);
    moComponent_c* comp = dropClipBesideTheLine();
    editRouteSketch();
    select(a);
    const int refreshes = QmlGrModelRefreshCount(top()), wireUpdates = route()->wireUpdates();
    const int relations = sketch()->relationCount();
    EXPECT_EQ(doc->autoRouteOnDrop(nullptr, comp), 1);
    EXPECT_EQ(sketch()->count(sgEntHandle::typeSpline), 1);
    EXPECT_NE(route()->getCurrentRoutingPoint()->getIndex(), b);
    EXPECT_EQ(top()->getSelectionMan()->getSelectionCount(), 0);
    EXPECT_EQ(QmlGrModelRefreshCount(top()), refreshes + 1);
    EXPECT_EQ(route()->wireUpdates(), wireUpdates + 1);
    // The spline's end is coincident with an external point that stands for
    // the clip's route point, where the clip has it.
    const moRoutePoint_c* rp = comp->getModel(0)->getRoutePoints().front();
    const sgPointHandle end = sketch()->splineBegin().getEndPointHandle();
    EXPECT_LT(end.getPoint().distance(mgPoint_c(1.5, 0.2, 0)), 1e-9);
    int ties = 0;
    for (int i = relations; i < sketch()->relationCount(); ++i) {
        const sgRelation_s* r = sketch()->getRelation(i);
        if (r->deleted || r->kind != sgConstraintCoincident || r->entCount != 2 || !r->uses(end)) continue;
        const sgEntHandle& other = r->ents[0].getIndex() == end.getIndex() ? r->ents[1] : r->ents[0];
        if (other.isExternal(1) && sketch()->getExternalReference(other) == rp) {
            ++ties;
            EXPECT_LT(sgPointHandle(other).getPoint().distance(end.getPoint()), 1e-9);
        }
    }
    EXPECT_EQ(ties, 1);
    // The sketch being edited was asked whether the new spline carries a
    // flexible route.
    uoSketch* edited = modelDocSketch_c::moSketchInProgr(top());
    ASSERT_NE(edited, nullptr);
    ASSERT_EQ(edited->getFlexibleRouteSplines().size(), 1u);
    EXPECT_EQ(sgEntHandle(sketch(), edited->getFlexibleRouteSplines()[0], sgEntHandle::typeSpline).isValid(), 1);
}

// Undoing a drop puts the routing point back: a point drawn after the undo
// takes the freed index, and the next drop must not start from it.
TEST_F(splitMergeTest, UndoingRouteOnDropPutsTheRoutingPointBack) {
    int a = point(0, 0, 0), b = point(1, 0, 0);
    lineProperty(line(a, b), 1, 0.01, 0.05);
    const sgPointHandle B(sketch(), b);
    route()->setCurrentRoutingPointEnt(&B);
    editRouteSketch();
    moComponent_c* comp = dropClipBesideTheLine();
    ASSERT_EQ(doc->autoRouteOnDrop(nullptr, comp), 1);
    ASSERT_NE(route()->getCurrentRoutingPoint()->getIndex(), b);
    ASSERT_TRUE(top()->getUndoStack()->pop());
    ASSERT_TRUE(route()->getCurrentRoutingPoint());
    EXPECT_EQ(route()->getCurrentRoutingPoint()->getIndex(), b);

    // Lines drawn now take the freed points; a second drop is reached again
    // from the route's end, not from a new point at the undone one's index.
    line(point(1, 1, 1), point(2, 2, 2));
    ASSERT_EQ(doc->autoRouteOnDrop(nullptr, comp), 1);
    ASSERT_EQ(sketch()->count(sgEntHandle::typeSpline), 1);
    EXPECT_EQ(sketch()->splineBegin().getStartPoint().distance(mgPoint_c(1, 0, 0)), 0.0);
    ASSERT_TRUE(top()->getUndoStack()->pop());

    // With no routing point before, none after.
    route()->setCurrentRoutingPointEnt(nullptr);
    ASSERT_EQ(doc->autoRouteOnDrop(nullptr, comp), 1);
    ASSERT_TRUE(top()->getUndoStack()->pop());
    EXPECT_EQ(route()->getCurrentRoutingPoint(), nullptr);
}

// With another plant in front, a drop into this plant's route is routed in
// this plant's sketch and its undo step lands on this plant's undo list: the
// other plant's Undo must not take back a spline it never saw.
TEST_F(splitMergeTest, RouteOnDropWorksInItsOwnPlantNotTheOneInFront) {
    int a = point(0, 0, 0), b = point(1, 0, 0);
    lineProperty(line(a, b), 1, 0.01, 0.05);
    moComponent_c* comp = dropClipAcrossTheLine();
    editRouteSketch();
    uiAssemblyDoc_c* other = openAnotherPlant();
    ASSERT_NE(other, nullptr);
    const int theirSteps = other->getUndoStack()->size();
    EXPECT_EQ(doc->autoRouteOnDrop(nullptr, comp), 1);
    EXPECT_EQ(sketch()->count(sgEntHandle::typeSpline), 1);
    EXPECT_EQ(undoCount(), 1);
    EXPECT_EQ(other->getUndoStack()->size(), theirSteps);
    EXPECT_EQ(uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0), other) << "the plant in front stays in front";
    ASSERT_TRUE(top()->getUndoStack()->pop());
    EXPECT_EQ(sketch()->count(sgEntHandle::typeSpline), 0);
}

TEST_F(splitMergeTest, RemovedPipeLineKeepsItsLengthThenGivesUpItsSplitPoint) {
    int a = point(0, 0, 0), b = point(1, 0, 0), c = point(2, 0, 0);
    int l1 = line(a, b);
    line(b, c);
    inLineFitting(a, L"C:\\parts\\fitting.qmlprt");
    route()->setRemovedPipeLength(l1, 0.4);
    sgLineHandle L1(sketch(), l1);
    const std::string before = state();

    // A sketch that does not solve: nothing changes, and the split point stays.
    sketch()->setSolveStatus(3);
    EXPECT_EQ(doc->doRemovePipe(&L1, 1), 13994);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(undoCount(), 0);
    EXPECT_EQ(sketch()->count(sgEntHandle::typeLine), 2);

    sketch()->setSolveStatus(0);
    EXPECT_EQ(doc->doRemovePipe(&L1, 1), 0);
    EXPECT_EQ(undoCount(), 1);
    EXPECT_TRUE(logged("undo pushed Remove Pipe"));
    // Collinear pieces merged back once the length was held.
    EXPECT_EQ(sketch()->count(sgEntHandle::typeLine), 1);
    ASSERT_TRUE(top()->getUndoStack()->pop());
    EXPECT_EQ(state(), before);
}

TEST_F(splitMergeTest, RemovedPipeLengthIsHeldByADrivingDimension) {
    int a = point(0, 0, 0), b = point(1, 0, 0);
    int l1 = line(a, b);
    route()->setRemovedPipeLength(l1, 0.4);
    sgLineHandle L1(sketch(), l1);
    EXPECT_EQ(doc->freezeRemovedPipeLength(&L1, 1), 0);
    EXPECT_LT(L1.getEndPoint().distance(mgPoint_c(0.4, 0, 0)), 1e-12);
    std::vector<int> dims;
    ASSERT_EQ(sketch()->getDisplayDims(sgPointHandle(sketch(), a), &dims), 1);
    EXPECT_DOUBLE_EQ(sketch()->getDisplayDim(dims[0])->value, 0.4);
    EXPECT_EQ(sketch()->getDisplayDim(dims[0])->driving, 1);
    // Made by the dimension creator: a reference dimension of the route
    // assembly, named as its parameter; the sketch put in edit for it is
    // closed again.
    EXPECT_EQ(logCount("reference dimension made"), 1);
    EXPECT_FALSE(sketch()->getDisplayDim(dims[0])->name.empty());
    EXPECT_EQ(logCount("sketch dimension made " + toUtf8(sketch()->getDisplayDim(dims[0])->name)), 1);
    EXPECT_EQ(top()->getSketchInProgress(), nullptr);
    // With flag 0 and a pipe that left no length, the route's default
    // length is taken.
    route()->setDefaultLengthValue(0.25);
    int c = point(0, 1, 0), d = point(0, 2, 0);
    sgLineHandle L2(sketch(), line(c, d));
    route()->addPipe(new moFabRoutePipeRef_c(route(), nullptr, &L2));
    EXPECT_EQ(doc->freezeRemovedPipeLength(&L2, 0), 0);
    EXPECT_NEAR(L2.getLength(), 0.25, 1e-12);
}

// With another plant in front, the held length is a step of the route's own
// plant: its undo list takes it, the dimension is made in its sketch edit
// and that edit is closed again; the plant in front is left as it was.
TEST_F(splitMergeTest, ARemovedPipeLengthIsHeldInItsOwnPlantWhateverPlantIsInFront) {
    writeAssembly(L"C:\\plant\\other.qmlasm", {});
    uiModelDoc_c* opened = open(L"C:\\plant\\other.qmlasm");
    ASSERT_TRUE(opened && opened->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c)));
    auto* other = static_cast<uiAssemblyDoc_c*>(opened);
    uiAssemblyDoc_c::getOrSetTop(nullptr, other, 0);
    int a = point(0, 0, 0), b = point(1, 0, 0);
    int l1 = line(a, b);
    route()->setRemovedPipeLength(l1, 0.4);
    sgLineHandle L1(sketch(), l1);
    const int theirUndo = other->getUndoStack()->size();
    EXPECT_EQ(doc->freezeRemovedPipeLength(&L1, 1), 0);
    EXPECT_LT(L1.getEndPoint().distance(mgPoint_c(0.4, 0, 0)), 1e-12);
    EXPECT_EQ(undoCount(), 1);
    EXPECT_EQ(other->getUndoStack()->size(), theirUndo);
    EXPECT_EQ(top()->getSketchInProgress(), nullptr);
    EXPECT_EQ(other->getSketchInProgress(), nullptr);
    EXPECT_EQ(uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0), other);
}

// A distance the line's ends already had holds the length: it becomes a
// named parameter of the route's profile feature as a made one is, and the
// feature is regenerated by the freeze and again after the removal.
TEST_F(splitMergeTest, ADimensionTheLineHadIsNamedAndTheProfileRegenerated) {
    int a = point(0, 0, 0), b = point(1, 0, 0);
    int l1 = line(a, b);
    const sgPointHandle A(sketch(), a), B(sketch(), b);
    const int dim = sketch()->addDisplayDim(sgDimension_s::distance, &A, &B, 1.0, 0, mgPoint_c(0.5, 0.1, 0));
    ASSERT_GE(dim, 0);
    ASSERT_TRUE(sketch()->getDisplayDim(dim)->name.empty());
    route()->setRemovedPipeLength(l1, 0.4);
    sgLineHandle L1(sketch(), l1);
    const int regenerated = route()->regenerations();
    EXPECT_EQ(doc->doRemovePipe(&L1, 1), 0);
    EXPECT_EQ(logCount("reference dimension made"), 0) << "the line's own dimension holds it";
    EXPECT_DOUBLE_EQ(sketch()->getDisplayDim(dim)->value, 0.4);
    EXPECT_EQ(sketch()->getDisplayDim(dim)->driving, 1);
    EXPECT_EQ(toUtf8(sketch()->getDisplayDim(dim)->name), "D" + std::to_string(dim + 1));
    EXPECT_EQ(route()->regenerations(), regenerated + 2);
    // Undone, the dimension is as it was: unnamed and driven.
    ASSERT_TRUE(top()->getUndoStack()->pop());
    EXPECT_TRUE(sketch()->getDisplayDim(dim)->name.empty());
    EXPECT_EQ(sketch()->getDisplayDim(dim)->driving, 0);
}

// While another sketch is in edit no dimension can be put into the route
// sketch to hold the length: 13993 is shown, and the line, the sketch and
// the undo list stay as they were.
TEST_F(splitMergeTest, ARemovedPipeLengthNoDimensionCanHoldIsRefused) {
    int a = point(0, 0, 0), b = point(1, 0, 0);
    int l1 = line(a, b);
    route()->setRemovedPipeLength(l1, 0.4);
    sgSketch other;
    top()->setSketchInProgress(new uoSketch(top(), nullptr, &other));
    const std::string before = state();
    sgLineHandle L1(sketch(), l1);
    EXPECT_EQ(doc->doRemovePipe(&L1, 1), 13993);
    EXPECT_TRUE(logged("message box 13993 style 0x30 answered 1: " + toUtf8(ut_LoadString(13993).str())));
    EXPECT_EQ(state(), before);
    EXPECT_EQ(undoCount(), 0);
    EXPECT_NEAR(L1.getLength(), 1.0, 1e-12);
    top()->setSketchInProgress(nullptr);
}

// With flag 0 the segment's extra length goes on the removed length; a line
// left without length (1e-7 or less) gets the route's default instead, and
// an extra length of 1e-7 or less counts as none. A line without a property
// of its own has the route's default property, with its extra length.
TEST_F(splitMergeTest, RemovedPipeLengthTakesTheSegmentsExtraLength) {
    struct case_s {
        double removed, extra;
        int flag;
        double held;
        bool ownProperty = true;
    };
    for (const case_s& k :
         {case_s{0.4, 0.05, 0, 0.45}, case_s{0.4, 0.05, 1, 0.4}, case_s{0.4, 5e-8, 0, 0.4}, case_s{0.0, 0.0, 0, 0.25},
          case_s{1e-7, 5e-8, 0, 0.25 + 1e-7}, case_s{0.0, 0.05, 0, 0.05}, case_s{0.4, 0.05, 0, 0.45, false}}) {
        SCOPED_TRACE(std::to_string(k.removed) + " extra " + std::to_string(k.extra) + " flag " +
                     std::to_string(k.flag) + (k.ownProperty ? "" : " route's property"));
        TearDown();
        SetUp();
        route()->setDefaultLengthValue(0.25);
        int a = point(0, 0, 0), b = point(1, 0, 0);
        int l1 = line(a, b);
        auto* p = new moBaseRouteProperty_c();
        p->setExtraLength(k.extra);
        sgLineHandle L1(sketch(), l1);
        if (k.ownProperty) route()->getPropertySketchMap()->setProperty(L1, p);
        else route()->getPropertySketchMap()->setDefaultProperty(p);
        route()->setRemovedPipeLength(l1, k.removed);
        // Nothing recorded: the line's pipe is still there, with no length.
        if (k.removed == 0.0) route()->addPipe(new moFabRoutePipeRef_c(route(), nullptr, &L1));
        EXPECT_EQ(doc->freezeRemovedPipeLength(&L1, k.flag), 0);
        EXPECT_NEAR(L1.getLength(), k.held, 1e-12);
    }
}

// A recorded length of 1e-7 or less would hold the line at no length: it
// would collapse onto its start, and the next rebuild lose the parts at its
// ends. The hold is refused (14028): the line as drawn, no undo step.
TEST_F(splitMergeTest, ARecordedLengthOfNoSizeIsRefusedAndTheLineKept) {
    for (double removed : {5e-8, 1e-7}) {
        SCOPED_TRACE(removed);
        TearDown();
        SetUp();
        const int l1 = line(point(0, 0, 0), point(1, 0, 0));
        sgLineHandle L1(sketch(), l1);
        route()->setRemovedPipeLength(l1, removed);
        EXPECT_EQ(doc->freezeRemovedPipeLength(&L1, 1), 14028);
        EXPECT_NEAR(L1.getLength(), 1.0, 1e-12);
        EXPECT_EQ(undoCount(), 0);
    }
}

// A removed length of 0 between two fittings that sit on their points
// becomes the route's default length (the extra length then goes on, the
// default is not added twice); a fitting off its point does not count, and
// the line, which has no pipe, is left as it is. With another flag a line
// whose removed length is unknown keeps its length.
TEST_F(splitMergeTest, ARemovedLengthBetweenPlacedFittingsIsTheDefault) {
    struct case_s {
        const char* name;
        bool secondPlaced;
        double extra;
        int flag;
        double held;
        int code = 0;
    };
    for (const case_s& k : {
             case_s{"both placed", true, 0.0, 0, 0.25},
             case_s{"both placed, extra length", true, 0.05, 0, 0.30},
             case_s{"one off its point, extra length", false, 0.05, 0, 0.8, 14028},
             case_s{"flag 1: the line as it stands", true, 0.05, 1, 0.8},
         }) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        route()->setDefaultLengthValue(0.25);
        int a = point(0, 0, 0), b = point(0.8, 0, 0);
        int l1 = line(a, b);
        inLineFitting(a, L"C:\\parts\\fitting.qmlprt");
        moFabRouteInLineFittingRef_c* second = inLineFitting(b, L"C:\\parts\\fitting.qmlprt");
        if (k.secondPlaced) second->getComponent()->setTransform(mgXform_c::translation(mgVector_c(0.8, 0, 0)));
        auto* p = new moBaseRouteProperty_c();
        p->setExtraLength(k.extra);
        sgLineHandle L1(sketch(), l1);
        route()->getPropertySketchMap()->setProperty(L1, p);
        EXPECT_EQ(doc->freezeRemovedPipeLength(&L1, k.flag), k.code);
        EXPECT_NEAR(L1.getLength(), k.held, 1e-12);
    }
}

// A route without fittings keeps the splits its user made when its sketch
// goes into edit; only a junction whose point went is dropped.
TEST_F(splitMergeTest, SketchEditKeepsSplitsOfARouteWithoutFittings) {
    int a = point(0, 0, 0), b = point(1, 0, 0), c = point(2, 0, 0);
    line(a, b);
    line(b, c);
    const sgPointHandle B(sketch(), b);
    ASSERT_NE(map()->insertPermanentJunction(&B), nullptr);
    ASSERT_NE(map()->insertPermanentJunction(c + 40, L"JP9"), nullptr);
    ASSERT_EQ(route()->getSkConArray().GetSize(), 0);

    doc->iPrepareForEditSketch(sketch(), nullptr);
    EXPECT_EQ(map()->junctionCount(), 1);
    EXPECT_NE(map()->getJunction(b), nullptr);
    EXPECT_EQ(route()->getSketchEditFlag(), 1);
}

// An edit of the sketch starts the penetration pipes' replaced names afresh
// and lists, for each route segment, the wires routed through it.
TEST_F(splitMergeTest, SketchEditListsTheWiresOfEachSegmentAndForgetsReplacedPenPipes) {
    route()->addReplacedPenPipeConfigName(L"Pen-1");
    auto* wires = new fromToWireList_t;
    const std::pair<const wchar_t*, std::vector<unsigned>> paths[] = {{L"W1", {5, 7}}, {L"W2", {7, 7}}, {L"W3", {}}};
    for (const auto& [name, segs] : paths) {
        auto* w = new fromToData_c;
        w->wireName = name;
        w->segments = segs;
        wires->Add(w);
    }
    route()->setWireList(wires, 1);

    doc->iPrepareForEditSketch(sketch(), nullptr);
    EXPECT_TRUE(route()->getReplacedPenPipeConfigNameList().empty());
    const std::map<unsigned, std::vector<CString>> expected{{5, {L"W1"}}, {7, {L"W1", L"W2"}}};
    EXPECT_EQ(route()->getWireSegmentList(), expected);
    EXPECT_TRUE(logged("wire segment list 2"));
}

// The rebuild's connector properties on the document above the route: the
// connector name always, the electrical connector pair once a route segment
// carries a connector's property; a named call adds nothing.
TEST_F(splitMergeTest, ConnectorPropertiesGoOnTheParentDocument) {
    const CString connectors = ut_LoadString(12761), electrical = ut_LoadString(20160), count = ut_LoadString(20159);
    moModel_c* parent = top()->getModel();
    auto has = [&](const CString& name) {
        CString value(L"?");
        return parent->getCustomProperty(name, &value) && value == CString(L"v");
    };
    doc->addConnectorCustomProps(top(), CString(L"name"), CString(L"v"));
    EXPECT_FALSE(has(connectors));

    moBaseRouteProperty_c* p = lineProperty(line(point(0, 0, 0), point(1, 0, 0)), 1, 0.01, 0.05);
    doc->addConnectorCustomProps(top(), CString(), CString(L"v"));
    EXPECT_TRUE(has(connectors));
    EXPECT_FALSE(has(electrical));
    EXPECT_FALSE(has(count));

    p->setConnectorProperty(1);
    doc->addConnectorCustomProps(top(), CString(), CString(L"v"));
    EXPECT_TRUE(has(electrical));
    EXPECT_TRUE(has(count));
}
