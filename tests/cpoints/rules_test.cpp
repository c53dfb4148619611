// The rules that decide a stub's length, a component's route-on-drop mode
// and whether a connection point may start a route.
#include "app/uiEnvironment.h"
#include "editing/rtuRouteCpointsCmd.h"
#include "model/moLengthUnit.h"
#include "model/moModel.h"
#include "model/moRoutePoint.h"
#include "plantFixture.h"
#include "resources/stringTable.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSketch.h"

#include <cmath>
#include <vector>

class rulesTest : public plantFixture {
protected:
    void SetUp() override {
        plantFixture::SetUp();
        writeFlange();
        openPlant({{"FlangeA", "flange.qmlprt", ""}});
    }
};

TEST_F(rulesTest, StubLength) {
    // b: the route's minimum stub, r: its bend radius, d: the point's
    // diameter; with a route point 0.05 m behind, that distance is added.
    struct {
        const char* name;
        int type, subType;
        double b, r, d, own;
        bool withRoutePoint;
        bool inches;  // the edit target shows inches to two decimals
        double expect;
        double ribbonThickness = 0.004, ribbonWidth = 0.01;  // the route's ribbon values
    } cases[] = {
        {"own stub length, unrounded", 2, 0, 0.3, 0.1, 0.0603, 0.123456789123, false, false, 0.123456789123},
        {"own stub length, unrounded in inches too", 2, 0, 0.3, 0.1, 0.0603, 0.123456789123, false, true,
         0.123456789123},
        {"minimum stub above r + d", 2, 0, 0.3, 0.1, 0.0603, 0, false, false, 0.3},
        {"plus the route point's distance", 2, 0, 0.3, 0.1, 0.0603, 0, true, false, 0.35},
        {"r + d above the minimum", 2, 0, 0.01, 0.1, 0.0603, 0, false, false, 0.1603},
        {"tiny diameter is 5 mm, no radius 1.5 d", 2, 0, 0.01, 0, 1e-7, 0, false, false, 0.0125},
        {"radius and minimum unset", 2, 0, -1, -1, 0.02, 0, false, false, 0.05},
        {"rounded to the document unit", 2, 0, 0, 0.1, 0.0603000004, 0, false, false, 0.1603},
        // 0.16034 m is 6.3126 in, shown as 6.31 in.
        {"rounded to the edit target's inches", 2, 0, 0, 0.1, 0.06034, 0, false, true, 6.31 * 0.0254},
        {"electrical: minimum plus distance", 6, 0, 0.05, 0.02, 0.01, 0, true, false, 0.1},
        {"electrical, in inches", 6, 0, 0.05, 0.02, 0.01, 0, true, true, 3.94 * 0.0254},
        {"ribbon cable: 2.2 x width + thickness", 6, 30, 0.3, 0.1, 0.02, 0, false, false, 0.026},
        {"ribbon cable, own stub length below the ribbon's", 6, 30, 0.3, 0.1, 0.02, 0.02, false, false, 0.026},
        {"ribbon cable not extended: 2.2 x width + thickness", 6, 60, 0.3, 0.1, 0.02, 0, false, false, 0.026},
        // Without ribbon values the point's own stub length holds.
        {"ribbon cable without ribbon values: own stub length", 6, 30, 0.3, 0.1, 0.02, 0.02, false, false, 0.02, 0, 0},
        {"ribbon not extended without ribbon values: own stub length", 6, 60, 0.3, 0.1, 0.02, 0.02, false, false, 0.02,
         0, 0},
        {"ribbon cable without ribbon values or own stub length", 6, 30, 0.05, 0.02, 0.01, 0, false, false, 0.05, 0, 0},
    };
    rtuRouteCpointsCmd_c cmd(top, comp("FlangeA"), route, 1);
    moRoutePoint_c rp(L"RP", mgPoint_c(0, 0, 0));
    for (auto& c : cases) {
        route->setRouteType(c.type);
        route->setRibbonRouteDetails(c.ribbonThickness, c.ribbonWidth, 0);
        route->setRouteValues(c.b, c.r, 0.0603);
        route->getPropertySketchMap()->getDefaultProperty()->setValue(moBaseRouteProperty_c::valBendRadius, c.r);
        moConnectionPoint_c point(L"C", mgPoint_c(0.05, 0, 0), mgUnitVector_c(1, 0, 0), c.d, c.type, c.subType);
        point.setStubLength(c.own);
        top->getEditTargetModel()->setDefaultLengthUnit(c.inches ? moLengthUnit_c(1.0 / 0.0254, 2) : moLengthUnit_c());
        EXPECT_NEAR(cmd.calcStubLength(nullptr, &point, c.withRoutePoint ? &rp : nullptr, 1), c.expect, 1e-12)
            << c.name;
    }
    top->getEditTargetModel()->setDefaultLengthUnit(moLengthUnit_c());
}

