// Starting, ending, editing and giving properties to a route of each family,
// and the simple route.
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "app/uiEnvironment.h"
#include "commandmap/commandMapFixture.h"
#include "commandmap/rtuiCreateSimpleRouteCmd.h"
#include "log/utf8.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRoutePoint.h"
#include "pagedata/createSimpleRouteClosure.h"
#include "pagedata/routePageIds.h"
#include "sketch/sgSketch.h"
#include "ui/CFileDialogEx.h"
#include "ui/uiCommandManager.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"

#include <memory>

namespace {

class routeStart : public commandMapFixture {
protected:
    // Selects a connection point of a part that is no route's, as a click on
    // it does (the point is the test's).
    void selectConnectionPoint(uiModelDoc_c* doc, moConnectionPoint_c* cp, moComponent_c* comp) {
        auto* item = new uoSelectedObj_c(uoSelType_connectionPoint, cp, doc->activeBrepView());
        item->setComponents(comp, comp);
        doc->getSelectionMan()->submit(item, 1, 0);
    }
};

struct family_s {
    int routeType;
    unsigned start;
    unsigned end;
    unsigned edit;
    unsigned properties;
};

const family_s kFamilies[] = {
    {2, 20626, 23728, 20569, 20571},
    {1, 20628, 23729, 20570, 20572},
    {6, 20630, 23730, 20568, 20573},
    {9, 29776, 29777, 29779, 29770},
};

// Each family's four commands hand over with its own route type: start and
// end open the new-route page, edit and properties the select-route page.
TEST_F(routeStart, EachFamilyPassesItsRouteType) {
    for (const family_s& f : kFamilies) {
        SCOPED_TRACE(f.routeType);
        const std::string t = std::to_string(f.routeType);
        if (!m_started) openPlant({{"Run", f.routeType}});
        uiModelDoc_c* doc = am_GetApp()->activeRecipeDoc();
        route(doc, "Run")->setRouteType(f.routeType);
        doc->setEditTargetModel(nullptr);
        log().clear();
        post(f.start);
        EXPECT_TRUE(logged("page opened 14520 qmlRoutingDve with closure")) << log().text();
        EXPECT_TRUE(logged("page 14520 new route type " + t + " choices 1 2 4 8 modes 0 5")) << log().text();

        log().clear();
        answerPage(kPageSelectRoute, pageAnswer_s::cancel);
        post(f.end);
        EXPECT_TRUE(inOrder({"page opened 9683 qmlroutingdve with closure",
                             "page 14520 new route type " + t + " choices 1 2 4 8 modes 0 5"}));

        for (unsigned m : {f.edit, f.properties}) {
            doc->setEditTargetModel(nullptr);
            log().clear();
            answerPage(kPageSelectRoute, pageAnswer_s::cancel);
            post(m);
            EXPECT_TRUE(logged("page opened 9683 qmlroutingdve with closure")) << log().text();
            EXPECT_FALSE(logged("command posted 497"));
        }
        EXPECT_EQ(logCount("not built yet"), 0) << log().text();
    }
}

// End on the fly for piping offers piping and tubing routes; for tubing only
// tubing routes.
TEST_F(routeStart, EndOnTheFlyOffersTheFamilysRoutes) {
    openPlant({{"Pipe", moRoutePiping}, {"Tube", moRouteTubing}});
    answerPage(kPageSelectRoute, pageAnswer_s::cancel);
    post(23728);
    EXPECT_TRUE(logged("page 9683 offers 2 routes: Pipe-plant, Tube-plant (route type 2)")) << log().text();
    log().clear();
    am_GetApp()->activeRecipeDoc()->setEditTargetModel(nullptr);
    answerPage(kPageSelectRoute, pageAnswer_s::cancel);
    post(23729);
    EXPECT_TRUE(logged("page 9683 offers 1 route: Tube-plant (route type 1)")) << log().text();
}

// The refusals of the start: the edit state (22616), several connection
// points (12602), the question while a route assembly is edited (59097).
TEST_F(routeStart, StartRefusals) {
    uiAssemblyDoc_c* doc = openPlant({{"Pipe", moRoutePiping}});
    editInPlace(doc, "Pipe");
    routeAssembly(doc, "Pipe")->setRefusesRouteStart(1);
    // A start and a simple route alike.
    for (int command : {20626, 25709}) {
        SCOPED_TRACE(command);
        log().clear();
        post(command);
        EXPECT_TRUE(logCount("message box 22616 style 0x30") > 0) << log().text();
        EXPECT_FALSE(logged("page opened 14520 qmlRoutingDve with closure"));
        EXPECT_FALSE(logged("page 54808"));
        EXPECT_FALSE(logged("running commands aborted"));
    }

    routeAssembly(doc, "Pipe")->setRefusesRouteStart(0);
    moConnectionPoint_c a, b;
    moComponent_c* comp = component(doc, "Pipe");
    selectConnectionPoint(doc, &a, comp);
    selectConnectionPoint(doc, &b, comp);
    log().clear();
    post(20626);
    EXPECT_TRUE(logCount("message box 12602 style 0x30") > 0) << log().text();
    EXPECT_FALSE(logged("page opened 14520 qmlRoutingDve with closure"));
    EXPECT_FALSE(logCount("message box 59097 style 0x04") > 0);
    doc->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);

