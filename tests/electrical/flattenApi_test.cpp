#include "app/QmlConduvia.h"
#include "app/QmlSession.h"
#include "app/QmlVisualState.h"
#include "app/hostDocumentEvents.h"
#include "app/hostRouteHooks.h"
#include "app/uiEnvironment.h"
#include "electrical/harnessFixture.h"
#include "geom/mgBBox.h"
#include "model/mo3DProfileFeature.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moMateNGeoms.h"
#include "model/moModel.h"
#include "model/moRefPlane.h"
#include "model/moRefWrapper.h"
#include "pagedata/flattenRouteClosure.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteCompFactory.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFlattenedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtmoSimplifiedFlattenRoute.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "ui/dlgLoader.h"
#include "ui/uiBaseView.h"
#include "ui/uiDocManager.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelFeature.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"
#include "win/files.h"

#include <cwctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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
        EXPECT_TRUE(configs()->getConfiguration(i)->flags & moConfigurationMgr_c::kFlagFlattenedRoute);
        EXPECT_EQ(configs()->getConfiguration(i)->alternateName, CString(L"desc - Flattened configuration"));
        EXPECT_EQ(configs()->getActiveName(), CString(name));
        ASSERT_NE(route()->getFlattenedRoute(), nullptr);
        EXPECT_EQ(route()->getFlattenedRoute()->m_fullUpdateRequest, 1);
        EXPECT_EQ(route()->getFlattenedRoute()->getConfigurationName(), CString(name));
        // Set up as the host wants a flattened route's configuration: not
        // suppressed, its option records, registered with the visual
        // states and shown in place of the one active before.
        const moConfigurationMgr_c::configuration_s* c = configs()->getConfiguration(i);
        EXPECT_EQ(c->suppressedState, 0);
        EXPECT_EQ(std::vector<int>(c->options[0], c->options[0] + 4), (std::vector<int>{2, 1, 2, 0}));
        EXPECT_EQ(std::vector<int>(c->options[1], c->options[1] + 4), (std::vector<int>{0, 1, 2, 0}));
        EXPECT_EQ(QmlSession_c::get()->QmlVisualState()->isRegistered(name), 1);
        EXPECT_TRUE(
            hostLog_c::get().contains("configuration shown for flattened route " + toUtf8(name) + " (was Default)"));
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
    EXPECT_TRUE(logged("configuration shown Default")) << "the assembly shows it again";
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
    EXPECT_EQ(logCount("flattened route drawing"), 0);
    top()->getModel()->setVirtualComp(0);
    EXPECT_EQ(flatten(doc, 1), 0);
    // Drawn with the environment's drawing flag on, which is off again after.
    EXPECT_TRUE(logged("flattened route drawing, drawing flag 1"));
    EXPECT_EQ(uiEnvironment_c::get()->m_drawingFlag, 0);
}

TEST_F(flattenApi, ComponentSpacingIsTheWidestComponentWithRoom) {
    top()->getModel()->setDefaultLengthUnit(moLengthUnit_c(1000.0, 2));
    uiRouteFab_c doc(route(), top());
    EXPECT_EQ(doc.iApiGetLargestComponentWidth(nullptr), 0.0);
    // No connections: the length increment (1 mm) with 10 % room.
    EXPECT_NEAR(doc.iApiGetLargestComponentWidth(route()), 0.0011, 1e-12);
    // The widest component box wins over the increment and the narrower
    // ones; a component without a part is passed over. 12.3456 mm with
    // room is 13.58016 mm, rounded to 13.58.
    const struct {
        const wchar_t* name;
        double width;  // 0: no part
    } parts[] = {{L"Narrow", 0.004}, {L"Wide", 0.0123456}, {L"NoPart", 0.0}, {L"Middle", 0.009}};
    std::vector<std::unique_ptr<moComponent_c>> comps;
    for (const auto& p : parts) {
        comps.push_back(std::make_unique<moComponent_c>(p.name, CString(p.name) + L".qmlprt"));
        if (p.width > 0.0) {
            auto* m = new moModel_c(moModel_c::kindPart);
            m->setBox(mgBBox_c(mgPoint_c(0, 0, 0), mgPoint_c(p.width, 0, 0)));
            comps.back()->setModel(m);
        }
        route()->getSkConArray().Add(new moFabRouteCompFactory_c(route(), comps.back().get()));
    }
    EXPECT_NEAR(doc.iApiGetLargestComponentWidth(route()), 0.01358, 1e-12);
    // The box is the placed component's: a 10 mm square plate turned 45
    // degrees in the route stands 14.14 mm square, 20 mm across, where its
    // own box is 14.14 mm across. 22 mm with room.
    comps.push_back(std::make_unique<moComponent_c>(L"Turned", L"Turned.qmlprt"));
    auto* plate = new moModel_c(moModel_c::kindPart);
    plate->setBox(mgBBox_c(mgPoint_c(0, 0, 0), mgPoint_c(0.01, 0.01, 0)));
    comps.back()->setModel(plate);
    comps.back()->setTransform(mgXform_c::rotation(mgVector_c(0, 0, 1), M_PI / 4));
    route()->getSkConArray().Add(new moFabRouteCompFactory_c(route(), comps.back().get()));
    EXPECT_NEAR(doc.iApiGetLargestComponentWidth(route()), 0.022, 1e-12);
    // The entries go before their components do.
    for (int i = route()->getSkConArray().GetSize() - 1; i >= 0; --i) {
        delete route()->getSkConArray().GetAt(i);
        route()->getSkConArray().RemoveAt(i);
    }
}

