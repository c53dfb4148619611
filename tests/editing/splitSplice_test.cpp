#include "app/hostRouting.h"
#include "app/messageBox.h"
#include "app/uiEnvironment.h"
#include "commandmap/routingExports.h"
#include "editing/rtuiSpliceCmd.h"
#include "editing/spliceDragDropCmd.h"
#include "editing/spliceWithoutCompDropCmd.h"
#include "editing/uiSplitRouteCmd.h"
#include "editing/uoRouteFixedLengthManipulator.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moJunction.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtFixedLengthData.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "support/routeFixture.h"
#include "ui/skUndoObject.h"
#include "ui/uiBaseView.h"
#include "ui/uiCommandKeeper.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoStack.h"
#include "ui/uoCalloutManipulator.h"
#include "ui/uoSelSketchPoint.h"
#include "ui/uoSelSketchSegment.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"
#include "win/messageQueue.h"

#include <memory>
#include <string>

namespace {
// A closed-end splice: one connection point with its own stub length.
const char* kClosedEnd = R"({"type":"part","connectionPoints":[{"name":"CPoint1","position":[0,0,0],
  "direction":[0,0,1],"diameter":0.004,"routeType":6,"stubLength":0.008}],
  "customProperties":{"ComponentType":"Splice"}})";
}  // namespace

// A harness route being edited, its route document active, and a view of
// the host's scale (five pixels are 5 mm).
class splitSpliceTest : public routeFixture {
protected:
    void SetUp() override {
        routeFixture::SetUp();
        openRouteAssembly(moRouteElectrical);
        top()->setEditTargetModel(routeAssembly());
        route()->setRouteValues(0.02, 0.05, 0.01);
        writeFile(L"C:\\parts\\closed end.qmlprt", kClosedEnd);
        top()->setSketchInProgress(new uoSketch(top(), top()->getModel()->getComponents()[0], sketch()));
        doc = std::make_unique<uiRouteFab_c>(route(), top());
        top()->getActiveRouteApp()->setActiveRoute(doc.get(), 0);
        view = std::make_unique<uiBaseView_c>(top(), nullptr);
    }
    void TearDown() override {
        uiCommandManager_c::get().abortAllRunningCommands(nullptr, 0);
        top()->getActiveRouteApp()->setActiveRoute(nullptr, 0);
        doc.reset();
        routeFixture::TearDown();
    }
    uoSketch* edited() const { return top()->getSketchInProgress(); }
    std::string state() const { return hostRouting_c::describeSketch(*sketch()); }
    int undoCount() const { return top()->getUndoStack()->size(); }
    // A press and a release at the point for the running sketch command.
    void click(const mgPoint_c& p) {
        auto* cmd = static_cast<uiSketchCommand_c*>(uiCommandManager_c::get().getRunningCommand());
        ASSERT_NE(cmd, nullptr);
        const int ran = cmd->pressAt(view.get(), p);
        // The command may have ended itself.
        if (ran && uiCommandManager_c::get().getRunningCommand() == cmd) cmd->releaseAt(view.get(), p);
    }
    uiSplitRouteCmd_c* runSplit() {
        auto* cmd = new uiSplitRouteCmd_c(edited(), top(), 1);
        EXPECT_EQ(cmd->run(), 1);
        return cmd;
    }
    std::unique_ptr<uiRouteFab_c> doc;
    std::unique_ptr<uiBaseView_c> view;
};

TEST_F(splitSpliceTest, ThePickSplitsTheSegmentAndTheRouteHoldsTheSplit) {
    int a = point(0, 0, 0), b = point(1, 0, 0);
    lineProperty(line(a, b), 1, 0.01, 0.05);
    const std::string before = state();
    runSplit();
    click(mgPoint_c(0.4, 0.001, 0));
    ASSERT_EQ(sketch()->count(sgEntHandle::typeLine), 2);
    int at = -1;
    ASSERT_TRUE(sketch()->pointExists(mgPoint_c(0.4, 0, 0), &at));
    sgPointHandle P(sketch(), at);
    EXPECT_EQ(doc->isJunctionPoint(&P), 1);
    EXPECT_TRUE(logged("route change begin 10"));
    // Two steps: the route's junction goes first, then the geometry.
    EXPECT_EQ(undoCount(), 2);
    top()->getUndoStack()->pop();
    EXPECT_EQ(doc->isJunctionPoint(&P), 0);
    EXPECT_EQ(sketch()->count(sgEntHandle::typeLine), 2);
    top()->getUndoStack()->pop();
    EXPECT_EQ(state(), before);
}

