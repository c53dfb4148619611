#include "app/CAmApp.h"
#include "geom/mgVector.h"
#include "geom/mgXform.h"
#include "model/moChainComponent.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/runStopsAt.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moCoveringData.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRouteInLineOLetFittingRef.h"
#include "routing/moFabRouteInLineSplitFittingRef.h"
#include "routing/moFabRouteMatedInlineFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtmoFabRoutePenetratingPipe.h"
#include "sketch/sgSketch.h"
#include "support/routeFixture.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"

#include <functional>
#include <memory>

class sketchQueryTest : public routeFixture {
protected:
    void SetUp() override {
        routeFixture::SetUp();
        openRouteAssembly();
        doc = std::make_unique<uiRouteFab_c>(route(), top());
    }
    void TearDown() override {
        doc.reset();
        routeFixture::TearDown();
    }
    sgPointHandle pt(int i) { return sgPointHandle(sketch(), i); }
    sgLineHandle ln(int i) { return sgLineHandle(sketch(), i); }
    std::unique_ptr<uiRouteFab_c> doc;
};

TEST_F(sketchQueryTest, EntityFilters) {
    int a = point(0, 0, 0), b = point(1, 0, 0), c = point(1, 1, 0), m = point(0.5, 0.2, 0);
    sgEntHandle lineH(sketch(), line(a, b), 1), cLine(sketch(), line(b, c, 1), 1);
    sgEntHandle arcH(sketch(), arc(a, c, mgPoint_c(1, 0, 0)), 2), cArc(sketch(), arc(c, a, mgPoint_c(1, 0, 0), 1), 2);
    sgEntHandle splineH(sketch(), spline(a, m, c), 3), cSpline(sketch(), spline(c, m, b, 1), 3);
    sgEntHandle invalid;
    using F = int (*)(const sgEntHandle&, void*);
    struct {
        const char* name;
        F f;
        int expect[7];  // line, construction line, arc, construction arc, spline, construction spline, invalid
    } cases[] = {
        {"s_isArc", uiRouteFab_c::s_isArc, {0, 0, 1, 0, 0, 0, 0}},
        {"s_isConstruction", uiRouteFab_c::s_isConstruction, {0, 1, 0, 1, 0, 1, 0}},
        {"s_isCurve", uiRouteFab_c::s_isCurve, {1, 0, 1, 1, 1, 1, 0}},
        {"s_isGeometry", uiRouteFab_c::s_isGeometry, {1, 0, 1, 0, 1, 0, 0}},
        {"s_isLineOrSpline", uiRouteFab_c::s_isLineOrSpline, {1, 0, 0, 0, 1, 0, 0}},
    };
    const sgEntHandle* ents[] = {&lineH, &cLine, &arcH, &cArc, &splineH, &cSpline, &invalid};
    for (auto& c : cases)
        for (int i = 0; i < 7; ++i) EXPECT_EQ(c.f(*ents[i], nullptr), c.expect[i]) << c.name << " entity " << i;
}

TEST_F(sketchQueryTest, EntitiesAtPointExceptOne) {
    // Each case: what meets at the shared point after the excepted line, in
    // the order it was drawn; the answer and how many were appended.
    enum kind_e { L, A, S };
    struct {
        const char* name;
        std::vector<kind_e> others;
        int withLines;
        int answer;  // index into others, -1 null
        int appended;
    } cases[] = {
        {"one spline", {S}, 1, 0, 1},
        {"two splines", {S, S}, 1, -1, 2},
        {"arc then spline", {A, S}, 1, 1, 1},
        {"spline then arc", {S, A}, 1, -1, 1},
        {"line then spline, no lines", {L, S}, 0, 1, 1},
        {"three splines", {S, S, S}, 1, 2, 3},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        route()->setRouteSketch(new sgSketch());
        int p = point(0, 0, 0);
        sgEntHandle except(sketch(), line(point(-1, 0, 0), p), 1);
        std::vector<sgEntHandle> made;
        for (size_t i = 0; i < c.others.size(); ++i) {
            double y = 1.0 + static_cast<double>(i);
            int q = point(1, y, 0);
            if (c.others[i] == L) made.emplace_back(sketch(), line(p, q), 1);
            if (c.others[i] == A) made.emplace_back(sketch(), arc(p, q, mgPoint_c(0, y / 2, 0)), 2);
            if (c.others[i] == S) made.emplace_back(sketch(), spline(p, point(0.5, y + 0.3, 0), q), 3);
        }
        sgPointHandle ph = pt(p);
        suDynamicArray<sgEntHandle> out, scratch;
        sgEntHandle* got = doc->getEntitiesAtPointExcept(&ph, &except, &out, &scratch, c.withLines);
        if (c.answer < 0) EXPECT_EQ(got, nullptr);
        else {
            ASSERT_NE(got, nullptr);
            EXPECT_TRUE(*got == made[static_cast<size_t>(c.answer)]);
        }
        EXPECT_EQ(out.count(), c.appended);
    }
}

