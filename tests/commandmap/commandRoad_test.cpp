#include "commandmap/commandMapFixture.h"
#include "pagedata/routePageIds.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteType.h"
#include "sketch/sgSketch.h"
#include "ui/uiCommandManager.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelSketchSegment.h"
#include "ui/uoSketch.h"

IMPLEMENT_DYNAMIC(longRunningCmd_c, uiCommand_c)

namespace {

class commandRoad : public commandMapFixture {};

// The whole road of one pick: the add-in posts the id, the command map's
// handler checks, aborts what runs, resets the page area, lets the user
// choose the route and opens the route-extend page with its closure; the
// page builds the auto-route command.
TEST_F(commandRoad, AutoRouteGoesFromThePickToTheRouteExtendPage) {
    uiAssemblyDoc_c* doc = openPlant({{"Pipe_1", moRoutePiping}});
    ASSERT_TRUE(logged("command map installed plant")) << log().text();
    auto* running = new longRunningCmd_c(doc);
    ASSERT_EQ(running->run(), 1);
    answerPage(kPageSelectRoute, pageAnswer_s::choose, 1);
    answerPage(7263, pageAnswer_s::stay);
    log().clear();

    ASSERT_EQ(call(L"OnAutoRoute"), S_OK);

    EXPECT_TRUE(inOrder({
        "command posted 43802",
        "running commands aborted",
        "command aborted longRunningCmd_c",
        "property page area unlocked",
        "property page area reset",
        "page opened 9683 qmlroutingdve with closure",
        "page 9683 offers 1 route: Pipe_1-plant (route type 5)",
        "page 9683 route chosen Pipe_1-plant",
        "page closed 9683 ok",
        "page opened 7263 qmlroutingdve with closure",
        "page 7263 route extend mode 0 auto route 1 keep segment 0",
    }));
    // The page built the auto-route command and runs it.
    uiBaseCommand_c* autoRoute = uiCommandManager_c::get().getRunningCommand();
    ASSERT_NE(autoRoute, nullptr);
    EXPECT_TRUE(autoRoute->IsKindOf(AfxFindRuntimeClass("rtuiARConversionCmd_c")));
    EXPECT_TRUE(logged("command started rtuiARConversionCmd_c"));
    EXPECT_EQ(doc->getEditTargetModel(), routeAssembly(doc, "Pipe_1"));
    // The modeless page stays up with its closure.
    ASSERT_NE(pageUp(doc), nullptr);
    EXPECT_EQ(pageUp(doc)->getTemplateId(), 7263);
    EXPECT_NE(pageUp(doc)->getClosure(), nullptr);
    EXPECT_EQ(logCount("not built yet"), 0) << log().text();
}

TEST_F(commandRoad, ADuctingRouteGetsItsOwnRouteExtendPage) {
    uiAssemblyDoc_c* doc = openPlant({{"Duct_1", moRouteElectrical, moRouteSubTypeDucting}});
    answerPage(kPageSelectRoute, pageAnswer_s::choose, 1);
    ASSERT_EQ(call(L"OnAutoRoute"), S_OK);
    ASSERT_NE(doc->getActiveRoute(), nullptr) << log().text();
    EXPECT_TRUE(inOrder({"page 9683 route chosen Duct_1-plant", "page opened 22118 qmlroutingdve with closure",
                         "page 22118 route extend mode 0 auto route 1 keep segment 0"}));
    EXPECT_FALSE(logged("page opened 7263 qmlroutingdve with closure"));
}

// A refused pick leaves the running command and the open page as they were.
TEST_F(commandRoad, TheEditTestsStopTheCommandBeforeAnythingIsAborted) {
    struct case_s {
        void (*spoil)(moModel_c*);
        const char* message;
    } cases[] = {
        {[](moModel_c* m) { m->setEditState(1); }, "message box 12603 style 0x00 answered 1: "},
        {[](moModel_c* m) { m->setEditRestriction(1); }, "message box 25270 style 0x00 answered 1: "},
    };
    uiAssemblyDoc_c* doc = openPlant({{"Pipe_1", moRoutePiping}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        answerPage(5100, pageAnswer_s::stay);
        dlgLoader_c other(5100, L"qmlroutingdve", doc, nullptr);
        auto* running = new longRunningCmd_c(doc);
        running->run();
        c.spoil(doc->getEditTargetModel());
        log().clear();

        call(L"OnAutoRoute");

        EXPECT_EQ(logCount(c.message), 1) << log().text();
        EXPECT_FALSE(logged("running commands aborted"));
        EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), running);
        ASSERT_NE(pageUp(doc), nullptr);
        EXPECT_EQ(pageUp(doc)->getTemplateId(), 5100);
        EXPECT_EQ(logCount("page opened"), 0);
        running->abort();
        doc->getEditTargetModel()->setEditState(2);
        doc->getEditTargetModel()->setEditRestriction(0);
    }
}