TEST_F(splitSpliceTest, AnEndPointIsASplitPointOnlyWhenSegmentsShareIt) {
    // The end point of two segments is taken as it is; the free end of one
    // segment is no split point, nor is a pick on a closed segment.
    int a = point(0, 0, 0), p = point(0.5, 0, 0), b = point(1, 0, 0);
    int l0 = line(a, p);
    line(p, b);
    struct case_s {
        mgPoint_c pick;
        int found;
    } cases[] = {{mgPoint_c(0.5, 0.001, 0), 1}, {mgPoint_c(0, 0.001, 0), 0}};
    for (const case_s& k : cases) {
        uiSplitRouteCmd_c cmd(edited(), top(), 1);
        const sgEntHandle picked(sketch(), l0, sgEntHandle::typeLine);
        cmd.setPickedEntity(&picked);
        EXPECT_EQ(cmd.findSplitPoint(view.get(), k.pick), k.found);
        EXPECT_EQ(cmd.getSplitPointHandle().isValid(), k.found);
        if (k.found) { EXPECT_EQ(cmd.getSplitPointHandle().getIndex(), p); }
    }
    int c = point(2, 0, 0), m = point(2.5, 0.5, 0);
    int loop = spline(c, m, c);
    uiSplitRouteCmd_c cmd(edited(), top(), 1);
    const sgEntHandle closed(sketch(), loop, sgEntHandle::typeSpline);
    cmd.setPickedEntity(&closed);
    EXPECT_EQ(cmd.findSplitPoint(view.get(), mgPoint_c(2, 0, 0)), 0);
}

TEST_F(splitSpliceTest, AScreenToleranceBelowTheFloorIsRaisedTo1em7) {
    int a = point(0, 0, 0), p = point(0.5, 0, 0), b = point(1, 0, 0);
    int l0 = line(a, p);
    line(p, b);
    // A view so fine that half its aperture is far below 1e-7.
    view->setScale(1e12);
    const sgEntHandle picked(sketch(), l0, sgEntHandle::typeLine);
    for (auto [offset, found] : {std::pair{5e-8, 1}, std::pair{3e-7, 0}}) {
        uiSplitRouteCmd_c cmd(edited(), top(), 1);
        cmd.setPickedEntity(&picked);
        EXPECT_EQ(cmd.findSplitPoint(view.get(), mgPoint_c(0.5 - offset, 0, 0)), found) << offset;
    }
}

TEST_F(splitSpliceTest, ASplineLosesItsLengthDimensionALineKeepsItsOwn) {
    int a = point(0, 0, 0), m = point(0.5, 0.2, 0), b = point(1, 0, 0);
    int sp = spline(a, m, b);
    int c = point(0, 1, 0), d = point(1, 1, 0);
    int l = line(c, d);
    const sgEntHandle S(sketch(), sp, sgEntHandle::typeSpline), L(sketch(), l, sgEntHandle::typeLine);
    sketch()->addDisplayDim(2, &S, nullptr, 1.1, 1, mgPoint_c(0.5, 0.5, 0));
    sketch()->addDisplayDim(2, &L, nullptr, 1.0, 1, mgPoint_c(0.5, 1.5, 0));
    runSplit();
    click(mgPoint_c(0.5, 0.2, 0));
    click(mgPoint_c(0.3, 1, 0));
    std::vector<int> dims;
    EXPECT_EQ(sketch()->getDisplayDims(S, &dims), 0);
    EXPECT_EQ(sketch()->getDisplayDims(L, &dims), 1);
}

