// The spool command: its lists, its checks and the walk along the spool's
// segments, done, and the parts filed into a spool's folder.
#include "afx/suObList.h"
#include "app/hostVerbUndo.h"
#include "fabrication/rtRoutingSpoolFolderUndoObject.h"
#include "fabrication/spoolFixture.h"
#include "fabrication/spoolIds.h"
#include "fabrication/uoSelRoutingSpool.h"
#include "model/moMateNGeoms.h"
#include "pagedata/routePageIds.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moPipeSlopeMgr.h"
#include "sketch/sgLineHandle.h"
#include "ui/dlgLoader.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiRedoList.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelectedObj.h"
#include "win/moduleLoader.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace {

// A straight run: flange F0, valves V1 and V2, flange F3 at the points
// p0..p3, a line with its own route property between each two.
class spoolRun : public spoolFixture {
protected:
    void SetUp() override {
        spoolFixture::SetUp();
        for (int i = 0; i < 4; ++i) p[i] = point(i, 0, 0);
        for (int i = 0; i < 3; ++i) seg[i] = run(p[i], p[i + 1]);
        comp[L"F0"] = fittingAt(p[0], L"F0");
        comp[L"V1"] = fittingAt(p[1], L"V1");
        comp[L"V2"] = fittingAt(p[2], L"V2");
        comp[L"F3"] = fittingAt(p[3], L"F3");
    }
    std::vector<moComponent_c*> comps(std::initializer_list<const wchar_t*> names) {
        std::vector<moComponent_c*> out;
        for (auto* n : names) out.push_back(comp[n]);
        return out;
    }
    std::vector<moBaseRouteProperty_c*> segs(std::initializer_list<int> idx) {
        std::vector<moBaseRouteProperty_c*> out;
        for (int i : idx) out.push_back(seg[i]);
        return out;
    }
    int p[4] = {};
    moBaseRouteProperty_c* seg[3] = {};
    std::map<std::wstring, moComponent_c*> comp;
};

TEST_F(spoolRun, ListsHoldEachComponentOnceAndNeverInBoth) {
    uiCreateOrEditSpoolCmd_c cmd(top());
    EXPECT_EQ(cmd.addSpoolComponents(comp[L"F0"]), 1);
    EXPECT_EQ(cmd.addSpoolComponents(comp[L"F0"]), 1);
    EXPECT_EQ(cmd.addAdjoiningComponents(comp[L"F0"]), 0);
    EXPECT_EQ(cmd.addAdjoiningComponents(comp[L"V1"]), 1);
    EXPECT_EQ(cmd.addSpoolComponents(comp[L"V1"]), 0);
    EXPECT_EQ(cmd.addSpoolComponents(nullptr), 0);
    EXPECT_EQ(cmd.addRouteSegment(nullptr), 0);
    EXPECT_EQ(cmd.addRouteSegment(seg[0]), 1);
    EXPECT_EQ(cmd.addRouteSegment(seg[0]), 1);
    EXPECT_EQ(cmd.getSpoolComponents().size(), 1u);
    EXPECT_EQ(cmd.getAdjoiningComponents().size(), 1u);
    EXPECT_EQ(cmd.getSegments().size(), 1u);
}

TEST_F(spoolRun, ChecksAnswerTheirMessageAndChangeNothing) {
    topModel()->addFeatureFolder(new moRoutingSpoolFolder_c(L"P-1"));
    struct case_s {
        const char* what;
        std::initializer_list<int> segments;
        std::initializer_list<const wchar_t*> spool, adjoining;
        const wchar_t* name;
        int valid, msg;
    } cases[] = {
        {"one segment ending in a spool flange", {0}, {L"F0"}, {L"V1"}, L"S", 1, 0},
        {"two segments through a valve", {0, 1}, {L"F0", L"V1"}, {L"V2"}, L"S", 1, 0},
        {"a spool folder's name in another case", {0}, {L"F0"}, {}, L"p-1", 0, 59216},
        {"nothing picked", {}, {}, {}, L"S", 0, 25922},
        {"a component off the segments", {0}, {L"F0", L"F3"}, {}, L"S", 0, 59217},
        {"adjoining at two places", {0, 1}, {L"F0"}, {L"V1"}, L"S", 0, 59218},
        {"a segment not reached", {0, 2}, {L"F0"}, {}, L"S", 0, 59219},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.what);
        auto cmd = command(segs(c.segments), comps(c.spool), comps(c.adjoining));
        cmd->setSpoolName(c.name);
        utStatus_c status;
        EXPECT_EQ(cmd->isValidDataForSpool(&status), c.valid);
        EXPECT_EQ(status.getMsgId(), c.msg);
        EXPECT_EQ(topModel()->getFeatureFolders().size(), 1u);
        EXPECT_EQ(logCount("component "), 0);
    }
}

