/*
 * Checks how a route document shows, shares and removes the callouts of fixed-length records, and
 * how its page makes or clears such records. The fixture builds a route of separate lines, each
 * with its own property, and a document bound to both the route and the top document. Tests add
 * records to the route, ask the document for callouts, then read them back from the top document's
 * selection manager, where callouts of different route documents appear side by side. Callout and
 * proxy lifetimes are followed through counts of log lines. The last tests drive the page with
 * queued answers and check records, properties and callouts together.
 */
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
#include "ui/dlgLoader.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelectedObj.h"
#include "win/moduleLoader.h"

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
        // With this preference off, createFixedLengthManipulators answers 0 and makes nothing, so
        // it must be on before a test asks for callouts.
        uiEnvironment_c::get()->setBOOL(prefFixedLengthManipulators, 1);
        for (int i = 0; i < 5; ++i) {
            // Line i runs from x = 0 to x = 1 + i at height i, so the lines are 1, 2, 3, 4 and 5
            // long and never touch. The page test relies on these lengths.
            sgLineHandle l(sketch(), line(point(0, i, 0), point(1.0 + i, i, 0)));
            auto* p = new moBaseRouteProperty_c();
            route()->getPropertySketchMap()->setProperty(l, p);
            // The id is asked of the map once the line has its property there, then stored in the
            // property itself.
            p->setRouteSegmentId(route()->getPropertySketchMap()->getSegmentID(&l));
            props.push_back(p);
        }
        int n = 0;
        // Two calls: the first, with no buffer and a last argument of 1, gives only the count; the
        // second fills the array sized from it.
        route()->getPropertySketchMap()->getAllRouteSegmentIds(&n, nullptr, 1);
        ids.resize(static_cast<size_t>(n));
        route()->getPropertySketchMap()->getAllRouteSegmentIds(&n, ids.data(), 0);
    }
    void TearDown() override {
        // A test may already have reset the document, hence the check. Callouts go first, while
        // the document and the top document both still exist.
        if (doc) doc->deleteFixedLengthManipulators(-1);
        // The top document is given a plain pointer to the route document, so it is cleared before
        // that document is destroyed.
        top()->setActiveRoute(nullptr);
        doc.reset();
        routeFixture::TearDown();
    }
    // Collects the fixed-length callouts of the whole top document, whichever route document made
    // them. The type check comes before the cast because the selection manager's list is of the
    // base type.
    std::vector<uoRouteFixedLengthManipulator_c*> callouts() {
        std::vector<uoRouteFixedLengthManipulator_c*> out;
        for (uoManipulator_c* m : top()->getSelectionMan()->manipulators())
            if (m->getManipulatorType() == uoManipulatorFixedLength)
                out.push_back(static_cast<uoRouteFixedLengthManipulator_c*>(m));
        return out;
    }
    // Adds to the route a record of length 2.5 over the first segments of ids, so records made
    // here overlap: record(1, 1, 1) and record(2, 2, 3) both cover ids[0]. No callout is made yet.
    rtFixedLengthData_c* record(int id, int kind, int segments) {
        auto* r = new rtFixedLengthData_c(2.5, id, kind);
        for (int i = 0; i < segments; ++i) r->addSegmentId(ids[static_cast<size_t>(i)]);
        route()->addFixedLengthData(r);
        return r;
    }
    // The page asked for (the page library is not loaded here).
    int pages27005() { return logCount("page opened 27005") + logCount("page not opened 27005"); }
    std::unique_ptr<uiRouteFab_c> doc;
    // Index i belongs to line i. The map is given these same pointers, and the fixture does not
    // delete them.
    std::vector<moBaseRouteProperty_c*> props;
    std::vector<unsigned> ids;
};

