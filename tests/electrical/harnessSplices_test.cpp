#include "afx/CStringArray.h"
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "app/uiEnvironment.h"
#include "com/variant.h"
#include "editing/uoRouteFixedLengthManipulator.h"
#include "model/documentReader.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutePoint.h"
#include "routedoc/uiRouteFab.h"
#include "routing/StdCableData.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moDiscreteWire.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moJunction.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteSegmentGraph.h"
#include "routing/rtFixedLengthData.h"
#include "routing/segmentDataStream.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "support/routeFixture.h"
#include "ui/uiBaseView.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoObject.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelSketchContour.h"
#include "ui/uoSelSketchPoint.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"
#include "win/files.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

class harnessSplicesTest : public routeFixture {
protected:
    void SetUp() override {
        routeFixture::SetUp();
        openRouteAssembly(moRouteElectrical);
        doc = std::make_unique<uiRouteFab_c>(route(), top());
        top()->setActiveRoute(doc.get());
        top()->setEditTargetModel(routeAssembly());
        uiEnvironment_c::get()->setBOOL(prefFixedLengthManipulators, 1);
    }
    void TearDown() override {
        messageBoxResponder_c::get().clear();
        doc->deleteFixedLengthManipulators(-1);
        top()->setSketchInProgress(nullptr);
        top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        top()->setActiveRoute(nullptr);
        top()->setAddingStandardCable(nullptr);
        doc.reset();
        routeFixture::TearDown();
    }
    void editRouteSketch() {
        top()->setSketchInProgress(new uoSketch(top(), top()->getModel()->getComponents()[0], sketch()));
    }
    std::vector<uoRouteFixedLengthManipulator_c*> callouts() {
        std::vector<uoRouteFixedLengthManipulator_c*> out;
        for (uoManipulator_c* m : top()->getSelectionMan()->manipulators())
            if (m->getManipulatorType() == uoManipulatorFixedLength)
                out.push_back(static_cast<uoRouteFixedLengthManipulator_c*>(m));
        return out;
    }
    std::unique_ptr<uiRouteFab_c> doc;
};

// ---- splices without a part -----------------------------------------------------------

TEST_F(harnessSplicesTest, SpliceWithoutPartNearAPointAndFarFromIt) {
    int a = point(0, 0, 0), j = point(1, 0, 0), c = point(1, 1, 0);
    line(a, j);
    line(j, c);
    editRouteSketch();
    CStringArray names, values;
    names.Add(CString(L"Colour"));
    values.Add(CString(L"RD"));
    // 2e-5 away with nothing selected: no point to use.
    EXPECT_EQ(doc->iApiAddSpliceWithoutComponent(CString(L"SP-W7"), 0, 1, 1.00002, 0, 0, &names, &values), 0);
    EXPECT_EQ(route()->getPropertySketchMap()->getJunction(j), nullptr);
    // 0.5e-5 away: that point, split into a junction and marked.
    ASSERT_EQ(doc->iApiAddSpliceWithoutComponent(CString(L"SP-W7"), 0, 1, 1.000005, 0, 0, &names, &values), 1);
    moJunction_c* junction = route()->getPropertySketchMap()->getJunction(j);
    ASSERT_NE(junction, nullptr);
    EXPECT_EQ(junction->getJPName(), CString(L"SP-W7"));
    EXPECT_EQ(junction->isSpliceWithoutComp(), 1);
    EXPECT_EQ(junction->getaddToBomFlag(), 0);
    EXPECT_EQ(junction->getaddToconnectorTableFlag(), 1);
    ASSERT_EQ(junction->getAdditionalSpliceAttribs().size(), 1u);
    EXPECT_EQ(junction->getAdditionalSpliceAttribs().at(L"Colour"), L"RD");
    // The splice listing shows it by the name it was given.
    CString description;
    doc->iGetJunctionDescription(&description, junction);
    EXPECT_EQ(description, CString(L"SP-W7 1.000000000 0.000000000 0.000000000"));
}

// With no top document (it was closed), the sketch being edited is the
// application's active document's: the splice goes onto the junction when
// that document edits the route sketch, and nothing changes when it edits
// none.
TEST_F(harnessSplicesTest, SpliceWithoutPartWithoutATopDocumentUsesTheActiveDocument) {
    int a = point(0, 0, 0), j = point(1, 0, 0), c = point(1, 1, 0);
    line(a, j);
    line(j, c);
    moJunction_c* junction = route()->getPropertySketchMap()->insertPermanentJunction(j, CString(L"JP1"));
    ASSERT_NE(junction, nullptr);
    CStringArray names, values;
    auto dropTop = [&] {
        auto* gone = static_cast<uiAssemblyDoc_c*>(am_GetApp()->newDocument(2, CString(L"gone")));
        uiAssemblyDoc_c::getOrSetTop(nullptr, gone, 0);
        am_GetApp()->closeDocument(gone);
        ASSERT_EQ(uiRouteFab_c::topDocument(), nullptr);
        am_GetApp()->activateDocument(top());
    };
    dropTop();
    EXPECT_EQ(doc->iApiAddSpliceWithoutComponent(CString(L"SP-A"), 0, 1, 1, 0, 0, &names, &values), 0);
    EXPECT_NE(junction->getJPName(), CString(L"SP-A"));
    EXPECT_EQ(junction->isSpliceWithoutComp(), 0);
    editRouteSketch();
    EXPECT_EQ(doc->iApiAddSpliceWithoutComponent(CString(L"SP-A"), 0, 1, 1, 0, 0, &names, &values), 1);
    uiAssemblyDoc_c::getOrSetTop(nullptr, top(), 0);
    EXPECT_EQ(junction->getJPName(), CString(L"SP-A"));
    EXPECT_EQ(junction->isSpliceWithoutComp(), 1);
}

