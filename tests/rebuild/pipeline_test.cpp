#include "app/hostLog.h"
#include "geom/mgXform.h"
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
}
