// A picked spool folder: its right-mouse item, its dissolve into the
// standard folders and the undo and redo of that dissolve.
#include "afx/suArchive.h"
#include "fabrication/rtRoutingSpoolFolderUndoObject.h"
#include "fabrication/spoolFixture.h"
#include "fabrication/spoolIds.h"
#include "fabrication/uoSelRoutingSpool.h"
#include "model/moChainComponent.h"
#include "model/moConfigurationMgr.h"
#include "ui/uiBaseView.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiEditInContext.h"
#include "ui/uiModelFrame.h"
#include "ui/uiRedoList.h"
#include "ui/uiSelResult.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoObject.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelComponent.h"
#include "ui/uoSelFtrFolder.h"
#include "ui/uoSelTypeRegistry.h"
#include "ui/uoSelectedObj.h"

#include <algorithm>
#include <bitset>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

class spoolDissolve : public spoolFixture {
protected:
    void SetUp() override {
        spoolFixture::SetUp();
        const int a = point(0, 0, 0), b = point(1, 0, 0), c = point(2, 0, 0);
        first = run(a, b);
        run(b, c);
        flange = fittingAt(a, L"F0");
        valve = fittingAt(b, L"V1");
        pipe = component(L"Pipe1");
        auto cmd = command({first}, {flange, pipe}, {valve});
        cmd->setSpoolName(L"P-101-1");
        ASSERT_EQ(cmd->done(), 1);
        folder = spoolFolder(L"P-101-1");
        ASSERT_NE(folder, nullptr);
    }
    moFtrFolder_c* plainFolder(const wchar_t* name) {
        for (moFtrFolder_c* f : topModel()->getFeatureFolders())
            if (f->getName().CompareNoCase(name) == 0) return f;
        return nullptr;
    }
    // Dissolves the way the host does: the undo step first, then the change.
    void dissolve(moRoutingSpoolFolder_c* f) {
        uoSelRoutingSpool_c sel(top(), f);
        sel.setPendingCommand(uoSelRoutingSpool_c::kDissolveCommand);
        uiUndoObject_c* u = sel.createUndoObject(L"Dissolve");
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->getName(), CString(L"Dissolve ") + f->getName());
        top()->getUndoStack()->push(u);
        EXPECT_EQ(sel.dissolveSpoolFolder(), 1);
    }
    moBaseRouteProperty_c* first = nullptr;
    moComponent_c *flange = nullptr, *valve = nullptr, *pipe = nullptr;
    moRoutingSpoolFolder_c* folder = nullptr;
};

TEST_F(spoolDissolve, DissolveFilesTheMembersInTheStandardFolder) {
    // A standard folder already there, named in another case, is the one used.
    topModel()->addFeatureFolder(new moFtrFolder_c(L"COMPONENTS"));
    folder->setColor(0x00ff00);
    EXPECT_EQ(uoSelRoutingSpool_c(top(), folder).getHighlightColor(), 0x00ff00u);
    dissolve(folder);
    EXPECT_TRUE(logged("folder dissolved P-101-1"));
    EXPECT_EQ(spoolFolder(L"P-101-1"), nullptr);
    ASSERT_EQ(topModel()->getFeatureFolders().size(), 1u);
    EXPECT_EQ(plainFolder(L"Components")->getIncludedComponents(), (std::vector<moComponent_c*>{flange, pipe}));
    EXPECT_TRUE(flange->getSpoolReference().IsEmpty());
    EXPECT_EQ(logCount("folder made"), 0);
}

