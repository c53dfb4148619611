// Library fittings dropped on a straight route line through the host's drop.
#include "inline/inlineFixture.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteCompFactory.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moInLineFittingsByPoint.h"
#include "routing/moRouteType.h"

namespace {
constexpr double kTol = 1e-9;
}

TEST_F(inlineFixture, ValveOnALineSplitsItAndUndoGivesTheLineBack) {
    openRoute();
    line(point(0, 0, 0), point(1, 0, 0));
    const std::string before = sketchText();
    const int comps = static_cast<int>(routeAsm->getComponents().size());
    const std::wstring valve = libraryPart("valves/gate valve NPS 2 class 150 RF.qmlprt");

    ASSERT_EQ(drop("V1", valve, 0.5, 0, 0), 1) << lastWhy;
    EXPECT_TRUE(logged("fitting dropped answered 0"));
    // Two lines meet at the drop point, one on each side.
    std::vector<sgEntHandle> at = segmentsAt(0.5, 0, 0, sgEntHandle::typeLine);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(sketch->count(1), 2);
    // The valve's connection points lie on the route line, half the face to
    // face (178 mm) either side of the point.
    moComponent_c* v = comp("V1");
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->IsKindOf(RUNTIME_CLASS(moReference_c)));
    std::vector<double> xs;
    for (moConnectionPoint_c* c : v->getModel(0)->getConnectionPoints()) {
        mgPoint_c p = v->getTransform().transform(c->getPoint());
        EXPECT_NEAR(p.y(), 0, kTol);
        EXPECT_NEAR(p.z(), 0, kTol);
        xs.push_back(p.x());
    }
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_NEAR(std::min(xs[0], xs[1]), 0.5 - 0.089, kTol);
    EXPECT_NEAR(std::max(xs[0], xs[1]), 0.5 + 0.089, kTol);
    // The fitting sits on the split point, held there by the valve's route
    // point, and keeps the two lines as its connection points' stubs.
    ASSERT_EQ(fittingCount(), 1);
    moFabRouteInLineFittingRef_c* f = fitting();
    EXPECT_FALSE(f->IsKindOf(RUNTIME_CLASS(moFabRouteInLineOLetFittingRef_c)));
    ASSERT_NE(f->getHandle(), nullptr);
    EXPECT_TRUE(f->getHandle()->isPoint());
    EXPECT_NEAR(sgPointHandle(*f->getHandle()).getPoint().distance(mgPoint_c(0.5, 0, 0)), 0, kTol);
    EXPECT_EQ(f->getSketchConstrainingRoutePoint(), v->getModel(0)->getRoutePoints().front());
    for (moConnectionPoint_c* c : v->getModel(0)->getConnectionPoints()) EXPECT_EQ(f->getStubLines(c).size(), 1u);
    // Each piece gives the valve half its face to face.
    for (const sgEntHandle& e : at) EXPECT_NEAR(f->getTakeOut(sgLineHandle(e)), 0.089, kTol);
    EXPECT_EQ(undoSteps(), 1);

    // One undo: the single line exactly as it was, no valve, no fitting.
    ASSERT_TRUE(top->getUndoStack()->pop());
    EXPECT_EQ(sketchText(), before);
    EXPECT_EQ(static_cast<int>(routeAsm->getComponents().size()), comps);
    EXPECT_EQ(fittingCount(), 0);
    EXPECT_TRUE(logged("component removed V1"));
}

TEST_F(inlineFixture, TeeOnALineGetsItsBranchStub) {
    openRoute();
    line(point(0, 0, 0), point(1, 0, 0));
    ASSERT_EQ(drop("T1", libraryPart("tees/equal tee NPS 2 BW.qmlprt"), 0.4, 0, 0), 1) << lastWhy;
    EXPECT_TRUE(logged("stub drawn for T1 CPoint3"));
    std::vector<sgEntHandle> at = segmentsAt(0.4, 0, 0, sgEntHandle::typeLine);
    ASSERT_EQ(at.size(), 3u);
    // The branch runs square to the run from the tee's point out to a stub
    // length (0.3) beyond the branch connection point (64 mm out).
    const sgLineHandle branch(at[2]);
    const sgPointHandle far = branch.getOtherEndPointHandle(sgPointHandle(*fitting()->getHandle()));
    EXPECT_NEAR(far.getPoint().distance(mgPoint_c(0.4, 0, 0)), 0.064 + 0.3, kTol);
    EXPECT_NEAR((far.getPoint() - mgPoint_c(0.4, 0, 0)).dot(mgVector_c(1, 0, 0)), 0, kTol);
    EXPECT_TRUE(relationBetween(sgConstraintPerpendicular, branch, at[0]));
    for (moConnectionPoint_c* c : comp("T1")->getModel(0)->getConnectionPoints())
        EXPECT_EQ(fitting()->getStubLines(c).size(), 1u) << toUtf8(c->getName().str());
}

