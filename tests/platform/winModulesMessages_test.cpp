// The module loader's names and refusals, and the posted-message queue that
// nested loops run on.
#include "afx/CString.h"
#include "support/hostFixture.h"
#include "win/messageQueue.h"
#include "win/moduleLoader.h"

namespace {
class recorderWnd_c : public CWnd {
public:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM) override {
        seen.push_back(msg == WM_COMMAND ? static_cast<int>(wp) : -static_cast<int>(msg));
        return 0;
    }
    std::vector<int> seen;
};
}  // namespace

TEST_F(hostFixture, ModuleNamesNormaliseAndUnknownModulesAreNotFound) {
    struct {
        const wchar_t* in;
        const char* out;
    } names[] = {
        {L"QmlRTU.DLL", "qmlrtu"},           {L"qmlroutingdveud.dll", "qmlroutingdve"},
        {L"qmlRoutingDve", "qmlroutingdve"}, {L"C:\\Program Files\\Route\\Conduvia.dll", "conduvia"},
        {L"lib/qmlrtadd", "qmlrtadd"},       {L".dll", ".dll"},
    };
    for (const auto& n : names) EXPECT_EQ(moduleLoader_c::normalise(n.in), n.out) << toUtf8(n.in);

    startHost();  // its shutdown lets go of the modules

    EXPECT_EQ(LoadLibraryW(L"NoSuchModule.dll"), nullptr);
    EXPECT_EQ(GetLastError(), 126u);
    EXPECT_TRUE(logged("module not found nosuchmodule"));
    EXPECT_EQ(GetModuleHandleW(L"nosuchmodule"), nullptr);
    EXPECT_EQ(LoadLibraryW(nullptr), nullptr);

    // The host library is in the process by import: it counts as loaded.
    // A look-up finds only its own exports, not those of its dependencies.
    HMODULE host = GetModuleHandleW(L"QMLHOST.DLL");
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(logged("module found linked qmlhost"));
    EXPECT_EQ(LoadLibraryW(L"qmlhost"), host);
    EXPECT_EQ(GetProcAddress(host, "dlopen"), nullptr);
    EXPECT_TRUE(logged("export looked up qmlhost!dlopen missing"));
}

TEST_F(hostFixture, NestedLoopOnAnEmptyQueueIsStarvedNotHung) {
    recorderWnd_c wnd;
    MSG m{};
    EXPECT_EQ(GetMessageW(&m, nullptr, 0, 0), -1);
    EXPECT_TRUE(logged("message loop starved"));

    // What a person would do next comes from the idle supplier, once.
    int supplied = 0;
    messageQueue_c::get().setIdleSupplier([&] {
        if (supplied++) return false;
        PostMessageW(&wnd, WM_COMMAND, 33001, 0);
        return true;
    });
    ASSERT_EQ(GetMessageW(&m, nullptr, 0, 0), 1);
    EXPECT_EQ(m.wParam, 33001u);
    EXPECT_EQ(GetMessageW(&m, nullptr, 0, 0), -1);
    EXPECT_EQ(logCount("message loop starved"), 2);
    messageQueue_c::get().setIdleSupplier(nullptr);

    // The main loop dispatches in order and stops at WM_QUIT, leaving it for
    // the loop that owns it.
    PostMessageW(&wnd, WM_COMMAND, 1, 0);
    PostMessageW(&wnd, WM_KEYDOWN, VK_TAB, 0);
    PostQuitMessage(0);
    PostMessageW(&wnd, WM_COMMAND, 2, 0);
    EXPECT_EQ(pump(), 2);
    EXPECT_EQ(wnd.seen, (std::vector<int>{1, -static_cast<int>(WM_KEYDOWN)}));
    EXPECT_TRUE(logged("command posted 1"));
    EXPECT_EQ(GetMessageW(&m, nullptr, 0, 0), 0);
    EXPECT_EQ(GetMessageW(&m, nullptr, 0, 0), 1);
    EXPECT_EQ(m.wParam, 2u);
}