// A highlighted spool selects each of its members in the spool's colour
// (once, however often it is highlighted) and redraws the view; its
// members' items leave the selection again, and what was selected before
// stays.
TEST_F(spoolDissolve, HighlightedMembersAreSelectedInTheSpoolsColourAndDeselectedAgain) {
    folder->setColor(0x0000ff);
    uiSelectionMan_c* sel = top()->getSelectionMan();
    sel->submit(new uoSelectedObj_c(uoSelType_component, valve), 1, 0);
    uoSelRoutingSpool_c spool(top(), folder);
    uiBaseView_c* view = top()->activeBrepView();
    const int redrawn = logCount("view redrawn");
    spool.highlightMembers(view, 1);
    spool.highlightMembers(view, 1);
    EXPECT_EQ(logCount("view redrawn"), redrawn + 2);
    ASSERT_EQ(sel->getSelectionCount(), 3);
    std::vector<CObject*> members;
    for (uoSelectedObj_c* item : sel->items()) {
        if (item->getObject() == valve) continue;
        EXPECT_EQ(item->isSelComp(), 1);
        EXPECT_EQ(item->getHighlightColour(), 0x0000ff);
        EXPECT_EQ(item->getView(), view);
        members.push_back(item->getObject());
    }
    EXPECT_EQ(members, (std::vector<CObject*>{flange, pipe}));
    spool.deselectMembers();
    ASSERT_EQ(sel->getSelectionCount(), 1);
    EXPECT_EQ(sel->items().front()->getObject(), valve);
}

// The host's pick of a spool folder highlights it as its kind says: its
// members are selected with it.
TEST_F(spoolDissolve, APickedSpoolSelectsItsMembers) {
    uoSelRoutingSpool_c::registerSelType();
    uiSelectionMan_c* sel = top()->getSelectionMan();
    uoSelectedObj_c* picked = uoSelTypeRegistry_c::createSelObj(uoSelRoutingSpool_c::kSelType, top(), folder);
    ASSERT_NE(picked, nullptr);
    sel->submit(picked, 1, 0);
    uoSelTypeRegistry_c::highlight(picked, nullptr, 1);
    std::vector<CObject*> members;
    for (uoSelectedObj_c* item : sel->items())
        if (item != picked) members.push_back(item->getObject());
    EXPECT_EQ(members, (std::vector<CObject*>{flange, pipe}));
}

// Each member is picked through its occurrence in the plant: its locale is
// the chain from the plant's model down to it. A spool listed for a bill of
// materials chains its members below its own locale and flags them.
TEST_F(spoolDissolve, MembersArePickedThroughTheirOccurrence) {
    moComponent_c* routeComp = routeAssembly()->getOwnerComponent();
    moComponent_c outer(L"Outer", L"outer.qmlasm");
    moChainComponent_c outerLocale({&outer, routeComp});
    struct row_s {
        const char* what;
        int bom;
        std::vector<moComponent_c*> above;  // the links above each member
    } const rows[] = {{"plain pick", 0, {routeComp}}, {"bill of materials", 1, {&outer, routeComp}}};
    uiSelectionMan_c* sel = top()->getSelectionMan();
    for (const row_s& r : rows) {
        SCOPED_TRACE(r.what);
        uoSelRoutingSpool_c spool(top(), folder);
        if (r.bom) {
            spool.setComponents(&outerLocale);
            spool.setCreatedByBom(1);
        }
        spool.highlightMembers(nullptr, 1);
        ASSERT_EQ(sel->getSelectionCount(), 2);
        for (uoSelectedObj_c* item : sel->items()) {
            auto* member = static_cast<moComponent_c*>(item->getObject());
            moComponent_c* locale = item->getLocaleComponent();
            ASSERT_TRUE(locale && locale->IsKindOf(RUNTIME_CLASS(moChainComponent_c)));
            std::vector<moComponent_c*> links = r.above;
            links.push_back(member);
            EXPECT_EQ(static_cast<moChainComponent_c*>(locale)->links(), links);
            EXPECT_EQ(item->getEditComponent(), member);
            ASSERT_TRUE(item->IsKindOf(RUNTIME_CLASS(uoSelComponent_c)));
            for (int i = 0; i < 3; ++i) EXPECT_EQ(static_cast<uoSelComponent_c*>(item)->getBomFlag(i), r.bom);
        }
        spool.deselectMembers();
        EXPECT_EQ(sel->getSelectionCount(), 0);
    }
}