// Route extend from a segment opens the page keeping the segment, and the
// segment selected first is the one selected again once the page is up;
// rotate through opens its own page in auto-route mode.
TEST_F(commandRoad, RouteExtendFromASegmentAndRotateThroughOpenTheirPages) {
    uiAssemblyDoc_c* doc = openPlant({{"Tube_1", moRouteTubing}});
    editInPlace(doc, "Tube_1");
    sgSketch* sk = route(doc, "Tube_1")->getRouteSketch();
    ASSERT_NE(sk, nullptr);
    doc->setSketchInProgress(new uoSketch(doc, nullptr, sk));
    int p[3];
    for (int i = 0; i < 3; ++i) p[i] = sk->addNewPoint(mgPoint_c(0.1 * i, 0, 0));
    sgLineHandle first(sk, sk->addLine(p[0], p[1])), second(sk, sk->addLine(p[1], p[2]));
    doc->getSelectionMan()->submit(new uoSelSketchSegment_c(first), 1, 0);
    doc->getSelectionMan()->submit(new uoSelSketchSegment_c(second), 1, 0);
    answerPage(7263, pageAnswer_s::stay);
    log().clear();
    post(31292);
    EXPECT_TRUE(inOrder({"running commands aborted", "page opened 7263 qmlroutingdve with closure",
                         "page 7263 route extend mode 0 auto route 0 keep segment 1", "selection submitted 10"}));
    uoSelectedObj_c* last = doc->getSelectionMan()->getLastSelected();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(*static_cast<sgEntHandle*>(last->getObject()), first);

    answerPage(52284, pageAnswer_s::stay);
    log().clear();
    post(20614);
    EXPECT_TRUE(inOrder({"running commands aborted", "page opened 52284 qmlroutingdve with closure",
                         "page 52284 route extend mode 1 auto route 1 keep segment 0"}));
    EXPECT_EQ(logCount("not built yet"), 0) << log().text();
}

TEST_F(commandRoad, AnEditedRouteNeedsNoSelectRoutePage) {
    uiAssemblyDoc_c* doc = openPlant({{"Pipe_1", moRoutePiping}, {"Tube_1", moRouteTubing}});
    editInPlace(doc, "Tube_1");
    log().clear();
    call(L"OnAutoRoute");
    EXPECT_FALSE(logged("page opened 9683 qmlroutingdve with closure"));
    EXPECT_TRUE(inOrder({"property page area reset", "page opened 7263 qmlroutingdve with closure"}));
}

