#include "app/CAmApp.h"
#include "app/suEventLog.h"
#include "app/suIncrementalTimerHelper.h"
#include "app/uiEnvironment.h"
#include "editing/uoRouteFixedLengthManipulator.h"
#include "geom/mgXform.h"
#include "gfx/moSolidSegmentInfo.h"
#include "log/hostLog.h"
#include "model/mo3DProfileFeature.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "model/moRouteAssemblySketch.h"
#include "rebuild/rebuildFixture.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/routeMessageIds.h"
#include "routing/PnIDData.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moJunction.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtFixedLengthData.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiBaseCommand.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiDocDrawMan.h"
#include "ui/uiModelDoc.h"
#include "ui/uiNotifyObject.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiWhatsWrongBaseDlg.h"
#include "ui/uoSelectedObj.h"
#include "win/files.h"

#include <algorithm>
#include <cmath>

namespace {
class pipelineTest : public rebuildFixture {};

// Where a connection point of a component sits in the route assembly.
mgPoint_c portOf(const moComponent_c* c, int i) {
    return c->getTransform().transform(c->getModel(0)->getConnectionPoints()[i]->getPoint());
}
}  // namespace

TEST_F(pipelineTest, GuardsEndTheRebuildWithoutEffect) {
    // No route model: 0 and nothing logged.
    uiRouteFab_c empty;
    size_t before = log().lines().size();
    EXPECT_EQ(empty.updateFabRoute(), 0);
    EXPECT_EQ(log().lines().size(), before);
    // No property map: 1 and nothing done.
    route()->setPropertySketchMap(nullptr);
    EXPECT_EQ(rebuild(), 1);
    EXPECT_FALSE(logged("routing event 59460"));
}

// The rebuild and its elbow, pipe and tube steps each count a call in the
// host's timer table, also when their mode leaves them nothing to do and when
// the rebuild is refused as a re-entry; a route without property map is not
// timed.
TEST_F(pipelineTest, TheRebuildAndItsStepsAreCountedInTheHostsTimerTable) {
    const std::string rebuildTimer = "RT_uiRouteFab_c::updateFabRoute()";
    const std::string steps[] = {
        "RT_uiRouteFab_c::updateInLineFittingsAndConnectors()", "RT_uiRouteFab_c::updateAndCreateNewElbows()",
        "RT_uiRouteFab_c::updateAndCreateNewPipes()", "RT_uiRouteFab_c::updateAndCreateNewTubes()"};
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
    suIncrementalTimerHelper_c::reset();
    struct case_s {
        int mode;
        long rebuilds, stepCalls;
    } const cases[] = {{0, 1, 1}, {1, 2, 2}, {3, 3, 3}};
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.mode);
        doc()->setUpdateModeOfRebuild(c.mode);
        EXPECT_EQ(rebuild(), 1);
        EXPECT_EQ(suIncrementalTimerHelper_c::callCount(rebuildTimer), c.rebuilds);
        for (const std::string& step : steps) EXPECT_EQ(suIncrementalTimerHelper_c::callCount(step), c.stepCalls);
    }
    EXPECT_GE(suIncrementalTimerHelper_c::seconds(rebuildTimer), suIncrementalTimerHelper_c::seconds(steps[2]));
    // A refused re-entry is timed on its own; its steps are not run.
    struct reentry_s : uiRouteFab_c {
        using uiRouteFab_c::uiRouteFab_c;
        void removeFilteredConnectionsDlgAndGuidelines() override { updateFabRoute(); }
    } twice(route(), top());
    route()->setSketchEditFlag(1);
    twice.updateFabRoute();
    EXPECT_EQ(suIncrementalTimerHelper_c::callCount(rebuildTimer), 5);
    EXPECT_EQ(suIncrementalTimerHelper_c::callCount(steps[0]), 4);
    route()->setPropertySketchMap(nullptr);
    EXPECT_EQ(rebuild(), 1);
    EXPECT_EQ(suIncrementalTimerHelper_c::callCount(rebuildTimer), 5);
}

