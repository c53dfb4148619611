// A spool's route segments as the route's property map holds them: the
// map frees a property when its entity goes and an undo brings it back as
// a new object, and the spool follows both.
#include "model/moRoutingSpoolFolder.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgEntHandle.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {
using props = std::vector<moBaseRouteProperty_c*>;
constexpr int kLine = sgEntHandle::typeLine;
}  // namespace

TEST(spoolSegments, ASegmentFreedAndPutBackByAnUndoIsTheSpoolsAgain) {
    moPropertySketchMap_c map(nullptr);
    auto* kept = new moBaseRouteProperty_c();
    map.setProperty(kLine, 0, kept);
    auto* gone = new moBaseRouteProperty_c();
    map.setProperty(kLine, 1, gone);
    const int goneId = gone->getId();
    moRoutingSpoolFolder_c spool(L"DR-1");
    spool.setSegments({kept, gone});
    ASSERT_EQ(spool.getSegments().size(), 2u);
    const auto before = map.copyProperties();

    map.setProperty(kLine, 1, nullptr);  // the line went: its property is freed
    EXPECT_EQ(spool.getSegments(), props{kept});
    EXPECT_EQ(spool.getSegmentRefs().size(), 2u) << "the spool still knows the segment an undo may bring back";

    map.restoreProperties(before);
    moBaseRouteProperty_c* back = map.getPropertyById(goneId);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(spool.getSegments(), (props{kept, back}));

    spool.removeSegment(back);
    EXPECT_EQ(spool.getSegments(), props{kept});
}

TEST(spoolSegments, OnlyALivingMapsPropertyIsASegment) {
    moRoutingSpoolFolder_c spool(L"DR-2");
    moBaseRouteProperty_c loose;
    spool.addSegment(&loose);
    spool.addSegment(nullptr);
    EXPECT_TRUE(spool.getSegmentRefs().empty()) << "a property no map holds is no segment";

    auto map = std::make_unique<moPropertySketchMap_c>(nullptr);
    auto* p = new moBaseRouteProperty_c();
    map->setProperty(kLine, 0, p);
    spool.addSegment(p);
    spool.addSegment(p);
    EXPECT_EQ(spool.getSegments(), props{p}) << "each segment once";
    map.reset();
    EXPECT_TRUE(spool.getSegments().empty()) << "a freed route's segments are none";
}
