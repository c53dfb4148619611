// Writes the host's PNG pictures into a folder: pnggen <folder>.
#include "gfx/iconGlyphs.h"
#include "resources/iconResources.h"

#include <cstdio>
#include <png.h>
#include <string>
#include <vector>

namespace {
// Draws one strip of square images side by side, each size pixels wide and high, and returns false
// if the file cannot be opened, written or closed.
bool writePng(const std::string& path, int group, int images, int size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports its errors by jumping back to this setjmp, so a failure in any later png call
    // lands in this branch, which frees the structures and closes the file.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(f);
        return false;
    }
    int w = size * images, h = size;
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(w) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // With size 20, x = 45 is column 5 of image 2. The pixel has alpha in its top byte
            // while PNG wants red first, so 0x80112233 is stored as 11 22 33 80.
            uint32_t p = iconGlyphPixel(group, x / size, x % size, y, size);
            row[x * 4 + 0] = static_cast<png_byte>(p >> 16);
            row[x * 4 + 1] = static_cast<png_byte>(p >> 8);
            row[x * 4 + 2] = static_cast<png_byte>(p);
            row[x * 4 + 3] = static_cast<png_byte>(p >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered bytes, so a full disk may show up only here.
    return std::fclose(f) == 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pnggen FOLDER\n");
        return 2;
    }
    std::string dir = argv[1];
    // Suffix and size share an index: "_32" goes with 32, so a strip of 10 images becomes 320 by
    // 32 pixels. The first failure ends the run and leaves the earlier files in place.
    for (const pngIconBase_s& b : kPngIconBases)
        for (size_t i = 0; i < kPngIconSuffixes.size(); ++i) {
            std::string path = dir + "/" + b.base + kPngIconSuffixes[i] + ".png";
            if (!writePng(path, b.picture.group, b.picture.images, kPngIconSizes[i])) {
                std::fprintf(stderr, "pnggen: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    return 0;
}
