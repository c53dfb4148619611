// The adders the host calls: a dropped component by its route-on-drop mode,
// and all components of the route assembly as the route's from-to list says.
#include "app/CAmApp.h"
#include "model/moChainComponent.h"
#include "model/moContextChainComponent.h"
#include "pagedata/editRouteCpointsClosure.h"
#include "pagedata/routePageIds.h"
#include "plantFixture.h"
#include "routing/StdCableData.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFromToEntry.h"
#include "routing/moPropertySketchMap.h"
#include "ui/dlgLoader.h"
#include "ui/uiBaseView.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelFrame.h"
#include "win/moduleLoader.h"

class addersTest : public plantFixture {
protected:
    // A flange with the given "RouteOnDrop" value, placed at y along the route.
    static comp_s flangeAt(const char* name, double y) {
        return {name, std::string(name) + ".qmlprt", "{\"translation\":[0," + std::to_string(y) + ",0]}"};
    }
    void writeFlangeWith(const char* name, const char* routeOnDrop) {
        writePartFile(std::string(name) + ".qmlprt",
                      R"([{"name":"C1","position":[0.05,0,0],"direction":[1,0,0],"diameter":0.0603,"routeType":2}])",
                      R"([{"name":"RP1","position":[0,0,0]}])",
                      std::string(R"({"RouteOnDrop":")") + routeOnDrop + "\"}");
    }
    bool joined(const char* name) { return !fittingsOf(comp(name)).empty(); }
};

TEST_F(addersTest, DroppedComponentFollowsItsRouteOnDropMode) {
    struct {
        const char *name, *routeOnDrop;
        int addAll;
        int expect;
        bool joins, asks;
    } cases[] = {
        {"Never", "No", 0, 0, false, false},
        {"Always", "Yes", 0, 1, true, false},
        {"Ask", "Ask me", 0, 1, false, true},
        {"NeverEvenWithAddAll", "No", 1, 0, false, false},
    };
    std::vector<comp_s> comps;
    double y = 0;
    for (auto& c : cases) {
        writeFlangeWith(c.name, c.routeOnDrop);
        comps.push_back(flangeAt(c.name, y += 0.5));
    }
    openPlant(comps);
    for (auto& c : cases) {
        const int pages = logCount("page not opened 16407") + logCount("page opened 16407");
        EXPECT_EQ(doc->addCompCPointsToRoute(comp(c.name), 0, 0, c.addAll), c.expect) << c.name;
        EXPECT_EQ(joined(c.name), c.joins) << c.name;
        EXPECT_EQ(logCount("page not opened 16407") + logCount("page opened 16407") - pages, c.asks ? 1 : 0) << c.name;
    }
}

// A drop keeps in the active document's block manager how modified the
// document was before it; an unmodified document leaves what is kept.
TEST_F(addersTest, ADropKeepsHowModifiedTheActiveDocumentWas) {
    writeFlangeWith("Always", "Yes");
    openPlant({flangeAt("Always", 0.5)});
    uiModelDoc_c* active = am_GetApp()->activeRecipeDoc();
    ASSERT_NE(active, nullptr);
    uiBlockMan_c& kept = active->blockMan();
    for (const int modified : {0, 1}) {
        kept.setModifiedValue(7);
        active->SetModifiedFlag(modified);
        doc->addCompCPointsToRoute(comp("Always"), 0, 0, 0);
        EXPECT_EQ(kept.getModifiedValue(), modified ? 1 : 7) << modified;
    }
}

TEST_F(addersTest, AllComponentsJoinAsTheFromToListSays) {
    writeFlange();
    openPlant({{"FlangeA", "flange.qmlprt", ""},
               {"FlangeB", "flange.qmlprt", R"({"rotation":[[-1,0,0],[0,-1,0],[0,0,1]],"translation":[2,0.5,0]})"}});
    // The list names B's point only: A stays out.
    moFromToEntry_s e;
    e.refName[0] = L"FlangeB";
    e.cpointName[0] = L"C1";
    e.refName[1] = L"Panel";
    e.cpointName[1] = L"J1";
    route->setFromToList({e});
    route->setUpdateMode(0, 1);
    uiBrowserMgr_c::forget(top);
    EXPECT_EQ(doc->addAllCPointsToRoute(), 1);
    // The top assembly's feature tree was built again.
    EXPECT_EQ(uiBrowserMgr_c::treeOf(top), std::vector<std::wstring>{L"Route1"});
    EXPECT_TRUE(fittingsOf(comp("FlangeA")).empty());
    EXPECT_FALSE(fittingsOf(comp("FlangeB")).empty());
    EXPECT_EQ(sketch->count(sgEntHandle::typeLine), 1);
    EXPECT_TRUE(logged("status prompt Adding the connection points of FlangeB to the route"));
    EXPECT_EQ(route->getUpdateMode(), 0);
    EXPECT_EQ(route->getSuppressPropertyDialog(), 0);

    // A list without entries restricts nothing: A joins, B is joined already.
    route->setFromToList({});
    EXPECT_EQ(doc->addAllCPointsToRoute(), 1);
    EXPECT_FALSE(fittingsOf(comp("FlangeA")).empty());
    EXPECT_EQ(sketch->count(sgEntHandle::typeLine), 2);
}

