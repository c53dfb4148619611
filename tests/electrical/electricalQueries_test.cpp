#include "afx/suObList.h"
#include "electrical/harnessFixture.h"
#include "log/hostLog.h"
#include "log/utf8.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteType.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"

#include <limits>
#include <string>
#include <vector>

namespace {
unsigned segmentOfLine(moFabricatedRoute_c* r, int line) {
    sgLineHandle h(r->getRouteSketch(), line);
    return r->getPropertySketchMap()->getSegmentID(&h);
}
}  // namespace

TEST_F(harnessFixture, RouteSegmentsRunBetweenJunctionsAndConnectors) {
    openHarness();
    moPropertySketchMap_c* map = route()->getPropertySketchMap();
    int n = 0;
    map->getAllRouteSegmentIds(&n, nullptr, 1);
    ASSERT_EQ(n, 3);
    std::vector<unsigned> ids(3);
    map->getAllRouteSegmentIds(&n, ids.data(), 0);
    EXPECT_EQ(ids, (std::vector<unsigned>{1, 2, 3}));
    // The two lines through the bend point K are one segment.
    EXPECT_EQ(segmentOfLine(route(), 2), segmentOfLine(route(), 3));
    EXPECT_NEAR(map->getRouteSegmentLength(3), 0.25, 1e-12);
    // A segment id the property map gives an entity is kept.
    lineProperty(1, 40, 0.005, 0.02);
    EXPECT_EQ(segmentOfLine(route(), 1), 40u);
    EXPECT_EQ(segmentOfLine(route(), 0), 41u);
    EXPECT_EQ(segmentOfLine(route(), 2), 42u);
}

TEST_F(harnessFixture, WireRoutingFollowsTheShortestWayAndOnlyRefreshesWhenAsked) {
    openHarness();
    uiRouteFab_c doc(route(), top());
    EXPECT_EQ(doc.updateWireRouting(0, 0, 0x7E), 1);
    EXPECT_TRUE(logged("wires routed 3 of 3 flags 0x7E"));
    const fromToWireList_t& w = *route()->getWireList();
    EXPECT_EQ(w[0]->segments, (std::vector<unsigned>{1, 2}));
    EXPECT_NEAR(w[0]->length, 0.5, 1e-12);
    EXPECT_EQ(w[1]->segments, (std::vector<unsigned>{1, 3}));
    EXPECT_NEAR(w[2]->length, 0.55, 1e-12);
    EXPECT_EQ(route()->solidSegmentInfoUpdates(), 0);
    EXPECT_EQ(doc.updateWireRouting(0, 1, ~48u), 1);
    EXPECT_EQ(route()->solidSegmentInfoUpdates(), 1);
    // A wire whose connector is not on the route stays unrouted.
    route()->setConnectorPoint(L"J3", -1);
    doc.updateWireRouting(0, 0, 0x7E);
    EXPECT_TRUE(logged("wires routed 1 of 3 flags 0x7E"));
    EXPECT_FALSE(w[1]->isRouted());
    EXPECT_EQ(w[1]->length, 0.0);
}

TEST_F(harnessFixture, RouteValuesAreSetByExactName) {
    openHarness();
    uiRouteFab_c doc(route(), top());
    moBaseRouteProperty_c* p = lineProperty(0, 1, 0.004, 0.02);
    sgLineHandle l0(sketch(), 0), l1(sketch(), 1);
    struct {
        const wchar_t* name;
        double diameter, bend, minBend, minLen;
    } cases[] = {{L"ODiameter", 7, 0.02, 0, 0},
                 {L"BendRad", 7, 7, 0, 0},
                 {L"MinBendRad", 7, 7, 7, 0},
                 {L"MinLen", 7, 7, 7, 7},
                 {L"bendrad", 7, 7, 7, 7}};
    for (auto& c : cases) {
        EXPECT_EQ(doc.setRouteValueForSegH(&l0, c.name, 7.0, 0), 1) << toUtf8(c.name);
        EXPECT_EQ(p->diameter(), c.diameter);
        EXPECT_EQ(p->bendRadius(), c.bend);
        EXPECT_EQ(p->minBendRadius(), c.minBend);
        EXPECT_EQ(p->value(moBaseRouteProperty_c::valMinLength), c.minLen);
    }
    // No property of its own, no current routing line: refused.
    EXPECT_EQ(doc.setRouteValueForSegH(&l1, L"BendRad", 1.0, 0), 0);
    EXPECT_EQ(doc.setRouteValueForSegH(nullptr, L"BendRad", 1.0, 0), 0);
    // The current routing line stands in for a missing entity.
    sgPointHandle j1(sketch(), m_j1);
    route()->setCurrentRoutingPointEnt(&j1);
    EXPECT_EQ(doc.setRouteValueForSegH(nullptr, L"BendRad", 0.5, 0), 1);
    EXPECT_EQ(p->bendRadius(), 0.5);
}

