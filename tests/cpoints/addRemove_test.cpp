// A second flange joins a route and leaves it again, each as one undo step
// that puts the sketch back exactly.
#include "afx/suObList.h"
#include "app/CAmApp.h"
#include "editing/rtuRouteCpointsCmd.h"
#include "model/moChainComponent.h"
#include "model/moContextChainComponent.h"
#include "model/moFeature.h"
#include "model/moRouteAssembly.h"
#include "pagedata/routePageIds.h"
#include "plantFixture.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/uiFabRoutePropertyHelper.h"
#include "routing/StdCableData.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sketchSupport.h"
#include "ui/dlgClosure.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDvePage.h"
#include "ui/uoSelectedObj.h"

#include <optional>
#include <string>
#include <vector>

namespace {
// Flange B faces flange A across the route, 2 m along x and 0.5 m aside.
const char kFacingA[] = R"({"rotation":[[-1,0,0],[0,-1,0],[0,0,1]],"translation":[2,0.5,0]})";
}  // namespace

class addRemoveTest : public plantFixture {
protected:
    void SetUp() override {
        plantFixture::SetUp();
        writeFlange();
        openPlant({{"FlangeA", "flange.qmlprt", ""}, {"FlangeB", "flange.qmlprt", kFacingA}});
    }
    // Removing a component's connection point as the user does: the point
    // selected on its component.
    void removeSelected(moConnectionPoint_c* point, moComponent_c* owner) {
        suObList sel;
        auto* s = new uoSelectedObj_c(uoSelType_connectionPoint, point);
        s->setComponents(owner);
        sel.AddTail(s);
        doc->removeConnectionPoints(&sel);
        sel.deleteAll();
    }
};

TEST_F(addRemoveTest, SecondFlangeJoinsAndLeavesAsOneUndoStepEach) {
    // A's stub, as the start of a route makes it: from A's route point (the
    // flange face) through its connection point, 0.3 m (the route's stub
    // length, above bend radius + diameter = 0.1603) past it: 0.35 m long.
    ASSERT_EQ(doc->iAddCompCPointsToRoute(comp("FlangeA"), nullptr, 1, 1, 1), 1);
    ASSERT_EQ(sketch->count(sgEntHandle::typeLine), 1);
    sgLineHandle stubA(sketch, fittingsOf(comp("FlangeA")).at(0)->getStubLines(cp("FlangeA")).at(0));
    EXPECT_TRUE(stubA.getStartPoint().isSame({0, 0, 0}));
    EXPECT_TRUE(stubA.getEndPoint().isSame({0.35, 0, 0}));
    const std::string withA = dumpSketch(*sketch);
    const int steps = undoSteps();

    // B's connection points join: one undo step, and a pure add answers 1.
    ASSERT_EQ(doc->iAddCompCPointsToRoute(comp("FlangeB"), nullptr, 0, sketch->isEmpty(), 1), 1);
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(logCount("undo pushed Add Connection Points"), 2);

    // B's stub: from B's route point (2, 0.5, 0) along B's direction -x,
    // through its connection point (1.95, 0.5, 0), 0.3 m past it.
    auto fb = fittingsOf(comp("FlangeB"));
    ASSERT_EQ(fb.size(), 1u);
    ASSERT_EQ(fb[0]->getStubLines(cp("FlangeB")).size(), 1u);
    sgLineHandle stub(sketch, fb[0]->getStubLines(cp("FlangeB"))[0]);
    sgPointHandle start = stub.getStartPointHandle(), end = stub.getEndPointHandle();
    EXPECT_TRUE(start.getPoint().isSame({2, 0.5, 0}));
    EXPECT_TRUE(end.getPoint().isSame({1.65, 0.5, 0}, 1e-12));
    EXPECT_NEAR(end.getPoint().distance({1.95, 0.5, 0}), 0.3, 1e-12);
    EXPECT_TRUE((end.getPoint() - start.getPoint()).isSameDirection({-1, 0, 0}));
    EXPECT_FALSE(stub.isNotPermanent());
    // Its length dimension, its relation along x, and the fitting that ties
    // its start to B: B's route point, held by B's one connection point.
    const sgDimension_s* dim = dimBetween(start, end);
    ASSERT_NE(dim, nullptr);
    EXPECT_NEAR(dim->value, 0.35, 1e-12);
    EXPECT_EQ(relations(sgConstraintAlongX, stub), 1);
    std::unique_ptr<sgPointHandle> fittingPoint(fb[0]->getSketchPoint());
    ASSERT_TRUE(fittingPoint);
    EXPECT_TRUE(fittingPoint->isSame(start));
    EXPECT_EQ(fb[0]->getSketchConstrainingPoint(), cp("FlangeB"));
    EXPECT_EQ(fb[0]->isDriving(), 0);
    const std::string withB = dumpSketch(*sketch);

    // Joining B again changes nothing: no stub, no undo step, answer 0.
    EXPECT_EQ(doc->iAddCompCPointsToRoute(comp("FlangeB"), nullptr, 0, 0, 1), 0);
    EXPECT_EQ(dumpSketch(*sketch), withB);
    EXPECT_EQ(undoSteps(), steps + 1);

    // Removing B's point takes the stub, its points, dimension and relation
    // away, and the fitting left without its point; one more undo step.
    removeSelected(cp("FlangeB"), comp("FlangeB"));
    EXPECT_EQ(undoSteps(), steps + 2);
    EXPECT_FALSE(stub.isValid());
    EXPECT_EQ(sketch->count(sgEntHandle::typeLine), 1);
    EXPECT_EQ(sketch->count(sgEntHandle::typePoint), 2);
    EXPECT_EQ(liveDims(), 1);
    EXPECT_EQ(liveRelations(), 0);
    EXPECT_TRUE(fittingsOf(comp("FlangeB")).empty());

    // Undo puts back exactly what was there, the route's fittings with it.
    ASSERT_EQ(top->getUndoStack()->pop(), 1);
    EXPECT_EQ(dumpSketch(*sketch), withB);
    EXPECT_EQ(fittingsOf(comp("FlangeB")).size(), 1u);
    ASSERT_EQ(top->getUndoStack()->pop(), 1);
    EXPECT_EQ(dumpSketch(*sketch), withA);
    EXPECT_TRUE(fittingsOf(comp("FlangeB")).empty());
    EXPECT_EQ(fittingsOf(comp("FlangeA")).size(), 1u);

    // And B can join again as before.
    EXPECT_EQ(doc->iAddCompCPointsToRoute(comp("FlangeB"), nullptr, 0, 0, 1), 1);
    EXPECT_EQ(dumpSketch(*sketch), withB);
}

