#include "autoRouteFixture.h"
#include "autoroute/uiCoplanarRoute.h"
#include "sketch/sgConstraintType.h"
#include "sketch/sgRelation.h"
#include "sketch/sketchSupport.h"
#include "support/routeInvariants.h"

#include <string>
#include <vector>

namespace {
int liveRelations(const sgSketch& sk, int kind) {
    int n = 0;
    for (int i = 0; i < sk.relationCount(); ++i)
        if (!sk.getRelation(i)->deleted && sk.getRelation(i)->kind == kind) ++n;
    return n;
}
}  // namespace

class coplanarTest : public autoRouteFixture {};

// The start port runs along +X from (-0.5,0,0) to S = (0,0,0); the end port
// ends at E; bend radius 0.1. Values worked out by hand.
TEST_F(coplanarTest, PortLinesJoinedInTheirPlane) {
    struct {
        const char* name;
        mgPoint_c end, endConnection;
        double startBendRadius;  // 0: the route's
        int result, errorReported;
        std::vector<mgPoint_c> corners;  // empty: no route to follow
        int lines, arcs, parallels, perpendiculars, radiusMessages;
    } cases[] = {
        // The port lines meet at (1,0,0), ahead of both: one fillet, no line.
        {"one fillet where the port lines meet",
         {1, 1, 0},
         {1, 1.5, 0},
         0,
         1,
         0,
         {{-0.5, 0, 0}, {1, 0, 0}, {1, 1.5, 0}},
         2,
         1,
         0,
         0,
         0},
        // They meet at (-1,0,0), behind the start: legs S-(0,1,0) and
        // E-(0,1,0), parallel to the end and start ports, three fillets.
        {"two legs when they meet behind a port",
         {-1, 1, 0},
         {-1, 1.5, 0},
         0,
         1,
         0,
         {{-0.5, 0, 0}, {0, 0, 0}, {0, 1, 0}, {-1, 1, 0}, {-1, 1.5, 0}},
         4,
         3,
         2,
         0,
         0},
        {"parallel port lines: one line across",
         {0, 1, 0},
         {-0.5, 1, 0},
         0,
         1,
         0,
         {{-0.5, 0, 0}, {0, 0, 0}, {0, 1, 0}, {-0.5, 1, 0}},
         3,
         2,
         0,
         2,
         0},
        // Parallel port lines a way apart along themselves: the middle line
        // still runs square to both. Facing each other, each port line runs
        // on half the way (a line from its far end replaces it); facing the
        // same way, the one behind runs on to the other; facing apart, no
        // route in their plane.
        {"parallel port lines facing, apart along them",
         {1, 1, 0},
         {1.5, 1, 0},
         0,
         1,
         0,
         {{-0.5, 0, 0}, {0.5, 0, 0}, {0.5, 1, 0}, {1.5, 1, 0}},
         5,
         2,
         0,
         2,
         0},
        {"parallel port lines the same way, apart along them",
         {1, 1, 0},
         {0.5, 1, 0},
         0,
         1,
         0,
         {{-0.5, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.5, 1, 0}},
         4,
         2,
         0,
         2,
         0},
        {"parallel port lines facing apart", {-1, 1, 0}, {-0.5, 1, 0}, 0, 0, 0, {}, 2, 0, 0, 0, 0},
        // 0.15 across holds one fillet of 0.1, not two: the lines stay.
        {"parallel port lines too close for both fillets", {0, 0.15, 0}, {-0.5, 0.15, 0}, 0, 1, 0, {}, 3, 1, 0, 2, 1},
        // The ports face each other on one axis; S lies at the origin.
        {"collinear port lines: one line between their far ends",
         {1, 0, 0},
         {1.5, 0, 0},
         0,
         1,
         1,
         {{-0.5, 0, 0}, {1.5, 0, 0}},
         3,
         0,
         0,
         0,
         0},
        // The one fillet cannot be made: the generate says so. (Last: the
        // property of the start line stays in the route's property map.)
        {"one fillet too big for the port lines", {1, 1, 0}, {1, 1.5, 0}, 2.0, 0, 0, {}, 2, 0, 0, 0, 0},
    };
    openRoute();
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        hostLog_c::get().clear();
        route()->setRouteSketch(new sgSketch());
        port_s start = port(mgPoint_c(-0.5, 0, 0), mgPoint_c(0, 0, 0));
        port_s end = port(c.endConnection, c.end);
        if (c.startBendRadius > 0) lineProperty(start.line, 1, 0.05, c.startBendRadius);
        std::string before = dumpSketch(*sketch());
        uiCoplanarRoute g(top(), doc.get());
        sgPointHandle s = pt(start.end), e = pt(end.end);
        EXPECT_EQ(g.generate(&s, &e, true), c.result);
        EXPECT_EQ(g.isErrorReported(), c.errorReported);
        if (c.result == 0) { EXPECT_EQ(dumpSketch(*sketch()), before); }
        if (!c.corners.empty()) {
            routeInvariants_s inv;
            inv.bendRadius = 0.1;
            routePath_s path = traceRoutePath(*sketch(), start.connection, end.connection);
            EXPECT_EQ(checkRoutePath(*sketch(), path, inv), "");
            EXPECT_EQ(comparePolylines(routeCorners(*sketch(), path), c.corners), "");
        }
        EXPECT_EQ(sketch()->count(1), c.lines);
        EXPECT_EQ(sketch()->count(2), c.arcs);
        EXPECT_EQ(liveRelations(*sketch(), sgConstraintParallel), c.parallels);
        EXPECT_EQ(liveRelations(*sketch(), sgConstraintPerpendicular), c.perpendiculars);
        EXPECT_EQ(logCount("message box 25641 style 0x30"), c.radiusMessages);
        if (c.radiusMessages) {
            EXPECT_TRUE(
                logged("message box 25641 style 0x30 answered 1: Some bends could not be filleted with the "
                       "bend radius 100mm."));
        }
    }
}

