#include "geom/mgXform.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "rebuild/rebuildFixture.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"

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
    EXPECT_EQ(twice.updateFabRoute(), 1);
    EXPECT_EQ(twice.inner, 0);
    EXPECT_EQ(logCount("routing event 59460"), 1);
    EXPECT_EQ(route()->getPipes().size(), 1u);
}