TEST_F(flattenApi, FlattenedFeaturesBelongToTheirConfigurationOnly) {
    uiRouteFab_c doc(route(), top());
    // Flattened from the route's edit, as the host's automation is.
    top()->setEditTargetModel(routeAssembly());
    ASSERT_EQ(flatten(doc), 0);
    configs()->setCurConfig(L"Default");
    top()->setEditTargetModel(routeAssembly());
    ASSERT_EQ(flatten(doc), 0);
    const int plain = configs()->getConfigFromList(L"Default");
    const int first = configs()->getConfigFromList(L"Flat Route1 - Default");
    const int second = configs()->getConfigFromList(L"Flat Route2 - Default");
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    // (feature, configuration, suppressed): the second flattening leaves
    // the first one's configuration as it was made.
    const struct {
        const wchar_t* feature;
        int config;
        int suppressed;
    } cases[] = {
        {L"Flat Route1", plain, 1},
        {L"Flat Route1 Sketch", plain, 1},
        {L"Flat Route1", first, 0},
        {L"Flat Route1 Sketch", first, 0},
        {L"Flat Route2", plain, 1},
        {L"Flat Route2 Sketch", first, 1},
        {L"Flat Route2 Sketch", second, 0},
        {L"flat route2", second, 0},
        // The route's own 3D sketch is left out of each flat configuration.
        {L"Route1 3D Sketch", plain, 0},
        {L"Route1 3D Sketch", first, 1},
        {L"Route1 3D Sketch", second, 1},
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
    // Turned to the flat sketch by selecting it; let go again after the fit.
    EXPECT_TRUE(logged("selection submitted 0"));
    EXPECT_TRUE(logged("view normal to selection"));
    EXPECT_TRUE(logged("view fitted"));
    EXPECT_EQ(top()->getSelectionMan()->getSelectionCount(), 0);
    EXPECT_EQ(logCount("document configured"), 1);
    // Rebuilt as the flattened features come in, and again once the new
    // configuration is shown.
    EXPECT_EQ(logCount("feature tree rebuilt"), 2);
    EXPECT_TRUE(logged("active route set none"));
}

// The view turned normal to a selected sketch looks along the sketch's plane
// normal, whichever way the plane faces; with no sketch selected it stays.
TEST_F(flattenApi, TheViewTurnsToLookStraightAtASelectedSketch) {
    ASSERT_EQ(top()->attachRoutingUIMap(), 1);
    uiBaseView_c* view = top()->activeBrepView();
    ASSERT_NE(view, nullptr);
    const mgXform_c tilted = mgXform_c::rotation(mgVector_c(1, 1, 0), 0.4);
    view->setOrientation(tilted);
    EXPECT_EQ(view->OnViewNormalto(0), 0);
    EXPECT_TRUE(view->getOrientation().equals(tilted, 1e-12));
    const mgVector_c normals[] = {mgVector_c(0, 0, 1), mgVector_c(1, 0, 0), mgVector_c(0, -1, 1), mgVector_c(0, 0, -1)};
    for (const mgVector_c& n : normals) {
        mo3DProfileFeature_c sketchFeature(mgPlane_c(mgPoint_c(0.1, 0.2, 0.3), n));
        view->setOrientation(tilted);
        top()->getSelectionMan()->submit(new uoSelectedObj_c(uoSelType_none, &sketchFeature, view), 0, 0);
        ASSERT_EQ(view->OnViewNormalto(0), 1);
        const mgVector_c seen = view->getOrientation().transform(n.normalised());
        EXPECT_NEAR(seen.z(), 1.0, 1e-12) << n.x() << " " << n.y() << " " << n.z();
        top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
    }
}

TEST_F(flattenApi, TheNewConfigurationIsBuiltAndTheRouteMarkedFlattened) {
    ASSERT_EQ(top()->attachRoutingUIMap(), 1);
    uiRouteFab_c doc(route(), top());
    EXPECT_EQ(route()->m_flattenedMark, 0);
    ASSERT_EQ(flatten(doc), 0);
    // The route model takes the flattened route in and the tree is rebuilt
    // between the host's two commands around the flattening.
    std::vector<std::string> order;
    for (const std::string& l : log().lines())
        for (const char* step : {"command posted 59815", "route regenerated", "feature tree rebuilt",
                                 "command posted 32805", "command posted 59816"})
            if (l.rfind(step, 0) == 0 && (order.empty() || order.back() != step)) order.push_back(step);
    ASSERT_GE(order.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 5),
              (std::vector<std::string>{"command posted 59815", "route regenerated", "feature tree rebuilt",
                                        "command posted 32805", "command posted 59816"}));
    // The configuration shown is built; the one left behind is not.
    const int flat = configs()->getConfigFromList(L"Flat Route1 - Default");
    EXPECT_EQ(configs()->getConfiguration(flat)->buildState, 0);
    EXPECT_EQ(configs()->getConfiguration(configs()->getConfigFromList(L"Default"))->buildState, 1);
    EXPECT_TRUE(logged("configuration Flat Route1 - Default build state 0"));
    // With the route application on, the configuration left behind shows
    // the flattened route's bodies as they are now, once the new one is
    // marked to be built.
    const std::string all = log().text();
    const size_t display = all.find("flattened route display updated in Default");
    ASSERT_NE(display, std::string::npos) << all;
    EXPECT_GT(display, all.find("configuration Flat Route1 - Default build state 0"));
    // Laid out (2) by the flattener, set up and shown (1) by the automation,
    // and only then are the graphics flushed.
    EXPECT_EQ(route()->m_flattenedMark, 1);
    const std::string text = log().text();
    EXPECT_GT(text.find("graphics messenger flushed"), text.find("command posted 59816"));
    EXPECT_EQ(logCount("graphics messenger flushed"), 1);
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
    // Nor does the configuration that stays name the features the failure
    // took away: saved, it is as it was before the flattening.
    for (const wchar_t* feature : {L"Flat Route1", L"Flat Route1 Sketch", L"Route1 3D Sketch"})
        EXPECT_EQ(configs()->isSuppressed(0, feature), 0) << toUtf8(feature);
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

// The 3D route changed: the flattened route of every flat configuration
// follows, the one kept aside too, with its own form-board moves.
TEST_F(flattenApi, EveryFlatConfigurationsRouteFollowsThe3DRoute) {
    uiRouteFab_c doc(route(), top());
    ASSERT_EQ(flatten(doc), 0);
    moFlattenedRoute_c* first = route()->getFlattenedRoute();
    ASSERT_EQ(hostRouteHooks_c::flattenedRouteChanged(route()), 1);
    ASSERT_EQ(first->moveFlatPoints({0}, mgVector_c(0, 0.05, 0)), 1);
    configs()->setCurConfig(L"Default");
    ASSERT_EQ(flatten(doc), 0);
    moFlattenedRoute_c* second = route()->getFlattenedRoute();
    ASSERT_EQ(hostRouteHooks_c::flattenedRouteChanged(route()), 1);
    auto tubeOf = [](const moFlattenedRoute_c* flat, unsigned segment) {
        for (const moFabRouteTubeRef_c* t : flat->getSmartTubeRefs())
            if (!t->isCovering() && t->getRouteSegmentId() == segment) return t->getLength();
        return -1.0;
    };
    ASSERT_NEAR(tubeOf(first, 3), 0.25, 1e-9);
    // Segment 3 lengthened in 3D by 0.1 m.
    sgPointHandle(sketch(), m_j3).set(mgPoint_c(0.45, 0.1, 0.0));
    ASSERT_EQ(hostRouteHooks_c::flattenedRouteChanged(route()), 1);
    EXPECT_EQ(route()->getFlattenedRoute(), second);
    for (const moFlattenedRoute_c* flat : {first, second}) {
        SCOPED_TRACE(toUtf8(flat->getConfigurationName().str()));
        EXPECT_NEAR(tubeOf(flat, 3), 0.35, 1e-9);
        EXPECT_NEAR(tubeOf(flat, 2), 0.3, 1e-9);
    }
    EXPECT_EQ(first->getUserPointMoves().count(0), 1u);
    EXPECT_TRUE(second->getUserPointMoves().empty());
    // The configurations other than its own show the aside one's bodies as
    // they are now, the one current now among them; its own shows the part.
    auto shownIn = [&](const wchar_t* config) {
        for (const auto& [name, length] : first->getDisplayedBodies(config))
            if (name.CompareNoCase(L"Tube3") == 0) return length;
        return -1.0;
    };
    EXPECT_NEAR(shownIn(L"Flat Route2 - Default"), 0.35, 1e-9);
    EXPECT_NEAR(shownIn(L"Default"), 0.35, 1e-9);
    EXPECT_EQ(shownIn(L"Flat Route1 - Default"), -1.0);
}

// The assembly's mates are deactivated before its new configuration is
// made: they hold nothing while the flattened route is laid out.
TEST_F(flattenApi, TheAssemblysMatesAreDeactivated) {
    moModel_c* assembly = top()->getModel();
    ASSERT_FALSE(assembly->getComponents().empty());
    moComponent_c* j1 = assembly->getComponents().front();
    moMateNGeoms_c* mate = assembly->addMate(
        moMateNGeoms_c::create(moMateTypeCoincident, new moRefWrapper_c(nullptr, moRefWrapper_c::kindPlane, L"Front"),
                               new moRefWrapper_c(j1, moRefWrapper_c::kindPlane, L"Front"), moMateAligned));
    ASSERT_NE(mate, nullptr);
    ASSERT_EQ(mate->isActive(), 1);
    uiRouteFab_c doc(route(), top());
    ASSERT_EQ(flatten(doc), 0);
    EXPECT_EQ(mate->isActive(), 0);
    EXPECT_TRUE(logged("mates deactivated 1"));
}

// The flattener lays the flat sketch in the plane it is given: a plane
// that cannot be found fails the layout and makes no flattened route.
TEST_F(flattenApi, APlaneThatCannotBeFoundFailsTheLayout) {
    moComponent_c gone(L"Gone", L"Gone.qmlprt");
    moRefWrapper_c lost(&gone, moRefWrapper_c::kindPlane, L"Front");
    EXPECT_FALSE(rtmoSimplifiedFlattenRoute_c(route(), &lost, nullptr, 1, 0).flatten(nullptr, 0, 0, 1, 0).isOk());
    EXPECT_EQ(route()->getFlattenedRoute(), nullptr);
    moRefWrapper_c own(nullptr, moRefWrapper_c::kindPlane, L"Front");
    EXPECT_TRUE(rtmoSimplifiedFlattenRoute_c(route(), &own, nullptr, 1, 0).flatten(nullptr, 0, 0, 1, 0).isOk());
    EXPECT_NE(route()->getFlattenedRoute(), nullptr);
}

// After the flattening, the host brings the flattened route up to date:
// when its bodies change, the assembly's other configurations take the flat
// sketch as it is; when nothing changed, nothing is taken over.
TEST_F(flattenApi, ChangedBodiesTakeTheFlatSketchIntoTheOtherConfigurations) {
    uiRouteFab_c doc(route(), top());
    ASSERT_EQ(flatten(doc), 0);
    moFlattenedRoute_c* flat = route()->getFlattenedRoute();
    ASSERT_NE(flat, nullptr);
    const int def = configs()->getConfigFromList(L"Default");
    const int own = configs()->getConfigFromList(L"Flat Route1 - Default");
    // The flattener made the bodies: the first update changes none.
    EXPECT_EQ(hostRouteHooks_c::updateFlatRoute(flat, 0), 1);
    EXPECT_EQ(configs()->hasFeatureInConfig(def, L"Flat Route1 Sketch"), 0);
    // A body that belongs to no segment any more goes.
    flat->addSmartTubeRef(new moFabRouteTubeRef_c(route(), flat->getTubeComponent(), {}));
    flat->m_fullUpdateRequest = 1;
    EXPECT_EQ(hostRouteHooks_c::updateFlatRoute(flat, 0), 1);
    EXPECT_EQ(flat->getSmartTubeRefs().size(), 3u);
    EXPECT_EQ(configs()->hasFeatureInConfig(def, L"Flat Route1 Sketch"), 1);
    EXPECT_EQ(configs()->hasFeatureInConfig(own, L"Flat Route1 Sketch"), 0);
}

// A rebuilt body whose name changed is a changed body: the other
// configurations take the flat sketch. The name is compared without case,
// so a body that only reads in other capitals changes nothing.
TEST_F(flattenApi, ABodyRenamedByItsRebuildTakesTheFlatSketchIntoTheOtherConfigurations) {
    uiRouteFab_c doc(route(), top());
    ASSERT_EQ(flatten(doc), 0);
    moFlattenedRoute_c* flat = route()->getFlattenedRoute();
    ASSERT_NE(flat, nullptr);
    ASSERT_EQ(hostRouteHooks_c::updateFlatRoute(flat, 0), 1);
    const int def = configs()->getConfigFromList(L"Default");
    ASSERT_EQ(configs()->hasFeatureInConfig(def, L"Flat Route1 Sketch"), 0);
    const size_t bodies = flat->getSmartTubeRefs().size();
    const struct {
        const char* what;
        bool otherCapitals;
        int taken;
    } cases[] = {{"the same name in other capitals", true, 0}, {"another name", false, 1}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        moFabRouteTubeRef_c* tube = nullptr;
        for (auto* b : flat->getSmartTubeRefs())
            if (!b->isCovering()) tube = b;
        ASSERT_NE(tube, nullptr);
        const std::wstring name = tube->getTubeName().str();
        std::wstring renamed = name;
        for (wchar_t& c : renamed) c = static_cast<wchar_t>(std::towupper(c));
        ASSERT_NE(renamed, name);
        tube->setTubeName(CString(t.otherCapitals ? renamed : L"Old " + name));
        flat->m_fullUpdateRequest = 1;
        EXPECT_EQ(hostRouteHooks_c::updateFlatRoute(flat, 0), 1);
        EXPECT_EQ(tube->getTubeName(), CString(name));
        // No body was added or removed: only the name can have told.
        EXPECT_EQ(flat->getSmartTubeRefs().size(), bodies);
        EXPECT_EQ(configs()->hasFeatureInConfig(def, L"Flat Route1 Sketch"), t.taken);
    }
}

// A flattened route whose tube part is gone: the bodies go into one part
// made from the host's part template and inserted into the route.
TEST_F(flattenApi, WithoutATubePartOneIsMadeFromTheTemplate) {
    uiRouteFab_c doc(route(), top());
    ASSERT_EQ(flatten(doc), 0);
    moFlattenedRoute_c* flat = route()->getFlattenedRoute();
    ASSERT_NE(flat, nullptr);
    flat->getTubeComponent()->setModel(nullptr);
    const size_t before = routeAssembly()->getComponents().size();
    EXPECT_EQ(hostRouteHooks_c::updateFlatRoute(flat, 0), 1);
    ASSERT_EQ(routeAssembly()->getComponents().size(), before + 1);
    moComponent_c* made = routeAssembly()->getComponents().back();
    ASSERT_NE(made->getModel(0), nullptr);
    int tubes = 0;
    for (auto* t : flat->getSmartTubeRefs())
        if (!t->isCovering()) {
            ++tubes;
            EXPECT_EQ(t->getComponent(), made);
            EXPECT_GT(t->getLength(), 0.0);
        }
    EXPECT_EQ(tubes, 3);
    // One part file, written from the template.
    EXPECT_EQ(logCount("file copied"), 1);
    EXPECT_NE(GetFileAttributesW(made->file().GetString()), INVALID_FILE_ATTRIBUTES);
}

// The part template the preference names is gone: the host makes its
// templates, and the tube part comes from the one made.
TEST_F(flattenApi, AMissingPartTemplateIsMadeByTheHostFirst) {
    uiRouteFab_c doc(route(), top());
    ASSERT_EQ(flatten(doc), 0);
    moFlattenedRoute_c* flat = route()->getFlattenedRoute();
    ASSERT_NE(flat, nullptr);
    flat->getTubeComponent()->setModel(nullptr);
    uiEnvironment_c::get()->setString(prefPartTemplatePath, CString(L"C:\\gone\\part.prtdot"));
    const size_t before = routeAssembly()->getComponents().size();
    EXPECT_EQ(hostRouteHooks_c::updateFlatRoute(flat, 0), 1);
    EXPECT_EQ(uiEnvironment_c::get()->getString(prefPartTemplatePath),
              CString(L"C:\\ProgramData\\qmlhost\\templates\\part.prtdot"));
    ASSERT_EQ(routeAssembly()->getComponents().size(), before + 1);
    EXPECT_NE(routeAssembly()->getComponents().back()->getModel(0), nullptr);
    EXPECT_EQ(logCount("templates update asked"), 0) << "the host's own templates were enough";
}

// The host cannot make its templates either (a folder stands where its part
// template goes): the old template brought up to date is the last resort.
TEST_F(flattenApi, ATemplateTheHostCannotMakeFallsBackToTheUpdatedOne) {
    uiRouteFab_c doc(route(), top());
    ASSERT_EQ(flatten(doc), 0);
    moFlattenedRoute_c* flat = route()->getFlattenedRoute();
    ASSERT_NE(flat, nullptr);
    const std::wstring own = uiDocManager_c::templateFolder().str() + L"part.prtdot";
    for (const wchar_t* f : {L"C:\\ProgramData", L"C:\\ProgramData\\qmlhost", L"C:\\ProgramData\\qmlhost\\templates"})
        CreateDirectoryW(f);
    DeleteFileW(own.c_str());
    ASSERT_EQ(CreateDirectoryW(own.c_str()), 1);
    const CString updated(L"C:\\ProgramData\\qmlhost\\part2000.prtdot");
    ASSERT_TRUE(writeFileBytes(updated.str(), "{\n  \"type\": \"part\",\n  \"title\": \"Part\"\n}\n"));
    flat->getTubeComponent()->setModel(nullptr);
    uiEnvironment_c::get()->setString(prefPartTemplatePath, CString(L"C:\\gone\\part.prtdot"));
    uiDocManager_c::get()->m_updatedTemplate = updated;
    const size_t before = routeAssembly()->getComponents().size();
    log().clear();
    EXPECT_EQ(hostRouteHooks_c::updateFlatRoute(flat, 0), 1);
    EXPECT_GE(logCount("templates update asked"), 1);
    // The bodies' new part is made from the updated template.
    EXPECT_EQ(routeAssembly()->getComponents().size(), before + 1);
    EXPECT_NE(routeAssembly()->getComponents().back()->getModel(0), nullptr);
    EXPECT_EQ(uiEnvironment_c::get()->getString(prefPartTemplatePath), updated);
    uiDocManager_c::get()->m_updatedTemplate = CString();
    std::filesystem::remove(winFiles_c::get().hostPathForWrite(own));
}

// Each flat configuration keeps the flattened route made in it: a second
// flattening leaves the first one whole (bodies, notes, form-board moves),
// and making its configuration current again shows it.
TEST_F(flattenApi, ASecondFlatteningKeepsTheFirstWithItsConfiguration) {
    uiRouteFab_c doc(route(), top());
    ASSERT_EQ(flatten(doc), 0);
    moFlattenedRoute_c* first = route()->getFlattenedRoute();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(hostRouteHooks_c::flattenedRouteChanged(route()), 1);
    const size_t bodies = first->getSmartTubeRefs().size();
    const size_t notes = first->getNotes().size();
    ASSERT_GT(bodies, 0u);
    ASSERT_EQ(first->moveFlatPoints({0}, mgVector_c(0, 0.05, 0)), 1);
    configs()->setCurConfig(L"Default");
    ASSERT_EQ(flatten(doc), 0);
    moFlattenedRoute_c* second = route()->getFlattenedRoute();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->getConfigurationName(), CString(L"Flat Route2 - Default"));
    ASSERT_EQ(route()->getOtherFlattenedRoutes(), std::vector<moFlattenedRoute_c*>{first});
    EXPECT_EQ(first->getConfigurationName(), CString(L"Flat Route1 - Default"));
    EXPECT_EQ(first->getSmartTubeRefs().size(), bodies);
    EXPECT_EQ(first->getNotes().size(), notes);
    EXPECT_EQ(first->getUserPointMoves().count(0), 1u);
    EXPECT_TRUE(configs()->getConfiguration(configs()->getConfigFromList(L"Flat Route1 - Default"))->flags &
                moConfigurationMgr_c::kFlagFlattenedRoute);
    // The first configuration made current shows its own flattened route.
    std::string why;
    ASSERT_EQ(hostDocumentEvents_c::setConfiguration(top(), L"Flat Route1 - Default", &why), 1) << why;
    EXPECT_EQ(route()->getFlattenedRoute(), first);
    EXPECT_EQ(route()->getOtherFlattenedRoutes(), std::vector<moFlattenedRoute_c*>{second});
    EXPECT_TRUE(logged("flattened route current Flat Route1 - Default"));
    // A configuration that is not flat leaves the current one as it is.
    ASSERT_EQ(hostDocumentEvents_c::setConfiguration(top(), L"Default", &why), 1) << why;
    EXPECT_EQ(route()->getFlattenedRoute(), first);
}

