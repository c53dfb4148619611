// The auto-route command on a route sketch with two ports: the queue of axis
// orders, Tab through the alternatives, accepting and leaving.
#include "autoRouteFixture.h"
#include "autoroute/rtuiARConversionCmd.h"
#include "autoroute/rtuiRouteUpdateGuard.h"
#include "log/hostLog.h"
#include "sketch/sketchSupport.h"
#include "support/routeInvariants.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDocDrawMan.h"
#include "ui/uiMode.h"
#include "ui/uiRedoList.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoObject.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelSketchPoint.h"
#include "ui/uoSketch.h"
#include "win/messageQueue.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {
struct order_s {
    const char* name;
    int axes[3];  // 0 X, 1 Y, 2 Z
};
// The order in which the orthogonal request queues them.
const order_s kOrders[] = {{"XYZ", {0, 1, 2}}, {"XZY", {0, 2, 1}}, {"YXZ", {1, 0, 2}},
                           {"YZX", {1, 2, 0}}, {"ZXY", {2, 0, 1}}, {"ZYX", {2, 1, 0}}};

// A step of another operation on the undo list; counts its undos.
class foreignStep_c : public uiUndoObject_c {
public:
    explicit foreignStep_c(int* undone) : uiUndoObject_c(CString(L"Move Component")), m_undone(undone) {}
    int undo() override {
        ++*m_undone;
        return 1;
    }

private:
    int* m_undone;
};
}  // namespace

class autoRouteCommandTest : public autoRouteFixture {
protected:
    void SetUp() override {
        autoRouteFixture::SetUp();
        openRoute();
        inv.bendRadius = 0.1;
    }
    // The start port runs along +X from (0,0,0) to (0.3,0,0); the end port
    // from endConnection to end. Both free ends are picked, the start last
    // (the most recent pick is where the route starts).
    void ports(const mgPoint_c& end, const mgPoint_c& endConnection) {
        startPort = port(mgPoint_c(0, 0, 0), mgPoint_c(0.3, 0, 0));
        endPort = port(endConnection, end);
        top()->setSketchInProgress(new uoSketch(top(), nullptr, sketch()));
        uiSelectionMan_c* sel = top()->getSelectionMan();
        sel->submit(new uoSelSketchPoint_c(pt(endPort.end)), 1, 0);
        sel->submit(new uoSelSketchPoint_c(pt(startPort.end)), 1, 0);
        before = dumpSketch(*sketch());
        for (int i : {startPort.connection, startPort.end, endPort.end, endPort.connection})
            at.push_back(pt(i).getPoint());
    }
    rtuiARConversionCmd_c* runCommand() {
        auto* cmd = new rtuiARConversionCmd_c(top(), doc.get(), nullptr, nullptr);
        EXPECT_EQ(cmd->run(), 1);
        return cmd;
    }
    // The three legs of an order without fillets, as corners from the start
    // port's connection to the end port's.
    std::vector<mgPoint_c> planned(const order_s& o) const {
        return orthogonalCorners(at[0], at[1], at[2], at[3], o.axes);
    }
    // The order whose layout is on show, after checking the route's
    // invariants and that the sketch holds nothing besides it (no leftovers
    // of failed or taken-back attempts). "" when no route is on show.
    std::string shownOrder() {
        routePath_s path = traceRoutePath(*sketch(), startPort.connection, endPort.connection);
        if (!path.error.empty()) return "";
        EXPECT_EQ(checkRoutePath(*sketch(), path, inv), "");
        int lines = 0, arcs = 0, liveLines = 0;
        for (const sgEntHandle& s : path.segments) (s.getType() == 1 ? lines : arcs) += 1;
        // A port line that the route continues straight on stays behind as
        // construction geometry.
        for (sgLineHandle l = sketch()->lineBegin(); l != sketch()->lineEnd(); sketch()->nextHandle(l))
            liveLines += l.isConstructionGeom() ? 0 : 1;
        EXPECT_EQ(liveLines, lines);
        EXPECT_EQ(sketch()->count(2), arcs);
        std::vector<mgPoint_c> corners = routeCorners(*sketch(), path);

        for (const order_s& o : kOrders)
            if (comparePolylines(corners, planned(o)).empty()) return o.name;
        return "?";
    }
    // The newest undo step is the command's.
    bool autoRouteOnTop() const {
        uiUndoObject_c* u = top()->getUndoStack()->top();
        return u && u->getName() == L"auto-route";
    }
    int press(unsigned key) { return uiCommandManager_c::get().onKeyDown(key, 1, 0); }

    port_s startPort, endPort;
    std::vector<mgPoint_c> at;  // start connection, start end, end end, end connection
    routeInvariants_s inv;
    std::string before;
};