TEST_F(spoolRun, AnEditedSpoolEmptiedIsRefused) {
    auto* folder = new moRoutingSpoolFolder_c(L"P-1");
    topModel()->addFeatureFolder(folder);
    uiCreateOrEditSpoolCmd_c cmd(top());
    cmd.setSpoolFolder(folder);
    cmd.setSpoolName(L"P-1");
    utStatus_c status;
    EXPECT_EQ(cmd.AreValidSpoolComponents(&status), 0);
    EXPECT_EQ(status.getMsgId(), 25922);
}

// Walks on small routes: through an olet, across fittings set back to
// back, and round an olet loop, which ends.
class spoolWalk : public spoolFixture {};

TEST_F(spoolWalk, TwoSegmentsJoinedOnlyThroughAnOlet) {
    const int a = point(0, 0, 0), b = point(2, 0, 0), o = point(1, 0, 0), c = point(1, 1, 0);
    moBaseRouteProperty_c* header = run(a, b);
    moBaseRouteProperty_c* branch = run(o, c);
    moComponent_c* fa = fittingAt(a, L"FA");
    moComponent_c* olet = oletAt(o, L"O1");
    utStatus_c status;
    EXPECT_EQ(command({header, branch}, {fa, olet}, {})->AreValidRouteSegments(&status), 1);
    // Without the olet among the spool's components the branch is not reached.
    EXPECT_EQ(command({header, branch}, {fa}, {})->AreValidRouteSegments(&status), 0);
    EXPECT_EQ(status.getMsgId(), 59219);
}

TEST_F(spoolWalk, FittingsBackToBackAreWalkedAcross) {
    const int p0 = point(0, 0, 0), p1 = point(1, 0, 0), p2 = point(1.1, 0, 0), p3 = point(2, 0, 0);
    moBaseRouteProperty_c* left = run(p0, p1);
    line(p1, p2);  // the connecting line between the two flanges: no route property
    moBaseRouteProperty_c* right = run(p2, p3);
    moComponent_c* fa = fittingAt(p1, L"FA");
    moComponent_c* fb = fittingAt(p2, L"FB");
    utStatus_c status;
    EXPECT_EQ(command({left, right}, {fa, fb}, {})->AreValidRouteSegments(&status), 1);
    EXPECT_EQ(status.getMsgId(), 0);
}

TEST_F(spoolWalk, LinesOfOneSegmentCountAsOneSegment) {
    // A stub and a run meeting at a bare point are one route segment, each
    // line with a route property of its own: picking one line or both is
    // the same spool.
    const int a = point(0, 0, 0), b = point(0.1, 0, 0), c = point(6, 0, 0);
    moBaseRouteProperty_c* stub = run(a, b);
    moBaseRouteProperty_c* rest = run(b, c);
    moComponent_c* flange = fittingAt(a, L"FlangeT");
    for (const auto& picked : {std::vector<moBaseRouteProperty_c*>{stub, rest}, {rest}, {stub}}) {
        utStatus_c status;
        EXPECT_EQ(command(picked, {flange}, {})->isValidDataForSpool(&status), 1) << picked.size();
        EXPECT_EQ(status.getMsgId(), 0);
    }
}

// A route starts at a flange with a stub that has no route property of its
// own: it carries that of its route segment, which the line after it holds.
// The flange and that line alone make a spool; the stub is no connecting
// line inside a fitting, which stops the walk.
TEST_F(spoolWalk, AStubWithoutAPropertyOfItsOwnIsWalkedAlongItsSegment) {
    const int a = point(0, 0, 0), b = point(0.1, 0, 0), c = point(6, 0, 0);
    line(a, b);
    moBaseRouteProperty_c* rest = run(b, c);
    moComponent_c* flange = fittingAt(a, L"FlangeT");
    utStatus_c status;
    EXPECT_EQ(command({rest}, {flange}, {})->isValidDataForSpool(&status), 1);
    EXPECT_EQ(status.getMsgId(), 0);
    auto cmd = command({rest}, {flange}, {});
    cmd->setSpoolName(L"DR-1");
    ASSERT_EQ(cmd->done(), 1);
    moRoutingSpoolFolder_c* folder = spoolFolder(L"DR-1");
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->getIncludedComponents(), std::vector<moComponent_c*>{flange});
    EXPECT_EQ(folder->getSegments(), std::vector<moBaseRouteProperty_c*>{rest});
}

TEST_F(spoolWalk, AnOletLoopEnds) {
    // O1 sits on the header and on the second branch, which starts at O2 on
    // the first branch: each olet leads to the other.
    const int a = point(0, 0, 0), b = point(2, 0, 0), o1 = point(1, 0, 0), c1 = point(1, 1, 0);
    const int o2 = point(1, 0.5, 0), c2 = point(1, -1, 0);
    moBaseRouteProperty_c* header = run(a, b);
    moBaseRouteProperty_c* b1 = run(o1, c1);
    moBaseRouteProperty_c* b2 = run(o2, c2);
    moComponent_c* fa = fittingAt(a, L"FA");
    moComponent_c* first = oletAt(o1, L"O1");
    moComponent_c* second = oletAt(o2, L"O2");
    utStatus_c status;
    EXPECT_EQ(command({header, b1, b2}, {fa, first, second}, {})->AreValidRouteSegments(&status), 1);
}

