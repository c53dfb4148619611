// Opening and closing a route edit around the rebuild.
#include "app/CAmApp.h"
#include "app/uiEnvironment.h"
#include "model/mo3DProfileFeature.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "rebuild/rebuildFixture.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFlattenedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgSketch.h"
#include "ui/uiDocDrawMan.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"

namespace {
class editFinishTest : public rebuildFixture {};
}  // namespace

TEST_F(editFinishTest, CustomPipeConfigurationRebuildsInModeTwoAndPutsTheModeBack) {
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    rebuild();
    moFabRoutePipeRef_c* pipe = route()->getPipes().front();
    doc()->setUpdateModeOfRebuild(1);
    int before = logCount("routing event 59460");
    doc()->useCustomPipeConfig(pipe->getComponent(), 1);
    EXPECT_EQ(pipe->customConfigUses(), 1);
    EXPECT_EQ(logCount("routing event 59460"), before + 1);
    EXPECT_EQ(doc()->getUpdateModeOfRebuild(), 1);
    // A component that is no pipe of the route: nothing.
    doc()->useCustomPipeConfig(components(L"90 degree").front(), 1);
    EXPECT_EQ(logCount("routing event 59460"), before + 1);
}

TEST_F(editFinishTest, RibbonCableRoutesAreKnownByTheDefaultPropertysSubType) {
    struct case_s {
        int sub;
        int ribbon;
    } cases[] = {{30, 1}, {60, 1}, {40, 0}, {0, 0}};
    for (const case_s& c : cases) {
        route()->getPropertySketchMap()->getDefaultProperty()->setSubType(c.sub);
        EXPECT_EQ(uiRouteFab_c::routeIsRibbonCable(route()), c.ribbon) << c.sub;
    }
    EXPECT_EQ(uiRouteFab_c::routeIsRibbonCable(nullptr), 0);
}

TEST_F(editFinishTest, FinishingWithoutASketchInEditOnlyCompletesFittings) {
    uiEnvironment_c::get()->setBOOL(prefChangeRouteCount, 1);
    doc()->onFinishRouteChanges();
    EXPECT_FALSE(logged("routing event 59460"));
    // The environment outlives the test in this process.
    uiEnvironment_c::get()->setBOOL(prefChangeRouteCount, 0);
}

TEST_F(editFinishTest, AFlattenedRouteMadeActiveOpensItsSketchOnlyWhenAsked) {
    moComponent_c* comp = top()->getModel()->getComponents()[0];
    for (int edit : {0, 1}) {
        SCOPED_TRACE(edit);
        moFlattenedRoute_c flat(route());
        flat.setFlatSketch(new sgSketch());
        top()->setSketchInProgress(nullptr);
        const int trees = logCount("feature tree rebuilt"), redraws = uiDocDrawMan_c::of(top())->viewRedraws();
        uiRouteFab_c active(&flat, comp, edit);
        EXPECT_EQ(active.getParentDoc(), top());
        uoSketch* inEdit = top()->getSketchInProgress();
        EXPECT_EQ(inEdit ? inEdit->getSketch() : nullptr, edit ? flat.getFlatSketch() : nullptr);
        EXPECT_EQ(logCount("feature tree rebuilt"), trees + edit);
        EXPECT_EQ(uiDocDrawMan_c::of(top())->viewRedraws(), redraws + edit);
        EXPECT_EQ(am_GetApp()->m_routeOperation, 0);
        top()->setSketchInProgress(nullptr);
    }
}

TEST_F(editFinishTest, ACustomPipeConfigurationLeavesNothingSelected) {
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    rebuild();
    top()->getSelectionMan()->submit(new uoSelectedObj_c(uoSelType_component), 1, 0);
    doc()->setUpdateModeOfRebuild(2);
    // The selection goes before the rebuild, whatever the rebuild does.
    struct noRebuild_s : uiRouteFab_c {
        using uiRouteFab_c::uiRouteFab_c;
        int updateFabRoute() override { return 0; }
    } quiet(route(), top());
    quiet.setMoFabricatedRoute(route());
    quiet.useCustomPipeConfig(route()->getPipes().front()->getComponent(), 1);
    EXPECT_TRUE(top()->getSelectionMan()->items().empty());
}

TEST_F(editFinishTest, AFinishedChangeRouteEditRebuildsTopAndLeavesTheSketch) {
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    moComponent_c* comp = top()->getModel()->getComponents()[0];
    ASSERT_EQ(top()->iDoEditSketch(comp, sketch(), 0, 0), 1);
    const int configured = logCount("document configured"), editRebuilds = logCount("edit rebuild");
    const int redraws = uiDocDrawMan_c::of(top())->viewRedraws();
    doc()->onFinishRouteChanges();
    EXPECT_EQ(route()->getPipes().size(), 2u);
    EXPECT_GT(logCount("document configured"), configured);
    EXPECT_GT(logCount("edit rebuild"), editRebuilds);
    EXPECT_GT(uiDocDrawMan_c::of(top())->viewRedraws(), redraws);
    EXPECT_EQ(top()->getSketchInProgress(), nullptr);
}

// A lightweight part of the route is resolved by the top assembly, and only
// while the route document has its parent: without one it stays as it is.
TEST_F(editFinishTest, ALightweightPartIsResolvedOnlyThroughTheParentsTopAssembly) {
    polyline({{0, 0, 0}, {1, 0, 0}});
    rebuild();
    ASSERT_EQ(route()->getPipes().size(), 1u);
    moFabRoutePipeRef_c* pipe = route()->getPipes().front();
    moComponent_c* comp = pipe->getComponent();
    uiBaseDoc_c* parent = doc()->getParentDoc();
    ASSERT_NE(parent, nullptr);
    for (bool withParent : {false, true}) {
        SCOPED_TRACE(withParent);
        comp->setLightWeight(1);
        doc()->setParentDoc(withParent ? parent : nullptr);
        doc()->resolveLightweightComp(pipe);
        EXPECT_EQ(comp->isLightWeightComponent(1), withParent ? 0 : 1);
    }
}

// A finished change-route edit takes in the property edits made during it
// (their marks cleared) and then runs the edit the route's feature held
// back, on properties brought up to date; without one nothing more runs.
TEST_F(editFinishTest, AFinishedEditClearsPropertyMarksAndRunsTheFeaturesHeldBackEdit) {
    for (bool held : {false, true}) {
        SCOPED_TRACE(held);
        sketch()->update();
        polyline({{0, 0, 0}, {1, 0, 0}});
        moPropertySketchMap_c* map = route()->getPropertySketchMap();
        lineProperty(0, 3, kOD, kBend);
        ASSERT_GT(map->propChangeUpdatePending(), 0);
        auto* feature = mo3DProfileFeature_c::cast(sketch());
        ASSERT_NE(feature, nullptr);
        int ran = 0, updatesSeen = 0;
        if (held)
            feature->setPendingEdit([&] {
                ++ran;
                updatesSeen = map->updateCount();
            });
        ASSERT_EQ(top()->iDoEditSketch(top()->getModel()->getComponents()[0], sketch(), 0, 0), 1);
        const int updates = map->updateCount();
        doc()->onFinishRouteChanges();
        EXPECT_EQ(map->propChangeUpdatePending(), 0);
        EXPECT_EQ(ran, held ? 1 : 0);
        EXPECT_FALSE(feature->hasPendingEdit());
        // The map was brought up to date once more just before the held
        // edit ran.
        if (held) { EXPECT_GT(updatesSeen, updates); }
    }
}