// The rebuild works in the plant that holds its route, whichever plant is
// in front: that plant is configured and its tree rebuilt, the other is
// left alone. Each rebuild tells the route sub-assembly it is done. Its
// steps too: a pipe it inserts marks the own plant's active configuration
// for a rebuild, aborts no command of the other plant, and its part file
// goes to the own plant's folder, not where the other plant (in front,
// editing a virtual component) would put it.
TEST_F(pipelineTest, TheRebuildWorksInItsOwnPlantNotTheOneInFront) {
    // Brought to the front once its configurations are set.
    uiAssemblyDoc_c* other = openAnotherPlant(false);
    ASSERT_NE(other, nullptr);
    moConfigurationMgr_c* ownConfigs = top()->getModel()->configurationMgr();
    moConfigurationMgr_c* theirConfigs = other->getModel()->configurationMgr();
    ASSERT_TRUE(ownConfigs && theirConfigs);
    ASSERT_TRUE(ownConfigs->addConfiguration(CString(L"OwnDefault")));
    ASSERT_TRUE(theirConfigs->addConfiguration(CString(L"TheirDefault")));
    ASSERT_EQ(theirConfigs->getActiveIndex(), 0);
    other->getModel()->setVirtualComp(1);
    am_GetApp()->setCurrentWorkingDirectory(CString(L"C:\\elsewhere"));
    CreateDirectoryW(L"C:\\elsewhere");
    uiAssemblyDoc_c::getOrSetTop(nullptr, other, 0);
    struct theirCommand_s : uiBaseCommand_c {
        using uiBaseCommand_c::uiBaseCommand_c;
        bool* aborted;
        void iAbort() override { *aborted = true; }
    };
    bool theirCommandAborted = false;
    auto* theirCommand = new theirCommand_s(other);
    theirCommand->aborted = &theirCommandAborted;
    ASSERT_EQ(theirCommand->run(), 1);
    moRouteAssembly_c* routeAsm = nullptr;
    for (moComponent_c* c : top()->getModel()->getComponents())
        if (moModel_c* m = c->getModel(0);
            isRouteAssembly(m) && static_cast<moRouteAssembly_c*>(m)->getRoute() == route())
            routeAsm = static_cast<moRouteAssembly_c*>(m);
    ASSERT_NE(routeAsm, nullptr);
    const int finished = routeAsm->routeRebuildsFinished();
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
    hostLog_c::get().clear();
    EXPECT_EQ(rebuild(), 1);
    EXPECT_EQ(route()->getPipes().size(), 2u);
    const std::string mine = toUtf8(top()->GetTitle().str()), theirs = toUtf8(other->GetTitle().str());
    EXPECT_TRUE(logged("document configured " + mine));
    EXPECT_TRUE(logged("feature tree rebuilt " + mine));
    EXPECT_FALSE(logged("document configured " + theirs));
    EXPECT_FALSE(logged("feature tree rebuilt " + theirs));
    EXPECT_EQ(routeAsm->routeRebuildsFinished(), finished + 1);
    EXPECT_EQ(uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0), other) << "the plant in front stays in front";
    EXPECT_TRUE(logged("configuration OwnDefault build state 1"));
    EXPECT_FALSE(logged("configuration TheirDefault build state 1"));
    EXPECT_FALSE(theirCommandAborted);
    EXPECT_EQ(partFiles().size(), 2u);
    EXPECT_TRUE(partFiles(L"C:\\elsewhere").empty());
    if (!theirCommandAborted) theirCommand->abort();
}

TEST_F(pipelineTest, LRouteGetsTwoPipesAndOneElbowThatMeetEndToEnd) {
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
    EXPECT_EQ(rebuild(), 1);
    EXPECT_TRUE(logged("routing event 59460"));
    auto elbows = components(L"90 degree long radius elbow NPS 2 BW");
    ASSERT_EQ(elbows.size(), 1u);
    ASSERT_EQ(route()->getPipes().size(), 2u);
    for (moFabRoutePipeRef_c* p : route()->getPipes()) {
        sgLineHandle* line = p->getLineHandle();
        EXPECT_NEAR(p->getLength(), line->getLength(), 1e-12);
        // The pipe's length is the corner-to-corner run less what the elbow takes.
        EXPECT_NEAR(p->getLength() + kBend, line->getStartPoint().x() == 0 ? 1.0 : 0.5, 1e-9);
    }
    // The elbow's ports lie where the pipes end.
    mgPoint_c a = portOf(elbows[0], 0), b = portOf(elbows[0], 1);
    EXPECT_NEAR((a - mgPoint_c(1 - kBend, 0, 0)).length(), 0, 1e-9);
    EXPECT_NEAR((b - mgPoint_c(1, kBend, 0)).length(), 0, 1e-9);
    EXPECT_EQ(partFiles(), (std::vector<std::wstring>{L"2inSch40-route1.qmlprt", L"2inSch40_1-route1.qmlprt"}));
    // The rebuild gives the assembly its route connectors property; a route
    // without connector properties adds no electrical ones.
    CString value;
    EXPECT_TRUE(top()->getModel()->getCustomProperty(CString(L"Route Connectors"), &value));
    EXPECT_FALSE(top()->getModel()->getCustomProperty(CString(L"Route Electrical Connectors"), &value));
}

