#include "app/hostServices.h"
#include "support/hostFixture.h"

// Folders set for one host (a test's, a script's) go with it: the next host
// starts with the installed program and data folders, so a later picture
// writer finds its library where the installed host keeps it.
TEST_F(hostFixture, AStoppedHostTakesItsFoldersAlong) {
    startHost();
    setQmlhostDir(L"C:\\elsewhere");
    setDataDir(L"C:\\data");
    EXPECT_EQ(ui_GetQmlhostDir(), CString(L"C:\\elsewhere"));
    stopHost();
    startHost();
    EXPECT_EQ(ui_GetQmlhostDir(), CString(L"C:\\Program Files\\qmlhost"));
    EXPECT_EQ(ui_GetDataDir(0), CString(L"C:\\Program Files\\qmlhost\\data"));
}