// A flattening that fails after the layout takes only its own flattened
// route away: the one made before is current again, its configuration
// still flagged.
TEST_F(flattenApi, AFailedFlatteningGivesTheEarlierOneBack) {
    uiRouteFab_c doc(route(), top());
    ASSERT_EQ(flatten(doc), 0);
    moFlattenedRoute_c* first = route()->getFlattenedRoute();
    ASSERT_NE(first, nullptr);
    configs()->setCurConfig(L"Default");
    // A clamp on the bend inside a segment cannot be laid flat.
    auto* comp = new moComponent_c(L"Clamp", L"Clamp.qmlprt");
    routeAssembly()->addComponent(comp);
    auto* clamp = new moFabRouteFittingRef_c(route(), comp);
    clamp->setHandle(new sgPointHandle(sketch(), m_k));
    route()->addFitting(clamp);
    EXPECT_EQ(flatten(doc), 1);
    EXPECT_TRUE(logged("configuration deleted Flat Route2 - Default"));
    EXPECT_EQ(route()->getFlattenedRoute(), first);
    EXPECT_TRUE(route()->getOtherFlattenedRoutes().empty());
    EXPECT_EQ(configs()->count(), 2);
    EXPECT_TRUE(configs()->getConfiguration(configs()->getConfigFromList(L"Flat Route1 - Default"))->flags &
                moConfigurationMgr_c::kFlagFlattenedRoute);
}

