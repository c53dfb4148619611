/*
 * Checks two operations of a route document on a small piping route: realigning the fittings of a
 * component, and starting the move manipulator on a selected fitting. The fixture draws two
 * collinear lines that meet at a middle point, and the tests put a valve there. Realigning is
 * given its component directly, while moving is passed null and finds its fitting through the
 * selection submitted to the top document. Outcomes are read from the application's routing flag,
 * the shown manipulator and counts of log entries.
 */
#include "app/CAmApp.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRouteMatedInlineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSlopeMgr.h"
#include "support/routeFixture.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoAxisManipulator.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Realigning and moving in-line fittings of a straight route.
class realignTest : public routeFixture {
protected:
    void SetUp() override {
        routeFixture::SetUp();
        openRouteAssembly(moRoutePiping);
        // Built only after the route assembly is open, because its constructor takes the route and
        // the top document.
        doc = std::make_unique<uiRouteFab_c>(route(), top());
        a = point(0, 0, 0);
        m = point(1, 0, 0);
        b = point(2, 0, 0);
        first = line(a, m);
        line(m, b);
    }
    void TearDown() override {
        // The document goes before the fixture's teardown, so it ends while the route and top
        // document it was built on are still there.
        doc.reset();
        routeFixture::TearDown();
    }
    int routingUpdateFlag() { return am_GetApp()->m_routeOperation; }
    std::unique_ptr<uiRouteFab_c> doc;
    int a = 0, m = 0, b = 0, first = 0;
};

TEST_F(realignTest, RefusalsLeaveTheRoutingUpdateFlagDown) {
    moFabRouteInLineFittingRef_c* valve = inLineFitting(m, L"C:\\library\\valve.qmlprt");
    moComponent_c* comp = valve->getComponent();
    moComponent_c stranger(L"Stranger", L"stranger.qmlprt");
    uiRouteFab_c withoutRoute;
    struct case_s {
        const char* what;
        int message;  // 0: none
        std::function<void()> run;
    };
    const std::vector<case_s> cases = {
        {"no route model", 0, [&] { withoutRoute.doRealignFittings(comp); }},
        {"no fitting of the component", 12752, [&] { doc->doRealignFittings(&stranger); }},
        {"several fittings", 12753,
         [&] {
             // Shares the valve's component, so that component now has two fittings on the route
             // and there is no single one to turn.
             auto* second = new moFabRouteInLineFittingRef_c(route(), comp);
             route()->addFitting(second);
             doc->doRealignFittings(comp);
             // Taken off the route before its release, so the route doesn't keep listing a
             // released fitting.
             route()->removeFitting(second);
             moFabRouteCompFactory_c::Release(second);
         }},
        // A backshell held by its mates is not turned either.
        {"mated fitting", 12753,
         [&] {
             moComponent_c* backshell = new moComponent_c(L"Backshell", L"backshell.qmlprt");
             routeAssembly()->addComponent(backshell);
             // This fitting stays on the route, which is harmless here because no case follows it.
             route()->addFitting(new moFabRouteMatedInlineFittingRef(route(), backshell, comp));
             doc->doRealignFittings(backshell);
         }},
    };
    for (const case_s& k : cases) {
        // Two cases expect message 12753 exactly once; without clearing, the second of them would
        // count 2.
        log().clear();
        k.run();
        EXPECT_EQ(routingUpdateFlag(), 0) << k.what;
        if (k.message) { EXPECT_EQ(logCount("message box " + std::to_string(k.message)), 1) << k.what; }
        EXPECT_EQ(logCount("command started"), 0) << k.what;
    }
}

TEST_F(realignTest, AFittingOnASlopedLineIsNotMoved) {
    top()->setSketchInProgress(new uoSketch(top(), top()->getModel()->getComponents()[0], sketch()));
    moFabRouteInLineFittingRef_c* valve = inLineFitting(m, L"C:\\library\\valve.qmlprt");
    auto* slopes = new moPipeSlopeMgr_c();
    // Only the line from a to m gets a slope. It ends at the valve's point, so one sloped
    // neighbour is enough for the refusal.
    slopes->setSlope(first, 0.01);
    route()->setPipeSlopeMgr(slopes);
    auto* sel = new uoSelectedObj_c(uoSelType_component);
    sel->setComponents(valve->getComponent());
    top()->getSelectionMan()->submit(sel, 0, 0);
    doc->moveFittingWithManipulator(nullptr);
    EXPECT_EQ(logCount("message box 10946"), 1);
    EXPECT_EQ(logCount("move manipulator started"), 0);
    // Off the slope, the routing move manipulator goes to the fitting.
    route()->setPipeSlopeMgr(new moPipeSlopeMgr_c());
    uoAxisManipulator_c shown(top());
    doc->moveFittingWithManipulator(nullptr);
    // The log was not cleared, so 1 covers both calls: none from the refused move and one from
    // this.
    EXPECT_EQ(logCount("move manipulator started"), 1);
    EXPECT_EQ(shown.isRoutingManipulator(), 1);
    // The position is that of m, the point the valve sits on.
    EXPECT_TRUE(logged("move manipulator at 1 0 0"));
    EXPECT_EQ(shown.areRingsVisible(), 1);
}

// A part picked inside a fitting's sub-assembly has no fitting of its own:
// the move manipulator goes to the fitting of the sub-assembly above it.
TEST_F(realignTest, APartPickedInsideAFittingsSubAssemblyMovesThatFitting) {
    top()->setSketchInProgress(new uoSketch(top(), top()->getModel()->getComponents()[0], sketch()));
    moFabRouteInLineFittingRef_c* valve = inLineFitting(m, L"C:\\library\\valve.qmlprt");
    auto* sub = new moModel_c(moModel_c::kindAssembly);
    valve->getComponent()->setModel(sub);
    auto* body = new moComponent_c(L"Body-1", L"C:\\library\\body.qmlprt");
    body->setModel(new moModel_c(moModel_c::kindPart));
    sub->addComponent(body);
    auto* sel = new uoSelectedObj_c(uoSelType_component);
    // The selection names the inner part, not the valve's component, so the fitting has to be
    // found by going up from the part.
    sel->setComponents(body);
    top()->getSelectionMan()->submit(sel, 0, 0);
    uoAxisManipulator_c shown(top());
    doc->moveFittingWithManipulator(nullptr);
    EXPECT_EQ(logCount("move manipulator started"), 1);
    EXPECT_TRUE(logged("move manipulator at 1 0 0"));
}
