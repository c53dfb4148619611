#include "autoRouteFixture.h"
#include "autoroute/uiAutoRouteFactory.h"
#include "autoroute/uiCircShortestRoute.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "sketch/sketchSupport.h"
#include "support/routeInvariants.h"

#include <cmath>
#include <string>
#include <type_traits>

// Owners free generators and factories through their bases.
static_assert(std::has_virtual_destructor_v<uiAutoRouteGenerator>);
static_assert(std::has_virtual_destructor_v<uiAutoRouteFactory>);

// Piping route: the start port runs along +X from C1 = (-0.5,0,0) to S at
// the origin.
class shortestTest : public autoRouteFixture {
protected:
    void SetUp() override {
        autoRouteFixture::SetUp();
        openRoute();
    }
};

TEST_F(shortestTest, OneLineFilletedIntoBothPorts) {
    const double t225 = std::tan(std::atan(1.0) / 2);  // tan 22.5 degrees
    struct {
        const char* name;
        mgPoint_c end, endConnection;
        double startRadius, endRadius;  // port line properties (-1: the route's 0.1)
        int result, routable, modified;
        double radius;      // of the fillets
        double lineLength;  // of the new line after its fillets
        int arcs;
    } cases[] = {
        // Both bends turn by 45 degrees: each fillet takes 0.1 tan 22.5 off
        // the line.
        {"across the corner", {1, 1, 0}, {1, 1.5, 0}, -1, -1, 1, 1, 1, 0.1, std::sqrt(2.0) - 2 * 0.1 * t225, 2},
        {"collinear ports need no fillet", {1, 0, 0}, {1.5, 0, 0}, -1, -1, 1, 1, 1, 0.1, 1.0, 0},
        // The start port has no bend radius: the end port's values count.
        {"route values from the end port",
         {1, 1, 0},
         {1, 1.5, 0},
         0,
         0.25,
         1,
         1,
         1,
         0.25,
         std::sqrt(2.0) - 2 * 0.25 * t225,
         2},
        {"no route values at either end", {1, 1, 0}, {1, 1.5, 0}, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        route()->setRouteSketch(new sgSketch());
        port_s start = port(mgPoint_c(-0.5, 0, 0), mgPoint_c(0, 0, 0));
        port_s end = port(c.endConnection, c.end);
        if (c.startRadius >= 0) lineProperty(start.line, 1, 0.05, c.startRadius);
        if (c.endRadius >= 0) lineProperty(end.line, 2, 0.05, c.endRadius);
        std::string before = dumpSketch(*sketch());
        uiCircShortestRoute g(top(), doc.get());
        sgPointHandle s = pt(start.end), e = pt(end.end);
        EXPECT_EQ(g.generate(&s, &e, true), c.result);
        EXPECT_EQ(g.isRoutable(), c.routable);
        EXPECT_EQ(g.hasModifiedSketch(), c.modified);
        EXPECT_EQ(sketch()->count(2), c.arcs);
        if (!c.result) {
            EXPECT_EQ(dumpSketch(*sketch()), before);
            continue;
        }
        routeInvariants_s inv;
        inv.bendRadius = c.radius;
        inv.axisParallelLines = false;
        routePath_s path = traceRoutePath(*sketch(), start.connection, end.connection);
        EXPECT_EQ(checkRoutePath(*sketch(), path, inv), "");
        EXPECT_EQ(comparePolylines(routeCorners(*sketch(), path),
                                   withoutStraightPoints(
                                       {pt(start.connection).getPoint(), mgPoint_c(0, 0, 0), c.end, c.endConnection})),
                  "");
        EXPECT_NEAR(sgLineHandle(sketch(), 2).getLength(), c.lineLength, 1e-12);
    }
}

// A component sits at the start port's far end, its connection point on
// the port line. The new line turns back by 120 degrees, so its fillet takes
// 0.1 tan 60 (about 0.173) off the port line: past a connection point 0.1
// from the port's free end the bend would start inside the component, and
// the route is refused; 0.3 from it, the route stands.
TEST_F(shortestTest, NoBendStartsInsideTheComponent) {
    const double s3 = std::sqrt(3.0);
    struct {
        const char* name;
        double connectionX;
        int result;
    } cases[] = {{"connection point 0.1 back: refused", -0.1, 0}, {"connection point 0.3 back: the route", -0.3, 1}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        route()->setRouteSketch(new sgSketch());
        route()->replaceFittings({});
        port_s start = port(mgPoint_c(-0.5, 0, 0), mgPoint_c(0, 0, 0));
        port_s end = port(mgPoint_c(-0.75, 0.75 * s3, 0), mgPoint_c(-0.5, 0.5 * s3, 0));
        moModel_c* part = inLineFitting(start.connection, L"C:\\lib\\flange.qmlprt")->getComponent()->getModel(0);
        part->addConnectionPoint(new moConnectionPoint_c(CString(L"CPoint1"), mgPoint_c(c.connectionX, 0, 0),
                                                         mgUnitVector_c(1, 0, 0), 0.05, 2));
        uiCircShortestRoute g(top(), doc.get());
        sgPointHandle s = pt(start.end), e = pt(end.end);
        EXPECT_EQ(g.generate(&s, &e, true), c.result);
        EXPECT_EQ(g.isRoutable(), c.result);
        EXPECT_EQ(g.hasModifiedSketch(), 1);
        EXPECT_EQ(sketch()->count(2), 1);
    }
}

// The factory's shortest generator comes without documents: it answers 0
// and leaves the sketch alone rather than work without a route.
TEST_F(shortestTest, FactoryGeneratorWithoutDocumentsDoesNothing) {
    port_s start = port(mgPoint_c(-0.5, 0, 0), mgPoint_c(0, 0, 0));
    port_s end = port(mgPoint_c(1, 1.5, 0), mgPoint_c(1, 1, 0));
    std::string before = dumpSketch(*sketch());
    std::unique_ptr<uiAutoRouteFactory> f(makeAutoRouteFactory(top(), doc.get()));
    std::unique_ptr<uiAutoRouteGenerator> g(f->getShortestRoute());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->hasModifiedSketch(), 0);
    EXPECT_EQ(g->isRoutable(), 1);
    sgPointHandle s = pt(start.end), e = pt(end.end);
    EXPECT_EQ(g->generate(&s, &e, true), 0);
    EXPECT_EQ(g->hasModifiedSketch(), 0);
    EXPECT_EQ(dumpSketch(*sketch()), before);
}