TEST_F(pipelineTest, AnEditRemovesExactlyTheStaleParts) {
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}, {2, 0.5, 0}});
    rebuild();
    ASSERT_EQ(route()->getPipes().size(), 3u);
    ASSERT_EQ(components(L"90 degree").size(), 2u);
    // The last point moved along its line: that pipe is brought to its new
    // length, nothing is made or deleted.
    sgLineHandle last(sketch(), 2);
    sgPointHandle end = last.getEndPointHandle();
    end.set(mgPoint_c(2.5, 0.5, 0));
    int added = logCount("component added"), deleted = logCount("component deleted");
    rebuild();
    EXPECT_EQ(logCount("component added"), added);
    EXPECT_EQ(logCount("component deleted"), deleted);
    EXPECT_NEAR(route()->getPipe(&last)->getLength(), 1.5 - kBend, 1e-9);
    // The middle line deleted: its pipe goes, and with it nothing else.
    sgLineHandle middle(sketch(), 1);
    moComponent_c* middlePipe = route()->getPipe(&middle)->getComponent();
    std::wstring name = middlePipe->name().str();
    middle.doDelete();
    // While a fitting is dropped (update mode 1) pipes are left alone.
    doc()->setUpdateModeOfRebuild(1);
    rebuild();
    EXPECT_EQ(logCount("component deleted"), deleted);
    doc()->setUpdateModeOfRebuild(0);
    rebuild();
    EXPECT_EQ(logCount("component deleted"), deleted + 1);
    EXPECT_TRUE(logged("component deleted " + toUtf8(name)));
    EXPECT_EQ(route()->getPipes().size(), 2u);
    EXPECT_EQ(components(L"90 degree").size(), 2u);
}

TEST_F(pipelineTest, TheUpdateModeGatesElbowsAndPipes) {
    struct case_s {
        int mode;
        size_t elbows, pipes;
    } cases[] = {{1, 0, 0}, {3, 0, 0}, {2, 0, 2}, {0, 1, 2}};
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
    for (const case_s& c : cases) {
        doc()->setUpdateModeOfRebuild(c.mode);
        EXPECT_EQ(rebuild(), 1);
        EXPECT_EQ(components(L"90 degree").size(), c.elbows) << c.mode;
        EXPECT_EQ(route()->getPipes().size(), c.pipes) << c.mode;
    }
}

TEST_F(pipelineTest, ARebuildDuringARebuildIsRefused) {
    polyline({{0, 0, 0}, {1, 0, 0}});
    struct reentry_s : uiRouteFab_c {
        using uiRouteFab_c::uiRouteFab_c;
        int inner = -1;
        void removeFilteredConnectionsDlgAndGuidelines() override { inner = updateFabRoute(); }
    } twice(route(), top());
    route()->setSketchEditFlag(1);
    const size_t events = suEventLog_c::ofApp()->entries().size();
    EXPECT_EQ(twice.updateFabRoute(), 1);
    EXPECT_EQ(twice.inner, 0);
    EXPECT_EQ(logCount("routing event 59460"), 1);
    // The refused rebuild logs no command event.
    ASSERT_EQ(suEventLog_c::ofApp()->entries().size(), events + 1);
    EXPECT_EQ(suEventLog_c::ofApp()->entries().back().value, kEventRouteRebuild);
    EXPECT_EQ(suEventLog_c::ofApp()->entries().back().type, 0);
    EXPECT_EQ(route()->getPipes().size(), 1u);
}

TEST_F(pipelineTest, TheRebuildBringsTheTopDocumentUpToDate) {
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
    uiEnvironment_c::get()->setBOOL(prefRouteRebuilt, 0);
    top()->getSelectionMan()->submit(new uoSelectedObj_c(uoSelType_component), 1, 0);
    EXPECT_TRUE(uiBrowserMgr_c::treeOf(top()).empty());
    const int configured = logCount("document configured"), trees = logCount("feature tree rebuilt");
    EXPECT_EQ(rebuild(), 1);
    // Parts were made: the top document is configured once and its tree
    // lists the route.
    EXPECT_EQ(logCount("document configured"), configured + 1);
    EXPECT_EQ(logCount("feature tree rebuilt"), trees + 1);
    const std::vector<std::wstring> tree = uiBrowserMgr_c::treeOf(top());
    EXPECT_NE(std::find(tree.begin(), tree.end(), L"Route1"), tree.end());
    EXPECT_TRUE(top()->getSelectionMan()->items().empty());
    EXPECT_EQ(uiEnvironment_c::get()->getBOOL(prefRouteRebuilt), 1);
    // Nothing changed: no configuring and no new tree.
    rebuild();
    EXPECT_EQ(logCount("document configured"), configured + 1);
    EXPECT_EQ(logCount("feature tree rebuilt"), trees + 1);
}