TEST_F(splitSpliceTest, AFixedLengthSegmentIsSplitOnlyAfterOK) {
    int a = point(0, 0, 0), b = point(1, 0, 0);
    int l = line(a, b);
    lineProperty(l, 1, 0.01, 0.05)->setFixedLength(1.0, 1);
    const std::string before = state();
    runSplit();
    messageBoxResponder_c::get().queueAnswer(IDCANCEL);
    click(mgPoint_c(0.5, 0, 0));
    EXPECT_TRUE(logged("message box 2013 style 0x01 answered 2: " + toUtf8(ut_LoadString(2013).str())));
    EXPECT_EQ(state(), before);
    EXPECT_EQ(undoCount(), 0);
    messageBoxResponder_c::get().queueAnswer(IDOK);
    click(mgPoint_c(0.5, 0, 0));
    EXPECT_EQ(sketch()->count(sgEntHandle::typeLine), 2);
    EXPECT_EQ(undoCount(), 2);
}

// A splice confirmed on a segment held at a fixed length takes the whole
// fixed length away: the route's record of it, the record's callouts, and
// the hold on the other segment of the group; undone, the record is back.
TEST_F(splitSpliceTest, ASpliceOnAFixedLengthSegmentRemovesItsRecordAndReleasesTheGroup) {
    uiEnvironment_c::get()->setBOOL(prefFixedLengthManipulators, 1);
    moBaseRouteProperty_c* picked = lineProperty(line(point(0, 0, 0), point(1, 0, 0)), 1, 0.01, 0.05);
    moBaseRouteProperty_c* other = lineProperty(line(point(0, 1, 0), point(1, 1, 0)), 2, 0.01, 0.05);
    auto* record = new rtFixedLengthData_c(2.0, 7, 2);
    for (moBaseRouteProperty_c* p : {picked, other}) {
        record->addSegmentId(p->routeSegmentId());
        p->setFixedLength(1.0, 1);
        p->setFixedLengthRecordId(7);
    }
    route()->addFixedLengthData(record);
    ASSERT_EQ(doc->createFixedLengthManipulators(record), 1);
    auto calloutsOf7 = [&] {
        int n = 0;
        for (uoManipulator_c* m : top()->getSelectionMan()->manipulators())
            if (m->getManipulatorType() == uoManipulatorFixedLength &&
                static_cast<uoRouteFixedLengthManipulator_c*>(m)->getRecordId() == 7)
                ++n;
        return n;
    };
    ASSERT_EQ(calloutsOf7(), 3);
    moJunction_c* slot = nullptr;
    auto* cmd = new rtuiSpliceCmd_c(top(), L"", &slot);
    cmd->setSpliceCompPath(L"C:\\parts\\closed end.qmlprt");
    ASSERT_EQ(cmd->run(), 1);
    messageBoxResponder_c::get().queueAnswer(IDOK);
    // Pressed only: the command's end lets every callout of the selection go.
    cmd->onDynamicHighlight(view.get(), mgPoint_c(0.4, 0, 0));
    cmd->createUndoObject(CString(L"Sketch step"));
    ASSERT_EQ(cmd->onStartDrag(view.get(), mgPoint_c(0.4, 0, 0)), 1);
    EXPECT_EQ(logCount("message box 2013 style 0x01 answered 1"), 1);
    EXPECT_EQ(route()->findFixedLengthData(7), nullptr);
    EXPECT_EQ(calloutsOf7(), 0);
    moPropertySketchMap_c* map = route()->getPropertySketchMap();
    for (int l = 0; l < sketch()->count(sgEntHandle::typeLine); ++l) {
        const sgEntHandle e(sketch(), l, sgEntHandle::typeLine);
        moBaseRouteProperty_c* p = map->getProperty(&e);
        if (!p || e.isConstructionGeom()) continue;
        SCOPED_TRACE(l);
        EXPECT_EQ(p->fixedLength(), 0.0);
        EXPECT_EQ(p->isFixedLengthOn(), 0);
        EXPECT_EQ(p->fixedLengthRecordId(), -1);
    }
    ASSERT_EQ(slot != nullptr && slot->isSplicePoint(), true);
    // The splice's one step takes the record's removal back with it.
    ASSERT_EQ(undoCount(), 1);
    top()->getUndoStack()->pop();
    const rtFixedLengthData_c* back = route()->findFixedLengthData(7);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getLength(), 2.0);
    EXPECT_EQ(back->getSegmentIds().size(), 2u);
    const sgEntHandle second(sketch(), 1, sgEntHandle::typeLine);
    ASSERT_NE(map->getProperty(&second), nullptr);
    EXPECT_EQ(map->getProperty(&second)->fixedLengthRecordId(), 7);
}

