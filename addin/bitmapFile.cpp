/*
 * Writes a GDI bitmap to disk as a .bmp file. saveBitmapFile builds the header block, borrows the
 * screen DC for the conversion and has writeBitmapFile fetch the pixels and write the three parts
 * in file order.
 */
#include "addin/bitmapFile.h"
#include "win/fileHandles.h"
#include "win/files.h"

#include <algorithm>
#include <cstring>

namespace {
// Rounds up to a depth that the format knows, so 15 bits count as 16.
int roundedDepth(int bits) {
    for (int d : {1, 4, 8, 16, 24})
        if (bits <= d) return d;
    return 32;
}
}  // namespace

std::vector<uint8_t> createBitmapInfo(HBITMAP bitmap) {
    BITMAP bm;
    GetObjectW(bitmap, sizeof bm, &bm);
    int depth = roundedDepth(bm.bmPlanes * bm.bmBitsPixel);
    uint32_t colours = depth < 24 ? (1u << depth) : 0;
    // Room for one entry stays even without a palette, because BITMAPINFO itself ends in one.
    std::vector<uint8_t> block(sizeof(BITMAPINFOHEADER) + 4 * std::max<uint32_t>(colours, 1), 0);
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = bm.bmWidth;
    h.biHeight = bm.bmHeight;
    h.biPlanes = bm.bmPlanes;
    h.biBitCount = bm.bmBitsPixel;
    h.biCompression = BI_RGB;
    h.biClrUsed = colours;
    // Rows are padded to 4 bytes: 10 pixels at 24 bits are 240 bits, which gives 8 * 4 = 32 bytes.
    h.biSizeImage = static_cast<uint32_t>(((depth * bm.bmWidth + 31) / 32) * 4 * bm.bmHeight);
    std::memcpy(block.data(), &h, sizeof h);
    return block;
}

int writeBitmapFile(const std::wstring& file, BITMAPINFO* info, HBITMAP bitmap, HDC dc) {
    BITMAPINFOHEADER& h = info->bmiHeader;
    std::vector<uint8_t> pixels(h.biSizeImage);
    // Must run before the header is written, since it also fills in the palette behind it.
    GetDIBits(dc, bitmap, 0, static_cast<unsigned>(h.biHeight), pixels.data(), info, DIB_RGB_COLORS);
    HANDLE f = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return 0;
    uint32_t headerBlock = 40 + 4 * h.biClrUsed;
    uint8_t fileHeader[14] = {'B', 'M'};
    // With 16 colours the header block is 40 + 64 = 104 bytes and the pixels start at 118.
    uint32_t size = 14 + headerBlock + h.biSizeImage, offset = 14 + headerBlock;
    std::memcpy(fileHeader + 2, &size, 4);
    std::memcpy(fileHeader + 10, &offset, 4);
    uint32_t written = 0;
    // A short or failed write leaves a file the host cannot use: the caller
    // drops the group instead of handing it over.
    bool ok = WriteFile(f, fileHeader, 14, &written, nullptr) && written == 14 &&
              WriteFile(f, info, headerBlock, &written, nullptr) && written == headerBlock &&
              WriteFile(f, pixels.data(), h.biSizeImage, &written, nullptr) && written == h.biSizeImage;
    // CloseHandle comes first so that the file is closed after a failed write too.
    return CloseHandle(f) && ok ? 1 : 0;
}

int saveBitmapFile(const std::wstring& file, HBITMAP bitmap) {
    std::vector<uint8_t> info = createBitmapInfo(bitmap);
    HDC dc = GetDC(nullptr);
    int ok = writeBitmapFile(file, reinterpret_cast<BITMAPINFO*>(info.data()), bitmap, dc);
    ReleaseDC(nullptr, dc);
    return ok;
}
