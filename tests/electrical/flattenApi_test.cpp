#include "app/hostRouteHooks.h"
#include "electrical/harnessFixture.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFlattenedRoute.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiBaseView.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uoSketch.h"

class flattenApi : public harnessFixture {
protected:
    void SetUp() override {
        harnessFixture::SetUp();
        openHarness();
        startAddin();
        configs()->addConfiguration(L"Default");
        log().clear();
    }
    moConfigurationMgr_c* configs() { return top()->getModel()->configurationMgr(); }
    int flatten(uiRouteFab_c& doc, int drawing = 0) {
        return doc.iApiCreateFlattenRoute(1, 1, 0.0, 0.0, 1, drawing, L"", L"", L"", L"", 0);
    }
};

TEST_F(flattenApi, EachFlatteningGetsANewConfigurationSetUpForIt) {
    uiRouteFab_c doc(route(), top());
    for (int n : {1, 2}) {
        ASSERT_EQ(flatten(doc), 0);
        const std::wstring name = L"Flat Route" + std::to_wstring(n) + L" - Default";
        int i = configs()->getConfigFromList(name);
        ASSERT_GE(i, 0) << n;
        EXPECT_TRUE(configs()->getConfiguration(i)->flags & 0x20000);
        EXPECT_EQ(configs()->getConfiguration(i)->alternateName, CString(L"desc - Flattened configuration"));
        EXPECT_EQ(configs()->getActiveName(), CString(name));
        ASSERT_NE(route()->getFlattenedRoute(), nullptr);
        EXPECT_EQ(route()->getFlattenedRoute()->m_fullUpdateRequest, 1);
        EXPECT_EQ(route()->getFlattenedRoute()->getConfigurationName(), CString(name));
        configs()->setCurConfig(L"Default");
    }
    EXPECT_TRUE(logged("command posted 59815"));
    EXPECT_TRUE(logged("command posted 59816"));
}

TEST_F(flattenApi, FailuresPutTheOldConfigurationBack) {
    // No segment to flatten: the flattener makes no flattened route.
    for (int i = 0; i < 4; ++i) sketch()->deleteEntity(sgLineHandle(sketch(), i));
    uiRouteFab_c doc(route(), top());
    EXPECT_EQ(flatten(doc), 2);
    EXPECT_EQ(configs()->count(), 1);
    EXPECT_EQ(configs()->getActiveName(), CString(L"Default"));
    EXPECT_EQ(route()->getFlattenedRoute(), nullptr);
    EXPECT_EQ(logCount("message box"), 0);
}

TEST_F(flattenApi, AVirtualComponentIsNotDrawn) {
    top()->getModel()->setVirtualComp(1);
    uiRouteFab_c doc(route(), top());
    EXPECT_EQ(flatten(doc, 1), 1);
    EXPECT_TRUE(logged("message box 16256 style 0x30 answered 1: " +
                       toUtf8(L"A drawing cannot be made of a route in a virtual component.")));
    EXPECT_EQ(route()->getFlattenedRoute(), nullptr);
    EXPECT_EQ(flatten(doc, 0), 0);
    EXPECT_NE(route()->getFlattenedRoute(), nullptr);
    EXPECT_FALSE(logged("flattened route drawing"));
    top()->getModel()->setVirtualComp(0);
    EXPECT_EQ(flatten(doc, 1), 0);
    EXPECT_TRUE(logged("flattened route drawing"));
}

TEST_F(flattenApi, ComponentSpacingIsTheWidestComponentWithRoom) {
    top()->getModel()->setDefaultLengthUnit(moLengthUnit_c(1000.0, 2));
    uiRouteFab_c doc(route(), top());
    EXPECT_EQ(doc.iApiGetLargestComponentWidth(nullptr), 0.0);
    // No connections: the length increment (1 mm) with 10 % room.
    EXPECT_NEAR(doc.iApiGetLargestComponentWidth(route()), 0.0011, 1e-12);
}

