// The handlers that edit a route that exists.
#include "app/hostRouting.h"
#include "app/uiEnvironment.h"
#include "commandmap/commandMapFixture.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgSketch.h"
#include "ui/uiEditScope.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoAxisManipulator.h"
#include "ui/uoSelectedObj.h"

#include <memory>
#include <string>

namespace {

class routeEdit : public commandMapFixture {
protected:
    // A plant whose route "Pipe" is edited with one line in its sketch.
    uiAssemblyDoc_c* editedPlant(std::vector<route_s> routes = {{"Pipe", moRoutePiping}}) {
        uiAssemblyDoc_c* doc = openPlant(routes);
        sgSketch* sk = route(doc, "Pipe")->getRouteSketch();
        int a = sk->addNewPoint(mgPoint_c(0, 0, 0));
        int b = sk->addNewPoint(mgPoint_c(1, 0, 0));
        m_line = sk->addLine(a, b);
        m_point = a;
        std::string why;
        EXPECT_EQ(hostRouting_c::editRoute(doc, L"Pipe-plant", &why), 1) << why;
        log().clear();
        return doc;
    }
    // The selection names the entities; the fixture keeps them.
    sgEntHandle* own(sgEntHandle* e) {
        m_entities.emplace_back(e);
        return e;
    }
    std::vector<std::unique_ptr<sgEntHandle>> m_entities;
    void selectLine(uiAssemblyDoc_c* doc, int notify = 0) {
        sgEntHandle line(route(doc, "Pipe")->getRouteSketch(), m_line, sgEntHandle::typeLine);
        doc->getSelectionMan()->submit(
            new uoSelectedObj_c(uoSelType_sketchSegment, own(line.clone()), doc->activeBrepView()), 1, notify);
    }
    void selectPoint(uiAssemblyDoc_c* doc) {
        sgEntHandle point(route(doc, "Pipe")->getRouteSketch(), m_point, sgEntHandle::typePoint);
        doc->getSelectionMan()->submit(
            new uoSelectedObj_c(uoSelType_sketchPoint, own(point.clone()), doc->activeBrepView()), 1, 0);
    }
    int m_line = -1;
    int m_point = -1;