    // A route assembly is edited: No to 59097 ends the command quietly.
    log().clear();
    messageBoxResponder_c::get().queueAnswer(7);
    post(20626);
    EXPECT_TRUE(logCount("message box 59097 style 0x04") > 0) << log().text();
    EXPECT_FALSE(logged("page opened 14520 qmlRoutingDve with closure"));
    // A controller that refuses the document ends it too.
    doc->getActiveRouteApp()->setAcceptsDocuments(0);
    log().clear();
    messageBoxResponder_c::get().queueAnswer(6);
    post(20626);
    EXPECT_FALSE(logged("page opened 14520 qmlRoutingDve with closure")) << log().text();
}

// Start on the fly with a connection point picked: a component picked with
// it is let go and the route starts at the point; while a sketch is in
// progress the new-route page opens instead. The simple route refuses two
// connection points (12602).
TEST_F(routeStart, StartOnTheFlyAtThePickedConnectionPoint) {
    uiAssemblyDoc_c* doc = openPlant({{"Pipe", moRoutePiping}});
    auto* valve = new moComponent_c(CString(L"Valve-1"), CString(L"C:\\plant\\valve.qmlprt"));
    valve->setModel(new moModel_c(moModel_c::kindPart));
    doc->getModel()->addComponent(valve);
    moConnectionPoint_c cp(CString(L"CPoint1"), mgPoint_c(0, 0, 0), mgUnitVector_c(1, 0, 0), 0.06, moRoutePiping, 0);
    for (bool sketching : {false, true}) {
        SCOPED_TRACE(sketching ? "a sketch in progress" : "no sketch in progress");
        doc->setEditTargetModel(nullptr);
        doc->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        auto* picked = new uoSelectedObj_c(uoSelType_component, valve, doc->activeBrepView());
        picked->setComponents(valve, valve);
        doc->getSelectionMan()->submit(picked, 1, 0);
        selectConnectionPoint(doc, &cp, valve);
        if (sketching)
            doc->setSketchInProgress(new uoSketch(doc, component(doc, "Pipe"), route(doc, "Pipe")->getRouteSketch()));
        log().clear();
        post(20626);
        EXPECT_EQ(doc->getSelectionMan()->countOfType(uoSelType_component), 0);
        EXPECT_EQ(logCount("route start at connection point answered") > 0, !sketching) << log().text();
        EXPECT_EQ(logged("page opened 14520 qmlRoutingDve with closure"), sketching);
        doc->setSketchInProgress(nullptr);
    }

    moConnectionPoint_c other(CString(L"CPoint2"), mgPoint_c(0, 0, 0), mgUnitVector_c(-1, 0, 0), 0.06, moRoutePiping,
                              0);
    doc->setEditTargetModel(nullptr);
    doc->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
    selectConnectionPoint(doc, &cp, valve);
    selectConnectionPoint(doc, &other, valve);
    log().clear();
    post(25709);
    EXPECT_EQ(logCount("message box 12602 style 0x30"), 1) << log().text();
    EXPECT_EQ(logCount("route start at connection point answered"), 0);
    EXPECT_EQ(logCount("page 54808"), 0);
    doc->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
}

// An active assembly without a route controller of its own asks for its
// top document by itself, not by the document it edits in: it stays the
// top document, and its own selection is what the start reads (two picked
// connection points there are refused with 12602).
TEST_F(routeStart, AStartWithoutControllerKeepsTheActiveAssemblyTheTop) {
    uiAssemblyDoc_c* plant = openPlant({{"Pipe", moRoutePiping}});
    uiAssemblyDoc_c bare;
    bare.SetTitle(CString(L"bare"));
    bare.setModel(new moModel_c(moModel_c::kindAssembly));
    ASSERT_EQ(bare.getActiveRouteApp(), nullptr);
    bare.m_editDocument = plant;
    moConnectionPoint_c a, b;
    auto* valve = new moComponent_c(CString(L"Valve-1"), CString(L"C:\\plant\\valve.qmlprt"));
    valve->setModel(new moModel_c(moModel_c::kindPart));
    bare.getModel()->addComponent(valve);
    selectConnectionPoint(&bare, &a, valve);
    selectConnectionPoint(&bare, &b, valve);
    am_GetApp()->activateDocument(&bare);
    log().clear();
    plant->routeCommand(20626);
    EXPECT_EQ(uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0), &bare) << log().text();
    EXPECT_EQ(logCount("message box 12602 style 0x30"), 1);
    am_GetApp()->activateDocument(plant);
    bare.getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
}