TEST_F(splitSpliceTest, RejectedEntitiesCannotBePickedForASplice) {
    int a = point(0, 0, 0), p = point(0.5, 0, 0), b = point(1, 0, 0);
    int withProp = line(a, p);
    lineProperty(withProp, 1, 0.01, 0.05);
    int bare = line(p, b);
    int guide = line(point(0, 1, 0), point(1, 1, 0));
    sgEntHandle(sketch(), guide, sgEntHandle::typeLine).setTempRatsEnt(1);
    int construction = line(point(0, 2, 0), point(1, 2, 0), 1);
    int g = point(0, 3, 0);
    int stub = line(g, point(1, 3, 0));
    lineProperty(stub, 2, 0.01, 0.05);
    route()->getPropertySketchMap()->insertPermanentJunction(g, L"JP8")->setSpliceComp(L"S-2", stub);
    // A route segment the route counts: an in-line fitting record stands on
    // the line itself, though the line has its route property.
    int counted = line(point(0, 7, 0), point(1, 7, 0));
    lineProperty(counted, 3, 0.01, 0.05);
    inLineFitting(point(2, 7, 0), L"C:\\parts\\fitting.qmlprt")
        ->setHandle(new sgEntHandle(sketch(), counted, sgEntHandle::typeLine));
    int fitted = point(0, 4, 0);
    inLineFitting(fitted, L"C:\\parts\\fitting.qmlprt");
    int spliced = point(0, 5, 0);
    route()->getPropertySketchMap()->insertPermanentJunction(spliced, L"JP9")->setSpliceComp(L"S-1", -1);
    int plain = point(0, 6, 0);
    const auto lineAt = [&](int l) { return sgEntHandle(sketch(), l, sgEntHandle::typeLine); };
    const auto pointAt = [&](int q) { return sgEntHandle(sketch(), q, sgEntHandle::typePoint); };
    struct case_s {
        sgEntHandle e;
        int rejected;
        const char* what;
        bool segment;  // the highlight under the cursor picks segments only
        mgPoint_c under;
    } cases[] = {
        {lineAt(guide), 1, "temporary guideline", true, mgPoint_c(0.5, 1, 0)},
        {lineAt(construction), 1, "construction", true, mgPoint_c(0.5, 2, 0)},
        {lineAt(stub), 1, "splice stub", true, mgPoint_c(0.5, 3, 0)},
        {lineAt(counted), 1, "a segment the route counts", true, mgPoint_c(0.5, 7, 0)},
        {lineAt(bare), 1, "no route property", true, mgPoint_c(0.75, 0, 0)},
        {pointAt(fitted), 1, "an in-line fitting's point", false, {}},
        {pointAt(spliced), 1, "splice point", false, {}},
        {lineAt(withProp), 0, "route segment", true, mgPoint_c(0.25, 0, 0)},
        {pointAt(plain), 0, "plain point", false, {}},
    };
    moJunction_c* slot = nullptr;
    auto* cmd = new rtuiSpliceCmd_c(top(), L"", &slot);
    ASSERT_EQ(cmd->run(), 1);
    for (const case_s& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(rtuiSpliceCmd_c::rejects(route(), &k.e), k.rejected);
        EXPECT_EQ(uiSketchCommand_c::passesSketchFilter(top(), &k.e), k.rejected ? 0 : 1);
        if (!k.segment) continue;
        // From a pickable segment (cursor reset) to the row's entity under
        // the cursor: a rejected one is no pick and gives cursor 4200.
        cmd->onDynamicHighlight(view.get(), mgPoint_c(0.25, 0, 0));
        ASSERT_NE(cmd->getPickedEntity(), nullptr);
        ASSERT_NE(cmd->getCursorId(), 4200);
        cmd->onDynamicHighlight(view.get(), k.under);
        if (k.rejected) {
            EXPECT_EQ(cmd->getPickedEntity(), nullptr);
            EXPECT_EQ(cmd->getCursorId(), 4200);
        } else {
            ASSERT_NE(cmd->getPickedEntity(), nullptr);
            EXPECT_EQ(*cmd->getPickedEntity(), k.e);
            EXPECT_NE(cmd->getCursorId(), 4200);
        }
    }
    EXPECT_EQ(isSplitRtCmdRunning(nullptr), 1) << "a splice command is a split command";
    cmd->abort();
    EXPECT_EQ(uiSketchCommand_c::getSketchFilterFn(top()), nullptr);
    EXPECT_EQ(isSplitRtCmdRunning(nullptr), 0);
}

