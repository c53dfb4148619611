// The road of one auto-route, played from the example scripts of the
// repository: "OnAutoRoute", the route-extend page picking the two stub
// ends, Tab through the alternatives, Enter or Escape. After every step that
// shows the route sketch the geometry is checked in the sketch itself.
#include "app/hostRouting.h"
#include "app/hostScript.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutePoint.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgDimension.h"
#include "sketch/sgSketch.h"
#include "support/hostFixture.h"
#include "support/routeInvariants.h"
#include "ui/uiCommandManager.h"
#include "ui/uiModelDoc.h"
#include "ui/uiUndoObject.h"
#include "ui/uiUndoStack.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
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
    // Where a flange's route point (the start of its stub) lies in the route
    // sketch's space.
    mgPoint_c routePointOf(const wchar_t* name) const {
        moComponent_c* c = topDoc()->findComponentByName(CString(name));
        moModel_c* part = c ? c->getModel(0) : nullptr;
        if (!part || part->getRoutePoints().empty()) return mgPoint_c(1e9, 1e9, 1e9);
        return c->getTransform().transform(part->getRoutePoints().front()->getPoint());
    }
    // The route from FlangeB's route point to FlangeA's, followed in the
    // sketch; an error when they are not joined.
    routePath_s routePath() const {
        sgSketch* sk = routeSketch();
        int a = -1, b = -1;
        if (!sk || !sk->pointExists(routePointOf(L"FlangeA"), &a) || !sk->pointExists(routePointOf(L"FlangeB"), &b)) {
            routePath_s none;
            none.error = "no route sketch or no route point";
            return none;
        }
        return traceRoutePath(*sk, b, a);
    }
    // The route, checked (its lines along the axes when asked); its corners,
    // none when the route points are not joined.
    std::vector<mgPoint_c> checkedCorners(bool axisParallelLines = true) {
        sgSketch* sk = routeSketch();
        routePath_s path = routePath();
        if (!path.error.empty()) return {};
        routeInvariants_s inv;
        inv.bendRadius = 0.0762;
        inv.axisParallelLines = axisParallelLines;
        EXPECT_EQ(checkRoutePath(*sk, path, inv), "");
        return routeCorners(*sk, path);
    }
    // The same corners as text, "" when they are not joined.
    std::string checkedRoute() {
        std::ostringstream s;
        for (const mgPoint_c& p : checkedCorners()) s << p.x() << " " << p.y() << " " << p.z() << "; ";
        return s.str();
    }
    // "" when the sketch holds two dimensions and each stub of the route
    // (its first and its last line) carries one from its route point to its
    // other end that is as long as the stub; else what is wrong.
    std::string stubDimensionsHeld() const {
        sgSketch* sk = routeSketch();
        routePath_s path = routePath();
        if (!path.error.empty()) return path.error;
        int live = 0;
        for (int i = 0; i < sk->displayDimCount(); ++i) live += sk->getDisplayDim(i)->deleted ? 0 : 1;
        if (live != 2) return std::to_string(live) + " dimensions";
        const size_t last = path.segments.size() - 1;
        for (auto [stub, at, other] : {std::tuple{path.segments[0], path.points[0], path.points[1]},
                                       std::tuple{path.segments[last], path.points[last + 1], path.points[last]}}) {
            if (stub.getType() != sgEntHandle::typeLine) return "no stub at point " + std::to_string(at);
            const double length = sgLineHandle(stub).getLength();
            std::vector<int> dims;
            sk->getDisplayDims(sgPointHandle(sk, at), &dims);
            bool held = false;
            for (int d : dims) {
                const sgDimension_s* rec = sk->getDisplayDim(d);
                held |= rec->entCount == 2 && (rec->ents[0].getIndex() == other || rec->ents[1].getIndex() == other) &&
                        std::fabs(rec->value - length) < 1e-9 && std::fabs(sk->measureDim(d) - length) < 1e-9;
            }
            if (!held) return "the stub at point " + std::to_string(at) + " has no dimension of its length";
        }
        return "";
    }
};