// Whichever road shows a flat configuration (the script's configuration
// verb, the assembly showing a route's configuration for its edit), the
// route shows the flattened route made in it.
TEST_F(flattenApi, ShowingAFlatConfigurationShowsItsFlattenedRoute) {
    uiRouteFab_c doc(route(), top());
    ASSERT_EQ(flatten(doc), 0);
    moFlattenedRoute_c* first = route()->getFlattenedRoute();
    configs()->setCurConfig(L"Default");
    ASSERT_EQ(flatten(doc), 0);
    moFlattenedRoute_c* second = route()->getFlattenedRoute();
    ASSERT_NE(first, second);
    struct road_s {
        const char* what;
        std::function<int(const CString&)> show;
    } roads[] = {
        {"configuration verb",
         [&](const CString& name) {
             std::string why;
             return hostDocumentEvents_c::setConfiguration(top(), name, &why);
         }},
        {"shown by the assembly", [&](const CString& name) { return top()->iShowConfiguration(name, 0, 0, 1, 0, 0); }},
    };
    for (const road_s& r : roads) {
        ASSERT_EQ(r.show(L"Flat Route1 - Default"), 1) << r.what;
        EXPECT_EQ(route()->getFlattenedRoute(), first) << r.what;
        ASSERT_EQ(r.show(L"Flat Route2 - Default"), 1) << r.what;
        EXPECT_EQ(route()->getFlattenedRoute(), second) << r.what;
        EXPECT_EQ(route()->getOtherFlattenedRoutes(), std::vector<moFlattenedRoute_c*>{first}) << r.what;
    }
}

