/*
 * Finds and loads bitmaps by calling the function qmlres1Bitmap that a module exports, instead of
 * reading a resource section. Both lookups give null when the module is null or lacks that export,
 * or when the id is unknown to it.
 */
#include "resources/resourceModule.h"

#include <vector>

namespace {
using bitmapFn_t = int (*)(int, int*, int*, uint8_t*, uint32_t*);

bitmapFn_t bitmapEntry(HMODULE module) {
    return module ? reinterpret_cast<bitmapFn_t>(GetProcAddress(module, "qmlres1Bitmap")) : nullptr;
}

// Undoes MAKEINTRESOURCEW: the pointer's value is the id itself, so it must not be dereferenced.
int idOf(const wchar_t* id) {
    return static_cast<int>(reinterpret_cast<uintptr_t>(id));
}
}  // namespace

HRSRC FindResourceW(HMODULE module, const wchar_t* id, const wchar_t* type) {
    bitmapFn_t fn = bitmapEntry(module);
    // Types are compared as pointer values, and the null buffers make this call a mere test for
    // the id.
    if (!fn || type != RT_BITMAP || !fn(idOf(id), nullptr, nullptr, nullptr, nullptr)) return nullptr;
    return id;
}

HBITMAP LoadBitmapW(HINSTANCE module, const wchar_t* id) {
    bitmapFn_t fn = bitmapEntry(module);
    int w = 0, h = 0;
    // The first call gets the size, so that the second can fill buffers of the right length.
    if (!fn || !fn(idOf(id), &w, &h, nullptr, nullptr) || w <= 0 || h <= 0) return nullptr;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    std::vector<uint32_t> palette(256);
    fn(idOf(id), &w, &h, pixels.data(), palette.data());
    HBITMAP b = CreateBitmap(w, h, 1, 8, nullptr);
    for (int y = 0; y < h; ++y)
        std::copy(pixels.begin() + y * w, pixels.begin() + (y + 1) * w, b->rows.begin() + y * b->stride());
    std::vector<RGBQUAD> colors(256);
    // Palette entries are 0x00RRGGBB and RGBQUAD starts with blue: 0x00112233 gives 0x33, 0x22,
    // 0x11.
    for (size_t i = 0; i < 256; ++i)
        colors[i] = RGBQUAD{static_cast<uint8_t>(palette[i]), static_cast<uint8_t>(palette[i] >> 8),
                            static_cast<uint8_t>(palette[i] >> 16), 0};
    SetDIBColorTable(b, 0, 256, colors.data());
    return b;
}

HMODULE QmlMFCUtils::LibUtils::GetModuleHandleW(const wchar_t* name) {
    HMODULE h = ::GetModuleHandleW(name);
    return h ? h : LoadLibraryExW(name, nullptr, 0);
}
