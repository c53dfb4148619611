/*
 * Draws a model's centre line as a small isometric picture and writes it as a JPEG. The points are
 * projected to a plane, scaled and centred to fit the image, then stamped as overlapping discs
 * along each segment. The encoder is looked up in a library at run time, and both outcomes are
 * logged with the absolute path.
 */
#include "gfx/uiPictureService.h"
#include "log/hostLog.h"
#include "model/moModel.h"
#include "win/files.h"
#include "win/moduleLoader.h"

#include <algorithm>
#include <cmath>

namespace {
using jpegWrite_t = int (*)(const char*, int, int, const unsigned char*, int);

// The host's isometric view: y up (the Top plane's normal), x to the right
// and down, z to the left and down.
void project(const mgPoint_c& p, double* u, double* v) {
    // With c = 0.866 and s = 0.5 the unit x axis goes to (0.866, -0.5), y to (0, 1) and z to
    // (-0.866, -0.5).
    const double c = std::cos(M_PI / 6.0), s = std::sin(M_PI / 6.0);
    *u = (p.x() - p.z()) * c;
    *v = p.y() - (p.x() + p.z()) * s;
}

void dot(std::vector<unsigned char>& img, int x, int y, int r, const unsigned char colour[3]) {
    using K = uiPictureService_c;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            int px = x + dx, py = y + dy;
            // Clips each pixel to the image, as a disc near the border may reach past it, and cuts
            // the square down to a circle of radius r.
            if (px < 0 || py < 0 || px >= K::kWidth || py >= K::kHeight || dx * dx + dy * dy > r * r) continue;
            unsigned char* o = &img[(static_cast<size_t>(py) * K::kWidth + px) * 3];
            o[0] = colour[0];
            o[1] = colour[1];
            o[2] = colour[2];
        }
}
}  // namespace

std::vector<unsigned char> uiPictureService_c::renderIsometric(const std::vector<mgPoint_c>& path) {
    // Three bytes per pixel, all 238, give a light grey ground. An empty path returns just that,
    // which also protects the minimum and maximum searches below from empty lists.
    std::vector<unsigned char> img(static_cast<size_t>(kWidth) * kHeight * 3, 238);
    if (path.empty()) return img;
    std::vector<double> us, vs;
    for (const mgPoint_c& p : path) {
        double u, v;
        project(p, &u, &v);
        us.push_back(u);
        vs.push_back(v);
    }
    auto [umin, umax] = std::minmax_element(us.begin(), us.end());
    auto [vmin, vmax] = std::minmax_element(vs.begin(), vs.end());
    const double margin = 24.0;
    // The floor of 1e-9 keeps the scale finite when all the points project to one spot.
    double span = std::max({*umax - *umin, *vmax - *vmin, 1e-9});
    // A straight tube seen end-on or flat keeps a sensible size.
    double du = std::max(*umax - *umin, span * 0.05), dv = std::max(*vmax - *vmin, span * 0.05);
    // The smaller ratio makes both directions fit inside the margin. A path 2 wide and 0 high has
    // span 2, so dv becomes 0.1 rather than a zero divisor.
    double scale = std::min((kWidth - 2 * margin) / du, (kHeight - 2 * margin) / dv);
    double cu = (*umin + *umax) / 2.0, cv = (*vmin + *vmax) / 2.0;
    // v grows upwards but pixel rows grow downwards, hence the minus in y. The middle of the path
    // lands in the middle of the image.
    auto toPixel = [&](double u, double v, double* x, double* y) {
        *x = kWidth / 2.0 + (u - cu) * scale;
        *y = kHeight / 2.0 - (v - cv) * scale;
    };
    const unsigned char tube[3] = {0, 99, 156}, end[3] = {200, 60, 40};
    for (size_t i = 0; i + 1 < us.size(); ++i) {
        double x0, y0, x1, y1;
        toPixel(us[i], vs[i], &x0, &y0);
        toPixel(us[i + 1], vs[i + 1], &x1, &y1);
        // About one step per pixel of length, so the discs overlap into a line: a segment of 3 by
        // 4 pixels has 5 steps and 6 discs. The minimum of 1 avoids dividing by zero for
        // coinciding points.
        int steps = std::max(1, static_cast<int>(std::hypot(x1 - x0, y1 - y0)));
        for (int k = 0; k <= steps; ++k) {
            double t = static_cast<double>(k) / steps;
            dot(img, static_cast<int>(std::lround(x0 + (x1 - x0) * t)),
                static_cast<int>(std::lround(y0 + (y1 - y0) * t)), 3, tube);
        }
    }
    // Drawn after the tube so that the larger end marks stay on top. A path of one point has no
    // segments and shows only this mark.
    for (size_t i : {size_t{0}, us.size() - 1}) {
        double x, y;
        toPixel(us[i], vs[i], &x, &y);
        dot(img, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), 6, end);
    }
    return img;
}

int uiPictureService_c::writeIsometricJpeg(const moModel_c* model, const CString& winPath) {
    HMODULE lib = LoadLibraryW(L"qmljpeg.dll");
    auto write = lib ? reinterpret_cast<jpegWrite_t>(GetProcAddress(lib, "qmlJpegWriteRgb")) : nullptr;
    auto& files = winFiles_c::get();
    std::string shown = toUtf8(files.absolute(winPath.str()));
    // A null model does not fail: it yields the plain background, which is still written.
    std::vector<unsigned char> img = renderIsometric(model ? model->getCentreLine() : std::vector<mgPoint_c>{});
    // A missing library or entry point takes the same way out as a failed write.
    if (!write || !write(files.hostPathForWrite(winPath.str()).c_str(), kWidth, kHeight, img.data(), 90)) {
        hostLogLine("file not written " + shown);
        return 0;
    }
    hostLogLine("file written " + shown);
    return 1;
}