TEST_F(inlineFixture, OletOnAPipeStandsOnItsBranchStubTiedToThePipe) {
    openRoute();
    const int run = line(point(0, 0, 0), point(1, 0, 0));
    ASSERT_EQ(drop("O1", libraryPart("olets/weldolet NPS 1 on NPS 2 STD.qmlprt"), 0.5, 0, 0), 1) << lastWhy;
    // The run stays whole; the olet's stub leaves its branch connection
    // point (A = 27 mm above the NPS 2 header) square to the run.
    EXPECT_EQ(sketch->count(1), 2);
    EXPECT_TRUE(sgLineHandle(sketch, run).isValid());
    ASSERT_EQ(fittingCount(), 1);
    ASSERT_TRUE(fitting()->IsKindOf(RUNTIME_CLASS(moFabRouteInLineOLetFittingRef_c)));
    auto* olet = static_cast<moFabRouteInLineOLetFittingRef_c*>(fitting());
    ASSERT_NE(olet->getBranchEntity(), nullptr);
    EXPECT_EQ(olet->getBranchEntity()->getType(), sgEntHandle::typeLine);
    EXPECT_EQ(olet->getBranchEntity()->getIndex(), run);
    const mgPoint_c base = sgPointHandle(*olet->getHandle()).getPoint();
    EXPECT_NEAR(base.distance(mgPoint_c(0.5, 0, 0)), 0.0603 / 2 + 0.027, kTol);
    EXPECT_NEAR((base - mgPoint_c(0.5, 0, 0)).dot(mgVector_c(1, 0, 0)), 0, kTol);
    // The stub is of the branch's size (NPS 1), the run keeps its own.
    const std::vector<sgEntHandle> stubs = segmentsAt(base.x(), base.y(), base.z(), sgEntHandle::typeLine);
    ASSERT_EQ(stubs.size(), 1u);
    moFabricatedRoute_c* r = routeAsm->getRoute();
    double stubBore = 0.0, runBore = 0.0;
    const sgLineHandle runLine(sketch, run);
    ASSERT_TRUE(r->getLineValue(&stubs[0], moBaseRouteProperty_c::valDiameter, &stubBore));
    ASSERT_TRUE(r->getLineValue(&runLine, moBaseRouteProperty_c::valDiameter, &runBore));
    EXPECT_NEAR(stubBore, 0.0334, kTol);
    EXPECT_NEAR(runBore, 0.0603, kTol);
    // Brought up to date (as a rebuild or a slope does), the olet keeps its
    // branch's connection point on that foot and its route point on the
    // run: it put its route point there, 58 mm off the pipe.
    moComponent_c* comp = olet->getComponent();
    ASSERT_NE(comp, nullptr);
    int changed = -1;
    ASSERT_EQ(olet->updateFitting(nullptr, &changed, 0, 0, 0, 0), 1);
    const mgXform_c at = comp->getTransform();
    moModel_c* part = comp->getModel(0);
    EXPECT_LT((part->getConnectionPoints().front()->getPoint() * at).distance(base), 1e-9);
    EXPECT_LT((part->getRoutePoints().front()->getPoint() * at).distance(mgPoint_c(0.5, 0, 0)), 1e-9);
}

// A run that is a numbered route segment keeps that number to itself: the
// olet's branch stub, though it takes the run's property, is a chain of its
// own and is not listed among the run's entities.
TEST_F(inlineFixture, OletBranchStubIsNotPartOfTheRunsSegment) {
    openRoute();
    const int run = line(point(0, 0, 0), point(1, 0, 0));
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->getDefaultProperty(), nullptr);
    auto* own = new moBaseRouteProperty_c(*map->getDefaultProperty());
    own->setRouteSegmentId(7);
    map->setProperty(sgLineHandle(sketch, run), own);
    ASSERT_EQ(drop("O1", libraryPart("olets/weldolet NPS 1 on NPS 2 STD.qmlprt"), 0.5, 0, 0), 1) << lastWhy;
    const auto* olet = static_cast<moFabRouteInLineOLetFittingRef_c*>(fitting());
    const mgPoint_c base = sgPointHandle(*olet->getHandle()).getPoint();
    const std::vector<sgEntHandle> stubs = segmentsAt(base.x(), base.y(), base.z(), sgEntHandle::typeLine);
    ASSERT_EQ(stubs.size(), 1u);
    const moBaseRouteProperty_c* stubProp = map->getPropertyEx(&stubs[0]);
    ASSERT_NE(stubProp, nullptr);
    EXPECT_NE(stubProp->routeSegmentId(), 7u);
    const std::vector<std::pair<int, int>> seven = map->getSketchEntitiesForRouteSegment(7, 0);
    ASSERT_EQ(seven.size(), 1u);
    EXPECT_EQ(seven[0].second, run);
}