// The flatten page's flattened route (of no configuration) stays through
// the automation's flattenings: a failed one gives it back, a successful
// one keeps it for the configurations without their own, which show it
// again.
TEST_F(flattenApi, TheFlattenPagesRouteOutlivesTheAutomationsFlattenings) {
    uiRouteFab_c doc(route(), top());
    configs()->setCurConfig(L"Default");
    {
        flattenRouteClosure_c closure(route());
        dlgLoader_c page(15185, L"qmlroutingdve", top(), &closure);
    }
    moFlattenedRoute_c* replaced = route()->getFlattenedRoute();
    ASSERT_NE(replaced, nullptr);
    // Flattened again from the page: the new one replaces it, nothing of
    // it is kept.
    {
        flattenRouteClosure_c closure(route());
        dlgLoader_c page(15185, L"qmlroutingdve", top(), &closure);
    }
    moFlattenedRoute_c* pages = route()->getFlattenedRoute();
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(pages, replaced);
    EXPECT_TRUE(route()->getOtherFlattenedRoutes().empty());
    ASSERT_EQ(pages->getConfigurationName(), CString());
    const size_t bodies = pages->getSmartTubeRefs().size();
    // A clamp on the bend inside a segment cannot be laid flat.
    auto* comp = new moComponent_c(L"Clamp", L"Clamp.qmlprt");
    routeAssembly()->addComponent(comp);
    auto* clamp = new moFabRouteFittingRef_c(route(), comp);
    clamp->setHandle(new sgPointHandle(sketch(), m_k));
    route()->addFitting(clamp);
    EXPECT_EQ(flatten(doc), 1);
    EXPECT_EQ(route()->getFlattenedRoute(), pages);
    EXPECT_TRUE(route()->getOtherFlattenedRoutes().empty());
    EXPECT_EQ(pages->getSmartTubeRefs().size(), bodies);
    ASSERT_EQ(route()->removeFitting(clamp), 1);
    delete clamp;
    ASSERT_EQ(flatten(doc), 0);
    moFlattenedRoute_c* flat = route()->getFlattenedRoute();
    ASSERT_NE(flat, pages);
    EXPECT_EQ(route()->getOtherFlattenedRoutes(), std::vector<moFlattenedRoute_c*>{pages});
    std::string why;
    ASSERT_EQ(hostDocumentEvents_c::setConfiguration(top(), L"Default", &why), 1) << why;
    EXPECT_EQ(route()->getFlattenedRoute(), pages);
    ASSERT_EQ(hostDocumentEvents_c::setConfiguration(top(), flat->getConfigurationName(), &why), 1) << why;
    EXPECT_EQ(route()->getFlattenedRoute(), flat);
    EXPECT_EQ(route()->getOtherFlattenedRoutes(), std::vector<moFlattenedRoute_c*>{pages});
}