// While a route is edited the new-route page opens at once, with the route
// sketch in edit.
TEST_F(routeStart, EndOnTheFlyWhileEditingPutsTheRouteSketchInEdit) {
    uiAssemblyDoc_c* doc = openPlant({{"Pipe", moRoutePiping}});
    editInPlace(doc, "Pipe");
    log().clear();
    post(23728);
    EXPECT_TRUE(inOrder({"sketch edit started", "page 14520 new route type 2 choices 1 2 4 8 modes 0 5"}));
    EXPECT_FALSE(logged("page opened 9683 qmlroutingdve with closure"));
    ASSERT_NE(doc->getSketchInProgress(), nullptr);
    EXPECT_EQ(doc->getSketchInProgress()->getSketch(), route(doc, "Pipe")->getRouteSketch());
}

// Properties post the host's properties command 497 for a selection in a
// route; a route segment selected while a route of another type is edited
// gets the select-route page instead.
TEST_F(routeStart, PropertiesOfASelectionInARoute) {
    uiAssemblyDoc_c* doc = openPlant({{"Pipe", moRoutePiping}, {"Tube", moRouteTubing}});
    moComponent_c* pipe = component(doc, "Pipe");
    moRoutePoint_c rp(CString(L"RoutePoint1"), mgPoint_c(0, 0, 0));
    moConnectionPoint_c cp;
    // A route point or the route's component goes to the host's properties;
    // a connection point alone is no route pick and gets the select-route
    // page.
    const struct {
        const char* what;
        int selType;
        CObject* object;
        bool hostProperties;
    } cases[] = {
        {"a route point of the route", uoSelType_routePoint, &rp, true},
        {"the route's component", uoSelType_component, pipe, true},
        {"a connection point of the route", uoSelType_connectionPoint, &cp, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doc->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        auto* item = new uoSelectedObj_c(c.selType, c.object, doc->activeBrepView());
        item->setComponents(pipe, pipe);
        doc->getSelectionMan()->submit(item, 1, 0);
        log().clear();
        answerPage(kPageSelectRoute, pageAnswer_s::cancel);
        post(20571);
        EXPECT_EQ(logged("view command 497"), c.hostProperties) << log().text();
        EXPECT_EQ(logged("page opened 9683 qmlroutingdve with closure"), !c.hostProperties) << log().text();
    }

    doc->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
    editInPlace(doc, "Tube");
    sgEntHandle seg(route(doc, "Tube")->getRouteSketch(), 0, sgEntHandle::typeLine);
    // The selection names the segment; the test keeps it.
    std::unique_ptr<sgEntHandle> picked(seg.clone());
    doc->getSelectionMan()->submit(new uoSelectedObj_c(uoSelType_sketchSegment, picked.get(), doc->activeBrepView()), 1,
                                   0);
    log().clear();
    post(20571);
    EXPECT_FALSE(logged("view command 497")) << log().text();
    doc->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
}

// Edit existing route with something of a route picked (a route point, its
// component, a segment or point of its sketch or of its flattened sketch)
// makes that route the edited one; a connection point alone, or a pick
// outside every route, gets the select-route page.
TEST_F(routeStart, EditExistingTakesTheRouteOfThePick) {
    uiAssemblyDoc_c* doc = openPlant({{"Pipe", moRoutePiping}, {"Tube", moRouteTubing}});
    moComponent_c* pipe = component(doc, "Pipe");
    auto* valvePart = new moModel_c(moModel_c::kindPart);
    auto* valve = new moComponent_c(CString(L"Valve-1"), CString(L"C:\\plant\\valve.qmlprt"));
    valve->setModel(valvePart);
    doc->getModel()->addComponent(valve);
    moConnectionPoint_c cp;
    moRoutePoint_c rp(CString(L"RoutePoint1"), mgPoint_c(0, 0, 0));
    sgSketch* sk = route(doc, "Pipe")->getRouteSketch();
    std::unique_ptr<sgEntHandle> segment(sgEntHandle(sk, 0, sgEntHandle::typeLine).clone());
    std::unique_ptr<sgEntHandle> point(sgEntHandle(sk, 0, sgEntHandle::typePoint).clone());
    const struct {
        const char* what;
        int selType;
        CObject* object;
        moComponent_c* comp;
        bool made;
    } cases[] = {
        {"a route point of the route", uoSelType_routePoint, &rp, pipe, true},
        {"the route's component", uoSelType_component, pipe, pipe, true},
        {"a segment of the route", uoSelType_sketchSegment, segment.get(), pipe, true},
        {"a segment of the flattened route", uoSelType_extSketchSegment, segment.get(), pipe, true},
        {"a point of the route", uoSelType_sketchPoint, point.get(), pipe, true},
        {"a point of the flattened route", uoSelType_extSketchPoint, point.get(), pipe, true},
        {"a connection point of the route", uoSelType_connectionPoint, &cp, pipe, false},
        {"a component of no route", uoSelType_component, valve, valve, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doc->setEditTargetModel(nullptr);
        doc->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        auto* item = new uoSelectedObj_c(c.selType, c.object, doc->activeBrepView());
        item->setComponents(c.comp, c.comp);
        doc->getSelectionMan()->submit(item, 1, 0);
        log().clear();
        answerPage(kPageSelectRoute, pageAnswer_s::cancel);
        post(20569);
        EXPECT_EQ(logged("route made active " + toUtf8(pipe->name().str())), c.made) << log().text();
        EXPECT_EQ(logged("page opened 9683 qmlroutingdve with closure"), !c.made);
        EXPECT_EQ(doc->getEditTargetModel() == routeAssembly(doc, "Pipe"), c.made);
    }
    doc->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
}

// The simple-route page gets the assembly's name and route controller; the
// command frees the closure unless the page keeps it, and Escape ends it.
TEST_F(routeStart, SimpleRouteClosureAndEscape) {
    uiAssemblyDoc_c* doc = openPlant({{"Pipe", moRoutePiping}});
    post(25709);
    EXPECT_TRUE(logged("page 54808 simple route for \"C:\\plant\\plant.qmlasm\" controller given route type 5"))
        << log().text();
    EXPECT_TRUE(logged("page closed 54808 ok"));

    // Kept by a page that stays up, the closure lives on.
    answerPage(54808, pageAnswer_s::stay);
    uiCommandManager_c::get().abortAllRunningCommands(nullptr, 0);
    auto* cmd = new rtuiCreateSimpleRouteCmd_c(doc);
    ASSERT_EQ(cmd->run(), 1);
    pump();
    ASSERT_NE(pageUp(doc), nullptr);
    auto* kept = static_cast<createSimpleRouteClosure_c*>(pageUp(doc)->getClosure());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->m_refCount, 1);
    EXPECT_EQ(kept->m_routeApp, doc->getActiveRouteApp());
    // Escape aborts the command and says the key was taken.
    uiBaseCommand_c* running = uiCommandManager_c::get().getRunningCommand();
    ASSERT_NE(running, nullptr);
    EXPECT_TRUE(running->IsKindOf(RUNTIME_CLASS(rtuiCreateSimpleRouteCmd_c)));
    EXPECT_EQ(running->onEscape(), 1);
    EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), nullptr);

    // A simple route asked for while another command runs ends that one
    // first: one command runs afterwards, the new simple route.
    answerPage(54808, pageAnswer_s::stay);
    ASSERT_EQ((new rtuiCreateSimpleRouteCmd_c(doc))->run(), 1);
    pump();
    ASSERT_EQ(uiCommandManager_c::get().runningCommands().size(), 1u);
    answerPage(54808, pageAnswer_s::stay);
    post(25709);
    ASSERT_EQ(uiCommandManager_c::get().runningCommands().size(), 1u) << log().text();
    running = uiCommandManager_c::get().getRunningCommand();
    EXPECT_TRUE(running->IsKindOf(RUNTIME_CLASS(rtuiCreateSimpleRouteCmd_c)));
    EXPECT_EQ(running->onEscape(), 1);
    EXPECT_TRUE(uiCommandManager_c::get().runningCommands().empty());
}