TEST_F(rulesTest, RouteOnDropMode) {
    const CString second = ut_LoadString(22912);
    struct {
        const wchar_t *routeOnDrop, *localised;  // null: property absent
        int expect;
    } cases[] = {
        {nullptr, nullptr, 2},  {L"No", nullptr, 0}, {L"nO", nullptr, 0}, {L"Yes", nullptr, 2}, {L"YES", nullptr, 2},
        {L"maybe", nullptr, 1}, {L"Yes", L"No", 0},  {L"No", L"", 0},     {nullptr, L"yes", 2}, {L"", nullptr, 1},
    };
    for (auto& c : cases) {
        moComponent_c part(L"P", L"p.qmlprt");
        part.setModel(new moModel_c());
        if (c.routeOnDrop) part.getModel(0)->setCustomProperty(L"RouteOnDrop", c.routeOnDrop);
        if (c.localised) part.getModel(0)->setCustomProperty(second, c.localised);
        EXPECT_EQ(doc->iRouteOnDropMode(&part), c.expect)
            << (c.routeOnDrop ? toUtf8(c.routeOnDrop) : "-") << " / " << (c.localised ? toUtf8(c.localised) : "-");
    }
    EXPECT_EQ(doc->iRouteOnDropMode(nullptr), 1);
    // On a ribbon cable every component joins.
    moComponent_c part(L"P", L"p.qmlprt");
    part.setModel(new moModel_c());
    part.getModel(0)->setCustomProperty(L"RouteOnDrop", L"No");
    route->setRouteSubType(moRouteSubTypeRibbon);
    EXPECT_EQ(doc->iRouteOnDropMode(&part), 2);
}

TEST_F(rulesTest, ConnectionPointThatFacesItsRoutePointsStartsNoRoute) {
    // The point at the origin faces +x; the route points of its part.
    struct {
        const char* name;
        std::vector<mgPoint_c> routePoints;
        int restriction;
        int expect;
    } cases[] = {
        {"no route point", {}, 0, 1},
        {"route point behind", {{-0.1, 0, 0}}, 0, 1},
        {"route point ahead", {{0.1, 0, 0}}, 0, 0},
        {"one ahead, one aside", {{0.1, 0, 0}, {0.1, 0.1, 0}}, 0, 1},
        {"ahead, on a locked model", {{0.1, 0, 0}}, 1, 1},
    };
    for (auto& c : cases) {
        moModel_c part;
        part.setEditRestriction(c.restriction);
        auto* point = new moConnectionPoint_c(L"C", mgPoint_c(0, 0, 0), mgUnitVector_c(1, 0, 0), 0.02, 2);
        part.addConnectionPoint(point);
        for (const mgPoint_c& p : c.routePoints) part.addRoutePoint(new moRoutePoint_c(L"R", p));
        EXPECT_EQ(doc->isCpointOkToAdd(point), c.expect) << c.name;
    }
    moConnectionPoint_c loose(L"C", mgPoint_c(0, 0, 0), mgUnitVector_c(1, 0, 0), 0.02, 2);
    EXPECT_EQ(doc->isCpointOkToAdd(&loose), 0);
}

// A stub gets the relation of the sketch axis it runs along, and towards
// each other line at its start a perpendicular (8) or parallel (7)
// relation; construction lines and lines at an angle get none.
TEST_F(rulesTest, StubLineRelationsToTheAxisAndToItsNeighbours) {
    const double h = std::sqrt(0.5);
    const struct {
        const char* what;
        mgVector_c stub, neighbour;
        int construction;
        std::vector<int> kinds;  // relations of the stub, in order
    } cases[] = {
        {"along X, neighbour along Y", {1, 0, 0}, {0, 1, 0}, 0, {sgConstraintAlongX, sgConstraintPerpendicular}},
        {"along Y, neighbour along Y", {0, 1, 0}, {0, -1, 0}, 0, {sgConstraintAlongY, sgConstraintParallel}},
        {"along Z, neighbour at an angle", {0, 0, 1}, {h, 0, h}, 0, {sgConstraintAlongZ}},
        {"off the axes, neighbour across", {h, h, 0}, {-h, h, 0}, 0, {sgConstraintPerpendicular}},
        {"off the axes, neighbour along", {h, h, 0}, {-h, -h, 0}, 0, {sgConstraintParallel}},
        {"along X, construction neighbour", {1, 0, 0}, {0, 1, 0}, 1, {sgConstraintAlongX}},
        {"off the axes, neighbour at an angle", {h, h, 0}, {1, 0, 0}, 0, {}},
    };
    rtuRouteCpointsCmd_c cmd(top, comp("FlangeA"), route, 1);
    sgSketch* sk = route->getRouteSketch();
    ASSERT_NE(sk, nullptr);
    for (const auto& c : cases) {
        const mgPoint_c at(1.0 + sk->count(0), 0, 0);
        sgPointHandle start = sk->addNewPointH(at);
        sk->addLine(sk->addNewPoint(at + c.neighbour * 0.1), start.getIndex(), c.construction);
        sgLineHandle stub(sk, sk->addLine(start.getIndex(), sk->addNewPoint(at + c.stub * 0.1)));
        ASSERT_TRUE(stub.isValid()) << c.what;
        EXPECT_EQ(cmd.constrainStubLine(stub, start), c.kinds.empty() ? 0 : 1) << c.what;
        std::vector<int> rels, kinds;
        sk->getConstraints(stub, &rels);
        for (int i : rels) kinds.push_back(sk->getRelation(i)->kind);
        EXPECT_EQ(kinds, c.kinds) << c.what;
    }
}

