/*
 * Drives the routing add-in through its life in a host and judges it mainly by the lines left in
 * the host log. A test writes its files, opens documents before or after startAddin, and then
 * reads the log, the session or the event sinks of the documents. Opening before the start
 * exercises the scan made at start; opening afterwards exercises the reaction to document events.
 * The shutdown tests also check the order of the log lines, and the last test inspects the built
 * library without a host.
 */
#include "app/CAmApp.h"
#include "app/QmlSession.h"
#include "app/hostApplication.h"
#include "app/hostDocument.h"
#include "app/hostInterfaces.h"
#include "app/qmlHost.h"
#include "support/hostFixture.h"
#include "ui/uiModelDoc.h"
#include "win/moduleLoader.h"

#include <cstdio>

namespace {
// Becomes part of an expected log line as it stands, braces included.
const char kClsid[] = "{5D1A0F3C-7B2E-4E8A-9C61-2F4B8D0E7A13}";

class startup : public hostFixture {
protected:
    // True only when all three lines are in the log. It tells neither their order nor how often
    // they occur, so tests that care about repeats use logCount.
    bool routingLoaded() {
        return logged("module loaded qmlrtu") && logged("module loaded qmlroutingdve") &&
               logged("session route-function interface published");
    }
    // Only puts files on disk: the route assembly first, then the plant assembly that names it as
    // component pipe1-1. Nothing is loaded until a test opens the plant.
    void writePlant() {
        writeRouteAssembly(L"C:\\plant\\pipe1.qmlasm", 2);
        writeAssembly(L"C:\\plant\\plant.qmlasm", {{"pipe1-1", "pipe1.qmlasm"}});
    }
};
}  // namespace

TEST_F(startup, RegistersTheAutomationObjectAndAnswers20000000) {
    EXPECT_EQ(startAddin(), 20000000);
    EXPECT_TRUE(logged(std::string("add-in object registered ") + kClsid + " cookie 1"));
    EXPECT_TRUE(logged("add-in callback set appCallbackFunction"));
    EXPECT_TRUE(logged("type library referenced qmroutinglib.tlb"));
    // Nothing open, no play-back: routing stays unloaded.
    EXPECT_FALSE(logged("module loaded qmlrtu"));
    // The null here is the counterpart of the non-null check in the next test: the session has a
    // conduvia only once routing is loaded.
    EXPECT_EQ(QmlSession_c::get()->QmlConduvia(), nullptr);
}

TEST_F(startup, AssemblyOpenAtStartLoadsTheRoutingLibraries) {
    writePlant();
    writePart(L"C:\\plant\\bracket.qmlprt");
    // The document opened last is the active one, so with this order the plant is active at the
    // start. The next test reverses the order.
    open(L"C:\\plant\\bracket.qmlprt");
    open(L"C:\\plant\\plant.qmlasm");
    ASSERT_EQ(startAddin(), 20000000);
    EXPECT_TRUE(routingLoaded());
    EXPECT_TRUE(logged("conduvia registered"));
    EXPECT_NE(QmlSession_c::get()->QmlConduvia(), nullptr);
    // qmlRTU's entry installed the creator and the two selection classes.
    EXPECT_NE(CAmApp::routeDocCreator, nullptr);
    EXPECT_TRUE(logged("selection class registered uoSelFabRoute_c for moFabricatedRoute_c"));
    EXPECT_TRUE(logged("selection class registered uoSelFlatRoute_c for moFlattenedRoute_c"));
    // Loading ends by creating the P&ID tab and the new-document dialog object.
    EXPECT_TRUE(logged("P&ID tab created"));
    EXPECT_TRUE(logged("new-document dialog object built 8 1 1 0 0 1 0 0"));
}