// Away from every point, the first selected point the selection hands out
// (the latest pick) takes the splice.
TEST_F(harnessSplicesTest, SpliceWithoutPartAtTheFirstSelectedPoint) {
    int a = point(0, 0, 0), j1 = point(1, 0, 0), j2 = point(2, 0, 0), c = point(3, 0, 0);
    line(a, j1);
    line(j1, j2);
    line(j2, c);
    moPropertySketchMap_c* map = route()->getPropertySketchMap();
    for (int j : {j1, j2}) ASSERT_NE(map->insertPermanentJunction(j, CString(L"JP" + std::to_wstring(j))), nullptr);
    editRouteSketch();
    top()->getSelectionMan()->submit(new uoSelSketchPoint_c(sgPointHandle(sketch(), j1)), 1, 0);
    top()->getSelectionMan()->submit(new uoSelSketchPoint_c(sgPointHandle(sketch(), j2)), 1, 0);
    CStringArray names, values;
    ASSERT_EQ(doc->iApiAddSpliceWithoutComponent(CString(L"SP-F"), 1, 1, 5, 5, 5, &names, &values), 1);
    EXPECT_EQ(map->getJunction(j2)->isSpliceWithoutComp(), 1);
    EXPECT_EQ(map->getJunction(j1)->isSpliceWithoutComp(), 0);
}

// A splice point is selected when it is the one sketch point picked; picked
// segments beside it do not count, a second point does.
TEST_F(harnessSplicesTest, ASplicePointIsSelectedWhenItIsTheOnePointPicked) {
    int a = point(0, 0, 0), j1 = point(1, 0, 0), j2 = point(2, 0, 0), c = point(3, 0, 0);
    const int l = line(a, j1);
    line(j1, j2);
    line(j2, c);
    moPropertySketchMap_c* map = route()->getPropertySketchMap();
    for (int j : {j1, j2}) map->insertPermanentJunction(j, CString(L"JP" + std::to_wstring(j)))->setSplicePoint(true);
    sgLineHandle seg(sketch(), l);
    const struct {
        const char* what;
        std::vector<int> points;
        bool withSegment;
        int expected;
    } rows[] = {
        {"nothing", {}, false, 0},
        {"one splice point", {j1}, false, 1},
        {"one splice point and a segment", {j1}, true, 1},
        {"a point that is no splice", {a}, false, 0},
        {"two splice points", {j1, j2}, false, 0},
    };
    uiSelectionMan_c* sel = top()->getSelectionMan();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        sel->clear(1, 1, 1, 0, 0, 1);
        for (int p : row.points) sel->submit(new uoSelSketchPoint_c(sgPointHandle(sketch(), p)), 1, 0);
        if (row.withSegment) sel->submit(new uoSelectedObj_c(uoSelType_sketchSegment, &seg), 1, 0);
        EXPECT_EQ(doc->isSplicePointSelected(), row.expected);
    }
    sel->clear(1, 1, 1, 0, 0, 1);
}

// The route's solid segments are brought up to date and the view is
// rebuilt and redrawn; the splice spheres count the splice points.
TEST_F(harnessSplicesTest, SolidSegmentsAndSpliceSpheresAreBroughtUpToDate) {
    int a = point(0, 0, 0), j = point(1, 0, 0), c = point(2, 0, 0);
    line(a, j);
    line(j, c);
    route()->getPropertySketchMap()->insertPermanentJunction(j, CString(L"SP"))->setSplicePoint(true);
    uiBaseView_c* view = top()->activeBrepView();
    ASSERT_NE(view, nullptr);
    const int before = route()->solidSegmentInfoUpdates();
    log().clear();
    doc->updateSolidSegmentInfo();
    EXPECT_EQ(route()->solidSegmentInfoUpdates(), before + 1);
    EXPECT_EQ(logCount("view redrawn"), 1);
    EXPECT_EQ(view->viewNeedsRebuild(), 0);
    log().clear();
    doc->updateSpliceSphereInfo();
    EXPECT_EQ(logCount("splice spheres updated 1"), 1);
}

TEST_F(harnessSplicesTest, FewerValuesThanNamesChangesNothing) {
    int a = point(0, 0, 0), j = point(1, 0, 0), c = point(1, 1, 0);
    line(a, j);
    line(j, c);
    editRouteSketch();
    CStringArray names, values;
    names.Add(CString(L"Colour"));
    names.Add(CString(L"Size"));
    values.Add(CString(L"RD"));
    const int lines = sketch()->count(1);
    EXPECT_EQ(doc->iApiAddSpliceWithoutComponent(CString(L"SP-X"), 1, 1, 1, 0, 0, &names, &values), 0);
    EXPECT_EQ(route()->getPropertySketchMap()->getJunction(j), nullptr);
    EXPECT_EQ(sketch()->count(1), lines);
}