// A stub runs from its start point along the connection point's direction
// for the stub length; it gets a length dimension of that value, named as a
// parameter of the route sketch, only while the preference for stub
// dimensions is on. Without a route sketch point to
// start from no stub is drawn.
TEST_F(rulesTest, StubLineGetsItsLengthDimensionOnlyWhenAsked) {
    rtuRouteCpointsCmd_c cmd(top, comp("FlangeA"), route, 1);
    moConnectionPoint_c point(L"C", mgPoint_c(0.05, 0, 0), mgUnitVector_c(0, 1, 0), 0.02, 2);
    const double L = cmd.calcStubLength(nullptr, &point, nullptr, 1);
    ASSERT_GT(L, 0.0);
    EXPECT_EQ(cmd.addLineEndPointAndLine(12345, &point, nullptr, nullptr), -1);
    for (int dims : {0, 1}) {
        SCOPED_TRACE(dims);
        uiEnvironment_c::get()->setBOOL(prefStubLengthDimensions, dims);
        sgSketch* sk = route->getRouteSketch();
        const double z = dims;
        sgPointHandle start;
        ASSERT_GE(sk->addNewPoint({0.05, 0, z}, 1, 0, &start), 0);
        const int before = liveDims();
        const int line = cmd.addLineEndPointAndLine(start.getIndex(), &point, nullptr, nullptr);
        ASSERT_GE(line, 0);
        const sgLineHandle stub(sk, line);
        EXPECT_TRUE(stub.getStartPointHandle().isSame(start));
        EXPECT_TRUE(stub.getEndPoint().isSame(mgPoint_c(0.05, L, z), 1e-12));
        EXPECT_FALSE(stub.isNotPermanent());
        EXPECT_FALSE(stub.getEndPointHandle().isNotPermanent());
        EXPECT_EQ(liveDims() - before, dims);
        const sgDimension_s* dim = dimBetween(start, stub.getEndPointHandle());
        EXPECT_EQ(dim != nullptr, dims == 1);
        if (dim) {
            EXPECT_NEAR(dim->value, L, 1e-12);
            // A parameter name no other dimension of the sketch has.
            EXPECT_FALSE(dim->name.empty());
            int named = 0;
            for (int i = 0; i < sketch->displayDimCount(); ++i) {
                const sgDimension_s* d = sketch->getDisplayDim(i);
                named += !d->deleted && d->name == dim->name ? 1 : 0;
            }
            EXPECT_EQ(named, 1);
        }
    }
}

// In an edit target that shows inches to two decimals the stub is as long
// as its dimension shows: r + d of 0.16034 m becomes 6.31 in.
TEST_F(rulesTest, StubAndItsDimensionTakeTheEditTargetsUnit) {
    route->setRouteType(2);
    route->setRouteValues(0, 0.1, 0.0603);
    route->getPropertySketchMap()->getDefaultProperty()->setValue(moBaseRouteProperty_c::valBendRadius, 0.1);
    top->getEditTargetModel()->setDefaultLengthUnit(moLengthUnit_c(1.0 / 0.0254, 2));
    uiEnvironment_c::get()->setBOOL(prefStubLengthDimensions, 1);
    rtuRouteCpointsCmd_c cmd(top, comp("FlangeA"), route, 1);
    moConnectionPoint_c point(L"C", mgPoint_c(0.05, 0, 0), mgUnitVector_c(0, 1, 0), 0.06034, 2);
    sgSketch* sk = route->getRouteSketch();
    sgPointHandle start;
    ASSERT_GE(sk->addNewPoint({0.05, 0, 2}, 1, 0, &start), 0);
    const int line = cmd.addLineEndPointAndLine(start.getIndex(), &point, nullptr, nullptr);
    ASSERT_GE(line, 0);
    const sgLineHandle stub(sk, line);
    const double inches = 6.31 * 0.0254;
    EXPECT_NEAR(stub.getStartPoint().distance(stub.getEndPoint()), inches, 1e-12);
    const sgDimension_s* dim = dimBetween(start, stub.getEndPointHandle());
    ASSERT_NE(dim, nullptr);
    EXPECT_NEAR(dim->value, inches, 1e-12);
    top->getEditTargetModel()->setDefaultLengthUnit(moLengthUnit_c());
}