// A route assembly with a text of its own takes every component's points,
// without asking; without one a component that asks is left to the page.
TEST_F(addersTest, ARouteAssemblyWithItsOwnTextTakesEveryComponent) {
    for (const bool text : {false, true}) {
        SCOPED_TRACE(text ? "text" : "no text");
        writeFlangeWith("Ask", "Ask me");
        openPlant({flangeAt("Ask", 0.5)});
        routeAsm->setRouteText(text ? CString(L"W-101") : CString());
        const int pages = logCount("page not opened 16407") + logCount("page opened 16407");
        EXPECT_EQ(doc->addAllCPointsToRoute(), text ? 1 : 0);
        EXPECT_EQ(joined("Ask"), text);
        EXPECT_EQ(logCount("page not opened 16407") + logCount("page opened 16407") - pages, text ? 0 : 1);
        TearDown();
        SetUp();
    }
}

// A panel lists the duct lines drawn since it last looked before it decides
// that it has none.
TEST_F(addersTest, APanelFindsTheDuctLinesDrawnSinceItLastLooked) {
    writeFlange();
    openPlant({{"FlangeA", "flange.qmlprt", ""}});
    top->setRoutingPanelAssemblyType(8);
    route->setDuctingValue(1);
    sgPointHandle a = sketch->addNewPointH({0, 0, 0}), b = sketch->addNewPointH({1, 0, 0});
    a.makeSelfPermanent();
    b.makeSelfPermanent();
    sgLineHandle duct(sketch, sketch->addLine(a, b));
    ASSERT_TRUE(duct.isValid());
    duct.makeSelfPermanent();
    ASSERT_EQ(doc->getDuctCount(0), 0);
    EXPECT_EQ(doc->addAllCPointsToRoute(), 1);
    EXPECT_EQ(doc->getDuctCount(0), 1);
}

// A dropped component that does not join is left to the person with the
// move manipulator; one held by mates, or placed in another model's context,
// is not.
TEST_F(addersTest, ADroppedComponentLeftOutIsMovedUnlessItIsHeld) {
    writeFlangeWith("Free", "Ask me");
    writeFlangeWith("Mated", "Ask me");
    writeFlangeWith("InContext", "Ask me");
    writeFlangeWith("Joined", "Ask me");
    writeFlangeWith("Flagged", "Ask me");
    openPlant({flangeAt("Free", 0.5), flangeAt("Mated", 1.0), flangeAt("InContext", 1.5), flangeAt("Joined", 2.0),
               flangeAt("Flagged", 2.5)});
    uiEnvironment_c::get()->setBOOL(prefMoveAfterDrop, 1);
    comp("Mated")->setMateCount(1);
    std::unique_ptr<moChainComponent_c> own(moChainComponent_c::chainOf(comp("InContext")));
    moContextChainComponent_c inContext(own.get(), top->getModel(), 0);
    // Components the route already holds a record of: one whose record's
    // flag reads 0 stays where it is; the other is moved like a free one.
    route->addFitting(new moFabRouteFittingRef_c(route, comp("Joined")));
    auto* flagged = new moFabRouteFittingRef_c(route, comp("Flagged"));
    flagged->setStateFlag(1);
    route->addFitting(flagged);
    struct {
        const char* what;
        moComponent_c* comp;
        int moved;
    } cases[] = {
        {"free", comp("Free"), 1},
        {"held by mates", comp("Mated"), 0},
        {"in another model's context", &inContext, 0},
        {"a fitting of the route", comp("Joined"), 0},
        {"a fitting whose record is flagged", comp("Flagged"), 1},
    };
    for (const auto& c : cases) {
        const int started = logCount("move manipulator started");
        EXPECT_EQ(doc->addCompCPointsToRoute(c.comp, 0, 0, 0), 1) << c.what;
        EXPECT_EQ(logCount("move manipulator started") - started, c.moved) << c.what;
    }
    uiEnvironment_c::get()->setBOOL(prefMoveAfterDrop, 0);
}

