#pragma once
#include "qmlexport.h"

#include <cstdint>
#include <vector>

class CWnd;

// The drawing layer of the host as far as bitmaps go: bitmaps with real
// pixels, their description, and their rows read out in the device-
// independent layout that ".bmp" files hold.
struct RGBQUAD {
    uint8_t rgbBlue = 0, rgbGreen = 0, rgbRed = 0, rgbReserved = 0;
};
struct BITMAP {
    int32_t bmType = 0;
    int32_t bmWidth = 0;
    int32_t bmHeight = 0;
    int32_t bmWidthBytes = 0;
    uint16_t bmPlanes = 0;
    uint16_t bmBitsPixel = 0;
    void* bmBits = nullptr;
};
struct BITMAPINFOHEADER {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
constexpr uint32_t BI_RGB = 0;
constexpr unsigned DIB_RGB_COLORS = 0;

// A bitmap: rows top-down, each padded to four bytes; a palette for 8 bits
// and fewer.
struct gdiBitmap_s {
    int width = 0;
    int height = 0;
    int bitsPixel = 0;
    std::vector<uint8_t> rows;
    std::vector<RGBQUAD> palette;
    int stride() const { return ((bitsPixel * width + 31) / 32) * 4; }
};
using HBITMAP = gdiBitmap_s*;
using HGDIOBJ = void*;
struct gdiDC_s;
using HDC = gdiDC_s*;

// Rows of bits are given top-down, padded to four bytes; null gives zeros.
QMLAPI HBITMAP CreateBitmap(int width, int height, unsigned planes, unsigned bitsPixel, const void* bits);
// The palette of a bitmap of 8 bits or fewer; answers the entries set.
QMLAPI unsigned SetDIBColorTable(HBITMAP bmp, unsigned start, unsigned count, const RGBQUAD* colors);
QMLAPI int DeleteObject(HGDIOBJ obj);
// Fills a BITMAP; answers the bytes written, 0 for no bitmap.
QMLAPI int GetObjectW(HGDIOBJ obj, int size, void* out);
QMLAPI HDC GetDC(CWnd* wnd);
QMLAPI int ReleaseDC(CWnd* wnd, HDC dc);
// Reads rows bottom-up into bits at the bit count of info's header (which
// must be the bitmap's own), padded to four bytes, and fills info's colour
// table for 8 bits and fewer. Answers the rows read, 0 on failure.
QMLAPI int GetDIBits(HDC dc, HBITMAP bmp, unsigned start, unsigned lines, void* bits, BITMAPINFO* info, unsigned usage);