// Auto Route joins the two stub ends by a filleted orthogonal route; Tab
// shows the five other axis orders and then the first again; Enter keeps
// the route on show as the one "auto-route" step on top of the route start.
TEST_F(autoRouteRoadTest, AutoRouteTabThroughTheOrdersAndKeep) {
    // The pieces after the ninth save, reopen and rebuild the route (the
    // e2e reopen test checks those).
    std::vector<std::string> steps = pieces("auto-route.script");
    ASSERT_EQ(steps.size(), 12u);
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

// With stub length dimensions on, every alternative and the route kept
// with Enter hold both dimensions, each on its stub and as long as the stub
// now is; undoing the route gives back the stubs and dimensions as they
// were.
TEST_F(autoRouteRoadTest, StubDimensionsStayOnTheStubsThroughEveryAlternative) {
    // The last two pieces are the save and reopen the end-to-end run checks.
    std::vector<std::string> steps = pieces("stub-dimensions.script");
    ASSERT_EQ(steps.size(), 12u);
    play(steps[0]);
    ASSERT_NE(routeSketch(), nullptr);
    const std::string before = hostRouting_c::describeSketch(*routeSketch());
    for (int i = 1; i <= 8; ++i) {
        SCOPED_TRACE(i);
        play(steps[i]);
        EXPECT_NE(checkedRoute(), "");
        EXPECT_EQ(stubDimensionsHeld(), "");
    }
    EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), nullptr);
    ASSERT_EQ(topDoc()->getUndoStack()->top()->getName(), L"auto-route");
    ASSERT_EQ(topDoc()->getUndoStack()->pop(), 1);
    EXPECT_EQ(hostRouting_c::describeSketch(*routeSketch()), before);
}

// Flanges that face each other with their offset in one plane of the axes
// leave the orders of three legs nothing: the route-extend page asks for the
// routes in that plane and gets one on the first try, without message 28698.
// Its lines run along the axes and every alternative Tab shows is a sound
// route too; with stub length dimensions on, every one keeps both.
struct facingCase_s {
    const char* script;
    std::vector<mgPoint_c> firstRoute;  // corners, from FlangeB's route point
    bool stubDimensions;
};

void PrintTo(const facingCase_s& c, std::ostream* os) {
    *os << c.script;
}

class facingFlangesTest : public autoRouteRoadTest, public testing::WithParamInterface<facingCase_s> {};

TEST_P(facingFlangesTest, ARouteOnTheFirstTryAndSoundAlternatives) {
    const facingCase_s& c = GetParam();
    // The last two pieces are the save and reopen the end-to-end run checks.
    std::vector<std::string> steps = pieces(c.script);
    ASSERT_EQ(steps.size(), 8u);
    play(steps[0]);
    play(steps[1]);
    EXPECT_EQ(comparePolylines(checkedCorners(), c.firstRoute), "");
    EXPECT_FALSE(
        logged("message box 28698 style 0x30 answered 1: No route could be made between the selected points."));
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        if (i > 1) play(steps[i]);
        EXPECT_NE(checkedCorners(false).size(), 0u);
        if (c.stubDimensions) { EXPECT_EQ(stubDimensionsHeld(), ""); }
    }
    EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), nullptr);
    EXPECT_EQ(topDoc()->getUndoStack()->top()->getName(), L"auto-route");
}

// On one axis: one line joins the two route points. Offset 0.3 across: each
// stub runs on to half way between the stub ends (z 0.1985 and 0.8015), where
// the middle line crosses.
INSTANTIATE_TEST_SUITE_P(
    flanges, facingFlangesTest,
    testing::Values(facingCase_s{"facing-on-axis.script", {{0, 0, 1}, {0, 0, 0}}, false},
                    facingCase_s{"facing-offset.script", {{0.3, 0, 1}, {0.3, 0, 0.5}, {0, 0, 0.5}, {0, 0, 0}}, true}),
    [](const testing::TestParamInfo<facingCase_s>& info) { return info.index == 0 ? "OnOneAxis" : "OffsetInAPlane"; });
