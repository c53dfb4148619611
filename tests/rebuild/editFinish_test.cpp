// Opening and closing a route edit around the rebuild.
#include "app/CAmApp.h"
#include "app/uiEnvironment.h"
#include "log/hostLog.h"
#include "model/mo3DProfileFeature.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "rebuild/rebuildFixture.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFlattenedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgSketch.h"
#include "ui/skUndoObject.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiDocDrawMan.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"

#include <functional>
#include <memory>
#include <string>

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

// A flattened route's sketch edited in an assembly's context is not taken
// over: 10146, and the route stays as it was. The route's 3D sketch in that
// edit is no hindrance to the flattened route.
TEST_F(editFinishTest, AFlattenedRouteWhoseSketchIsEditedInContextIsRefused) {
    moComponent_c* comp = top()->getModel()->getComponents()[0];
    struct case_s {
        const char* what;
        bool flatInEdit;
        int refused;
    } const cases[] = {{"the flat sketch in edit", true, 1}, {"the 3D route sketch in edit", false, 0}};
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.what);
        moFlattenedRoute_c flat(route());
        flat.setFlatSketch(new sgSketch());
        top()->setEditTarget(comp);
        ASSERT_EQ(top()->iDoEditSketch(comp, c.flatInEdit ? flat.getFlatSketch() : sketch(), 1, 0), 1);
        const int before = logCount("message box 10146 style 0x10");
        uiRouteFab_c active(&flat, comp, 0);
        EXPECT_EQ(logCount("message box 10146 style 0x10") - before, c.refused);
        uiRouteAppCtrl_c* ctrl = top()->getActiveRouteApp();
        ASSERT_NE(ctrl, nullptr);
        EXPECT_EQ(ctrl->isAmFlattening(), 1 - c.refused);
        ctrl->setAmFlattening(0);
        top()->setSketchInProgress(nullptr);
        top()->setEditTarget(nullptr);
    }
}

// A flattened route made active without the component that holds it is
// refused with 12704: the route becomes the active one, but no flattening
// starts and no sketch is opened.
TEST_F(editFinishTest, AFlattenedRouteWithoutItsComponentIsRefused) {
    moFlattenedRoute_c flat(route());
    flat.setFlatSketch(new sgSketch());
    top()->setSketchInProgress(nullptr);
    uiRouteFab_c active(&flat, nullptr, 1);
    EXPECT_EQ(logCount("message box 12704 style 0x10"), 1);
    uiRouteAppCtrl_c* ctrl = top()->getActiveRouteApp();
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(ctrl->getActiveRoute(), &active);
    EXPECT_EQ(ctrl->isAmFlattening(), 0);
    EXPECT_EQ(top()->getSketchInProgress(), nullptr);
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
    const int models = uiDocDrawMan_c::of(top())->graphicsModelUpdates(), flushes = QmlGrModelRefreshCount(top());
    doc()->onFinishRouteChanges();
    EXPECT_EQ(route()->getPipes().size(), 2u);
    EXPECT_GT(logCount("document configured"), configured);
    EXPECT_GT(logCount("edit rebuild"), editRebuilds);
    EXPECT_GT(uiDocDrawMan_c::of(top())->viewRedraws(), redraws);
    // The session's graphics of the top model are made again and flushed.
    EXPECT_EQ(uiDocDrawMan_c::of(top())->graphicsModelUpdates(), models + 1);
    EXPECT_EQ(uiDocDrawMan_c::of(top())->lastGraphicsModel(), top()->getModel());
    EXPECT_EQ(QmlGrModelRefreshCount(top()), flushes + 1);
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

// Each finished change-route edit lowers the host's count (preference 224)
// by two while it is above one.
TEST_F(editFinishTest, AFinishedEditLowersTheChangeRouteCountByTwoWhileAboveOne) {
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    moComponent_c* comp = top()->getModel()->getComponents()[0];
    struct case_s {
        int before, after;
    } const cases[] = {{3, 1}, {1, 1}, {0, 0}, {2, 0}, {6, 4}};
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.before);
        uiEnvironment_c::get()->setBOOL(prefChangeRouteCount, c.before);
        ASSERT_EQ(top()->iDoEditSketch(comp, sketch(), 0, 0), 1);
        doc()->onFinishRouteChanges();
        EXPECT_EQ(uiEnvironment_c::get()->getBOOL(prefChangeRouteCount), c.after);
    }
    uiEnvironment_c::get()->setBOOL(prefChangeRouteCount, 0);
}

