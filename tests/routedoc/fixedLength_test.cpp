#include "app/uiEnvironment.h"
#include "editing/uoRouteFixedLengthManipulator.h"
#include "model/moModel.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtFixedLengthData.h"
#include "sketch/sgLineHandle.h"
#include "support/routeFixture.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"

#include <memory>
#include <vector>

// Fixed-length callouts over five separate route lines (segments 1 to 5 in
// the order of the route's segment ids).
class fixedLengthTest : public routeFixture {
protected:
    void SetUp() override {
        routeFixture::SetUp();
        openRouteAssembly(moRouteElectrical);
        doc = std::make_unique<uiRouteFab_c>(route(), top());
        top()->setActiveRoute(doc.get());
        uiEnvironment_c::get()->setBOOL(prefFixedLengthManipulators, 1);
        for (int i = 0; i < 5; ++i) {
            sgLineHandle l(sketch(), line(point(0, i, 0), point(1.0 + i, i, 0)));
            auto* p = new moBaseRouteProperty_c();
            route()->getPropertySketchMap()->setProperty(l, p);
            p->setRouteSegmentId(route()->getPropertySketchMap()->getSegmentID(&l));
            props.push_back(p);
        }
        int n = 0;
        route()->getPropertySketchMap()->getAllRouteSegmentIds(&n, nullptr, 1);
        ids.resize(static_cast<size_t>(n));
        route()->getPropertySketchMap()->getAllRouteSegmentIds(&n, ids.data(), 0);
    }
    void TearDown() override {
        if (doc) doc->deleteFixedLengthManipulators(-1);
        top()->setActiveRoute(nullptr);
        doc.reset();
        routeFixture::TearDown();
    }
    std::vector<uoRouteFixedLengthManipulator_c*> callouts() {
        std::vector<uoRouteFixedLengthManipulator_c*> out;
        for (uoManipulator_c* m : top()->getSelectionMan()->manipulators())
            if (m->getManipulatorType() == uoManipulatorFixedLength)
                out.push_back(static_cast<uoRouteFixedLengthManipulator_c*>(m));
        return out;
    }
    rtFixedLengthData_c* record(int id, int kind, int segments) {
        auto* r = new rtFixedLengthData_c(2.5, id, kind);
        for (int i = 0; i < segments; ++i) r->addSegmentId(ids[static_cast<size_t>(i)]);
        route()->addFixedLengthData(r);
        return r;
    }
    // The page asked for (the page library is not loaded here).
    int pages27005() { return logCount("page opened 27005") + logCount("page not opened 27005"); }
    std::unique_ptr<uiRouteFab_c> doc;
    std::vector<moBaseRouteProperty_c*> props;
    std::vector<unsigned> ids;
};

TEST_F(fixedLengthTest, CalloutsByKindOverOneAndThreeSegments) {
    struct case_s {
        int kind, segments, segmentCallouts, recordCallouts;
    };
    for (const case_s& k : {case_s{0, 1, 0, 1}, case_s{1, 1, 1, 0}, case_s{2, 1, 1, 0}, case_s{0, 3, 0, 1},
                            case_s{1, 3, 3, 0}, case_s{2, 3, 3, 1}}) {
        rtFixedLengthData_c* r = record(10 * k.kind + k.segments, k.kind, k.segments);
        ASSERT_EQ(doc->createFixedLengthManipulators(r), 1);
        int seg = 0, rec = 0;
        for (auto* m : callouts()) {
            if (m->getRecordId() != r->getId()) continue;
            if (m->getRouteSegmentId() == -1) {
                ++rec;
                // The record's callout names its segments; they read back.
                std::vector<int> expected;
                // (read from the right)
                for (int i = k.segments - 1; i >= 0; --i) expected.push_back(static_cast<int>(ids[static_cast<size_t>(i)]));
                EXPECT_EQ(m->labelSegmentIds(), expected);
                EXPECT_EQ(m->getValue(), top()->getModel()->getDefaultLengthUnit().format(2.5));
            } else {
                ++seg;
                EXPECT_EQ(m->labelSegmentIds(), std::vector<int>{m->getRouteSegmentId()});
            }
        }
        EXPECT_EQ(seg, k.segmentCallouts) << k.kind << "/" << k.segments;
        EXPECT_EQ(rec, k.recordCallouts) << k.kind << "/" << k.segments;
    }
    // One proxy for all of them.
    EXPECT_EQ(logCount("manipulator proxy made"), 1);
    for (auto* m : callouts()) EXPECT_EQ(m->getProxy(), callouts().front()->getProxy());
}

TEST_F(fixedLengthTest, TheProxyStaysWhileCalloutsRemainAndTheRebuildRemovesThemAll) {
    rtFixedLengthData_c* first = record(1, 1, 1);
    record(2, 2, 3);
    ASSERT_EQ(doc->createFixedLengthManipulators(nullptr), 1);
    ASSERT_EQ(callouts().size(), 5u);
    EXPECT_EQ(doc->deleteFixedLengthManipulators(first->getId()), 1);
    EXPECT_EQ(callouts().size(), 4u);
    EXPECT_EQ(logCount("manipulator proxy removed"), 0);
    doc->deleteFixedLengthManipulators(-1);
    EXPECT_TRUE(callouts().empty());
    EXPECT_EQ(logCount("manipulator proxy removed"), 1);
    EXPECT_EQ(logCount("callout removed"), 5);
}

TEST_F(fixedLengthTest, OldDocumentsGetRecordsFromTheirProperties) {
    top()->setVersionNumber(7000);
    moPropertySketchMap_c* map = route()->getPropertySketchMap();
    moBaseRouteProperty_c* second = map->getPropertyFromSegID(ids[1]);
    moBaseRouteProperty_c* fifth = map->getPropertyFromSegID(ids[4]);
    second->setFixedLength(1.5, 1);
    fifth->setFixedLength(2.0, 1);
    map->getPropertyFromSegID(ids[3])->setFixedLength(0.0, 1);  // a switch without a length makes no record
    std::vector<int> recordIds;
    ASSERT_EQ(doc->createFixedLengthManipulators(nullptr), 1);
    for (rtFixedLengthData_c* r : route()->getFixedLengthData()) recordIds.push_back(r->getId());
    EXPECT_EQ(recordIds, (std::vector<int>{2, 5}));
    EXPECT_EQ(second->fixedLengthRecordId(), 2);
    EXPECT_EQ(fifth->fixedLengthRecordId(), 5);
}

TEST_F(fixedLengthTest, NothingWithoutRecordsOrWithThePreferenceOff) {
    EXPECT_EQ(doc->createFixedLengthManipulators(nullptr), 0);
    record(1, 0, 1);
    uiEnvironment_c::get()->setBOOL(prefFixedLengthManipulators, 0);
    EXPECT_EQ(doc->createFixedLengthManipulators(nullptr), 0);
    EXPECT_TRUE(callouts().empty());
}

TEST_F(fixedLengthTest, ThePageSetsOrClears) {
    sgLineHandle l(sketch(), 0);
    doc->displayFixedLengthDlg(&l, nullptr, nullptr, 0, 1);
    doc->displayFixedLengthDlg(&l, nullptr, nullptr, 1, 1);  // no fixed length: the page clears
    EXPECT_EQ(pages27005(), 2);
    props[0]->setFixedLength(1.0, 1);
    doc->displayFixedLengthDlg(&l, nullptr, nullptr, 1, 1);
    EXPECT_EQ(props[0]->fixedLength(), 0.0);
    EXPECT_EQ(props[0]->isFixedLengthOn(), 0);
    EXPECT_EQ(pages27005(), 2);
}
