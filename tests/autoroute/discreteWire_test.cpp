// The route model's discrete-wire data: the cable-id map from the from-to
// list, splice tests, pairs still to be routed and the bundle spline.
#include "afx/suObList.h"
#include "autoRouteFixture.h"
#include "routing/moDiscreteWire.h"
#include "routing/moJunction.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgSplineHandle.h"

namespace {
class discreteWireTest : public autoRouteFixture {
protected:
    void SetUp() override {
        autoRouteFixture::SetUp();
        openRoute(moRouteElectrical);
        for (int i = 0; i < 4; ++i) pins[i] = point(0.1 * i, 0, 0);
        auto* list = new fromToWireList_t;
        const wchar_t* ends[][4] = {{L"J1", L"1", L"J2", L"1"}, {L"J1", L"2", L"J2", L"2"}, {L"J1", L"2", L"J9", L"1"}};
        int n = 0;
        for (auto& e : ends) {
            auto* w = new fromToData_c;
            w->wireName = CString(L"W") + CString(std::to_wstring(++n));
            w->fromRef = e[0], w->fromPin = e[1], w->toRef = e[2], w->toPin = e[3];
            list->Add(w);
        }
        route()->setWireList(list, 1);
        route()->setConnectorPinPoint(L"J1", L"1", pins[0]);
        route()->setConnectorPinPoint(L"J1", L"2", pins[1]);
        route()->setConnectorPinPoint(L"j2", L"1", pins[2]);
        route()->setConnectorPoint(L"J2", pins[3]);
    }
    int pins[4] = {};
};

TEST_F(discreteWireTest, CableMapFollowsTheFromToList) {
    moDiscreteWire_c* w = route()->getDiscreteWire();
    ASSERT_NE(w, nullptr);
    // W3 names a connector that is not on the route; W2's J2 pin falls back
    // on the connector's point.
    moDiscreteWire_c::cableIdMap_t expected{{0, {{0.0, {pins[0], pins[2]}}, {1.0, {pins[1], pins[3]}}}}};
    EXPECT_EQ(w->getCableIdToStubEndPointIndexMap(), expected);
    // W1 and W2 as one cable: its end points in one stub list.
    w->setCableOfWire(L"w1", 7);
    w->setCableOfWire(L"W2", 7);
    expected = {{7, {{0.0, {pins[0], pins[2], pins[1], pins[3]}}}}};
    EXPECT_EQ(w->getCableIdToStubEndPointIndexMap(), expected);
    // A piping route has none.
    EXPECT_EQ(moFabricatedRoute_c(moRoutePiping).getDiscreteWire(), nullptr);
}

TEST_F(discreteWireTest, RatsNestPairsOnlyForUnjoinedEnds) {
    std::vector<std::pair<sgPointHandle*, sgPointHandle*>*> pairs;
    auto take = [&] {
        std::vector<std::pair<int, int>> ids;
        for (auto* p : pairs) {
            ids.emplace_back(p->first->getIndex(), p->second->getIndex());
            delete p->first, delete p->second, delete p;
        }
        pairs.clear();
        return ids;
    };
    route()->generateRatsNestLinks(&pairs, 0);
    EXPECT_EQ(take(), (std::vector<std::pair<int, int>>{{pins[0], pins[2]}, {pins[1], pins[3]}}));
    // Joined through a middle point by route lines: no pair; a guideline or
    // construction line joins nothing.
    int mid = point(0.5, 0.5, 0);
    line(pins[0], mid);
    line(mid, pins[2]);
    line(pins[1], pins[3], 1);
    route()->generateRatsNestLinks(&pairs, 0);
    EXPECT_EQ(take(), (std::vector<std::pair<int, int>>{{pins[1], pins[3]}}));
}

TEST_F(discreteWireTest, SpliceTestsAndBundleSpline) {
    moDiscreteWire_c* w = route()->getDiscreteWire();
    route()->getPropertySketchMap()->insertPermanentJunction(pins[2], L"S1")->setSplicePoint(true);
    sgPointHandle splice(sketch(), pins[2]), plain(sketch(), pins[0]);
    EXPECT_EQ(w->checkIfSpliceFittingExistAtpoint(&splice), 1);
    EXPECT_EQ(w->checkIfSpliceFittingExistAtpoint(&plain), 0);
    suObList list;
    list.AddTail(new sgSplineHandle(sketch(), spline(pins[0], point(0.1, 0.2, 0), pins[2], 1)));
    EXPECT_EQ(w->allSelectedSegmentsAreConnectedToSplice(list), 1);
    list.AddTail(new sgSplineHandle(sketch(), spline(pins[1], point(0.1, 0.3, 0), pins[3], 1)));
    EXPECT_EQ(w->allSelectedSegmentsAreConnectedToSplice(list), 0);
    w->removeSpliceSegments(list);
    ASSERT_EQ(list.GetCount(), 1);
    list.deleteAll();

    sgPointHandle a(sketch(), pins[0]), b(sketch(), pins[3]);
    std::unique_ptr<moDiscreteWire_c::bundle_s> made(
        w->createBundle(a, b, mgVector_c(0, 1, 0), mgVector_c(0, 1, 0), {{pins[0], pins[3]}}));
    ASSERT_TRUE(made);
    sgSplineHandle bundle(sketch(), made->spline);
    EXPECT_TRUE(bundle.getEndTangent(0).isSameDirection(mgVector_c(0, 1, 0)));
    EXPECT_TRUE(bundle.getEndTangent(1).isSameDirection(mgVector_c(0, -1, 0)));
    EXPECT_EQ(route()->isEntityInDiscreteBundle(&bundle), 1);
    EXPECT_TRUE(logged("discrete wires created 1 on spline " + std::to_string(made->spline)));
    // The same point at both ends is refused.
    EXPECT_EQ(w->createBundle(a, a, mgVector_c(0, 1, 0), mgVector_c(0, 1, 0), {}), nullptr);
}
}  // namespace