// A splice part dropped for automation: every splice part of the assembly
// takes the flags asked for, not only the new one; a drop over nothing makes
// nothing, answers 0 and still gives the splices it reaches the flags. A
// splice without part is no splice part and keeps its own.
TEST_F(harnessSplicesTest, ApiSpliceFlagsEverySplicePartEvenAfterARefusedDrop) {
    writeFile(L"C:\\parts\\splice.qmlprt",
              R"({"type":"part","connectionPoints":[{"name":"CPoint1","position":[0,0,0],"direction":[0,0,1],)"
              R"("diameter":0.004,"routeType":6,"stubLength":0.008}],"customProperties":{"ComponentType":"Splice"}})");
    int a = point(0, 0, 0), j1 = point(0.1, 0, 0), j2 = point(0.2, 0, 0), c = point(0.3, 0, 0);
    line(a, j1);
    line(j1, j2);
    line(j2, c);
    top()->getSelectionMan()->submit(new uoSelSketchPoint_c(sgPointHandle(sketch(), j1)), 1, 0);
    ASSERT_EQ(doc->OnAddSplice(L"SP1", L"C:\\parts\\splice.qmlprt", L"", 1, 1, nullptr, L"", nullptr, 1), 1);
    moPropertySketchMap_c* map = route()->getPropertySketchMap();
    moJunction_c* first = map->getJunction(j1);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->isSplicePoint());
    // A splice without part at the end point.
    editRouteSketch();
    CStringArray names, values;
    ASSERT_EQ(doc->iApiAddSpliceWithoutComponent(CString(L"SP-W"), 1, 1, 0.3, 0, 0, &names, &values), 1);
    moJunction_c* wires = map->getJunction(c);
    ASSERT_NE(wires, nullptr);
    docData_s data;
    std::string why;
    ASSERT_TRUE(loadDocumentFile(L"C:\\parts\\splice.qmlprt", &data, &why)) << why;
    std::unique_ptr<moModel_c> part(data.model);
    // Dropped on the second point with both flags off.
    ASSERT_EQ(doc->iApiAddSplice(part.get(), CString(L"SP2"), 0, 0, 0.2, 0, 0), 1);
    moJunction_c* second = map->getJunction(j2);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isSplicePoint());
    auto flags = [](moJunction_c* j) { return std::make_pair(j->getaddToBomFlag(), j->getaddToconnectorTableFlag()); };
    EXPECT_EQ(flags(second), std::make_pair(0, 0));
    EXPECT_EQ(flags(first), std::make_pair(0, 0));
    EXPECT_EQ(flags(wires), std::make_pair(1, 1));
    // Over nothing: refused, no splice made, and still both splice parts
    // take the flags.
    const int lines = sketch()->count(1), comps = static_cast<int>(routeAssembly()->getComponents().size());
    EXPECT_EQ(doc->iApiAddSplice(part.get(), CString(L"SP3"), 1, 0, 5, 5, 5), 0);
    EXPECT_EQ(sketch()->count(1), lines);
    EXPECT_EQ(static_cast<int>(routeAssembly()->getComponents().size()), comps);
    EXPECT_EQ(flags(first), std::make_pair(1, 0));
    EXPECT_EQ(flags(second), std::make_pair(1, 0));
    EXPECT_EQ(flags(wires), std::make_pair(1, 1));
}