// A ribbon cable made again: one that does not extend (sub-type 60) gives
// the cable its default property's conductor count; one that does gives
// none.
TEST_F(commandRoad, ARibbonCableIsMadeAgainWithItsConductorCount) {
    uiAssemblyDoc_c* doc = openPlant({{"Ribbon_60", moRouteElectrical, moRouteSubTypeRibbonNoExtend},
                                      {"Ribbon_30", moRouteElectrical, moRouteSubTypeRibbon}});
    const struct {
        const char* route;
        const char* args;
    } cases[] = {{"Ribbon_60", "FRC-20 0.0254 1 20 0 0"}, {"Ribbon_30", "FRC-20 0.0254 0 0 1 255"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        editInPlace(doc, c.route);
        moFabricatedRoute_c* r = route(doc, c.route);
        r->setRibbonCablePartName(CString(L"FRC-20"));
        r->setRibbonRouteDetails(0.0009, 0.0254, 0.00127);
        r->getPropertySketchMap()->getDefaultProperty()->setRibbonConductorCount(20);
        log().clear();
        post(17689);
        EXPECT_TRUE(logged(std::string("conduvia RibbonCableProxy::CreateRibbonCable ") + c.args)) << log().text();
    }
}

// Without a route to choose and none edited there is no route sketch to
// extend: the handler ends after its checks.
TEST_F(commandRoad, AnAssemblyWithoutRoutesOpensNoPage) {
    openPlant({});
    log().clear();
    call(L"OnAutoRoute");
    EXPECT_TRUE(inOrder({"command posted 43802", "running commands aborted", "property page area reset"}));
    EXPECT_EQ(logCount("page opened"), 0) << log().text();
}

// The assembly open before the routing library loads and the one opened
// after it both route their commands to a command map of their own.
TEST_F(commandRoad, EveryAssemblyGetsItsCommandMap) {
    writeRouteAssembly(L"C:\\plant\\routes\\Pipe_1.qmlasm", moRoutePiping);
    writeAssembly(L"C:\\plant\\plant.qmlasm", {{"Pipe_1-plant", "routes\\Pipe_1.qmlasm"}});
    writeAssembly(L"C:\\plant\\skid.qmlasm", {});
    open(L"C:\\plant\\plant.qmlasm");
    EXPECT_FALSE(logged("command map installed plant"));
    ASSERT_EQ(startAddin(), 20000000);
    EXPECT_TRUE(
        inOrder({"module loaded qmlrtu", "export looked up qmlrtu!createRouteUIMap", "command map installed plant"}));
    uiModelDoc_c* skid = open(L"C:\\plant\\skid.qmlasm");
    EXPECT_TRUE(logged("command map installed skid"));
    ASSERT_EQ(skid->commandTargets().size(), 1u);
    log().clear();
    post(58259);  // handled, does nothing
    EXPECT_FALSE(logged("command not handled 58259"));
}

}  // namespace

namespace {
// While a route operation is under way the guideline commands start no
// auto-route command; afterwards they do.
TEST_F(commandRoad, GuidelineCommandsWaitForARouteOperation) {
    openPlant({{"Harness_1", moRouteElectrical}});
    struct row_s {
        unsigned command;  // show, display, delete
        int operation;
        bool started;
    } rows[] = {
        {58697, 1, false}, {58697, 0, true}, {54896, 1, false}, {54896, 0, true}, {58717, 1, false}, {58717, 0, true},
    };
    for (const row_s& r : rows) {
        am_GetApp()->m_routeOperation = r.operation;
        // The route is chosen on the select-route page: the answer waits for
        // the first command that asks.
        if (r.operation) answerPage(kPageSelectRoute, pageAnswer_s::choose, 1);
        log().clear();
        post(r.command);
        EXPECT_EQ(logged("command started rtuiARConversionCmd_c"), r.started)
            << r.command << " with the flag " << r.operation << "\n"
            << log().text();
    }
    am_GetApp()->m_routeOperation = 0;
}

// The guideline commands reach the route-extend page while it is up, and the
// page runs them on its own auto-route command; its "discrete wires" box
// sets the command's wire flag.
TEST_F(commandRoad, TheAutoRoutePageRunsTheGuidelineCommandsWithItsWireBox) {
    uiAssemblyDoc_c* doc = openPlant({{"Harness_1", moRouteElectrical}});
    answerPage(kPageSelectRoute, pageAnswer_s::choose, 1);
    answerPage(7263, pageAnswer_s::action, 7346);
    ASSERT_EQ(call(L"OnAutoRoute"), S_OK);
    pump();
    ASSERT_NE(pageUp(doc), nullptr);
    EXPECT_TRUE(logged("page 7263 discrete wires ticked")) << log().text();
    EXPECT_EQ(pageUp(doc)->IsDlgButtonChecked(7346), 1);
    uiBaseCommand_c* cmd = uiCommandManager_c::get().getRunningCommand();
    ASSERT_TRUE(cmd && cmd->IsKindOf(AfxFindRuntimeClass("rtuiARConversionCmd_c")));
    // Nothing selected: the merge has no guidelines and answers 0.
    post(37992);
    EXPECT_TRUE(logged("page 7263 command 37992 answered 0")) << log().text();
    ASSERT_NE(pageUp(doc), nullptr) << "the page stays up";
}
}  // namespace
