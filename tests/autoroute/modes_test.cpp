#include "app/suEventLog.h"
#include "arCommandFixture.h"
#include "autoroute/rtuiRouteCompRatsData.h"
#include "autoroute/uiOrthRoute.h"
#include "log/hostLog.h"
#include "model/moDisplayDistanceDim.h"
#include "model/moRefPlane.h"
#include "pagedata/routePageIds.h"
#include "sketch/sgDimension.h"
#include "ui/dlgClosure.h"
#include "ui/uiDocDrawMan.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelFrame.h"
#include "ui/uiUndoObject.h"
#include "ui/uiUndoStack.h"
#include "win/messageQueue.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

class modesTest : public arCommandFixture {
protected:
    void SetUp() override {
        arCommandFixture::SetUp();
        openForEdit();
        startPort = port(mgPoint_c(0, 0, 0), mgPoint_c(0.3, 0, 0));
        endPort = port(mgPoint_c(1.3, 2, 3.3), mgPoint_c(1.3, 2, 3));
        probeA = pt(startPort.end);
        probeB = pt(endPort.end);
    }
    // What a queued generator is: "flex", "shortest", "coplanar", or the
    // axis order of its legs between two points offset along every axis.
    std::string kindOf(uiAutoRouteGenerator* g) {
        if (g->isFlexible()) return "flex";
        if (!g->isOrthogonal()) return "shortest";
        auto* orth = static_cast<uiOrthRoute*>(g);
        orth->setEndPoints(&probeA, &probeB);
        if (!orth->getIntermediatePoints() || orth->getCorners().size() != 3) return "coplanar";
        std::string order;
        mgPoint_c at = orth->getStartPosition();
        for (const auto& c : orth->getCorners()) {
            mgVector_c leg = c.position - at;
            order += std::fabs(leg.x()) > 0 ? 'X' : std::fabs(leg.y()) > 0 ? 'Y' : 'Z';
            at = c.position;
        }
        return order;
    }
    std::vector<std::string> queued() {
        std::vector<std::string> v;
        for (uiAutoRouteGenerator* g : cmd->queue()) v.push_back(kindOf(g));
        return v;
    }

    port_s startPort, endPort;
    sgPointHandle probeA, probeB;
    moRefPlane_c facingPlane{L"Facing", mgPlane_c(mgPoint_c(0, 0, 1), mgVector_c(0, 0, -1))};
};