// The segment list names each splice on the segment it sits on: a splice
// part by its reference name (on its stub's segment), a splice without part
// by its junction's name.
TEST_F(harnessSplicesTest, TheSegmentListNamesEachSpliceOnItsSegment) {
    writeFile(L"C:\\parts\\splice.qmlprt",
              R"({"type":"part","connectionPoints":[{"name":"CPoint1","position":[0,0,0],"direction":[0,0,1],)"
              R"("diameter":0.004,"routeType":6,"stubLength":0.015}],"customProperties":{"ComponentType":"Splice"}})");
    int a = point(0, 0, 0), j1 = point(0.1, 0, 0), j2 = point(0.2, 0, 0), c = point(0.3, 0.1, 0);
    line(a, j1);
    line(j1, j2);
    line(j2, c);
    top()->getSelectionMan()->submit(new uoSelSketchPoint_c(sgPointHandle(sketch(), j1)), 1, 0);
    ASSERT_EQ(doc->OnAddSplice(L"SP1", L"C:\\parts\\splice.qmlprt", L"", 1, 1, nullptr, L"", nullptr, 1), 1);
    editRouteSketch();
    CStringArray names, values;
    ASSERT_EQ(doc->iApiAddSpliceWithoutComponent(CString(L"SP-W7"), 0, 1, 0.2, 0, 0, &names, &values), 1);
    ASSERT_EQ(doc->outputFromToAndSegmentLists(), 0);  // no wire list yet: 0, but both lists are written
    std::string bytes;
    ASSERT_TRUE(readFileBytes(L"C:\\plant\\top-segmentList.xml", bytes));
    segmentDataStream_c list;
    ASSERT_EQ(list.Read(bytes), 1);
    moPropertySketchMap_c* map = route()->getPropertySketchMap();
    std::map<std::wstring, unsigned> named;
    for (const auto& seg : list.segments())
        for (const CString& n : seg.splices) EXPECT_TRUE(named.emplace(n.str(), seg.id).second) << toUtf8(n.str());
    ASSERT_EQ(named.size(), 2u);
    ASSERT_EQ(named.count(L"SP1"), 1u);
    ASSERT_EQ(named.count(L"SP-W7"), 1u);
    // Each on a segment that reaches its point.
    const auto graph = map->segmentGraph();
    auto touches = [&](unsigned id, int pointIndex) {
        const moRouteSegmentGraph_c::segment_s* s = graph->find(id);
        if (!s) return false;
        for (auto [type, index] : s->entities) {
            sgSegmentHandle e(sketch(), index, type);
            if (e.getStartPointHandle().getIndex() == pointIndex || e.getEndPointHandle().getIndex() == pointIndex)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(touches(named[L"SP1"], j1));
    EXPECT_TRUE(touches(named[L"SP-W7"], j2));
}

// ---- driving state ---------------------------------------------------------------------

TEST_F(harnessSplicesTest, DrivingStateSwitchedTwiceNamesItsUndoSteps) {
    int p = point(0, 0, 0);
    line(p, point(1, 0, 0));
    moFabRouteInLineFittingRef_c* f = inLineFitting(p, L"C:\\lib\\connector.qmlprt");
    f->getComponent()->getModel(0)->addRoutePoint(new moRoutePoint_c(CString(L"RP"), mgPoint_c()));
    const int first = f->isDrivingFitting();
    ASSERT_EQ(first, 0);
    doc->iToggleFittingDrivingState(f->getComponent());
    ASSERT_NE(top()->getUndoStack()->top(), nullptr);
    EXPECT_EQ(top()->getUndoStack()->top()->getName(), uiUndoObject_c::nameOfString(58220));
    EXPECT_EQ(f->isDrivingFitting(), 1);
    doc->iToggleFittingDrivingState(f->getComponent());
    EXPECT_EQ(top()->getUndoStack()->top()->getName(), uiUndoObject_c::nameOfString(58219));
    EXPECT_EQ(f->isDrivingFitting(), first);
    EXPECT_EQ(top()->getUndoStack()->size(), 2);
}

TEST_F(harnessSplicesTest, LockedStateAndAnsweredNoChangeNothing) {
    int p = point(0, 0, 0);
    line(p, point(1, 0, 0));
    moFabRouteInLineFittingRef_c* f = inLineFitting(p, L"C:\\lib\\connector.qmlprt");
    moModel_c* m = f->getComponent()->getModel(0);
    m->addRoutePoint(new moRoutePoint_c(CString(L"RP"), mgPoint_c()));
    m->setCustomProperty(CString(L"PinCount"), CString(L"9"));
    f->setDrivingChangeAllowed(0);
    doc->iToggleFittingDrivingState(f->getComponent());
    EXPECT_EQ(logCount("message box 58240 style 0x30"), 1);
    EXPECT_EQ(f->isDrivingFitting(), 0);
    f->setDrivingChangeAllowed(1);
    f->setDrivingState(1, 1);
    messageBoxResponder_c::get().queueAnswer(IDNO);
    doc->iToggleFittingDrivingState(f->getComponent());
    EXPECT_EQ(logCount("message box 22873"), 1);
    EXPECT_EQ(f->isDrivingFitting(), 1);
    EXPECT_EQ(top()->getUndoStack()->size(), 0);
}

// ---- standard cables and fixed lengths ----------------------------------------------------

// The fixed-length route test over the selected segments and contours. The
// selection hands out the latest pick first, then the contours' segments, and
// each entity counts once. A segment fixed with a length and not guarded makes
// the route fixed; otherwise the fixed flag of the last entity examined that
// has a route property decides.
namespace {
enum segKind_e { kNotFixed, kFixed, kFixedNoLength, kGuarded, kNoProperty };
struct fixedRouteRow_s {
    const char* name;
    std::vector<segKind_e> lines;  // the route's lines, by what their property holds
    std::vector<int> picked;       // lines picked as segments, in picking order
    std::vector<int> contour;      // lines of a contour picked after them (none: empty)
    int expected;
};
}  // namespace

TEST_F(harnessSplicesTest, FixedLengthRouteTestOverTheSelection) {
    const std::vector<fixedRouteRow_s> rows = {
        {"nothing selected", {kFixed}, {}, {}, 0},
        {"one segment, not fixed", {kNotFixed}, {0}, {}, 0},
        {"one fixed segment", {kFixed}, {0}, {}, 1},
        {"two fixed, only the first examined has a length", {kFixed, kFixedNoLength}, {1, 0}, {}, 1},
        {"fixed flag without length examined last", {kFixedNoLength, kNotFixed}, {0, 1}, {}, 1},
        {"fixed flag without length examined first", {kFixedNoLength, kNotFixed}, {1, 0}, {}, 0},
        {"a guarded fixed segment does not count", {kGuarded, kNotFixed}, {1, 0}, {}, 0},
        {"the same segment unguarded counts", {kFixed, kNotFixed}, {1, 0}, {}, 1},
        {"a guarded segment examined last keeps its fixed flag", {kNotFixed, kGuarded}, {1, 0}, {}, 1},
        {"an entity without a property is passed over", {kFixedNoLength, kNoProperty}, {1, 0}, {}, 1},
        {"a contour's segments count", {kNotFixed, kFixed}, {}, {0, 1}, 1},
        {"a contour is examined after the segments", {kFixedNoLength, kNotFixed}, {0}, {1}, 0},
        {"a segment also in a contour is examined once", {kFixedNoLength, kNotFixed}, {0}, {1, 0}, 0},
    };
    for (const fixedRouteRow_s& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<sgEntHandle> handles;
        for (size_t i = 0; i < row.lines.size(); ++i) {
            const double y = 10.0 + sketch()->count(1);
            int l = line(point(0, y, 0), point(0.1, y, 0));
            handles.push_back(sgLineHandle(sketch(), l));
            if (row.lines[i] == kNoProperty) continue;
            moBaseRouteProperty_c* p = lineProperty(l, static_cast<unsigned>(100 + l), 0.004, 0.02);
            p->setFixedLength(row.lines[i] == kFixed || row.lines[i] == kGuarded ? 0.5 : 0.0,
                              row.lines[i] == kNotFixed ? 0 : 1);
            p->setFixedLengthSuspended(row.lines[i] == kGuarded ? 1 : 0);
        }
        uiSelectionMan_c* sel = top()->getSelectionMan();
        sel->clear(1, 1, 1, 0, 0, 1);
        for (int i : row.picked) sel->submit(new uoSelectedObj_c(uoSelType_sketchSegment, &handles[i]), 1, 0);
        if (!row.contour.empty()) {
            std::vector<sgEntHandle> chain;
            for (int i : row.contour) chain.push_back(handles[i]);
            sel->submit(new uoSelSketchContour_c(chain), 1, 0);
        }
        EXPECT_EQ(doc->isFixedLengthRoute(), row.expected);
        sel->clear(1, 1, 1, 0, 0, 1);
    }
}

// The entity test: an entity without a property counts as fixed, one with
// a property only with a length; asked without keep, a fixed segment answers
// 1 once and loses its fixed length.
TEST_F(harnessSplicesTest, FixedLengthSegmentTestAndItsKeepFlag) {
    const struct {
        const char* name;
        segKind_e kind;
        int keep;
        int first, second;  // answers of two calls in a row
        double lengthAfter;
    } rows[] = {
        {"no property", kNoProperty, 1, 1, 1, 0.0},
        {"not fixed", kNotFixed, 1, 0, 0, 0.0},
        {"fixed flag without length", kFixedNoLength, 0, 0, 0, 0.0},
        {"fixed, kept", kFixed, 1, 1, 1, 0.5},
        {"fixed, not kept", kFixed, 0, 1, 0, 0.0},
    };
    EXPECT_EQ(doc->isFixedLengthSeg(nullptr, 1), 0);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const double y = 20.0 + sketch()->count(1);
        const sgLineHandle l(sketch(), line(point(0, y, 0), point(0.1, y, 0)));
        moBaseRouteProperty_c* p = nullptr;
        if (row.kind != kNoProperty) {
            p = lineProperty(l.getIndex(), static_cast<unsigned>(200 + l.getIndex()), 0.004, 0.02);
            p->setFixedLength(row.kind == kFixed ? 0.5 : 0.0, row.kind == kNotFixed ? 0 : 1);
        }
        EXPECT_EQ(doc->isFixedLengthSeg(&l, row.keep), row.first);
        EXPECT_EQ(doc->isFixedLengthSeg(&l, row.keep), row.second);
        if (p) {
            EXPECT_EQ(p->fixedLength(), row.lengthAfter);
            EXPECT_EQ(p->isFixedLengthOn(), row.kind == kFixed && !row.keep ? 0 : row.kind == kNotFixed ? 0 : 1);
        }
    }
}

// The flexible test reads the picked segments only (not contours): the last
// one examined that has a property decides.
TEST_F(harnessSplicesTest, FlexibleRouteTestOverThePickedSegments) {
    std::vector<sgEntHandle> h;
    for (int flexible : {1, 0, -1}) {
        const double y = 30.0 + sketch()->count(1);
        const int l = line(point(0, y, 0), point(0.1, y, 0));
        h.push_back(sgLineHandle(sketch(), l));
        if (flexible >= 0) lineProperty(l, static_cast<unsigned>(300 + l), 0.004, 0.02)->setFlexible(flexible);
    }
    const struct {
        const char* name;
        std::vector<int> picked;  // in picking order (the latest is examined first)
        std::vector<int> contour;
        int expected;
    } rows[] = {
        {"nothing picked", {}, {}, 0},
        {"the flexible one alone", {0}, {}, 1},
        {"the rigid one examined last", {1, 0}, {}, 0},
        {"the flexible one examined last", {0, 1}, {}, 1},
        {"one without a property examined last", {2, 0}, {}, 1},
        {"a contour is not read", {1}, {0}, 0},
    };
    uiSelectionMan_c* sel = top()->getSelectionMan();
    // Asked by the host through its own document.
    uiAssemblyDoc_c* host = doc.get();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        sel->clear(1, 1, 1, 0, 0, 1);
        for (int i : row.picked) sel->submit(new uoSelectedObj_c(uoSelType_sketchSegment, &h[i]), 1, 0);
        if (!row.contour.empty()) {
            std::vector<sgEntHandle> chain;
            for (int i : row.contour) chain.push_back(h[i]);
            sel->submit(new uoSelSketchContour_c(chain), 1, 0);
        }
        EXPECT_EQ(host->isFlexibleRoute(), row.expected);
    }
    sel->clear(1, 1, 1, 0, 0, 1);
}