TEST_F(splitSpliceTest, ASplicePlacedFromThePageFillsItsSlotAndRefreshesGuidelines) {
    int a = point(0, 0, 0), b = point(1, 0, 0);
    lineProperty(line(a, b), 1, 0.01, 0.05);
    moJunction_c page(-1, L"SP7");
    moJunction_c* slot = &page;
    auto* cmd = new rtuiSpliceCmd_c(top(), L"", &slot);
    cmd->setSpliceCompPath(L"C:\\parts\\closed end.qmlprt");
    ASSERT_EQ(cmd->run(), 1);
    messageQueue_c::get().clear();
    uiCommandKeeper_c keep(cmd);
    EXPECT_EQ(cmd->getEntityChanged(), 0);
    click(mgPoint_c(0.4, 0, 0));
    EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), nullptr) << "done after one splice";
    // The host is told the split changed the sketch's entities.
    EXPECT_EQ(cmd->getEntityChanged(), uiBaseCommand_c::kEntityChangedBySplit);
    ASSERT_NE(slot, &page);
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->isSplicePoint());
    int at = -1;
    ASSERT_TRUE(sketch()->pointExists(mgPoint_c(0.4, 0, 0), &at));
    EXPECT_EQ(slot->pointIndex(), at);
    EXPECT_EQ(slot->getJPName(), CString(L"SP7"));
    MSG m{};
    EXPECT_TRUE(messageQueue_c::get().peek(&m) && m.message == WM_COMMAND && m.wParam == 58697);
    // One step takes the splice and the split back.
    EXPECT_EQ(undoCount(), 1);
    messageQueue_c::get().clear();
}

