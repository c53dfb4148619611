#include "autoRouteFixture.h"
#include "autoroute/uiOrthRouteXYZ.h"
#include "autoroute/uiOrthRouteXZY.h"
#include "autoroute/uiOrthRouteYXZ.h"
#include "autoroute/uiOrthRouteYZX.h"
#include "autoroute/uiOrthRouteZXY.h"
#include "autoroute/uiOrthRouteZYX.h"
#include "sketch/sgSketchSnapshot.h"
#include "sketch/sketchSupport.h"
#include "support/routeInvariants.h"

#include <cmath>
#include <functional>
#include <string>

namespace {
struct order_s {
    const char* name;
    int axes[3];  // 0 X, 1 Y, 2 Z
    std::function<uiAutoRouteGenerator*(uiAssemblyDoc_c*, uiRouteFab_c*)> make;
};
template <class T> uiAutoRouteGenerator* make(uiAssemblyDoc_c* a, uiRouteFab_c* r) {
    return new T(a, r);
}
const order_s kOrders[] = {
    {"XYZ", {0, 1, 2}, make<uiOrthRouteXYZ>}, {"XZY", {0, 2, 1}, make<uiOrthRouteXZY>},
    {"YXZ", {1, 0, 2}, make<uiOrthRouteYXZ>}, {"YZX", {1, 2, 0}, make<uiOrthRouteYZX>},
    {"ZXY", {2, 0, 1}, make<uiOrthRouteZXY>}, {"ZYX", {2, 1, 0}, make<uiOrthRouteZYX>},
};
const int kAxisTag[3] = {sgConstraintAlongX, sgConstraintAlongY, sgConstraintAlongZ};
}  // namespace

class orthogonalTest : public autoRouteFixture {
protected:
    void SetUp() override {
        autoRouteFixture::SetUp();
        openRoute();
    }
    // The start port runs along +X from (0,0,0) to S = (0.3,0,0); the end
    // port from endConnection to E. Bend radius 0.1.
    void ports(const mgPoint_c& end, const mgPoint_c& endConnection) {
        startPort = port(mgPoint_c(0, 0, 0), mgPoint_c(0.3, 0, 0));
        endPort = port(endConnection, end);
    }
    // What the order's three legs would be without fillets: connection,
    // start, three corners, connection, straight-through points dropped.
    std::vector<mgPoint_c> plannedCorners(const order_s& o) const {
        return orthogonalCorners(pt(startPort.connection).getPoint(), pt(startPort.end).getPoint(),
                                 pt(endPort.end).getPoint(), pt(endPort.connection).getPoint(), o.axes);
    }
    port_s startPort, endPort;
};

// Every order on three layouts: the feasible ones give a filleted route
// whose every leg runs along an axis; the others fail, and rolling the
// attempt back leaves the sketch exactly as it was.
TEST_F(orthogonalTest, EveryAxisOrderIsFilletedOrSkipped) {
    struct {
        const char* layout;
        mgPoint_c end, endConnection;
        const char* feasible;
    } cases[] = {
        // The X leg runs back over the start port; with Z last the route
        // would run into the end port over its length.
        {"behind the start, end port below", {-0.7, 1.0, 0.8}, {-0.7, 1.0, 0.5}, "YZX ZXY ZYX"},
        // X first continues the start port; Z last continues the end port.
        {"ahead of the start, end port above", {1.3, 0.6, 0.8}, {1.3, 0.6, 1.1}, "XYZ XZY YXZ YZX ZXY ZYX"},
        // A Y leg of 0.15 cannot hold two fillets of 0.1; it works only
        // where it continues the end port.
        {"short Y leg", {1.3, 0.15, 0.8}, {1.3, 0.45, 0.8}, "XZY ZXY"},
    };
    routeInvariants_s inv;
    inv.bendRadius = 0.1;
    for (auto& c : cases) {
        SCOPED_TRACE(c.layout);
        route()->setRouteSketch(new sgSketch());
        ports(c.end, c.endConnection);
        std::string before = dumpSketch(*sketch());
        int linesBefore = sketch()->slotCount(1);
        for (const order_s& o : kOrders) {
            SCOPED_TRACE(o.name);
            bool feasible = std::string(c.feasible).find(o.name) != std::string::npos;
            std::vector<mgPoint_c> planned = plannedCorners(o);
            std::unique_ptr<sgSketchSnapshot_c> snap(sketch()->takeSnapshot());
            std::unique_ptr<uiAutoRouteGenerator> g(o.make(top(), doc.get()));
            sgPointHandle s = pt(startPort.end), e = pt(endPort.end);
            ASSERT_EQ(g->generate(&s, &e, true), feasible ? 1 : 0);
            if (feasible) {
                routePath_s path = traceRoutePath(*sketch(), startPort.connection, endPort.connection);
                EXPECT_EQ(checkRoutePath(*sketch(), path, inv), "");
                EXPECT_EQ(comparePolylines(routeCorners(*sketch(), path), planned), "");
                // New legs are held along their axes.
                for (const sgEntHandle& seg : path.segments) {
                    if (seg.getType() != 1 || seg.getIndex() < linesBefore) continue;
                    sgLineHandle l(seg);
                    mgVector_c d = l.getEndPoint() - l.getStartPoint();
                    int axis = std::fabs(d.x()) > 0 ? 0 : std::fabs(d.y()) > 0 ? 1 : 2;
                    EXPECT_GE(sketch()->findConstraint(kAxisTag[axis], &l), 0) << "line " << seg.getIndex();
                }
            } else {
                EXPECT_EQ(g->hasModifiedSketch(), 1);
            }
            snap->restore();
            EXPECT_EQ(dumpSketch(*sketch()), before);
        }
    }
}

// Layouts refused before anything is drawn leave the generator unroutable
// and the sketch untouched; a zero leg fails only when it is reached.
TEST_F(orthogonalTest, OffsetsThatCannotTakeThreeLegs) {
    struct {
        const char* name;
        mgPoint_c end;
        int routable, modified;
    } cases[] = {
        {"one offset over twice the bend radius", {1.3, 0.1, 0.15}, 0, 0},
        {"an offset of exactly twice the bend radius does not count", {1.3, 0.2, 0.15}, 0, 0},
        {"a zero offset passes the check but not the zero leg", {1.3, 0.0, 0.8}, 1, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        route()->setRouteSketch(new sgSketch());
        ports(c.end, c.end + mgVector_c(0, 0, 0.3));
        std::string before = dumpSketch(*sketch());
        for (const order_s& o : kOrders) {
            SCOPED_TRACE(o.name);
            std::unique_ptr<sgSketchSnapshot_c> snap(sketch()->takeSnapshot());
            std::unique_ptr<uiAutoRouteGenerator> g(o.make(top(), doc.get()));
            sgPointHandle s = pt(startPort.end), e = pt(endPort.end);
            EXPECT_EQ(g->generate(&s, &e, true), 0);
            EXPECT_EQ(g->isRoutable(), c.routable);
            EXPECT_EQ(g->hasModifiedSketch(), c.modified);
            if (!c.modified) { EXPECT_EQ(dumpSketch(*sketch()), before); }
            snap->restore();
            EXPECT_EQ(dumpSketch(*sketch()), before);
        }
    }
}