// The flat sketch is laid in the assembly's first reference plane, taken in
// the context of the route's component; the other configurations show the
// bodies through that component; the flattened route's feature is named.
TEST_F(flattenApi, TheLayoutTakesTheFirstPlaneInTheRoutesContext) {
    uiRouteFab_c doc(route(), top());
    top()->setEditTargetModel(routeAssembly());
    moComponent_c* target = top()->getEditTargetComponent();
    ASSERT_NE(target, nullptr);
    log().clear();
    ASSERT_EQ(flatten(doc), 0);
    moFlattenedRoute_c* flat = route()->getFlattenedRoute();
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->getPlaneName(), CString(L"Front"));
    // The plane is picked as a feature of the assembly while the layout
    // reads it: the layout reads the selection's reference, taken through
    // the route's component in that component's context; the pick is let
    // go once the flattened route is shown.
    const std::string text = log().text();
    const size_t picked = text.find("selection submitted 6"),
                 read = text.find("flat sketch plane " + toUtf8(target->name().str()) +
                                  ":Front in its component's context"),
                 laid = text.find("route flattened segments");
    ASSERT_NE(picked, std::string::npos) << text;
    ASSERT_NE(read, std::string::npos) << text;
    ASSERT_NE(laid, std::string::npos) << text;
    EXPECT_LT(picked, read);
    EXPECT_LT(read, laid);
    EXPECT_EQ(top()->getSelectionMan()->getSelectionCount(), 0);
    EXPECT_EQ(flat->getFeatureName(), CString(L"Flat Route1"));
    EXPECT_EQ(flat->getDisplayComponent(L"Default"), target->name());
    EXPECT_EQ(flat->getDisplayComponent(L"Flat Route1 - Default"), CString());
    // The planes every model starts with, in order.
    const wchar_t* planes[] = {L"Front", L"Top", L"Right"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(top()->getModel()->getRefPlaneByIndex(i), nullptr) << i;
        EXPECT_EQ(top()->getModel()->getRefPlaneByIndex(i)->getName(), CString(planes[i]));
    }
    EXPECT_EQ(top()->getModel()->getRefPlaneByIndex(3), nullptr);
    moRefWrapper_c plane(nullptr, moRefWrapper_c::kindPlane, L"Front");
    EXPECT_EQ(plane.establishExternalContext(0, 1), 0) << "the assembly's own plane has no component to read it in";
    plane.replaceComponent(target, 1);
    EXPECT_EQ(plane.establishExternalContext(0, 1), 1);
    EXPECT_EQ(plane.hasExternalContext(), 1);
    // A model feature picked as the tree picks it: a plane is a datum plane
    // whose reference names it in the assembly; a sketch feature has none.
    auto* front = const_cast<moRefPlane_c*>(top()->getModel()->getRefPlaneByIndex(0));
    std::unique_ptr<uoSelModelFeature_c> pick(
        uoSelFeature_c::createModelSelFeature(top(), target, front, 1, nullptr, -1, nullptr, 1));
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->getSelType(), uoSelType_datumPlane);
    EXPECT_EQ(pick->getObject(), front);
    EXPECT_EQ(pick->getLocaleComponent(), target);
    std::unique_ptr<moRefWrapper_c> ref(pick->createRefWrapper());
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->describe(), "assembly:Front");
    EXPECT_EQ(ref->isPlane(), 1);
    std::unique_ptr<uoSelModelFeature_c> sketchPick(
        uoSelFeature_c::createModelSelFeature(top(), nullptr, flat->getFlatSketch(), 1, nullptr, -1, nullptr, 1));
    ASSERT_NE(sketchPick, nullptr);
    EXPECT_EQ(sketchPick->getSelType(), uoSelType_none);
    EXPECT_EQ(std::unique_ptr<moRefWrapper_c>(sketchPick->createRefWrapper()), nullptr);
    EXPECT_EQ(uoSelFeature_c::createModelSelFeature(top(), target, nullptr, 1, nullptr, -1, nullptr, 1), nullptr);
}