TEST_F(flattenApi, FlattenedFeaturesBelongToTheirConfigurationOnly) {
    uiRouteFab_c doc(route(), top());
    ASSERT_EQ(flatten(doc), 0);
    ASSERT_EQ(flatten(doc), 0);
    const int plain = configs()->getConfigFromList(L"Default");
    const int first = configs()->getConfigFromList(L"Flat Route1 - Default");
    const int second = configs()->getConfigFromList(L"Flat Route2 - Default");
    // (feature, configuration, suppressed): the second flattening leaves
    // the first one's configuration as it was made.
    const struct {
        const wchar_t* feature;
        int config;
        int suppressed;
    } cases[] = {
        {L"Flat Route1", plain, 1},         {L"Flat Route1 Sketch", plain, 1}, {L"Flat Route1", first, 0},
        {L"Flat Route1 Sketch", first, 0},  {L"Flat Route2", plain, 1},        {L"Flat Route2 Sketch", first, 1},
        {L"Flat Route2 Sketch", second, 0}, {L"flat route2", second, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(configs()->isSuppressed(c.config, c.feature), c.suppressed)
            << toUtf8(c.feature) << " in " << c.config;
    EXPECT_TRUE(logged("component suppressed Flat Route2 Sketch in Flat Route1 - Default"));
}

TEST_F(flattenApi, TheAssemblyShowsTheFlatSketchWithNoRouteEdited) {
    ASSERT_EQ(top()->attachRoutingUIMap(), 1);
    uiRouteFab_c doc(route(), top());
    top()->getActiveRouteApp()->setActiveRoute(&doc, 0);
    // The route edited as the user left it: its sketch open in the route sub-assembly.
    top()->setEditTargetModel(routeAssembly());
    top()->setSketchInProgress(new uoSketch(top(), top()->getModel()->getComponents()[0], sketch()));
    top()->activeBrepView()->setOrientation(mgXform_c::rotation(mgVector_c(1, 0, 0), 0.7));
    log().clear();
    ASSERT_EQ(flatten(doc), 0);
    EXPECT_TRUE(top()->getActiveRoute() == nullptr);
    EXPECT_EQ(top()->getSketchInProgress(), nullptr);
    EXPECT_FALSE(top()->hasValidEditTarget());
    // The flattened route brought up to date afterwards edits it without refusal.
    ASSERT_EQ(hostRouteHooks_c::flattenedRouteChanged(route()), 1);
    EXPECT_EQ(logCount("message box 10146"), 0);
    EXPECT_TRUE(top()->activeBrepView()->getOrientation().isIdentity(1e-12)) << "the view looks down on the XY plane";
    EXPECT_EQ(logCount("document configured"), 1);
    EXPECT_EQ(logCount("feature tree rebuilt"), 1);
    EXPECT_TRUE(logged("active route set none"));
}

TEST_F(flattenApi, ConnectorsLieOnTheFlatNodesOfTheirRoutePoints) {
    auto* comp = new moComponent_c(L"J1", L"J1.qmlprt");
    routeAssembly()->addComponent(comp);
    auto* j1 = new moFabRouteFittingRef_c(route(), comp);
    j1->setHandle(new sgPointHandle(sketch(), m_j1));
    route()->addFitting(j1);
    uiRouteFab_c doc(route(), top());
    ASSERT_EQ(flatten(doc), 0);
    moFlattenedRoute_c* flat = route()->getFlattenedRoute();
    ASSERT_NE(flat, nullptr);
    // Every end of a route segment has its flat node: J1, P, J2 and J3
    // (K is a bend inside segment 3).
    const std::map<int, int>& nodes = flat->get3dNodeTo2dNodeMap();
    EXPECT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes.count(m_k), 0u);
    ASSERT_EQ(flat->getFlattenedFittings().size(), 1u);
    EXPECT_EQ(flat->getFlattenedFittings()[0].name, CString(L"J1"));
    ASSERT_EQ(nodes.count(m_j1), 1u);
    EXPECT_EQ(flat->getFlattenedFittings()[0].flatPoint, nodes.at(m_j1));
    // Every flat entity answers its route segment.
    for (unsigned id : flat->getRouteSegmentIds())
        for (const auto& [type, index] : flat->getSketchEntitiesForRouteSegment(id))
            EXPECT_EQ(flat->getRouteSegID(sgEntHandle(flat->getFlatSketch(), index, type)), id);
    EXPECT_TRUE(logged("flattened fittings 1"));
}

TEST_F(flattenApi, AConnectorOffTheFlatNodesTakesTheFlatteningBack) {
    // A component whose route point is the bend inside a segment cannot be
    // laid on the flat layout.
    auto* comp = new moComponent_c(L"Clamp", L"Clamp.qmlprt");
    routeAssembly()->addComponent(comp);
    auto* clamp = new moFabRouteFittingRef_c(route(), comp);
    clamp->setHandle(new sgPointHandle(sketch(), m_k));
    route()->addFitting(clamp);
    uiRouteFab_c doc(route(), top());
    EXPECT_EQ(flatten(doc), 1);
    EXPECT_TRUE(logged("flattened fittings not made Clamp"));
    EXPECT_EQ(logCount("message box 24079"), 1);
    EXPECT_EQ(route()->getFlattenedRoute(), nullptr);
    EXPECT_EQ(configs()->count(), 1);
    EXPECT_EQ(configs()->getActiveName(), CString(L"Default"));
    EXPECT_TRUE(logged("configuration deleted Flat Route1 - Default"));
}

TEST_F(flattenApi, TheOtherConfigurationsShowTheBodiesAsTheyAreNow) {
    uiRouteFab_c doc(route(), top());
    ASSERT_EQ(flatten(doc), 0);
    ASSERT_EQ(hostRouteHooks_c::flattenedRouteChanged(route()), 1);
    moFlattenedRoute_c* flat = route()->getFlattenedRoute();
    auto lengthIn = [&](const wchar_t* config, const wchar_t* body) {
        for (const auto& [name, length] : flat->getDisplayedBodies(config))
            if (name.CompareNoCase(body) == 0) return length;
        return -1.0;
    };
    EXPECT_EQ(flat->getDisplayedBodies(L"Default").size(), 3u);
    EXPECT_NEAR(lengthIn(L"Default", L"Tube3"), 0.25, 1e-9);
    EXPECT_TRUE(logged("flattened route display updated in Default"));
    // Segment 3 lengthened in 3D (J3 moved 0.1 m on): the configuration
    // the flattened route is not active in shows the longer body.
    sgPointHandle(sketch(), m_j3).set(mgPoint_c(0.45, 0.1, 0.0));
    ASSERT_EQ(hostRouteHooks_c::flattenedRouteChanged(route()), 1);
    EXPECT_NEAR(lengthIn(L"Default", L"Tube3"), 0.35, 1e-9);
    EXPECT_EQ(lengthIn(L"Flat Route1 - Default", L"Tube3"), -1.0) << "the active configuration shows the part itself";
}