    // A plant whose skid holds the route "Pipe" (one line in its sketch,
    // selected); with inContext the skid is edited in the plant's context
    // before the route is edited, so the route sketch is edited in the
    // skid's context.
    uiAssemblyDoc_c* skidPlant(bool inContext) {
        writeRouteAssembly(L"C:\\plant\\routes\\Pipe.qmlasm", moRoutePiping);
        writeAssembly(L"C:\\plant\\skid.qmlasm", {{"Pipe-skid", "routes\\Pipe.qmlasm"}});
        writeAssembly(L"C:\\plant\\plant.qmlasm", {{"Skid-plant", "skid.qmlasm"}});
        EXPECT_EQ(startAddin(), 20000000);
        auto* doc = static_cast<uiAssemblyDoc_c*>(open(L"C:\\plant\\plant.qmlasm"));
        moComponent_c* pipe = doc->findComponentByName(L"Pipe-skid");
        EXPECT_TRUE(pipe && isRouteAssembly(pipe->getModel(0)));
        m_skidRoute = static_cast<moRouteAssembly_c*>(pipe->getModel(0))->getRoute();
        sgSketch* sk = m_skidRoute->getRouteSketch();
        m_line = sk->addLine(sk->addNewPoint(mgPoint_c(0, 0, 0)), sk->addNewPoint(mgPoint_c(1, 0, 0)));
        // The route's edit refuses to start in the skid's context, so the
        // skid goes into context once the route sketch is in edit.
        std::string why;
        EXPECT_EQ(hostRouting_c::editRoute(doc, L"Pipe-skid", &why), 1) << why;
        if (inContext) {
            uiEditScope_c skid(doc->findComponentByName(L"Skid-plant"));
            EXPECT_EQ(doc->setupForEdit(&skid), 1);
        }
        sgEntHandle line(sk, m_line, sgEntHandle::typeLine);
        doc->getSelectionMan()->submit(
            new uoSelectedObj_c(uoSelType_sketchSegment, own(line.clone()), doc->activeBrepView()), 1, 0);
        log().clear();
        return doc;
    }
    moFabricatedRoute_c* m_skidRoute = nullptr;
};

// Without a route document, a selection or a route model the handlers do
// nothing and say nothing.
TEST_F(routeEdit, SilentRefusals) {
    openPlant({{"Pipe", moRoutePiping}});
    log().clear();
    for (unsigned id : {5103u, 20601u, 59512u, 48173u, 25846u, 59459u, 12630u, 21818u}) {
        post(id);
        EXPECT_EQ(logCount("message box"), 0) << id;
        EXPECT_EQ(logCount("page opened"), 0) << id << "\n" << log().text();
    }
    EXPECT_EQ(logCount("not built yet"), 0) << log().text();
}

// Repair without segments asks for them and runs again once one is picked.
TEST_F(routeEdit, RepairAsksForSegmentsAndRunsAgain) {
    uiAssemblyDoc_c* doc = editedPlant();
    post(19566);
    EXPECT_TRUE(logged("post-selection requested 19566 1")) << log().text();
    EXPECT_EQ(doc->getPendingCommand(), 19566);
    log().clear();
    selectLine(doc, 1);
    pump();
    EXPECT_TRUE(inOrder({"command posted 19566"})) << log().text();
    EXPECT_EQ(logCount("post-selection requested"), 0);
    // The same through the repair command with its route selection.
    log().clear();
    post(20632);
    EXPECT_EQ(logCount("post-selection requested"), 0) << log().text();
}

// Setting 1229 flips only with a route document; 545 flips always.
TEST_F(routeEdit, SettingsFlips) {
    uiAssemblyDoc_c* doc = openPlant({{"Pipe", moRoutePiping}});
    uiEnvironment_c* env = uiEnvironment_c::get();
    post(29618);
    EXPECT_EQ(env->getBOOL(prefFixedLengthManipulators), 0);
    post(18781);
    EXPECT_EQ(env->getBOOL(prefHighlightFixedDiameter), 1);
    post(18781);
    EXPECT_EQ(env->getBOOL(prefHighlightFixedDiameter), 0);
    std::string why;
    ASSERT_EQ(hostRouting_c::editRoute(doc, L"Pipe-plant", &why), 1) << why;
    post(29618);
    EXPECT_EQ(env->getBOOL(prefFixedLengthManipulators), 1);
}

// Suspending and resuming reaches only the routes that answer the
// route-state query.
TEST_F(routeEdit, SuspensionReachesOnlyRoutesThatAnswer) {
    uiAssemblyDoc_c* doc = openPlant({{"A", moRoutePiping}, {"B", moRouteTubing}});
    route(doc, "B")->setRouteStateActive(0);
    post(59815);
    EXPECT_EQ(route(doc, "A")->isErrorHandlerSuspended(), 1);
    EXPECT_EQ(route(doc, "B")->isErrorHandlerSuspended(), 0);
    EXPECT_EQ(logCount("route error handler suspended"), 1);
    post(59816);
    EXPECT_EQ(route(doc, "A")->isErrorHandlerSuspended(), 0);
    EXPECT_EQ(logCount("route error handler resumed"), 1);
}

// Fixed lengths: a segment with one has it removed and no page opens; one
// without opens page 27005 with 0; the edit command with 1.
TEST_F(routeEdit, FixedLengthCommands) {
    uiAssemblyDoc_c* doc = editedPlant({{"Pipe", moRouteTubing}});
    selectLine(doc);
    post(43656);
    EXPECT_TRUE(logged("page 27005 mode 0")) << log().text();
    auto* property = new moBaseRouteProperty_c;
    property->setFixedLength(0.5, 1);
    route(doc, "Pipe")
        ->getPropertySketchMap()
        ->setProperty(sgEntHandle(route(doc, "Pipe")->getRouteSketch(), m_line, sgEntHandle::typeLine), property);
    selectLine(doc);
    log().clear();
    post(43656);
    EXPECT_EQ(logCount("page opened 27005"), 0) << log().text();
    post(5101);
    EXPECT_TRUE(logged("page 27005 mode 1")) << log().text();
}

// Unhook without a selected point or segment opens page 9849; the junction
// triad reuses the document's move manipulator.
TEST_F(routeEdit, UnhookPageAndJunctionTriad) {
    uiAssemblyDoc_c* doc = editedPlant({{"Pipe", moRouteElectrical}});
    post(19492);
    EXPECT_TRUE(logged("page 9849 without closure")) << log().text();

    auto* manipulator = new uoAxisManipulator_c(doc);
    doc->setMoveManipulator(manipulator);
    selectPoint(doc);
    log().clear();
    post(59459);
    EXPECT_EQ(doc->getMoveManipulator(), manipulator);
    EXPECT_TRUE(inOrder({"move manipulator at 0 0 0", "move manipulator triad on"})) << log().text();
    EXPECT_EQ(manipulator->getLastDragPoint().x, manipulator->getScreenPoint().x);
    EXPECT_EQ(logCount("not built yet"), 0);
}

// Re-use makes a temporary route document for the selected route (none
// without a selection) that opens the re-use page and is freed afterwards.
TEST_F(routeEdit, ReUseOpensThePageThroughATemporaryDocument) {
    uiAssemblyDoc_c* doc = openPlant({{"Pipe", moRoutePiping}});
    auto* item = new uoSelectedObj_c(uoSelType_component, component(doc, "Pipe"), doc->activeBrepView());
    item->setComponents(component(doc, "Pipe"), component(doc, "Pipe"));
    doc->getSelectionMan()->submit(item, 1, 0);
    post(49037);
    EXPECT_TRUE(logged("page opened 21774 qmlroutingdve with closure")) << log().text();
    EXPECT_EQ(doc->getActiveRoute(), nullptr);
    doc->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
    log().clear();
    post(49037);
    EXPECT_EQ(logCount("page opened 21774"), 1) << log().text();
    EXPECT_EQ(doc->getActiveRoute(), nullptr);
}

// Repair while the route sketch is edited in the context of the assembly
// that holds the route refuses with 10146 and changes nothing: no repair
// runs, the selection and the sketch stay, nothing is asked for.
TEST_F(routeEdit, RepairInAnAssemblysContextRefusesWith10146) {
    uiAssemblyDoc_c* doc = skidPlant(true);
    sgSketch* sk = m_skidRoute->getRouteSketch();
    const int points = sk->count(0), lines = sk->count(1);
    post(20632);
    EXPECT_EQ(logCount("message box 10146 style 0x30"), 1) << log().text();
    EXPECT_EQ(logCount("command started"), 0);
    EXPECT_EQ(logCount("post-selection requested"), 0);
    EXPECT_EQ(doc->getSelectionMan()->getSelectionCount(), 1);
    EXPECT_EQ(sk->count(0), points);
    EXPECT_EQ(sk->count(1), lines);
    EXPECT_NE(doc->getSketchInProgress(), nullptr);
}

// The same route edited with the skid not in context is repaired.
TEST_F(routeEdit, RepairOfARouteInASkidRuns) {
    skidPlant(false);
    post(20632);
    EXPECT_EQ(logCount("message box 10146"), 0) << log().text();
    EXPECT_EQ(logCount("command started rtuiRepairRouteCmd_c"), 1) << log().text();
}

}  // namespace
