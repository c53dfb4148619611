#include "app/CAmApp.h"
#include "app/hostRouting.h"
#include "com/variant.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moDisplayDim.h"
#include "model/moFtrFolder.h"
#include "model/moModel.h"
#include "model/moReference.h"
#include "model/moRouteAssembly.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moJunction.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtFixedLengthData.h"
#include "sketch/sgSketch.h"
#include "support/routeFixture.h"
#include "ui/asmRouteCompAndSketchUndoObject.h"
#include "ui/asmuiDragDropCmd.h"
#include "ui/asmuiSelRoutingConfigDlg.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRedoList.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelSketchPoint.h"
#include "ui/uoSelSketchSegment.h"
#include "ui/uoSketch.h"
#include "win/messageQueue.h"

#include <memory>

namespace {
// A closed-end splice: one connection point with its own stub length.
const char* kClosedEnd = R"({"type":"part","connectionPoints":[{"name":"CPoint1","position":[0,0,0],
  "direction":[0,0,1],"diameter":0.004,"routeType":6,"stubLength":0.008}],
  "customProperties":{"ComponentType":"Splice"}})";
// A butt splice: two connection points about its route point.
const char* kButt = R"({"type":"part","connectionPoints":[
  {"name":"CPoint1","position":[0,0,0.013],"direction":[0,0,1],"diameter":0.0056,"routeType":6},
  {"name":"CPoint2","position":[0,0,-0.013],"direction":[0,0,-1],"diameter":0.0056,"routeType":6}],
  "routePoints":[{"name":"RoutePoint1","position":[0,0,0]}],"customProperties":{"ComponentType":"Splice"}})";
// A closed-end splice made in two sizes.
const char* kTwoSizes = R"({"type":"part","connectionPoints":[{"name":"CPoint1","position":[0,0,0],
  "direction":[0,0,1],"diameter":0.004,"routeType":6,"stubLength":0.008}],
  "configurations":[{"name":"Small"},{"name":"Large"}],"customProperties":{"ComponentType":"Splice"}})";
}  // namespace

class spliceTest : public routeFixture {
protected:
    void SetUp() override {
        routeFixture::SetUp();
        openRouteAssembly(moRouteElectrical);
        top()->setEditTargetModel(routeAssembly());
        // Splices are added while the route's sketch is edited.
        top()->setSketchInProgress(new uoSketch(top(), routeComponent(), sketch()));
        route()->setRouteValues(0.02, 0.05, 0.01);
        writeFile(L"C:\\parts\\closed end.qmlprt", kClosedEnd);
        writeFile(L"C:\\parts\\butt.qmlprt", kButt);
        writeFile(L"C:\\parts\\nothing.qmlprt", R"({"type":"part"})");
        writeFile(L"C:\\parts\\two sizes.qmlprt", kTwoSizes);
        doc = std::make_unique<uiRouteFab_c>(route(), top());
    }
    void TearDown() override {
        su_CDialog::clearAnswers();
        doc.reset();
        routeFixture::TearDown();
    }
    // Two lines of the route meeting at a point between them: the point.
    int twoLinesMeetingAt() {
        const int a = point(0, 0, 0), p = point(0.1, 0, 0), b = point(0.2, 0, 0);
        line(a, p);
        line(p, b);
        return p;
    }
    void select(int pointIndex) {
        top()->getSelectionMan()->submit(new uoSelSketchPoint_c(sgPointHandle(sketch(), pointIndex)), 1, 0);
    }
    int splice(const wchar_t* part, moJunction_c** j, int addToBOM = 1) {
        return doc->OnAddSplice(L"SP1", part, L"", addToBOM, 1, j, L"", nullptr, 1);
    }
    moComponent_c* routeComponent() {
        for (moComponent_c* c : top()->getModel()->getComponents())
            if (c->getModel(0) == routeAssembly()) return c;
        return nullptr;
    }
    std::string state() { return hostRouting_c::describeSketch(*sketch()); }
    int undoCount() { return top()->getUndoStack()->size(); }
    std::unique_ptr<uiRouteFab_c> doc;
};