// A segment selected before the command starts is its pick, shown by a
// preview line, also when something that is no sketch item was selected
// after it; a sketch point selected after it is the pick instead, and a
// point is nothing to split. The selection is then cleared. A pick farther
// than four times the tolerance from that segment splits nothing and places
// nothing.
TEST_F(splitSpliceTest, APreselectedSegmentIsThePickAndAFarPickDoesNothing) {
    int a = point(0, 0, 0), b = point(1, 0, 0);
    const sgEntHandle segment(sketch(), line(a, b), sgEntHandle::typeLine);
    lineProperty(segment.getIndex(), 1, 0.01, 0.05);
    moComponent_c* comp = top()->getModel()->getComponents()[0];
    const struct {
        const char* what;
        bool pointAfter;  // else a component after the segment
    } rows[] = {{"a component after it", false}, {"a sketch point after it", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        top()->getSelectionMan()->submit(new uoSelSketchSegment_c(segment), 1, 0);
        if (row.pointAfter) top()->getSelectionMan()->submit(new uoSelSketchPoint_c(sgPointHandle(sketch(), b)), 1, 0);
        else top()->getSelectionMan()->submit(new uoSelectedObj_c(uoSelType_component, comp), 1, 0);
        moJunction_c* slot = nullptr;
        const int previews = logCount("preview line");
        auto* cmd = new rtuiSpliceCmd_c(top(), L"", &slot);
        cmd->setSpliceCompPath(L"C:\\parts\\closed end.qmlprt");
        ASSERT_EQ(cmd->run(), 1);
        EXPECT_EQ(top()->getSelectionMan()->getSelectionCount(), 0);
        if (row.pointAfter) {
            EXPECT_EQ(cmd->getPickedEntity(), nullptr);
            EXPECT_EQ(logCount("preview line"), previews);
            cmd->abort();
            continue;
        }
        ASSERT_NE(cmd->getPickedEntity(), nullptr);
        EXPECT_TRUE(*cmd->getPickedEntity() == segment);
        EXPECT_EQ(logCount("preview line"), previews + 1);
        const std::string before = state();
        // The tolerance is half of five pixels: 2.5 mm; four times it is 10 mm.
        EXPECT_EQ(cmd->onStartDrag(view.get(), mgPoint_c(0.4, 0.011, 0)), 0);
        EXPECT_EQ(state(), before);
        EXPECT_EQ(cmd->getEntityChanged(), 0);
        EXPECT_EQ(slot, nullptr);
        EXPECT_EQ(undoCount(), 0);
        EXPECT_EQ(logCount("message box"), 0);
        EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), cmd);
        cmd->abort();
    }
}

// A splice at a point two segments already share splits nothing: the
// junction made there fills the page's slot, with the page junction's bill
// of materials and connector table choices, as one undo step.
TEST_F(splitSpliceTest, ASpliceAtAnExistingEndPointMakesNoLineAndKeepsThePagesFlags) {
    int a = point(0, 0, 0), b = point(1, 0, 0), c = point(2, 0, 0);
    lineProperty(line(a, b), 1, 0.01, 0.05);
    lineProperty(line(b, c), 2, 0.01, 0.05);
    moJunction_c page(-1, L"SP9");
    page.setaddToBomFlag(0);
    page.setaddToconnectorTableFlag(0);
    moJunction_c* slot = &page;
    auto* cmd = new rtuiSpliceCmd_c(top(), L"", &slot);
    cmd->setSpliceCompPath(L"C:\\parts\\closed end.qmlprt");
    ASSERT_EQ(cmd->run(), 1);
    const int lines = sketch()->count(sgEntHandle::typeLine);
    const int points = sketch()->count(sgEntHandle::typePoint);
    uiCommandKeeper_c keep(cmd);
    click(mgPoint_c(1, 0.001, 0));
    // A splice at an existing point still tells the host.
    EXPECT_EQ(cmd->getEntityChanged(), uiBaseCommand_c::kEntityChangedBySplit);
    messageQueue_c::get().clear();
    EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), nullptr);
    ASSERT_NE(slot, &page);
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->isSplicePoint());
    EXPECT_EQ(slot->pointIndex(), b);
    EXPECT_EQ(slot->getaddToBomFlag(), 0);
    EXPECT_EQ(slot->getaddToconnectorTableFlag(), 0);
    // The splice's own stub is the only new line; the route lines are not split.
    EXPECT_EQ(sketch()->count(sgEntHandle::typeLine) - lines, 1);
    EXPECT_EQ(sketch()->count(sgEntHandle::typePoint) - points, 1);
    EXPECT_EQ(undoCount(), 1);
}