TEST_F(spoolRun, DoneWithoutANameFilesUnderTheDefaultName) {
    auto cmd = command(segs({0}), comps({L"F0"}), comps({L"V1"}));
    EXPECT_EQ(cmd->done(), 1);
    CString expected;
    expected.Format(L"<%s>_Spool Folder", routeAssembly()->getCurrentConfiguration().GetString());
    moRoutingSpoolFolder_c* folder = spoolFolder(expected.GetString());
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->getIncludedComponents(), comps({L"F0"}));
    EXPECT_EQ(folder->getAdjoiningComponents(), comps({L"V1"}));
    EXPECT_EQ(folder->getSegments().size(), 1u);
    EXPECT_EQ(comp[L"F0"]->getSpoolReference(), expected);
    EXPECT_TRUE(comp[L"V1"]->getSpoolReference().IsEmpty());
}

TEST_F(spoolRun, DoneAsksTheVisualStateForTheFolderAndTellsTheTree) {
    const CString config = routeAssembly()->getCurrentConfiguration();
    const std::string c = "[" + toUtf8(config.str()) + "]";
    auto cmd = command(segs({0}), comps({L"F0"}), {});
    cmd->setSpoolName(L"P-1");
    ASSERT_EQ(cmd->done(), 1);
    EXPECT_TRUE(logged("visual state " + c + " position -1"));
    EXPECT_TRUE(logged("visual state " + c + " folder P-1 after -1 answered 1"));
    EXPECT_TRUE(logged("visual state " + c + " position 0 P-1 again"));
    EXPECT_TRUE(logged("visual state " + c + " update 0 P-1"));
    EXPECT_EQ(logCount("tree " + c + " items P-1"), 2);
    EXPECT_EQ(QmlSession_c::get()->QmlVisualState()->items(config), std::vector<CString>{L"P-1"});

    // Edited and renamed: the service renames the item.
    auto edit = command(segs({0}), comps({L"F0"}), {});
    edit->setSpoolFolder(spoolFolder(L"P-1"));
    edit->setSpoolName(L"P-9");
    ASSERT_EQ(edit->done(), 1);
    EXPECT_TRUE(logged("visual state " + c + " rename P-1 to P-9"));
    EXPECT_EQ(QmlSession_c::get()->QmlVisualState()->items(config), std::vector<CString>{L"P-9"});
}

TEST_F(spoolRun, WhatIsFiledElsewhereLeavesItsSpoolAndAnEmptiedSpoolDissolves) {
    // The same segment and flange filed in SP-E, then in SP-F: SP-E keeps
    // nothing and goes, in the one undo step of the filing.
    auto first = command(segs({0}), comps({L"F0"}), comps({L"V1"}));
    first->setSpoolName(L"SP-E");
    ASSERT_EQ(first->done(), 1);
    // A spool that gives up only part of what it holds stays.
    auto keep = command(segs({1}), comps({L"V1"}), comps({L"V2"}));
    keep->setSpoolName(L"SP-K");
    ASSERT_EQ(keep->done(), 1);
    const int steps = top()->getUndoStack()->size();

    auto second = command(segs({0}), comps({L"F0"}), comps({L"V1"}));
    second->setSpoolName(L"SP-F");
    ASSERT_EQ(second->done(), 1);
    EXPECT_EQ(spoolFolder(L"SP-E"), nullptr);
    ASSERT_NE(spoolFolder(L"SP-F"), nullptr);
    EXPECT_EQ(spoolFolder(L"SP-F")->getSegments(), segs({0}));
    EXPECT_EQ(comp[L"F0"]->getSpoolReference(), CString(L"SP-F"));
    EXPECT_TRUE(logged("folder dissolved SP-E"));
    ASSERT_NE(spoolFolder(L"SP-K"), nullptr);
    EXPECT_EQ(spoolFolder(L"SP-K")->getSegments(), segs({1}));
    EXPECT_EQ(top()->getUndoStack()->size(), steps + 1);

    // Moving the valve out of SP-K leaves it its segment: it stays.
    auto third = command({}, comps({L"V1"}), {});
    third->setSpoolName(L"SP-F");
    ASSERT_EQ(third->done(), 1);
    ASSERT_NE(spoolFolder(L"SP-K"), nullptr);
    EXPECT_TRUE(spoolFolder(L"SP-K")->getSpoolComponents().empty());

    ASSERT_EQ(top()->getUndoStack()->pop(), 1);
    ASSERT_EQ(top()->getUndoStack()->pop(), 1);
    ASSERT_NE(spoolFolder(L"SP-E"), nullptr);
    EXPECT_EQ(spoolFolder(L"SP-E")->getIncludedComponents(), comps({L"F0"}));
}

TEST_F(spoolRun, ARefusedFolderRequestFilesNothingAndDoneAnswersZero) {
    QmlSession_c::get()->QmlVisualState()->setFolderAnswer(0);
    auto cmd = command(segs({0}), comps({L"F0"}), {});
    cmd->setSpoolName(L"P-1");
    EXPECT_EQ(cmd->done(), 0);
    EXPECT_TRUE(topModel()->getFeatureFolders().empty());
    EXPECT_TRUE(comp[L"F0"]->getSpoolReference().IsEmpty());
    EXPECT_EQ(logCount("component F0 filed in folder"), 0);
}

