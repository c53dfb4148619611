#include "app/messageBox.h"
#include "arCommandFixture.h"
#include "routing/moBaseRouteProperty.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelFrame.h"
#include "ui/uiRouteAppCtrl.h"

class apiTest : public arCommandFixture {
protected:
    void SetUp() override {
        arCommandFixture::SetUp();
        openForEdit(moRouteTubing);  // tubing: the command has a flexible generator
        startPort = port(mgPoint_c(0, 0, 0), mgPoint_c(0.3, 0, 0));
        endPort = port(mgPoint_c(1.3, 1, 0), mgPoint_c(1, 1, 0));
    }
    void TearDown() override {
        // A command the hooks started belongs to the host.
        uiCommandManager_c::get().abortAllRunningCommands(nullptr, 0);
        arCommandFixture::TearDown();
    }
    // The splines of the sketch as "start-end" point indexes.
    std::vector<std::string> splines() const {
        std::vector<std::string> v;
        for (sgEntHandle h = sketch()->splineBegin(); h != sketch()->splineEnd(); sketch()->nextHandle(h)) {
            sgSplineHandle s(h);
            v.push_back(std::to_string(s.getStartPointHandle().getIndex()) + "-" +
                        std::to_string(s.getEndPointHandle().getIndex()));
        }
        return v;
    }
    std::string span(int a, int b) const { return std::to_string(a) + "-" + std::to_string(b); }

    port_s startPort, endPort;
};

// Type 1 routes a flexible spline between each pair of the chain that no
// segment joins yet, one undo step each; a line of the chain enters at its
// end nearer the chain.
TEST_F(apiTest, FlexibleRouteThroughSketchPoints) {
    struct {
        const char* name;
        std::vector<long> types, indices;
        bool picked = false;  // the two ends selected by the user
    } cases[] = {
        {"two points", {0, 0}, {startPort.end, endPort.end}},
        // The port line gives its connection point, then its free end; the
        // port line itself joins that pair.
        {"the start port's line, then a point", {1, 0}, {startPort.line, endPort.end}},
        // The chain ends at an item the sketch does not hold; what was
        // gathered before it is routed.
        {"a point, a point, then one not in the sketch", {0, 0, 0}, {startPort.end, endPort.end, 9999}},
        {"a point, a point, then a line not in the sketch", {0, 0, 1}, {startPort.end, endPort.end, 9999}},
        // What the user selected stands in for the items given.
        {"two selected points over a given item not in the sketch", {0}, {9999}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sgSketchSnapshot_c fresh(sketch());
        newCommand();
        if (c.picked) {
            selectPoint(startPort.end);
            selectPoint(endPort.end);
        }
        std::vector<long> types = c.types, indices = c.indices;
        EXPECT_EQ(cmd->createAutoRouteThroughSketchPoints(1, 0, types, indices), 0);
        EXPECT_EQ(splines(), std::vector<std::string>{span(startPort.end, endPort.end)});
        EXPECT_EQ(undoSteps(), 1);
        EXPECT_EQ(sel()->getSelectionCount(), 0);
        top()->getUndoStack()->clear();
        fresh.restore();
    }
}

// The hooks start an auto-route command on the active assembly when none
// runs, and ask it; guidelines are the flagged splines of the route sketch.
TEST_F(apiTest, GuidelineHooksCountAndSelect) {
    for (int i = 0; i < 3; ++i) {
        int s = sketch()->addSpline({point(i, 2, 0), point(i + 0.5, 2.5, 0), point(i + 1, 2, 0)}, 1);
        sgEntHandle h(sketch(), s, sgEntHandle::typeSpline);
        h.makeSelfPermanent();
        if (i < 2) h.setTempRatsEnt(1);
    }
    // Without an active route on the document no command starts.
    ASSERT_EQ(top()->attachRoutingUIMap(), 1);
    EXPECT_EQ(doc->iApiSelectGuidelines(), 0);
    EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), nullptr);

    top()->getActiveRouteApp()->setActiveRoute(doc.get(), 0);
    EXPECT_EQ(doc->iApiSelectGuidelines(), 2);
    EXPECT_EQ(sel()->countOfType(uoSelType_sketchSegment), 2);
    sel()->clear(1, 1, 1, 0, 0, 1);
    // Showing draws them anew: the old ones go, and with no connection left
    // to route none is drawn.
    EXPECT_EQ(doc->iApiShowGuidelines(), 0);
    EXPECT_EQ(sel()->getSelectionCount(), 0);
    EXPECT_EQ(doc->iApiSelectGuidelines(), 0);
    EXPECT_EQ(logCount("command started rtuiARConversionCmd_c"), 1);
}

