// A fitting dropped at a junction of the route: the point is no branch
// point any more, nor are the branch points of the component junctions at
// the ends of the segments through it; plain junctions stay.
#include "inline/inlineFixture.h"
#include "routing/moJunction.h"
#include "routing/moPropertySketchMap.h"

TEST_F(inlineFixture, AFittingDroppedAtAJunctionTakesItsBranchPoints) {
    openRoute();
    int a = point(0, 0, 0), m = point(0.5, 0, 0), b = point(1, 0, 0);
    line(a, m);
    line(m, b);
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    ASSERT_NE(map, nullptr);
    sgPointHandle pm(sketch, m), pa(sketch, a), pb(sketch, b);
    map->insertPermanentJunction(&pm);
    map->insertPermanentJunction(&pa);  // a plain junction
    moJunction_c* comps = map->insertPermanentJunction(&pb);
    comps->setType(1);
    comps->addMember(pb);
    map->m_refreshFlag = 0;

    ASSERT_EQ(drop("V1", libraryPart("valves/gate valve NPS 2 class 150 RF.qmlprt"), 0.5, 0, 0), 1) << lastWhy;
    EXPECT_EQ(map->getJunction(m), nullptr);
    EXPECT_EQ(map->getJunction(b), nullptr);
    EXPECT_NE(map->getJunction(a), nullptr);
    EXPECT_EQ(map->m_refreshFlag, 1);
}
