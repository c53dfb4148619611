#include "commandmap/commandMapFixture.h"
#include "ui/dlgLoader.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDvePage.h"

namespace {

class splicePage : public commandMapFixture {};

// The splice page makes the command its answer names; when the page closes
// with OK the command without component is done, tells the page window
// (0x812E) and, going away, the page that is still up.
TEST_F(splicePage, ThePageRunsItsCommandAndHearsWhenItEnds) {
    uiAssemblyDoc_c* doc = openPlant({{"Harness_1", moRouteElectrical}});
    pageRegistry_c::get().queueAnswer(16986,
                                      pageAnswer_s(pageAnswer_s::pick, 0, {CString(L"without"), CString(L"SP2")}));
    dlgLoader_c loader(16986, L"qmlroutingdve", doc, nullptr);
    pump();
    EXPECT_TRUE(logged("page 16986 runs spliceWithoutCompDropCmd_c")) << log().text();
    ASSERT_NE(pageUp(doc), nullptr);
    uiBaseCommand_c* cmd = uiCommandManager_c::get().getRunningCommand();
    ASSERT_NE(cmd, nullptr);
    log().clear();
    pageUp(doc)->close(PAGE_IDOK);
    EXPECT_TRUE(inOrder({"message posted 33070", "page 16986 command ended (none)"})) << log().text();
    EXPECT_EQ(uiCommandManager_c::get().getRunningCommand(), nullptr);
    messageQueue_c::get().clear();
}

}  // namespace