// The host's programming interface hands wire data on through its document:
// both arguments reach the route's discrete wires as they came.
TEST_F(harnessSplicesTest, TheHostsWireDataReachesTheDiscreteWires) {
    uiAssemblyDoc_c* host = doc.get();
    moDiscreteWire_c* wires = route()->getDiscreteWire();
    ASSERT_NE(wires, nullptr);
    const int before = wires->addedWireDataCount();
    CComVariant first(static_cast<int32_t>(3)), second(static_cast<int32_t>(5));
    host->iApiAddWireData(&first, &second);
    EXPECT_EQ(wires->addedWireDataCount(), before + 1);
    EXPECT_EQ(logCount("discrete wire data added " + std::to_string(before + 1) + ": 3 5"), 1);
}

class standardCableTest : public harnessSplicesTest {
protected:
    void SetUp() override {
        harnessSplicesTest::SetUp();
        // A 0.55 m segment: a spline between two points 0.5 m apart.
        int s = sketch()->addSpline({point(0, 0, 0), point(0.25, 0.1, 0), point(0.5, 0, 0)});
        seg = sgSplineHandle(sketch(), s);
        int d = sketch()->makeSplineLenDim(seg, mgPoint_c());
        sketch()->setDimDriving(d, 1);
        EXPECT_TRUE(sketch()->setDimValue(d, 0.55));
        sketch()->deleteDispDim(d);
        prop = new moBaseRouteProperty_c();
        route()->getPropertySketchMap()->setProperty(seg, prop);
        prop->setRouteSegmentId(route()->getPropertySketchMap()->getSegmentID(&seg));
        cable.m_kind = 1;
        cable.m_name = CString(L"ISO6722-T 0.5");
        cable.m_partNumber = CString(L"STD-05");
        cable.m_diameter = 0.0016;
        top()->setAddingStandardCable(&cable);
    }
    sgSplineHandle seg;
    moBaseRouteProperty_c* prop = nullptr;
    StdCableData_c cable;
};