// A route held by a sub-assembly open in its own document: the finished
// edit rebuilds the top document and the sub-assembly's, and configures
// the sub-assembly's after its rebuild.
TEST_F(editFinishTest, AFinishedEditRebuildsAndConfiguresTheParentWhenItIsNotTheTop) {
    writeAssembly(L"C:\\plant\\unit.qmlasm", {});
    uiModelDoc_c* unit = open(L"C:\\plant\\unit.qmlasm");
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(unit->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c)));
    uiAssemblyDoc_c::getOrSetTop(nullptr, top(), 0);
    uiRouteFab_c inUnit(route(), unit);
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    ASSERT_EQ(top()->iDoEditSketch(top()->getModel()->getComponents()[0], sketch(), 0, 0), 1);
    const std::string topTitle = toUtf8(top()->GetTitle().str()), unitTitle = toUtf8(unit->GetTitle().str());
    ASSERT_NE(topTitle, unitTitle);
    auto* unitDoc = static_cast<uiAssemblyDoc_c*>(unit);
    moModel_c* unitModel = unitDoc->getModel();
    unitModel->configurationMgr()->setNeedsRebuildAll(unitModel, 1, 0, 0);
    const int unitMarks = unitModel->nodeMarks();
    const int from = static_cast<int>(log().lines().size());
    inUnit.onFinishRouteChanges();
    const int topRebuild = log().find("edit rebuild " + topTitle, from),
              unitRebuild = log().find("edit rebuild " + unitTitle, from);
    ASSERT_GE(topRebuild, 0);
    EXPECT_GT(unitRebuild, topRebuild);
    EXPECT_GT(log().find("document configured " + unitTitle, unitRebuild), unitRebuild);
    // The sub-assembly's model was marked for the update and built again.
    EXPECT_EQ(unitModel->nodeMarks(), unitMarks + 1);
    EXPECT_EQ(std::vector<int>(unitModel->lastNodeMark(), unitModel->lastNodeMark() + 3), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(unitModel->configurationMgr()->needsRebuildAll(), 0);
    EXPECT_EQ(top()->getSketchInProgress(), nullptr);
}

// The route held by the top document itself: the top is rebuilt for the
// edit, then again as the route's holder, and configured after that.
TEST_F(editFinishTest, AFinishedEditConfiguresTheTopAfterItsRebuildWhenItHoldsTheRoute) {
    ASSERT_EQ(doc()->getParentDoc(), top());
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    ASSERT_EQ(top()->iDoEditSketch(top()->getModel()->getComponents()[0], sketch(), 0, 0), 1);
    const std::string title = toUtf8(top()->GetTitle().str());
    const int from = static_cast<int>(log().lines().size());
    doc()->onFinishRouteChanges();
    const int first = log().find("edit rebuild " + title, from);
    ASSERT_GE(first, 0);
    const int second = log().find("edit rebuild " + title, first + 1);
    ASSERT_GT(second, first);
    EXPECT_GT(log().find("document configured " + title, second), second);
    EXPECT_EQ(top()->getSketchInProgress(), nullptr);
}