TEST_F(coplanarTest, OnlyOffsetsInAnAxisPlane) {
    openRoute();
    port_s start = port(mgPoint_c(-0.5, 0, 0), mgPoint_c(0, 0, 0));
    port_s end = port(mgPoint_c(1e-7, 1, 1.2), mgPoint_c(1e-7, 1, 0.7));
    std::string before = dumpSketch(*sketch());
    uiCoplanarRoute g(top(), doc.get());
    sgPointHandle s = pt(start.end), e = pt(end.end);
    EXPECT_EQ(g.generate(&s, &e, true), 0);
    EXPECT_EQ(g.isRoutable(), 0);
    EXPECT_EQ(g.hasModifiedSketch(), 0);
    EXPECT_EQ(dumpSketch(*sketch()), before);
}

// The route checks read every recorded relation against the geometry: the
// middle line drawn straight across two parallel ports that lie apart along
// themselves is square to neither, which they must see.
TEST_F(coplanarTest, TheRouteChecksSeeARelationThatDoesNotHold) {
    openRoute();
    port_s start = port(mgPoint_c(-0.5, 0, 0), mgPoint_c(0, 0, 0));
    port_s end = port(mgPoint_c(1.5, 1, 0), mgPoint_c(1, 1, 0));
    sgLineHandle a = ln(start.line), b = ln(end.line), across(sketch(), line(start.end, end.end));
    struct {
        int kind;
        sgLineHandle first, second;
        bool holds;
    } cases[] = {{sgConstraintParallel, a, b, true},
                 {sgConstraintPerpendicular, a, across, false},
                 {sgConstraintAlongX, a, {}, true},
                 {sgConstraintAlongY, across, {}, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_EQ(sketch()->addConstraint(c.kind, &c.first, c.second.isValid() ? &c.second : nullptr), 1);
        EXPECT_EQ(checkRecordedRelations(*sketch()).empty(), c.holds);
        sketch()->removeConstraint(c.kind, &c.first, c.second.isValid() ? &c.second : nullptr);
    }
}
