/*
 * Decides whether a file is an uncompressed bitmap whose header fields agree with each other and
 * with the bytes read. The whole file is loaded, fields are picked out at fixed offsets, and the
 * first check that fails ends the call with its reason. Pixel values are not examined.
 */
#include "gfx/bmpFile.h"
#include "win/files.h"

#include <cstdint>
#include <cstring>

namespace {
// Copies byte by byte because the offsets need not be aligned. The caller must have made sure that
// at + 4 lies within b.
uint32_t u32(const std::string& b, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
uint16_t u16(const std::string& b, size_t at) {
    uint16_t v = 0;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}
int fail(std::string* why, const char* text) {
    if (why) *why = text;
    return 0;
}
}  // namespace

int readBmpFileInfo(const std::wstring& winPath, bmpFileInfo_s* out, std::string* why) {
    std::string b;
    if (!readFileBytes(winPath, b)) return fail(why, "no such file");
    // The size test comes first: the header reads below reach up to byte 50 and have no bounds
    // checks of their own.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return fail(why, "not a bitmap file");
    if (u32(b, 2) != b.size()) return fail(why, "file size does not match");
    if (u32(b, 14) != 40) return fail(why, "unknown bitmap header");
    auto width = static_cast<int32_t>(u32(b, 18)), height = static_cast<int32_t>(u32(b, 22));
    uint16_t planes = u16(b, 26), bits = u16(b, 28);
    uint32_t compression = u32(b, 30), imageSize = u32(b, 34), colours = u32(b, 46);
    // A negative height, which marks top-down rows in this format, is refused as well.
    if (width <= 0 || height <= 0 || width > 65536 || height > 65536 || planes != 1 || compression != 0)
        return fail(why, "bad bitmap header");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return fail(why, "bad bit count");
    if (bits < 24 && colours != (1u << bits)) return fail(why, "palette size does not match");
    // Rows are padded to 32 bits: 33 pixels of 1 bit give (33 + 31) / 32 = 2 words, so 8 bytes.
    uint64_t rowBytes = ((uint64_t{bits} * static_cast<uint64_t>(width) + 31) / 32) * 4;
    if (imageSize != rowBytes * static_cast<uint64_t>(height)) return fail(why, "image size does not match");
    // Pixels must follow the palette directly: with 256 colours the offset is 54 + 1024 = 1078.
    if (u32(b, 10) != 54 + 4 * colours) return fail(why, "pixel offset does not match");
    if (uint64_t{54} + 4 * colours + imageSize != b.size()) return fail(why, "sizes do not add up");
    if (out) *out = {width, height, bits};
    return 1;
}