// Tab offers the feasible axis orders in queue order and comes back to the
// first; every alternative is a filleted orthogonal route between the ports
// and the only route in the sketch, and the undo list holds it as the one
// "auto-route" step. Orders that cannot be built are rolled back and never
// offered again.
TEST_F(autoRouteCommandTest, TabCyclesTheFeasibleAxisOrders) {
    struct {
        const char* layout;
        mgPoint_c end, endConnection;
        std::vector<std::string> offered;
    } cases[] = {
        {"end ahead and above", {1.3, 0.6, 0.8}, {1.3, 0.6, 1.1}, {"XYZ", "XZY", "YXZ", "YZX", "ZXY", "ZYX"}},
        // A Y leg of 0.15 holds no two fillets of 0.1 unless it runs on into
        // the end port.
        {"short Y leg", {1.3, 0.15, 0.8}, {1.3, 0.45, 0.8}, {"XZY", "ZXY"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.layout);
        route()->setRouteSketch(new sgSketch());
        top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        top()->getUndoStack()->clear();
        at.clear();
        ports(c.end, c.endConnection);
        rtuiARConversionCmd_c* cmd = runCommand();
        ASSERT_EQ(cmd->generateOrthRoute(), 1);
        EXPECT_EQ(cmd->getCommandState(), uiBaseCommand_c::kHostStateAlternatives);
        std::vector<std::string> shown{shownOrder()};
        for (size_t i = 0; i < c.offered.size(); ++i) {
            EXPECT_EQ(press(VK_TAB), 1);
            shown.push_back(shownOrder());
            EXPECT_EQ(top()->getUndoStack()->size(), 1);
            EXPECT_TRUE(autoRouteOnTop());
        }
        std::vector<std::string> want = c.offered;
        want.push_back(c.offered.front());
        EXPECT_EQ(shown, want);
        cmd->abort();
    }
}

// A right click in the view asks the command only while it is not idle:
// with its state at 0 the host handles the click and the layout stays; once
// the state says an alternative waits, the click acts as Tab and the next
// order is shown, still as the one "auto-route" step.
TEST_F(autoRouteCommandTest, ARightClickActsAsTabOnlyWhileTheCommandIsNotIdle) {
    ports(mgPoint_c(1.3, 0.6, 0.8), mgPoint_c(1.3, 0.6, 1.1));
    rtuiARConversionCmd_c* cmd = runCommand();
    ASSERT_EQ(cmd->generateOrthRoute(), 1);
    ASSERT_EQ(cmd->isIdle(), 1);
    EXPECT_EQ(cmd->getMode()->onRButtonDown(top()->activeBrepView(), 10, 10), 0);
    EXPECT_EQ(shownOrder(), "XYZ");
    cmd->setState(3);
    EXPECT_EQ(cmd->getMode()->onRButtonDown(top()->activeBrepView(), 10, 10), 1);
    EXPECT_EQ(shownOrder(), "XZY");
    EXPECT_EQ(top()->getUndoStack()->size(), 1);
    EXPECT_TRUE(autoRouteOnTop());
    cmd->abort();
}

// When no order fits, every attempt is rolled back, message 28698 says so
// and the command stays; the sketch and the undo list are as before.
TEST_F(autoRouteCommandTest, WhenNoOrderFitsTheSketchStaysAsItWas) {
    struct {
        const char* layout;
        mgPoint_c end;
    } cases[] = {
        {"refused before drawing: offsets too small for two bends", {1.3, 0.1, 0.15}},
        {"failing half-way: a zero leg", {1.3, 0.0, 0.8}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.layout);
        route()->setRouteSketch(new sgSketch());
        top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        ports(c.end, c.end + mgVector_c(0, 0, 0.3));
        rtuiARConversionCmd_c* cmd = runCommand();
        hostLog_c::get().clear();
        EXPECT_EQ(cmd->generateOrthRoute(), 0);
        EXPECT_EQ(logCount("message box 28698 "), 1) << log().text();
        EXPECT_EQ(dumpSketch(*sketch()), before);
        EXPECT_EQ(top()->getUndoStack()->size(), 0);
        EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), cmd);
        cmd->abort();
    }
}