TEST_F(shortestTest, FactoriesByRouteType) {
    struct {
        const char* name;
        int type, subType;
        bool factory, orth, flex, shortest;
    } cases[] = {
        {"piping: no flexible route", 2, 0, true, true, false, true},
        {"tubing", 1, 0, true, true, true, true},
        {"user-defined", 9, 0, true, true, true, true},
        {"electrical ducting", 6, 40, true, true, true, true},
        {"ribbon cable", 6, 30, true, false, true, false},
        {"ribbon cable, other kind", 6, 60, true, false, true, false},
        {"any type", 5, 0, false, false, false, false},
    };
    port_s start = port(mgPoint_c(-0.5, 0, 0), mgPoint_c(0, 0, 0));
    port_s end = port(mgPoint_c(1.3, 0.6, 1.1), mgPoint_c(1.3, 0.6, 0.8));
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        route()->setRouteType(c.type);
        route()->setRouteSubType(c.subType);
        std::unique_ptr<uiAutoRouteFactory> f(makeAutoRouteFactory(top(), doc.get()));
        ASSERT_EQ(f != nullptr, c.factory);
        if (!f) continue;
        std::unique_ptr<uiAutoRouteGenerator> orth(f->getOrthRoute()), flex(f->getFlexRoute()),
            shortest(f->getShortestRoute());
        EXPECT_EQ(orth != nullptr, c.orth);
        EXPECT_EQ(flex != nullptr, c.flex);
        EXPECT_EQ(shortest != nullptr, c.shortest);
        if (orth) {
            EXPECT_EQ(orth->isOrthogonal(), 1);
            EXPECT_EQ(orth->isFlexible(), 0);
            // It only carries the switches: it has no order of axes.
            std::string before = dumpSketch(*sketch());
            sgPointHandle s = pt(start.end), e = pt(end.end);
            EXPECT_EQ(orth->generate(&s, &e, true), 0);
            EXPECT_EQ(orth->hasModifiedSketch(), 0);
            EXPECT_EQ(dumpSketch(*sketch()), before);
        }
        if (flex) { EXPECT_EQ(flex->isFlexible(), 1); }
        if (shortest) {
            EXPECT_EQ(shortest->isOrthogonal(), 0);
            EXPECT_EQ(shortest->isFlexible(), 0);
        }
    }
}
