// The rebuild's pipe step as the host sees it: what it tells the route
// model and the part documents open in the session.
#include "app/CAmApp.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moMaterialMgr.h"
#include "model/moModel.h"
#include "model/moRoutingSpoolFolder.h"
#include "rebuild/rebuildFixture.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/rtErrorManager.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFittingCovering.h"
#include "routing/moPipeSlopeMgr.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moWeldGapMgr.h"
#include "routing/rtmoFabRoutePenetratingPipe.h"
#include "routing/rtmoFabRoutePenetratingSlopePipeRef.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiModelDoc.h"
#include "ui/uoSketch.h"
#include "win/files.h"

#include <algorithm>
#include <memory>
#include <string>

using Quellmarin::Routing::Errors::rtErrorManager;

namespace {
class pipeStepTest : public rebuildFixture {
protected:
    // A run of two lines, an elbow's corner between them, rebuilt: the pipe
    // of its second line.
    moFabRoutePipeRef_c* rebuiltBendsSecondPipe() {
        polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
        rebuild();
        sgLineHandle last(sketch(), 1);
        return route()->getPipe(&last);
    }
};
}  // namespace

// A line for which no pipe part can be made stays without a pipe, and the
// route model is marked for the host's update once per such line.
TEST_F(pipeStepTest, ALineWithoutAPipePartMarksTheRoute) {
    struct case_s {
        const wchar_t* part;
        size_t pipes;
        int marks;
    } const cases[] = {{nullptr, 2, 0}, {L"piping\\pipes\\no such pipe.qmlprt", 0, 2}};
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.marks);
        TearDown();
        SetUp();
        if (c.part) route()->getPropertySketchMap()->getDefaultProperty()->setPartFileName(c.part);
        polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
        const int before = route()->nodeMarks();
        rebuild();
        EXPECT_EQ(route()->getPipes().size(), c.pipes);
        EXPECT_EQ(route()->nodeMarks() - before, c.marks);
    }
}

// A pipe whose part is open in the session and whose length changed: the
// part document takes the change in and lists its configurations again;
// an unchanged pipe's document is left alone.
TEST_F(pipeStepTest, AnOpenPipePartTakesInItsNewLength) {
    moFabRoutePipeRef_c* pipe = rebuiltBendsSecondPipe();
    ASSERT_NE(pipe, nullptr);
    sgLineHandle last(sketch(), 1);
    uiModelDoc_c* partDoc = am_GetApp()->openDocument(pipe->getComponent()->file());
    ASSERT_NE(partDoc, nullptr);
    const std::string processed = "document post-processed " + toUtf8(partDoc->GetTitle().str());
    const std::string listed = "configuration list built " + toUtf8(partDoc->GetTitle().str());
    const int before = logCount(processed), lists = logCount(listed);
    partDoc->SetModifiedFlag(0);
    // A configuration the part gained is in its tree's list once the part
    // is listed again.
    auto listedHere = [&] {
        const auto names = uiBrowserMgr_c::configurationListOf(partDoc);
        return std::find(names.begin(), names.end(), std::wstring(L"Cut 2")) != names.end();
    };
    partDoc->getModel()->configurationMgr()->addConfiguration(CString(L"Cut 2"));
    rebuild();
    EXPECT_EQ(logCount(processed), before);
    EXPECT_EQ(logCount(listed), lists);
    EXPECT_FALSE(listedHere());
    EXPECT_EQ(partDoc->IsModified(), 0);
    sgPointHandle end = last.getEndPointHandle();
    end.set(mgPoint_c(1, 0.8, 0));
    rebuild();
    EXPECT_EQ(logCount(processed), before + 1);
    EXPECT_EQ(logCount(listed), lists + 1);
    EXPECT_TRUE(listedHere());
    // The part changed under its document: it has changes to save.
    EXPECT_EQ(partDoc->IsModified(), 1);
}