// Without an edit target the page opens with no name and no controller.
TEST_F(routeStart, SimpleRouteWithoutEditTarget) {
    uiAssemblyDoc_c* doc = openPlant({});
    doc->setEditTargetModel(nullptr);
    auto* cmd = new rtuiCreateSimpleRouteCmd_c(nullptr);
    ASSERT_EQ(cmd->run(), 1);
    EXPECT_TRUE(logged("page 54808 simple route for \"\" controller none route type 5")) << log().text();
}

// Setting 751 with a never-saved edit document: question 12695 first; No
// leaves all as it was, a cancelled save gives 12605, a save goes on.
TEST_F(routeStart, SimpleRouteSavesANewAssemblyFirst) {
    uiAssemblyDoc_c* doc = openPlant({{"Pipe", moRoutePiping}});
    uiEnvironment_c::get()->setBOOL(prefSaveBeforeSimpleRoute, 1);
    editInPlace(doc, "Pipe");
    doc->m_editDocument = doc;
    doc->SetPathName(CString());
    log().clear();
    messageBoxResponder_c::get().queueAnswer(7);
    post(25709);
    EXPECT_TRUE(logCount("message box 12695 style 0x04") > 0) << log().text();
    EXPECT_FALSE(logged("page opened 54808 qmlroutingdve with closure"));
    EXPECT_TRUE(doc->GetPathName().IsEmpty());

    log().clear();
    messageBoxResponder_c::get().queueAnswer(6);
    post(25709);
    EXPECT_GT(logCount("message box 12695 style 0x04"), 0);
    EXPECT_TRUE(logged("save as cancelled")) << log().text();
    EXPECT_GT(logCount("message box 12605 style 0x30"), 0);
    EXPECT_FALSE(logged("page opened 54808 qmlroutingdve with closure"));
    EXPECT_EQ(routeAssembly(doc, "Pipe")->m_keptWhileSaving, 1);

    log().clear();
    messageBoxResponder_c::get().queueAnswer(6);
    CFileDialogEx::queueChoice(L"C:\\plant\\saved.qmlasm");
    post(25709);
    EXPECT_EQ(doc->GetPathName(), CString(L"C:\\plant\\saved.qmlasm")) << log().text();
    EXPECT_TRUE(logged("page opened 54808 qmlroutingdve with closure"));
    doc->m_editDocument = nullptr;
}