// Enter and a left click accept the route on show: the command ends, the
// route stays as one undo step "auto-route", and undoing that step gives
// the sketch back exactly as it was before the command.
TEST_F(autoRouteCommandTest, AcceptingKeepsTheRouteAsOneUndoStep) {
    for (const char* how : {"enter", "left click"}) {
        SCOPED_TRACE(how);
        route()->setRouteSketch(new sgSketch());
        top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        top()->getUndoStack()->clear();
        at.clear();
        ports(mgPoint_c(1.3, 0.6, 0.8), mgPoint_c(1.3, 0.6, 1.1));
        rtuiARConversionCmd_c* cmd = runCommand();
        ASSERT_EQ(cmd->generateOrthRoute(), 1);
        press(VK_TAB);
        if (std::string(how) == "enter") press(VK_RETURN);
        else EXPECT_EQ(cmd->getMode()->onLButtonDown(top()->activeBrepView(), 10, 10), 1);
        EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), nullptr);
        EXPECT_EQ(shownOrder(), "XZY");
        ASSERT_EQ(top()->getUndoStack()->size(), 1);
        EXPECT_TRUE(autoRouteOnTop());
        top()->getUndoStack()->pop();
        EXPECT_EQ(dumpSketch(*sketch()), before);
    }
}

// Escape while an alternative is on show: refused when nothing drives the
// command from outside; with the page driving it, the command aborts and
// the sketch and the undo list are as they were before it.
TEST_F(autoRouteCommandTest, EscapeLeavesTheSketchAsItWas) {
    ports(mgPoint_c(1.3, 0.6, 0.8), mgPoint_c(1.3, 0.6, 1.1));
    rtuiARConversionCmd_c* cmd = runCommand();
    ASSERT_EQ(cmd->generateOrthRoute(), 1);
    press(VK_TAB);
    EXPECT_EQ(press(VK_ESCAPE), 0);
    EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), cmd);
    EXPECT_EQ(shownOrder(), "XZY");

    cmd->setExternallyDriven(1);
    EXPECT_EQ(press(VK_ESCAPE), 1);
    EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), nullptr);
    EXPECT_TRUE(logged("command aborted rtuiARConversionCmd_c"));
    EXPECT_EQ(dumpSketch(*sketch()), before);
    EXPECT_EQ(top()->getUndoStack()->size(), 0);
    // The abandoned attempt cannot come back by redo.
    EXPECT_EQ(top()->getRedoList()->size(), 0);
}

// A step of another operation on top of the command's own: Tab neither
// undoes it nor takes it off the list, and the command's own step under it
// stays too (the newer step builds on it).
TEST_F(autoRouteCommandTest, TabLeavesAForeignUndoStepAlone) {
    ports(mgPoint_c(1.3, 0.6, 0.8), mgPoint_c(1.3, 0.6, 1.1));
    rtuiARConversionCmd_c* cmd = runCommand();
    ASSERT_EQ(cmd->generateOrthRoute(), 1);
    const std::string routed = dumpSketch(*sketch());
    int undone = 0;
    auto* foreign = new foreignStep_c(&undone);
    top()->getUndoStack()->push(foreign);
    hostLog_c::get().clear();
    EXPECT_EQ(press(VK_TAB), 1);
    EXPECT_EQ(undone, 0);
    EXPECT_FALSE(logged("undo popped"));
    EXPECT_EQ(top()->getUndoStack()->size(), 2);
    EXPECT_EQ(top()->getUndoStack()->top(), foreign);
    EXPECT_EQ(dumpSketch(*sketch()), routed);
    cmd->abort();
}

// While the guard lives the route model neither rebuilds nor asks for
// properties; both switches are off again however the scope is left.
TEST_F(autoRouteCommandTest, UpdateGuardHoldsTheRouteForItsScope) {
    {
        rtuiRouteUpdateGuard_c guard(doc.get());
        EXPECT_EQ(route()->getUpdateMode(), 1);
        EXPECT_EQ(route()->getSuppressPropertyDialog(), 1);
    }
    EXPECT_EQ(route()->getUpdateMode(), 0);
    EXPECT_EQ(route()->getSuppressPropertyDialog(), 0);
    try {
        rtuiRouteUpdateGuard_c guard(doc.get());
        throw std::runtime_error("sketch refused");
    } catch (const std::runtime_error&) {}
    EXPECT_EQ(route()->getUpdateMode(), 0);
    EXPECT_EQ(route()->getSuppressPropertyDialog(), 0);
}

// Guidelines shown again are drawn again: the assembly's graphics are
// handed to the session and its views redrawn, once per refresh.
TEST_F(autoRouteCommandTest, GuidelinesShownAgainRedrawTheViews) {
    rtuiARConversionCmd_c cmd(top(), doc.get(), nullptr, nullptr);
    const int redraws = uiDocDrawMan_c::of(top())->viewRedraws();
    hostLog_c::get().clear();
    cmd.refreshGuidelines();
    EXPECT_EQ(uiDocDrawMan_c::of(top())->viewRedraws(), redraws + 1);
    EXPECT_EQ(logCount("graphics refreshed"), 1) << hostLog_c::get().text();
}