// A pipe whose part file cannot take its new length (the file is
// read-only, or the pipe knows no part file): the designer is told, the
// file keeps its bytes and the part its old length.
TEST_F(pipeStepTest, APipeLengthThatCannotBeWrittenIsToldAndChangesNothing) {
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only part file" : "no part file");
        TearDown();
        SetUp();
        moFabRoutePipeRef_c* pipe = rebuiltBendsSecondPipe();
        ASSERT_NE(pipe, nullptr);
        sgLineHandle last(sketch(), 1);
        const CString path = pipe->getPathName();
        const std::string bytes = fileBytes(path.str());
        ASSERT_NE(bytes.find("\"Length\""), std::string::npos);
        if (readOnly) ASSERT_EQ(SetFileAttributesW(path.GetString(), FILE_ATTRIBUTE_READONLY), 1);
        else pipe->setPartData(pipe->getLibraryFileName(), pipe->getPipeIdentifier(), CString());
        CString lengthBefore;
        ASSERT_TRUE(pipe->getComponent()->getModel(0)->configurationMgr()->getConfigProperty(CString(), L"Length",
                                                                                             &lengthBefore));
        EXPECT_EQ(logCount("message box 20440 "), 0);
        sgPointHandle end = last.getEndPointHandle();
        end.set(mgPoint_c(1, 0.8, 0));
        rebuild();
        EXPECT_EQ(logCount("message box 20440 "), 1);
        EXPECT_EQ(fileBytes(path.str()), bytes);
        CString lengthAfter;
        pipe->getComponent()->getModel(0)->configurationMgr()->getConfigProperty(CString(), L"Length", &lengthAfter);
        EXPECT_EQ(lengthAfter, lengthBefore);
        SetFileAttributesW(path.GetString(), FILE_ATTRIBUTE_NORMAL);
    }
}

// A pipe part open in the session whose length changes in a rebuild that
// also makes a new pipe has its materials brought up to date in the
// configuration it shows: a part naming its material (itself or in that
// configuration) gets it as a material; one naming none hands its body to
// the material manager and the configuration takes its references. A
// rebuild that makes no new pipe leaves the materials alone.
TEST_F(pipeStepTest, AChangedPartTakesItsMaterialsWhenANewPipeWasMade) {
    struct case_s {
        const char* name;
        bool newLine;
        const wchar_t* partMaterial;
        const wchar_t* configMaterial;
        std::vector<CString> materials;
        int entities;
        size_t applied;
    } const cases[] = {
        {"length only", false, nullptr, nullptr, {}, 0, 0},
        {"no material", true, nullptr, nullptr, {}, 1, 1},
        {"part's material", true, L"ASTM A106 Grade B", nullptr, {CString(L"ASTM A106 Grade B")}, 0, 0},
        {"configuration's material", true, nullptr, L"ASTM A312 TP316L", {CString(L"ASTM A312 TP316L")}, 0, 0},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        moFabRoutePipeRef_c* pipe = rebuiltBendsSecondPipe();
        ASSERT_NE(pipe, nullptr);
        sgLineHandle last(sketch(), 1);
        uiModelDoc_c* partDoc = am_GetApp()->openDocument(pipe->getComponent()->file());
        ASSERT_NE(partDoc, nullptr);
        moModel_c* part = partDoc->getModel();
        moConfigurationMgr_c* configs = part->configurationMgr();
        ASSERT_GE(configs->getActiveIndex(), 0);
        if (c.partMaterial) part->setCustomProperty(L"Material", c.partMaterial);
        if (c.configMaterial) configs->setConfigProperty(configs->getActiveName(), L"Material", c.configMaterial);
        sgPointHandle end = last.getEndPointHandle();
        end.set(mgPoint_c(1, 0.8, 0));
        if (c.newLine) line(end.getIndex(), point(1, 1.5, 0));
        rebuild();
        EXPECT_EQ(partDoc->IsModified(), 1);
        const moMaterialMgr_c* materials = moMaterialMgr_c::of(part);
        EXPECT_EQ(materials->materials(), c.materials);
        EXPECT_EQ(materials->entities(), c.entities);
        EXPECT_EQ(materials->configurationsApplied().size(), c.applied);
        const int flags = configs->getConfiguration(configs->getActiveIndex())->flags;
        EXPECT_EQ((flags & configFlagMaterialsSet) != 0, c.newLine);
    }
}

