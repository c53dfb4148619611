// Couplings where a pipe run passes its stock length.
#include "geom/mgXform.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "rebuild/rebuildFixture.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"

namespace {
class couplingsTest : public rebuildFixture {
protected:
    static constexpr double kStock = 6.096, kCoupling = 0.0125;
    moBaseRouteProperty_c* props() { return route()->getPropertySketchMap()->getDefaultProperty(); }
    std::vector<moComponent_c*> couplings() { return components(L"socket weld coupling NPS 2"); }
};
}  // namespace

TEST_F(couplingsTest, ARunPastItsStockLengthIsBrokenByCouplingsOnceAndForAll) {
    props()->setUsesStockLength(1);
    polyline({{0, 0, 0}, {15, 0, 0}});
    rebuild();
    auto made = couplings();
    ASSERT_EQ(made.size(), 2u);
    ASSERT_EQ(route()->getStockLengthPoints().size(), 2u);
    // Each coupling sits at its break with its ends along the pipe.
    double breaks[] = {kStock, 2 * kStock + kCoupling};
    for (int i = 0; i < 2; ++i) {
        moComponent_c* c = made[i];
        mgPoint_c a = c->getTransform().transform(c->getModel(0)->getConnectionPoints()[0]->getPoint());
        mgPoint_c b = c->getTransform().transform(c->getModel(0)->getConnectionPoints()[1]->getPoint());
        EXPECT_NEAR((a - mgPoint_c(breaks[i], 0, 0)).length(), 0, 1e-9);
        EXPECT_NEAR((b - mgPoint_c(breaks[i] + kCoupling, 0, 0)).length(), 0, 1e-9);
    }
    // Nothing changed: nothing added or deleted.
    size_t lines = log().lines().size();
    rebuild();
    for (size_t i = lines; i < log().lines().size(); ++i) {
        EXPECT_EQ(log().lines()[i].rfind("component added", 0), std::string::npos) << log().lines()[i];
        EXPECT_EQ(log().lines()[i].rfind("component deleted", 0), std::string::npos) << log().lines()[i];
    }
    // A coupling the user deleted comes back at its break.
    moComponent_c* gone = couplings()[0];
    routeAssembly()->removeComponent(gone);
    delete gone;
    rebuild();
    EXPECT_EQ(couplings().size(), 2u);
    EXPECT_EQ(route()->getStockLengthPoints().size(), 2u);
    // Stock lengths switched off: points and couplings go.
    props()->setUsesStockLength(0);
    rebuild();
    EXPECT_TRUE(couplings().empty());
    EXPECT_TRUE(route()->getStockLengthPoints().empty());
}

TEST_F(couplingsTest, NoCouplingPartMeansNoStockLengthPoint) {
    props()->setUsesStockLength(1);
    props()->setCouplingFolder(L"piping\\no such folder");
    polyline({{0, 0, 0}, {15, 0, 0}});
    int points = sketch()->count(0);
    rebuild();
    EXPECT_TRUE(couplings().empty());
    EXPECT_TRUE(route()->getStockLengthPoints().empty());
    EXPECT_EQ(sketch()->count(0), points);
}

TEST_F(couplingsTest, ARunShorterThanStockLengthAndCouplingGetsNone) {
    props()->setUsesStockLength(1);
    polyline({{0, 0, 0}, {kStock + kCoupling - 1e-3, 0, 0}});
    rebuild();
    EXPECT_TRUE(couplings().empty());
}
