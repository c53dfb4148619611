// The picture of a tube's centre line: the host's isometric view, y up.
#include "gfx/uiPictureService.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {
struct box_s {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// Where the drawing is: the pixels that are not the background.
box_s drawn(const std::vector<mgPoint_c>& path) {
    const std::vector<unsigned char> img = uiPictureService_c::renderIsometric(path);
    box_s b;
    for (int y = 0; y < uiPictureService_c::kHeight; ++y)
        for (int x = 0; x < uiPictureService_c::kWidth; ++x) {
            const unsigned char* p = &img[(static_cast<size_t>(y) * uiPictureService_c::kWidth + x) * 3];
            if (p[0] == 238 && p[1] == 238 && p[2] == 238) continue;
            b.left = std::min(b.left, x);
            b.right = std::max(b.right, x);
            b.top = std::min(b.top, y);
            b.bottom = std::max(b.bottom, y);
        }
    return b;
}
}  // namespace

TEST(pictureService, TheIsometricViewHasYUp) {
    // A run along y stands upright; runs along x and z lie across the
    // picture, x falling to the right and z to the left.
    const box_s up = drawn({{0, 0, 0}, {0, 1, 0}});
    EXPECT_LE(up.width(), 13);
    EXPECT_GT(up.height(), 200);
    for (const mgPoint_c& along : {mgPoint_c(1, 0, 0), mgPoint_c(0, 0, 1)}) {
        const box_s flat = drawn({{0, 0, 0}, along});
        EXPECT_GT(flat.width(), 200);
    }
}