// A part beside the route assembly, in the sub-assembly that holds it, is
// reached through its chain from the top. The page that asks for its points
// keeps that chain while it is up.
TEST_F(addersTest, APartBesideTheRouteAssemblyIsAskedForThroughAChainThePageKeeps) {
    writeFlange();
    writeFlangeWith("Pump", "Ask me");
    openPlant({{"FlangeA", "flange.qmlprt", ""}}, 0.3, 0.1, moRoutePiping, {flangeAt("Pump", 1.0)});
    moComponent_c* pump = routeComp->parent()->getComponents().back();
    ASSERT_EQ(pump->name(), CString(L"Pump"));
    top->setRoutingPanelAssemblyType(1);
    ASSERT_NE(LoadLibraryExW(L"qmlroutingdve"), nullptr);
    // The person has not answered yet: the page stays up.
    pageRegistry_c::get().queueAnswer(kPageCpoints, pageAnswer_s(pageAnswer_s::stay));
    doc->addAllCPointsToRoute();
    uiModelFrame_c* frame = top->activeBrepView()->GetParentFrame();
    uiDvePage_c* page = frame ? frame->getActiveDVEDialog() : nullptr;
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->getTemplateId(), kPageCpoints);
    moComponent_c* asked = static_cast<editRouteCpointsClosure_c*>(page->getClosure())->m_chainComponent;
    ASSERT_NE(asked, nullptr);
    ASSERT_TRUE(asked->IsKindOf(RUNTIME_CLASS(moChainComponent_c)));
    EXPECT_EQ(static_cast<moChainComponent_c*>(asked)->getReference(), pump);
    EXPECT_EQ(asked->getModel(0), pump->getModel(0));
}

// A cable added to a panel's duct sizes the duct at the last duct point it
// joined, also when a later part beside the route assembly does not join.
TEST_F(addersTest, ACableSizesTheDuctAtTheLastPartThatJoinedIt) {
    writePartFile("PanelA.qmlprt",
                  R"([{"name":"J1","position":[0.05,0,0],"direction":[1,0,0],"diameter":0.01,"routeType":6}])",
                  R"([{"name":"RP1","position":[0,0,0]}])");
    writePartFile("PanelB.qmlprt",
                  R"([{"name":"C1","position":[0.05,0,0],"direction":[1,0,0],"diameter":0.0603,"routeType":2}])",
                  R"([{"name":"RP1","position":[0,0,0]}])");
    openPlant({}, 0.3, 0.1, moRouteElectrical, {flangeAt("PanelA", 0.0), flangeAt("PanelB", 1.0)});
    top->setRoutingPanelAssemblyType(8);
    route->setDuctingValue(1);
    sgPointHandle a = sketch->addNewPointH({9, 0, 0}), b = sketch->addNewPointH({12, 0, 0});
    a.makeSelfPermanent();
    b.makeSelfPermanent();
    sgLineHandle duct(sketch, sketch->addLine(a, b));
    duct.makeSelfPermanent();
    moFromToEntry_s e;
    e.refName[0] = L"PanelA";
    e.cpointName[0] = L"J1";
    e.refName[1] = L"PanelB";
    e.cpointName[1] = L"C1";
    route->setFromToList({e});
    // The panel's point joins first; its stub is given a property as the
    // property page gives it.
    doc->addAllCPointsToRoute();
    moComponent_c* panelA = routeComp->parent()->getComponents().at(1);
    ASSERT_EQ(panelA->name(), CString(L"PanelA"));
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    std::vector<sgEntHandle*> stubs;
    map->getEntityForCPoint(panelA->getModel(0)->getConnectionPoints().at(0), panelA, &stubs);
    ASSERT_EQ(stubs.size(), 1u);
    auto* property = new moBaseRouteProperty_c(*map->getDefaultProperty());
    map->setProperty(*stubs.front(), property);
    for (sgEntHandle* h : stubs) delete h;
    StdCableData_c cable;
    cable.m_size = 0.2;
    cable.m_sizeNext = 0.05;
    top->setAddingStandardCable(&cable);
    doc->addAllCPointsToRoute();
    top->setAddingStandardCable(nullptr);
    EXPECT_DOUBLE_EQ(property->value(moBaseRouteProperty_c::valDiameter), 0.02);
    EXPECT_DOUBLE_EQ(property->value(moBaseRouteProperty_c::valBendRadius), 0.05);
}