TEST_F(sketchQueryTest, EntityAndLineAndFreeSplineAtPoint) {
    int p = point(0, 0, 0);
    int a1 = arc(p, point(2, 0, 0), mgPoint_c(1, 0, 0));
    int a2 = arc(point(0, 2, 0), p, mgPoint_c(0, 1, 0));
    line(p, point(0, 0, 1), 1);  // construction: not counted
    int l = line(p, point(-1, 0, 0));
    int s = spline(p, point(-0.5, -0.7, 0), point(-1, -1, 0));
    sgPointHandle ph = pt(p);
    int count = -1;
    sgEntHandle e = doc->getEntityAtSketchPoint(&ph, 2, &count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(e.getIndex(), a2);
    EXPECT_NE(a1, a2);
    EXPECT_FALSE(doc->getEntityAtSketchPoint(nullptr, 2, &count).isValid());
    EXPECT_EQ(count, 0);
    EXPECT_EQ(doc->getLineAtSketchPoint(&ph, &count).getIndex(), l);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(doc->getFreeSplineAtPoint(&ph, &count).getIndex(), s);
    EXPECT_EQ(count, 1);
    sgSplineHandle(sketch(), s).addTangencyCondition(ph, mgVector_c(-1, 0, 0));
    EXPECT_FALSE(doc->getFreeSplineAtPoint(&ph, &count).isValid());
    EXPECT_EQ(count, 0);
}

TEST_F(sketchQueryTest, OpenEndOfTheRoute) {
    int p0 = point(0, 0, 0), p1 = point(1, 0, 0), p2 = point(1, 1, 0), p3 = point(1, 1, 1);
    line(p0, p1);
    line(p1, p2);
    line(p3, p2);
    sgPointHandle out;
    EXPECT_EQ(doc->getOpenEndPoint(&out), 1);
    EXPECT_EQ(out.getIndex(), p3);

    // A fitting on the far end: the end is found but not open.
    inLineFitting(p3, L"C:\\lib\\cap.qmlprt");
    out = sgPointHandle();
    EXPECT_EQ(doc->getOpenEndPoint(&out), 0);
    EXPECT_EQ(out.getIndex(), p3);

    // The current routing point is the open end while there is one.
    sgPointHandle cur = pt(p1);
    doc->setCurrentRoutingPointEnt(&cur);
    EXPECT_EQ(doc->getOpenEndPoint(&out), 1);
    EXPECT_EQ(out.getIndex(), p1);
}

// The rule a drop and an in-edit drag share for where a pipe along a line
// ends: at a bend, a part held there or the run's free end, never where
// another line takes the run on. Construction lines carry no run.
TEST_F(sketchQueryTest, ARunStopsAtABendAPartOrItsFreeEnd) {
    enum kind_e { lineOn, constructionLine, bend };
    struct {
        const char* name;
        std::vector<kind_e> beyond;  // what else meets the line's end
        bool partHeld;
        bool stops;
    } cases[] = {
        {"free end", {}, false, true},
        {"free end beside a construction line", {constructionLine}, false, true},
        {"the run goes on", {lineOn}, false, false},
        {"the run goes on past a construction line", {lineOn, constructionLine}, false, false},
        {"a junction of three lines", {lineOn, lineOn}, false, false},
        {"a bend", {bend}, false, true},
        {"a bend where a line goes on too", {lineOn, bend}, false, true},
        {"a part held where the run goes on", {lineOn}, true, true},
    };
    // Each case on its own patch of the sketch.
    double x = 0.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int from = point(x, 0, 0), end = point(x + 1, 0, 0);
        line(from, end);
        double y = 1.0;
        for (kind_e k : c.beyond) {
            if (k == bend) arc(end, point(x + 1 + y, y, 0), mgPoint_c(x + 1, y, 0));
            else line(end, point(x + 1, y, 0), k == constructionLine ? 1 : 0);
            y += 1.0;
        }
        EXPECT_EQ(runStopsAt(pt(end), c.partHeld), c.stops);
        x += 10.0;
    }
}

