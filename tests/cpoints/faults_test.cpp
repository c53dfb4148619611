// Faults of adding connection points that are mended: every connection
// point of a part is checked, an early return keeps the route's modes, and
// each connection point starts from the same choices.
#include "model/moRoutePoint.h"
#include "plantFixture.h"
#include "resources/stringTable.h"
#include "routing/rtRouteCompData.h"

#include <string>

class faultsTest : public plantFixture {};

TEST_F(faultsTest, PartCheckComparesEveryConnectionPoint) {
    // Ten connection points along x and one route point at the origin; the
    // case puts one connection point (1-based, 0 none) on the route point.
    struct {
        int atRoutePoint;
        int expect;
    } cases[] = {{0, 1}, {1, 0}, {9, 0}, {10, 0}};
    for (auto& c : cases) {
        std::string cps;
        for (int i = 1; i <= 10; ++i)
            cps += (i > 1 ? "," : "") + ("{\"name\":\"C" + std::to_string(i) + "\",\"position\":[" +
                                         (i == c.atRoutePoint ? "0" : std::to_string(0.1 * i)) +
                                         ",0,0],\"direction\":[1,0,0],\"diameter\":0.02}");
        const std::string file = "ten" + std::to_string(c.atRoutePoint) + ".qmlprt";
        writePartFile(file, "[" + cps + "]", R"([{"name":"RP1","position":[0,0,0]}])");
        uiModelDoc_c* part = open(L"C:\\plant\\" + std::wstring(file.begin(), file.end()));
        ASSERT_NE(part, nullptr);
        uiRouteFab_c routeDoc;
        CString message;
        EXPECT_EQ(routeDoc.isCpointsAndRoutePointsValid(part, 1, &message), c.expect) << "point " << c.atRoutePoint;
        EXPECT_EQ(message, c.expect ? CString() : ut_LoadString(12689)) << "point " << c.atRoutePoint;
    }
}

TEST_F(faultsTest, EquipmentModeRefusalKeepsUpdateModeAndSuppressFlag) {
    writeFlange();
    openPlant({{"FlangeA", "flange.qmlprt", ""}});
    // Equipment routing: the session says so and the document is a panel.
    uiEnvironment_c::get()->setSessionEnvBOOL(sessEquipmentMode, 1);
    top->setRoutingPanelAssemblyType(1);
    rtRouteCompData_c noEntries;
    for (rtRouteCompData_c* data : {static_cast<rtRouteCompData_c*>(nullptr), &noEntries}) {
        top->setRouteCompUtils(data);
        route->setUpdateMode(3, 1);
        route->setSuppressPropertyDialog(1);
        EXPECT_EQ(doc->addAllCPointsToRoute(), 0);
        EXPECT_EQ(route->getUpdateMode(), 3) << (data ? "no entries" : "no data");
        EXPECT_EQ(route->getSuppressPropertyDialog(), 1) << (data ? "no entries" : "no data");
    }
    EXPECT_EQ(sketch->count(sgEntHandle::typeLine), 0);
}

TEST_F(faultsTest, SecondPointOfABendChoosesItsOwnConstraint) {
    // C1 has nothing behind it and starts at itself; C2 has the route point
    // straight behind it. With two connection points the stub of C2 is held
    // by the route point, whatever C1 chose.
    writePartFile("bend.qmlprt",
                  R"([{"name":"C1","position":[0.05,0,0],"direction":[0,1,0],"diameter":0.02},
                      {"name":"C2","position":[-0.05,0,0],"direction":[-1,0,0],"diameter":0.02}])",
                  R"([{"name":"RP1","position":[0,0,0]}])");
    openPlant({{"Bend", "bend.qmlprt", ""}});
    ASSERT_EQ(doc->iAddCompCPointsToRoute(comp("Bend"), nullptr, 0, 0, 1), 1);
    auto f = fittingsOf(comp("Bend"));
    ASSERT_EQ(f.size(), 2u);
    moRoutePoint_c* rp = comp("Bend")->getModel(0)->getRoutePoints().at(0);
    EXPECT_EQ(f[0]->getSketchConstrainingPoint(), cp("Bend", 0));
    EXPECT_EQ(f[0]->getSketchConstrainingRoutePoint(), nullptr);
    EXPECT_EQ(f[1]->getSketchConstrainingPoint(), nullptr);
    EXPECT_EQ(f[1]->getSketchConstrainingRoutePoint(), rp);
    std::unique_ptr<sgPointHandle> start(f[1]->getSketchPoint());
    ASSERT_TRUE(start);
    EXPECT_TRUE(start->getPoint().isSame({0, 0, 0}));
}

TEST_F(faultsTest, PointOnAnExistingSketchPointMakesADrivenStub) {
    // A coupling without route point at x = 1: C1 at 0.95 facing -x, C2 at
    // 1.05 facing +x, where the route sketch already has a free point. C1's
    // new point makes a driving stub (two points: its fittings drive); C2's
    // point exists without fitting, so its stub is driven and constrained.
    writePartFile("coupling.qmlprt",
                  R"([{"name":"C1","position":[-0.05,0,0],"direction":[-1,0,0],"diameter":0.02},
                      {"name":"C2","position":[0.05,0,0],"direction":[1,0,0],"diameter":0.02}])",
                  "[]");
    openPlant({{"Coupling", "coupling.qmlprt", R"({"translation":[1,0,0]})"}});
    sgPointHandle free;
    sketch->addNewPoint({1.05, 0, 0}, 1, 0, &free);
    free.makeSelfPermanent();

    ASSERT_EQ(doc->iAddCompCPointsToRoute(comp("Coupling"), nullptr, 0, 0, 1), 1);
    auto f = fittingsOf(comp("Coupling"));
    ASSERT_EQ(f.size(), 2u);
    ASSERT_EQ(f[0]->getStubLines(cp("Coupling", 0)).size(), 1u);
    ASSERT_EQ(f[1]->getStubLines(cp("Coupling", 1)).size(), 1u);
    sgLineHandle s1(sketch, f[0]->getStubLines(cp("Coupling", 0))[0]);
    sgLineHandle s2(sketch, f[1]->getStubLines(cp("Coupling", 1))[0]);
    EXPECT_EQ(f[0]->isDriving(), 1);
    EXPECT_EQ(f[0]->isDrivingStub(s1.getIndex()), 1);
    EXPECT_EQ(relations(sgConstraintAlongX, s1), 0);
    EXPECT_EQ(f[1]->isDriving(), 0);
    EXPECT_EQ(f[1]->isDrivingStub(s2.getIndex()), 0);
    EXPECT_EQ(relations(sgConstraintAlongX, s2), 1);
    EXPECT_TRUE(s2.getStartPointHandle().isSame(free));
}