TEST_F(addRemoveTest, LockedPointsStayAndTwoComponentsRemoveNothing) {
    ASSERT_EQ(doc->iAddCompCPointsToRoute(comp("FlangeA"), nullptr, 1, 1, 1), 1);
    ASSERT_EQ(doc->iAddCompCPointsToRoute(comp("FlangeB"), nullptr, 0, 0, 1), 1);
    const std::string both = dumpSketch(*sketch);
    const int steps = undoSteps();

    // A selection over two components removes nothing and says nothing.
    suObList sel;
    for (const char* name : {"FlangeA", "FlangeB"}) {
        auto* s = new uoSelectedObj_c(uoSelType_connectionPoint, cp(name));
        s->setComponents(comp(name));
        sel.AddTail(s);
    }
    doc->removeConnectionPoints(&sel);
    sel.deleteAll();
    EXPECT_EQ(dumpSketch(*sketch), both);
    EXPECT_EQ(logCount("message box 25670"), 0);

    // A point the host keeps on its route stays; the user is told once.
    cp("FlangeB")->setRouteLocked(1);
    removeSelected(cp("FlangeB"), comp("FlangeB"));
    EXPECT_EQ(dumpSketch(*sketch), both);
    EXPECT_EQ(logCount("message box 25670 style 0x30"), 1);
    // Nothing changed, so no undo step either.
    EXPECT_EQ(undoSteps(), steps);
}

// A page of the page library that holds the command ends it: OK from the
// page adds the point as one undo step, Cancel changes nothing. While the
// page holds it the command is not abortable, tells the page no message is
// its own, and knows only its own component.
TEST_F(addRemoveTest, APageHoldingTheCommandEndsItWithOkOrCancel) {
    ASSERT_EQ(doc->iAddCompCPointsToRoute(comp("FlangeA"), nullptr, 1, 1, 1), 1);
    const std::string withA = dumpSketch(*sketch);
    uiDvePage_c page(kPageRouteExtend, CString(L"qmlroutingdve"), top, new dlgClosure_c);
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        const int steps = undoSteps();
        moComponent_c* holder = uiRouteFab_c::findRouteComponent(route, nullptr);
        ASSERT_TRUE(holder && isRouteAssembly(holder->getModel(0)));
        auto* routeAssembly = static_cast<moRouteAssembly_c*>(holder->getModel(0));
        const int raised = routeAssembly->addingConnectionPointsRaises();
        auto* cmd = new rtuRouteCpointsCmd_c(top, comp("FlangeB"), route, 1);
        cmd->setDlg(&page);
        ASSERT_EQ(cmd->run(), 1);
        cmd->addConnectionPtsTobeUsedInRoute(cp("FlangeB"), comp("FlangeB"));
        EXPECT_EQ(cmd->isValidReference(comp("FlangeB")), 1);
        EXPECT_EQ(cmd->isValidReference(comp("FlangeA")), 0);
        EXPECT_EQ(cmd->isMessageFromCmd(), 0);
        EXPECT_EQ(cmd->isAbortable(), 0);
        if (ok) cmd->OnOkFromDve();
        else cmd->OnCancelFromDve();
        EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), nullptr);
        EXPECT_EQ(undoSteps(), steps + (ok ? 1 : 0));
        EXPECT_EQ(fittingsOf(comp("FlangeB")).size(), ok ? 1u : 0u);
        // The route assembly held its flag while the point was added.
        EXPECT_EQ(routeAssembly->addingConnectionPointsRaises() - raised, ok ? 1 : 0);
        EXPECT_EQ(routeAssembly->isAddingConnectionPoints(), 0);
        if (!ok) { EXPECT_EQ(dumpSketch(*sketch), withA); }
    }
    // An abort that does not come from the page (the host's own) marks the
    // command abortable; the page's Cancel then ends it.
    struct outsideAbort_c : rtuRouteCpointsCmd_c {
        using rtuRouteCpointsCmd_c::iAbort;
        using rtuRouteCpointsCmd_c::rtuRouteCpointsCmd_c;
    };
    auto* cmd = new outsideAbort_c(top, comp("FlangeB"), route, 1);
    cmd->setDlg(&page);
    ASSERT_EQ(cmd->run(), 1);
    cmd->iAbort();
    EXPECT_EQ(cmd->isAbortable(), 1);
    EXPECT_EQ(cmd->isMessageFromCmd(), 0);
    cmd->OnCancelFromDve();
    EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), nullptr);
}