// Segments of a route without a property map cannot be filed: done answers
// 0 and the tree still hears of the spool once more after its folder.
TEST_F(spoolRun, SegmentsOfARouteWithoutItsPropertyMapFailTheSpool) {
    const CString config = routeAssembly()->getCurrentConfiguration();
    const std::string c = "[" + toUtf8(config.str()) + "]";
    moBaseRouteProperty_c loose;
    route()->setPropertySketchMap(nullptr);
    auto cmd = command({&loose}, comps({L"F0"}), {});
    cmd->setSpoolName(L"P-1");
    EXPECT_EQ(cmd->done(), 0);
    EXPECT_EQ(logCount("tree " + c + " items P-1"), 2);
    ASSERT_NE(spoolFolder(L"P-1"), nullptr);
    EXPECT_TRUE(spoolFolder(L"P-1")->getSegments().empty());
}

TEST_F(spoolRun, AnExistingFolderOfTheNameInAnyCaseTakesTheComponents) {
    auto* shop = new moFtrFolder_c(L"Shop");
    topModel()->addFeatureFolder(shop);
    auto cmd = command(segs({0}), comps({L"F0"}), {});
    cmd->setSpoolName(L"SHOP");
    EXPECT_EQ(cmd->done(), 1);
    EXPECT_EQ(topModel()->getFeatureFolders().size(), 1u);
    EXPECT_EQ(shop->getIncludedComponents(), comps({L"F0"}));
}

// The spool's segments carry the name of the folder that holds them, as it
// is spelt: a part made on them later (a coupling) is filed by that exact
// name.
TEST_F(spoolRun, SegmentsCarryTheSpoolFoldersOwnName) {
    struct case_s {
        const char* name;
        const wchar_t* typed;
        std::wstring folder;
    };
    CString byDefault;
    byDefault.Format(L"<%s>_Spool Folder", routeAssembly()->getCurrentConfiguration().GetString());
    for (const case_s& k :
         {case_s{"an existing spool in another case", L"SPOOL-A", L"Spool-A"},
          case_s{"a new spool", L"Spool-B", L"Spool-B"}, case_s{"no name typed", L"", byDefault.str()}}) {
        SCOPED_TRACE(k.name);
        if (!spoolFolder(L"Spool-A")) topModel()->addFeatureFolder(new moRoutingSpoolFolder_c(CString(L"Spool-A")));
        std::vector<moBaseRouteProperty_c*> segments = segs({0});
        segments.front()->setSpoolName(k.typed);
        auto cmd = command(segments, comps({L"F0"}), {});
        cmd->setSpoolName(k.typed);
        EXPECT_EQ(cmd->done(), 1);
        ASSERT_NE(spoolFolder(k.folder.c_str()), nullptr);
        EXPECT_EQ(toUtf8(segments.front()->spoolName().str()), toUtf8(k.folder));
    }
}