// A set-on branch penetrates its run; the branch line is then split away
// from the penetration point. At the next rebuild the pipe on the piece
// that holds the point takes the penetration over and the pipe left on the
// other piece is a plain pipe again; nothing is reported as an error.
TEST_F(pipeStepTest, APenetrationOfASplitLineGoesToThePieceThatHoldsIt) {
    const int runStart = point(0, 0, 0);
    line(runStart, point(1, 0, 0));
    const int p = point(0.5, 0, 0);
    const int branch = line(point(0.5, 0.5, 0), p);
    moFittingCovering_c* covering = coveredFlangeAt(runStart, mgPoint_c(0, 0, 0), L"Insulation 25 mm");
    ASSERT_NE(covering, nullptr);
    rebuild();
    top()->setSketchInProgress(new uoSketch(top(), top()->getModel()->getComponents()[0], sketch()));
    sgPointHandle at(sketch(), p);
    ASSERT_EQ(doc()->penetratePipe(&at, 1), 0);
    rebuild();
    sgLineHandle upper(sketch(), branch);
    ASSERT_TRUE(route()->getPipe(&upper)->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingPipe_c)));
    // The penetrating pipe is cut out of the covering over the run it enters.
    const CString branchPipe = route()->getPipe(&upper)->getComponent()->name();
    EXPECT_NE(std::find(covering->cutters().begin(), covering->cutters().end(), branchPipe), covering->cutters().end());

    const int lower = sketch()->splitSegment(upper, mgPoint_c(0.5, 0.25, 0));
    ASSERT_GE(lower, 0);
    rebuild();
    sgLineHandle piece(sketch(), lower);
    moFabRoutePipeRef_c* now = route()->getPipe(&piece);
    ASSERT_NE(now, nullptr);
    ASSERT_TRUE(now->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingPipe_c)));
    EXPECT_EQ(static_cast<rtmoFabRoutePenetratingPipe_c*>(now)->getPenetrationPoint().getIndex(), p);
    EXPECT_FALSE(route()->getPipe(&upper)->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingPipe_c)));
    EXPECT_EQ(route()->getPipes().size(), 3u);
    EXPECT_TRUE(logged("penetration moved to line " + std::to_string(lower)));
    EXPECT_EQ(rtErrorManager::of(route())->getErrorCount(), 0);
}

// A penetrating pipe whose part component went from the route assembly
// gets a new pipe part, made for it (its custom configuration put back),
// and keeps penetrating the run at the same point.
TEST_F(pipeStepTest, APenetratingPipeThatLostItsPartGetsANewOneAndKeepsItsPenetration) {
    line(point(0, 0, 0), point(1, 0, 0));
    const int p = point(0.5, 0, 0);
    const int branch = line(point(0.5, 0.5, 0), p);
    rebuild();
    top()->setSketchInProgress(new uoSketch(top(), top()->getModel()->getComponents()[0], sketch()));
    sgPointHandle at(sketch(), p);
    ASSERT_EQ(doc()->penetratePipe(&at, 1), 0);
    rebuild();
    sgLineHandle upper(sketch(), branch);
    moFabRoutePipeRef_c* pipe = route()->getPipe(&upper);
    ASSERT_TRUE(pipe->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingPipe_c)));
    moModel_c* routeAsm = top()->getModel()->getComponents()[0]->getModel(0);
    std::unique_ptr<moComponent_c> gone(pipe->getComponent());
    ASSERT_EQ(routeAsm->removeComponent(gone.get()), 1);
    const int uses = pipe->customConfigUses();
    rebuild();
    ASSERT_EQ(route()->getPipe(&upper), pipe);
    moComponent_c* now = pipe->getComponent();
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, gone.get());
    EXPECT_NE(std::find(routeAsm->getComponents().begin(), routeAsm->getComponents().end(), now),
              routeAsm->getComponents().end());
    EXPECT_EQ(pipe->customConfigUses(), uses + 1);
    EXPECT_EQ(static_cast<rtmoFabRoutePenetratingPipe_c*>(pipe)->getPenetrationPoint().getIndex(), p);
    EXPECT_EQ(rtErrorManager::of(route())->getErrorCount(), 0);
}

// A line of a spool's own route property (one split off a spool's line,
// say) gets a pipe that joins that spool in its colour; the pipes of the
// other lines stay out of it.
TEST_F(pipeStepTest, ANewPipeOnASpoolsLineJoinsTheSpool) {
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
    sgLineHandle first(sketch(), 0);
    auto* spooled = new moBaseRouteProperty_c(*route()->getPropertySketchMap()->getDefaultProperty());
    spooled->setSpoolName(L"P-101-2");
    spooled->setSpoolColor(0x00ff00);
    route()->getPropertySketchMap()->setProperty(sgEntHandle::typeLine, first.getIndex(), spooled);
    auto* spool = new moRoutingSpoolFolder_c(L"P-101-2");
    top()->getModel()->addFeatureFolder(spool);
    rebuild();
    moFabRoutePipeRef_c* pipe = route()->getPipe(&first);
    ASSERT_NE(pipe, nullptr);
    EXPECT_EQ(pipe->getComponent()->getSpoolReference(), CString(L"P-101-2"));
    EXPECT_EQ(spool->getSpoolComponents(), std::vector<moComponent_c*>{pipe->getComponent()});
    sgLineHandle second(sketch(), 1);
    ASSERT_NE(route()->getPipe(&second), nullptr);
    EXPECT_TRUE(route()->getPipe(&second)->getComponent()->getSpoolReference().IsEmpty());
}