TEST_F(spliceTest, AnOccupiedPointGetsNoSpliceAndLeavesNoUndoStep) {
    const int p = twoLinesMeetingAt();
    inLineFitting(p, L"C:\\parts\\fitting.qmlprt");
    select(p);
    const std::string before = state();
    moJunction_c* j = reinterpret_cast<moJunction_c*>(1);
    EXPECT_EQ(splice(L"C:\\parts\\closed end.qmlprt", &j), 0);
    EXPECT_EQ(j, nullptr);
    EXPECT_TRUE(logged("message box 59342 style 0x30 answered 1: " + toUtf8(ut_LoadString(59342).str())));
    EXPECT_FALSE(logged("undo pushed cleanUp"));
    EXPECT_EQ(undoCount(), 0);
    EXPECT_EQ(state(), before);
}

TEST_F(spliceTest, ASplicePartWithoutConnectionPointPlacesNothingAndKeepsNoStep) {
    const int p = twoLinesMeetingAt();
    select(p);
    const std::string before = state();
    moJunction_c* j = nullptr;
    EXPECT_EQ(splice(L"C:\\parts\\nothing.qmlprt", &j), 0);
    EXPECT_EQ(j, nullptr);
    EXPECT_TRUE(logged("message box 59320 style 0x30 answered 1: " + toUtf8(ut_LoadString(59320).str())));
    sgPointHandle P(sketch(), p);
    EXPECT_EQ(doc->isJunctionPoint(&P), 0);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(undoCount(), 0);
}

TEST_F(spliceTest, StubDirectionBySelectorAndLineCount) {
    struct case_s {
        int lines;
        int selector;
        double x;  // the stub end's x: the first line runs from the point towards +x
    } cases[] = {{2, 0, -0.008}, {2, 1, 0.008}, {3, 0, 0.008}, {3, 1, -0.008}};
    for (const case_s& k : cases) {
        SCOPED_TRACE(std::to_string(k.lines) + " lines, selector " + std::to_string(k.selector));
        const double z = k.lines * 10.0 + k.selector;  // each case on its own
        int p = point(0, 0, z), a = point(0.1, 0, z), b = point(-0.1, 0, z), c = point(0, 0.1, z);
        line(p, a);
        line(b, p);
        if (k.lines == 3) line(p, c);
        moModel_c part;
        part.addConnectionPoint(new moConnectionPoint_c(L"CPoint1", mgPoint_c(), mgUnitVector_c(0, 0, 1), 0.004, 6));
        sgPointHandle P(sketch(), p);
        int flag = 0;
        sgLineHandle stub = doc->addSpliceStub(&P, 0.008, &flag, 1, &part, k.selector, 0);
        ASSERT_TRUE(stub.isValid());
        EXPECT_EQ(flag, 1);
        EXPECT_NEAR(stub.getOtherEndPointHandle(P).getPoint().x(), k.x, 1e-12);
        std::vector<int> dims;
        EXPECT_EQ(sketch()->getDisplayDims(stub.getOtherEndPointHandle(P), &dims), 1);
    }
}