// A hook's value the route cannot be built with is refused with the value
// named, and the property keeps every value it had: no number, a diameter
// of nothing or less, a radius or length below 0, or any of them past what
// a plant holds.
TEST_F(harnessFixture, RouteValuesTheRouteCannotTakeAreRefusedAndChangeNothing) {
    openHarness();
    uiRouteFab_c doc(route(), top());
    moBaseRouteProperty_c* p = lineProperty(0, 1, 0.004, 0.02);
    sgLineHandle l0(sketch(), 0);
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct {
        const wchar_t* name;
        double value;
        const char* shown;
    } cases[] = {{L"ODiameter", nan, "nan"},      {L"ODiameter", -0.05, "-0.05"}, {L"ODiameter", 0.0, "0"},
                 {L"ODiameter", 1e200, "1e+200"}, {L"ODiameter", inf, "inf"},     {L"BendRad", nan, "nan"},
                 {L"BendRad", -0.1, "-0.1"},      {L"BendRad", 1e200, "1e+200"},  {L"MinBendRad", -inf, "-inf"},
                 {L"MinLen", nan, "nan"},         {L"MinLen", 1001.0, "1001"}};
    auto values = [&] {
        return std::vector<double>{p->diameter(), p->bendRadius(), p->minBendRadius(),
                                   p->value(moBaseRouteProperty_c::valMinLength)};
    };
    const std::vector<double> before = values();
    for (const auto& c : cases) {
        hostLog_c::get().clear();
        EXPECT_EQ(doc.setRouteValueForSegH(&l0, c.name, c.value, 0), 0) << toUtf8(c.name) << " " << c.shown;
        EXPECT_TRUE(logged("message box 12662 style 0x30 answered 1: The route value " + toUtf8(c.name) + " of " +
                           c.shown +
                           " is refused: a diameter must be a number above 0, a radius or a length one from 0, "
                           "each at most 1000 m."))
            << toUtf8(c.name) << " " << c.shown;
        EXPECT_EQ(values(), before) << toUtf8(c.name) << " " << c.shown;
    }
    // At the bounds the values are taken.
    EXPECT_EQ(doc.setRouteValueForSegH(&l0, L"MinLen", 0.0, 0), 1);
    EXPECT_EQ(doc.setRouteValueForSegH(&l0, L"ODiameter", 1000.0, 0), 1);
    EXPECT_EQ(p->diameter(), 1000.0);
}

TEST_F(harnessFixture, ElectricalSegmentEntitiesAndComponents) {
    openHarness();
    uiRouteFab_c doc(route(), top());
    EXPECT_EQ(doc.hasElectrcialComponents(), 1);
    suObList out;
    doc.getElectricalSegmentEntities(sgLineHandle(sketch(), 3), &out, nullptr);
    ASSERT_EQ(out.GetCount(), 2);
    auto* first = static_cast<sgEntHandle*>(out.GetHead());
    EXPECT_EQ(first->getIndex(), 2);
    out.deleteAll();
    // Not an electrical route: the caller's list is left as it was.
    route()->setRouteType(moRoutePiping);
    doc.getElectricalSegmentEntities(sgLineHandle(sketch(), 3), &out, nullptr);
    EXPECT_EQ(out.GetCount(), 0);
    for (const wchar_t* ref : {L"J1", L"J2", L"J3"}) route()->setConnectorPoint(ref, -1);
    EXPECT_EQ(doc.hasElectrcialComponents(), 0);
}

