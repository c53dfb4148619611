// The host's JPEG library: writes an RGB picture as a baseline JPEG file.
#include "qmlexport.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {
struct jpegError_s {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};
void onJpegError(j_common_ptr info) {
    auto* e = reinterpret_cast<jpegError_s*>(info->err);
    std::longjmp(e->jump, 1);
}
}  // namespace

// rgb holds height rows of width pixels, three bytes each. Answers 1 when
// the file was written.
QML_EXTERN_C int qmlJpegWriteRgb(const char* hostPath, int width, int height, const unsigned char* rgb, int quality) {
    if (!hostPath || !rgb || width <= 0 || height <= 0 || width > 16384 || height > 16384) return 0;
    std::FILE* f = std::fopen(hostPath, "wb");
    if (!f) return 0;
    jpeg_compress_struct c{};
    jpegError_s err{};
    c.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = onJpegError;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&c);
        std::fclose(f);
        std::remove(hostPath);
        return 0;
    }
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = static_cast<JDIMENSION>(width);
    c.image_height = static_cast<JDIMENSION>(height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality < 1 || quality > 100 ? 90 : quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb + static_cast<size_t>(c.next_scanline) * width * 3);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return std::fclose(f) == 0 ? 1 : 0;
}
