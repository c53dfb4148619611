// The order of a model's feature tree: its components and the folders that
// sit among them.
#include "model/moComponent.h"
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

}  // namespace