TEST_F(harnessFixture, LoopsAreFoundInTheRouteSegments) {
    openHarness(0);
    utStatus_c status(3);
    EXPECT_EQ(route()->routeContainsLoops(&status, 0), 0);
    EXPECT_TRUE(status.isOk());
    line(m_j2, m_j3);
    EXPECT_EQ(route()->routeContainsLoops(&status, 0), 1);
}

// What the route document answers of the route's sub-type: ribbon (30 or
// 60), ducting or trunking (40), cable tray (50); the ducting answer passed
// on as the route model gives it.
TEST_F(harnessFixture, SubTypeAnswersAndTheDuctingValue) {
    openHarness();
    uiRouteFab_c doc(route(), top());
    const struct {
        int subType;
        int ribbon, tray, ducting, ductingValue;
    } rows[] = {
        {0, 0, 0, 0, 0},
        {moRouteSubTypeRibbon, 1, 0, 0, 0},
        {moRouteSubTypeRibbonNoExtend, 1, 0, 0, 0},
        {moRouteSubTypeDucting, 0, 0, 1, 1},
        {moRouteSubTypeCableTray, 0, 1, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.subType);
        route()->setRouteSubType(row.subType);
        EXPECT_EQ(doc.isRibbonCableRoute(), row.ribbon);
        EXPECT_EQ(doc.isCableTrayRoute(), row.tray);
        EXPECT_EQ(doc.isDuctingTrunkingRoute(), row.ducting);
        EXPECT_EQ(doc.isDuctingForSketchEntity(nullptr), row.ductingValue);
    }
    // A further ducting kind comes through unchanged, not cut to 1.
    route()->setDuctingValue(3);
    EXPECT_EQ(doc.isDuctingForSketchEntity(nullptr), 3);
    uiRouteFab_c none(static_cast<moFabricatedRoute_c*>(nullptr), top());
    EXPECT_EQ(none.isCableTrayRoute(), 0);
    EXPECT_EQ(none.isDuctingTrunkingRoute(), 0);
    EXPECT_EQ(none.isDuctingForSketchEntity(nullptr), 0);
}

// The duct lines are collected only when asked, each once, and only
// permanent lines of a ducting route; the list only grows.
TEST_F(harnessFixture, DuctLinesAreCountedOnceAndOnlyWhenAsked) {
    openHarness();
    uiRouteFab_c doc(route(), top());
    route()->setRouteSubType(moRouteSubTypeDucting);
    EXPECT_EQ(doc.getDuctCount(0), 0);
    // The harness's lines made permanent, as a saved route's are.
    int permanent = 0;
    for (sgLineHandle l = sketch()->lineBegin(); l != sketch()->lineEnd(); sketch()->nextHandle(l)) {
        l.makeSelfPermanent();
        ++permanent;
    }
    ASSERT_GT(permanent, 0);
    EXPECT_EQ(doc.getDuctCount(1), permanent);
    EXPECT_EQ(doc.getDuctCount(1), permanent);
    // No longer ducting: the lines stay listed.
    route()->setRouteSubType(0);
    EXPECT_EQ(doc.getDuctCount(1), permanent);
    // A line drawn for the moment is not a duct line; made permanent, it is.
    const int p = sketch()->addNewPoint(mgPoint_c(5, 5, 0)), q = sketch()->addNewPoint(mgPoint_c(5, 6, 0));
    sgLineHandle drawn(sketch(), sketch()->addLine(p, q));
    ASSERT_EQ(drawn.isNotPermanent(), 1);
    route()->setRouteSubType(moRouteSubTypeDucting);
    EXPECT_EQ(doc.getDuctCount(1), permanent);
    drawn.makeSelfPermanent();
    EXPECT_EQ(doc.getDuctCount(1), permanent + 1);
}