TEST_F(sketchQueryTest, OpenEndStopsAtAJunctionAndOnALoop) {
    int p0 = point(0, 0, 0), p1 = point(1, 0, 0), p2 = point(2, 0, 0), p3 = point(1, 1, 0);
    line(p0, p1);
    line(p1, p2);
    line(p1, p3);
    sgPointHandle out(sketch(), p2);
    EXPECT_EQ(doc->getOpenEndPoint(&out), 0);
    EXPECT_EQ(out.getIndex(), p2);  // untouched

    route()->setRouteSketch(new sgSketch());
    int q0 = point(0, 0, 0), q1 = point(1, 0, 0), q2 = point(1, 1, 0);
    line(q0, q1);
    line(q1, q2);
    line(q2, q0);
    EXPECT_EQ(doc->getOpenEndPoint(&out), 0);  // no point with one entity
}

TEST_F(sketchQueryTest, EndPointsDirectionsAndPointLookUp) {
    int a = point(0, 0, 0), b = point(1, 0, 0), c = point(5, 5, 5);
    sgLineHandle l = ln(line(a, b));
    sgPointHandle pa = pt(a), pb = pt(b), pc = pt(c), out;
    struct {
        sgPointHandle* p;
        int answer;
        int other;
        mgVector_c dir;
    } cases[] = {{&pa, 1, b, {-1, 0, 0}}, {&pb, 1, a, {1, 0, 0}}, {&pc, 0, c, {0, 0, 0}}};
    for (auto& k : cases) {
        out = pc;
        EXPECT_EQ(doc->getOtherEndPoint(&l, k.p, &out), k.answer);
        EXPECT_EQ(out.getIndex(), k.other);
        mgVector_c v(9, 9, 9);
        EXPECT_EQ(doc->getLineDirectionAtEndPoint(v, &l, k.p), k.dir);
    }
    EXPECT_EQ(uiRouteFab_c::findSketchPointIndexAt(mgPoint_c(1 + 0.5e-8, 0, 0), sketch()), b);
    EXPECT_EQ(uiRouteFab_c::findSketchPointIndexAt(mgPoint_c(1 + 2e-8, 0, 0), sketch()), -1);
    // Points not yet made permanent are not looked at.
    sketch()->addNewPoint(mgPoint_c(7, 0, 0));
    EXPECT_EQ(uiRouteFab_c::findSketchPointIndexAt(mgPoint_c(7, 0, 0), sketch()), -1);
}

TEST_F(sketchQueryTest, InLineFittingsAtPointsAndSegmentEnds) {
    int a = point(0, 0, 0), b = point(1, 0, 0), c = point(2, 0, 0);
    sgLineHandle ab = ln(line(a, b)), bc = ln(line(b, c));
    inLineFitting(b, L"C:\\lib\\valve.qmlprt");
    sgPointHandle pa = pt(a), pb = pt(b);
    CString name;
    EXPECT_EQ(doc->checkPointForInLineFitting(&pb, &name), 0);
    EXPECT_EQ(name, CString(L"valve"));
    EXPECT_EQ(doc->pointHasInLineFitting(&pb, nullptr), 1);
    EXPECT_EQ(doc->pointHasInLineFitting(&pa, nullptr), 0);
    EXPECT_EQ(doc->getInlineFittingAtSegmentEnd(&ab), -1);
    EXPECT_EQ(doc->getInlineFittingAtSegmentEnd(&bc), 1);
    EXPECT_EQ(doc->doesEntityHaveFitting(&pb), 1);
    EXPECT_EQ(doc->doesEntityHaveFitting(&ab), 0);

    // A fitting whose component point went away is stale: it is taken out
    // and the property map is updated.
    moFabRouteInLineFittingRef_c* stale = inLineFitting(a, L"C:\\lib\\flange.qmlprt");
    stale->setCompPointHandle(new sgPointHandle(sketch(), 999));
    int updates = route()->getPropertySketchMap()->updateCount();
    EXPECT_EQ(doc->checkPointForInLineFitting(&pa, &name), 1);
    EXPECT_EQ(route()->getSkConArray().GetSize(), 1);
    EXPECT_EQ(route()->getPropertySketchMap()->updateCount(), updates + 1);
}