// Each request fills the queue in its fixed order (nothing is selected, so
// no generator runs and the queue stays as filled), and keeps the command
// waiting for Tab or ends it.
TEST_F(modesTest, EachRequestQueuesItsGeneratorsInOrder) {
    using modes_t = std::vector<converionModeType_e>;
    auto byModes = [&](modes_t m) { return [this, m]() mutable { return cmd->generateRoute(m); }; };
    const std::vector<std::string> orders{"XYZ", "XZY", "YXZ", "YZX", "ZXY", "ZYX"};
    struct {
        const char* name;
        std::function<int()> request;
        std::vector<std::string> queue;
        int commandState;
        bool ended;
        // Message 20405 after a route: no orthogonal generator queued.
        bool noOrthogonal = false;
    } cases[] = {
        {"orthogonal", [&] { return cmd->generateOrthRoute(); }, orders, 0, false},
        {"modes {orthogonal}: coplanar first, no X-Y-Z",
         byModes({convModeOrthogonal}),
         {"coplanar", "XZY", "YXZ", "YZX", "ZXY", "ZYX"},
         0,
         true},
        {"modes {flexible, shortest}",
         byModes({convModeFlexible, convModeShortest}),
         {"flex", "shortest"},
         uiBaseCommand_c::kHostStateAlternatives,
         false,
         true},
        {"modes {shortest, 7, orthogonal}: 7 queues nothing",
         byModes({convModeShortest, converionModeType_e(7), convModeOrthogonal}),
         {"shortest", "coplanar", "XZY", "YXZ", "YZX", "ZXY", "ZYX"},
         uiBaseCommand_c::kHostStateAlternatives,
         false},
        {"point to surface: eight, none run",
         [&] { return cmd->generatePointToSurfaceRoute(); },
         {"XYZ", "XZY", "YXZ", "YZX", "ZXY", "ZYX", "coplanar", "shortest"},
         0,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hostLog_c::get().clear();
        newCommand();
        EXPECT_EQ(c.request(), 0);
        EXPECT_EQ(queued(), c.queue);
        EXPECT_EQ(cmd->getCommandState(), c.commandState);
        EXPECT_EQ(logged("command done rtuiARConversionCmd_c"), c.ended);
        cmd->warnNoOrthogonalGenerator();
        EXPECT_EQ(logCount("message box 20405 style 0x30"), c.noOrthogonal ? 1 : 0);
    }
}

// Picked segments join the point chain by their nearer end first; a tie, or
// an empty chain, puts the start first.
TEST_F(modesTest, ASegmentJoinsThePointChainByItsNearerEnd) {
    const int a = point(0.5, 1, 0), b = point(-0.5, 1, 0), origin = startPort.connection;
    const sgLineHandle ab = ln(line(a, b));
    const int nearB = point(-0.4, 1, 0);
    const struct {
        const char* name;
        std::vector<int> chain, expected;
    } cases[] = {
        {"empty chain", {}, {a, b}},
        {"both ends equally far", {origin}, {origin, a, b}},
        {"end nearer", {nearB}, {nearB, b, a}},
    };
    for (const auto& c : cases) {
        std::vector<sgPointHandle> chain;
        for (int i : c.chain) chain.push_back(pt(i));
        cmd->appendSegmentEnds(ab, chain);
        std::vector<int> got;
        for (const sgPointHandle& p : chain) got.push_back(p.getIndex());
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

// Ends that resolve but a mode that queues nothing: message 28698, the
// command ends, and the sketch keeps no trace of the attempt.
TEST_F(modesTest, ModeThatQueuesNothingEndsTheCommand) {
    const std::string before = state();
    selectPoint(startPort.end);
    selectPoint(endPort.end);
    std::vector<converionModeType_e> modes{converionModeType_e(7)};
    EXPECT_EQ(cmd->generateRoute(modes), 0);
    EXPECT_EQ(logCount("message box 28698 style 0x30"), 1);
    EXPECT_TRUE(logged("command done rtuiARConversionCmd_c"));
    EXPECT_EQ(cmd->getState(), 0);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(undoSteps(), 0);
}

// Ends the resolution has to make (a leg to a plane) and a mode that
// queues nothing: what the resolution added goes again, and no undo step is
// left behind for it.
TEST_F(modesTest, AnAutoRouteThatQueuesNothingTakesBackTheEndsItMade) {
    const std::string before = state();
    selectPoint(startPort.end);
    selectObject(uoSelType_datumPlane, &facingPlane);
    std::vector<converionModeType_e> modes{converionModeType_e(7)};
    EXPECT_EQ(cmd->generateRoute(modes), 0);
    EXPECT_EQ(logCount("message box 28698 style 0x30"), 1);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(undoSteps(), 0);
}

// Tab on a point-to-surface route moves the routed point to the same offset
// on the other side of the plane and dimensions it again; a point on the
// plane (offset 0) stays finite and keeps its place.
TEST_F(modesTest, DistanceDimensionFlip) {
    struct {
        const char* name;
        double offsetBuilt, offsetAtTab;
        double zBuilt, zFlipped;
    } cases[] = {
        {"offset 0.005", 0.005, 0.005, 0.995, 1.005},
        {"offset 0: the point is on the plane", 0.0, 0.0, 1.0, 1.0},
        {"on the plane, then offset 0.01: against the normal", 0.0, 0.01, 1.0, 1.01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sgSketchSnapshot_c fresh(sketch());
        newCommand();
        cmd->setOffsetValue(c.offsetBuilt);
        selectPoint(startPort.end);
        selectObject(uoSelType_datumPlane, &facingPlane);
        ASSERT_EQ(cmd->generatePointToSurfaceRoute(), 1);
        EXPECT_EQ(cmd->getCommandState(), 45633);
        EXPECT_EQ(cmd->getState(), 5);
        sgPointHandle routed(sketch(), cmd->getCurrentSurfacePoint());
        expectAt(routed.getPoint(), mgPoint_c(0.3, 0, c.zBuilt), "built");
        // The leg reaches the port's end and is filleted into it.
        EXPECT_EQ(sketch()->count(sgEntHandle::typeArc), 1);
        ASSERT_NE(cmd->getDimension(), nullptr);
        EXPECT_NEAR(sketch()->measureDim(cmd->getDimension()->getIndex()), c.offsetBuilt, 1e-12);
        const int oldDim = cmd->getDimension()->getIndex();

        cmd->setOffsetValue(c.offsetAtTab);
        cmd->onKeyDown(9, 1, 0);
        const mgPoint_c p = routed.getPoint();
        ASSERT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()));
        expectAt(p, mgPoint_c(0.3, 0, c.zFlipped), "flipped");
        EXPECT_TRUE(sketch()->getDisplayDim(oldDim)->deleted);
        ASSERT_NE(cmd->getDimension(), nullptr);
        const sgDimension_s* d = sketch()->getDisplayDim(cmd->getDimension()->getIndex());
        EXPECT_EQ(d->ents[0].getIndex(), routed.getIndex());
        EXPECT_EQ(d->ents[1].getType(), sgEntHandle::typePlane);
        EXPECT_NEAR(d->value, c.offsetAtTab, 1e-12);
        EXPECT_NEAR(sketch()->measureDim(cmd->getDimension()->getIndex()), c.offsetAtTab, 1e-12);
        sel()->clear(1, 1, 1, 0, 0, 1);
        top()->getUndoStack()->clear();
        fresh.restore();
    }
}

// A point-to-surface request is logged as routing event 113 once its ends
// are known, and the host draws nothing until the run is over, the refused
// run included; a request with nothing to route logs no event.
TEST_F(modesTest, APointToSurfaceRunIsLoggedAndDrawsNothingUntilItEnds) {
    const auto& events = suEventLog_c::ofApp()->entries();
    auto eventsOf113 = [&] {
        return std::count_if(events.begin(), events.end(), [](const auto& e) { return e.value == 113; });
    };
    const auto before = eventsOf113();
    EXPECT_EQ(cmd->generatePointToSurfaceRoute(), 0);
    EXPECT_EQ(eventsOf113(), before) << "nothing selected: no ends, no event";

    hostLog_c::get().clear();
    selectPoint(startPort.end);
    selectObject(uoSelType_datumPlane, &facingPlane);
    ASSERT_EQ(cmd->generatePointToSurfaceRoute(), 1);
    EXPECT_EQ(eventsOf113(), before + 1);
    EXPECT_EQ(uiDocDrawMan_c::isRenderingSuspended(), 0);
    const std::vector<std::string>& lines = hostLog_c::get().lines();
    auto at = [&](const std::string& text) { return std::find(lines.begin(), lines.end(), text) - lines.begin(); };
    EXPECT_LT(at("rendering suspended"), at("routing event 113"));
    EXPECT_LT(at("routing event 113"), at("rendering resumed"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "rendering suspended"), 1);
    // The host's state while the route was made, not only the log's order.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().value, 113);
    EXPECT_EQ(events.back().renderingSuspended, 1);
}

// The page's new distance for a point-to-surface leg: without a dimension
// nothing changes; with one, the value is taken and the sketch feature
// rebuilt twice in one run of updates, and the dimension left released so
// the page may change the distance again. Only OK makes it hold the distance.
TEST_F(modesTest, ANewDistanceIsTakenByTheDimensionInOneRunOfUpdates) {
    const double offset = cmd->getOffsetValue();
    EXPECT_EQ(cmd->setDimensionValue(0.02), 0);
    EXPECT_EQ(cmd->getOffsetValue(), offset) << "no dimension: nothing stored";
    selectPoint(startPort.end);
    selectObject(uoSelType_datumPlane, &facingPlane);
    ASSERT_EQ(cmd->generatePointToSurfaceRoute(), 1);
    ASSERT_NE(cmd->getDimension(), nullptr);
    const int dim = cmd->getDimension()->getIndex();
    const sgDimension_s* d = sketch()->getDisplayDim(dim);
    const int runs = route()->updateEngineCallsWithEngine();
    EXPECT_EQ(cmd->setDimensionValue(0.02), 1);
    EXPECT_EQ(route()->updateEngineCallsWithEngine(), runs + 2);
    EXPECT_NEAR(d->value, 0.02, 1e-12);
    EXPECT_NEAR(cmd->getOffsetValue(), 0.02, 1e-12);
    EXPECT_EQ(d->driving, 0) << "released until OK";

    cmd->onOk();
    d = sketch()->getDisplayDim(dim);
    EXPECT_EQ(d->driving, 1) << "OK makes the distance hold";
    EXPECT_NEAR(d->value, 0.02, 1e-12);
}

namespace {
// A generator that answers as its script says and draws nothing.
class scriptedGenerator_c : public uiAutoRouteGenerator {
public:
    struct script_s {
        bool makes, flexible, orthogonal, reportsError;
    };
    explicit scriptedGenerator_c(script_s s) : m_s(s) {}
    int generate(sgPointHandle*, sgPointHandle*, bool) override { return m_s.makes ? 1 : 0; }
    int isFlexible() override { return m_s.flexible; }
    int isOrthogonal() override { return m_s.orthogonal; }
    int isErrorReported() override { return m_s.reportsError; }
    int hasModifiedSketch() override { return 0; }

private:
    script_s m_s;
};
constexpr scriptedGenerator_c::script_s kShortest{true, false, false, false};
constexpr scriptedGenerator_c::script_s kOrthogonal{true, false, true, false};
constexpr scriptedGenerator_c::script_s kFlexible{true, true, false, false};
constexpr scriptedGenerator_c::script_s kFailsQuietly{false, false, true, false};
constexpr scriptedGenerator_c::script_s kFailsWithItsError{false, false, true, true};
}  // namespace

// One attempt of the queue: the generators in front that fail are dropped,
// the first that makes a route stays on show. With one generator left the
// command waits in state 3 (Tab then has nothing to offer); message 20405
// says no orthogonal route is left unless a generator already reported its
// own error or the route is flexible; a flexible route asks for the from-to
// guideline data afresh; the pair the route joins leaves the route's list
// of connections to make; and a routed temporary guideline goes from the
// sketch and the selection, where a picked route line stays.
TEST_F(modesTest, TheQueueRunnerAfterARouteIsMade) {
    enum picked_e { points, guideline, routeLine };
    const struct {
        const char* what;
        std::vector<scriptedGenerator_c::script_s> queue;
        picked_e picked;
        int state;     // after the run
        int warnings;  // message 20405
        int refreshFromTo;
    } cases[] = {
        {"one shortest generator", {kShortest}, points, 3, 1, 0},
        {"two: an orthogonal one is left", {kShortest, kOrthogonal}, points, 0, 0, 0},
        {"a failure before, quietly", {kFailsQuietly, kShortest}, points, 3, 1, 0},
        {"a failure before that reported its error", {kFailsWithItsError, kShortest}, points, 3, 0, 0},
        {"flexible", {kFlexible}, points, 3, 0, 1},
        {"a routed guideline", {kShortest, kOrthogonal}, guideline, 0, 0, 0},
        {"a picked route line", {kShortest, kOrthogonal}, routeLine, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sgSketchSnapshot_c fresh(sketch());
        sel()->clear(1, 1, 1, 0, 0, 1);
        newCommand();
        for (const auto& s : c.queue) cmd->enqueue(new scriptedGenerator_c(s));
        int guide = -1;
        if (c.picked == guideline) {
            guide = sketch()->addSpline({startPort.end, point(0.6, 1, 1.5), endPort.end}, 1);
            sgEntHandle g(sketch(), guide, sgEntHandle::typeSpline);
            g.makeSelfPermanent();
            g.setTempRatsEnt(1);
            selectSegment(g);
        } else if (c.picked == routeLine) {
            selectPoint(startPort.end);
            selectSegment(ln(endPort.line));
        } else {
            selectPoint(startPort.end);
            selectPoint(endPort.end);
        }
        // A picked line gives its end nearer the start: the port's free end.
        route()->addConnectionForFittingRotation(startPort.end, endPort.end);
        hostLog_c::get().clear();

        EXPECT_EQ(cmd->handleGeneratorQueue(), 1);
        EXPECT_EQ(cmd->getState(), c.state);
        EXPECT_EQ(logCount("message box 20405 style 0x30"), c.warnings);
        EXPECT_EQ(cmd->getGuidelineData()->refreshFromTo, c.refreshFromTo);
        EXPECT_TRUE(route()->getConnectioListForFittingMovement().empty());
        if (c.picked == guideline) {
            EXPECT_EQ(sgEntHandle(sketch(), guide, sgEntHandle::typeSpline).isValid(), 0);
            EXPECT_EQ(sel()->getSelectionCount(), 0);
        } else if (c.picked == routeLine) {
            EXPECT_EQ(ln(endPort.line).isValid(), 1);
            EXPECT_EQ(sel()->getSelectedObjects(uoSelType_sketchSegment).size(), 1u);
        }
        cmd.reset();
        top()->getUndoStack()->clear();
        route()->clearConnectioListsForFittingRotation();
        fresh.restore();
    }
}

// Tab with one generator left: with the page that drives the command
// waiting in state 6, the page is told (message 0x8087) and takes over;
// otherwise nothing is left to offer and the command stops waiting.
TEST_F(modesTest, TabWithOneGeneratorLeft) {
    for (const bool pageWaits : {false, true}) {
        SCOPED_TRACE(pageWaits ? "the page waits" : "no page");
        top()->activeFrame()->resetDVE();
        messageQueue_c::get().clear();
        auto* page = new uiDvePage_c(kPageAutoRoute, CString(L"qmlroutingdve"), top(), new dlgClosure_c);
        top()->activeFrame()->showPage(page);
        cmd.reset();
        cmd = std::make_unique<probeCmd_c>(top(), doc.get(), pageWaits ? page : nullptr, nullptr);
        cmd->enqueue(new scriptedGenerator_c(kShortest));
        selectPoint(startPort.end);
        selectPoint(endPort.end);
        ASSERT_EQ(cmd->handleGeneratorQueue(), 1);
        ASSERT_EQ(cmd->getState(), 3);
        if (pageWaits) cmd->setState(6);
        cmd->setCommandState(uiBaseCommand_c::kHostStateAlternatives);
        const int shown = sketch()->count(0);

        EXPECT_EQ(cmd->nextSolution(), pageWaits ? 1 : 0);
        EXPECT_EQ(cmd->getCommandState(), pageWaits ? uiBaseCommand_c::kHostStateAlternatives : 0);
        MSG posted{};
        ASSERT_EQ(messageQueue_c::get().size(), pageWaits ? 1u : 0u);
        if (pageWaits) {
            ASSERT_TRUE(messageQueue_c::get().peek(&posted));
            EXPECT_EQ(posted.hwnd, page);
            EXPECT_EQ(posted.message, 0x8087u);
        }
        EXPECT_EQ(cmd->queue().size(), 1u);
        EXPECT_EQ(sketch()->count(0), shown);
        sel()->clear(1, 1, 1, 0, 0, 1);
        top()->getUndoStack()->clear();
    }
    messageQueue_c::get().clear();
    cmd.reset();
    top()->activeFrame()->resetDVE();
}

// A point-to-surface command ended without OK (by the page that drives it,
// or by the host) holds the distance on show as OK does.
TEST_F(modesTest, ACommandEndedWithoutOkHoldsTheDistanceOnShow) {
    selectPoint(startPort.end);
    selectObject(uoSelType_datumPlane, &facingPlane);
    ASSERT_EQ(cmd->generatePointToSurfaceRoute(), 1);
    ASSERT_NE(cmd->getDimension(), nullptr);
    const int dim = cmd->getDimension()->getIndex();
    EXPECT_EQ(cmd->setDimensionValue(0.02), 1);
    ASSERT_EQ(sketch()->getDisplayDim(dim)->driving, 0);
    cmd->done();
    EXPECT_EQ(sketch()->getDisplayDim(dim)->driving, 1);
    EXPECT_NEAR(sketch()->getDisplayDim(dim)->value, 0.02, 1e-12);
}

// A distance that is no number or lies past any plant is refused with its
// value named: the dimension, the stored offset, every sketch point and the
// undo stack stay as they were, and no update runs.
TEST_F(modesTest, ADistanceThatIsNoNumberOrPastAnyPlantIsRefusedAndChangesNothing) {
    selectPoint(startPort.end);
    selectObject(uoSelType_datumPlane, &facingPlane);
    ASSERT_EQ(cmd->generatePointToSurfaceRoute(), 1);
    ASSERT_NE(cmd->getDimension(), nullptr);
    const int dim = cmd->getDimension()->getIndex();
    auto points = [&] {
        std::vector<double> out;
        for (sgPointHandle p = sketch()->pointBegin(); p != sketch()->pointEnd(); sketch()->nextHandle(p))
            if (p.isValid()) out.insert(out.end(), {p.getPoint().x(), p.getPoint().y(), p.getPoint().z()});
        return out;
    };
    const std::vector<double> before = points();
    const double value = sketch()->getDisplayDim(dim)->value, offset = cmd->getOffsetValue();
    const int runs = route()->updateEngineCallsWithEngine();
    const int steps = top()->getUndoStack()->size();
    const struct {
        double value;
        const char* shown;
    } cases[] = {{std::nan(""), "nan"}, {1e200, "1e+200"}, {-1e200, "-1e+200"}, {HUGE_VAL, "inf"}, {1000.5, "1000.5"}};
    for (const auto& c : cases) {
        hostLog_c::get().clear();
        EXPECT_EQ(cmd->setDimensionValue(c.value), 0) << c.shown;
        EXPECT_TRUE(logged(std::string("message box 12663 style 0x30 answered 1: The distance ") + c.shown +
                           " is refused: it must be a number of at most 1000 m either way."))
            << c.shown;
        EXPECT_EQ(sketch()->getDisplayDim(dim)->value, value) << c.shown;
        EXPECT_EQ(cmd->getOffsetValue(), offset) << c.shown;
        EXPECT_EQ(points(), before) << c.shown;
        EXPECT_EQ(route()->updateEngineCallsWithEngine(), runs) << c.shown;
        EXPECT_EQ(top()->getUndoStack()->size(), steps) << c.shown;
    }
}

// A second request to the same plane from the routed point adds nothing:
// the existing dimension takes the new distance, as one undo step that
// gives the old distance back.
TEST_F(modesTest, LegToTheSameSurfaceOnlyTakesTheNewDistance) {
    selectPoint(startPort.end);
    selectObject(uoSelType_datumPlane, &facingPlane);
    ASSERT_EQ(cmd->generatePointToSurfaceRoute(), 1);
    const int routed = cmd->getCurrentSurfacePoint();
    const int dim = cmd->getDimension()->getIndex();
    const int points = sketch()->count(0), lines = sketch()->count(1), planes = sketch()->count(8);
    const int steps = undoSteps();
    sel()->clear(1, 1, 1, 0, 0, 1);

    newCommand();
    cmd->setOffsetValue(0.02);
    selectPoint(routed);
    selectObject(uoSelType_datumPlane, &facingPlane);
    EXPECT_EQ(cmd->generatePointToSurfaceRoute(), 0);
    EXPECT_EQ(sketch()->count(0), points);
    EXPECT_EQ(sketch()->count(1), lines);
    EXPECT_EQ(sketch()->count(8), planes);
    EXPECT_NEAR(sketch()->getDisplayDim(dim)->value, 0.02, 1e-12);
    EXPECT_NEAR(cmd->getOffsetValue(), 0.02, 1e-12);
    ASSERT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(top()->getUndoStack()->top()->getName(), L"auto-route");
    ASSERT_EQ(top()->getUndoStack()->pop(), 1);
    EXPECT_NEAR(sketch()->getDisplayDim(dim)->value, 0.005, 1e-12);
    EXPECT_EQ(sketch()->count(0), points);
}
