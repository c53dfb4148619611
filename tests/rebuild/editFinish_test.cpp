// Opening and closing a route edit around the rebuild.
#include "app/uiEnvironment.h"
#include "model/moComponent.h"
#include "rebuild/rebuildFixture.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"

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
}