// The purge takes only fittings whose point or component is gone: split,
// middle, mated, olet and at-point fittings lack a connection-point handle
// (a mated one any point) and stay.
TEST_F(sketchQueryTest, PurgeKeepsLiveFittingsOfEveryKind) {
    const int a = point(0, 0, 0), b = point(1, 0, 0), c = point(2, 0, 0);
    line(a, b);
    line(b, c);
    struct {
        const char* what;
        std::function<void(moFabRouteInLineFittingRef_c*, int)> make;  // the fitting and its point
        bool kept;
    } cases[] = {
        {"no connection-point handle", [](moFabRouteInLineFittingRef_c* f, int) { f->setCompPointHandle(nullptr); },
         true},
        {"point deleted", [&](moFabRouteInLineFittingRef_c*, int p) { sketch()->deleteEntity(pt(p)); }, false},
        {"component without a model",
         [](moFabRouteInLineFittingRef_c* f, int) { f->getComponent()->setModel(nullptr); }, false},
        {"no point at all",
         [](moFabRouteInLineFittingRef_c* f, int) { f->setHandle(static_cast<sgEntHandle*>(nullptr)); }, false},
    };
    double x = 10;
    for (auto& k : cases) {
        const int at = k.kept ? b : point(x++, 0, 0);
        moFabRouteInLineFittingRef_c* f = inLineFitting(at, L"C:\\lib\\valve.qmlprt");
        k.make(f, at);
        const int before = route()->getSkConArray().GetSize();
        sgPointHandle pc = pt(c);
        doc->checkPointForInLineFitting(&pc, nullptr);
        EXPECT_EQ(route()->getSkConArray().GetSize(), k.kept ? before : before - 1) << k.what;
    }

    // A mated fitting has no point and stays; so do split and olet fittings
    // made on a point.
    auto* comp = new moComponent_c(CString(L"Mated-1"), CString(L"C:\\lib\\valve.qmlprt"));
    comp->setModel(new moModel_c(moModel_c::kindPart));
    routeAssembly()->addComponent(comp);
    route()->addFitting(new moFabRouteMatedInlineFittingRef(route(), comp, nullptr));
    const sgPointHandle pb = pt(b);
    route()->addFitting(new moFabRouteInLineSplitFittingRef_c(route(), comp, &pb, nullptr, nullptr));
    route()->addFitting(new moFabRouteInLineOLetFittingRef_c(route(), comp, pb, nullptr, nullptr));
    const int before = route()->getSkConArray().GetSize();
    sgPointHandle pa = pt(a);
    EXPECT_EQ(doc->checkPointForInLineFitting(&pa, nullptr), 1);
    EXPECT_EQ(route()->getSkConArray().GetSize(), before);
}

// Without a route model these answer "nothing found" instead of reaching
// through a null route; a negative index finds no element.
TEST_F(sketchQueryTest, QueriesWithoutARouteFindNothing) {
    int a = point(0, 0, 0), b = point(1, 0, 0);
    sgLineHandle ab = ln(line(a, b));
    sgPointHandle pa = pt(a);
    uiRouteFab_c none;
    CString name(L"kept");
    EXPECT_EQ(none.getInlineFittingAtSegmentEnd(&ab), 0);
    EXPECT_EQ(none.checkPointForInLineFitting(&pa, &name), 1);
    EXPECT_EQ(name, CString(L"kept"));
    EXPECT_EQ(none.isStubFarEndFree(&ab, &pa), 0);
    EXPECT_EQ(none.getOpenEndPoint(&pa), 0);
    EXPECT_EQ(none.getCurrentRoutingLine(), nullptr);
    EXPECT_EQ(none.getRoutePropertiesForLine(&ab, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr, nullptr, nullptr),
              0);

    suDynamicArray<sgEntHandle> arr;
    arr.add(ab);
    struct {
        suDynamicArray<sgEntHandle>* a;
        int index;
        bool found;
    } cases[] = {{&arr, 0, true}, {&arr, 1, false}, {&arr, -1, false}, {nullptr, 0, false}};
    for (auto& c : cases) EXPECT_EQ(uiRouteFab_c::getHandleArrayElement(c.a, c.index) != nullptr, c.found);
}

TEST_F(sketchQueryTest, StubFarEnd) {
    int a = point(0, 0, 0), b = point(0, 0, 1);
    sgLineHandle stub = ln(line(a, b));
    sgPointHandle pa = pt(a);
    EXPECT_EQ(doc->isStubFarEndFree(&stub, &pa), 1);
    line(b, point(1, 0, 1), 1);
    EXPECT_EQ(doc->isStubFarEndFree(&stub, &pa), 1);
    line(b, point(0, 1, 1), 1);
    EXPECT_EQ(doc->isStubFarEndFree(&stub, &pa), 0);  // two construction entities hold it
}

