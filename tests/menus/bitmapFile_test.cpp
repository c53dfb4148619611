#include "addin/bitmapFile.h"
#include "support/hostFixture.h"
#include "win/fileHandles.h"
#include "win/files.h"

#include <cstdint>
#include <string>

namespace {
// Little-endian bytes of a value.
std::string le(uint64_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// What a ".bmp" file of these facts holds, field by field.
std::string bmpBytes(int w, int h, int bits, uint32_t colours, const std::string& palette, const std::string& rows) {
    uint32_t header = 40 + 4 * colours;
    std::string b = "BM" + le(14 + header + rows.size(), 4) + le(0, 2) + le(0, 2) + le(14 + header, 4);
    b += le(40, 4) + le(static_cast<uint32_t>(w), 4) + le(static_cast<uint32_t>(h), 4) + le(1, 2) + le(bits, 2) +
         le(0, 4) + le(rows.size(), 4) + le(0, 4) + le(0, 4) + le(colours, 4) + le(0, 4);
    return b + palette + rows;
}

class bitmapFile : public hostFixture {
protected:
    void SetUp() override {
        hostFixture::SetUp();
        startHost();
        CreateDirectoryW(L"C:\\out");
    }
    std::string written(const std::wstring& path) {
        std::string b;
        readFileBytes(path, b);
        return b;
    }
};
}  // namespace

// Rows go bottom-up, each padded to four bytes; a palette only below 24 bits.
TEST_F(bitmapFile, GoldenBytesOfEachDepth) {
    // 8 bits, 3 × 2, a palette of 256 entries: a header block of 1064 bytes.
    uint8_t pix8[] = {1, 2, 3, 0, 4, 5, 6, 0};  // top row, then bottom row
    HBITMAP b8 = CreateBitmap(3, 2, 1, 8, pix8);
    RGBQUAD pal[256];
    std::string palette;
    for (int i = 0; i < 256; ++i) {
        pal[i] = RGBQUAD{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2), 0};
        palette += std::string{static_cast<char>(i), static_cast<char>(255 - i), static_cast<char>(i / 2), '\0'};
    }
    SetDIBColorTable(b8, 0, 256, pal);
    std::vector<uint8_t> info8 = createBitmapInfo(b8);
    EXPECT_EQ(info8.size(), 1064u);
    ASSERT_EQ(saveBitmapFile(L"C:\\out\\eight.bmp", b8), 1);
    std::string rows8 = std::string("\x04\x05\x06\x00", 4) + std::string("\x01\x02\x03\x00", 4);
    EXPECT_EQ(written(L"C:\\out\\eight.bmp"), bmpBytes(3, 2, 8, 256, palette, rows8));
    EXPECT_EQ(written(L"C:\\out\\eight.bmp").size(), 14u + 1064u + 8u);

    // 24 bits, 3 × 2: 9 bytes a row padded to 12.
    std::string top24 = "abcdefghi", bottom24 = "jklmnopqr";
    std::string pix24 = top24 + std::string(3, '\0') + bottom24 + std::string(3, '\0');
    HBITMAP b24 = CreateBitmap(3, 2, 1, 24, pix24.data());
    ASSERT_EQ(saveBitmapFile(L"C:\\out\\rgb.bmp", b24), 1);
    EXPECT_EQ(written(L"C:\\out\\rgb.bmp"),
              bmpBytes(3, 2, 24, 0, "", bottom24 + std::string(3, '\0') + top24 + std::string(3, '\0')));

    // 32 bits, 2 × 2: no padding, no palette.
    std::string top32 = "ABCDEFGH", bottom32 = "IJKLMNOP";
    std::string pix32 = top32 + bottom32;
    HBITMAP b32 = CreateBitmap(2, 2, 1, 32, pix32.data());
    ASSERT_EQ(saveBitmapFile(L"C:\\out\\rgba.bmp", b32), 1);
    EXPECT_EQ(written(L"C:\\out\\rgba.bmp"), bmpBytes(2, 2, 32, 0, "", bottom32 + top32));

    for (HBITMAP b : {b8, b24, b32}) DeleteObject(b);
}

// A file that cannot be made, or a write that fails, is reported, never
// taken for a written icon.
TEST_F(bitmapFile, FailedCreateOrWriteAnswersZero) {
    HBITMAP b = CreateBitmap(2, 2, 1, 32, nullptr);
    writeFile(L"C:\\out\\taken\\x", "");  // "taken" is a folder
    EXPECT_EQ(saveBitmapFile(L"C:\\out\\taken", b), 0);
    setFileWritesFail(true);
    EXPECT_EQ(saveBitmapFile(L"C:\\out\\full.bmp", b), 0);
    setFileWritesFail(false);
    EXPECT_EQ(saveBitmapFile(L"C:\\out\\fine.bmp", b), 1);
    DeleteObject(b);
}