// The scan of the open documents finds an assembly that is not the active
// one and loads routing; only the active document gets an event handler.
TEST_F(startup, AnInactiveAssemblyLoadsRoutingAndOnlyTheActiveDocumentListens) {
    writePlant();
    writePart(L"C:\\plant\\bracket.qmlprt");
    uiModelDoc_c* plant = open(L"C:\\plant\\plant.qmlasm");
    uiModelDoc_c* part = open(L"C:\\plant\\bracket.qmlprt");
    ASSERT_TRUE(plant && part);
    // Precondition for the sink counts below: unless the part is the active document, 0 for the
    // plant and 1 for the part would prove nothing about who listens.
    ASSERT_EQ(am_GetApp()->activeRecipeDoc(), part);
    ASSERT_EQ(startAddin(), 20000000);
    EXPECT_TRUE(routingLoaded());
    EXPECT_EQ(plant->comObject()->events().sinkCount(), 0);
    EXPECT_EQ(part->comObject()->events().sinkCount(), 1);
}

TEST_F(startup, OnlyPartsOrInactiveDrawingsOpenLoadsNothing) {
    writePart(L"C:\\a.qmlprt");
    writeDrawing(L"C:\\b.qmldrw");
    open(L"C:\\b.qmldrw");
    open(L"C:\\a.qmlprt");  // the part is active; the drawing gets no handler
    startAddin();
    EXPECT_FALSE(logged("module loaded qmlrtu"));
}

// Same drawing as in the test above, but now it is the only document and therefore active, which
// is what turns no load into a load.
TEST_F(startup, ActiveDrawingLoadsThroughItsHandler) {
    writeDrawing(L"C:\\b.qmldrw");
    open(L"C:\\b.qmldrw");
    startAddin();
    EXPECT_TRUE(routingLoaded());
}

// Each case runs in a process of its own: a host starts once per process.
class startupMode : public startup, public ::testing::WithParamInterface<int> {};

TEST_P(startupMode, PlayBackOrRegressionLoadsAtStartWithNoDocument) {
    // Value 0 gives startHost(true, false), value 1 gives startHost(false, true), so exactly one
    // mode is on in each case. The modes must be set before the add-in starts.
    startHost(GetParam() == 0, GetParam() == 1);
    startAddin();
    EXPECT_TRUE(routingLoaded());
}
INSTANTIATE_TEST_SUITE_P(playBackThenRegression, startupMode, ::testing::Values(0, 1));

TEST_F(startup, AssemblyOpenedLaterLoadsOnceAndRegistersOnce) {
    writePlant();
    writeAssembly(L"C:\\plant\\area2.qmlasm", {});
    startAddin();
    // Files on disk alone must load nothing; this ties the load checked below to the opening of
    // the plant.
    EXPECT_FALSE(logged("module loaded qmlrtu"));
    open(L"C:\\plant\\plant.qmlasm");
    EXPECT_TRUE(routingLoaded());
    open(L"C:\\plant\\area2.qmlasm");
    EXPECT_EQ(logCount("module loaded qmlrtu"), 1);
    EXPECT_EQ(logCount("module loaded qmlroutingdve"), 1);
    EXPECT_EQ(logCount("conduvia registered"), 1);
    // Two assemblies opened give two publications, while the modules and the conduvia above stay
    // at one. The interface is published again even when the libraries are already in.
    EXPECT_EQ(logCount("session route-function interface published"), 2);
}

TEST_F(startup, DrawingWithFlattenDataAsksForTheLoadTwiceButLoadsOnce) {
    writeDrawing(L"C:\\harness.qmldrw", {"FlattenAnnotationData"});
    startAddin();
    open(L"C:\\harness.qmldrw");
    // The publication line stands for a request to load: one drawing opened leaves two of them,
    // but the module line below appears once.
    EXPECT_EQ(logCount("session route-function interface published"), 2);
    EXPECT_EQ(logCount("module loaded qmlrtu"), 1);
}