TEST_F(pipelineTest, PendingNotificationsAreProcessedByAFullRebuildOnly) {
    struct case_s {
        int mode;
        const char* logged;
        bool otherStillPending;
    } const cases[] = {
        {0, "notifications processed 1 3 10", false},
        {1, "notifications handled 1 10", true},
        {2, "notifications handled 1 10", true},
        {3, "notifications handled 1 10", true},
    };
    polyline({{0, 0, 0}, {1, 0, 0}});
    // The route's parts made first: the rebuilds below change nothing, so
    // the top document is configured only through its notifications.
    rebuild();
    uiNotifyObject_c* n = top()->getNotificationObject();
    const std::string title = toUtf8(top()->GetTitle().str());
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.mode);
        n->processPending();
        hostLog_c::get().clear();
        for (int bit : {1, 3, 10}) n->raise(bit);
        doc()->setUpdateModeOfRebuild(c.mode);
        rebuild();
        EXPECT_TRUE(logged(c.logged));
        EXPECT_FALSE(n->isPending(1) || n->isPending(10));
        EXPECT_EQ(n->isPending(3) == 1, c.otherStillPending);
        // Processed, the waiting rebuild has the document configured and the
        // dropped file shows in the feature tree; marked handled, neither
        // happens.
        EXPECT_EQ(logCount("document configured " + title), c.otherStillPending ? 0 : 1);
        EXPECT_EQ(logCount("feature tree rebuilt " + title), c.otherStillPending ? 0 : 1);
    }
    // Neither bit pending: the others wait, whatever the mode.
    doc()->setUpdateModeOfRebuild(0);
    n->processPending();
    n->raise(3);
    rebuild();
    EXPECT_TRUE(n->isPending(3));
}

TEST_F(pipelineTest, TheViewAStepMovedIsPutBack) {
    polyline({{0, 0, 0}, {1, 0, 0}});
    route()->setRouteType(moRouteElectrical);
    // A step that zooms the view (here the wire routing of an electrical
    // route).
    struct zooming_s : uiRouteFab_c {
        using uiRouteFab_c::uiRouteFab_c;
        int updateWireRouting(int, int, unsigned) override {
            uiDocDrawMan_c::of(getOrSetTop(nullptr, nullptr, 0))->zoomToBox(mgPoint_c(0, 0, 0), mgPoint_c(1, 1, 1));
            return 1;
        }
    } zooming(route(), top());
    uiDocDrawMan_c* view = uiDocDrawMan_c::of(top());
    const mgXform_c before = mgXform_c::translation(mgVector_c(0.5, 0, 0));
    view->setPanZoomXform(before);
    const int restored = logCount("view pan zoom restored");
    EXPECT_EQ(zooming.updateFabRoute(), 1);
    EXPECT_EQ(view->zoomCount(), 1);
    EXPECT_TRUE(view->getPanZoomXform().equals(before));
    EXPECT_EQ(logCount("view pan zoom restored"), restored + 1);
    // No step zoomed: nothing to put back.
    route()->setRouteType(moRoutePiping);
    rebuild();
    EXPECT_EQ(logCount("view pan zoom restored"), restored + 1);
}