// A cable shorter than its segment is refused before anything is written:
// the segment keeps the fixed length and diameter set before, and gets no
// cable; a longer one is taken with its length and diameter, and one longer
// than the segment by more than a metre is taken with a warning.
TEST_F(standardCableTest, ARefusedCableLeavesTheSegmentsPropertyAsItWas) {
    struct case_s {
        int kind;
        double length;
        int accepted;
        const char* message;  // the one box shown, if any
    };
    prop->setRouteType(moRouteElectrical);
    for (const case_s& c : {case_s{1, 0.5, 0, "message box 20068"}, case_s{2, 0.5, 0, "message box 19829"},
                            case_s{2, 0.6, 1, nullptr}, case_s{2, 2.0, 1, "message box 19830"}}) {
        SCOPED_TRACE(c.length);
        cable.m_kind = c.kind;
        cable.m_length = c.length;
        // Set before: a fixed length in force and a diameter of its own.
        prop->setFixedLength(0.8, 1);
        prop->setValue(moBaseRouteProperty_c::valDiameter, 0.0021);
        prop->setDiameterOwn(1);
        const int boxes = logCount("message box");
        const int shown = c.message ? logCount(c.message) : 0;
        EXPECT_EQ(doc->updateAddedCableProps(&seg), c.accepted);
        EXPECT_EQ(logCount("message box"), boxes + (c.message ? 1 : 0));
        if (c.message) { EXPECT_EQ(logCount(c.message), shown + 1); }
        if (!c.accepted) {
            EXPECT_EQ(prop->fixedLength(), 0.8);
            EXPECT_EQ(prop->isFixedLengthOn(), 1);
            EXPECT_EQ(prop->diameter(), 0.0021);
            EXPECT_EQ(prop->isDiameterOwn(), 1);
            EXPECT_EQ(prop->fixedLengthRecordId(), -1);
            EXPECT_TRUE(route()->getFixedLengthData().empty());
            EXPECT_NEAR(seg.getLength(), 0.55, 1e-9) << "the segment keeps its length";
            continue;
        }
        EXPECT_EQ(prop->fixedLength(), c.length);
        EXPECT_EQ(prop->diameter(), 0.0016);
        EXPECT_EQ(prop->isFixedLengthOn(), 1);
        EXPECT_NEAR(seg.getLength(), c.length, 1e-9);
        ASSERT_EQ(route()->getFixedLengthData().size(), 1u);
        EXPECT_EQ(route()->getStandardCableData(), CString(L"ISO6722-T 0.5"));
        EXPECT_FALSE(callouts().empty());
    }
}

// The segment is measured on its own entities: another line whose property
// keeps the number the route now counts this segment by does not lend it
// its length.
TEST_F(standardCableTest, TheCableIsMeasuredOnItsOwnSegment) {
    sgLineHandle shortLine(sketch(), line(point(2, 0, 0), point(2.15, 0, 0)));
    auto* other = new moBaseRouteProperty_c();
    route()->getPropertySketchMap()->setProperty(shortLine, other);
    other->setRouteSegmentId(route()->getPropertySketchMap()->getSegmentID(&seg));
    prop->setRouteSegmentId(moBaseRouteProperty_c::kNoSegment);
    cable.m_length = 0.5;
    EXPECT_EQ(doc->updateAddedCableProps(&seg), 0);
    EXPECT_EQ(logCount("message box 20068"), 1);
    EXPECT_TRUE(route()->getFixedLengthData().empty());
    EXPECT_NEAR(shortLine.getLength(), 0.15, 1e-9) << "the other line keeps its length";
    EXPECT_NEAR(seg.getLength(), 0.55, 1e-9);
    // Taken, the record names this segment, not the other one.
    cable.m_length = 0.6;
    ASSERT_EQ(doc->updateAddedCableProps(&seg), 1);
    ASSERT_EQ(route()->getFixedLengthData().size(), 1u);
    std::vector<moBaseRouteProperty_c*> props;
    route()->getFixedLengthData().front()->getAllRtSegProperties(route()->getPropertySketchMap(), &props);
    ASSERT_EQ(props.size(), 1u);
    EXPECT_EQ(props.front(), prop);
    EXPECT_EQ(other->isFixedLengthOn(), 0);
    EXPECT_NEAR(shortLine.getLength(), 0.15, 1e-9);
    EXPECT_NEAR(seg.getLength(), 0.6, 1e-9);
}

TEST_F(standardCableTest, TheHostLearnsWhetherTheAddedCableWasTaken) {
    // The host's hook after it added a cable gives the route document's answer.
    uiAssemblyDoc_c* host = doc.get();
    cable.m_length = 0.5;
    EXPECT_EQ(host->updateAddedCableProps(&seg), 0);
    struct case_s {
        double length;
        int answer;
        int records;
    };
    for (const case_s& c : {case_s{0.5, 0, 0}, case_s{0.6, 1, 1}}) {
        cable.m_length = c.length;
        EXPECT_EQ(doc->updateAddedCableProps(&seg), c.answer) << c.length;
        EXPECT_EQ(static_cast<int>(route()->getFixedLengthData().size()), c.records) << c.length;
        EXPECT_EQ(prop->isFixedLengthOn(), c.answer) << c.length;
    }
    // No cable being added, or no entity: refused.
    top()->setAddingStandardCable(nullptr);
    EXPECT_EQ(doc->updateAddedCableProps(&seg), 0);
    top()->setAddingStandardCable(&cable);
    EXPECT_EQ(doc->updateAddedCableProps(nullptr), 0);
}