TEST_F(splitSpliceTest, ADeclinedSpliceTakesBackExactlyWhatTheCommandDid) {
    int a = point(0, 0, 0), b = point(1, 0, 0), c = point(0, 1, 0);
    lineProperty(line(a, b), 1, 0.01, 0.05);
    // The user's own step before the command.
    auto* earlier = new skUndoObject(top(), sketch(), L"Earlier", 0, nullptr, 1);
    line(b, c);
    top()->getUndoStack()->push(earlier);
    const std::string before = state();
    for (const mgPoint_c& pick : {mgPoint_c(0.4, 0, 0), mgPoint_c(1, 0, 0)}) {
        // A part that cannot be opened: the route document declines.
        moJunction_c* slot = nullptr;
        auto* cmd = new rtuiSpliceCmd_c(top(), L"", &slot);
        cmd->setSpliceCompPath(L"C:\\parts\\missing.qmlprt");
        ASSERT_EQ(cmd->run(), 1);
        click(pick);
        EXPECT_EQ(slot, nullptr);
        EXPECT_EQ(state(), before);
        // The split point taken back is no longer selected.
        EXPECT_EQ(top()->getSelectionMan()->getLastSelected(), nullptr);
        ASSERT_EQ(undoCount(), 1);
        EXPECT_EQ(top()->getUndoStack()->top(), earlier);
    }
}

// Without component: the new junction takes the page's name and is marked;
// the page hears 0x812E when the command is done, and nothing when there
// is no page.
TEST_F(splitSpliceTest, ASpliceWithoutComponentNamesAndMarksTheNewJunction) {
    int a = point(0, 0, 0), b = point(1, 0, 0);
    lineProperty(line(a, b), 1, 0.01, 0.05);
    int c = point(0, 1, 0), d = point(1, 1, 0);
    lineProperty(line(c, d), 1, 0.01, 0.05);
    uiDvePage_c page(16986, L"qmlroutingdve", top(), nullptr);
    struct case_s {
        const wchar_t* name;
        uiDvePage_c* page;
        double x, y;
    } cases[] = {{L"SP3", &page, 0.4, 0}, {L"", nullptr, 0.7, 1}};
    for (const case_s& k : cases) {
        auto* cmd = new spliceWithoutCompDropCmd_c(top(), k.name, k.page);
        ASSERT_EQ(cmd->run(), 1);
        messageQueue_c::get().clear();
        click(mgPoint_c(k.x, k.y + 0.001, 0));
        EXPECT_EQ(cmd->isPicked(), 1);
        int at = -1;
        ASSERT_TRUE(sketch()->pointExists(mgPoint_c(k.x, k.y, 0), &at));
        const sgPointHandle P(sketch(), at);
        moJunction_c* j = route()->getPropertySketchMap()->getJunction(&P);
        ASSERT_NE(j, nullptr);
        EXPECT_EQ(j->isSpliceWithoutComp(), 1);
        EXPECT_TRUE(j->isSplicePoint()) << "a splice without part is a splice point all the same";
        if (*k.name) {
            EXPECT_EQ(j->getJPName(), CString(k.name));
        } else {
            EXPECT_TRUE(j->getJPName().IsEmpty());
        }
        EXPECT_EQ(isSplitRtCmdRunning(nullptr), 1);
        cmd->done();
        MSG m{};
        const bool posted = messageQueue_c::get().peek(&m) && m.hwnd == &page && m.message == 0x812E;
        EXPECT_EQ(posted, k.page != nullptr);
        messageQueue_c::get().clear();
    }
}

// A press on nothing pickable picks nothing and splits nothing.
TEST_F(splitSpliceTest, ASpliceWithoutComponentRefusesWhatTheRuleRejects) {
    int a = point(0, 0, 0), b = point(1, 0, 0);
    line(a, b);  // no route property
    const std::string before = state();
    auto* cmd = new spliceWithoutCompDropCmd_c(top(), L"SP4", nullptr);
    ASSERT_EQ(cmd->run(), 1);
    click(mgPoint_c(0.5, 0, 0));
    EXPECT_EQ(cmd->isPicked(), 0);
    EXPECT_EQ(cmd->getCursorId(), 4200);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(undoCount(), 0);
    cmd->abort();
}

