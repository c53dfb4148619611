// Work that must not grow faster than the harness: the host's update of a
// flattened route reads the segment graph a fixed number of times, and a
// wire is routed along its own way, not by searching the whole route.
#include "app/hostRouteHooks.h"
#include "routing/segmentDataStream.h"
#include "support/routeFixture.h"
#include "support/scaledHarness.h"

#include <memory>

namespace {
// A route of its own, with sketch and property map, for one size.
std::unique_ptr<moFabricatedRoute_c> newRoute() {
    auto r = std::make_unique<moFabricatedRoute_c>(moRouteElectrical);
    r->setRouteSketch(new sgSketch());
    r->setPropertySketchMap(new moPropertySketchMap_c(r.get()));
    return r;
}
}  // namespace

class electricalScaleTest : public routeFixture {
protected:
    void SetUp() override {
        routeFixture::SetUp();
        openRouteAssembly(moRouteElectrical);
    }
};

TEST_F(electricalScaleTest, AFlatUpdateBuildsTheSegmentGraphAsOftenWhateverTheSize) {
    std::vector<unsigned long> builds;
    for (int n : {10, 40}) {
        auto r = newRoute();
        scaledHarness::build(r.get(), n);
        moFlattenedRoute_c* flat = scaledHarness::flatten(r.get());
        flat->m_fullUpdateRequest = 1;
        const unsigned long before = moRouteSegmentGraph_c::builds();
        ASSERT_EQ(hostRouteHooks_c::updateFlatRoute(flat, 0), 1);
        builds.push_back(moRouteSegmentGraph_c::builds() - before);
        // Every segment kept its tube, and every tenth its sleeve.
        size_t tubes = 0, sleeves = 0;
        for (moFabRouteTubeRef_c* t : flat->getSmartTubeRefs()) (t->isCovering() ? sleeves : tubes) += 1;
        const size_t segments = moRouteSegmentGraph_c::ofRoute(r.get()).segments().size();
        EXPECT_EQ(tubes, segments) << n;
        EXPECT_EQ(sleeves, segments / 10) << n;
    }
    EXPECT_EQ(builds[0], builds[1]);
}

TEST_F(electricalScaleTest, AWireIsRoutedAlongItsOwnWay) {
    std::vector<double> perWire, listPerWire;
    for (int n : {10, 40}) {
        auto r = newRoute();
        scaledHarness::build(r.get(), n);
        const unsigned long before = moRouteSegmentGraph_c::segmentsExamined();
        ASSERT_EQ(r->routeWires(nullptr, 0, nullptr, nullptr), 1);
        perWire.push_back(static_cast<double>(moRouteSegmentGraph_c::segmentsExamined() - before) / n);
        // Each wire runs branch, trunk run, branch between its neighbours.
        for (fromToData_c* w : *r->getWireList()) {
            ASSERT_TRUE(w->isRouted()) << toUtf8(w->wireName.str());
            EXPECT_EQ(w->segments.size(), 3u) << toUtf8(w->wireName.str());
            EXPECT_NEAR(w->length, 0.2, 1e-9) << toUtf8(w->wireName.str());
        }
        // The segment list names in each segment the wires that pass it.
        segmentDataStream_c list;
        const unsigned long visits = segmentDataStream_c::wireVisits();
        list.populateFromPropMap(r->getPropertySketchMap());
        listPerWire.push_back(static_cast<double>(segmentDataStream_c::wireVisits() - visits) / n);
        size_t mentions = 0;
        for (const auto& s : list.segments()) mentions += s.wires.size();
        EXPECT_EQ(mentions, static_cast<size_t>(3 * n));
    }
    EXPECT_LE(perWire[1], perWire[0]);
    // The segment list looks at each wire once for each segment it runs
    // through, not at every wire for every segment.
    EXPECT_EQ(listPerWire[0], 3.0);
    EXPECT_EQ(listPerWire[1], listPerWire[0]);
}

// A route with a loop has more than one way: the shortest is taken.
TEST_F(electricalScaleTest, AroundALoopTheShorterWayIsTaken) {
    auto r = newRoute();
    sgSketch* sk = r->getRouteSketch();
    // B and D joined three ways: straight (0.1 m), round A and C (0.3 m)
    // and out through E (about 0.8 m).
    const int a = sk->addNewPoint(mgPoint_c(0, 0, 0)), b = sk->addNewPoint(mgPoint_c(0.1, 0, 0)),
              d = sk->addNewPoint(mgPoint_c(0.1, 0.1, 0)), e = sk->addNewPoint(mgPoint_c(0.5, 0.05, 0)),
              c = sk->addNewPoint(mgPoint_c(0, 0.1, 0));
    sk->addLine(a, b);
    sk->addLine(b, e);
    sk->addLine(e, d);
    sk->addLine(d, c);
    sk->addLine(c, a);
    sk->addLine(b, d);
    const moRouteSegmentGraph_c graph = moRouteSegmentGraph_c::ofRoute(r.get());
    ASSERT_EQ(graph.hasLoop(), 1);
    double length = 0;
    EXPECT_EQ(graph.shortestPath(b, d, &length).size(), 1u);
    EXPECT_NEAR(length, 0.1, 1e-9);
    EXPECT_TRUE(graph.shortestPath(b, b).empty());
}
