// The order of a model's feature tree: its components and the folders that
// sit among them.
#include "model/moComponent.h"
#include "model/moFolderFiling.h"
#include "model/moFtrFolder.h"
#include "model/moModel.h"
#include "ui/uiFtrFolderCmd.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

moComponent_c* componentIn(moModel_c* model, const wchar_t* name) {
    auto* c = new moComponent_c(CString(name), CString(name) + L".qmlprt");
    model->addComponent(c);
    return c;
}

// The folder command files what the model holds, its own components and
// those of its sub-assemblies; a component of another model stays out, and
// a list of nothing the model holds makes no folder.
TEST(featureTree, TheFolderCommandFilesOnlyWhatTheModelHolds) {
    moModel_c plant(moModel_c::kindAssembly), other(moModel_c::kindAssembly);
    moComponent_c* own = componentIn(&plant, L"Stand1");
    moComponent_c* subComp = componentIn(&plant, L"Route1");
    auto* sub = new moModel_c(moModel_c::kindAssembly);
    subComp->setModel(sub);
    moComponent_c* below = componentIn(sub, L"Pipe1");
    moComponent_c* foreign = componentIn(&other, L"Pump1");

    moFtrFolder_c* f = uiFtrFolderCmd_c::createFolder(&plant, {own, foreign, below}, 1, 0, 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getIncludedComponents(), (std::vector<moComponent_c*>{own, below}));

    const size_t folders = plant.getFeatureFolders().size();
    EXPECT_EQ(uiFtrFolderCmd_c::createFolder(&plant, {foreign}, 1, 0, 0), nullptr);
    EXPECT_EQ(plant.getFeatureFolders().size(), folders);
}

// A placed folder stays before its component while others come, go and
// move; one after the last stays after a new component (they come before
// the mates); one whose component moves away stays where it was; one whose
// component goes sits before the next.
TEST(featureTree, AFolderKeepsItsPlaceAmongTheComponents) {
    moModel_c plant(moModel_c::kindAssembly);
    moComponent_c* a = componentIn(&plant, L"A");
    moComponent_c* b = componentIn(&plant, L"B");
    moComponent_c* c = componentIn(&plant, L"C");
    auto* beforeB = new moFtrFolder_c(L"BeforeB");
    auto* atEnd = new moFtrFolder_c(L"AtEnd");
    auto* unplaced = new moFtrFolder_c(L"Old");
    for (moFtrFolder_c* f : {beforeB, atEnd, unplaced}) plant.addFeatureFolder(f);
    beforeB->setTreePosition(1);
    atEnd->setTreePosition(3);

    moComponent_c* d = componentIn(&plant, L"D");
    EXPECT_EQ(atEnd->getTreePosition(), 4) << "after the new one too";
    ASSERT_EQ(plant.moveFeatureTo(c, 0), 1);  // C A B D
    EXPECT_EQ(beforeB->getTreePosition(), 2);
    ASSERT_EQ(plant.moveFeatureTo(b, 4), 1);  // C A D B: the folder stays before D
    EXPECT_EQ(plant.getComponents(), (std::vector<moComponent_c*>{c, a, d, b}));
    EXPECT_EQ(beforeB->getTreePosition(), 2);
    ASSERT_EQ(plant.removeComponent(d), 1);  // C A B
    delete d;
    EXPECT_EQ(beforeB->getTreePosition(), 2);
    EXPECT_EQ(atEnd->getTreePosition(), 3);
    EXPECT_EQ(unplaced->getTreePosition(), -1);

    // An earlier order comes back; the folders stay with their components.
    plant.setFeatureOrder({b, a});
    EXPECT_EQ(plant.getComponents(), (std::vector<moComponent_c*>{b, a, c}));
    EXPECT_EQ(beforeB->getTreePosition(), 0);
    EXPECT_EQ(atEnd->getTreePosition(), 3);
}

// Filed in a folder, a component of the model moves to the folder's end
// tag, after the members already there; the first one places the folder
// before it. A sub-assembly's component is only a member, and so is every
// component of a folder never placed.
TEST(featureTree, AFiledComponentMovesToTheFoldersEndTag) {
    moModel_c plant(moModel_c::kindAssembly);
    moComponent_c* a = componentIn(&plant, L"A");
    moComponent_c* b = componentIn(&plant, L"B");
    moComponent_c* c = componentIn(&plant, L"C");
    moComponent_c* routeComp = componentIn(&plant, L"Route1");
    routeComp->setModel(new moModel_c(moModel_c::kindAssembly));
    moComponent_c* pipe = componentIn(routeComp->getModel(0), L"Pipe1");
    auto* spool = new moFtrFolder_c(L"S");
    plant.addFeatureFolder(spool);
    spool->setTreePosition(1);  // before B

    moFileInFolder(&plant, spool, c);  // A C B Route1
    EXPECT_EQ(plant.getComponents(), (std::vector<moComponent_c*>{a, c, b, routeComp}));
    EXPECT_EQ(spool->getTreePosition(), 1);
    moFileInFolder(&plant, spool, a);  // A leaves its place for the end tag
    EXPECT_EQ(plant.getComponents(), (std::vector<moComponent_c*>{c, a, b, routeComp}));
    EXPECT_EQ(spool->getTreePosition(), 0);
    moFileInFolder(&plant, spool, pipe);
    moFileInFolder(&plant, spool, a);
    EXPECT_EQ(plant.getComponents(), (std::vector<moComponent_c*>{c, a, b, routeComp}));
    EXPECT_EQ(spool->getIncludedComponents(), (std::vector<moComponent_c*>{c, a, pipe}));

    auto* old = new moFtrFolder_c(L"Old");
    plant.addFeatureFolder(old);
    moFileInFolder(&plant, old, routeComp);
    EXPECT_EQ(plant.getComponents(), (std::vector<moComponent_c*>{c, a, b, routeComp}));
    EXPECT_EQ(old->getIncludedComponents(), std::vector<moComponent_c*>{routeComp});
}

}  // namespace