TEST_F(fixedLengthTest, CalloutsByKindOverOneAndThreeSegments) {
    struct case_s {
        int kind, segments, segmentCallouts, recordCallouts;
    };
    // Kind 0 gives one callout for the record, kind 1 one for each segment, kind 2 both, except
    // that over a single segment the record's own is left out: three segments give 3 + 1, one
    // gives 1 + 0.
    for (const case_s& k : {case_s{0, 1, 0, 1}, case_s{1, 1, 1, 0}, case_s{2, 1, 1, 0}, case_s{0, 3, 0, 1},
                            case_s{1, 3, 3, 0}, case_s{2, 3, 3, 1}}) {
        // The id is unique for each case: kind 2 over three segments gives 23, kind 0 over three
        // gives 3.
        rtFixedLengthData_c* r = record(10 * k.kind + k.segments, k.kind, k.segments);
        ASSERT_EQ(doc->createFixedLengthManipulators(r), 1);
        int seg = 0, rec = 0;
        for (auto* m : callouts()) {
            // Callouts of the earlier cases are still shown, so only those of this record are
            // counted.
            if (m->getRecordId() != r->getId()) continue;
            // A segment id of -1 marks the callout that stands for the whole record.
            if (m->getRouteSegmentId() == -1) {
                ++rec;
                // The record's callout names its segments; they read back.
                std::vector<int> expected;
                // (read from the right)
                for (int i = k.segments - 1; i >= 0; --i)
                    expected.push_back(static_cast<int>(ids[static_cast<size_t>(i)]));
                // The label lists the segments in reverse order of adding: for three segments
                // ids[2], ids[1], ids[0].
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
    // A null record asks for the callouts of all the route's records: one for the first, 3 + 1 for
    // the second, five in all.
    ASSERT_EQ(doc->createFixedLengthManipulators(nullptr), 1);
    ASSERT_EQ(callouts().size(), 5u);
    // Deleting by record id takes one callout and leaves four, so the shared proxy must stay. The
    // call with -1 then removes the rest, and the proxy with the last of them.
    EXPECT_EQ(doc->deleteFixedLengthManipulators(first->getId()), 1);
    EXPECT_EQ(callouts().size(), 4u);
    EXPECT_EQ(logCount("manipulator proxy removed"), 0);
    doc->deleteFixedLengthManipulators(-1);
    EXPECT_TRUE(callouts().empty());
    EXPECT_EQ(logCount("manipulator proxy removed"), 1);
    EXPECT_EQ(logCount("callout removed"), 5);
}

// A short-lived document of the same route (an output, a re-use) goes
// without the callouts of the edited route; the callouts it made go with it,
// and a record that goes takes its callouts whoever made them.
TEST_F(fixedLengthTest, ADocumentGoingAwayRemovesOnlyTheCalloutsItMade) {
    record(1, 1, 1);
    rtFixedLengthData_c* later = record(2, 2, 3);
    ASSERT_EQ(doc->createFixedLengthManipulators(nullptr), 1);
    ASSERT_EQ(callouts().size(), 5u);
    {
        uiRouteFab_c passing(route(), top());
        // Setting the same route again must not drop callouts either; the counts after the block
        // cover this call and the destructor.
        passing.setMoFabricatedRoute(route());
    }
    EXPECT_EQ(callouts().size(), 5u);
    EXPECT_EQ(logCount("callout removed"), 0);
    EXPECT_EQ(logCount("manipulator proxy removed"), 0);

    // Only the callouts of this record go. The record stays in the route, so the passing document
    // can show it again below.
    doc->deleteFixedLengthManipulators(later->getId());
    ASSERT_EQ(callouts().size(), 1u);
    {
        uiRouteFab_c passing(route(), top());
        passing.setMoFabricatedRoute(route());
        ASSERT_EQ(passing.createFixedLengthManipulators(later), 1);
        EXPECT_EQ(callouts().size(), 5u);
    }
    // The passing document took its four callouts with it; the one left was made by doc for record
    // 1. That one remains throughout, which is why the proxy is never removed.
    ASSERT_EQ(callouts().size(), 1u);
    EXPECT_EQ(callouts().front()->getRecordId(), 1);
    // One proxy for the top document's callouts, whoever made them.
    EXPECT_EQ(logCount("manipulator proxy made"), 1);
    EXPECT_EQ(logCount("manipulator proxy removed"), 0);

    {
        uiRouteFab_c passing(route(), top());
        passing.setMoFabricatedRoute(route());
        ASSERT_EQ(passing.createFixedLengthManipulators(later), 1);
        ASSERT_EQ(callouts().size(), 5u);
        // The edited route's document removes the record the passing one showed.
        doc->deleteFixedLengthManipulators(later->getId());
        // Removal goes by record id, not by maker, so doc also takes the four callouts the passing
        // document made. The latter's destructor then finds none of its own left, and the count
        // stays at 1.
        EXPECT_EQ(callouts().size(), 1u);
    }
    ASSERT_EQ(callouts().size(), 1u);
    EXPECT_EQ(callouts().front()->getRecordId(), 1);
}

// The top document closing frees the callouts shown in it, also when the
// route document that made them stays a while longer; that one then frees
// nothing twice.
TEST_F(fixedLengthTest, CalloutsGoWithTheTopDocumentBeforeTheirRouteDocument) {
    record(1, 1, 1);
    record(2, 2, 3);
    ASSERT_EQ(doc->createFixedLengthManipulators(nullptr), 1);
    ASSERT_EQ(callouts().size(), 5u);
    top()->closeUserInterface();
    // The counts are taken here and again after doc is reset: the same numbers show that the
    // document's destructor did not remove a callout or the proxy a second time.
    EXPECT_EQ(logCount("callout removed"), 5);
    EXPECT_EQ(logCount("manipulator proxy removed"), 1);
    EXPECT_TRUE(callouts().empty());
    top()->setActiveRoute(nullptr);
    doc.reset();
    EXPECT_EQ(logCount("callout removed"), 5);
    EXPECT_EQ(logCount("manipulator proxy removed"), 1);
}

TEST_F(fixedLengthTest, OldDocumentsGetRecordsFromTheirProperties) {
    // The old version number is set before the callouts are asked for. No record is added by hand:
    // the call itself makes them from the properties that hold a length.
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
    // The second and fifth segments get records 2 and 5, and each property is given the id of its
    // record. The fourth, switched on with length 0, gets none.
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
    ASSERT_NE(LoadLibraryExW(L"qmlroutingdve"), nullptr);
    sgLineHandle l(sketch(), 0);
    // The fourth argument chooses between setting (0, page mode 1) and clearing (1, page mode 0).
    doc->displayFixedLengthDlg(&l, nullptr, nullptr, 0, 1);
    EXPECT_TRUE(logged("page 27005 mode 1"));
    doc->displayFixedLengthDlg(&l, nullptr, nullptr, 1, 1);  // no fixed length: the page clears
    EXPECT_TRUE(logged("page 27005 mode 0"));
    EXPECT_EQ(pages27005(), 2);
    props[0]->setFixedLength(1.0, 1);
    // With a length present, clearing takes effect directly: length and switch are reset and no
    // further page is asked for, so the count stays at 2.
    doc->displayFixedLengthDlg(&l, nullptr, nullptr, 1, 1);
    EXPECT_EQ(props[0]->fixedLength(), 0.0);
    EXPECT_EQ(props[0]->isFixedLengthOn(), 0);
    EXPECT_EQ(pages27005(), 2);
}

// The page gives the selected segments one record with an id no other
// record has; Cancel, or no length typed, changes nothing.
TEST_F(fixedLengthTest, ThePageMakesOneRecordOfTheSelectedSegments) {
    ASSERT_NE(LoadLibraryExW(L"qmlroutingdve"), nullptr);
    // Takes id 1, so the record made by the page must get another one, here 2.
    record(1, 0, 1);
    uiSelectionMan_c* sel = top()->getSelectionMan();
    std::vector<std::unique_ptr<sgLineHandle>> lines;
    for (int i : {1, 2}) {
        // The selection objects are built from the addresses of these handles. Holding each by
        // unique_ptr keeps its address fixed when the vector grows.
        lines.push_back(std::make_unique<sgLineHandle>(sketch(), i));
        sel->submit(new uoSelectedObj_c(uoSelType_sketchSegment, lines.back().get()), 1, 1);
    }
    const size_t before = route()->getFixedLengthData().size();
    for (pageAnswer_s a : {pageAnswer_s(pageAnswer_s::cancel), pageAnswer_s(pageAnswer_s::ok)}) {
        pageRegistry_c::get().queueAnswer(27005, a);
        doc->displayFixedLengthDlg(lines[0].get(), nullptr, nullptr, 0, 1);
        EXPECT_EQ(route()->getFixedLengthData().size(), before);
        EXPECT_EQ(props[1]->isFixedLengthOn(), 0);
    }
    pageRegistry_c::get().queueAnswer(
        27005,
        pageAnswer_s(pageAnswer_s::pick, 0, {CString(L"length"), CString(L"5.0"), CString(L"kind"), CString(L"2")}));
    // Only the first line is passed in, yet the record covers both: the segments come from the
    // selection.
    doc->displayFixedLengthDlg(lines[0].get(), nullptr, nullptr, 0, 1);
    ASSERT_EQ(route()->getFixedLengthData().size(), before + 1);
    const rtFixedLengthData_c* made = route()->getFixedLengthData().back();
    EXPECT_EQ(made->getId(), 2);
    EXPECT_EQ(made->getKind(), 2);
    EXPECT_EQ(made->getLength(), 5.0);
    EXPECT_EQ(made->getSegmentIds(), (std::vector<unsigned>{ids[1], ids[2]}));
    // Each of several segments keeps its own length: lines 2 and 3 long.
    EXPECT_EQ(props[1]->fixedLength(), 2.0);
    // The typed 5.0 is kept on the record, while the properties hold the lines' own lengths, 2.0
    // and 3.0.
    EXPECT_EQ(props[2]->fixedLength(), 3.0);
    EXPECT_EQ(props[1]->fixedLengthRecordId(), 2);
    // Its callouts: one per segment and one for the record.
    int shown = 0;
    for (auto* m : callouts()) shown += m->getRecordId() == 2;
    EXPECT_EQ(shown, 3);
    // The handles are local to this test and go before TearDown runs, so the selection is emptied
    // while they still exist.
    sel->clear(1, 1, 1, 0, 0, 1);
}
