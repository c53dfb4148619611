/*
 * Keeps bitmaps in plain memory behind the names of the Windows drawing calls. CreateBitmap
 * allocates a gdiBitmap_s that its caller owns until DeleteObject; the other calls read or fill it
 * through the handle. Rows are stored top-down, and GetDIBits turns them over on the way out.
 * Failure is answered with null or 0.
 */
#include "gfx/gdi.h"

#include <algorithm>
#include <cstring>

struct gdiDC_s {
    int unused = 0;
};

HBITMAP CreateBitmap(int width, int height, unsigned planes, unsigned bitsPixel, const void* bits) {
    if (width <= 0 || height <= 0 || planes != 1 ||
        (bitsPixel != 1 && bitsPixel != 4 && bitsPixel != 8 && bitsPixel != 16 && bitsPixel != 24 && bitsPixel != 32))
        return nullptr;
    auto* b = new gdiBitmap_s;
    b->width = width;
    b->height = height;
    b->bitsPixel = static_cast<int>(bitsPixel);
    // stride() works from width and bitsPixel, so both must be set before this.
    b->rows.assign(static_cast<size_t>(b->stride()) * static_cast<size_t>(height), 0);
    // The caller's buffer must hold stride times height bytes, row padding included.
    if (bits) std::memcpy(b->rows.data(), bits, b->rows.size());
    // One entry per possible pixel value, 256 for 8 bits, all black until SetDIBColorTable fills
    // them.
    if (bitsPixel <= 8) b->palette.assign(size_t{1} << bitsPixel, RGBQUAD{});
    return b;
}

unsigned SetDIBColorTable(HBITMAP bmp, unsigned start, unsigned count, const RGBQUAD* colors) {
    // Bitmaps deeper than 8 bits have an empty palette, so they end here with 0 for any start.
    if (!bmp || !colors || start >= bmp->palette.size()) return 0;
    unsigned n = 0;
    for (; n < count && start + n < bmp->palette.size(); ++n) bmp->palette[start + n] = colors[n];
    return n;
}

int DeleteObject(HGDIOBJ obj) {
    // The handle carries no type, so it must come from CreateBitmap. Deleting null does nothing
    // and answers 0.
    delete static_cast<gdiBitmap_s*>(obj);
    return obj ? 1 : 0;
}

int GetObjectW(HGDIOBJ obj, int size, void* out) {
    auto* b = static_cast<gdiBitmap_s*>(obj);
    if (!b || !out || size < static_cast<int>(sizeof(BITMAP))) return 0;
    BITMAP bm;
    bm.bmWidth = b->width;
    bm.bmHeight = b->height;
    bm.bmWidthBytes = b->stride();
    bm.bmPlanes = 1;
    bm.bmBitsPixel = static_cast<uint16_t>(b->bitsPixel);
    std::memcpy(out, &bm, sizeof bm);
    return static_cast<int>(sizeof bm);
}

HDC GetDC(CWnd*) {
    // One shared context serves each caller, which is why ReleaseDC has nothing to free.
    static gdiDC_s screen;
    return &screen;
}

int ReleaseDC(CWnd*, HDC dc) {
    return dc ? 1 : 0;
}

int GetDIBits(HDC dc, HBITMAP bmp, unsigned start, unsigned lines, void* bits, BITMAPINFO* info, unsigned) {
    if (!dc || !bmp || !info || info->bmiHeader.biBitCount != bmp->bitsPixel) return 0;
    if (start >= static_cast<unsigned>(bmp->height)) return 0;
    // Clips the request to the rows left: 8 lines from start 6 of a 10-row bitmap give 4, the
    // stored rows 3 down to 0.
    unsigned n = std::min(lines, static_cast<unsigned>(bmp->height) - start);
    size_t stride = static_cast<size_t>(bmp->stride());
    if (bits)
        for (unsigned i = 0; i < n; ++i) {
            // Row start + i counted from the bottom.
            size_t from = static_cast<size_t>(bmp->height - 1 - static_cast<int>(start + i)) * stride;
            std::memcpy(static_cast<uint8_t*>(bits) + i * stride, bmp->rows.data() + from, stride);
        }
    // BITMAPINFO declares a single colour, so the caller must allocate room for the full palette
    // behind the header. It is filled even when bits is null.
    for (size_t i = 0; i < bmp->palette.size(); ++i) info->bmiColors[i] = bmp->palette[i];
    return static_cast<int>(n);
}