TEST_F(inlineFixture, LibraryInLineFittingsCarryTheirKindAndIsogenProperties) {
    openRoute();
    const struct {
        const char* file;
        const char* kind;
        int cpoints;
        double span;  // distance between the first two connection points (0: one)
    } parts[] = {
        {"valves/gate valve NPS 4 class 150 RF.qmlprt", "Valve", 2, 0.229},
        {"valves/gate valve NPS 4 class 150 BW.qmlprt", "Valve", 2, 0.305},
        {"tees/equal tee NPS 6 BW.qmlprt", "Tee", 3, 2 * 0.143},
        {"reducers/concentric reducer NPS 4 x 3 BW.qmlprt", "Reducer", 2, 0.102},
        {"olets/weldolet NPS 2 on NPS 4 STD.qmlprt", "Olet", 1, 0},
        {"inline/orifice plate NPS 2 class 150.qmlprt", "Orifice Plate", 0, 0},
    };
    for (const auto& p : parts) {
        std::unique_ptr<moModel_c> m = partModel(libraryPart(p.file));
        ASSERT_NE(m, nullptr) << p.file;
        CString kind, skey, bom, text;
        EXPECT_TRUE(m->getCustomProperty(L"RouteComponentType", &kind)) << p.file;
        EXPECT_EQ(toUtf8(kind.str()), p.kind);
        EXPECT_TRUE(m->getCustomProperty(L"IsogenSkey", &skey) && m->getCustomProperty(L"IsogenBom", &bom) &&
                    m->getCustomProperty(L"IsogenDescription", &text))
            << p.file;
        ASSERT_EQ(static_cast<int>(m->getConnectionPoints().size()), p.cpoints) << p.file;
        EXPECT_EQ(m->getRoutePoints().size(), 1u) << p.file;
        if (p.span > 0) {
            EXPECT_NEAR(m->getConnectionPoints()[0]->getPoint().distance(m->getConnectionPoints()[1]->getPoint()),
                        p.span, 1e-9)
                << p.file;
        }
        if (p.cpoints == 0) { EXPECT_EQ(m->getRefAxes().size(), 1u); }
    }
}

// The page library gives a dropped valve another configuration: the
// component takes it, so the saved assembly names it. A configuration the
// part lacks still answers 1 and changes nothing.
TEST_F(inlineFixture, ReplacedFittingTakesTheConfigurationOnItsComponent) {
    openRoute();
    line(point(0, 0, 0), point(1, 0, 0));
    writeFile(L"C:\\plant\\valve schedules.qmlprt", R"({"type":"part","title":"Gate valve NPS 2 class 150 BW",
        "connectionPoints":[
          {"name":"CPoint1","position":[0,0,-0.108],"direction":[0,0,-1],"diameter":0.0603,"routeType":2},
          {"name":"CPoint2","position":[0,0,0.108],"direction":[0,0,1],"diameter":0.0603,"routeType":2}],
        "routePoints":[{"name":"RoutePoint1","position":[0,0,0]}],
        "customProperties":{"RouteComponentType":"Valve","Face To Face":"0.216"},
        "configurations":[{"name":"Sch 40","customProperties":{"Wall Thickness":"0.00391"}},
                          {"name":"Sch 80","customProperties":{"Wall Thickness":"0.00554"}}],
        "activeConfiguration":"Sch 40"})");
    ASSERT_EQ(drop("V1", L"C:\\plant\\valve schedules.qmlprt", 0.5, 0, 0), 1) << lastWhy;
    moComponent_c* v = comp("V1");
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(fittingCount(), 1);
    struct {
        const wchar_t* asked;
        const wchar_t* kept;
    } cases[] = {{L"Sch 80", L"Sch 80"}, {L"Sch 160", L"Sch 80"}, {L"Sch 40", L"Sch 40"}};
    for (const auto& c : cases) {
        EXPECT_EQ(doc->replaceFitting(fitting(), CString(c.asked), v->getModel(0), nullptr, 0), 1);
        EXPECT_EQ(v->getReferencedConfiguration(), CString(c.kept)) << toUtf8(c.asked);
    }
    // Asked through a model that does not file the component, nothing changes.
    EXPECT_EQ(v->getFiledOwner(), v->parent());
    EXPECT_EQ(route->changeCompConfig(v, CString(L"Sch 80"), v->getModel(0)), 0);
    EXPECT_EQ(v->getReferencedConfiguration(), CString(L"Sch 40"));
}

