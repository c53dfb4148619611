// The clip-routing example run by the headless host: the wires it packs
// through the clamp touch as the packing promises, overlap nowhere and stay
// inside the clamp's opening.
#include "support/runExample.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {
struct packedWire_s {
    double d, x, y, z;
};
}  // namespace

TEST(clipExample, PackedWiresTouchWithoutOverlapInsideTheOpening) {
    const fs::path out = fs::temp_directory_path() / ("qmlclips-" + std::to_string(::getpid()));
    fs::remove_all(out);
    const hostRun_s run = runExample("clip-routing", "clip-routing.script", out);
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    std::istringstream text(run.out);
    std::vector<packedWire_s> wires;
    bool packed = false;
    for (std::string line; std::getline(text, line);) {
        if (line == "page 52284 wires packed sorted") packed = true;
        char id[32];
        packedWire_s w{};
        if (packed && std::sscanf(line.c_str(), "page 52284 wire %31s diameter %lf at %lf %lf %lf", id, &w.d, &w.x,
                                  &w.y, &w.z) == 5)
            wires.push_back(w);
    }
    fs::remove_all(out);
    for (const char* l : {".log.stdout", ".log.stderr"}) fs::remove(out.string() + l);
    ASSERT_EQ(wires.size(), 3u);
    // The thinnest lies on the axis; each other wire touches one or two
    // placed before it: centre distance the sum of the radii plus 1e-8.
    EXPECT_NEAR(std::hypot(wires[0].x, wires[0].y), 0.0, 1e-12);
    EXPECT_LE(wires[0].d, wires[1].d);
    EXPECT_LE(wires[1].d, wires[2].d);
    const double opening = 0.016 / 2;
    for (size_t i = 0; i < wires.size(); ++i) {
        int touching = 0;
        for (size_t k = 0; k < wires.size(); ++k) {
            if (k == i) continue;
            const double gap =
                std::hypot(wires[i].x - wires[k].x, wires[i].y - wires[k].y) - (wires[i].d + wires[k].d) / 2;
            EXPECT_GE(gap, 0.0) << "wires " << i << " and " << k << " overlap";
            if (k < i && std::fabs(gap - 1e-8) < 1e-11) ++touching;
        }
        if (i > 0) { EXPECT_GE(touching, 1) << "wire " << i; }
        EXPECT_LE(std::hypot(wires[i].x, wires[i].y) + wires[i].d / 2, opening) << "wire " << i << " inside";
    }
}