// Where a splice goes at a junction of two lines: a splice on its connection
// point sits at the end of the stub it draws, but on the junction where the
// lines have no size; a connection point without a stub length of its own
// draws 5 mm. A splice on its own route point draws no stub, sits on the
// junction and hands back the first line there as its stub.
TEST_F(spliceTest, ASpliceSitsAtItsStubEndOnlyWhereTheLinesHaveASize) {
    writeFile(L"C:\\parts\\no stub.qmlprt", R"({"type":"part","connectionPoints":[{"name":"CPoint1",
      "position":[0,0,0],"direction":[0,0,1],"diameter":0.004,"routeType":6}],
      "customProperties":{"ComponentType":"Splice"}})");
    struct {
        const char* what;
        const wchar_t* part;
        double size;
        double stub;    // length of the stub drawn; 0 for none
        double offset;  // from the junction to where the splice sits
    } cases[] = {
        {"closed end on sized lines", L"C:\\parts\\closed end.qmlprt", 0.005, 0.008, 0.008},
        {"closed end on lines of no size", L"C:\\parts\\closed end.qmlprt", 0.0, 0.008, 0.0},
        {"no stub length of its own", L"C:\\parts\\no stub.qmlprt", 0.005, 0.005, 0.005},
        {"butt splice on its route point", L"C:\\parts\\butt.qmlprt", 0.005, 0.0, 0.0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& k = cases[i];
        SCOPED_TRACE(k.what);
        const double z = static_cast<double>(i);
        const int a = point(0, 0, z), p = point(0.1, 0, z), b = point(0.2, 0, z);
        const int first = line(a, p);
        lineProperty(first, 1, k.size, 0.05);
        lineProperty(line(p, b), 2, k.size, 0.05);
        const int lines = sketch()->count(sgEntHandle::typeLine);
        std::string why;
        std::unique_ptr<moModel_c> part(uiModelDoc_c::modelForInsert(CString(k.part), &why));
        ASSERT_TRUE(part) << why;
        sgPointHandle P(sketch(), p);
        int fixed = -1, flag = 0;
        sgLineHandle stub;
        mgXform_c placement;
        moReference_c* ref = nullptr;
        ASSERT_EQ(
            doc->addSpliceAtJunction(part.get(), nullptr, CString(), &P, &fixed, &stub, &placement, &flag, &ref, 0, 0),
            0);
        ASSERT_NE(ref, nullptr);
        EXPECT_EQ(flag, 1);
        EXPECT_EQ(fixed, 0);
        ASSERT_TRUE(stub.isValid());
        if (k.stub > 0) {
            EXPECT_EQ(sketch()->count(sgEntHandle::typeLine), lines + 1);
            EXPECT_NEAR(stub.getOtherEndPointHandle(P).getPoint().distance(P.getPoint()), k.stub, 1e-12);
            // A stub on sized lines is of their size, so it rebuilds as they do.
            if (k.size > 0) {
                const moBaseRouteProperty_c* own = route()->getPropertySketchMap()->getPropertyEx(&stub);
                ASSERT_NE(own, nullptr);
                EXPECT_DOUBLE_EQ(own->diameter(), k.size);
            }
        } else {
            EXPECT_EQ(sketch()->count(sgEntHandle::typeLine), lines);
            EXPECT_EQ(stub.getIndex(), first);
        }
        EXPECT_NEAR((ref->getTransform().getTranslation() - P.getPoint().asVector()).length(), k.offset, 1e-12);
    }
}

// The stub's length dimension is made as a user's dimension is: inside the
// route assembly being edited it is that assembly's reference dimension of
// the stub's length; with no sketch in edit the stub gets none.
TEST_F(spliceTest, TheStubDimensionIsMadeAsAUsersDimension) {
    struct case_s {
        const char* what;
        bool editing;
        int dims;
    } cases[] = {{"sketch in edit", true, 1}, {"no sketch in edit", false, 0}};
    double z = 0;
    for (const case_s& k : cases) {
        SCOPED_TRACE(k.what);
        if (!k.editing) top()->setSketchInProgress(nullptr);
        z += 1;
        const int p = point(0, 0, z), a = point(0.1, 0, z), b = point(-0.1, 0, z);
        line(p, a);
        line(b, p);
        moModel_c part;
        part.addConnectionPoint(new moConnectionPoint_c(L"CPoint1", mgPoint_c(), mgUnitVector_c(0, 0, 1), 0.004, 6));
        sgPointHandle P(sketch(), p);
        int flag = 0;
        sgLineHandle stub = doc->addSpliceStub(&P, 0.008, &flag, 1, &part, 0, 0);
        ASSERT_TRUE(stub.isValid());
        std::vector<int> dims;
        ASSERT_EQ(sketch()->getDisplayDims(stub.getOtherEndPointHandle(P), &dims), k.dims);
        if (!k.editing) continue;
        const moDisplayDim_c* d = nullptr;
        suObList& shown = top()->getSketchInProgress()->getDisplayDims();
        for (POSITION pos = shown.GetHeadPosition(); pos;) {
            auto* one = static_cast<moDisplayDim_c*>(shown.GetNext(pos));
            if (one->getIndex() == dims[0]) d = one;
        }
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->isReference());
        EXPECT_EQ(d->getRefModel(), routeAssembly());
        EXPECT_NEAR(d->getParameter(), 0.008, 1e-12);
    }
}