TEST_F(sketchQueryTest, RouteValuesAndSegments) {
    int a = point(0, 0, 0), b = point(1, 0, 0), c = point(2, 0, 0), d = point(3, 0, 0);
    int l1 = line(a, b), l2 = line(b, c), l3 = line(c, d);
    lineProperty(l1, 7, 0.0483, 0.0724);
    lineProperty(l2, 7, 0.0483, 0.0724);
    lineProperty(l3, 8, 0.0334, 0.05);

    double v[7] = {}, last = -1;
    int index = -1;
    CString spec, routeString;
    sgLineHandle h1 = ln(l1);
    EXPECT_EQ(doc->getRoutePropertiesForLine(&h1, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &index, &spec,
                                             &routeString, &last),
              1);
    EXPECT_DOUBLE_EQ(v[0], 0.0483);
    EXPECT_DOUBLE_EQ(v[2], 0.0724);
    EXPECT_EQ(index, 0);

    // With no line the current routing line is used; without one, the
    // route's default values.
    sgPointHandle pd = pt(d);
    doc->setCurrentRoutingPointEnt(&pd);
    double diameter = 0, bend = 0;
    EXPECT_EQ(doc->getLineRouteValues(nullptr, &diameter, &bend), 1);
    EXPECT_DOUBLE_EQ(diameter, 0.0334);
    doc->setCurrentRoutingPointEnt(nullptr);
    EXPECT_EQ(doc->getLineRouteValues(nullptr, &diameter, &bend), 1);
    EXPECT_DOUBLE_EQ(diameter, 0.0603);
    EXPECT_DOUBLE_EQ(bend, 0.1);

    suDynamicArray<sgEntHandle> ents;
    unsigned id = 0;
    EXPECT_EQ(doc->getRouteSegmentEntities(&h1, &ents, &id), 1);
    EXPECT_EQ(id, 7u);
    ASSERT_EQ(ents.count(), 2);
    EXPECT_EQ(ents[0].getIndex(), l1);
    EXPECT_EQ(ents[1].getIndex(), l2);
    EXPECT_EQ(doc->getRouteSegmentEntities(&h1, nullptr, &id), 0);

    sgPointHandle pa = pt(a), lone = pt(point(9, 9, 9));
    EXPECT_EQ(doc->hasRouteSegmentAtPoint(&pa), 1);
    EXPECT_EQ(doc->hasRouteSegmentAtPoint(&lone), 0);
}

TEST_F(sketchQueryTest, RouteKindsOfTheRouteAndItsEntities) {
    int l = line(point(0, 0, 0), point(1, 0, 0));
    sgLineHandle h = ln(l);
    auto* p = lineProperty(l, 1, 0.01, 0.02);
    p->setSubType(moRouteSubTypeDucting);
    route()->setRouteSubType(moRouteSubTypeRibbon);
    EXPECT_EQ(doc->getRouteSubTypeForSketchEntity(nullptr), moRouteSubTypeRibbon);
    EXPECT_EQ(doc->getRouteSubTypeForSketchEntity(&h), moRouteSubTypeDucting);
    EXPECT_EQ(doc->isRibbonCableRoute(), 1);
    EXPECT_EQ(doc->isDuctingForSketchEntity(&h), 1);
    EXPECT_EQ(doc->isDuctingForSketchEntity(nullptr), 0);
    route()->setDuctingValue(3);
    EXPECT_EQ(doc->isDuctingForSketchEntity(nullptr), 3);
    EXPECT_EQ(doc->getRouteTypeForSketchEntity(nullptr), moRoutePiping);
}