// A set-on branch that is then sloped: its plain penetrating pipe goes,
// and the sloped pipe made over the line in its place still penetrates
// the run at the same point.
TEST_F(pipeStepTest, ASlopedPenetratingPipeKeepsItsPenetration) {
    line(point(0, 0, 0), point(1, 0, 0));
    const int p = point(0.5, 0, 0);
    const int branch = line(point(0.5, 0.5, 0), p);
    rebuild();
    top()->setSketchInProgress(new uoSketch(top(), top()->getModel()->getComponents()[0], sketch()));
    sgPointHandle at(sketch(), p);
    ASSERT_EQ(doc()->penetratePipe(&at, 1), 0);
    rebuild();
    auto* slopes = new moPipeSlopeMgr_c;
    slopes->setSlope(branch, 0.01);
    route()->setPipeSlopeMgr(slopes);
    rebuild();
    sgLineHandle sloped(sketch(), branch);
    EXPECT_EQ(route()->getPipe(&sloped), nullptr);
    rtmoFabRoutePenetratingSlopePipeRef_c* remade = nullptr;
    for (moFabRouteTubeRef_c* t : route()->getTubes())
        if (t->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingSlopePipeRef_c)))
            remade = static_cast<rtmoFabRoutePenetratingSlopePipeRef_c*>(t);
    ASSERT_NE(remade, nullptr);
    ASSERT_NE(remade->getPenetrationPoint(), nullptr);
    EXPECT_EQ(remade->getPenetrationPoint()->getIndex(), p);
}

// A stub a slope split off its run gets a pipe only when one can be cut:
// a route sloped at a bare joint once kept a 1 um stub there, and its
// rebuild made a pipe of it between two that meet. Such a stub gets no
// pipe and no error; a stub a real pipe long keeps its pipe.
TEST_F(pipeStepTest, ASlopesStubShorterThanAnyPipeGetsNoPipe) {
    struct case_s {
        double stub;
        bool piped;
    } const cases[] = {{1e-6, false}, {0.0009, false}, {0.002, true}};
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.stub);
        TearDown();
        SetUp();
        polyline({{0, 0, 0}, {1, 0, 0}, {1 + c.stub, 0, 0}, {2, 0, 0}});
        auto* slopes = new moPipeSlopeMgr_c;
        slopes->setSplitLine(1);
        route()->setPipeSlopeMgr(slopes);
        rebuild();
        sgLineHandle before(sketch(), 0), stub(sketch(), 1), after(sketch(), 2);
        EXPECT_NE(route()->getPipe(&before), nullptr);
        EXPECT_NE(route()->getPipe(&after), nullptr);
        EXPECT_EQ(route()->getPipe(&stub) != nullptr, c.piped);
        EXPECT_EQ(rtErrorManager::of(route())->getErrorCount(), 0);
    }
}

// A weld gap kept at a line's end point goes with the line that ends
// there once the line is split: the new piece, not the piece that no
// longer reaches the point.
TEST_F(pipeStepTest, AWeldGapStaysAtItsPointWhenItsLineIsSplit) {
    const int a = polyline({{0, 0, 0}, {1, 0, 0}});
    moWeldGap_s gap;
    gap.lineIndex = 0;
    gap.pointIndex = a + 1;
    gap.gap = 0.002;
    route()->getWeldGapMgr().addWeldGap(gap);
    rebuild();
    EXPECT_EQ(route()->getWeldGapMgr().getAllWeldGaps()[0].lineIndex, 0);
    const int piece = sketch()->splitSegment(sgLineHandle(sketch(), 0), mgPoint_c(0.5, 0, 0));
    rebuild();
    EXPECT_EQ(route()->getWeldGapMgr().getAllWeldGaps()[0].lineIndex, piece);
    EXPECT_EQ(route()->getWeldGapMgr().getWeldGapDetailsForSketchEntity(piece).size(), 1u);
}