// A splice command going away lets the callouts of the selection go, unless
// the last thing picked is a callout that keeps them: both commands alike.
TEST_F(splitSpliceTest, AnEndingSpliceCommandClearsTheSelectionManipulators) {
    uiSelectionMan_c* sel = top()->getSelectionMan();
    uoCalloutManipulator_c callout(top(), L"Fixed length segment: 1", L"1.0", mgPoint_c(0, 0, 0));
    sgPointHandle keeper;
    for (int keeps : {0, 1}) {
        for (int withoutComp : {0, 1}) {
            SCOPED_TRACE(std::to_string(keeps) + "/" + std::to_string(withoutComp));
            moJunction_c* slot = nullptr;
            uiCommand_c* cmd = withoutComp
                                   ? static_cast<uiCommand_c*>(new spliceWithoutCompDropCmd_c(top(), L"SP", nullptr))
                                   : new rtuiSpliceCmd_c(top(), L"", &slot);
            ASSERT_EQ(cmd->run(), 1);
            // Picked while the command runs.
            sel->addManipulator(&callout);
            auto* item = new uoSelectedObj_c(uoSelType_none, &keeper);
            item->setSelManipulator(1, keeps);
            sel->submit(item, 1, 0);
            cmd->abort();
            EXPECT_EQ(sel->manipulators().size(), keeps ? 1u : 0u);
            sel->clear(1, 1, 1, 0, 0, 1);
            sel->removeManipulator(&callout);
        }
    }
}

// The drop cannot be aborted while it runs; the page hears 0x8122 after it.
TEST_F(splitSpliceTest, ASpliceDropIsNotAbortableWhileItRunsAndTellsThePage) {
    uiDvePage_c page(16986, L"qmlroutingdve", top(), nullptr);
    for (uiDvePage_c* p : {&page, static_cast<uiDvePage_c*>(nullptr)}) {
        spliceDragDropCmd_c cmd(top(), L"ignored", p);
        EXPECT_TRUE(cmd.getSpliceCompPath().IsEmpty());
        EXPECT_EQ(cmd.isAbortable(), 1);
        EXPECT_EQ(cmd.isEnabled(0), 1);
        EXPECT_EQ(cmd.isEnabled(1), 0);
        cmd.setCompRefName(L"SP5");
        EXPECT_EQ(cmd.getComprefName(), CString(L"SP5")) << "the dropped splice takes the name";
        messageQueue_c::get().clear();
        const mgPoint_c at(0.1, 0.2, 0);
        view->setCursorHit(&at);
        cmd.onDrop(view.get(), 0, CPoint());
        EXPECT_TRUE(logged("drag and drop at 0.1 0.2 0"));
        EXPECT_EQ(cmd.isAbortable(), 1);
        MSG m{};
        const bool posted = messageQueue_c::get().peek(&m) && m.hwnd == &page && m.message == 0x8122;
        EXPECT_EQ(posted, p != nullptr);
        messageQueue_c::get().clear();
    }
}

// A segment of a discrete wire bundle is split in a step named by string
// 19196; any other segment in the sketch command's own step.
TEST_F(splitSpliceTest, ABundleSegmentIsSplitInAStepOfItsOwnName) {
    int a = point(0, 0, 0), b = point(1, 0, 0);
    int bundled = line(a, b);
    lineProperty(bundled, 1, 0.01, 0.05);
    int c = point(0, 1, 0), d = point(1, 1, 0);
    lineProperty(line(c, d), 1, 0.01, 0.05);
    ASSERT_NE(route()->getDiscreteWire(), nullptr);
    route()->getDiscreteWire()->addLineBundle({bundled});
    const std::string bundleStep = "undo pushed " + toUtf8(ut_LoadString(19196).str());
    struct case_s {
        mgPoint_c pick;
        const std::string step;
    } cases[] = {{mgPoint_c(0.4, 0, 0), bundleStep}, {mgPoint_c(0.4, 1, 0), "undo pushed Sketch step"}};
    for (const case_s& k : cases) {
        hostLog_c::get().clear();
        runSplit();
        click(k.pick);
        EXPECT_TRUE(logged(k.step)) << hostLog_c::get().text();
        uiCommandManager_c::get().abortAllRunningCommands(nullptr, 0);
    }
    EXPECT_FALSE(ut_LoadString(19196).IsEmpty());
}