// Filing needs a named component, a document whose top edits a model and
// a spool name: without one of them no folder is made and nothing filed.
TEST_F(spoolRun, FilingNeedsANamedPartAnEditedModelAndASpoolName) {
    auto* nameless = new moComponent_c(L"", L"Nameless.qmlprt");
    routeAssembly()->addComponent(nameless);
    struct {
        const char* what;
        moComponent_c* part;
        bool editTarget;
        const wchar_t* spool;
        bool filed;
    } const rows[] = {
        {"a part without a name", nameless, true, L"P-2", false},
        {"nothing edited", comp[L"F0"], false, L"P-2", false},
        {"no spool name", comp[L"F0"], true, L"", false},
        {"all there", comp[L"F0"], true, L"P-2", true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const size_t folders = topModel()->getFeatureFolders().size();
        // The command starts on the edited route; the edit may end before
        // it files.
        auto cmd = command({}, {}, {});
        cmd->setSpoolName(r.spool);
        top()->setEditTargetModel(r.editTarget ? routeAssembly() : nullptr);
        cmd->addComponentToFolder(r.part);
        top()->setEditTargetModel(routeAssembly());
        EXPECT_EQ(topModel()->getFeatureFolders().size(), folders + (r.filed ? 1 : 0));
        EXPECT_EQ(r.part->getSpoolReference(), CString(r.filed ? L"P-2" : L""));
    }
}

TEST_F(spoolRun, AComponentFiledShowsInTheTreeAtOnce) {
    auto cmd = command(segs({0}), comps({L"F0"}), {});
    cmd->setSpoolName(L"P-2");
    cmd->addComponentToFolder(comp[L"F0"]);
    const std::vector<std::wstring> tree = uiBrowserMgr_c::treeOf(top());
    EXPECT_NE(std::find(tree.begin(), tree.end(), L"P-2"), tree.end()) << "the new folder in the tree";
    EXPECT_EQ(spoolFolder(L"P-2")->getIncludedComponents(), comps({L"F0"}));
}

// A new spool made around a part of the plant itself goes where the
// plant's mates begin, the part moved there first; without mates it goes
// where the route sits. Parts of the route sub-assembly stay where they are.
TEST_F(spoolRun, ANewSpoolGoesWhereTheMatesBeginWithThePartItSpans) {
    for (const bool mates : {false, true}) {
        SCOPED_TRACE(mates ? "with mates" : "without mates");
        TearDown();
        SetUp();
        moComponent_c* routeComp = routeAssembly()->getOwnerComponent();
        ASSERT_NE(routeComp, nullptr);
        auto* stand = new moComponent_c(L"Stand1", L"Stand1.qmlprt");
        stand->setModel(new moModel_c(moModel_c::kindPart));
        topModel()->addComponent(stand);
        topModel()->addComponent(new moComponent_c(L"Pump1", L"Pump1.qmlprt"));
        if (mates) topModel()->addMate(new moMateCoincident(), 0);
        const int routeAt = topModel()->getFeaturePosition(routeComp);
        auto cmd = command(segs({0}), comps({L"F0"}), {});
        cmd->setSpoolName(L"P-3");
        cmd->addComponentToFolder(stand);
        const int last = static_cast<int>(topModel()->getComponents().size()) - 1;
        EXPECT_EQ(topModel()->getFeaturePosition(stand), mates ? last : routeAt);
        EXPECT_EQ(spoolFolder(L"P-3")->getIncludedComponents(), std::vector<moComponent_c*>{stand});
        EXPECT_EQ(spoolFolder(L"P-3")->getTreePosition(), topModel()->getFeaturePosition(stand)) << "it spans the part";
        // A part of the route filed into it stays where it is.
        const int flangeAt = routeAssembly()->getFeaturePosition(comp[L"F0"]);
        cmd->addComponentToFolder(comp[L"F0"]);
        EXPECT_EQ(routeAssembly()->getFeaturePosition(comp[L"F0"]), flangeAt);
        EXPECT_EQ(spoolFolder(L"P-3")->getIncludedComponents(), (std::vector<moComponent_c*>{stand, comp[L"F0"]}));
    }
}

// The plant part moved to where the new spool goes is put back where it
// was by the undo of the spool, and moved again by the redo: the document
// saves its components in this order.
TEST_F(spoolRun, UndoingANewSpoolPutsTheMovedPlantPartBack) {
    auto* stand = new moComponent_c(L"Stand1", L"Stand1.qmlprt");
    stand->setModel(new moModel_c(moModel_c::kindPart));
    topModel()->addComponent(stand);
    topModel()->addComponent(new moComponent_c(L"Pump1", L"Pump1.qmlprt"));
    topModel()->addMate(new moMateCoincident(), 0);
    const std::vector<moComponent_c*> before = topModel()->getComponents();
    top()->getUndoStack()->push(new rtRoutingSpoolFolderUndoObject(top(), topModel(), nullptr, L"Spool", route()));
    auto cmd = command(segs({0}), comps({L"F0"}), {});
    cmd->setSpoolName(L"P-3");
    cmd->addComponentToFolder(stand);
    const std::vector<moComponent_c*> after = topModel()->getComponents();
    ASSERT_NE(after, before) << "the part moved to the spool's place";
    auto names = [](const std::vector<moComponent_c*>& comps, int folderAt) {
        std::vector<std::wstring> out;
        for (size_t i = 0; i < comps.size(); ++i) {
            if (static_cast<int>(i) == folderAt) out.push_back(L"P-3");
            out.push_back(comps[i]->name().str());
        }
        return out;
    };
    // The folder sits where the mates begin, the part inside it.
    const std::vector<std::wstring> treeAfter = names(after, static_cast<int>(after.size()) - 1);
    EXPECT_EQ(uiBrowserMgr_c::treeOf(top()), treeAfter);

    ASSERT_EQ(top()->getUndoStack()->pop(), 1);
    EXPECT_EQ(topModel()->getComponents(), before);
    EXPECT_EQ(spoolFolder(L"P-3"), nullptr);
    EXPECT_EQ(uiBrowserMgr_c::treeOf(top()), names(before, -1));
    ASSERT_EQ(top()->getRedoList()->pop(), 1);
    EXPECT_EQ(topModel()->getComponents(), after);
    ASSERT_NE(spoolFolder(L"P-3"), nullptr);
    EXPECT_EQ(spoolFolder(L"P-3")->getIncludedComponents(), std::vector<moComponent_c*>{stand});
    EXPECT_EQ(uiBrowserMgr_c::treeOf(top()), treeAfter);
}

// Two spool changes one script line made are one step: one undo takes both
// back, one redo makes both again, and nothing else is left to redo.
TEST_F(spoolRun, SpoolChangesJoinedIntoOneStepUndoAndRedoAsOne) {
    uiAssemblyDoc_c::getOrSetTop(nullptr, top(), 0);
    auto* stand = new moComponent_c(L"Stand1", L"Stand1.qmlprt");
    stand->setModel(new moModel_c(moModel_c::kindPart));
    topModel()->addComponent(stand);
    const std::vector<moComponent_c*> before = topModel()->getComponents();
    hostScriptStep_s line;
    line.verbText = "create-spool";
    hostVerbUndo_c verb(line);
    auto cmd = command(segs({0}), comps({L"F0"}), {});
    cmd->setSpoolName(L"P-3");
    top()->getUndoStack()->push(new rtRoutingSpoolFolderUndoObject(top(), topModel(), nullptr, L"Spool", route()));
    cmd->addComponentToFolder(stand);
    top()->getUndoStack()->push(new rtRoutingSpoolFolderUndoObject(top(), topModel(), nullptr, L"Spool", route()));
    cmd->addComponentToFolder(comp[L"F0"]);
    const std::vector<moComponent_c*> filed{stand, comp[L"F0"]};
    const std::vector<moComponent_c*> after = topModel()->getComponents();
    verb.finish(1);
    ASSERT_EQ(top()->getUndoStack()->size(), 1);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(top()->getUndoStack()->pop(), 1);
        EXPECT_EQ(topModel()->getComponents(), before);
        EXPECT_EQ(spoolFolder(L"P-3"), nullptr);
        EXPECT_EQ(top()->getRedoList()->size(), 1);
        ASSERT_EQ(top()->getRedoList()->pop(), 1);
        EXPECT_EQ(topModel()->getComponents(), after);
        ASSERT_NE(spoolFolder(L"P-3"), nullptr);
        EXPECT_EQ(spoolFolder(L"P-3")->getIncludedComponents(), filed);
        EXPECT_EQ(top()->getRedoList()->size(), 0);
        EXPECT_EQ(top()->getUndoStack()->size(), 1);
    }
}