namespace {
// A 90 degree long-radius elbow, NPS 3 after ASME B16.9 (114.3 mm centre to
// end), its route point at the corner; the second end of the given size.
std::string elbowEnds(double secondDiameter) {
    return R"([{"name":"C1","position":[0.1143,0,0],"direction":[1,0,0],"diameter":0.0889,"routeType":2},)"
           R"({"name":"C2","position":[0,0.1143,0],"direction":[0,1,0],"diameter":)" +
           std::to_string(secondDiameter) + R"(,"routeType":2}])";
}
}  // namespace

class elbowJoinTest : public plantFixture {};

// An elbow whose two ends are one size joins from its ends, each stub from
// its own connection point; a reducing elbow joins from its route point at
// the corner.
TEST_F(elbowJoinTest, AnElbowOfOneSizeJoinsFromItsEndsAReducingOneFromItsCorner) {
    const struct {
        const char* what;
        double second;
        std::vector<mgPoint_c> starts;
    } cases[] = {
        {"one size", 0.0889, {mgPoint_c(0.1143, 0, 0), mgPoint_c(0, 0.1143, 0)}},
        {"reducing", 0.0603, {mgPoint_c(0, 0, 0), mgPoint_c(0, 0, 0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        writePartFile("elbow.qmlprt", elbowEnds(c.second), R"([{"name":"RP1","position":[0,0,0]}])",
                      R"({"RouteComponentType":"Elbow"})");
        openPlant({{"Elbow1", "elbow.qmlprt", ""}});
        ASSERT_EQ(doc->iAddCompCPointsToRoute(comp("Elbow1"), nullptr, 1, 1, 1), 1);
        std::vector<mgPoint_c> starts;
        for (sgLineHandle l = sketch->lineBegin(); l != sketch->lineEnd(); sketch->nextHandle(l))
            starts.push_back(l.getStartPoint());
        ASSERT_EQ(starts.size(), c.starts.size());
        for (size_t i = 0; i < starts.size(); ++i) EXPECT_TRUE(starts[i].isSame(c.starts[i], 1e-12)) << i;
        TearDown();
    }
}

// A suppressed end of an elbow gets no stub: the elbow is left with one end
// and joins it from its route point at the corner. An elbow of one size
// joins from its ends, and a second pass over ends that have their stubs
// draws nothing more.
TEST_F(elbowJoinTest, AnElbowsSuppressedOrJoinedEndGetsNoStub) {
    for (bool suppressed : {true, false}) {
        SCOPED_TRACE(suppressed ? "first end suppressed" : "joined again");
        SetUp();
        writePartFile("elbow.qmlprt", elbowEnds(0.0889), R"([{"name":"RP1","position":[0,0,0]}])",
                      R"({"RouteComponentType":"Elbow"})");
        openPlant({{"Elbow1", "elbow.qmlprt", ""}});
        if (!suppressed) { ASSERT_EQ(doc->iAddCompCPointsToRoute(comp("Elbow1"), nullptr, 1, 1, 1), 1); }
        cp("Elbow1", 0)->setSuppressed(suppressed);
        const std::string before = dumpSketch(*sketch);
        const int lines = sketch->count(sgEntHandle::typeLine);
        rtuRouteCpointsCmd_c cmd(top, comp("Elbow1"), route, 1);
        for (int i : {0, 1}) cmd.addConnectionPtsTobeUsedInRoute(cp("Elbow1", i), comp("Elbow1"));
        EXPECT_EQ(cmd.addCpointsToRouteAlongDirection(), suppressed ? 1 : 0);
        EXPECT_EQ(sketch->count(sgEntHandle::typeLine) - lines, suppressed ? 1 : 0);
        if (suppressed) {
            ASSERT_EQ(fittingsOf(comp("Elbow1")).size(), 1u);
            EXPECT_EQ(fittingsOf(comp("Elbow1"))[0]->getSketchConstrainingPoint(), cp("Elbow1", 1));
            std::unique_ptr<sgPointHandle> start(fittingsOf(comp("Elbow1"))[0]->getSketchPoint());
            ASSERT_TRUE(start);
            EXPECT_TRUE(start->getPoint().isSame({0, 0, 0}, 1e-12));
        } else {
            EXPECT_EQ(dumpSketch(*sketch), before);
        }
        TearDown();
    }
}

// A part without route points joins from its connection point. Inside the
// route assembly its stub is driven and its fitting takes the stub as the
// line at its point; beside the route assembly (placed in its context) the
// fitting drives. A point recorded without its component gets no stub.
TEST_F(elbowJoinTest, APartWithoutRoutePointsJoinsFromItsEnd) {
    // A 2 in pipe cap (ASME B16.9), its one end at its origin facing +x.
    const char kCapEnd[] = R"([{"name":"C1","position":[0,0,0],"direction":[1,0,0],"diameter":0.0603,"routeType":2}])";
    const struct {
        const char* what;
        bool beside, recorded;
        mgPoint_c start;
        int driving;
    } cases[] = {
        {"inside the route assembly", false, true, {1, 0, 0}, 0},
        {"beside the route assembly", true, true, {1, 0, 0}, 1},
        {"recorded without its component", false, false, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        writePartFile("cap.qmlprt", kCapEnd, "[]");
        if (c.beside) openPlant({}, 0.3, 0.1, moRoutePiping, {{"Cap1", "cap.qmlprt", R"({"translation":[11,0,0]})"}});
        else openPlant({{"Cap1", "cap.qmlprt", R"({"translation":[1,0,0]})"}});
        moComponent_c* cap = c.beside ? routeComp->parent()->getComponents().back() : comp("Cap1");
        ASSERT_EQ(cap->name(), CString(L"Cap1"));
        moConnectionPoint_c* end = cap->getModel(0)->getConnectionPoints().at(0);
        rtuRouteCpointsCmd_c cmd(top, cap, route, 1);
        cmd.addConnectionPtsTobeUsedInRoute(end, c.recorded ? cap : nullptr);
        EXPECT_EQ(cmd.addCpointsToRouteAlongDirection(), c.recorded ? 1 : 0);
        std::vector<moFabRouteInLineFittingRef_c*> fittings;
        for (int i = 0; i < route->getSkConArray().GetSize(); ++i)
            if (auto* f = dynamic_cast<moFabRouteInLineFittingRef_c*>(route->getSkConArray().GetAt(i));
                f && f->getComponent() == cap)
                fittings.push_back(f);
        if (!c.recorded) {
            EXPECT_EQ(sketch->count(sgEntHandle::typeLine), 0);
            EXPECT_TRUE(fittings.empty());
            TearDown();
            continue;
        }
        ASSERT_EQ(fittings.size(), 1u);
        moFabRouteInLineFittingRef_c* f = fittings[0];
        ASSERT_EQ(sketch->count(sgEntHandle::typeLine), 1);
        const sgLineHandle stub = sketch->lineBegin();
        EXPECT_TRUE(stub.getStartPoint().isSame(c.start, 1e-12));
        EXPECT_EQ(f->isDriving(), c.driving);
        EXPECT_EQ(f->isInContext(), c.beside ? 1 : 0);
        EXPECT_EQ(f->getPointLineIndex(), c.driving ? -1 : stub.getIndex());
        TearDown();
    }
}

// A cap in one of two skids that stand beside the route assembly (a branch
// of the plant beside the one being edited) joins on that skid's cap: its
// fitting holds that very cap, placed in the route's context where that
// skid puts it, and holds it again after the plant is saved and reopened.
TEST_F(elbowJoinTest, ACapInOneOfTwoSkidsBesideTheRouteJoinsOnThatSkidsCap) {
    const char kCapEnd[] = R"([{"name":"C1","position":[0,0,0],"direction":[1,0,0],"diameter":0.0603,"routeType":2}])";
    const struct {
        const char* skid;
        mgPoint_c start;  // in the route assembly, which sits at x = 10
    } cases[] = {{"SkidA", {2, 1, 0}}, {"SkidB", {5, -2, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skid);
        SetUp();
        writePartFile("cap.qmlprt", kCapEnd, "[]");
        writeFile(L"C:\\plant\\skid.qmlasm",
                  R"({"type":"assembly","components":[{"name":"Cap1","file":"cap.qmlprt"}]})");
        openPlant({}, 0.3, 0.1, moRoutePiping,
                  {{"SkidA", "skid.qmlasm", R"({"translation":[12,1,0]})"},
                   {"SkidB", "skid.qmlasm", R"({"translation":[15,-2,0]})"}});
        auto capIn = [](moModel_c* cabinet, const char* skid) -> moComponent_c* {
            moComponent_c* s = cabinet ? cabinet->findComponentByName(CString(std::wstring(skid, skid + 5))) : nullptr;
            return s && s->getModel(0) ? s->getModel(0)->findComponentByName(CString(L"Cap1")) : nullptr;
        };
        moComponent_c* cap = capIn(routeComp->parent(), c.skid);
        ASSERT_TRUE(cap);
        rtuRouteCpointsCmd_c cmd(top, cap, route, 1);
        cmd.addConnectionPtsTobeUsedInRoute(cap->getModel(0)->getConnectionPoints().at(0), cap);
        ASSERT_EQ(cmd.addCpointsToRouteAlongDirection(), 1);
        ASSERT_EQ(route->getSkConArray().GetSize(), 1);
        auto* f = dynamic_cast<moFabRouteInLineFittingRef_c*>(route->getSkConArray().GetAt(0));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->getComponent(), cap);
        EXPECT_EQ(f->isInContext(), 1);
        EXPECT_EQ(f->isDriving(), 1);
        std::unique_ptr<sgPointHandle> at(f->getSketchPoint());
        ASSERT_TRUE(at);
        EXPECT_TRUE(at->getPoint().isSame(c.start, 1e-12));

        doc.reset();
        ASSERT_EQ(top->save(), 1);
        ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
        top = static_cast<uiAssemblyDoc_c*>(open(L"C:\\plant\\top.qmlasm"));
        ASSERT_TRUE(top);
        moComponent_c* cabinet = top->getModel()->getComponents().at(0);
        moComponent_c* routeAgain = cabinet->getModel(0)->findComponentByName(CString(L"Route1"));
        moFabricatedRoute_c* reopened =
            routeAgain ? static_cast<moRouteAssembly_c*>(routeAgain->getModel(0))->getRoute() : nullptr;
        ASSERT_TRUE(reopened);
        ASSERT_EQ(reopened->getSkConArray().GetSize(), 1);
        EXPECT_EQ(static_cast<moFabRouteFittingRef_c*>(reopened->getSkConArray().GetAt(0))->getComponent(),
                  capIn(cabinet->getModel(0), c.skid));
        TearDown();
    }
}

// A fitting already at the point where a connection point joins takes the
// new stub as a driven stub when it asks for them, and not otherwise.
TEST_F(elbowJoinTest, AFittingAtTheJoinTakesTheStubAsDrivenWhenItAsks) {
    const char kCapEnd[] = R"([{"name":"C1","position":[0,0,0],"direction":[1,0,0],"diameter":0.0603,"routeType":2}])";
    for (const int wants : {1, 0}) {
        SCOPED_TRACE(wants);
        SetUp();
        writePartFile("cap.qmlprt", kCapEnd, "[]");
        openPlant({{"Cap1", "cap.qmlprt", R"({"translation":[1,0,0]})"},
                   {"Valve1", "cap.qmlprt", R"({"translation":[1,0,0]})"}});
        sgPointHandle there;
        ASSERT_GE(sketch->addNewPoint({1, 0, 0}, 1, 0, &there), 0);
        there.makeSelfPermanent();
        auto* valve = new moFabRouteInLineFittingRef_c(route, comp("Valve1"));
        valve->setHandle(there, nullptr);
        valve->setWantsDrivenStubs(wants);
        route->addFitting(valve);
        moComponent_c* cap = comp("Cap1");
        rtuRouteCpointsCmd_c cmd(top, cap, route, 1);
        cmd.addConnectionPtsTobeUsedInRoute(cap->getModel(0)->getConnectionPoints().at(0), cap);
        ASSERT_EQ(cmd.addCpointsToRouteAlongDirection(), 1);
        ASSERT_EQ(sketch->count(sgEntHandle::typeLine), 1);
        EXPECT_TRUE(sketch->lineBegin().getStartPointHandle().isSame(there));
        EXPECT_EQ(valve->drivenStubCount(), wants);
        TearDown();
    }
}

// A component whose references into another assembly's context broke has
// them made again when its fitting joins the route, on either path: from
// its ends (an elbow of one size) or from its route point (a reducing one).
TEST_F(elbowJoinTest, AJoiningComponentsBrokenContextIsMadeAgain) {
    for (double second : {0.0889, 0.0603}) {
        SCOPED_TRACE(second);
        SetUp();
        writePartFile("elbow.qmlprt", elbowEnds(second), R"([{"name":"RP1","position":[0,0,0]}])",
                      R"({"RouteComponentType":"Elbow"})");
        openPlant({{"Elbow1", "elbow.qmlprt", ""}});
        moFeature_c::setExternalContextBroken(comp("Elbow1"), true);
        ASSERT_EQ(doc->iAddCompCPointsToRoute(comp("Elbow1"), nullptr, 1, 1, 1), 1);
        EXPECT_FALSE(moFeature_c::isExternalContextBroken(comp("Elbow1")));
        EXPECT_EQ(logCount("external context fixed Elbow1"), 1);
        TearDown();
    }
}

// A flange that mates hold, or one that joins while the document adds a
// standard cable, joins with a driving fitting; a free one joins with a
// driven one.
TEST_F(addRemoveTest, AMatedFlangeJoinsWithADrivingFitting) {
    for (const char* how : {"mated", "standard cable", "free"}) {
        SCOPED_TRACE(how);
        SetUp();
        ASSERT_EQ(doc->iAddCompCPointsToRoute(comp("FlangeA"), nullptr, 1, 1, 1), 1);
        const std::string h = how;
        if (h == "mated") comp("FlangeB")->setMateCount(1);
        StdCableData_c cable;
        cable.m_routeType = cp("FlangeB")->getRouteType();
        if (h == "standard cable") top->setAddingStandardCable(&cable);
        ASSERT_EQ(doc->iAddCompCPointsToRoute(comp("FlangeB"), nullptr, 0, 0, 1), 1);
        top->setAddingStandardCable(nullptr);
        ASSERT_EQ(fittingsOf(comp("FlangeB")).size(), 1u);
        EXPECT_EQ(fittingsOf(comp("FlangeB"))[0]->isDriving(), h == "free" ? 0 : 1);
        TearDown();
    }
}

// A component inside the edited route assembly, picked in the top
// assembly's context, is seen from the edited assembly: its fitting is the
// route assembly's own, neither placed in another model's context nor
// driving on that account.
TEST_F(addRemoveTest, AComponentInsideTheEditedAssemblyIsSeenFromIt) {
    ASSERT_EQ(doc->iAddCompCPointsToRoute(comp("FlangeA"), nullptr, 1, 1, 1), 1);
    std::unique_ptr<moChainComponent_c> own(moChainComponent_c::chainOf(comp("FlangeB")));
    moContextChainComponent_c picked(own.get(), top->getModel(), 0);
    ASSERT_EQ(doc->iAddCompCPointsToRoute(&picked, nullptr, 0, 0, 1), 1);
    ASSERT_EQ(fittingsOf(comp("FlangeB")).size(), 1u);
    EXPECT_EQ(fittingsOf(comp("FlangeB"))[0]->isInContext(), 0);
    EXPECT_EQ(fittingsOf(comp("FlangeB"))[0]->isDriving(), 0);
}

// The single-route-point pass ties a flange with one connection point to
// one fitting whose stub starts at that connection point, held by it, and
// not at the route point behind it as the pass along the direction does;
// the stub is the route's stub length plus the distance to the route point.
// With nothing recorded either pass answers 1 and draws nothing. A and B are
// two instances of one part: B gets a fitting of its own, A's stays as it
// was; a B its mates hold gets a driving one.
TEST_F(addRemoveTest, TheSingleRoutePointPassStartsAtTheOneConnectionPoint) {
    for (const char* how : {"free", "mated"}) {
        SCOPED_TRACE(how);
        const bool mated = std::string(how) == "mated";
        SetUp();
        comp("FlangeB")->setModel(comp("FlangeA")->getModel(0));
        comp("FlangeB")->setOwnsModel(false);
        ASSERT_EQ(doc->iAddCompCPointsToRoute(comp("FlangeA"), nullptr, 1, 1, 1), 1);
        const std::string withA = dumpSketch(*sketch);
        ASSERT_EQ(fittingsOf(comp("FlangeA")).size(), 1u);
        moFabRouteInLineFittingRef_c* fa = fittingsOf(comp("FlangeA"))[0];
        std::unique_ptr<sgPointHandle> aPoint(fa->getSketchPoint());
        ASSERT_TRUE(aPoint);
        const mgPoint_c aAt = aPoint->getPoint();
        {
            rtuRouteCpointsCmd_c empty(top, comp("FlangeB"), route, 1);
            EXPECT_EQ(empty.addCpointsToRoute(), 1);
            EXPECT_EQ(empty.addCpointsToRouteAlongDirection(), 1);
            EXPECT_EQ(dumpSketch(*sketch), withA);
        }
        if (mated) comp("FlangeB")->setMateCount(1);
        rtuRouteCpointsCmd_c cmd(top, comp("FlangeB"), route, 1);
        cmd.addConnectionPtsTobeUsedInRoute(cp("FlangeB"), comp("FlangeB"));
        ASSERT_EQ(cmd.addCpointsToRoute(), 1);
        auto fb = fittingsOf(comp("FlangeB"));
        ASSERT_EQ(fb.size(), 1u);
        std::unique_ptr<sgPointHandle> start(fb[0]->getSketchPoint());
        ASSERT_TRUE(start);
        EXPECT_TRUE(start->getPoint().isSame({1.95, 0.5, 0}, 1e-12));
        EXPECT_EQ(fb[0]->getSketchConstrainingPoint(), cp("FlangeB"));
        EXPECT_EQ(fb[0]->isDriving(), mated ? 1 : 0);
        ASSERT_EQ(fittingsOf(comp("FlangeA")).size(), 1u);
        EXPECT_EQ(fittingsOf(comp("FlangeA"))[0], fa);
        EXPECT_EQ(fa->getSketchConstrainingPoint(), cp("FlangeA"));
        std::unique_ptr<sgPointHandle> aAfter(fa->getSketchPoint());
        ASSERT_TRUE(aAfter);
        EXPECT_TRUE(aAfter->getPoint().isSame(aAt, 1e-12));
        int stubs = 0;
        for (sgLineHandle l = sketch->lineBegin(); l != sketch->lineEnd(); sketch->nextHandle(l)) {
            if (!l.getStartPointHandle().isSame(*start)) continue;
            ++stubs;
            EXPECT_TRUE(l.getEndPoint().isSame({1.6, 0.5, 0}, 1e-12));
            if (!mated) { EXPECT_EQ(relations(sgConstraintAlongX, l), 1); }
        }
        EXPECT_EQ(stubs, 1);
        TearDown();
    }
}

// The pass along the direction draws no stub for a suppressed connection
// point and answers 0; a fitting record of the component that lost its
// sketch point is dropped when the component joins, and the new one holds
// the stub's start.
TEST_F(addRemoveTest, ASuppressedPointGetsNoStubAndALostFittingRecordIsDropped) {
    ASSERT_EQ(doc->iAddCompCPointsToRoute(comp("FlangeA"), nullptr, 1, 1, 1), 1);
    for (bool suppressed : {true, false}) {
        SCOPED_TRACE(suppressed ? "suppressed" : "lost fitting record");
        cp("FlangeB")->setSuppressed(suppressed);
        if (!suppressed) route->addFitting(new moFabRouteInLineFittingRef_c(route, comp("FlangeB"), cp("FlangeB")));
        const int lines = sketch->count(sgEntHandle::typeLine);
        rtuRouteCpointsCmd_c cmd(top, comp("FlangeB"), route, 1);
        cmd.addConnectionPtsTobeUsedInRoute(cp("FlangeB"), comp("FlangeB"));
        EXPECT_EQ(cmd.addCpointsToRouteAlongDirection(), suppressed ? 0 : 1);
        EXPECT_EQ(sketch->count(sgEntHandle::typeLine) - lines, suppressed ? 0 : 1);
        const auto fb = fittingsOf(comp("FlangeB"));
        ASSERT_EQ(fb.size(), suppressed ? 0u : 1u);
        if (suppressed) continue;
        std::unique_ptr<sgPointHandle> start(fb[0]->getSketchPoint());
        ASSERT_TRUE(start);
        EXPECT_TRUE(start->getPoint().isSame({2, 0.5, 0}, 1e-12));
    }
}

// A fitting record of the component already on a route sketch point, with
// the component's route point behind the connection point, is where the
// stub starts: no new record and no new start point are made, and the
// record stays held by that route point.
TEST_F(addRemoveTest, AFittingAlreadyOnTheRouteIsWhereTheStubStarts) {
    ASSERT_EQ(doc->iAddCompCPointsToRoute(comp("FlangeA"), nullptr, 1, 1, 1), 1);
    moRoutePoint_c* rp = comp("FlangeB")->getModel(0)->getRoutePoints().at(0);
    sgPointHandle at;
    ASSERT_GE(sketch->addNewPoint({2, 0.5, 0}, 1, 0, &at), 0);
    at.makeSelfPermanent();
    auto* f = new moFabRouteInLineFittingRef_c(route, comp("FlangeB"), cp("FlangeB"));
    f->setHandle(at, nullptr);
    f->setSketchConstrainingRoutePoint(rp);
    route->addFitting(f);
    const int points = sketch->count(sgEntHandle::typePoint);
    rtuRouteCpointsCmd_c cmd(top, comp("FlangeB"), route, 1);
    cmd.addConnectionPtsTobeUsedInRoute(cp("FlangeB"), comp("FlangeB"));
    ASSERT_EQ(cmd.addCpointsToRouteAlongDirection(), 1);
    ASSERT_EQ(fittingsOf(comp("FlangeB")), std::vector<moFabRouteInLineFittingRef_c*>{f});
    EXPECT_EQ(sketch->count(sgEntHandle::typePoint) - points, 1);
    EXPECT_EQ(f->getSketchConstrainingRoutePoint(), rp);
    ASSERT_EQ(f->getStubLines(cp("FlangeB")).size(), 1u);
    const sgLineHandle stub(sketch, f->getStubLines(cp("FlangeB"))[0]);
    EXPECT_TRUE(stub.getStartPointHandle().isSame(at));
    EXPECT_TRUE(stub.getEndPoint().isSame({1.65, 0.5, 0}, 1e-12));
}

// A fitting record of the component on a sketch point, held by no route
// point, ends the walk over the component's fittings when it does not drive:
// the stub then starts at the connection point itself, with a new driving
// fitting held by that point. One that drives is walked past, and the route
// point behind the connection point is the start as usual.
TEST_F(addRemoveTest, AFittingThatDoesNotDriveMakesTheStubStartAtTheConnectionPoint) {
    for (bool drives : {false, true}) {
        SCOPED_TRACE(drives ? "driving record" : "driven record");
        SetUp();
        ASSERT_EQ(doc->iAddCompCPointsToRoute(comp("FlangeA"), nullptr, 1, 1, 1), 1);
        sgPointHandle elsewhere;
        ASSERT_GE(sketch->addNewPoint({2, 1, 0}, 1, 0, &elsewhere), 0);
        elsewhere.makeSelfPermanent();
        auto* old = new moFabRouteInLineFittingRef_c(route, comp("FlangeB"), cp("FlangeB"));
        old->setHandle(elsewhere, nullptr);
        if (drives) old->makeDriving();
        route->addFitting(old);
        rtuRouteCpointsCmd_c cmd(top, comp("FlangeB"), route, 1);
        cmd.addConnectionPtsTobeUsedInRoute(cp("FlangeB"), comp("FlangeB"));
        ASSERT_EQ(cmd.addCpointsToRouteAlongDirection(), 1);
        const auto fb = fittingsOf(comp("FlangeB"));
        ASSERT_EQ(fb.size(), 2u);
        moFabRouteInLineFittingRef_c* made = fb[0] == old ? fb[1] : fb[0];
        std::unique_ptr<sgPointHandle> start(made->getSketchPoint());
        ASSERT_TRUE(start);
        EXPECT_TRUE(start->getPoint().isSame(drives ? mgPoint_c(2, 0.5, 0) : mgPoint_c(1.95, 0.5, 0), 1e-12));
        EXPECT_EQ(made->isDriving(), drives ? 0 : 1);
        EXPECT_EQ(made->getSketchConstrainingPoint(), cp("FlangeB"));
        EXPECT_EQ(made->getSketchConstrainingRoutePoint(), nullptr);
        TearDown();
    }
}

// The pass along the direction needs its route: without one it answers 0
// and draws nothing. A route sketch point already where the stub starts
// (the flange's route point) is taken for the start, not doubled.
TEST_F(addRemoveTest, ThePassNeedsItsRouteAndTakesAPointAlreadyAtTheStart) {
    ASSERT_EQ(doc->iAddCompCPointsToRoute(comp("FlangeA"), nullptr, 1, 1, 1), 1);
    const std::string withA = dumpSketch(*sketch);
    {
        rtuRouteCpointsCmd_c none(top, comp("FlangeB"), nullptr, 1);
        none.addConnectionPtsTobeUsedInRoute(cp("FlangeB"), comp("FlangeB"));
        EXPECT_EQ(none.addCpointsToRouteAlongDirection(), 0);
        EXPECT_EQ(none.addCpointsToRoute(), 0);
        EXPECT_EQ(dumpSketch(*sketch), withA);
    }
    sgPointHandle there;
    ASSERT_GE(sketch->addNewPoint({2, 0.5, 0}, 1, 0, &there), 0);
    there.makeSelfPermanent();
    const int points = sketch->count(sgEntHandle::typePoint);
    rtuRouteCpointsCmd_c cmd(top, comp("FlangeB"), route, 1);
    cmd.addConnectionPtsTobeUsedInRoute(cp("FlangeB"), comp("FlangeB"));
    ASSERT_EQ(cmd.addCpointsToRouteAlongDirection(), 1);
    EXPECT_EQ(sketch->count(sgEntHandle::typePoint) - points, 1) << "only the stub's far end is new";
    const auto fb = fittingsOf(comp("FlangeB"));
    ASSERT_EQ(fb.size(), 1u);
    std::unique_ptr<sgPointHandle> start(fb[0]->getSketchPoint());
    ASSERT_TRUE(start);
    EXPECT_TRUE(start->isSame(there));
}

// While the points join, the route's fittings take no property dialog; a
// finishing command gives it back at the end, another leaves it off for
// the commands after it.
TEST_F(addRemoveTest, AFinishingJoinGivesThePropertyDialogBack) {
    struct done_c : rtuRouteCpointsCmd_c {
        using rtuRouteCpointsCmd_c::iDone;
        using rtuRouteCpointsCmd_c::rtuRouteCpointsCmd_c;
    };
    for (int finishing : {1, 0}) {
        SCOPED_TRACE(finishing ? "finishing" : "not finishing");
        SetUp();
        route->setSuppressPropertyDialog(0);
        done_c cmd(top, comp("FlangeB"), route, finishing);
        cmd.addConnectionPtsTobeUsedInRoute(cp("FlangeB"), comp("FlangeB"));
        cmd.iDone();
        EXPECT_EQ(fittingsOf(comp("FlangeB")).size(), 1u);
        EXPECT_EQ(route->getSuppressPropertyDialog(), finishing ? 0 : 1);
        TearDown();
    }
}
// Either add pass sets the properties of the fittings it made itself (the
// page is asked for what the library leaves open), unless it runs inside
// another property flow, which keeps that work for itself.
TEST_F(addRemoveTest, ThePropertyPassAsksOnlyWhenNoOtherPropertyFlowRuns) {
    for (bool alongDirection : {true, false})
        for (bool nested : {false, true}) {
            SCOPED_TRACE(std::string(alongDirection ? "along the direction" : "single route point") +
                         (nested ? ", inside another flow" : ""));
            SetUp();
            ASSERT_EQ(doc->iAddCompCPointsToRoute(comp("FlangeA"), nullptr, 1, 1, 1), 1);
            const int asked = logCount("page not opened 14520");
            {
                std::optional<uiFabRoutePropertyHelper_c> outer;
                if (nested) outer.emplace(route, top);
                rtuRouteCpointsCmd_c cmd(top, comp("FlangeB"), route, 1);
                cmd.addConnectionPtsTobeUsedInRoute(cp("FlangeB"), comp("FlangeB"));
                ASSERT_EQ(alongDirection ? cmd.addCpointsToRouteAlongDirection() : cmd.addCpointsToRoute(), 1);
                EXPECT_EQ(uiFabRoutePropertyHelper_c::iInstanceCount, nested ? 1u : 0u);
            }
            EXPECT_EQ(logCount("page not opened 14520") - asked, nested ? 0 : 1);
            const auto fb = fittingsOf(comp("FlangeB"));
            ASSERT_EQ(fb.size(), 1u);
            // The nested pass leaves the fitting's properties to the outer flow.
            EXPECT_EQ(fb[0]->getConnectionPointProperty(cp("FlangeB")) != nullptr, !nested);
            EXPECT_EQ(fb[0]->needsPropertyPass(), 1);
            TearDown();
        }
}