TEST_F(pipelineTest, DuringTheStepsTheHostIsHeldAndAfterwardsPutBack) {
    polyline({{0, 0, 0}, {1, 0, 0}});
    route()->setRouteType(moRouteElectrical);
    // What the steps see of the host, taken in a step (the wire routing of an
    // electrical route).
    struct watching_s : uiRouteFab_c {
        using uiRouteFab_c::uiRouteFab_c;
        int updateSwitch = -1, rendering = -1, routeOperation = -1, cursor = -1;
        int updateWireRouting(int, int, unsigned) override {
            cursor = am_GetApp()->waitCursorDepth();
            updateSwitch = uiEnvironment_c::get()->getUpdateSwitch();
            rendering = uiDocDrawMan_c::isRenderingSuspended();
            routeOperation = am_GetApp()->m_routeOperation;
            return 1;
        }
    } watching(route(), top());
    for (int saved : {0, 1}) {
        SCOPED_TRACE(saved);
        uiEnvironment_c::get()->setUpdateSwitch(saved);
        EXPECT_EQ(watching.updateFabRoute(), 1);
        EXPECT_EQ(watching.updateSwitch, 1);
        EXPECT_EQ(watching.rendering, 1);
        EXPECT_EQ(watching.routeOperation, 1);
        EXPECT_EQ(watching.cursor, 1);
        EXPECT_EQ(am_GetApp()->waitCursorDepth(), 0);
        EXPECT_EQ(uiEnvironment_c::get()->getUpdateSwitch(), saved);
        EXPECT_EQ(uiDocDrawMan_c::isRenderingSuspended(), 0);
        EXPECT_EQ(am_GetApp()->m_routeOperation, 0);
    }
    // A refused rebuild (no parent, and none through the route's context)
    // puts the host back as well.
    uiRouteFab_c orphan(route(), nullptr);
    orphan.setMoFabricatedRoute(route());
    route()->setModelContext(nullptr);
    uiEnvironment_c::get()->setUpdateSwitch(0);
    EXPECT_EQ(orphan.updateFabRoute(), 0);
    EXPECT_EQ(am_GetApp()->waitCursorDepth(), 0);
    EXPECT_EQ(uiEnvironment_c::get()->getUpdateSwitch(), 0);
    EXPECT_EQ(uiDocDrawMan_c::isRenderingSuspended(), 0);
}

TEST_F(pipelineTest, ADocumentWithoutParentTakesTheRouteModelsContext) {
    polyline({{0, 0, 0}, {1, 0, 0}});
    uiRouteFab_c orphan(route(), nullptr);
    orphan.setMoFabricatedRoute(route());
    // The host gave the opened route its assembly as context: without it
    // the document finds no parent.
    route()->setModelContext(nullptr);
    EXPECT_EQ(orphan.updateFabRoute(), 0);
    EXPECT_TRUE(route()->getPipes().empty());
    route()->setModelContext(top());
    EXPECT_EQ(orphan.updateFabRoute(), 1);
    EXPECT_EQ(orphan.getParentDoc(), top());
    EXPECT_EQ(route()->getPipes().size(), 1u);
}

TEST_F(pipelineTest, TheRebuildLeavesNoStaleHelpersListsOrRequests) {
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
    uiDocDrawMan_c* view = uiDocDrawMan_c::of(top());
    view->addSplineUserObject();
    view->addSplineUserObject();
    route()->addConnectionForFittingRotation(0, 1);
    route()->requestRebuild(0, 0);
    EXPECT_EQ(route()->needsRegeneration(1), 1);
    const int redraws = view->viewRedraws();
    EXPECT_EQ(rebuild(), 1);
    EXPECT_EQ(view->splineUserObjectCount(), 0);
    EXPECT_TRUE(route()->getConnectioListForFittingMovement().empty());
    EXPECT_EQ(route()->regenerations(), 1);
    EXPECT_EQ(route()->needsRegeneration(1), 0);
    EXPECT_NE(route()->getUpdateStamp(), 0u);
    // Parts were made: the views are drawn again, once.
    EXPECT_EQ(view->viewRedraws(), redraws + 1);
    // Nothing asked and nothing changed: no regeneration and no redraw.
    EXPECT_EQ(rebuild(), 1);
    EXPECT_EQ(route()->regenerations(), 1);
    EXPECT_EQ(view->viewRedraws(), redraws + 1);
    // A refused re-entry still resets the helper.
    struct reentry_s : uiRouteFab_c {
        using uiRouteFab_c::uiRouteFab_c;
        void removeFilteredConnectionsDlgAndGuidelines() override {
            uiDocDrawMan_c::of(getOrSetTop(nullptr, nullptr, 0))->addSplineUserObject();
            updateFabRoute();
        }
    } twice(route(), top());
    twice.setMoFabricatedRoute(route());
    route()->setSketchEditFlag(1);
    twice.updateFabRoute();
    EXPECT_EQ(view->splineUserObjectCount(), 0);
}