TEST_F(spliceTest, FixedLengthsReleasedAndSetAgainForTheTwoSegments) {
    int a = point(0, 0, 0), p = point(0.1, 0, 0), b = point(0.25, 0, 0);
    int l1 = line(a, p), l2 = line(p, b);
    lineProperty(l1, 1, 0.01, 0.05)->setFixedLength(0.25, 1);
    lineProperty(l2, 2, 0.01, 0.05)->setFixedLength(0.25, 1);
    routeAssembly()->configurationMgr()->addConfiguration(L"Default");
    select(p);
    moJunction_c* j = nullptr;
    ASSERT_EQ(splice(L"C:\\parts\\butt.qmlprt", &j, 0), 1);
    ASSERT_NE(j, nullptr);
    EXPECT_TRUE(j->isSplicePoint());
    EXPECT_EQ(j->getJPName(), CString(L"SP1"));
    EXPECT_EQ(j->getaddToBomFlag(), 0);
    sgLineHandle L1(sketch(), l1), L2(sketch(), l2);
    moPropertySketchMap_c* map = route()->getPropertySketchMap();
    EXPECT_NEAR(map->getPropertyEx(&L1)->fixedLength(), 0.1, 1e-12);
    EXPECT_NEAR(map->getPropertyEx(&L2)->fixedLength(), 0.15, 1e-12);
    EXPECT_EQ(map->getPropertyEx(&L1)->isFixedLengthOn(), 1);
    // Left out of the bill of materials of the route assembly.
    moConfigurationMgr_c* configs = routeAssembly()->configurationMgr();
    ASSERT_TRUE(configs && configs->count());
    EXPECT_EQ(configs->isExcludedFromBOM(configs->getActiveIndex(), j->getSpliceCompName()), 1);
    EXPECT_EQ(undoCount(), 1);
    // Undo takes the splice's junction away with the step.
    ASSERT_TRUE(top()->getUndoStack()->pop());
    sgPointHandle P(sketch(), p);
    EXPECT_EQ(doc->isJunctionPoint(&P), 0);
}

// A segment released for a splice loses its whole fixed length: the record
// of a group goes, and with it the hold on the group's other segment; the
// two segments at the splice are then held at their own lengths. Undone,
// the record and the group are back.
TEST_F(spliceTest, ASpliceReleasesTheWholeFixedLengthOfAGroup) {
    int a = point(0, 0, 0), p = point(0.1, 0, 0), b = point(0.25, 0, 0);
    int l1 = line(a, p), l2 = line(p, b);
    int l3 = line(point(0, 1, 0), point(0.3, 1, 0));
    moBaseRouteProperty_c* held = lineProperty(l1, 1, 0.01, 0.05);
    lineProperty(l2, 2, 0.01, 0.05)->setFixedLength(0.15, 1);
    moBaseRouteProperty_c* other = lineProperty(l3, 3, 0.01, 0.05);
    auto* record = new rtFixedLengthData_c(0.4, 7, 0);
    for (moBaseRouteProperty_c* prop : {held, other}) {
        record->addSegmentId(prop->routeSegmentId());
        prop->setFixedLength(0.4, 1);
        prop->setFixedLengthRecordId(7);
    }
    route()->addFixedLengthData(record);
    select(p);
    moJunction_c* j = nullptr;
    ASSERT_EQ(splice(L"C:\\parts\\butt.qmlprt", &j), 1);
    EXPECT_EQ(route()->findFixedLengthData(7), nullptr);
    moPropertySketchMap_c* map = route()->getPropertySketchMap();
    sgLineHandle L1(sketch(), l1), L3(sketch(), l3);
    EXPECT_EQ(map->getPropertyEx(&L3)->fixedLength(), 0.0);
    EXPECT_EQ(map->getPropertyEx(&L3)->isFixedLengthOn(), 0);
    EXPECT_EQ(map->getPropertyEx(&L3)->fixedLengthRecordId(), -1);
    EXPECT_NEAR(map->getPropertyEx(&L1)->fixedLength(), 0.1, 1e-12);
    EXPECT_EQ(map->getPropertyEx(&L1)->fixedLengthRecordId(), -1);
    ASSERT_EQ(undoCount(), 1);
    ASSERT_TRUE(top()->getUndoStack()->pop());
    ASSERT_NE(route()->findFixedLengthData(7), nullptr);
    EXPECT_EQ(route()->findFixedLengthData(7)->getSegmentIds().size(), 2u);
    EXPECT_EQ(map->getPropertyEx(&L3)->fixedLengthRecordId(), 7);
    EXPECT_EQ(map->getPropertyEx(&L3)->isFixedLengthOn(), 1);
}