// The layout itself fails (no route-function interface to lay the route
// out): the automation is told with message 24079, the new configuration
// goes, and the flattened route made before stays current.
TEST_F(flattenApi, AFailedLayoutIsReportedAndTakenBack) {
    uiRouteFab_c doc(route(), top());
    ASSERT_EQ(flatten(doc), 0);
    moFlattenedRoute_c* first = route()->getFlattenedRoute();
    configs()->setCurConfig(L"Default");
    QmlConduvia_c* engine = QmlSession_c::get()->QmlConduvia();
    QmlSession_c::get()->setQmlConduvia(nullptr);
    log().clear();
    EXPECT_EQ(flatten(doc), 1);
    QmlSession_c::get()->setQmlConduvia(engine);
    EXPECT_EQ(logCount("message box 24079"), 1);
    // The plane picked for the layout is let go on the failure too.
    EXPECT_TRUE(logged("selection submitted 6"));
    EXPECT_EQ(top()->getSelectionMan()->getSelectionCount(), 0);
    EXPECT_TRUE(logged("configuration deleted Flat Route2 - Default"));
    EXPECT_EQ(configs()->getActiveName(), CString(L"Default"));
    EXPECT_EQ(configs()->getConfigFromList(L"Flat Route2 - Default"), -1);
    EXPECT_EQ(route()->getFlattenedRoute(), first);
}