// A spool picked while the document holds an item of the stand-alone
// selection type keeps no parent selection; otherwise it keeps its parent.
TEST_F(spoolDissolve, AStandAlonePickLeavesTheSpoolWithoutParent) {
    uiSelectionMan_c* sel = top()->getSelectionMan();
    uoSelectedObj_c parent(uoSelType_component, flange);
    for (int standAlone : {0, 1}) {
        SCOPED_TRACE(standAlone);
        sel->clear(1, 1, 1, 0, 0, 1);
        if (standAlone) sel->submit(new uoSelectedObj_c(kSelTypeStandAlone, valve), 1, 0);
        uoSelRoutingSpool_c spool(top(), folder);
        spool.setParentSelObj(&parent);
        uiSelResult_c result(kMemberPickKeyState, top()->activeBrepView());
        spool.initFromSelResult(result);
        EXPECT_EQ(spool.getParentSelObj(), standAlone ? nullptr : &parent);
        EXPECT_EQ(spool.getView(), top()->activeBrepView());
    }
}

TEST_F(spoolDissolve, StandardFoldersByKindMadeOnceAndNamelessMembersLeft) {
    uoSelRoutingSpool_c sel(top(), folder);
    moComponent_c* nameless = component(L"");
    struct {
        moComponent_c* comp;
        int kind;
        const wchar_t* folder;
    } cases[] = {{flange, 1, L"Components"},
                 {pipe, 1, L"components"},
                 {valve, 2, L"Equipment"},
                 {nameless, 1, nullptr},
                 {pipe, 3, nullptr}};
    for (const auto& c : cases) {
        sel.addComponentToFolder(c.comp, c.kind);
        if (!c.folder) continue;
        moFtrFolder_c* f = plainFolder(c.folder);
        ASSERT_NE(f, nullptr) << c.kind;
        const auto& in = f->getIncludedComponents();
        EXPECT_NE(std::find(in.begin(), in.end(), c.comp), in.end());
    }
    EXPECT_EQ(logCount("folder made Components"), 1);
    EXPECT_EQ(logCount("folder made Equipment"), 1);
    for (moFtrFolder_c* f : topModel()->getFeatureFolders()) {
        const auto& in = f->getIncludedComponents();
        EXPECT_EQ(std::find(in.begin(), in.end(), nameless), in.end());
    }
}

// The flags are those of the configuration the member shows: the one it
// names, else its model's active one.
TEST_F(spoolDissolve, EquipmentGoesToItsOwnFolderByItsConfigurationsFlags) {
    struct {
        int flags;        // of the configuration the member shows
        int activeFlags;  // of the model's active one, when the member names another
        const wchar_t* folder;
    } cases[] = {{0, -1, L"Components"},    {0x10, -1, L"Equipment"}, {0x20, -1, L"Equipment"},
                 {0x40, -1, L"Components"}, {0x10, 0, L"Equipment"},  {0, 0x20, L"Components"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.flags) + " " + std::to_string(c.activeFlags));
        auto* f = new moRoutingSpoolFolder_c(L"S");
        topModel()->addFeatureFolder(f);
        moComponent_c* member = component(L"M");
        moConfigurationMgr_c* mgr = member->getModel(0)->configurationMgr();
        mgr->addConfiguration(L"Default");
        if (c.activeFlags < 0) {
            mgr->setConfigFlags(L"Default", c.flags);
        } else {
            mgr->setConfigFlags(L"Default", c.activeFlags);
            mgr->addConfiguration(L"Skid");
            mgr->setConfigFlags(L"Skid", c.flags);
            member->setReferencedConfiguration(L"Skid");
            // Another occurrence of the part shows the other configuration.
            mgr->setCurConfig(L"Default");
        }
        f->moveToEndTag(member);
        uoSelRoutingSpool_c sel(top(), f);
        EXPECT_EQ(sel.dissolveSpoolFolder(), 1);
        moFtrFolder_c* into = plainFolder(c.folder);
        ASSERT_NE(into, nullptr);
        const auto& in = into->getIncludedComponents();
        EXPECT_NE(std::find(in.begin(), in.end(), member), in.end());
    }
}