TEST_F(spliceTest, ASpliceOfTwoSegmentsIsListedOnce) {
    int a = point(0, 0, 0), p = point(0.1, 0, 0), b = point(0.25, 0, 0);
    int l1 = line(a, p), l2 = line(p, b);
    lineProperty(l1, 1, 0.01, 0.05);
    lineProperty(l2, 2, 0.01, 0.05);
    select(p);
    moJunction_c* j = nullptr;
    ASSERT_EQ(splice(L"C:\\parts\\butt.qmlprt", &j), 1);
    moPropertySketchMap_c* map = route()->getPropertySketchMap();
    sgLineHandle L1(sketch(), l1), L2(sketch(), l2);
    const unsigned s1 = map->getSegmentID(&L1), s2 = map->getSegmentID(&L2);
    ASSERT_NE(s1, s2);
    top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
    top()->getSelectionMan()->submit(new uoSelSketchSegment_c(L1), 1, 0);
    top()->getSelectionMan()->submit(new uoSelSketchSegment_c(L2), 1, 0);
    CComVariant out;
    ASSERT_EQ(doc->GetSplicesOnRoute(-1, &out), 1);
    ASSERT_EQ(out.vt, VT_ARRAY | VT_BSTR);
    ASSERT_EQ(SafeArrayCount(out.parray), 1u);
    CString description;
    doc->iGetJunctionDescription(&description, j);
    VARIANT item;
    VariantInit(&item);
    SafeArrayGetElement(out.parray, 0, &item);
    EXPECT_EQ(std::wstring(item.bstrVal), description.str() + L" " + std::to_wstring(s1));
    VariantClear(&item);
    // Nothing of that kind selected: the splice components of the top assembly.
    top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
    CComVariant all;
    ASSERT_EQ(doc->GetSplicesOnRoute(-1, &all), 1);
    ASSERT_EQ(SafeArrayCount(all.parray), 1u);
    // The splice component sits between the two segments: its line names the
    // segment of the last line at its point.
    SafeArrayGetElement(all.parray, 0, &item);
    const std::wstring listed(item.bstrVal);
    VariantClear(&item);
    EXPECT_EQ(listed.substr(listed.rfind(L' ') + 1), std::to_wstring(s2)) << toUtf8(listed);
}

TEST_F(spliceTest, SplicesGoIntoOneSpliceFolderFoundInAnyCase) {
    int a = point(0, 0, 0), p = point(0.1, 0, 0), q = point(0.2, 0, 0), b = point(0.3, 0, 0);
    line(a, p);
    line(p, q);
    line(q, b);
    auto* existing = new moFtrFolder_c(L"SPLICES");
    routeAssembly()->addFeatureFolder(existing);
    for (int at : {p, q}) {
        top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        select(at);
        moJunction_c* j = nullptr;
        ASSERT_EQ(splice(L"C:\\parts\\butt.qmlprt", &j), 1);
    }
    int named = 0;
    for (moFtrFolder_c* f : routeAssembly()->getFeatureFolders())
        named += f->getName().CompareNoCase(ut_LoadString(31978)) == 0 ? 1 : 0;
    EXPECT_EQ(named, 1);
    // The folder holds the two junction points.
    EXPECT_EQ(existing->getIncludedFeatures().size(), 2u);
}