TEST_F(spoolRun, EditModeTakesTheLists) {
    auto* folder = new moRoutingSpoolFolder_c(L"P-1");
    topModel()->addFeatureFolder(folder);
    folder->setSpoolComponents(comps({L"F3"}));
    auto cmd = command(segs({0, 1}), comps({L"F0", L"V1"}), comps({L"V2"}));
    cmd->setSpoolFolder(folder);
    cmd->setSpoolName(L"P-2");
    EXPECT_EQ(cmd->done(), 1);
    EXPECT_EQ(folder->getName(), CString(L"P-2"));
    EXPECT_EQ(folder->getSpoolComponents(), comps({L"F0", L"V1"}));
    EXPECT_EQ(folder->getAdjoiningComponents(), comps({L"V2"}));
    EXPECT_EQ(folder->getSegments(), segs({0, 1}));
    EXPECT_EQ(topModel()->getFeatureFolders().size(), 1u);
}

TEST_F(spoolRun, PlainLinesGivePipesAndCouplingsSlopedLinesTheirFitting) {
    // A pipe on the first line with a coupling half way; the second line is
    // sloped and its fitting is the line's own.
    moComponent_c* pipe = component(L"Pipe1");
    sgLineHandle first(sketch(), 0);
    route()->addPipe(new moFabRoutePipeRef_c(route(), pipe, &first));
    const int mid = point(0.5, 0, 0);
    route()->addStockLengthPoint(new sgPointHandle(sketch(), mid));
    moComponent_c* coupling = component(L"Coupling1");
    route()->getPropertySketchMap()->registerCoupling(mid, coupling);
    auto* slopes = new moPipeSlopeMgr_c;
    slopes->setSlope(1, 0.01);
    route()->setPipeSlopeMgr(slopes);
    moComponent_c* slopedPipe = component(L"Sloped1");
    auto* ref = new moFabRouteFittingRef_c(route(), slopedPipe);
    ref->setHandle(new sgLineHandle(sketch(), 1));
    route()->addFitting(ref);

    auto cmd = command({}, {}, {});
    cmd->setSpoolName(L"P-1");
    std::vector<moComponent_c*> filed;
    cmd->addLineFittingsToFolder(sgEntHandle(sketch(), 0, sgEntHandle::typeLine), &filed);
    cmd->addLineFittingsToFolder(sgEntHandle(sketch(), 1, sgEntHandle::typeLine), &filed);
    EXPECT_EQ(filed, (std::vector<moComponent_c*>{pipe, coupling, slopedPipe}));
    ASSERT_NE(spoolFolder(L"P-1"), nullptr);
    EXPECT_EQ(spoolFolder(L"P-1")->getIncludedComponents(), filed);
}