TEST_F(pipelineTest, TheWhatsWrongListFollowsARebuildWithoutUpdateError) {
    polyline({{0, 0, 0}, {1, 0, 0}});
    struct case_s {
        bool open;
        int updateError;
        int refreshes;
    } const cases[] = {{false, 0, 0}, {true, 1, 0}, {true, 0, 1}};
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.refreshes);
        uiWhatsWrongBaseDlg_c::close();
        if (c.open) uiWhatsWrongBaseDlg_c::open(top());
        route()->setUpdateError(c.updateError);
        rebuild();
        uiWhatsWrongBaseDlg_c* dlg = uiWhatsWrongBaseDlg_c::findOn(top());
        EXPECT_EQ(dlg ? dlg->refreshes() : 0, c.refreshes);
    }
    uiWhatsWrongBaseDlg_c::close();
}

// After its steps the rebuild leaves the fittings of a route made from a
// standard cable out of the bill of materials, and takes away the
// fixed-length callouts the edit showed.
TEST_F(pipelineTest, TheRebuildLeavesStandardCableFittingsOutOfTheBOMAndRemovesFixedLengthCallouts) {
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
    ASSERT_EQ(rebuild(), 1);
    ASSERT_EQ(components(L"90 degree").size(), 1u);
    moComponent_c* elbow = components(L"90 degree").front();
    moConfigurationMgr_c* configs = elbow->parent()->configurationMgr();
    configs->addConfiguration(L"Default");
    ASSERT_GE(configs->getActiveIndex(), 0);
    EXPECT_EQ(configs->isExcludedFromBOM(configs->getActiveIndex(), elbow->name()), 0);

    uiEnvironment_c::get()->setBOOL(prefFixedLengthManipulators, 1);
    // The first line's segment held at a fixed length.
    moPropertySketchMap_c* map = route()->getPropertySketchMap();
    sgLineHandle line = sketch()->lineBegin();
    auto* held = new moBaseRouteProperty_c(*map->getDefaultProperty());
    map->setProperty(line, held);
    held->setRouteSegmentId(map->getSegmentID(&line));
    auto* record = new rtFixedLengthData_c(2.5, 1, 1);
    record->addSegmentId(held->routeSegmentId());
    route()->addFixedLengthData(record);
    auto fixedLengthCallouts = [&] {
        int count = 0;
        for (uoManipulator_c* m : top()->getSelectionMan()->manipulators())
            count += m->getManipulatorType() == uoManipulatorFixedLength;
        return count;
    };
    ASSERT_EQ(doc()->createFixedLengthManipulators(nullptr), 1);
    ASSERT_GT(fixedLengthCallouts(), 0);

    route()->setStandardCableData(L"CAB-4x0.5");
    ASSERT_EQ(rebuild(), 1);
    ASSERT_EQ(components(L"90 degree").size(), 1u);
    elbow = components(L"90 degree").front();
    EXPECT_EQ(configs->isExcludedFromBOM(configs->getActiveIndex(), elbow->name()), 1);
    EXPECT_EQ(fixedLengthCallouts(), 0);
}

TEST_F(pipelineTest, AnElectricalRouteNotifiesItsParentAndShowsItsSplicesInAFullRebuild) {
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
    route()->setRouteType(moRouteElectrical);
    route()->getPropertySketchMap()->insertPermanentJunction(1, L"S1")->setSplicePoint(true);
    struct case_s {
        int mode, notified;
    } const cases[] = {{2, 0}, {0, 1}};
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.mode);
        const int before = top()->electricalDataUpdates();
        doc()->setUpdateModeOfRebuild(c.mode);
        rebuild();
        EXPECT_EQ(top()->electricalDataUpdates(), before + c.notified);
        // Whatever the mode the splices are shown: green, half the diameter.
        ASSERT_EQ(route()->getSpliceSpheres().size(), 1u);
        EXPECT_EQ(route()->getSpliceSpheres()[0].point, 1);
        EXPECT_NEAR(route()->getSpliceSpheres()[0].radius, kOD / 2, 1e-12);
        EXPECT_EQ(route()->getSpliceSpheres()[0].colour, 0xFF00);
        // The route's feature shows them, holding the only use of them.
        mo3DProfileFeature_c* feature = mo3DProfileFeature_c::cast(route()->getRouteSketch());
        ASSERT_NE(feature, nullptr);
        moSolidSegmentInfo_c* shown = feature->getTempSegmentInfo();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->useCount(), 1);
        EXPECT_NEAR(feature->getTempSegmentRadius(), kOD / 2, 1e-12);
        ASSERT_EQ(shown->getSpheres().size(), 1u);
        EXPECT_EQ(shown->getSpheres()[0].point, 1);
        EXPECT_EQ(shown->getSpheres()[0].colour, 0xFF00u);
        // The route sub-assembly keeps the sketch it shows the route by.
        EXPECT_EQ(moStoredRouteAssemblySketch(routeAssembly()), route()->getRouteSketch());
    }
    EXPECT_TRUE(logged("splice spheres 1 radius 0.03015 colour 0xFF00"));
    // One set of spheres shown at a time: a rebuild's new ones replace them.
    const int live = moSolidSegmentInfo_c::liveCount();
    rebuild();
    EXPECT_EQ(moSolidSegmentInfo_c::liveCount(), live);
}

