// Parts the rebuild makes exist only in the configuration of the route
// assembly that was active; lightweight parts it keeps are resolved.
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "rebuild/rebuildFixture.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSketchMap.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"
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

// An elbow or a pipe whose arc or line lies in a sketch other than the
// route's stays out of the active configuration and is otherwise left
// alone: its component is neither deleted nor moved, and the other
// configurations still show it.
TEST_F(configurationsTest, APartOfAnotherSketchIsSuppressedInTheActiveConfigurationOnly) {
    moComponent_c* routeComp = uiRouteFab_c::findRouteComponent(route(), nullptr);
    ASSERT_NE(routeComp, nullptr);
    moConfigurationMgr_c* configs = routeComp->getModel(0)->configurationMgr();
    ASSERT_NE(configs, nullptr);
    // The parts are made before the configurations: every one shows them.
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
    ASSERT_EQ(rebuild(), 1);
    configs->addConfiguration(L"Default");
    configs->addConfiguration(L"Short");
    ASSERT_EQ(configs->setCurConfig(L"Short"), 1);
    const int shortIndex = configs->getConfigFromList(L"Short"), defaultIndex = configs->getConfigFromList(L"Default");
    // A second sketch with a line and an arc of its own.
    sgSketch other;
    const int a = other.addNewPoint(mgPoint_c(0, 0, 1)), b = other.addNewPoint(mgPoint_c(1, 0, 1)),
              c = other.addNewPoint(mgPoint_c(1.1, 0.1, 1));
    const int otherLine = other.addLine(a, b);
    const int otherArc = other.addArc(b, c, mgPoint_c(1, 0.1, 1), mgVector_c(0, 0, 1));
    moFabRouteFittingRef_c* elbow = nullptr;
    suObArray& refs = route()->getSkConArray();
    for (int i = 0; i < refs.GetSize(); ++i)
        if (refs.GetAt(i)->IsKindOf(RUNTIME_CLASS(moFabRouteFittingRef_c)) &&
            static_cast<moFabRouteFittingRef_c*>(refs.GetAt(i))->isElbow())
            elbow = static_cast<moFabRouteFittingRef_c*>(refs.GetAt(i));
    ASSERT_NE(elbow, nullptr);
    moFabRoutePipeRef_c* pipe = route()->getPipes().front();
    elbow->setHandle(new sgArcHandle(&other, otherArc));
    pipe->setLineHandle(new sgLineHandle(&other, otherLine));
    const std::vector<moComponent_c*> parts = {elbow->getComponent(), pipe->getComponent()};
    const std::vector<mgXform_c> places = {parts[0]->getTransform(), parts[1]->getTransform()};
    for (moComponent_c* part : parts) ASSERT_EQ(configs->isSuppressed(shortIndex, part->name()), 0);
    const int deleted = logCount("component deleted");
    moPipeSketchMap_c pipeMap(route());
    int changed = 0;
    doc()->updateAndCreateNewElbows(&pipeMap, &changed);
    doc()->updateAndCreateNewPipes(&pipeMap, &changed);
    EXPECT_EQ(logCount("component deleted"), deleted);
    for (size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(toUtf8(parts[i]->name().str()));
        EXPECT_EQ(configs->isSuppressed(shortIndex, parts[i]->name()), 1);
        EXPECT_EQ(configs->isSuppressed(defaultIndex, parts[i]->name()), 0);
        EXPECT_TRUE(parts[i]->getTransform().equals(places[i], 1e-12));
    }
    // Back on the route's own entities before the second sketch goes.
    elbow->setHandle(new sgArcHandle(sketch()->arcBegin()));
    pipe->setLineHandle(new sgLineHandle(sketch(), 0));
}