TEST_F(spoolRun, APartMadeOnASpoolsLineJoinsItsFolder) {
    auto cmd = command(segs({0}), comps({L"F0"}), {});
    cmd->setSpoolName(L"P-1");
    cmd->setAdjoiningCompColor(0x00ff00);
    ASSERT_EQ(cmd->done(), 1);
    ASSERT_EQ(spoolFolder(L"P-1")->getAdjoiningColor(), 0x00ff00u);
    moComponent_c* pipe = component(L"Pipe9");
    // The part the rebuild makes on the spool's line knows its spool from
    // the line's route property.
    seg[0]->setSpoolName(L"p-1");
    moFabRouteTubeRef_c made(route(), pipe, {sgEntHandle(sketch(), 0, sgEntHandle::typeLine)});
    ASSERT_EQ(made.getSpoolName(), CString(L"p-1"));
    uiCreateOrEditSpoolCmd_c::fileNewPartInSpool(made.getSpoolName(), 0xff0000, pipe);
    EXPECT_EQ(spoolFolder(L"P-1")->getIncludedComponents(), (std::vector<moComponent_c*>{comp[L"F0"], pipe}));
    EXPECT_EQ(pipe->getSpoolReference(), CString(L"P-1"));
    EXPECT_EQ(spoolFolder(L"P-1")->getColor(), 0xff0000u);
    // The new part takes the spool's colour; the colour the designer gave
    // the adjoining components stays.
    EXPECT_EQ(spoolFolder(L"P-1")->getAdjoiningColor(), 0x00ff00u);
}

// A host verb that changes the route under one of the host's route steps
// (a splice, a replaced fitting) may file a part of the plant into a spool
// of the plant: its undo takes the part out of the spool again and puts it
// back where it stood in the tree, its redo files it again.
TEST_F(spoolRun, AHostRouteStepsUndoTakesBackWhatItFiledIntoAPlantSpool) {
    uiAssemblyDoc_c::getOrSetTop(nullptr, top(), 0);
    auto* stand = new moComponent_c(L"Stand1", L"Stand1.qmlprt");
    stand->setModel(new moModel_c(moModel_c::kindPart));
    topModel()->addComponent(stand);
    topModel()->addComponent(new moComponent_c(L"Pump1", L"Pump1.qmlprt"));
    auto cmd = command(segs({0}), comps({L"F0"}), {});
    cmd->setSpoolName(L"P-1");
    ASSERT_EQ(cmd->done(), 1);
    const std::vector<moComponent_c*> membersBefore{comp[L"F0"]};
    ASSERT_EQ(spoolFolder(L"P-1")->getIncludedComponents(), membersBefore);
    const std::vector<std::wstring> treeBefore = uiBrowserMgr_c::treeOf(top());
    const size_t depth = top()->getUndoStack()->size();

    top()->getUndoStack()->push(hostVerbUndo_c::routeStateStep("Splice", top(), sketch()));
    uiCreateOrEditSpoolCmd_c::fileNewPartInSpool(L"P-1", 0, stand);
    const std::vector<moComponent_c*> membersAfter{comp[L"F0"], stand};
    ASSERT_EQ(spoolFolder(L"P-1")->getIncludedComponents(), membersAfter);
    const std::vector<std::wstring> treeAfter = uiBrowserMgr_c::treeOf(top());
    ASSERT_NE(treeAfter, treeBefore) << "the part moved into the folder";

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(top()->getUndoStack()->pop(), 1);
        ASSERT_NE(spoolFolder(L"P-1"), nullptr);
        EXPECT_EQ(spoolFolder(L"P-1")->getIncludedComponents(), membersBefore);
        EXPECT_EQ(stand->getSpoolReference(), CString());
        EXPECT_EQ(uiBrowserMgr_c::treeOf(top()), treeBefore);
        EXPECT_EQ(top()->getUndoStack()->size(), depth);
        ASSERT_EQ(top()->getRedoList()->pop(), 1);
        ASSERT_NE(spoolFolder(L"P-1"), nullptr);
        EXPECT_EQ(spoolFolder(L"P-1")->getIncludedComponents(), membersAfter);
        EXPECT_EQ(stand->getSpoolReference(), CString(L"P-1"));
        EXPECT_EQ(uiBrowserMgr_c::treeOf(top()), treeAfter);
    }
}

}  // namespace