TEST_F(spoolDissolve, DissolveTakesTheFolderOffEveryConfigurationsDisplay) {
    moConfigurationMgr_c* mgr = topModel()->configurationMgr();
    mgr->addConfiguration(L"Default");
    mgr->addConfiguration(L"Shop");
    dissolve(folder);
    EXPECT_TRUE(logged("feature tree item deleted P-101-1"));
    EXPECT_TRUE(logged("configurations need rebuild"));
    EXPECT_TRUE(logged("visual state [Default] gone P-101-1 (no such item)"));
    EXPECT_TRUE(logged("visual state [Shop] gone P-101-1 (no such item)"));
    EXPECT_TRUE(top()->IsModified());
}

// The documents that show the model hear of the dissolve: the plant's
// feature tree is made again without the spool's folder and with the
// standard one.
TEST_F(spoolDissolve, TheTreeOfThePlantShowsTheDissolve) {
    uiBrowserMgr_c::buildTree(top(), nullptr, 0, 0, true);
    auto listed = [&](const wchar_t* name) {
        const std::vector<std::wstring> tree = uiBrowserMgr_c::treeOf(top());
        return std::find(tree.begin(), tree.end(), name) != tree.end();
    };
    ASSERT_TRUE(listed(L"P-101-1"));
    dissolve(folder);
    EXPECT_FALSE(listed(L"P-101-1"));
    EXPECT_TRUE(listed(L"Components"));
}

// The folder's tree item is deleted at once only while the plant's frame is
// shown (the configurations test above sees it go); a hidden frame's tree is
// left whole, to be made again when the documents hear of the dissolve.
TEST_F(spoolDissolve, AHiddenFramesTreeIsNotTouchedItemByItem) {
    uiBrowserMgr_c::buildTree(top(), nullptr, 0, 0, true);
    top()->activeFrame()->setVisible(0);
    ASSERT_EQ(ui_IsParentFrameVisible(top()), 0);
    log().clear();
    dissolve(folder);
    EXPECT_FALSE(logged("feature tree item deleted P-101-1"));
    const std::vector<std::wstring> tree = uiBrowserMgr_c::treeOf(top());
    EXPECT_EQ(std::count(tree.begin(), tree.end(), L"P-101-1"), 0);
    EXPECT_EQ(std::count(tree.begin(), tree.end(), L"Components"), 1);
}

// The host's item deletion takes the named item out of the tree as last
// built, and only that one.
TEST_F(spoolDissolve, DeletingATreeItemLeavesTheRestOfTheTree) {
    uiBrowserMgr_c::buildTree(top(), nullptr, 0, 0, true);
    std::vector<std::wstring> expected = uiBrowserMgr_c::treeOf(top());
    auto item = std::find(expected.begin(), expected.end(), L"P-101-1");
    ASSERT_NE(item, expected.end());
    expected.erase(item);
    uiBrowserMgr_c::deleteFeatureItem(top(), L"P-101-1", 0, 1, 1);
    EXPECT_EQ(uiBrowserMgr_c::treeOf(top()), expected);
    EXPECT_TRUE(logged("feature tree item deleted P-101-1"));
}