TEST_F(pipelineTest, AConfigurationListIsMadeFromTheModelsConfigurations) {
    moConfigurationMgr_c* configs = top()->getModel()->configurationMgr();
    ASSERT_NE(configs, nullptr);
    configs->addConfiguration(CString(L"Default"));
    configs->addConfiguration(CString(L"Flat"));
    EXPECT_TRUE(uiBrowserMgr_c::configurationListOf(top()).empty());
    uiBrowserMgr_c::buildConfigurationList(top());
    std::vector<std::wstring> expected;
    std::vector<CString> names;
    configs->getConfigurationsList(0, 0, &names);
    for (const CString& n : names) expected.push_back(n.str());
    EXPECT_EQ(uiBrowserMgr_c::configurationListOf(top()), expected);
    EXPECT_GE(expected.size(), 2u);
}

// A route edited in the context of its assembly: after a rebuild that
// reconfigured the top document, the assembly's active configuration is
// told once that the parts the steps deleted are gone; a rebuild that
// changed nothing, or an assembly without configurations, is not told.
TEST_F(pipelineTest, TheEditedAssemblysConfigurationTakesInTheDeletionsOfAChangingRebuild) {
    moComponent_c* routeComp = uiRouteFab_c::findRouteComponent(route(), nullptr);
    ASSERT_NE(routeComp, nullptr);
    moConfigurationMgr_c* configs = top()->getModel()->configurationMgr();
    ASSERT_NE(configs, nullptr);
    top()->setEditTarget(routeComp);
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
    // Without an active configuration nobody is told.
    ASSERT_EQ(configs->getActiveIndex(), -1);
    rebuild();
    EXPECT_EQ(configs->bulkDeletesFinished(), 0);
    configs->addConfiguration(L"Default");
    sgLineHandle last(sketch(), 1);
    last.getEndPointHandle().set(mgPoint_c(1, 0.8, 0));
    rebuild();
    EXPECT_EQ(configs->bulkDeletesFinished(), 1);
    rebuild();
    EXPECT_EQ(configs->bulkDeletesFinished(), 1);
}

// A rebuild that changed parts configures the top document inside its
// assembly's bracket and leaves the active configuration up to date; the
// route reaches the route assembly's other configurations on every rebuild.
TEST_F(pipelineTest, TheTopAssemblyIsConfiguredInsideItsBracketAndTheRouteReachesOtherConfigurations) {
    moConfigurationMgr_c* topConfigs = top()->getModel()->configurationMgr();
    topConfigs->addConfiguration(L"Default");
    moComponent_c* routeComp = uiRouteFab_c::findRouteComponent(route(), nullptr);
    moConfigurationMgr_c* routeConfigs = routeComp->getModel(0)->configurationMgr();
    routeConfigs->addConfiguration(L"Default");
    routeConfigs->addConfiguration(L"Short");
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
    rebuild();
    EXPECT_EQ(topConfigs->isRebuildBracketOpen(), 0);
    // Once for each part inserted (the parent's configuration takes it in)
    // and once inside the bracket.
    const int updates = topConfigs->activeConfigurationUpdates();
    EXPECT_EQ(updates, logCount("component added") + 1);
    const std::string text = log().text();
    const size_t open = text.find("configuration bracket open"), configured = text.find("document configured"),
                 updated = text.find("active configuration updated Default", configured),
                 closed = text.find("configuration bracket closed");
    ASSERT_NE(closed, std::string::npos);
    EXPECT_LT(open, configured);
    EXPECT_LT(configured, updated);
    EXPECT_LT(updated, closed);
    EXPECT_EQ(routeConfigs->hasFeatureInConfig(routeConfigs->getConfigFromList(L"Short"), routeComp->name()), 1);
    EXPECT_EQ(routeConfigs->hasFeatureInConfig(routeConfigs->getActiveIndex(), routeComp->name()), 0);
    // Nothing changed: no bracket, the active configuration not touched.
    rebuild();
    EXPECT_EQ(topConfigs->activeConfigurationUpdates(), updates);
    EXPECT_EQ(logCount("configuration bracket open"), 1);
}

