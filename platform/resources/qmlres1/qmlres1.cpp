// The host's resource module of the old pictures: 8-bit bitmaps with a
// palette, by id.
#include "gfx/iconGlyphs.h"
#include "qmlexport.h"
#include "resources/iconResources.h"

#include <cstdint>

// Answers 1 and the bitmap's size for a known id; fills the pixel indices
// (rows top-down, width × height bytes) and the 256 palette entries
// (0x00RRGGBB) when given room for them.
QML_EXTERN_C int qmlres1Bitmap(int id, int* width, int* height, uint8_t* indices, uint32_t* palette) {
    for (const bitmapIcon_s& b : kBitmapIcons) {
        if (b.id != id) continue;
        int w = b.size * b.picture.images, h = b.size;
        if (width) *width = w;
        if (height) *height = h;
        if (palette)
            for (uint32_t i = 0; i < 256; ++i) palette[i] = (i << 16) | (i << 8) | i;
        if (indices)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    indices[y * w + x] =
                        iconGlyphGreyIndex(iconGlyphPixel(b.picture.group, x / b.size, x % b.size, y, b.size));
        return 1;
    }
    return 0;
}