// A shown plant's tree loses the folder's item and its end tag's item the
// moment the folder is dissolved, before any document hears of it; a hidden
// one keeps both until it is made again. The edit target here is a model
// the plant does not show, so the notice does not rebuild the plant's tree
// and the tree is what the dissolve itself left.
TEST_F(spoolDissolve, AShownTreeLosesTheFolderAndItsEndTagAtOnce) {
    for (const int shown : {1, 0}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        TearDown();
        SetUp();
        moModel_c lone(moModel_c::kindAssembly);
        top()->setEditTargetModel(&lone);
        uiBrowserMgr_c::buildTree(top(), nullptr, 0, 0, true);
        const std::vector<std::wstring> tree = uiBrowserMgr_c::treeOf(top());
        ASSERT_EQ(uiBrowserMgr_c::endTagsOf(top()), std::vector<std::wstring>{L"P-101-1"});
        ASSERT_EQ(std::count(tree.begin(), tree.end(), L"P-101-1"), 1);
        top()->activeFrame()->setVisible(shown);
        EXPECT_EQ(uoSelRoutingSpool_c(top(), folder).dissolveSpoolFolder(), 1);
        ASSERT_EQ(ui_EditInContextNotices().back().model, &lone);
        std::vector<std::wstring> expected = tree;
        if (shown) expected.erase(std::find(expected.begin(), expected.end(), L"P-101-1"));
        EXPECT_EQ(uiBrowserMgr_c::treeOf(top()), expected);
        EXPECT_EQ(uiBrowserMgr_c::endTagsOf(top()),
                  shown ? std::vector<std::wstring>{} : std::vector<std::wstring>{L"P-101-1"});
        top()->setEditTargetModel(routeAssembly());
        top()->activeFrame()->setVisible(1);
    }
}

// The step of a dissolve belongs to the top document: its redo makes the
// top document's tree again, also when the spool was picked in another
// document (an assembly of the plant opened in its own window).
TEST_F(spoolDissolve, TheDissolvesStepShowsItsChangeInTheTopDocumentsTree) {
    uiModelDoc_c* other = open(L"C:\\plant\\route1.qmlasm");
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other, static_cast<uiModelDoc_c*>(top()));
    uiAssemblyDoc_c::getOrSetTop(nullptr, top(), 0);
    auto* spool = new moRoutingSpoolFolder_c(L"R-1");
    other->getModel()->addFeatureFolder(spool);
    uoSelRoutingSpool_c sel(other, spool);
    sel.setPendingCommand(uoSelRoutingSpool_c::kDissolveCommand);
    std::unique_ptr<uiUndoObject_c> step(sel.createUndoObject(L"Dissolve"));
    ASSERT_NE(step, nullptr);
    // Neither tree is built yet: the one the redo builds is the step's.
    uiBrowserMgr_c::forget(top());
    uiBrowserMgr_c::forget(other);
    EXPECT_EQ(step->redo(), 1);
    EXPECT_EQ(uiBrowserMgr_c::treeOf(top()), (std::vector<std::wstring>{L"P-101-1", L"Route1"}));
    // The folder step it holds shows the folder in the tree of the document
    // it was picked in, whose model holds it.
    const std::vector<std::wstring> otherTree = uiBrowserMgr_c::treeOf(other);
    EXPECT_NE(std::find(otherTree.begin(), otherTree.end(), L"R-1"), otherTree.end());
}

