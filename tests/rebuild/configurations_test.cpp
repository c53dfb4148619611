// Parts the rebuild makes exist only in the configuration of the route
// assembly that was active; lightweight parts it keeps are resolved.
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "rebuild/rebuildFixture.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "ui/uoSuppressionStateSetter.h"

namespace {
class configurationsTest : public rebuildFixture {};
}  // namespace

TEST_F(configurationsTest, NewPartsAreSuppressedInTheOtherConfigurations) {
    moComponent_c* routeComp = uiRouteFab_c::findRouteComponent(route(), nullptr);
    ASSERT_NE(routeComp, nullptr);
    moConfigurationMgr_c* configs = routeComp->getModel(0)->configurationMgr();
    ASSERT_NE(configs, nullptr);
    configs->addConfiguration(L"Default");
    configs->addConfiguration(L"Short");
    configs->addConfiguration(L"Long");
    ASSERT_EQ(configs->setCurConfig(L"Short"), 1);
    const int shortIndex = configs->getConfigFromList(L"Short");

    polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
    ASSERT_EQ(rebuild(), 1);
    std::vector<moComponent_c*> made = components(L"2inSch40");
    auto elbows = components(L"90 degree long radius elbow NPS 2 BW");
    made.insert(made.end(), elbows.begin(), elbows.end());
    ASSERT_EQ(made.size(), 3u);
    for (moComponent_c* c : made)
        for (int i = 0; i < configs->count(); ++i)
            EXPECT_EQ(configs->isSuppressed(i, c->name()), i == shortIndex ? 0 : 1) << toUtf8(c->name().str()) << i;

    // A kept pipe whose component is lightweight is resolved by the top
    // assembly, not remade; a refused resolve leaves it lightweight.
    moFabRoutePipeRef_c* pipe = route()->getPipes().front();
    moComponent_c* comp = pipe->getComponent();
    struct case_s {
        int refused;
        const char* logLine;
        int lightweight;
    } const cases[] = {{0, "components resolved 1", 0}, {1, "components not resolved 1", 1}};
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.logLine);
        comp->setLightWeight(1);
        uoSuppressionStateSetter_c::s_fail = c.refused;
        log().clear();
        const int rebuilt = rebuild();
        uoSuppressionStateSetter_c::s_fail = 0;
        ASSERT_EQ(rebuilt, 1);
        EXPECT_EQ(comp->isLightWeightComponent(1), c.lightweight);
        EXPECT_TRUE(logged(c.logLine));
        EXPECT_EQ(logCount("component added"), 0);
    }
}
