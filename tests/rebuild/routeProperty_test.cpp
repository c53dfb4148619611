// The route properties of a sketch entity, shown on their page.
#include "rebuild/rebuildFixture.h"
#include "routedoc/uiRouteFab.h"
#include "sketch/sgLineHandle.h"

namespace {
class routePropertyTest : public rebuildFixture {};
}  // namespace

TEST_F(routePropertyTest, AnEntityWithAPropertyGetsThePageAndOneWithoutAMessage) {
    int a = point(0, 0, 0), b = point(1, 0, 0), c = point(2, 0, 0);
    int with = line(a, b), without = line(b, c);
    lineProperty(with, 1, kOD, kBend);
    sgLineHandle l1(sketch(), with), l2(sketch(), without);
    EXPECT_EQ(doc()->getRouteProperty(&l1), 1);
    EXPECT_EQ(logCount("page opened 14520") + logCount("page not opened 14520"), 1);
    EXPECT_EQ(logCount("message box 12832"), 0);
    // Neither a property nor a fitting at the entity.
    doc()->getRouteProperty(&l2);
    EXPECT_EQ(logCount("message box 12832"), 1);
    // No entity: the route's default properties.
    doc()->getRouteProperty(nullptr);
    EXPECT_EQ(logCount("page opened 14520") + logCount("page not opened 14520"), 2);
}