// Covering bodies go into a part of their own, made from the part template
// and inserted into the route; each body is as thick as the segment whose
// route property it was built for (a covering with its wall twice).
TEST_F(flattenApi, CoveringsHaveAPartOfTheirOwnAndBodiesTheirSegmentsThickness) {
    uiRouteFab_c doc(route(), top());
    ASSERT_EQ(flatten(doc), 0);
    moFlattenedRoute_c* flat = route()->getFlattenedRoute();
    ASSERT_NE(flat, nullptr);
    moPropertySketchMap_c* map = route()->getPropertySketchMap();
    const sgLineHandle line0(sketch(), 0);
    const unsigned segment = map->getSegmentID(&line0);
    const moBaseRouteProperty_c* had = map->getProperty(&line0);
    auto* p = had ? new moBaseRouteProperty_c(*had) : new moBaseRouteProperty_c();
    p->setValue(moBaseRouteProperty_c::valDiameter, 0.006);
    moCoveringData_s sleeve{1, 0, 0.0, CString(L"Sleeve")};
    sleeve.thickness = 0.001;
    p->addCovering(sleeve);
    map->setProperty(sgEntHandle::typeLine, 0, p);
    ASSERT_GE(p->getId(), 0);
    EXPECT_EQ(map->getPropertyById(p->getId()), p);
    const size_t before = routeAssembly()->getComponents().size();
    EXPECT_EQ(hostRouteHooks_c::updateFlatRoute(flat, 0), 1);
    moFabRouteTubeRef_c *tube = nullptr, *covering = nullptr;
    for (auto* t : flat->getSmartTubeRefs())
        if (t->getRouteSegmentId() == segment) (t->isCovering() ? covering : tube) = t;
    ASSERT_NE(tube, nullptr);
    ASSERT_NE(covering, nullptr);
    EXPECT_DOUBLE_EQ(tube->getTubeOuterDiameter(), 0.006);
    EXPECT_DOUBLE_EQ(covering->getTubeOuterDiameter(), 0.008);
    ASSERT_NE(covering->getComponent(), nullptr);
    EXPECT_NE(covering->getComponent(), tube->getComponent());
    EXPECT_EQ(routeAssembly()->getComponents().size(), before + 2) << "a tube part and a covering part";
    EXPECT_NE(GetFileAttributesW(covering->getComponent()->file().GetString()), INVALID_FILE_ATTRIBUTES);
    // A property taken over by another entity (a copy) gets an id of its own.
    auto* copy = new moBaseRouteProperty_c(*p);
    map->setProperty(sgEntHandle::typeLine, 1, copy);
    EXPECT_NE(copy->getId(), p->getId());
    EXPECT_EQ(map->getPropertyById(copy->getId()), copy);
    EXPECT_EQ(map->getPropertyById(p->getId()), p);
}

// The route's numbering starts again in each session, while the assembly
// keeps the flat configurations it saved: a name it already has is passed
// over instead of failing the flattening.
TEST_F(flattenApi, ANameTheAssemblyAlreadyHasIsPassedOver) {
    configs()->addConfiguration(L"Flat Route1 - Default");
    configs()->setCurConfig(L"Default");
    uiRouteFab_c doc(route(), top());
    ASSERT_EQ(flatten(doc), 0);
    EXPECT_EQ(configs()->getActiveName(), CString(L"Flat Route2 - Default"));
    EXPECT_EQ(logCount("message box 24079"), 0);
}