// A pipe that names the configuration it is updated in has its open part
// show that configuration; a name the part does not have changes nothing.
TEST_F(pipeStepTest, APipeIsUpdatedInTheConfigurationItNames) {
    polyline({{0, 0, 0}, {1, 0, 0}});
    rebuild();
    moFabRoutePipeRef_c* pipe = route()->getPipes().front();
    uiModelDoc_c* partDoc = am_GetApp()->openDocument(pipe->getComponent()->file());
    ASSERT_NE(partDoc, nullptr);
    moConfigurationMgr_c* configs = partDoc->getModel()->configurationMgr();
    configs->addConfiguration(L"Default");
    configs->addConfiguration(L"Cut");
    configs->setCurConfig(L"Default");
    struct case_s {
        const wchar_t* name;
        const char* active;
    } const cases[] = {{L"No such", "Default"}, {L"Cut", "Cut"}};
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.active);
        pipe->setUpdateConfig(c.name);
        rebuild();
        EXPECT_EQ(toUtf8(configs->getActiveName().str()), c.active);
    }
}

// A pipe whose part cannot be opened keeps its line as it is: it is neither
// updated nor deleted, and no second pipe is made on the line.
TEST_F(pipeStepTest, APipeWhosePartCannotBeOpenedIsKeptAsItIs) {
    polyline({{0, 0, 0}, {1, 0, 0}});
    rebuild();
    ASSERT_EQ(route()->getPipes().size(), 1u);
    moFabRoutePipeRef_c* pipe = route()->getPipes().front();
    const double length = pipe->getLength();
    pipe->getComponent()->setModel(nullptr);
    sgLineHandle(sketch(), 0).getEndPointHandle().set(mgPoint_c(1.5, 0, 0));
    rebuild();
    ASSERT_EQ(route()->getPipes().size(), 1u);
    EXPECT_EQ(route()->getPipes().front(), pipe);
    EXPECT_EQ(pipe->getLength(), length);
}

// A penetrating line broken into stock lengths by couplings and then split
// away from its penetration: of the pieces on the line that now holds the
// penetration point, the one that ends there takes the penetration over.
TEST_F(pipeStepTest, APenetrationOfASplitLineGoesToThePieceAtItsPointWhenTheLineIsCutAtCouplings) {
    route()->getPropertySketchMap()->getDefaultProperty()->setUsesStockLength(1);
    line(point(0, 0, 0), point(1, 0, 0));
    const int p = polyline({{0.5, 14, 0}, {0.5, 0, 0}}) + 1;
    const int branch = sketch()->slotCount(sgEntHandle::typeLine) - 1;
    rebuild();
    top()->setSketchInProgress(new uoSketch(top(), top()->getModel()->getComponents()[0], sketch()));
    sgPointHandle at(sketch(), p);
    ASSERT_EQ(doc()->penetratePipe(&at, 1), 0);
    rebuild();
    const int lower = sketch()->splitSegment(sgLineHandle(sketch(), branch), mgPoint_c(0.5, 13, 0));
    ASSERT_GE(lower, 0);
    rebuild();
    sgLineHandle piece(sketch(), lower);
    std::vector<moFabRoutePipeRef_c*> onLower, penetrating;
    for (moFabRoutePipeRef_c* pipe : route()->getPipes()) {
        if (pipe->getLineHandle() && *pipe->getLineHandle() == piece) onLower.push_back(pipe);
        if (pipe->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingPipe_c))) penetrating.push_back(pipe);
    }
    ASSERT_GT(onLower.size(), 1u);
    ASSERT_EQ(penetrating.size(), 1u);
    EXPECT_EQ(static_cast<rtmoFabRoutePenetratingPipe_c*>(penetrating[0])->getPenetrationPoint().getIndex(), p);
    ASSERT_NE(std::find(onLower.begin(), onLower.end(), penetrating[0]), onLower.end());
    // The penetrating piece is the one that reaches the point.
    mgPoint_c start;
    mgVector_c direction;
    const double length = penetrating[0]->getPieceLength(&start, &direction);
    const mgPoint_c end = start + direction * length;
    EXPECT_LT(std::min((start - mgPoint_c(0.5, 0, 0)).length(), (end - mgPoint_c(0.5, 0, 0)).length()), 0.1);
}