TEST_F(spliceTest, ASpliceIsOneStepThatTakesItsComponentJunctionAndFolderEntryBack) {
    const int p = twoLinesMeetingAt();
    select(p);
    const std::string before = state();
    const size_t components = routeAssembly()->getComponents().size();
    moJunction_c* j = nullptr;
    ASSERT_EQ(splice(L"C:\\parts\\closed end.qmlprt", &j), 1);
    ASSERT_NE(j, nullptr);
    const CString jp = j->name();
    ASSERT_EQ(routeAssembly()->getFeatureFolders().size(), 1u);
    moFtrFolder_c* folder = routeAssembly()->getFeatureFolders().front();
    EXPECT_EQ(folder->getName(), ut_LoadString(31978));
    ASSERT_EQ(folder->getIncludedFeatures().size(), 1u);
    EXPECT_EQ(folder->getIncludedFeatures().front(), jp);
    EXPECT_EQ(routeAssembly()->getComponents().size(), components + 1);
    EXPECT_EQ(undoCount(), 1);
    EXPECT_TRUE(top()->getUndoStack()->top()->IsKindOf(RUNTIME_CLASS(asmRouteCompAndSketchUndoObject)));
    EXPECT_EQ(top()->getUndoStack()->top()->getName(), CString(L"CompUndo"));

    ASSERT_EQ(top()->getUndoStack()->pop(), 1);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(routeAssembly()->getComponents().size(), components);
    // The folder the splice made held only its junction point: it goes too.
    EXPECT_TRUE(routeAssembly()->getFeatureFolders().empty());
    sgPointHandle P(sketch(), p);
    EXPECT_EQ(doc->isJunctionPoint(&P), 0);
    EXPECT_TRUE(logged("splice junction taken back " + toUtf8(jp.str())));

    // Redone: the component, the folder with the junction point and the
    // sketch come back; undone again, they go again.
    ASSERT_EQ(top()->getRedoList()->pop(), 1);
    EXPECT_NE(state(), before);
    EXPECT_EQ(routeAssembly()->getComponents().size(), components + 1);
    ASSERT_EQ(routeAssembly()->getFeatureFolders().size(), 1u);
    EXPECT_EQ(routeAssembly()->getFeatureFolders().front()->getIncludedFeatures(), std::vector<CString>{jp});
    EXPECT_EQ(doc->isJunctionPoint(&P), 1);
    ASSERT_EQ(top()->getUndoStack()->pop(), 1);
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(routeAssembly()->getFeatureFolders().empty());
}

// Where the host cannot make the point a permanent junction the placed
// splice is still one undo step: its undo takes the component and the stub
// back, and no junction is handed out. (The call used to end there, leaving
// the splice in the assembly with no step to take it back.)
TEST_F(spliceTest, ASpliceWithoutAPermanentJunctionIsStillOneUndoStep) {
    const int p = twoLinesMeetingAt();
    select(p);
    const std::string before = state();
    const size_t components = routeAssembly()->getComponents().size();
    route()->getPropertySketchMap()->setJunctionsStorable(0);
    moJunction_c* j = reinterpret_cast<moJunction_c*>(1);
    EXPECT_EQ(splice(L"C:\\parts\\closed end.qmlprt", &j), 0);
    EXPECT_EQ(j, nullptr);
    EXPECT_TRUE(logged("tooltip 19266: " + toUtf8(ut_LoadString(19266).str())));
    EXPECT_EQ(routeAssembly()->getComponents().size(), components + 1);
    EXPECT_NE(state(), before);
    ASSERT_EQ(undoCount(), 1);
    EXPECT_EQ(top()->getUndoStack()->top()->getName(), CString(L"CompUndo"));

    ASSERT_EQ(top()->getUndoStack()->pop(), 1);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(routeAssembly()->getComponents().size(), components);
}

TEST_F(spliceTest, ThePlacedSpliceShowsTheChosenConfiguration) {
    const int p = twoLinesMeetingAt();
    select(p);
    moJunction_c* j = nullptr;
    ASSERT_EQ(doc->OnAddSplice(L"SP1", L"C:\\parts\\two sizes.qmlprt", L"Large", 1, 1, &j, L"", nullptr, 1), 1);
    ASSERT_NE(j, nullptr);
    moComponent_c* placed = routeAssembly()->findComponentByName(j->getSpliceCompName());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->getReferencedConfiguration(), CString(L"Large"));
    EXPECT_EQ(placed->getModel(0)->configurationMgr()->getActiveName(), CString(L"Large"));
}

TEST_F(spliceTest, FittingsOfAStandardCableRouteAreLeftOutOfTheBillOfMaterials) {
    int a = point(0, 0, 0);
    routeAssembly()->configurationMgr()->addConfiguration(L"Default");
    moFabRouteInLineFittingRef_c* f = inLineFitting(a, L"C:\\parts\\fitting.qmlprt");
    moConfigurationMgr_c* configs = routeAssembly()->configurationMgr();
    const CString name = f->getComponent()->name();
    doc->ignoreStdCableFittingsInBOM(route());
    EXPECT_EQ(configs->isExcludedFromBOM(configs->getActiveIndex(), name), 0) << "no standard cable";
    route()->setStandardCableData(L"CAB-4x0.5");
    doc->ignoreStdCableFittingsInBOM(route());
    EXPECT_EQ(configs->isExcludedFromBOM(configs->getActiveIndex(), name), 1);
}

