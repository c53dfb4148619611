// The ribbon-cable example run by the headless host: every frame it logs is
// orthonormal and right-handed, the drag changes the sketch, the refused
// arrow leaves it as it was, and undoing gives back the sketch of before
// the drag.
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
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

TEST(ribbonExample, FramesRightHandedAndUndoGivesTheSketchBack) {
    const fs::path script = fs::path(QML_SOURCE_DIR) / "examples" / "ribbon-cable" / "ribbon-cable.script";
    const fs::path out = fs::temp_directory_path() / ("qmlribbon-" + std::to_string(::getpid()));
    fs::remove_all(out);
    const fs::path log = out.string() + ".log";
    const std::string cmd = std::string("'") + QML_ROUTEHOST + "' '" + script.string() + "' --root '" + QML_SOURCE_DIR +
                            "' --out '" + out.string() + "' > '" + log.string() + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << readAll(log);
    std::istringstream in(readAll(log));
    std::vector<std::string> digests;
    int frames = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("route sketch Ribbon1:", 0) == 0) digests.push_back(line.substr(line.rfind(' ') + 1));
        if (line.rfind("ribbon frame ", 0) != 0) continue;
        std::istringstream w(line.substr(13));
        int point = 0;
        double a[9];
        w >> point;
        for (double& v : a) w >> v;
        ASSERT_FALSE(w.fail()) << line;
        auto dot = [&](int i, int j) {
            return a[3 * i] * a[3 * j] + a[3 * i + 1] * a[3 * j + 1] + a[3 * i + 2] * a[3 * j + 2];
        };
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_NEAR(dot(i, j), i == j ? 1.0 : 0.0, 1e-9) << line;
        // second = third x first
        const double c[3] = {a[7] * a[2] - a[8] * a[1], a[8] * a[0] - a[6] * a[2], a[6] * a[1] - a[7] * a[0]};
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(c[k], a[3 + k], 1e-9) << line;
        ++frames;
    }
    EXPECT_GE(frames, 2 + 4 + 3);
    ASSERT_EQ(digests.size(), 6u);
    EXPECT_NE(digests[1], digests[0]);  // the drag
    EXPECT_NE(digests[2], digests[1]);  // the turn
    EXPECT_EQ(digests[4], digests[3]);  // the refused arrow on the held point
    EXPECT_EQ(digests[5], digests[0]);  // undone
    fs::remove_all(out);
    fs::remove(log);
}
