// A component's stub put right along its connection point, and the stub
// length rule.
#include "elbows/elbowFixture.h"
#include "model/moChainComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moContextChainComponent.h"
#include "model/moRoutePoint.h"
#include "routing/moFabRouteInLineFittingRef.h"

#include <memory>

namespace {
class stubs : public elbowFixture {
public:
    // The flange of the plant (connection point at (0.05, 0, 0) along +X,
    // route point at the origin) with a stub whose free end lies at x.
    moComponent_c* flangeWithStub(double freeX) {
        writeFlange();
        openRoute(0.3, 0.1);
        moComponent_c* comp = place("F1", L"C:\\plant\\flange.qmlprt", {1, 0, 0}, {0, 1, 0}, {0, 0, 0});
        stub = line(point(0.05, 0, 0), point(freeX, 0, 0));
        return comp;
    }
    mgPoint_c freeEnd() const { return sgLineHandle(sketch, stub).getEndPoint(); }
    int stub = -1;
};
}  // namespace

// The stub rule: a length of the route's and the connection point's values,
// rounded through the document's unit, or the point's own stub length.
TEST_F(stubs, stubLengthTable) {
    struct {
        const char* what;
        int routeType, subType;
        double routeStub, bend, diameter, ownStub;
        bool routePoint;
        double expected;
    } const cases[] = {
        {"no diameter, no bend radius", moRoutePiping, 0, -1, 0, 0, 0, false, 0.0125},
        {"electrical", moRouteElectrical, 0, 0.02, 0.01, 0.004, 0, false, 0.02},
        {"ribbon cable", moRouteElectrical, moRouteSubTypeRibbonNoExtend, 0.02, 0.01, 0.004, 0, false, 0.12},
        {"own stub length", moRoutePiping, 0, 0.3, 0.1, 0.0603, 0.0333, false, 0.0333},
        {"route point adds its distance", moRoutePiping, 0, 0.3, 0.1, 0.0603, 0, true, 0.35},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        TearDown();
        SetUp();
        openRoute(0.3, k.bend);
        route->setRouteValues(k.routeStub, k.bend, 0.0603);
        route->setRouteType(k.routeType);
        route->setRibbonRouteDetails(0.01, 0.05, 0.0);
        moConnectionPoint_c cp(CString(L"C1"), mgPoint_c(0.05, 0, 0), mgUnitVector_c(mgVector_c(1, 0, 0)), k.diameter,
                               k.routeType, k.subType);
        cp.setStubLength(k.ownStub);
        moRoutePoint_c rp(CString(L"RP1"), mgPoint_c(0, 0, 0));
        EXPECT_DOUBLE_EQ(doc->calcStubLength(nullptr, &cp, k.routePoint ? &rp : nullptr, 1), k.expected);
    }
}

TEST_F(stubs, stubPointingIntoTheFlangeIsTurnedRound) {
    struct {
        const char* what;
        double freeX, dimension;  // dimension 0: none
        int answer;
        double expectedX;
    } const cases[] = {
        // Stub length 0.3 (route) + 0.05 (connection point to route point).
        {"no dimension", -0.05, 0, 1, 0.4},
        {"with its dimension", -0.05, 0.2, 0, 0.25},
        {"already right, with its dimension", 0.15, 0.1, 0, 0.15},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        TearDown();
        SetUp();
        moComponent_c* comp = flangeWithStub(k.freeX);
        if (k.dimension > 0) {
            sgLineHandle l(sketch, stub);
            sketch->addDisplayDim(sgDimension_s::length, &l, nullptr, k.dimension, 1, mgPoint_c());
        }
        EXPECT_EQ(doc->fixCompStubDir(comp, 0), k.answer);
        EXPECT_TRUE(freeEnd().isSame(mgPoint_c(k.expectedX, 0, 0), 1e-9));
        EXPECT_TRUE(sgLineHandle(sketch, stub).getStartPoint().isSame(mgPoint_c(0.05, 0, 0), 1e-9));
    }
}

// A stub turned round along its connection point is driven again by its
// fitting when the fitting drives the route; one that does not drive
// leaves it free.
TEST_F(stubs, AStubTurnedRoundIsDrivenAgainByADrivingFitting) {
    for (const int driving : {1, 0}) {
        SCOPED_TRACE(driving);
        TearDown();
        SetUp();
        moComponent_c* comp = flangeWithStub(-0.05);
        auto* fitting = new moFabRouteInLineFittingRef_c(route, comp);
        fitting->setNewDrivingState(driving);
        fitting->attachStubLine(sgLineHandle(sketch, stub), comp->getModel(0)->getConnectionPoints().front());
        route->addFitting(fitting);
        ASSERT_EQ(fitting->isDrivingStub(stub), 0);
        EXPECT_EQ(doc->fixCompStubDir(comp, 0), 1);
        EXPECT_EQ(fitting->isDrivingStub(stub), driving);
    }
}

// A component seen from the top assembly's context is placed there, 10 m
// along X with the route assembly: its stub is put right where the route
// sketch has it, not 10 m away.
TEST_F(stubs, AStubOfAComponentPlacedInContextIsPutRightInTheRouteSketch) {
    moComponent_c* comp = flangeWithStub(-0.05);
    std::unique_ptr<moChainComponent_c> own(moChainComponent_c::chainOf(comp));
    moContextChainComponent_c inContext(own.get(), top->getModel(), 0);
    ASSERT_TRUE(inContext.getTransform().transform(mgPoint_c()).isSame(mgPoint_c(10, 0, 0), 1e-12));
    sgLineHandle l(sketch, stub);
    moModel_c* part = comp->getModel(0);
    doc->fixStubLine(&l, part->getConnectionPoints().front(), part->getRoutePoints().front(), &inContext, 1);
    EXPECT_TRUE(freeEnd().isSame(mgPoint_c(0.4, 0, 0), 1e-9));
    EXPECT_TRUE(l.getStartPoint().isSame(mgPoint_c(0.05, 0, 0), 1e-9));
}

TEST_F(stubs, componentsThatKeepTheirStubs) {
    // Two route points: nothing happens.
    writePartFile("tworp.qmlprt",
                  R"([{"name":"C1","position":[0.05,0,0],"direction":[1,0,0],"diameter":0.0603,"routeType":2}])",
                  R"([{"name":"RP1","position":[0,0,0]},{"name":"RP2","position":[0.01,0,0]}])");
    openRoute(0.3, 0.1);
    moComponent_c* comp = place("T1", L"C:\\plant\\tworp.qmlprt", {1, 0, 0}, {0, 1, 0}, {0, 0, 0});
    stub = line(point(0.05, 0, 0), point(-0.05, 0, 0));
    const std::string before = sketchText();
    EXPECT_EQ(doc->fixCompStubDir(comp, 0), 0);
    EXPECT_EQ(sketchText(), before);
    // An elbow keeps the geometry it was fitted with.
    moComponent_c* elbow = placeFacingBack("E1", writeElbow("e90.qmlprt", 0.0762, 90), 0.0762);
    EXPECT_EQ(doc->fixCompStubDir(elbow, 0), 0);
    EXPECT_EQ(sketchText(), before);
}
