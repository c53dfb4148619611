// The routing library's entry: it installs the host's route-document creator
// when the host has none and takes back only its own at detach; a failed
// initialisation refuses the load and installs nothing.
#include "afx/extensionModule.h"
#include "app/CAmApp.h"
#include "app/appRouteDocCreator.h"
#include "support/hostFixture.h"
#include "ui/uiBaseDoc.h"
#include "win/moduleLoader.h"

#include <memory>

namespace {

// A creator of somebody else's, which notes when it is freed.
class foreignCreator_c : public appRouteDocCreator_c {
public:
    // The counter belongs to the test and is reached through a raw pointer, so it must outlive
    // this object: the destructor still writes to it.
    explicit foreignCreator_c(int* freed) : m_freed(freed) {}
    ~foreignCreator_c() override { ++*m_freed; }
    // None of the overrides makes anything. The test compares only the creator's address and the
    // freed count, so null results are enough to satisfy the abstract interface.
    uiBaseDoc_c* newUiRouteFab_c(moFlattenedRoute_c*, moComponent_c*, int) override { return nullptr; }
    uiBaseDoc_c* newUiRouteFab_c(moFabricatedRoute_c*, uiBaseDoc_c*) override { return nullptr; }
    uiBaseDoc_c* newUiRouteFab_c(uoSelFabRoute_c*, int) override { return nullptr; }
    uiBaseDoc_c* newUiRouteFab_c(sgSegmentHandle*, uiRouteBase_c*) override { return nullptr; }
    uiBaseDoc_c* newUiRouteFab_c(uiBaseView_c*, CString*) override { return nullptr; }
    uiBaseDoc_c* newUiRouteFab_c() override { return nullptr; }
    uiDialog_c* newUiFabRouteStartDlg_c(uiModelDoc_c*, moConnectionPoint_c*, CString*, int*, CObject**, CObject**,
                                        int) override {
        return nullptr;
    }
    uiDialog_c* newUiStartRouteDlg_c(CString*) override { return nullptr; }
    moAssembly_c* newMoRouteAssembly_c() override { return nullptr; }
    moAssembly_c* newMoRouteAssembly_c(const CString&, int, int) override { return nullptr; }

private:
    int* m_freed;
};

class libraryEntry : public hostFixture {};

TEST_F(libraryEntry, OwnCreatorInstalledAndTakenBackAtDetach) {
    startHost();
    // Checked before the load, so that a non-null pointer afterwards can only have come from
    // loading the library.
    ASSERT_EQ(CAmApp::routeDocCreator, nullptr);
    ASSERT_NE(LoadLibraryExW(L"qmlrtu.dll"), nullptr);
    appRouteDocCreator_c* own = CAmApp::routeDocCreator;
    ASSERT_NE(own, nullptr);
    std::unique_ptr<uiBaseDoc_c> made(own->newUiRouteFab_c());
    EXPECT_NE(made, nullptr);
    // The document is destroyed while the library is still attached, so nothing its creator made
    // is left when detachAll takes that creator away.
    made.reset();
    moduleLoader_c::get().detachAll();
    EXPECT_EQ(CAmApp::routeDocCreator, nullptr);
    EXPECT_TRUE(logged("module detached qmlrtu"));
}

TEST_F(libraryEntry, ForeignCreatorIsKeptAndNotFreed) {
    startHost();
    int freed = 0;
    auto* foreign = new foreignCreator_c(&freed);
    CAmApp::routeDocCreator = foreign;
    ASSERT_NE(LoadLibraryExW(L"qmlrtu.dll"), nullptr);
    EXPECT_EQ(CAmApp::routeDocCreator, foreign);
    moduleLoader_c::get().detachAll();
    EXPECT_EQ(CAmApp::routeDocCreator, foreign);
    // This has to be read before the delete below, which runs the destructor and raises the count
    // to 1.
    EXPECT_EQ(freed, 0);
    // The host's pointer is cleared first, so it never refers to a freed creator.
    CAmApp::routeDocCreator = nullptr;
    delete foreign;
}

TEST_F(libraryEntry, FailedInitialisationRefusesTheLoadUntilItSucceeds) {
    startHost();
    // The forced failure covers one initialisation only: the second load further down succeeds
    // without anything being reset.
    AfxFailNextExtensionInit("qmlrtu");
    EXPECT_EQ(LoadLibraryExW(L"qmlrtu.dll"), nullptr);
    EXPECT_TRUE(logged("module attach failed qmlrtu"));
    EXPECT_EQ(GetModuleHandleW(L"qmlrtu.dll"), nullptr);
    EXPECT_EQ(CAmApp::routeDocCreator, nullptr);
    // The next load initialises and installs the creator.
    ASSERT_NE(LoadLibraryExW(L"qmlrtu.dll"), nullptr);
    EXPECT_NE(CAmApp::routeDocCreator, nullptr);
}

}  // namespace
