// The road of one auto-route, played from the example scripts of the
// repository: "OnAutoRoute", the route-extend page picking the two stub
// ends, Tab through the alternatives, Enter or Escape. After every step that
// shows the route sketch the geometry is checked in the sketch itself.
#include "app/hostRouting.h"
#include "app/hostScript.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgSketch.h"
#include "support/hostFixture.h"
#include "support/routeInvariants.h"
#include "ui/uiCommandManager.h"
#include "ui/uiModelDoc.h"
#include "ui/uiUndoObject.h"
#include "ui/uiUndoStack.h"
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

class autoRouteRoadTest : public hostFixture {
protected:
    void SetUp() override {
        hostFixture::SetUp();
        const fs::path src(QML_SOURCE_DIR);
        fs::create_directories(fs::path(root()) / "examples");
        fs::copy(src / "library", fs::path(root()) / "library", fs::copy_options::recursive);
        fs::copy(src / "examples" / "flange-auto-route", fs::path(root()) / "examples" / "flange-auto-route",
                 fs::copy_options::recursive);
        startHost();
    }
    // The script in pieces, each ending with a look at the route sketch;
    // its last line (quit) is left out so the host stays up to be looked at.
    std::vector<std::string> pieces(const std::string& script) {
        std::ifstream in(fs::path(QML_SOURCE_DIR) / "examples" / "flange-auto-route" / script);
        std::vector<std::string> out(1);
        for (std::string line; std::getline(in, line);) {
            if (line == "quit") break;
            out.back() += line + "\n";
            if (line.rfind("sketch ", 0) == 0) out.emplace_back();
        }
        return out;
    }
    void play(const std::string& text) {
        hostScript_c player;
        std::string error;
        ASSERT_EQ(player.read(text, &error), 1) << error;
        ASSERT_EQ(player.play(&error), 1) << error;
    }
    uiAssemblyDoc_c* topDoc() const { return uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0); }
    sgSketch* routeSketch() const {
        uiAssemblyDoc_c* top = topDoc();
        for (moComponent_c* c : top ? top->getModel()->getComponents() : std::vector<moComponent_c*>{})
            if (c->name() == L"Route1" && isRouteAssembly(c->getModel(0)))
                if (moFabricatedRoute_c* r = static_cast<moRouteAssembly_c*>(c->getModel(0))->getRoute())
                    return r->getRouteSketch();
        return nullptr;
    }
    // The route between the two flanges' route points (where their stubs
    // start), checked; its corners as text, "" when they are not joined.
    std::string checkedRoute() {
        sgSketch* sk = routeSketch();
        int a = -1, b = -1;
        if (!sk || !sk->pointExists(mgPoint_c(0, 0, 0), &a) || !sk->pointExists(mgPoint_c(0.3, 0.2, 1.0), &b))
            return "";
        routePath_s path = traceRoutePath(*sk, b, a);
        if (!path.error.empty()) return "";
        routeInvariants_s inv;
        inv.bendRadius = 0.0762;
        EXPECT_EQ(checkRoutePath(*sk, path, inv), "");
        std::ostringstream s;
        for (const mgPoint_c& p : routeCorners(*sk, path)) s << p.x() << " " << p.y() << " " << p.z() << "; ";
        return s.str();
    }
};

// Auto Route joins the two stub ends by a filleted orthogonal route; Tab
// shows the five other axis orders and then the first again; Enter keeps
// the route on show as the one "auto-route" step on top of the route start.
TEST_F(autoRouteRoadTest, AutoRouteTabThroughTheOrdersAndKeep) {
    std::vector<std::string> steps = pieces("auto-route.script");
    ASSERT_EQ(steps.size(), 10u);
    play(steps[0]);
    EXPECT_EQ(checkedRoute(), "");
    std::vector<std::string> shown;
    for (int i = 1; i <= 7; ++i) {
        SCOPED_TRACE(i);
        play(steps[i]);
        shown.push_back(checkedRoute());
        EXPECT_NE(shown.back(), "");
        EXPECT_EQ(topDoc()->getUndoStack()->top()->getName(), L"auto-route");
    }
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.begin() + 6).size(), 6u);
    EXPECT_EQ(shown[6], shown[0]);
    EXPECT_TRUE(logged("page opened 7263 qmlroutingdve with closure"));

    play(steps[8]);
    EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), nullptr);
    EXPECT_EQ(checkedRoute(), shown[6]);
    uiUndoStack_c* undo = topDoc()->getUndoStack();
    EXPECT_EQ(undo->top()->getName(), L"auto-route");
    undo->discardTop();
    EXPECT_NE(undo->top()->getName(), L"auto-route");
}

// Escape while an alternative is on show: the page and the command go, and
// the route sketch is exactly what it was before Auto Route.
TEST_F(autoRouteRoadTest, EscapeLeavesTheSketchAsItWas) {
    std::vector<std::string> steps = pieces("escape.script");
    ASSERT_EQ(steps.size(), 4u);
    play(steps[0]);
    ASSERT_NE(routeSketch(), nullptr);
    const std::string before = hostRouting_c::describeSketch(*routeSketch());
    const int undoSteps = topDoc()->getUndoStack()->size();
    play(steps[1]);
    EXPECT_NE(checkedRoute(), "");
    play(steps[2]);
    EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), nullptr);
    EXPECT_EQ(hostRouting_c::describeSketch(*routeSketch()), before);
    EXPECT_EQ(topDoc()->getUndoStack()->size(), undoSteps);
}
