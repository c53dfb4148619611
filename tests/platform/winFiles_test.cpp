// Windows paths under the host's root folder, and text files as the system
// writes them.
#include "afx/CString.h"
#include "support/hostFixture.h"
#include "win/files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
std::string bytesOf(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

TEST_F(hostFixture, WindowsPathsFoldToOneAbsoluteForm) {
    struct {
        const wchar_t* cwd;
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"C:\\", L"a\\b.txt", L"C:\\a\\b.txt"},
        {L"C:\\Work\\Sub", L"..\\x.txt", L"C:\\Work\\x.txt"},
        {L"C:\\Work", L".\\y\\.\\z.txt", L"C:\\Work\\y\\z.txt"},
        {L"C:\\", L"c:/mixed/slashes\\\\double", L"C:\\mixed\\slashes\\double"},
        {L"D:\\Data", L"\\top.txt", L"D:\\top.txt"},
        {L"C:\\", L"e:\\Lower\\Drive", L"E:\\Lower\\Drive"},
        {L"C:\\", L"C:\\..\\..\\escape.txt", L"C:\\escape.txt"},
        {L"C:\\Work", L"", L"C:\\Work"},
        // Paths that look folded but for one part, and ones that are folded.
        {L"C:\\", L"C:\\a\\", L"C:\\a"},
        {L"C:\\", L"C:\\a\\.", L"C:\\a"},
        {L"C:\\", L"C:\\a\\b\\..", L"C:\\a"},
        {L"C:\\", L"C:\\.\\a", L"C:\\a"},
        {L"C:\\", L"C:\\a/b", L"C:\\a\\b"},
        {L"C:\\", L"C:\\a\\\\b", L"C:\\a\\b"},
        {L"C:\\Work", L"C:", L"C:\\"},
        {L"C:\\Work", L"D:rel", L"D:\\rel"},
        {L"C:\\", L"C:\\", L"C:\\"},
        {L"C:\\", L"C:\\a.\\...\\.b\\..c", L"C:\\a.\\...\\.b\\..c"},
        {L"D:\\", L"C:\\Plant\\out\\Route1.pcf", L"C:\\Plant\\out\\Route1.pcf"},
    };
    auto& f = winFiles_c::get();
    for (const auto& c : cases) {
        SCOPED_TRACE(toUtf8(c.in));
        f.setCurrentDirectory(c.cwd);
        EXPECT_EQ(f.absolute(c.in), c.out);
    }
}

TEST_F(hostFixture, WindowsPathsMapUnderTheRootMatchingExistingNamesWithoutCase) {
    fs::create_directories(root() + "/Projects/Plant A");
    std::ofstream(root() + "/Projects/Plant A/Top.QMLASM") << "{}";
    auto& f = winFiles_c::get();
    // Existing names keep their case on disk; new parts keep the given case.
    EXPECT_EQ(f.hostPath(L"c:\\PROJECTS\\plant a\\top.qmlasm"), root() + "/Projects/Plant A/Top.QMLASM");
    EXPECT_EQ(f.hostPath(L"C:\\projects\\New\\File.txt"), root() + "/Projects/New/File.txt");
    EXPECT_EQ(f.hostPath(L"d:\\Data\\x"), root() + "/D/Data/x");
    EXPECT_EQ(f.winPath(root() + "/Projects/Plant A/Top.QMLASM"), L"C:\\Projects\\Plant A\\Top.QMLASM");
    EXPECT_EQ(f.winPath("/definitely/elsewhere"), L"");
    EXPECT_EQ(GetFileAttributesW(L"C:\\projects\\PLANT A"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW(L"C:\\projects\\plant a\\TOP.qmlasm"), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributesW(L"C:\\projects\\missing"), INVALID_FILE_ATTRIBUTES);

    // Relative paths are taken from the current folder, which must exist.
    EXPECT_EQ(SetCurrentDirectoryW(L"C:\\no\\such\\folder"), 0);
    ASSERT_EQ(SetCurrentDirectoryW(L"c:\\projects\\plant a"), 1);
    wchar_t cwd[64];
    EXPECT_EQ(GetCurrentDirectoryW(64, cwd), 19u);
    EXPECT_STREQ(cwd, L"C:\\projects\\plant a");
    std::string bytes;
    ASSERT_TRUE(readFileBytes(L"top.qmlasm", bytes));
    EXPECT_EQ(bytes, "{}");
    EXPECT_EQ(findFiles(L"..\\PLANT A", L"*.qmlASM"), std::vector<std::wstring>{L"Top.QMLASM"});
}

TEST_F(hostFixture, AFileIsSeenAsItIsOnDiskAfterEveryWriteAndRemoval) {
    fs::create_directories(root() + "/Plant/Out");
    const wchar_t* file = L"C:\\plant\\out\\Route1.pcf";
    const std::string onDisk = root() + "/Plant/Out/Route1.pcf";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(GetFileAttributesW(file), INVALID_FILE_ATTRIBUTES);
        ASSERT_TRUE(writeFileBytes(file, "x"));
        EXPECT_EQ(GetFileAttributesW(file), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(fileSizeOf(file), 1);
        // Removed by the layer, then by someone else.
        if (round == 0) EXPECT_EQ(DeleteFileW(file), 1);
        else fs::remove(onDisk);
        EXPECT_EQ(GetFileAttributesW(file), INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(fileSizeOf(file), -1);
        // Made from outside with another case: found all the same.
        std::ofstream(root() + "/Plant/Out/ROUTE1.PCF") << "yy";
        EXPECT_EQ(fileSizeOf(file), 2);
        fs::remove(root() + "/Plant/Out/ROUTE1.PCF");
    }
}

TEST_F(hostFixture, TextFilesAreAnsiWithCrLf) {
    ASSERT_EQ(CreateDirectoryW(L"C:\\Out"), 1);
    // e acute and the euro sign are in Windows-1252; the CJK sign and the
    // emoji are not and become "?" (one per character).
    const std::wstring text = L"Line 1\nCaf\u00e9 \u20ac5\n\u4e2d|\U0001F600|\n";
    ASSERT_TRUE(writeTextFile(L"c:\\out\\report.txt", text));
    EXPECT_EQ(bytesOf(root() + "/Out/report.txt"),
              "Line 1\r\nCaf\xe9 \x80"
              "5\r\n?|?|\r\n");
    EXPECT_TRUE(logged("file written C:\\out\\report.txt"));
    EXPECT_EQ(fromAnsi(toAnsi(L"Caf\u00e9 \u20ac \u0178")), L"Caf\u00e9 \u20ac \u0178");

    // Bytes are written as they are; a missing folder fails and says so.
    ASSERT_TRUE(writeFileBytes(L"C:\\Out\\raw.bin", std::string("a\nb\0c", 5)));
    EXPECT_EQ(bytesOf(root() + "/Out/raw.bin"), std::string("a\nb\0c", 5));
    EXPECT_FALSE(writeTextFile(L"C:\\Missing\\r.txt", L"x\n"));
    EXPECT_TRUE(logged("file not written C:\\Missing\\r.txt"));
    EXPECT_EQ(DeleteFileW(L"c:\\OUT\\raw.bin"), 1);
    EXPECT_TRUE(logged("file deleted C:\\OUT\\raw.bin"));
    EXPECT_EQ(DeleteFileW(L"C:\\Out\\raw.bin"), 0);
}
