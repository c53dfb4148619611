/*
 * Drives the add-in's state polls with routing exports hidden, and its start-up with command
 * groups unavailable, judging both by return values and the host log. The polled names come from
 * the routing callback table, so an entry added there is polled here too. Each test opens a plant
 * first, and start-up has to return 20000000 before the checks after it run.
 */
#include "addin/routingCallbackNames.h"
#include "app/CAmApp.h"
#include "app/hostApplication.h"
#include "app/hostCommandManager.h"
#include "app/uiEnvironment.h"
#include "support/hostFixture.h"
#include "win/moduleLoader.h"

#include <string>

namespace {
// Every state method the command items name.
std::vector<std::wstring> stateMethods() {
    std::vector<std::wstring> out;
    for (const routingCallbackName_s& e : g_routingCallbackNames) {
        std::wstring names(e.names);
        // The state method is the text after the last @, so "a@b" gives "b"; without an @, npos +
        // 1 wraps to 0 and the whole string is kept.
        out.push_back(names.substr(names.rfind(L'@') + 1));
    }
    return out;
}

const char* const kRoutingExports[] = {
    "hasAtLeastOneRouteAssemSubType", "hasElectricalConduitAssem", "isDuctingRouteSpecificItem",
    "isValidRouteSegmentSelection",   "isSplitRtCmdRunning",       "isSpoolFolderSelected"};

class commandStatePolls : public hostFixture {
protected:
    void openPlant() {
        writeRouteAssembly(L"C:\\plant\\pipe1.qmlasm", 2);
        writeRouteAssembly(L"C:\\plant\\cable1.qmlasm", 6);
        writeAssembly(L"C:\\plant\\plant.qmlasm", {{"pipe1-1", "pipe1.qmlasm"}, {"cable1-1", "cable1.qmlasm"}});
        open(L"C:\\plant\\plant.qmlasm");
    }
};
}  // namespace

// A routing library without the exports the polls ask: every poll answers,
// none shows a box; a command that asks is told once per name.
TEST_F(commandStatePolls, MissingExportsNeverRaiseABoxFromAPoll) {
    openPlant();
    ASSERT_EQ(startAddin(), 20000000);
    for (const char* e : kRoutingExports) moduleLoader_c::get().hideExport("qmlrtu", e);
    // The second round catches a wrong answer or a box that appears only when a poll is repeated.
    for (int round = 0; round < 2; ++round)
        for (const std::wstring& m : stateMethods()) {
            int s = state(m.c_str());
            EXPECT_TRUE(s == 0 || s == 1 || s == 3) << std::string(m.begin(), m.end()) << " " << s;
        }
    EXPECT_EQ(logCount("message box"), 0) << log().text();

    using callFn_t = int (*)(const char*, void*);
    auto command = reinterpret_cast<callFn_t>(GetProcAddress(GetModuleHandleW(L"qmlrtadd"), "callRoutingUIExport"));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command("isSplitRtCmdRunning", nullptr), 0);
    EXPECT_EQ(command("isSplitRtCmdRunning", nullptr), 0);
    // Two calls under one name leave one box: the second still returns 0 but adds nothing to the
    // log.
    EXPECT_EQ(logCount("message box 10820"), 1);
}

// Without the host's command manager, or with command groups switched off,
// the add-in makes no group.
class noCommandGroups : public commandStatePolls, public ::testing::WithParamInterface<int> {};

TEST_P(noCommandGroups, GivesNothing) {
    openPlant();
    // Either switch has to be set before startAddin, because the checks concern the groups made
    // during start-up.
    if (GetParam() == 0) am_GetApp()->hostApplication()->setCommandManagerAvailable(false);
    else uiEnvironment_c::get()->setBOOL(prefCommandGroups, 0);
    log().clear();
    ASSERT_EQ(startAddin(), 20000000);
    EXPECT_EQ(logCount("command group"), 0) << log().text();
    EXPECT_TRUE(am_GetApp()->hostApplication()->commandManager()->groups().empty());
}
INSTANTIATE_TEST_SUITE_P(commandStatePolls, noCommandGroups, ::testing::Values(0, 1),
                         [](const auto& i) { return i.param == 0 ? "NoCommandManager" : "Preference3Off"; });