// Every folder command gets the folder step of the host's folder object,
// which the object keeps as its current undo step: a command other than the
// dissolve gets it alone, and its undo and redo put the folders back and
// forth; the dissolve's own step holds it and replays it first. Without a
// document there is no step.
TEST_F(spoolDissolve, AFolderCommandGetsTheFolderStepTheDissolveHoldsIt) {
    {
        uoSelRoutingSpool_c sel(top(), folder);
        sel.setPendingCommand(kCmdEditSpool);
        uiUndoObject_c* u = sel.createUndoObject(L"Edit Spool");
        ASSERT_NE(u, nullptr);
        EXPECT_TRUE(u->IsKindOf(RUNTIME_CLASS(uiFtrFolderUndoObject_c)));
        EXPECT_EQ(sel.getCurUndoObject(), u);
        top()->getUndoStack()->push(u);
    }
    folder->setName(L"P-101-2");
    topModel()->addFeatureFolder(new moFtrFolder_c(L"Extra"));
    uiBrowserMgr_c::buildTree(top(), nullptr, 0, 0, true);
    ASSERT_EQ(top()->getUndoStack()->pop(), 1);
    moRoutingSpoolFolder_c* back = spoolFolder(L"P-101-1");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getIncludedComponents(), (std::vector<moComponent_c*>{flange, pipe}));
    EXPECT_EQ(plainFolder(L"Extra"), nullptr);
    EXPECT_EQ(uiBrowserMgr_c::treeOf(top()), (std::vector<std::wstring>{L"P-101-1", L"Route1"}));
    ASSERT_EQ(top()->getRedoList()->pop(), 1);
    EXPECT_NE(spoolFolder(L"P-101-2"), nullptr);
    EXPECT_NE(plainFolder(L"Extra"), nullptr);
    ASSERT_EQ(top()->getUndoStack()->pop(), 1);
    ASSERT_NE(spoolFolder(L"P-101-1"), nullptr);

    uoSelRoutingSpool_c sel(top(), spoolFolder(L"P-101-1"));
    sel.setPendingCommand(uoSelRoutingSpool_c::kDissolveCommand);
    std::unique_ptr<uiUndoObject_c> step(sel.createUndoObject(L"Dissolve"));
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(sel.getCurUndoObject(), step.get());
    ASSERT_TRUE(step->IsKindOf(RUNTIME_CLASS(rtRoutingSpoolFolderUndoObject)));
    uiUndoObject_c* inner = static_cast<rtRoutingSpoolFolderUndoObject*>(step.get())->getInnerUndo();
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(inner->IsKindOf(RUNTIME_CLASS(uiFtrFolderUndoObject_c)));
    ASSERT_EQ(sel.dissolveSpoolFolder(), 1);
    log().clear();
    EXPECT_EQ(step->undo(), 1);
    EXPECT_EQ(logCount("visual state snapshot undone"), 2);
    EXPECT_NE(spoolFolder(L"P-101-1"), nullptr);

    uoSelRoutingSpool_c none;
    none.setPendingCommand(kCmdEditSpool);
    EXPECT_EQ(none.createUndoObject(L"Edit Spool"), nullptr);
    EXPECT_EQ(none.getCurUndoObject(), nullptr);
}

TEST_F(spoolDissolve, UndoBringsTheSpoolBackAndRedoDissolvesItAgain) {
    // The dissolve and its undo tell the documents that edit the model in
    // context that its folders changed; the redo does not.
    const std::bitset<128> folders = std::bitset<128>().set(kEditInContextFolders);
    dissolve(folder);
    ASSERT_EQ(ui_EditInContextNotices().size(), 1u);
    EXPECT_EQ(ui_EditInContextNotices().back().model, top()->getEditTargetModel());
    EXPECT_EQ(ui_EditInContextNotices().back().flags, folders);
    ASSERT_EQ(top()->getUndoStack()->pop(), 1);
    ASSERT_EQ(ui_EditInContextNotices().size(), 2u);
    EXPECT_EQ(ui_EditInContextNotices().back().model, topModel());
    EXPECT_EQ(ui_EditInContextNotices().back().flags, folders);
    EXPECT_TRUE(logged("redo pushed Dissolve P-101-1"));
    moRoutingSpoolFolder_c* back = spoolFolder(L"P-101-1");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getIncludedComponents(), (std::vector<moComponent_c*>{flange, pipe}));
    EXPECT_EQ(back->getAdjoiningComponents(), std::vector<moComponent_c*>{valve});
    EXPECT_EQ(back->getSegments(), std::vector<moBaseRouteProperty_c*>{first});
    EXPECT_EQ(flange->getSpoolReference(), CString(L"P-101-1"));
    EXPECT_EQ(topModel()->getFeatureFolders().size(), 1u);

    // The redo makes the folder change again, not only its display.
    EXPECT_EQ(top()->getRedoList()->pop(), 1);
    EXPECT_TRUE(logged("redo popped"));
    EXPECT_EQ(spoolFolder(L"P-101-1"), nullptr);
    EXPECT_EQ(plainFolder(L"Components")->getIncludedComponents(), (std::vector<moComponent_c*>{flange, pipe}));
    EXPECT_TRUE(flange->getSpoolReference().IsEmpty());
    EXPECT_EQ(ui_EditInContextNotices().size(), 2u);
    // And it can be undone once more.
    ASSERT_EQ(top()->getUndoStack()->pop(), 1);
    ASSERT_NE(spoolFolder(L"P-101-1"), nullptr);
}