TEST_F(spliceTest, ASpliceOfSeveralConfigurationsIsChosenByThePersonUnlessQuiet) {
    // The chooser's own answers: the active configuration until another is
    // picked, and Cancel keeps it.
    struct answer_s {
        dialogAnswer_s answer;
        int result;
        const wchar_t* name;
    } answers[] = {{{dialogAnswer_s::ok, 0}, 1, L"Small"},
                   {{dialogAnswer_s::dblClick, 1}, 1, L"Large"},
                   {{dialogAnswer_s::cancel, 0}, 2, L"Small"}};
    int at = point(5, 0, 0);
    sgPointHandle P(sketch(), at);
    CAmApp* app = am_GetApp();
    int wasOpen = 0;
    moModel_c* twoSizes = app->startFileOpen(0, L"C:\\parts\\two sizes.qmlprt", 0, &wasOpen)->getModel();
    for (const answer_s& a : answers) {
        asmuiSelRoutingConfigDlg_c dlg(twoSizes, P, mgXform_c());
        EXPECT_EQ(dlg.isSettled(), 0);
        su_CDialog::queueAnswer(1867, a.answer);
        EXPECT_EQ(dlg.DoModal(), a.result);
        EXPECT_EQ(dlg.getName(), CString(a.name));
    }

    // Placing: the chooser comes up only for a part of several
    // configurations and a call that is not quiet.
    struct case_s {
        const wchar_t* part;
        int quiet;
        bool shown;
    } cases[] = {{L"C:\\parts\\two sizes.qmlprt", 0, true},
                 {L"C:\\parts\\two sizes.qmlprt", 1, false},
                 {L"C:\\parts\\closed end.qmlprt", 0, false}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const case_s& k = cases[i];
        SCOPED_TRACE(toUtf8(k.part) + " quiet " + std::to_string(k.quiet));
        const double z = static_cast<double>(i);
        int a = point(0, 0, z), p = point(0.1, 0, z), b = point(0.2, 0, z);
        line(a, p);
        line(p, b);
        top()->getSelectionMan()->clear(1, 1, 1, 0, 0, 1);
        select(p);
        hostLog_c::get().clear();
        moJunction_c* j = nullptr;
        EXPECT_EQ(doc->OnAddSplice(L"SP1", k.part, L"", 1, 1, &j, L"", nullptr, k.quiet), 1);
        EXPECT_NE(j, nullptr);
        EXPECT_EQ(logged("dialog 1867 shown"), k.shown);
        EXPECT_EQ(logged("dialog 1867 closed 1"), k.shown);
    }
}

