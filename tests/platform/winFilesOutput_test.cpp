// With an output folder the root is only read: writes, copies, moves and
// deletes show to the host as on one disk, but land under the output
// folder; and path buffers are sized by asking first.
#include "afx/CString.h"
#include "support/hostFixture.h"
#include "win/files.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {
std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

TEST_F(hostFixture, WritesLandUnderTheOutputFolderAndReadsSeeThemFirst) {
    fs::create_directories(root() + "/root/Plant");
    fs::create_directories(root() + "/out");
    std::ofstream(root() + "/root/Plant/Top.qmlasm") << "root top";
    std::ofstream(root() + "/root/Plant/old.txt") << "old";
    auto& f = winFiles_c::get();
    f.setRoot(root() + "/root");
    f.setOutputRoot(root() + "/out");

    ASSERT_TRUE(writeFileBytes(L"C:\\plant\\top.qmlasm", "saved top"));
    ASSERT_EQ(CopyFileW(L"C:\\plant\\old.txt", L"C:\\plant\\copy.txt", 1), 1);
    ASSERT_EQ(CreateDirectoryW(L"C:\\plant\\parts"), 1);
    ASSERT_TRUE(writeFileAtomic(L"C:\\plant\\parts\\p_tmp.qmlprt", "part"));
    ASSERT_EQ(MoveFileReplaceW(L"C:\\plant\\parts\\p_tmp.qmlprt", L"C:\\plant\\parts\\p.qmlprt"), 1);
    ASSERT_EQ(DeleteFileW(L"C:\\plant\\old.txt"), 1);
    EXPECT_EQ(DeleteFileW(L"C:\\plant\\old.txt"), 0) << "gone for the host";
    EXPECT_EQ(CreateDirectoryW(L"C:\\nowhere\\parts"), 0) << "a folder needs its parent";
    EXPECT_EQ(CopyFileW(L"C:\\plant\\copy.txt", L"C:\\plant\\top.qmlasm", 1), 0) << "fail if exists";

    // What the host sees.
    std::string b;
    ASSERT_TRUE(readFileBytes(L"C:\\Plant\\TOP.qmlasm", b));
    EXPECT_EQ(b, "saved top");
    EXPECT_FALSE(readFileBytes(L"C:\\plant\\old.txt", b));
    EXPECT_EQ(GetFileAttributesW(L"C:\\plant\\old.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(findFiles(L"C:\\plant", L"*"), (std::vector<std::wstring>{L"Top.qmlasm", L"copy.txt", L"parts"}));
    EXPECT_EQ(findFiles(L"C:\\plant\\parts", L"*.qmlprt"), std::vector<std::wstring>{L"p.qmlprt"});
    EXPECT_EQ(fileSizeOf(L"C:\\plant\\copy.txt"), 3);
    EXPECT_EQ(fileSizeOf(L"C:\\plant\\parts"), -1);

    // What is on disk: the root as it was, the rest under the output folder.
    EXPECT_EQ(bytesOf(root() + "/root/Plant/Top.qmlasm"), "root top");
    EXPECT_EQ(bytesOf(root() + "/root/Plant/old.txt"), "old");
    EXPECT_FALSE(fs::exists(root() + "/root/Plant/copy.txt"));
    EXPECT_EQ(bytesOf(root() + "/out/Plant/Top.qmlasm"), "saved top");
    EXPECT_EQ(bytesOf(root() + "/out/Plant/parts/p.qmlprt"), "part");
    EXPECT_FALSE(fs::exists(root() + "/out/Plant/parts/p_tmp.qmlprt"));
    EXPECT_TRUE(logged("file moved C:\\plant\\parts\\p_tmp.qmlprt to C:\\plant\\parts\\p.qmlprt"));

    // Written again, a deleted root file is back for the host.
    ASSERT_TRUE(writeFileBytes(L"C:\\plant\\old.txt", "new"));
    ASSERT_TRUE(readFileBytes(L"C:\\plant\\old.txt", b));
    EXPECT_EQ(b, "new");

    // The instance's temporary folder is made there and removed with the host.
    std::wstring temp = f.tempFolder();
    ASSERT_TRUE(writeFileBytes(temp + L"scratch.txt", "x"));
    EXPECT_TRUE(fs::exists(root() + "/out/Temp"));
    EXPECT_EQ(f.removeTempFolder(), 1);
    EXPECT_FALSE(fs::exists(root() + "/out/Temp"));
    f.setOutputRoot("");
}

TEST_F(hostFixture, AReadOnlyFileIsNotWrittenOverUntilMadeNormal) {
    ASSERT_EQ(CreateDirectoryW(L"C:\\lib"), 1);
    ASSERT_TRUE(writeFileBytes(L"C:\\lib\\p.qmlprt", "library part"));
    ASSERT_TRUE(writeFileBytes(L"C:\\lib\\other.qmlprt", "other"));
    ASSERT_EQ(SetFileAttributesW(L"C:\\lib\\p.qmlprt", FILE_ATTRIBUTE_READONLY), 1);
    EXPECT_EQ(GetFileAttributesW(L"C:\\lib\\p.qmlprt"), FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(writeFileBytes(L"C:\\lib\\p.qmlprt", "x"));
    EXPECT_TRUE(logged("file not written C:\\lib\\p.qmlprt: read-only"));
    EXPECT_FALSE(writeFileAtomic(L"C:\\lib\\p.qmlprt", "x"));
    EXPECT_EQ(CopyFileW(L"C:\\lib\\other.qmlprt", L"C:\\lib\\p.qmlprt", 0), 0);
    EXPECT_EQ(MoveFileReplaceW(L"C:\\lib\\other.qmlprt", L"C:\\lib\\p.qmlprt"), 0);
    EXPECT_EQ(DeleteFileW(L"C:\\lib\\p.qmlprt"), 0);
    std::string b;
    ASSERT_TRUE(readFileBytes(L"C:\\lib\\p.qmlprt", b));
    EXPECT_EQ(b, "library part");
    // A copy keeps the mark, as the system expects when it sets a copy back to normal.
    ASSERT_EQ(CopyFileW(L"C:\\lib\\p.qmlprt", L"C:\\lib\\p_tmp.qmlprt", 0), 1);
    EXPECT_NE(GetFileAttributesW(L"C:\\lib\\p_tmp.qmlprt") & FILE_ATTRIBUTE_READONLY, 0u);
    ASSERT_EQ(SetFileAttributesW(L"C:\\lib\\p_tmp.qmlprt", FILE_ATTRIBUTE_NORMAL), 1);
    EXPECT_TRUE(writeFileAtomic(L"C:\\lib\\p_tmp.qmlprt", "saved"));
    EXPECT_EQ(DeleteFileW(L"C:\\lib\\p_tmp.qmlprt"), 1);
}

TEST_F(hostFixture, PathBuffersAreSizedByAskingFirst) {
    // A folder deeper than the old fixed 511 characters.
    std::wstring deep = L"C:";
    while (deep.size() < 600) deep += L"\\folder with a long name";
    fs::create_directories(winFiles_c::get().hostPath(deep));
    ASSERT_EQ(SetCurrentDirectoryW(deep.c_str()), 1);
    unsigned need = GetCurrentDirectoryW(0, nullptr);
    EXPECT_EQ(need, deep.size() + 1);
    std::wstring buf(need, L'\0');
    EXPECT_EQ(GetCurrentDirectoryW(need, buf.data()), deep.size());
    EXPECT_EQ(std::wstring(buf.c_str()), deep);
    std::wstring small(16, L'\0');
    EXPECT_EQ(GetCurrentDirectoryW(16, small.data()), need) << "too small: the size needed, nothing written";
    unsigned tempNeed = GetTempPathW(0, nullptr);
    std::wstring temp(tempNeed, L'\0');
    EXPECT_EQ(GetTempPathW(tempNeed, temp.data()), tempNeed - 1);
}

// Names are matched without case also for files that others make while
// the host works in the folder, however soon after.
TEST_F(hostFixture, FilesMadeFromOutsideAreFoundWithoutCase) {
    ASSERT_EQ(CreateDirectoryW(L"C:\\parts"), 1);
    auto outside = [&](const std::string& name) { std::ofstream(root() + "/parts/" + name) << name; };
    std::string b;
    for (int round = 0; round < 2; ++round) {
        std::string n = std::to_string(round);
        outside("Outside" + n + "A.qmlprt");
        // The host looks in the folder (a miss), then another file comes at once.
        EXPECT_FALSE(readFileBytes(L"C:\\parts\\missing.qmlprt", b));
        outside("Outside" + n + "B.qmlprt");
        EXPECT_TRUE(readFileBytes(L"C:\\PARTS\\outside" + fromUtf8(n) + L"b.QMLPRT", b)) << round;
        ASSERT_TRUE(writeFileBytes(L"C:\\parts\\Own" + fromUtf8(n) + L".qmlprt", "own"));
        EXPECT_EQ(GetFileAttributesW((L"C:\\parts\\OWN" + fromUtf8(n) + L".qmlprt").c_str()), FILE_ATTRIBUTE_NORMAL);
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
    }
    // Removed behind the host's back: gone for the host too.
    fs::remove(root() + "/parts/Outside0A.qmlprt");
    EXPECT_EQ(GetFileAttributesW(L"C:\\parts\\outside0a.qmlprt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(findFiles(L"C:\\parts", L"outside*").size(), 3u);
}