TEST_F(spoolDissolve, EditSpoolIsOfferedOnlyWhileTheRouteCanBeEdited) {
    struct {
        const char* what;
        int target;  // 0 the route assembly, 1 the top model, 2 another sub-assembly, 3 another assembly's route
        int edited;  // the target is edited in place
        int offered;
    } cases[] = {{"route edited", 0, 1, 1},
                 {"route assembly not edited", 0, 0, 0},
                 {"top assembly", 1, 0, 1},
                 {"a sub-assembly edited in context", 2, 1, 0},
                 {"a route of another assembly edited", 3, 1, 0}};
    moModel_c other(moModel_c::kindAssembly);
    moRouteAssembly_c elsewhere;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        moModel_c* target = c.target == 0   ? static_cast<moModel_c*>(routeAssembly())
                            : c.target == 1 ? topModel()
                            : c.target == 2 ? &other
                                            : static_cast<moModel_c*>(&elsewhere);
        target->setEditedInPlace(c.edited);
        top()->setEditTargetModel(target);
        uoSelRoutingSpool_c sel(top(), folder);
        std::vector<std::pair<int, CString>> items;
        // The host's folder items come first, whatever is edited; theirs is
        // the answer.
        EXPECT_EQ(sel.doPopup(&items), 1);
        EXPECT_EQ(sel.doPopup(&items), 1);
        ASSERT_EQ(items.size(), 1u + c.offered) << "each item once";
        EXPECT_EQ(items[0], std::make_pair(32803, CString(L"Dissolve Folder")));
        if (c.offered) { EXPECT_EQ(items[1], std::make_pair(43643, CString(L"Edit Spool"))); }
    }
    top()->setEditTargetModel(routeAssembly());
    routeAssembly()->setEditedInPlace(1);
    EXPECT_TRUE(logged("popup item 43643 Edit Spool"));

    // Picked in a drawing, the spool offers no edit, and a folder of
    // features none either: only the host's items.
    uiDrawingDoc_c drawing;
    uoSelRoutingSpool_c inDrawing(&drawing, folder);
    std::vector<std::pair<int, CString>> items;
    EXPECT_EQ(inDrawing.doPopup(&items), 1);
    EXPECT_EQ(items.size(), 1u);
    auto* features = new moRoutingSpoolFolder_c(L"P-F");
    topModel()->addFeatureFolder(features);
    features->setIncludedFeatures({L"Sketch9"});
    uoSelRoutingSpool_c ofFeatures(top(), features);
    items.clear();
    EXPECT_EQ(ofFeatures.doPopup(&items), 1);
    EXPECT_EQ(items.size(), 1u);
}

// The selection object is archived as its class alone: it comes back as a
// new, empty object of that class; the same object twice is one object.
TEST_F(spoolDissolve, TheSelectionObjectGoesThroughAnArchiveAsItsClass) {
    uoSelRoutingSpool_c picked(top(), folder);
    su_CArchive out(su_CArchive::store);
    const uoSelRoutingSpool_c* none = nullptr;
    out << &picked << &picked << none;
    ASSERT_TRUE(out.error().empty()) << out.error();

    su_CArchive in(su_CArchive::load, out.bytes());
    uoSelRoutingSpool_c *first = nullptr, *again = nullptr, *last = &picked;
    in >> first >> again >> last;
    ASSERT_TRUE(in.error().empty()) << in.error();
    ASSERT_NE(first, nullptr);
    std::unique_ptr<uoSelRoutingSpool_c> owned(first);
    EXPECT_EQ(again, first);
    EXPECT_EQ(last, nullptr);
    EXPECT_EQ(in.GetObjectSchema(), 1u);
    EXPECT_EQ(first->iSelType(), uoSelRoutingSpool_c::kSelType);
    EXPECT_EQ(first->getObject(), nullptr);
    EXPECT_EQ(first->getDocument(), nullptr);

    // The host makes it by name; copies and assignment take nothing over.
    const CRuntimeClass* cls = AfxFindRuntimeClass("uoSelRoutingSpool_c");
    ASSERT_EQ(cls, uoSelRoutingSpool_c::GetThisClass());
    EXPECT_EQ(AfxGetClassSchema(cls), VERSIONABLE_SCHEMA | 1u);
    std::unique_ptr<CObject> made(cls->CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(uoSelectedObj_c)));
    const uoSelRoutingSpool_c copy(picked);
    EXPECT_EQ(copy.getFeature(), nullptr);
    EXPECT_EQ(uoSelRoutingSpool_c(top()).getDocument(), nullptr);
    uoSelRoutingSpool_c target;
    target = picked;
    EXPECT_EQ(target.getFeature(), nullptr);
    EXPECT_EQ(picked.getFeature(), folder);
}