// A splice part that joins the route as a fitting (its connection points
// added) makes its point the route's splice junction: named by the part's
// reference name, sitting on the first line there, its point filed in the
// splice folder. A part that is no splice, or a fitting without a point,
// leaves the point as it was.
TEST_F(spliceTest, ASpliceJoiningTheRouteAsAFittingMakesItsJunction) {
    writeFile(L"C:\\parts\\plain.qmlprt", R"({"type":"part","connectionPoints":[{"name":"CPoint1",
      "position":[0,0,0],"direction":[0,0,1],"diameter":0.004,"routeType":6}]})");
    struct {
        const char* what;
        const wchar_t* part;
        bool atPoint;
        bool splice;
    } cases[] = {
        {"splice at a point", L"C:\\parts\\butt.qmlprt", true, true},
        {"not a splice", L"C:\\parts\\plain.qmlprt", true, false},
        {"splice without a point", L"C:\\parts\\butt.qmlprt", false, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& k = cases[i];
        SCOPED_TRACE(k.what);
        const double z = static_cast<double>(i);
        const int a = point(0, 0, z), p = point(0.1, 0, z), b = point(0.2, 0, z);
        const int first = line(a, p);
        line(p, b);
        auto* ref = new moReference_c(CString(L"S" + std::to_wstring(i)), k.part);
        std::string why;
        ref->setModel(uiModelDoc_c::modelForInsert(CString(k.part), &why));
        ASSERT_TRUE(ref->getModel(0)) << why;
        routeAssembly()->addComponent(ref);
        ref->setComponentReference(CString(L"JP-" + std::to_wstring(i)));
        auto* fitting = new moFabRouteInLineFittingRef_c(route(), ref);
        if (k.atPoint) fitting->setHandle(new sgPointHandle(sketch(), p));
        route()->addFitting(fitting);
        const size_t filedBefore = routeAssembly()->getFeatureFolders().empty()
                                       ? 0
                                       : routeAssembly()->getFeatureFolders().front()->getIncludedFeatures().size();
        doc->createJunctionSplice(fitting);
        const sgPointHandle P(sketch(), p);
        moJunction_c* j = route()->getSpliceJunction(&P);
        ASSERT_EQ(j != nullptr, k.splice);
        if (!k.splice) {
            moJunction_c* plain = route()->getPropertySketchMap()->getJunction(&P);
            EXPECT_TRUE(!plain || !plain->isSplicePoint());
            continue;
        }
        EXPECT_EQ(j->getSpliceCompName(), ref->name());
        EXPECT_EQ(j->getSpliceStubLine(), first);
        EXPECT_EQ(j->getJPName(), CString(L"JP-" + std::to_wstring(i)));
        ASSERT_EQ(routeAssembly()->getFeatureFolders().size(), 1u);
        moFtrFolder_c* folder = routeAssembly()->getFeatureFolders().front();
        EXPECT_EQ(folder->getName(), ut_LoadString(31978));
        ASSERT_EQ(folder->getIncludedFeatures().size(), filedBefore + 1);
        EXPECT_EQ(folder->getIncludedFeatures().back(), j->name());
    }
    doc->createJunctionSplice(nullptr);
}

TEST_F(spliceTest, ASpliceDroppedOnAJunctionIsNamedByTheDragAndAddSpliceRunsAgain) {
    // Who places it: nobody running (Add Splice), an automation call, or the
    // drag-and-drop command with or without a reference name.
    struct case_s {
        bool dragDrop;
        const wchar_t* dragName;
        int apiCall;
        bool named;     // the junction, the reference and its configuration object take the drag's name
        bool reposted;  // Add Splice posted to run again
    } cases[] = {{false, L"", 0, false, true},
                 {false, L"", 1, false, false},
                 {true, L"J7", 0, true, false},
                 {true, L"", 0, false, false}};
    routeAssembly()->configurationMgr()->addConfiguration(L"Default");
    moConfigurationMgr_c* configs = routeAssembly()->configurationMgr();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const case_s& k = cases[i];
        SCOPED_TRACE("case " + std::to_string(i));
        const double z = static_cast<double>(i);
        int a = point(0, 0, z), p = point(0.1, 0, z), b = point(0.2, 0, z);
        int l = line(a, p);
        line(p, b);
        auto* ref = new moReference_c(CString(L"splice-" + std::to_wstring(i)), L"C:\\parts\\butt.qmlprt");
        routeAssembly()->addComponent(ref);
        asmuiDragDropCmd_c* cmd = nullptr;
        if (k.dragDrop) {
            cmd = new asmuiDragDropCmd_c(top());
            cmd->setComprefName(k.dragName);
            ASSERT_EQ(cmd->run(), 1);
        }
        am_GetApp()->setAPICall(k.apiCall);
        messageQueue_c::get().clear();
        sgPointHandle P(sketch(), p);
        sgLineHandle stub(sketch(), l);
        doc->createSpliceAtJunctionPoint(&P, ref, &stub, 0);
        am_GetApp()->setAPICall(0);
        if (cmd) cmd->abort();
        moJunction_c* j = route()->getPropertySketchMap()->getJunction(&P);
        ASSERT_NE(j, nullptr);
        EXPECT_TRUE(j->isSplicePoint());
        EXPECT_EQ(j->getJPName() == CString(L"J7"), k.named);
        EXPECT_EQ(ref->getComponentReference(), k.named ? CString(L"J7") : j->name());
        EXPECT_EQ(configs->getComponentRefName(configs->getActiveIndex(), ref->name()),
                  k.named ? CString(L"J7") : CString());
        MSG m{};
        const bool posted = messageQueue_c::get().peek(&m) && m.message == WM_COMMAND && m.wParam == 59314;
        EXPECT_EQ(posted, k.reposted);
        messageQueue_c::get().clear();
    }
}