// The route answers which in-line fitting sits on a point (a pipe's take-out
// at its ends) from an index: a fitting put on another point, or taken off
// the route, is found where it is now.
TEST_F(inlineFixture, TheFittingOnAPointFollowsItsFittingMovedOrRemoved) {
    openRoute();
    line(point(0, 0, 0), point(1, 0, 0));
    ASSERT_EQ(drop("V1", libraryPart("valves/gate valve NPS 2 class 150 RF.qmlprt"), 0.5, 0, 0), 1) << lastWhy;
    moFabRouteInLineFittingRef_c* f = fitting();
    ASSERT_NE(f, nullptr);
    moFabricatedRoute_c* route = f->getRoute();
    ASSERT_NE(route, nullptr);
    const int split = f->getHandle()->getIndex();
    const int end = point(2, 0, 0);
    EXPECT_EQ(inLineFittingsByPoint::at(route, split), f);
    EXPECT_EQ(inLineFittingsByPoint::at(route, end), nullptr);

    f->setHandle(new sgPointHandle(sketch, end));
    EXPECT_EQ(inLineFittingsByPoint::at(route, split), nullptr);
    EXPECT_EQ(inLineFittingsByPoint::at(route, end), f);

    ASSERT_EQ(route->removeFitting(f), 1);
    EXPECT_EQ(inLineFittingsByPoint::at(route, end), nullptr);
    route->addFitting(f);
    EXPECT_EQ(inLineFittingsByPoint::at(route, end), f);
}

// The host's port query answers the route lines at a connection point of any
// component: the stubs its in-line fitting keeps for the point; without any,
// the lines (in sketch order) that end where the component places the point,
// else the line it lies on between its ends. The route's sketch lies in the
// frame of its assembly, which the plant places at x = 10: a part of the
// plant is found where it is in the plant. A fitting given to the route after
// a question is found at the next.
TEST_F(inlineFixture, ThePortQueryAnswersTheLinesAtAPortOfAnyComponent) {
    openRoute();
    const int a = point(0, 0, 0), b = point(1, 0, 0), c = point(2, 0, 0);
    const int first = line(a, b), second = line(b, c);
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    auto part = [](moModel_c* holder, const std::wstring& name, const mgPoint_c& port) {
        auto* comp = new moComponent_c(CString(name), CString(L"C:\\plant\\" + name + L".qmlprt"));
        auto* model = new moModel_c(moModel_c::kindPart);
        model->addConnectionPoint(
            new moConnectionPoint_c(L"CPoint1", port, mgUnitVector_c(1, 0, 0), 0.0603, moRoutePiping));
        comp->setModel(model);
        holder->addComponent(comp);
        return comp;
    };
    auto linesAt = [&](moComponent_c* comp) {
        std::vector<sgEntHandle*> ents;
        map->getEntityForCPoint(comp->getModel(0)->getConnectionPoints().front(), comp, &ents);
        std::vector<int> lines;
        for (sgEntHandle* h : ents) {
            EXPECT_EQ(h->getType(), sgEntHandle::typeLine);
            lines.push_back(h->getIndex());
            delete h;
        }
        return lines;
    };
    const struct {
        const char* what;
        bool ofThePlant;
        mgPoint_c port;
        std::vector<int> lines;
    } cases[] = {
        {"where two lines end", false, mgPoint_c(1, 0, 0), {first, second}},
        {"where one line ends", false, mgPoint_c(2, 0, 0), {second}},
        {"between a line's ends", false, mgPoint_c(0.5, 0, 0), {first}},
        {"off the route", false, mgPoint_c(0.5, 1, 0), {}},
        {"a part of the plant where a line ends", true, mgPoint_c(12, 0, 0), {second}},
        {"a part of the plant at the sketch's own co-ordinates", true, mgPoint_c(2, 0, 0), {}},
    };
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        moComponent_c* comp = part(k.ofThePlant ? top->getModel() : routeAsm, L"Part" + std::to_wstring(++n), k.port);
        EXPECT_EQ(linesAt(comp), k.lines);
    }

    // A fitting keeps a stub for its point: the stub is the answer, also when
    // the fitting came after the component was asked about.
    moComponent_c* valve = part(routeAsm, L"Valve", mgPoint_c(1, 0, 0));
    EXPECT_EQ(linesAt(valve), (std::vector<int>{first, second}));
    auto* f = new moFabRouteInLineFittingRef_c(route, valve);
    f->setHandle(new sgPointHandle(sketch, b));
    route->addFitting(f);
    f->attachStubLine(sgLineHandle(sketch, second), valve->getModel(0)->getConnectionPoints().front());
    EXPECT_EQ(linesAt(valve), (std::vector<int>{second}));
    ASSERT_EQ(route->removeFitting(f), 1);
    EXPECT_EQ(linesAt(valve), (std::vector<int>{first, second}));
    moFabRouteCompFactory_c::Release(f);
}
