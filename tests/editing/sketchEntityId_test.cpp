// Sketch entity ids and the entity filter of route walks.
#include "routeservices/sketchEntityId.h"
#include "sketch/sgSketch.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

TEST(sketchEntityId, IdsEncodeIndexAndType) {
    sgSketch sk;
    struct case_s {
        int index, type;
        unsigned id;
    };
    // An id is index * 3 + (type - 1), so index 5 with type 2 gives 16. The last row is the top of
    // the range: 1431655765 * 3 is 4294967295, the largest 32-bit unsigned value, and one more
    // would wrap to 0.
    const std::vector<case_s> cases = {
        {0, 1, 0}, {0, 2, 1}, {0, 3, 2}, {5, 1, 15}, {5, 2, 16}, {5, 3, 17}, {1431655765, 1, 4294967295u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(sketchEntityId(sgEntHandle(&sk, c.index, c.type)), c.id);
        // The caller owns the handle that comes back, hence the unique_ptr.
        std::unique_ptr<sgEntHandle> h(sketchEntityFromId(c.id, &sk));
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->getIndex(), c.index);
        EXPECT_EQ(h->getType(), c.type);
        EXPECT_EQ(h->getSketch(), &sk);
        // Decoding must build the subclass that matches the type, not a bare sgEntHandle.
        const CRuntimeClass* kind = c.type == 1   ? RUNTIME_CLASS(sgLineHandle)
                                    : c.type == 2 ? RUNTIME_CLASS(sgArcHandle)
                                                  : RUNTIME_CLASS(sgSplineHandle);
        EXPECT_TRUE(h->IsKindOf(kind));
        // Not checked: an index that names nothing still gives a handle.
        EXPECT_EQ(h->isValid(), 0);
    }
    // Types run from 1 to 3; 0 and 4 lie just outside and give null instead of a handle.
    EXPECT_EQ(sketchEntityFromIndex(3, 0, &sk), nullptr);
    EXPECT_EQ(sketchEntityFromIndex(3, 4, &sk), nullptr);
}

TEST(sketchEntityId, RealEntitiesSurviveTheRoundTrip) {
    sgSketch sk;
    int a = sk.addNewPoint({0, 0, 0}), b = sk.addNewPoint({1, 0, 0}), c = sk.addNewPoint({1, 1, 0});
    sk.addLine(a, b);
    // The vector holds base handles by value, so the subclass part is sliced off and each id comes
    // from a plain sgEntHandle.
    std::vector<sgEntHandle> ents = {sgLineHandle(&sk, sk.addLine(b, c)),
                                     sgArcHandle(&sk, sk.addArc(a, c, {0.5, 0.5, 0}, {0, 0, 1})),
                                     sgSplineHandle(&sk, sk.addSpline({a, b, c}))};
    for (const auto& e : ents) {
        std::unique_ptr<sgEntHandle> back(sketchEntityFromId(sketchEntityId(e), &sk));
        EXPECT_TRUE(*back == e);
        EXPECT_EQ(back->isValid(), 1);
    }
}

TEST(sketchEntityId, FilterKeepsWhatARouteMayBeBuiltFrom) {
    sgSketch sk;
    int p = sk.addNewPoint({0, 0, 0});
    // Each entity gets its own far end, leaving p as the one point they share, so a walk from p
    // can reach all five.
    auto to = [&](double x, double y, double z) { return sk.addNewPoint({x, y, z}); };
    int plain = sk.addLine(p, to(1, 0, 0));
    int construction = sk.addLine(p, to(0, 1, 0));
    // The handle is a temporary; the construction mark has to stay in the sketch for the filter to
    // see it later.
    sgLineHandle(&sk, construction).makeConstructGeom();
    int arc = sk.addArc(p, to(2, 0, 1), {1, 0, 1}, {0, 1, 0});
    int constructionArc = sk.addArc(p, to(0, 0, 2), {0, 0, 1}, {1, 0, 0});
    sgArcHandle(&sk, constructionArc).makeConstructGeom();
    int spline = sk.addSpline({p, to(0, -1, 1)});

    suDynamicArray<sgEntHandle> kept;
    sgPointHandle(&sk, p).getEntitiesUsingPoint(-1, -2, isRouteSketchEntityUsable, &kept, nullptr);
    std::vector<unsigned> ids;
    for (const auto& e : kept) ids.push_back(sketchEntityId(e));
    // The comparison is order-sensitive: line, arc, then spline, with both construction entities
    // missing.
    EXPECT_EQ(ids, (std::vector<unsigned>{unsigned(plain) * 3, unsigned(arc) * 3 + 1, unsigned(spline) * 3 + 2}));
    // Referenced geometry is left out too.
    int external = sk.addExternalLine({0, 0, 0}, {0, 0, 1});
    // This line does not use p, so the filter is called directly, with the plain line as the
    // accepted counterpart.
    EXPECT_EQ(isRouteSketchEntityUsable(sgLineHandle(&sk, external), nullptr), 0);
    EXPECT_EQ(isRouteSketchEntityUsable(sgLineHandle(&sk, plain), nullptr), 1);
}