TEST_F(standardCableTest, ExactLengthAcceptedAndRecordsGetTheirOwnIds) {
    cable.m_length = 0.55;
    ASSERT_EQ(doc->updateAddedCableProps(&seg), 1);
    auto* other = new rtFixedLengthData_c(2.0, route()->unusedFixedLengthId(), 0);
    route()->addFixedLengthData(other);
    EXPECT_NE(other->getId(), route()->getFixedLengthData().front()->getId());
    // Removing the cable's record leaves the other one.
    EXPECT_EQ(doc->removeFixedLength(prop, -1, 1), 1);
    ASSERT_EQ(route()->getFixedLengthData().size(), 1u);
    EXPECT_EQ(route()->getFixedLengthData().front(), other);
    EXPECT_TRUE(callouts().empty());
}

TEST_F(standardCableTest, TwoLostRecordsGoInOneUpkeep) {
    auto* a = new rtFixedLengthData_c(0.0, 7, 0);
    auto* b = new rtFixedLengthData_c(0.3, 8, 0);
    route()->addFixedLengthData(a);
    route()->addFixedLengthData(b);
    doc->updateFixedLengthManipulators();
    EXPECT_TRUE(route()->getFixedLengthData().empty());
}

// The upkeep keeps a cable's record while its segment is fixed; one whose
// property was let go, fixed flag and length both cleared, goes with its
// callout. The callouts that stay read their segment's length again.
TEST_F(standardCableTest, TheUpkeepKeepsARecordWhileItsSegmentStaysFixed) {
    const struct {
        const char* what;
        int fixedOn;
        double fixedLength;
        bool kept;
    } rows[] = {{"still fixed", 1, 0.6, true},
                {"unfixed, its length kept", 0, 0.6, true},
                {"fixed flag on, no length", 1, 0.0, true},
                {"let go", 0, 0.0, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        cable.m_length = 0.6;
        ASSERT_EQ(doc->updateAddedCableProps(&seg), 1);
        ASSERT_EQ(route()->getFixedLengthData().size(), 1u);
        ASSERT_EQ(callouts().size(), 1u);
        callouts().front()->setValue(CString(L"stale"));
        prop->setFixedLength(row.fixedLength, row.fixedOn);
        doc->updateFixedLengthManipulators();
        EXPECT_EQ(route()->getFixedLengthData().size(), row.kept ? 1u : 0u);
        EXPECT_EQ(callouts().size(), row.kept ? 1u : 0u);
        if (row.kept) { EXPECT_NE(callouts().front()->getValue(), CString(L"stale")); }
        doc->removeFixedLength(prop, -1, 1);
        ASSERT_TRUE(route()->getFixedLengthData().empty());
    }
}

TEST_F(standardCableTest, CalloutsHiddenAndShown) {
    cable.m_length = 0.6;
    ASSERT_EQ(doc->updateAddedCableProps(&seg), 1);
    ASSERT_FALSE(callouts().empty());
    doc->showHideFixedLengthManipulators(0);
    for (auto* m : callouts()) EXPECT_EQ(m->isVisible(), 0);
    doc->showHideFixedLengthManipulators(1);
    for (auto* m : callouts()) EXPECT_EQ(m->isVisible(), 1);
    doc->deleteFixedLengthManipulators(-1);
    doc->showHideFixedLengthManipulators(1);
    EXPECT_FALSE(callouts().empty());
}

// When the user brings an assembly to the front, the add-in makes it the
// top document and, while its route sketch is edited, shows or hides the
// fixed-length callouts as the preference says; outside the edit they stay
// as they are.
TEST_F(standardCableTest, ActivatingTheAssemblyMakesItTopAndCalloutsFollowThePreference) {
    cable.m_length = 0.6;
    ASSERT_EQ(doc->updateAddedCableProps(&seg), 1);
    ASSERT_FALSE(callouts().empty());
    ASSERT_EQ(startAddin(), 20000000);
    auto* other = static_cast<uiAssemblyDoc_c*>(am_GetApp()->newDocument(2, CString(L"other")));
    ASSERT_EQ(am_GetApp()->activeRecipeDoc(), other);
    EXPECT_EQ(uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0), other);
    const struct {
        const char* what;
        bool inEdit;
        int shown;
        int visible;
        bool deletedFirst;
    } rows[] = {
        {"not edited, hide", false, 0, 1, false},
        {"edited, hide", true, 0, 0, false},
        {"edited, show", true, 1, 1, false},
        // Shown again where none are left: made anew.
        {"edited, show, none left", true, 1, 1, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        if (r.deletedFirst) {
            doc->deleteFixedLengthManipulators(-1);
            ASSERT_TRUE(callouts().empty());
        }
        if (r.inEdit) editRouteSketch();
        else top()->setSketchInProgress(nullptr);
        uiEnvironment_c::get()->setBOOL(prefFixedLengthManipulators, r.shown);
        am_GetApp()->activateDocument(other);
        am_GetApp()->activateDocument(top());
        EXPECT_EQ(uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0), top());
        ASSERT_FALSE(callouts().empty());
        for (auto* m : callouts()) EXPECT_EQ(m->isVisible(), r.visible);
    }
    am_GetApp()->activateDocument(top());
    am_GetApp()->closeDocument(other);
}

TEST_F(standardCableTest, AnEntityWithoutItsOwnPropertyIsRefused) {
    cable.m_length = 0.6;
    sgLineHandle bare(sketch(), line(point(2, 0, 0), point(2.1, 0, 0)));
    EXPECT_EQ(doc->updateAddedCableProps(&bare), 0);
    EXPECT_TRUE(route()->getFixedLengthData().empty());
    EXPECT_EQ(prop->isFixedLengthOn(), 0);
    EXPECT_EQ(doc->updateAddedCableProps(nullptr), 0);
}