std::string le16(unsigned v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}
std::string classRecord(const std::string& name, unsigned schema) {
    return le16(0xFFFF) + le16(schema & 0xFFFF) + le16(schema >> 16) + le16(static_cast<unsigned>(name.size())) + name;
}

// A bad archive gives no object and says why; a non-versionable class of
// another schema is refused, a versionable one is read.
TEST(spoolArchive, BadArchivesGiveNoObjectAndAReason) {
    uoSelectedObj_c plain(uoSelType_component);
    su_CArchive other(su_CArchive::store);
    other.WriteObject(&plain);
    struct row_s {
        const char* what;
        std::string bytes;
        const CRuntimeClass* asked;
        const char* reason;  // empty: read
    } rows[] = {
        {"empty", "", RUNTIME_CLASS(uoSelRoutingSpool_c), "the archive ends before its object"},
        {"cut class record", classRecord("uoSelRoutingSpool_c", 1).substr(0, 12), RUNTIME_CLASS(uoSelRoutingSpool_c),
         "the archive's class record is cut short"},
        {"unknown class", classRecord("noSuchClass_c", 1), RUNTIME_CLASS(uoSelRoutingSpool_c),
         "the archive names an unknown class noSuchClass_c"},
        {"another class", other.bytes(), RUNTIME_CLASS(uoSelRoutingSpool_c),
         "the archive holds a uoSelectedObj_c, not a uoSelRoutingSpool_c"},
        {"not creatable", other.bytes(), RUNTIME_CLASS(uoSelectedObj_c),
         "class uoSelectedObj_c cannot be made from an archive"},
        {"object never held", le16(3), RUNTIME_CLASS(uoSelRoutingSpool_c),
         "the archive refers to object 3 it never held"},
        {"class never named", le16(0x8002), RUNTIME_CLASS(uoSelRoutingSpool_c),
         "the archive refers to class 2 it never named"},
        {"other schema, versionable", classRecord("uoSelRoutingSpool_c", 2), RUNTIME_CLASS(uoSelRoutingSpool_c), ""},
    };
    for (const row_s& r : rows) {
        su_CArchive in(su_CArchive::load, r.bytes);
        std::unique_ptr<CObject> got(in.ReadObject(r.asked));
        EXPECT_EQ(in.error(), r.reason) << r.what;
        EXPECT_EQ(got != nullptr, std::string(r.reason).empty()) << r.what;
    }
    // A class whose schema is not versionable reads only its own.
    AfxSetClassSchema(RUNTIME_CLASS(uoSelectedObj_c), 3);
    su_CArchive in(su_CArchive::load, classRecord("uoSelectedObj_c", 2));
    EXPECT_EQ(in.ReadObject(RUNTIME_CLASS(uoSelectedObj_c)), nullptr);
    EXPECT_EQ(in.error(), "class uoSelectedObj_c was archived with schema 2, this build reads 3");
    AfxSetClassSchema(RUNTIME_CLASS(uoSelectedObj_c), 0);
    // A loading archive writes nothing.
    EXPECT_EQ(in.WriteObject(&plain), 0);
}

}  // namespace