// The route sub-assembly edited in place in the top document: the edit
// rebuild that ends the change marks it, and the top model that holds it,
// for the update and builds their configurations again.
TEST_F(editFinishTest, AFinishedEditRebuildsTheRouteAssemblyEditedInPlace) {
    moComponent_c* routeComp = top()->getModel()->getComponents()[0];
    moModel_c* routeAsm = routeComp->getModel(0);
    ASSERT_NE(routeAsm, nullptr);
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    top()->setEditTarget(routeComp);
    ASSERT_EQ(top()->iDoEditSketch(routeComp, sketch(), 0, 0), 1);
    routeAsm->configurationMgr()->setNeedsRebuildAll(routeAsm, 1, 0, 0);
    const int marks = routeAsm->nodeMarks();
    doc()->onFinishRouteChanges();
    // Once for the edit and once as the top holds the route.
    EXPECT_EQ(routeAsm->nodeMarks(), marks + 2);
    EXPECT_EQ(std::vector<int>(routeAsm->lastNodeMark(), routeAsm->lastNodeMark() + 3), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(routeAsm->configurationMgr()->needsRebuildAll(), 0);
    EXPECT_EQ(std::vector<int>(top()->getModel()->lastNodeMark(), top()->getModel()->lastNodeMark() + 3),
              (std::vector<int>{1, 0, 0}));
    top()->setEditTarget(nullptr);
}

// The change the edit made (an auto-route, one undo step) is what the
// rebuild makes parts of: finishing takes that step off the list without
// undoing it, so the lines stay under their pipes.
TEST_F(editFinishTest, AFinishedEditKeepsWhatTheEditDrew) {
    moComponent_c* comp = top()->getModel()->getComponents()[0];
    ASSERT_EQ(top()->iDoEditSketch(comp, sketch(), 0, 0), 1);
    uiUndoStack_c* undo = top()->getUndoStack();
    const int steps = undo->size();
    undo->push(new skUndoObject(top(), sketch(), CString(L"auto-route"), 0, nullptr, 0));
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    doc()->onFinishRouteChanges();
    EXPECT_EQ(undo->size(), steps);
    EXPECT_TRUE(logged("undo discarded auto-route"));
    ASSERT_EQ(route()->getPipes().size(), 2u);
    for (moFabRoutePipeRef_c* p : route()->getPipes()) EXPECT_TRUE(p->getLineHandle()->isValid());
}

// With another plant in front, what the route document does for its edit
// happens in the route's own plant, as its rebuild does: the finish
// rebuilds and ends the plant's sketch edit, a custom pipe configuration
// clears the plant's selection, a flattened route made active becomes the
// plant's active route and opens its sketch there. The plant in front is
// left as it was, and stays in front.
TEST_F(editFinishTest, TheRouteIsEditedInItsOwnPlantWhateverPlantIsInFront) {
    writeAssembly(L"C:\\plant\\other.qmlasm", {});
    uiModelDoc_c* opened = open(L"C:\\plant\\other.qmlasm");
    ASSERT_TRUE(opened && opened->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c)));
    auto* other = static_cast<uiAssemblyDoc_c*>(opened);
    moComponent_c* comp = top()->getModel()->getComponents()[0];
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    rebuild();
    ASSERT_EQ(route()->getPipes().size(), 2u);
    const std::string mine = toUtf8(top()->GetTitle().str()), theirs = toUtf8(other->GetTitle().str());
    moFlattenedRoute_c flat(route());
    flat.setFlatSketch(new sgSketch());
    std::unique_ptr<uiRouteFab_c> active;
    struct case_s {
        const char* what;
        std::function<void()> act;
        std::function<void()> check;
    };
    const case_s cases[] = {
        {"finished edit",
         [&] {
             ASSERT_EQ(top()->iDoEditSketch(comp, sketch(), 0, 0), 1);
             doc()->onFinishRouteChanges();
         },
         [&] {
             EXPECT_EQ(logCount("routing event 59460"), 1);
             EXPECT_EQ(route()->getPipes().size(), 2u);
             EXPECT_TRUE(logged("edit rebuild " + mine));
             EXPECT_TRUE(logged("document configured " + mine));
             EXPECT_EQ(top()->getSketchInProgress(), nullptr);
         }},
        {"custom pipe configuration",
         [&] {
             top()->getSelectionMan()->submit(new uoSelectedObj_c(uoSelType_component), 1, 0);
             other->getSelectionMan()->submit(new uoSelectedObj_c(uoSelType_component), 1, 0);
             doc()->useCustomPipeConfig(route()->getPipes().front()->getComponent(), 1);
         },
         [&] {
             EXPECT_EQ(logCount("routing event 59460"), 1);
             EXPECT_TRUE(top()->getSelectionMan()->items().empty());
             EXPECT_FALSE(other->getSelectionMan()->items().empty());
             other->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
         }},
        {"flattened route made active", [&] { active = std::make_unique<uiRouteFab_c>(&flat, comp, 1); },
         [&] {
             ASSERT_NE(top()->getActiveRouteApp(), nullptr);
             EXPECT_EQ(top()->getActiveRouteApp()->getActiveRoute(), active.get());
             EXPECT_EQ(top()->getActiveRouteApp()->isAmFlattening(), 1);
             ASSERT_NE(top()->getSketchInProgress(), nullptr);
             EXPECT_EQ(top()->getSketchInProgress()->getSketch(), flat.getFlatSketch());
             if (uiRouteAppCtrl_c* theirCtrl = other->getActiveRouteApp()) {
                 EXPECT_EQ(theirCtrl->getActiveRoute(), nullptr);
                 EXPECT_EQ(theirCtrl->isAmFlattening(), 0);
             }
             top()->getActiveRouteApp()->setAmFlattening(0);
             top()->setSketchInProgress(nullptr);
         }},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.what);
        uiAssemblyDoc_c::getOrSetTop(nullptr, other, 0);
        hostLog_c::get().clear();
        c.act();
        c.check();
        EXPECT_FALSE(logged("edit rebuild " + theirs));
        EXPECT_FALSE(logged("document configured " + theirs));
        EXPECT_EQ(other->getSketchInProgress(), nullptr);
        EXPECT_EQ(uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0), other);
    }
}