TEST_F(startup, DocumentHandlersFollowOpenAndClose) {
    writePart(L"C:\\a.qmlprt");
    writePlant();
    startAddin();
    uiModelDoc_c* a = open(L"C:\\a.qmlprt");
    uiModelDoc_c* p = open(L"C:\\plant\\plant.qmlasm");
    ASSERT_TRUE(a && p);
    EXPECT_EQ(a->comObject()->events().sinkCount(), 1);
    EXPECT_EQ(p->comObject()->events().sinkCount(), 1);
    // A document made new, never opened from a file, gets its handler too.
    uiModelDoc_c* made = am_GetApp()->newDocument(2, CString(L"new plant"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->comObject()->events().sinkCount(), 1);
    // Closing runs newest, first, second, which differs from the order of opening, and the host's
    // list must still end up empty.
    am_GetApp()->closeDocument(made);
    am_GetApp()->closeDocument(a);
    am_GetApp()->closeDocument(p);
    EXPECT_TRUE(am_GetApp()->documents().empty());
}

TEST_F(startup, MissingExportShowsMessage10820OnceAndCountsAsZero) {
    writePlant();
    // The plant must be open so that the routing library is in. Without it, the call returns 0
    // with no message, as the next test shows.
    open(L"C:\\plant\\plant.qmlasm");
    startAddin();
    using callFn_t = int (*)(const char*, void*);
    // GetModuleHandleW finds a module that is already loaded and does not load one, so startAddin
    // has to come first. The cast must match the export's real signature.
    auto callExport = reinterpret_cast<callFn_t>(GetProcAddress(GetModuleHandleW(L"qmlrtadd"), "callRoutingUIExport"));
    ASSERT_NE(callExport, nullptr);
    for (int poll = 0; poll < 3; ++poll) EXPECT_EQ(callExport("noSuchRoutingExport", nullptr), 0);
    EXPECT_EQ(logCount("message box 10820 style 0x30"), 1);
    EXPECT_TRUE(
        logged("message box 10820 style 0x30 answered 1: The function noSuchRoutingExport was not found in the "
               "routing library."));
    // A failed lookup is not remembered: three polls give three lookups, and only the message is
    // held back after the first.
    EXPECT_EQ(logCount("export looked up qmlrtu!noSuchRoutingExport missing"), 3);
}

TEST_F(startup, ExportCallsWithoutTheRoutingLibraryAnswerZeroSilently) {
    startAddin();
    using callFn_t = int (*)(const char*, void*);
    auto callExport = reinterpret_cast<callFn_t>(GetProcAddress(GetModuleHandleW(L"qmlrtadd"), "callRoutingUIExport"));
    ASSERT_NE(callExport, nullptr);
    EXPECT_EQ(callExport("isSplitRtCmdRunning", nullptr), 0);
    // The text carries no message number, so a box of any number would be counted.
    EXPECT_EQ(logCount("message box"), 0);
}

// The host calls InitUserDLL3 once with its interface. Without one the add-in
// registers nothing and still answers; a second call finds the manager
// running and changes nothing; shutdown frees the one manager once.
TEST_F(startup, InitWithoutHostInterfaceOrTwiceRegistersOnce) {
    // The host is started by hand because this test loads the add-in and calls its entry itself
    // instead of going through startAddin.
    startHost();
    HMODULE addin = LoadLibraryExW(L"qmlrtadd");
    ASSERT_NE(addin, nullptr);
    using initFn_t = int (*)(IQmlApp*);
    auto init = reinterpret_cast<initFn_t>(GetProcAddress(addin, "InitUserDLL3"));
    ASSERT_NE(init, nullptr);
    const struct {
        const char* what;
        bool withHost;
        // A running total, since the log is not cleared between calls: 0 after the call without a
        // host, 1 after the first real one, and still 1 after the repeat.
        int registrations;  // add-in objects registered so far
    } calls[] = {
        {"no host interface", false, 0},
        {"the host's interface", true, 1},
        {"the host's interface again", true, 1},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.what);
        // The answer is the same in all three cases, so it cannot show whether anything was
        // registered; the log counts below do.
        EXPECT_EQ(init(c.withHost ? am_GetApp()->automation() : nullptr), 20000000);
        EXPECT_EQ(logCount("add-in object registered"), c.registrations);
        EXPECT_EQ(logCount("add-in callback set"), c.registrations);
        EXPECT_EQ(logCount("type library referenced"), c.registrations);
    }
    stopHost();
    EXPECT_EQ(logCount("type library reference removed"), 1);
}