// The cable's diameter becomes the segment's own, which the library part
// does not take back. A conduit keeps its diameter.
TEST_F(standardCableTest, TheCablesDiameterIsTheElectricalSegmentsOwn) {
    cable.m_length = 0.6;
    struct case_s {
        int subType;
        double diameter;
        int own;
    };
    for (const case_s& c : {case_s{0, 0.0016, 1}, case_s{moRouteSubTypeConduit, 0.0, 0}}) {
        prop->setRouteType(moRouteElectrical);
        prop->setSubType(c.subType);
        prop->setValue(moBaseRouteProperty_c::valDiameter, 0.0);
        prop->setDiameterOwn(0);
        ASSERT_EQ(doc->updateAddedCableProps(&seg), 1) << c.subType;
        EXPECT_EQ(prop->diameter(), c.diameter) << c.subType;
        EXPECT_EQ(prop->isDiameterOwn(), c.own) << c.subType;
        doc->removeFixedLength(prop, -1, 1);
    }
}

// A segment whose cable is in force keeps it when a shorter one is refused,
// and a longer one takes its place: one record, one callout.
TEST_F(standardCableTest, ASegmentWithItsCableInForceKeepsItOrTakesTheNewOne) {
    prop->setRouteType(moRouteElectrical);
    cable.m_length = 0.6;
    ASSERT_EQ(doc->updateAddedCableProps(&seg), 1);
    struct case_s {
        double length, diameter;
        int accepted;
        double inForce, diameterAfter;
    };
    for (const case_s& c : {case_s{0.5, 0.002, 0, 0.6, 0.0016}, case_s{0.7, 0.002, 1, 0.7, 0.002}}) {
        cable.m_length = c.length;
        cable.m_diameter = c.diameter;
        EXPECT_EQ(doc->updateAddedCableProps(&seg), c.accepted) << c.length;
        EXPECT_EQ(prop->isFixedLengthOn(), 1) << c.length;
        EXPECT_EQ(prop->fixedLength(), c.inForce) << c.length;
        EXPECT_EQ(prop->diameter(), c.diameterAfter) << c.length;
        EXPECT_NEAR(seg.getLength(), c.inForce, 1e-9) << c.length;
        ASSERT_EQ(route()->getFixedLengthData().size(), 1u) << c.length;
        EXPECT_EQ(route()->getFixedLengthData().front()->getId(), prop->fixedLengthRecordId()) << c.length;
        EXPECT_EQ(route()->getFixedLengthData().front()->getLength(), c.inForce) << c.length;
        EXPECT_EQ(callouts().size(), 1u) << c.length;
        EXPECT_EQ(doc->isFixedLengthSeg(&seg, 1), 1) << c.length;
    }
}

// A length the segment shares with another stays with the other when the
// segment takes a cable of its own.
TEST_F(standardCableTest, ALengthSharedWithAnotherSegmentStaysWithIt) {
    int s = sketch()->addSpline({point(0, 1, 0), point(0.25, 1.1, 0), point(0.5, 1, 0)});
    sgSplineHandle otherSeg(sketch(), s);
    auto* other = new moBaseRouteProperty_c();
    route()->getPropertySketchMap()->setProperty(otherSeg, other);
    other->setRouteSegmentId(route()->getPropertySketchMap()->getSegmentID(&otherSeg));
    auto* shared = new rtFixedLengthData_c(1.2, 4, 0);
    shared->addSegmentId(prop->routeSegmentId());
    shared->addSegmentId(other->routeSegmentId());
    route()->addFixedLengthData(shared);
    for (moBaseRouteProperty_c* p : {prop, other}) {
        p->setFixedLength(1.2, 1);
        p->setFixedLengthRecordId(4);
    }
    cable.m_length = 0.6;
    ASSERT_EQ(doc->updateAddedCableProps(&seg), 1);
    EXPECT_EQ(route()->findFixedLengthData(4), shared);
    EXPECT_EQ(other->isFixedLengthOn(), 1);
    EXPECT_EQ(other->fixedLength(), 1.2);
    EXPECT_EQ(other->fixedLengthRecordId(), 4);
    EXPECT_NE(prop->fixedLengthRecordId(), 4);
    EXPECT_EQ(prop->fixedLength(), 0.6);
}

// A property without a record is -1; a record numbered 0 (as a file may
// hold) is removed through its property like any other.
TEST_F(standardCableTest, ARecordIsRemovedWhateverItsNumber) {
    EXPECT_EQ(moBaseRouteProperty_c().fixedLengthRecordId(), -1);
    for (int id : {0, 3}) {
        auto* record = new rtFixedLengthData_c(0.6, id, 0);
        record->addSegmentId(prop->routeSegmentId());
        route()->addFixedLengthData(record);
        prop->setFixedLength(0.6, 1);
        prop->setFixedLengthRecordId(id);
        EXPECT_EQ(doc->removeFixedLength(prop, -1, 1), 1) << id;
        EXPECT_TRUE(route()->getFixedLengthData().empty()) << id;
        EXPECT_EQ(prop->isFixedLengthOn(), 0) << id;
        EXPECT_EQ(prop->fixedLengthRecordId(), -1) << id;
    }
    // No record: only the property is cleared.
    prop->setFixedLength(0.4, 1);
    EXPECT_EQ(doc->removeFixedLength(prop, -1, 1), 1);
    EXPECT_EQ(prop->fixedLength(), 0.0);
    EXPECT_EQ(prop->isFixedLengthOn(), 0);
}