TEST_F(sketchQueryTest, SegmentsAtTheSelection) {
    int l1 = line(point(0, 0, 0), point(1, 0, 0));
    lineProperty(l1, 7, 0.05, 0.1);
    sgEntHandle seg(sketch(), l1, 1);
    moComponent_c* comp = top()->getModel()->getComponents()[0];
    uiSelectionMan_c* sel = top()->getSelectionMan();
    struct {
        const char* name;
        int comps;
        int segments;
        int status;
        std::vector<unsigned> ids;
    } cases[] = {
        {"three components", 3, 0, 1, {99}},
        {"a component and a segment", 1, 1, 2, {99}},
        {"two segments", 0, 2, 0, {7, 7}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        sel->clear(1, 1, 1, 0, 0, 1);
        for (int i = 0; i < c.comps; ++i) sel->submit(new uoSelectedObj_c(uoSelType_component, comp), 1, 0);
        for (int i = 0; i < c.segments; ++i) sel->submit(new uoSelectedObj_c(uoSelType_sketchSegment, &seg), 1, 0);
        std::vector<unsigned> ids{99};
        int status = 0;
        doc->iGetSegmentsAtSelectedComps(&ids, &status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(ids, c.ids);
    }
    sel->clear(1, 1, 1, 0, 0, 1);
}

// A selected fitting gives the route segments of the lines that meet its
// connection points in the sketch being edited, in the order of its points
// (construction lines and arcs there do not count; a line in no segment
// gives the no-segment id). Without a sketch in edit nothing is found.
TEST_F(sketchQueryTest, SegmentsAtASelectedFitting) {
    moFabRouteInLineFittingRef_c* f = inLineFitting(point(1, 0, 0), L"C:\\library\\valve.qmlprt");
    moComponent_c* valve = f->getComponent();
    valve->setTransform(mgXform_c::translation(mgVector_c(1, 0, 0)));
    valve->getModel(0)->addConnectionPoint(
        new moConnectionPoint_c(L"CP1", mgPoint_c(-0.05, 0, 0), mgUnitVector_c(-1, 0, 0), 0.05, moRoutePiping));
    valve->getModel(0)->addConnectionPoint(
        new moConnectionPoint_c(L"CP2", mgPoint_c(0.05, 0, 0), mgUnitVector_c(1, 0, 0), 0.05, moRoutePiping));
    const int in = point(0.95, 0, 0), out = point(1.05, 0, 0);
    lineProperty(line(point(0, 0, 0), in), 7, 0.05, 0.1);
    line(in, point(0.95, 1, 0), 1);
    arc(in, point(0.85, 0.1, 0), mgPoint_c(0.85, 0, 0));
    lineProperty(line(out, point(2, 0, 0)), 8, 0.05, 0.1);
    line(out, point(1.05, -1, 0));

    uiSelectionMan_c* sel = top()->getSelectionMan();
    auto* item = new uoSelectedObj_c(uoSelType_component, valve);
    item->setComponents(valve);
    sel->submit(item, 1, 0);
    std::vector<unsigned> ids{99};
    int status = 0;
    doc->iGetSegmentsAtSelectedComps(&ids, &status);
    EXPECT_EQ(ids, std::vector<unsigned>{99});

    top()->setSketchInProgress(new uoSketch(top(), routeAssembly()->getOwnerComponent(), sketch()));
    doc->iGetSegmentsAtSelectedComps(&ids, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ids, (std::vector<unsigned>{7, 8, moBaseRouteProperty_c::kNoSegment}));
    top()->setSketchInProgress(nullptr);
    sel->clear(1, 1, 1, 0, 0, 1);
}

// The route assembly of a selection: a route sub-assembly picked itself,
// else the assembly that holds the picked component (through its chain
// form too); none for a component of the top model or no component.
TEST_F(sketchQueryTest, SelectionAssembly) {
    moComponent_c* routeComp = routeAssembly()->getOwnerComponent();
    ASSERT_NE(routeComp, nullptr);
    moComponent_c* valve = inLineFitting(point(1, 0, 0), L"C:\\library\\valve.qmlprt")->getComponent();
    std::unique_ptr<moChainComponent_c> chain(moChainComponent_c::chainOf(valve));
    auto* bracket = new moComponent_c(L"Bracket-1", L"C:\\plant\\bracket.qmlprt");
    bracket->setModel(new moModel_c(moModel_c::kindPart));
    top()->getModel()->addComponent(bracket);
    struct {
        const char* name;
        moComponent_c* locale;
        moComponent_c* assembly;
    } cases[] = {
        {"the route sub-assembly", routeComp, routeComp},
        {"a fitting in it", valve, routeComp},
        {"the fitting through its chain", chain.get(), routeComp},
        {"a part of the top model", bracket, nullptr},
        {"nothing", nullptr, nullptr},
    };
    for (auto& c : cases) {
        uoSelectedObj_c item(uoSelType_component, c.locale);
        item.setComponents(c.locale);
        EXPECT_EQ(doc->getSelectionAssembly(&item), c.assembly) << c.name;
    }
}

// Dragging a route line selects the segments at its two ends once each:
// not construction lines, not the segments picked already. A spline, a
// construction line or no sketch in edit selects nothing.
TEST_F(sketchQueryTest, DragSelectsTheAttachedSegments) {
    const int a = point(0, 0, 0), b = point(1, 0, 0);
    sgEntHandle dragged(sketch(), line(a, b), 1);
    sgEntHandle before(sketch(), line(point(0, 1, 0), a), 1), after(sketch(), line(b, point(2, 0, 0)), 1);
    sgEntHandle picked(sketch(), line(b, point(1, 1, 0)), 1);
    line(b, point(1, -1, 0), 1);
    sgEntHandle curve(sketch(), spline(point(3, 0, 0), point(3.5, 0.5, 0), point(4, 0, 0)), 3);
    sgEntHandle guide(sketch(), line(point(5, 0, 0), point(6, 0, 0), 1), 1);
    uiSelectionMan_c* sel = top()->getSelectionMan();
    auto selected = [&] {
        std::vector<int> lines;
        for (uoSelectedObj_c* o : sel->items())
            if (const sgEntHandle* e = o->getSketchEntity()) lines.push_back(e->getIndex());
        return lines;
    };
    auto drag = [&](const sgEntHandle& h) {
        uoSelectedObj_c item(uoSelType_sketchSegment, const_cast<sgEntHandle*>(&h));
        doc->onEntityDragStarted(&item);
    };
    sel->submit(new uoSelectedObj_c(uoSelType_sketchSegment, &picked), 1, 0);
    drag(dragged);
    EXPECT_EQ(selected(), std::vector<int>{picked.getIndex()});

    top()->setSketchInProgress(new uoSketch(top(), routeAssembly()->getOwnerComponent(), sketch()));
    drag(curve);
    drag(guide);
    EXPECT_EQ(selected(), std::vector<int>{picked.getIndex()});
    drag(dragged);
    EXPECT_EQ(selected(),
              (std::vector<int>{picked.getIndex(), dragged.getIndex(), before.getIndex(), after.getIndex()}));
    for (uoSelectedObj_c* o : sel->items()) EXPECT_EQ(o->getSelType(), uoSelType_sketchSegment);
    top()->setSketchInProgress(nullptr);
    sel->clear(1, 1, 1, 0, 0, 1);
}

// The component queries of the route document: a component's file, the
// chain above it, whether the pipe on a line has a part file, a pipe told of
// its changed configuration, and the colour a route segment is shown in.
TEST_F(sketchQueryTest, ComponentQueries) {
    moComponent_c* routeComp = top()->findComponentByName(CString(L"Route1"));
    ASSERT_TRUE(routeComp);
    // A pipe of the route on one line, a pipe never saved on another.
    const int a = point(0, 0, 0), b = point(0, 0, 1), c = point(0, 1, 1);
    const int saved = line(a, b), unsaved = line(b, c);
    lineProperty(saved, 1, 0.0603, 0.0762);
    lineProperty(unsaved, 1, 0.0603, 0.0762);
    auto pipeOn = [&](int lineIndex, const wchar_t* path) {
        auto* comp = new moComponent_c(CString(L"Pipe") + CString(std::to_wstring(lineIndex)), CString(path));
        auto* part = new moModel_c(moModel_c::kindPart);
        part->setPathName(CString(path));
        comp->setModel(part);
        routeAssembly()->addComponent(comp);
        const sgLineHandle l = ln(lineIndex);
        auto* pipe = new moFabRoutePipeRef_c(route(), comp, &l);
        route()->addPipe(pipe);
        return pipe;
    };
    moFabRoutePipeRef_c* pipe = pipeOn(saved, L"C:\\plant\\Pipe1.qmlprt");
    pipeOn(unsaved, L"");

    moComponent_c bare(CString(L"Bare"), CString(L"C:\\parts\\bare.qmlprt"));
    EXPECT_EQ(doc->getFileName(nullptr), CString());
    EXPECT_EQ(doc->getFileName(&bare), CString()) << "no model";
    EXPECT_EQ(doc->getFileName(pipe->getComponent()), CString(L"C:\\plant\\Pipe1.qmlprt"));

    // A component of the top model has nothing above it; the pipe in the
    // route sub-assembly has the route's component.
    EXPECT_EQ(uiRouteFab_c::getParentComp(routeComp), nullptr);
    std::unique_ptr<moChainComponent_c> above(uiRouteFab_c::getParentComp(pipe->getComponent()));
    ASSERT_TRUE(above);
    EXPECT_EQ(above->getReference(), routeComp);

    const sgLineHandle savedLine = ln(saved), unsavedLine = ln(unsaved);
    EXPECT_EQ(doc->isPipeOnLineValid(&savedLine), 1);
    EXPECT_EQ(doc->isPipeOnLineValid(&unsavedLine), 0) << "its pipe has no part file";

    // Only a pipe of the route takes its custom configuration again.
    doc->onComponentConfigChanged(routeComp);
    EXPECT_EQ(pipe->customConfigUses(), 0);
    doc->onComponentConfigChanged(pipe->getComponent());
    EXPECT_EQ(pipe->customConfigUses(), 1);

    // No clip size below 1e-8 m.
    std::vector<CString> configs;
    EXPECT_EQ(doc->getSpecForClipDiameter(0.0, routeAssembly(), &configs), 0);
    EXPECT_EQ(doc->getSpecForClipDiameter(0.01, nullptr, &configs), 0);
    EXPECT_TRUE(configs.empty());

    // A segment is shown in the colour given, on each of its lines; no
    // colour takes it away; no segment changes nothing.
    constexpr unsigned long kBlue = 0xFF0000, kRed = 0x0000FF;
    struct {
        const char* what;
        unsigned segment;
        unsigned long colour;
        unsigned long shown;
    } cases[] = {
        {"coloured", 1, kBlue, kBlue},
        {"no segment", moBaseRouteProperty_c::kNoSegment, kRed, kBlue},
        {"another colour", 1, kRed, kRed},
        {"colour taken away", 1, moFabricatedRoute_c::kNoColour, moFabricatedRoute_c::kNoColour},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        doc->updateColorOfRouteSegment(k.segment, k.colour);
        for (int l : {saved, unsaved}) EXPECT_EQ(route()->getSketchEntityColour(sgEntHandle::typeLine, l), k.shown);
    }
}

// What penetrates at a route point: nothing where two lines meet or none
// ends; the fitting at the point first; else the last penetrating pipe
// whose penetration point it is.
TEST_F(sketchQueryTest, PenetrationAtAPoint) {
    const int a = point(0, 0, 0), b = point(0, 0, 1), c = point(0, 1, 1), free = point(5, 5, 5);
    const int run = line(a, b);
    line(b, c);
    lineProperty(run, 1, 0.0603, 0.0762);
    const sgLineHandle runLine = ln(run);
    auto* comp = new moComponent_c(CString(L"Pipe1"), CString(L"C:\\plant\\Pipe1.qmlprt"));
    routeAssembly()->addComponent(comp);
    moFabRoutePipeRef_c plain(route(), comp, &runLine);
    route()->addPipe(new rtmoFabRoutePenetratingPipe_c(&plain, pt(b)));
    auto* last = new rtmoFabRoutePenetratingPipe_c(&plain, pt(a));
    route()->addPipe(new rtmoFabRoutePenetratingPipe_c(&plain, pt(a)));
    route()->addPipe(last);

    moFabRouteCompFactory_c* found = nullptr;
    const sgPointHandle atA = pt(a), atB = pt(b), atFree = pt(free);
    EXPECT_EQ(doc->findPenetrationAtPoint(&atB, &found), 0) << "two lines meet there";
    EXPECT_EQ(doc->findPenetrationAtPoint(&atFree, &found), 0) << "no line ends there";
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(doc->findPenetrationAtPoint(&atA, &found), 1);
    EXPECT_EQ(found, last);

    // A fitting at the point is the answer before any pipe.
    auto* valve = new moComponent_c(CString(L"V1"), CString(L"C:\\parts\\valve.qmlprt"));
    routeAssembly()->addComponent(valve);
    auto* fitting = new moFabRouteInLineFittingRef_c(route(), valve);
    fitting->setHandle(new sgPointHandle(sketch(), a));
    fitting->setCompPointHandle(new sgPointHandle(sketch(), a));
    route()->addFitting(fitting);
    EXPECT_EQ(doc->findPenetrationAtPoint(&atA, &found), 1);
    EXPECT_EQ(found, fitting);

    uiRouteFab_c bare(static_cast<moFabricatedRoute_c*>(nullptr), top());
    found = nullptr;
    EXPECT_EQ(bare.findPenetrationAtPoint(&atA, &found), 0);
    EXPECT_EQ(found, nullptr);
}

// A fitting's part opened in a window of its own, as the assembly holds it;
// a fitting without a part file opens nothing. The open is no undo step.
TEST_F(sketchQueryTest, AFittingsPartOpensInItsOwnWindow) {
    writeFile(L"C:\\parts\\valve.qmlprt", R"({"type":"part"})");
    auto* valve = new moComponent_c(CString(L"V1"), CString(L"C:\\parts\\valve.qmlprt"));
    routeAssembly()->addComponent(valve);
    moFabRouteInLineFittingRef_c fitting(route(), valve);
    auto* nameless = new moComponent_c(CString(L"V2"), CString());
    routeAssembly()->addComponent(nameless);
    moFabRouteInLineFittingRef_c unsaved(route(), nameless);
    const int steps = top()->getUndoStack()->size();

    EXPECT_EQ(doc->openSelectedComponentFile(nullptr, top()), 0);
    EXPECT_EQ(doc->openSelectedComponentFile(&unsaved, top()), 0);
    ASSERT_EQ(doc->openSelectedComponentFile(&fitting, top()), 1);
    uiModelDoc_c* opened = am_GetApp()->activeRecipeDoc();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->GetPathName().CompareNoCase(L"C:\\parts\\valve.qmlprt"), 0);
    EXPECT_EQ(top()->getUndoStack()->size(), steps);
    EXPECT_EQ(top()->getUndoStack()->isNotSupportedHeld(), 0);
}