// Every rebuild that runs its steps marks the top model and the route's
// feature for the host's update and leaves the sketch's solve state in the
// route; a refused one marks nothing.
TEST_F(pipelineTest, TheTopModelAndTheRouteFeatureAreMarkedAndTheRouteKeepsTheSketchsState) {
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
    auto* feature = mo3DProfileFeature_c::cast(sketch());
    ASSERT_NE(feature, nullptr);
    moModel_c* topModel = top()->getModel();
    struct case_s {
        int solveStatus;
        bool refused;
    } const cases[] = {{2, false}, {1, false}, {3, true}};
    int marks = 0;
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.solveStatus);
        sketch()->setSolveStatus(c.solveStatus);
        const int before = route()->getSketchState();
        if (c.refused) doc()->setParentDoc(nullptr), route()->setModelContext(nullptr);
        top()->SetModifiedFlag(0);
        rebuild();
        if (!c.refused) ++marks;
        // The document that holds the route took the feature edit in: it
        // has changes to save.
        EXPECT_EQ(top()->IsModified(), c.refused ? 0 : 1);
        EXPECT_EQ(topModel->nodeMarks(), marks);
        EXPECT_EQ(feature->nodeMarks(), marks);
        EXPECT_EQ(route()->getSketchState(), c.refused ? before : c.solveStatus);
    }
    EXPECT_EQ(std::vector<int>(topModel->lastNodeMark(), topModel->lastNodeMark() + 3), (std::vector<int>{0, 1, 0}));
}

// A full rebuild of a pipe route finds which runs of its P&ID line it now
// joins and has the P&ID pane show the edited assembly again; the other
// modes leave both as they were.
TEST_F(pipelineTest, ThePnIDCompletionFollowsAFullRebuildOnly) {
    const int a = polyline({{0, 0, 0}, {1, 0, 0}});
    // The pump and the tank the line runs between sit at its ends; the
    // valve of the second run is not on the route.
    const CString pump = inLineFitting(a, L"C:\\plant\\pump.qmlprt")->getComponent()->name();
    const CString tank = inLineFitting(a + 1, L"C:\\plant\\tank.qmlprt")->getComponent()->name();
    PnIDData_c pnid;
    pipeLineData_c l;
    l.name = L"L-100";
    l.lines.push_back({pump, CString(), tank, CString()});
    l.lines.push_back({pump, CString(), CString(L"Valve-1"), CString()});
    pnid.pipeLines().push_back(l);
    top()->setPnIDData(&pnid);
    route()->setPnIDPipeLine(l);
    am_GetApp()->createPnIDTab();
    top()->m_editDocument = doc();
    struct case_s {
        int mode;
        int completed, runs, refreshes;
    } const cases[] = {{2, 0, 0, 0}, {0, 1, 2, 1}};
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.mode);
        doc()->setUpdateModeOfRebuild(c.mode);
        rebuild();
        EXPECT_EQ(route()->getPnIDCompletedRuns(), c.completed);
        EXPECT_EQ(route()->getPnIDRuns(), c.runs);
        EXPECT_EQ(am_GetApp()->pnidTabRefreshes(), c.refreshes);
    }
    EXPECT_EQ(am_GetApp()->pnidTabModel(), doc()->getModel());
    top()->m_editDocument = nullptr;
    top()->setPnIDData(nullptr);
    am_GetApp()->destroyPnIDTab();
}

// An electrical route that has not loaded its wire list takes it from its
// routing stream before the steps, and has its component reference data
// built; a piping route does neither.
TEST_F(pipelineTest, AnElectricalRouteReadsItsWireListFromItsStreamBeforeTheSteps) {
    polyline({{0, 0, 0}, {1, 0, 0}});
    moFromToEntry_s wire;
    wire.refName[0] = L"J1";
    wire.cpointName[0] = L"Pin1";
    wire.refName[1] = L"J2";
    wire.cpointName[1] = L"Pin1";
    route()->setRoutingStreamFromTo({wire});
    struct case_s {
        int type;
        size_t wires;
        int compRefData;
    } const cases[] = {{moRoutePiping, 0, 0}, {moRouteElectrical, 1, 1}};
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.type);
        route()->setRouteType(c.type);
        rebuild();
        const std::vector<moFromToEntry_s>* list = route()->getFromToList();
        EXPECT_EQ(list ? list->size() : 0u, c.wires);
        if (list && !list->empty()) { EXPECT_EQ(list->front().refName[1], CString(L"J2")); }
        EXPECT_EQ(route()->hasCompRefData(), c.compRefData);
    }
}