// Both shutdown roads run the manager's destructor once, in its order.
TEST_F(startup, ShutdownByDestroyEventThenDetach) {
    writePlant();
    open(L"C:\\plant\\plant.qmlasm");
    startAddin();
    // Drops the start-up lines so that the searches and counts below see the shutdown alone.
    log().clear();
    stopHost(true);
    int disconnect = log().find("session route-function interface cleared");
    // Each search starts from the previous hit, so a line that was logged too early is not
    // accepted as the next step.
    int pnid = log().find("P&ID tab destroyed", disconnect);
    int typeLib = log().find("type library reference removed qmroutinglib.tlb", pnid);
    int term = log().find("extension module terminated qmlrtadd", typeLib);
    // The first position must be at least 0 and each later one strictly greater than the one
    // before, so a single missing line breaks the chain.
    EXPECT_GE(disconnect, 0);
    EXPECT_GT(pnid, disconnect);
    EXPECT_GT(typeLib, pnid);
    EXPECT_GT(term, typeLib);
    EXPECT_EQ(logCount("type library reference removed"), 1);
    // With the destroy event the tab is destroyed once; the detach road in the next test logs it
    // twice.
    EXPECT_EQ(logCount("P&ID tab destroyed"), 1);
}

TEST_F(startup, ShutdownByDetachWithoutDestroyEvent) {
    writePlant();
    open(L"C:\\plant\\plant.qmlasm");
    startAddin();
    log().clear();
    stopHost(false);
    // Detach withdraws the bridge first; the destructor's own withdrawal then
    // finds none and only destroys the P&ID tab again.
    int cleared = log().find("session route-function interface cleared");
    int pnid1 = log().find("P&ID tab destroyed", cleared);
    // The + 1 steps past the first hit. If that were at position 5, searching from 5 would meet
    // the same line again, while searching from 6 reaches the second one.
    int pnid2 = log().find("P&ID tab destroyed", pnid1 + 1);
    int typeLib = log().find("type library reference removed qmroutinglib.tlb", pnid2);
    int term = log().find("extension module terminated qmlrtadd", typeLib);
    EXPECT_GE(cleared, 0);
    EXPECT_GT(pnid1, cleared);
    EXPECT_GT(pnid2, pnid1);
    EXPECT_GT(typeLib, pnid2);
    EXPECT_GT(term, typeLib);
    // Two withdrawals are attempted on this road, but only the one that finds the bridge logs the
    // line.
    EXPECT_EQ(logCount("session route-function interface cleared"), 1);
    EXPECT_EQ(logCount("type library reference removed"), 1);
}

// Uses no fixture, as it reads the library file and runs none of its code. A link-time dependency
// would bring the routing library in together with the add-in, and the tests that expect it to
// stay unloaded could not hold.
TEST(addinLibrary, DoesNotLinkTheRoutingLibrary) {
    std::string path = moduleLoader_c::get().pathFor("qmlrtadd");
    ASSERT_FALSE(path.empty());
    // The dynamic section lists the libraries the loader must bring in as NEEDED entries. The
    // quotes keep a path with spaces in one piece for the shell.
    std::string cmd = "readelf -d '" + path + "'";
    FILE* f = popen(cmd.c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::string out;
    char buf[512];
    while (fgets(buf, sizeof buf, f)) out += buf;
    // pclose gives the exit status of the command, so a readelf that is absent or fails stops the
    // test here.
    ASSERT_EQ(pclose(f), 0);
    // This check and the next prove that the output really is a dependency list. Without them,
    // empty output would satisfy the absence check that follows.
    EXPECT_NE(out.find("NEEDED"), std::string::npos);
    EXPECT_NE(out.find("libqmlhost.so"), std::string::npos);
    EXPECT_EQ(out.find("qmlRTU"), std::string::npos) << out;
}
