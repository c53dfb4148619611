#pragma once
#include <cstdint>

// The host's command pictures: a square glyph per image index, drawn at any
// size. A frame, a face coloured by the group and a mark of index + 1 bars,
// so that neighbouring images in a strip tell apart. Pixels are 0xAARRGGBB.
inline uint32_t iconGlyphPixel(int group, int image, int x, int y, int size) {
    if (x == 0 || y == 0 || x == size - 1 || y == size - 1) return 0xFF202020u;
    uint32_t r = static_cast<uint32_t>(60 + (group * 53) % 160);
    uint32_t g = static_cast<uint32_t>(80 + (group * 97 + image * 11) % 150);
    uint32_t b = static_cast<uint32_t>(120 + (image * 37) % 130);
    int bars = image % 8 + 1;
    int cell = size / (bars + 1);
    bool mark =
        cell > 0 && y > size / 4 && y < size - size / 4 && x % cell == cell / 2 && x / cell >= 1 && x / cell <= bars;
    if (mark) return 0xFFFFFFFFu;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// The 8-bit palette of the old pictures: index i has the grey i except the
// few colours the glyphs need, picked by nearest grey of their light.
inline uint8_t iconGlyphGreyIndex(uint32_t argb) {
    uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return static_cast<uint8_t>((r * 30 + g * 59 + b * 11) / 100);
}