// The small hand-overs: connection and route points (not while the routing
// component wizard is up), the pages without closure, edit in context.
TEST_F(routeStart, SmallHandOvers) {
    uiAssemblyDoc_c* doc = openPlant({{"Pipe", moRoutePiping}});
    post(20813);
    post(20814);
    EXPECT_TRUE(inOrder({"host command insert connection point", "host command insert route point"}));
    doc->setRouteCompWizDlgActive(1);
    log().clear();
    post(20813);
    post(20814);
    EXPECT_FALSE(logged("host command insert connection point"));
    EXPECT_FALSE(logged("host command insert route point"));
    doc->setRouteCompWizDlgActive(0);

    for (const char* id : {"27107", "28516"}) {
        log().clear();
        post(std::string(id) == "27107" ? 42662 : 20703);
        EXPECT_TRUE(logged(std::string("page opened ") + id + " qmlroutingdve")) << log().text();
        EXPECT_TRUE(logged(std::string("page ") + id + " without closure"));
    }
    log().clear();
    editInPlace(doc, "Pipe");
    post(38475);
    EXPECT_TRUE(logged("edit in context hook")) << log().text();
}

// Edit in context from the plant: a selected component of a route
// sub-assembly becomes what is edited; a plain component of the plant is
// not taken, and nothing else changes.
TEST_F(routeStart, EditInContextEditsTheSelectedComponentOfARoute) {
    uiAssemblyDoc_c* doc = openPlant({{"Pipe", moRoutePiping}});
    auto* fittingPart = new moModel_c(moModel_c::kindPart);
    auto* fitting = new moComponent_c(CString(L"Elbow-1"), CString(L"C:\\plant\\elbow.qmlprt"));
    fitting->setModel(fittingPart);
    routeAssembly(doc, "Pipe")->addComponent(fitting);
    struct {
        const char* name;
        moComponent_c* picked;
        moModel_c* edited;
    } cases[] = {
        // Nothing changes: the edit target stays the plant.
        {"the route sub-assembly itself lies in the plant", component(doc, "Pipe"), nullptr},
        {"a component of the route", fitting, fittingPart},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc->setEditTargetModel(nullptr);
        doc->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        auto* item = new uoSelectedObj_c(uoSelType_component, c.picked, doc->activeBrepView());
        item->setComponents(c.picked, c.picked);
        doc->getSelectionMan()->submit(item, 1, 0);
        moModel_c* before = doc->getEditTargetModel();
        log().clear();
        post(38475);
        EXPECT_FALSE(logged("edit in context hook"));
        EXPECT_EQ(doc->getEditTargetModel(), c.edited ? c.edited : before) << log().text();
    }
}

}  // namespace
