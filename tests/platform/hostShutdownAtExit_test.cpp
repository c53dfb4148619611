// A program may end its host from a static destructor (a host kept in a
// function's static, shut down at exit). The documents it closes then must
// find the host's registries of documents standing, though those were made
// after the static and would otherwise be destroyed before it.
#include "app/CAmApp.h"
#include "app/qmlHost.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelFrame.h"
#include "win/files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Started when made; shut down, with its documents still open, when the
// program's statics are destroyed.
struct hostEndedAtExit_s {
    std::string root;
    hostEndedAtExit_s() {
        root = (fs::temp_directory_path() / ("qmlexit-" + std::to_string(getpid()))).string();
        fs::create_directories(root + "/plant");
        hostOptions_s o;
        o.root = root;
        o.playBack = true;
        qmlHost_c::get().start(o);
    }
    ~hostEndedAtExit_s() {
        qmlHost_c::get().shutdown();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// Opens a plant of two route sub-assemblies after the host's static is made,
// so that the registries its documents enter are made after it, and leaves
// it open for the shutdown at exit.
[[noreturn]] void openAndExit() {
    static hostEndedAtExit_s host;
    for (int i : {1, 2})
        std::ofstream(host.root + "/plant/route" + std::to_string(i) + ".qmlasm")
            << R"({"type":"assembly","routeAssembly":true,"routeType":2})";
    std::ofstream(host.root + "/plant/top.qmlasm")
        << R"({"type":"assembly","components":[{"name":"Route1","file":"route1.qmlasm"},)"
        << R"({"name":"Route2","file":"route2.qmlasm"}]})";
    uiModelDoc_c* doc = am_GetApp()->openDocument(L"C:\\plant\\top.qmlasm");
    if (!doc) std::_Exit(3);
    ui_SetNoActiveView(doc, 1);
    uiBrowserMgr_c::buildConfigurationList(doc);
    std::exit(0);
}
}  // namespace

TEST(HostShutdownAtExit, aHostEndedFromAStaticDestructorClosesItsDocumentsAndExitsCleanly) {
    // A process of its own, started afresh, so that no registry was made
    // before the host's static.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(openAndExit(), ::testing::ExitedWithCode(0), "");
}