namespace {

// The automation front: the picked segments and components make the spool;
// lists that are not one piece of route make nothing.
TEST_F(spoolRun, TheFrontMakesTheSpoolOfTheSelectionOrNothing) {
    struct {
        const char* what;
        std::initializer_list<int> lines;
        int answer, msg;
    } cases[] = {{"a gap in the run", {0, 2}, 0, 59219}, {"one piece", {0, 1}, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        uiSelectionMan_c* sel = top()->getSelectionMan();
        sel->clear(1, 1, 1, 0, 0, 1);
        std::vector<std::unique_ptr<sgEntHandle>> picked;
        for (int l : c.lines) {
            picked.push_back(std::make_unique<sgEntHandle>(sketch(), l, sgEntHandle::typeLine));
            sel->submit(new uoSelectedObj_c(uoSelType_sketchSegment, picked.back().get()), 1, 0);
        }
        sel->submit(new uoSelectedObj_c(uoSelType_component, comp[L"F0"]), 1, 0);
        sel->submit(new uoSelectedObj_c(uoSelType_component, comp[L"V1"]), 1, 0);
        suObList adjoining;
        adjoining.AddTail(comp[L"V2"]);
        uiRouteFab_c doc(route(), top());
        utStatus_c status;
        // The spool name and colour each route line carries.
        auto marks = [&]() {
            std::string out;
            for (int l = 0; l < sketch()->slotCount(sgEntHandle::typeLine); ++l) {
                sgEntHandle line(sketch(), l, sgEntHandle::typeLine);
                const moBaseRouteProperty_c* p = route()->getPropertySketchMap()->getProperty(&line);
                out += p ? toUtf8(p->getSpoolName().str()) + "/" + std::to_string(p->getSpoolColor()) + " " : "- ";
            }
            return out;
        };
        const std::string before = marks();
        EXPECT_EQ(doc.createSpool(L"P-101-2", 0x00ff00, nullptr, nullptr, &adjoining, 0xff0000, &status, 0), c.answer);
        EXPECT_EQ(status.getMsgId(), c.msg);
        // A refused spool leaves the route's lines as they were.
        if (!c.answer) { EXPECT_EQ(marks(), before); }
        moRoutingSpoolFolder_c* folder = spoolFolder(L"P-101-2");
        EXPECT_EQ(folder != nullptr, c.answer == 1);
        if (folder) {
            const auto members = comps({L"F0", L"V1"});
            EXPECT_TRUE(std::is_permutation(members.begin(), members.end(), folder->getIncludedComponents().begin(),
                                            folder->getIncludedComponents().end()));
            EXPECT_EQ(folder->getAdjoiningComponents(), comps({L"V2"}));
            EXPECT_EQ(folder->getColor(), 0x00ff00u);
            EXPECT_EQ(folder->getAdjoiningColor(), 0xff0000u);
            EXPECT_EQ(seg[1]->getSpoolName(), CString(L"P-101-2"));
        }
        sel->clear(1, 1, 1, 0, 0, 1);
    }
}

// A spool made or edited on the spool page, opened from the menu, is one
// undo step: its undo takes the folder and the segments' spool marks back,
// its redo brings them again; an edit's undo gives the old name back.
TEST_F(spoolRun, TheSpoolPagesOkIsOneUndoStep) {
    ASSERT_NE(LoadLibraryW(L"qmlroutingdve"), nullptr) << "the page library";
    uiSelectionMan_c* sel = top()->getSelectionMan();
    std::vector<std::unique_ptr<sgEntHandle>> picked;
    for (int l : {0, 1}) {
        picked.push_back(std::make_unique<sgEntHandle>(sketch(), l, sgEntHandle::typeLine));
        sel->submit(new uoSelectedObj_c(uoSelType_sketchSegment, picked.back().get()), 1, 0);
    }
    sel->submit(new uoSelectedObj_c(uoSelType_component, comp[L"F0"]), 1, 0);
    sel->submit(new uoSelectedObj_c(uoSelType_component, comp[L"V1"]), 1, 0);
    auto marks = [&]() {
        std::string out;
        for (int l = 0; l < sketch()->slotCount(sgEntHandle::typeLine); ++l) {
            sgEntHandle line(sketch(), l, sgEntHandle::typeLine);
            const moBaseRouteProperty_c* p = route()->getPropertySketchMap()->getProperty(&line);
            out += p ? toUtf8(p->getSpoolName().str()) + " " : "- ";
        }
        return out;
    };
    uiRouteFab_c doc(route(), top());
    auto typeOnPage = [&](const wchar_t* name) {
        pageRegistry_c::get().queueAnswer(kPageSpool, pageAnswer_s(pageAnswer_s::pick, 0, {L"spool", name}));
        doc.editOrDeriveSpool();
    };
    const std::string before = marks();
    const int steps = top()->getUndoStack()->size();
    typeOnPage(L"P-9");
    ASSERT_NE(spoolFolder(L"P-9"), nullptr) << log().text();
    const std::string made = marks();
    EXPECT_EQ(made, "P-9 P-9  ");
    ASSERT_EQ(top()->getUndoStack()->size(), steps + 1);

    ASSERT_EQ(top()->getUndoStack()->pop(), 1);
    EXPECT_EQ(spoolFolder(L"P-9"), nullptr);
    EXPECT_EQ(marks(), before);
    ASSERT_EQ(top()->getRedoList()->pop(), 1);
    ASSERT_NE(spoolFolder(L"P-9"), nullptr);
    EXPECT_EQ(marks(), made);

    // The folder picked, the page renames it.
    sel->clear(1, 1, 1, 0, 0, 1);
    sel->submit(new uoSelRoutingSpool_c(top(), spoolFolder(L"P-9")), 1, 0);
    const int editSteps = top()->getUndoStack()->size();
    typeOnPage(L"P-10");
    ASSERT_NE(spoolFolder(L"P-10"), nullptr);
    ASSERT_EQ(top()->getUndoStack()->size(), editSteps + 1);
    ASSERT_EQ(top()->getUndoStack()->pop(), 1);
    EXPECT_EQ(spoolFolder(L"P-10"), nullptr);
    EXPECT_NE(spoolFolder(L"P-9"), nullptr);
    sel->clear(1, 1, 1, 0, 0, 1);
}

}  // namespace
