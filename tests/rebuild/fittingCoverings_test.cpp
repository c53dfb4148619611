// Coverings laid on in-line fittings: made by the rebuild in the route's
// covering part, cut by their fitting, taken away when the fitting had to
// be put back on its point.
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moTubeBodyFeature.h"
#include "rebuild/rebuildFixture.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFittingCovering.h"
#include "sketch/sgSketch.h"

#include <memory>

namespace {
class fittingCoveringTest : public rebuildFixture {
protected:
    // A flange at the start of a bent run, covered by "Insulation 25 mm".
    moFittingCovering_c* coveredFlange() {
        const int a = polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
        return coveredFlangeAt(a, mgPoint_c(0, 0, 0), L"Insulation 25 mm");
    }
    static std::vector<std::wstring> bodyNames(const moComponent_c* part) {
        std::vector<std::wstring> out;
        if (part && part->getModel(1))
            for (const moTubeBodyFeature_c* b : part->getModel(1)->getTubeBodyFeatures())
                out.push_back(b->getName().str());
        return out;
    }
};
}  // namespace

// Pass by pass: the first rebuild makes the covering's body over the line
// at the flange and cuts the flange out of it; the next keeps both; after
// the flange was moved off its point the rebuild puts it back and the
// covering goes with its cut and its body.
TEST_F(fittingCoveringTest, MadeAndCutThenRemovedWhenItsFittingIsRealigned) {
    moFittingCovering_c* covering = coveredFlange();
    ASSERT_NE(covering, nullptr);
    moComponent_c* flange = covering->getFitting()->getComponent();
    const std::wstring bodyName = L"Insulation 25 mm-" + flange->name().str();

    rebuild();
    ASSERT_EQ(covering->bodies().size(), 1u);
    moFabRouteTubeRef_c* body = covering->bodies().front();
    moComponent_c* part = body->getComponent();
    ASSERT_NE(part, nullptr);
    const std::wstring partName = part->name().str();
    ASSERT_EQ(body->getTubeSegments().size(), 1u);
    EXPECT_EQ(body->getTubeSegments().front().getIndex(), 0);
    EXPECT_EQ(bodyNames(part), std::vector<std::wstring>{bodyName});
    EXPECT_EQ(covering->cutters(), std::vector<CString>{flange->name()});

    rebuild();
    ASSERT_EQ(covering->bodies().size(), 1u);
    EXPECT_EQ(covering->bodies().front(), body);
    EXPECT_EQ(bodyNames(part), std::vector<std::wstring>{bodyName});
    EXPECT_EQ(covering->cutCount(), 1);

    flange->setTransform(flange->getTransform() * mgXform_c::translation(mgVector_c(0.3, 0.2, 0)));
    rebuild();
    EXPECT_EQ(covering->getKeepFlag(), 0);
    EXPECT_TRUE(covering->bodies().empty());
    EXPECT_EQ(covering->cutCount(), 0);
    // The covering part held that body alone: it went with it.
    for (moComponent_c* c : components(partName)) EXPECT_TRUE(bodyNames(c).empty());
    EXPECT_TRUE(logged("fitting covering cuts removed " + toUtf8(flange->name().str())));
}

// A fitting taken out of the route leaves its covering without a fitting:
// the next rebuild removes the covering's body and its cuts.
TEST_F(fittingCoveringTest, ACoveringWhoseFittingLeftTheRouteGoesAtTheNextRebuild) {
    moFittingCovering_c* covering = coveredFlange();
    ASSERT_NE(covering, nullptr);
    rebuild();
    ASSERT_EQ(covering->bodies().size(), 1u);
    ASSERT_EQ(covering->cutCount(), 1);
    std::unique_ptr<moFabRouteCompFactory_c> fitting(covering->getFitting());
    ASSERT_EQ(route()->removeFitting(fitting.get()), 1);
    EXPECT_EQ(covering->getFitting(), nullptr);
    EXPECT_EQ(covering->getKeepFlag(), 0);
    rebuild();
    EXPECT_TRUE(covering->bodies().empty());
    EXPECT_EQ(covering->cutCount(), 0);
}
