/*
 * Loads the host's pictures by name: the name is checked, turned into a path in the resource
 * folder and decoded with libpng into a new 32-bit bitmap. Nothing is cached, so each successful
 * call gives a separate bitmap that the caller frees with DeleteObject.
 */
#include "gfx/qmCMImgMgr.h"
#include "afx/CString.h"
#include "log/hostLog.h"
#include "win/moduleLoader.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <png.h>
#include <vector>

qmCMImgMgr* qmCMImgMgr::get() {
    static qmCMImgMgr m;
    return &m;
}

std::string qmCMImgMgr::resourceFolder() const {
    return m_folder.empty() ? moduleLoader_c::get().moduleFolder() + "/resources" : m_folder;
}

namespace {
struct pngRead_s {
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Frees the libpng structures on the ordinary returns, also when creating info failed and only
    // png exists.
    ~pngRead_s() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Decodes a PNG file into 32-bit rows (B, G, R, A bytes, top-down).
HBITMAP decodePng(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) return nullptr;
    unsigned char sig[8];
    if (std::fread(sig, 1, 8, f.get()) != 8 || png_sig_cmp(sig, 0, 8)) return nullptr;
    pngRead_s r;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!r.png) return nullptr;
    r.info = png_create_info_struct(r.png);
    if (!r.info) return nullptr;
    HBITMAP bmp = nullptr;
    std::vector<png_bytep> rows;
    // No error callbacks were given, so libpng reports a failure by jumping back to this point. It
    // must be set before the first call that reads the file.
    if (setjmp(png_jmpbuf(r.png))) {
        DeleteObject(bmp);
        return nullptr;
    }
    png_init_io(r.png, f.get());
    // The signature test has already consumed eight bytes of the stream; libpng must be told or it
    // would look for them again.
    png_set_sig_bytes(r.png, 8);
    png_read_info(r.png, r.info);
    png_uint_32 w = png_get_image_width(r.png, r.info), h = png_get_image_height(r.png, r.info);
    // Pictures of the host are small; anything larger is no resource of ours.
    if (w == 0 || h == 0 || w > 8192 || h > 8192) return nullptr;
    // These settings bring palette, grey and 16-bit pictures to one layout of four 8-bit channels;
    // pictures without alpha get 0xFF. They have to be made before png_read_update_info, which
    // works out the resulting row size.
    png_set_expand(r.png);
    png_set_strip_16(r.png);
    png_set_gray_to_rgb(r.png);
    png_set_bgr(r.png);
    png_set_add_alpha(r.png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(r.png, r.info);
    // A 32-bit bitmap has a stride of exactly w * 4, so this equality guarantees that decoded rows
    // fit the bitmap's rows.
    if (png_get_rowbytes(r.png, r.info) != w * 4) return nullptr;
    bmp = CreateBitmap(static_cast<int>(w), static_cast<int>(h), 1, 32, nullptr);
    rows.resize(h);
    // The pointers lead straight into the bitmap, so libpng decodes in place without a second
    // copy.
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = bmp->rows.data() + static_cast<size_t>(y) * bmp->stride();
    png_read_image(r.png, rows.data());
    png_read_end(r.png, nullptr);
    return bmp;
}
}  // namespace

HBITMAP qmCMImgMgr::qmCM_LoadPNGFromResource(const wchar_t* name, int, int, int, int, int) {
    if (!name || !*name) return nullptr;
    std::string n = toUtf8(name);
    // Resource names are plain identifiers.
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return nullptr;
    HBITMAP b = decodePng(resourceFolder() + "/" + n + ".png");
    hostLogLine("picture loaded " + n + (b ? "" : " missing"));
    return b;
}