// One guideline between a piping end and a tubing end asks which route to
// make; Cancel converts nothing and the command stays. Ends of one kind ask
// nothing.
TEST_F(apiTest, ConvertAsksWhichRouteForMixedEnds) {
    int g = sketch()->addSpline({startPort.end, point(0.6, 0.6, 0), endPort.end}, 1);
    sgEntHandle guide(sketch(), g, sgEntHandle::typeSpline);
    guide.makeSelfPermanent();
    guide.setTempRatsEnt(1);
    moBaseRouteProperty_c* endProperty = lineProperty(endPort.line, 2, 0.0127, 0.05);
    lineProperty(startPort.line, 1, 0.0603, 0.1)->setRouteType(moRoutePiping);
    ASSERT_EQ(top()->attachRoutingUIMap(), 1);
    top()->getActiveRouteApp()->setActiveRoute(doc.get(), 0);
    struct {
        const char* name;
        int endType;
        int questions;
        int converted;
    } cases[] = {{"piping to tubing", 1, 1, 0}, {"piping to piping", 2, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        endProperty->setRouteType(c.endType);
        hostLog_c::get().clear();
        newCommand();
        selectSegment(guide);
        messageBoxResponder_c::get().queueAnswer(IDCANCEL);
        const std::string before = state();
        // Without a running auto-route command nothing is routed.
        EXPECT_EQ(cmd->convertToRoute(), c.converted);
        EXPECT_EQ(logCount("message box"), c.questions);
        if (c.questions) { EXPECT_FALSE(logged("command done rtuiARConversionCmd_c")); }
        EXPECT_EQ(state(), before);
        messageBoxResponder_c::get().clear();
        sel()->clear(1, 1, 1, 0, 0, 1);
    }
}

// A page up when a guideline has become route is closed only when it
// lets a command close it: both of its answers must say so.
TEST_F(apiTest, AConversionClosesThePageUpOnlyWhenThePageLetsIt) {
    int g = sketch()->addSpline({startPort.end, point(0.6, 0.6, 0), endPort.end}, 1);
    sgEntHandle guide(sketch(), g, sgEntHandle::typeSpline);
    guide.makeSelfPermanent();
    guide.setTempRatsEnt(1);
    lineProperty(endPort.line, 2, 0.0127, 0.05)->setRouteType(moRoutePiping);
    lineProperty(startPort.line, 1, 0.0603, 0.1)->setRouteType(moRoutePiping);
    ASSERT_EQ(top()->attachRoutingUIMap(), 1);
    top()->getActiveRouteApp()->setActiveRoute(doc.get(), 0);
    const struct {
        const char* what;
        int held, closable;
        bool closed;
    } cases[] = {{"lets it", 0, 1, true}, {"holds it", 1, 1, false}, {"not closable", 0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        uiModelFrame_c* frame = top()->activeFrame();
        auto* page = new uiDvePage_c(31000, CString(L"qmlroutingdve"), top(), nullptr);
        page->setCloseHeld(c.held);
        page->setClosableByCommand(c.closable);
        frame->showPage(page);
        newCommand();
        selectSegment(guide);
        ASSERT_EQ(cmd->convertToRoute(), 1);
        EXPECT_EQ(frame->getActiveDVEDialog() != page, c.closed);
        frame->resetDVE();
        sel()->clear(1, 1, 1, 0, 0, 1);
    }
}

// Delete through the automation hook takes every guideline out of the route
// sketch and leaves the route's own splines; the other hooks refuse with 0
// when there is nothing selected to work on or the mode is unknown, and the
// command they started keeps running.
TEST_F(apiTest, DeleteHookRemovesOnlyGuidelinesAndEmptyRequestsAnswerZero) {
    for (int i = 0; i < 3; ++i) {
        int s = sketch()->addSpline({point(i, 2, 0), point(i + 0.5, 2.5, 0), point(i + 1, 2, 0)}, 1);
        sgEntHandle h(sketch(), s, sgEntHandle::typeSpline);
        h.makeSelfPermanent();
        if (i < 2) h.setTempRatsEnt(1);
    }
    ASSERT_EQ(top()->attachRoutingUIMap(), 1);
    top()->getActiveRouteApp()->setActiveRoute(doc.get(), 0);
    EXPECT_EQ(doc->iApiDeleteGuidelines(), 0);
    EXPECT_EQ(doc->iApiSelectGuidelines(), 0);
    EXPECT_EQ(sketch()->count(sgEntHandle::typeSpline), 1) << "the route's own spline stays";
    sel()->clear(1, 1, 1, 0, 0, 1);

    const std::string before = state();
    const int steps = undoSteps();
    for (int mode : {0, 4}) EXPECT_EQ(doc->iApiCreatePointToPointRoute(mode), 0) << mode;
    // The host is told an automation client asks for each route, and only
    // while it is asked.
    EXPECT_EQ(sel()->automationFlagRaises(), 2);
    EXPECT_EQ(sel()->getAutomationFlag(), 0);
    EXPECT_EQ(doc->iApiConvertToRoute(), 0);
    EXPECT_EQ(doc->iApiMergeToBundle(), 0);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_EQ(logCount("command started rtuiARConversionCmd_c"), 1);
    EXPECT_NE(uiCommandManager_c::get().getRunningCommand(), nullptr);
}
