// Local part files of the route and their insertion into the route assembly.
#include "app/CAmApp.h"
#include "app/suFileUtils.h"
#include "app/uiEnvironment.h"
#include "model/moComponent.h"
#include "model/moFtrFolder.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "rebuild/rebuildFixture.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "ui/uiAssemblyAddExistingModelCmd.h"
#include "ui/uiModelDoc.h"

#include <algorithm>

namespace {
class localPartFilesTest : public rebuildFixture {
protected:
    // The route assembly's folder of that name, or null.
    moFtrFolder_c* folder(const wchar_t* name) {
        for (moFtrFolder_c* f : routeAssembly()->getFeatureFolders())
            if (f->getName().CompareNoCase(name) == 0) return f;
        return nullptr;
    }
    static int listedIn(moFtrFolder_c* f, const moComponent_c* c) {
        if (!f) return 0;
        return static_cast<int>(std::count(f->getIncludedComponents().begin(), f->getIncludedComponents().end(), c));
    }
};
}  // namespace

// Every part the rebuild inserts is filed in the route's folders: elbows in
// its components folder, pipes in its equipment folder, each once, also
// after a second rebuild.
TEST_F(localPartFilesTest, ElbowsAndPipesAreFiledInTheRoutesFolders) {
    polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}});
    rebuild();
    rebuild();
    moFtrFolder_c* elbows = folder(L"Components");
    moFtrFolder_c* equipment = folder(L"Equipment");
    ASSERT_TRUE(elbows && equipment);
    int elbowCount = 0, pipeCount = 0;
    for (moComponent_c* c : routeAssembly()->getComponents()) {
        SCOPED_TRACE(toUtf8(c->name().str()));
        if (uiRouteFab_c::isElbowModel(c->getModel(0), nullptr)) {
            ++elbowCount;
            EXPECT_EQ(listedIn(elbows, c), 1);
            EXPECT_EQ(listedIn(equipment, c), 0);
        } else {
            ++pipeCount;
            EXPECT_EQ(listedIn(equipment, c), 1);
            EXPECT_EQ(listedIn(elbows, c), 0);
        }
    }
    EXPECT_EQ(elbowCount, 2);
    EXPECT_EQ(pipeCount, 3);
}

// The folder of new local parts, with parts filed beside the assembly: the
// assembly's own folder, or for a virtual component being edited the working
// folder, else the system's temporary folder.
TEST_F(localPartFilesTest, NewPartsOfAVirtualComponentGoToTheWorkingFolder) {
    uiEnvironment_c::get()->setBOOL(prefRoutePartsInAssemblyFolder, 1);
    struct case_s {
        const char* name;
        int virtualTarget;
        const wchar_t* workingFolder;
        CString want;
    };
    for (const case_s& k : {
             case_s{"the assembly's folder", 0, L"C:\\work", CString(L"C:\\plant")},
             case_s{"a virtual component: the working folder", 1, L"C:\\work", CString(L"C:\\work")},
             case_s{"no working folder: the temporary folder", 1, L"", su_GetSystemTempDirectory()},
         }) {
        SCOPED_TRACE(k.name);
        routeAssembly()->setVirtualComp(k.virtualTarget);
        top()->setEditTargetModel(routeAssembly());
        am_GetApp()->setCurrentWorkingDirectory(CString(k.workingFolder));
        CString out;
        doc()->calcNewPartFolder(&out);
        EXPECT_EQ(toUtf8(out.str()), toUtf8(k.want.str()));
    }
}

// While the user's own insert-model command runs, the route inserts nothing.
TEST_F(localPartFilesTest, NoPartIsInsertedWhileAModelIsInsertedByHand) {
    const CString elbow(L"C:\\library\\piping\\elbows\\90 degree long radius elbow NPS 2 BW.qmlprt");
    auto* cmd = new uiAssemblyAddExistingModelCmd_c(top(), nullptr, CString());
    ASSERT_EQ(cmd->run(), 1);
    const size_t before = routeAssembly()->getComponents().size();
    EXPECT_EQ(doc()->addPartFileAsComponent(elbow, 0, CString(), 0, 0), nullptr);
    EXPECT_EQ(routeAssembly()->getComponents().size(), before);
    cmd->abort();
    moComponent_c* c = doc()->addPartFileAsComponent(elbow, 0, CString(), 0, 0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(listedIn(folder(L"Components"), c), 1);
}
