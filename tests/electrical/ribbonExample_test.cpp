// The ribbon-cable example run by the headless host: the cable is laid
// between the two sockets by the auto route and saved with its frames;
// every frame it logs is orthonormal and right-handed, the drag changes the
// sketch, the refused arrow leaves it as it was and pushes no step, and
// undoing gives back the sketch of before the drag.
#include "support/runExample.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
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

// The position of point I of a saved route sketch.
std::vector<double> pointAt(const nlohmann::json& sketch, int i) {
    return sketch["points"][static_cast<size_t>(i)]["at"].get<std::vector<double>>();
}

void expectNear(const std::vector<double>& got, const std::vector<double>& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-9) << what << " [" << k << "]";
}
}  // namespace

TEST(ribbonExample, CableRoutedBetweenTheSocketsFramesRightHandedAndUndoGivesTheSketchBack) {
    const fs::path out = fs::temp_directory_path() / ("qmlribbon-" + std::to_string(::getpid()));
    fs::remove_all(out);
    const hostRun_s run = runExample("ribbon-cable", "ribbon-cable.script", out);
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    std::istringstream in(run.out);
    std::vector<std::string> digests;
    int frames = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("route sketch Route1:", 0) == 0) digests.push_back(line.substr(line.rfind(' ') + 1));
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
    // Two laid by the auto route, four for the drag, three for the turn,
    // two for the twist.
    EXPECT_GE(frames, 2 + 4 + 3 + 2);
    ASSERT_EQ(digests.size(), 10u);
    EXPECT_EQ(digests[1], digests[0]);  // saved, closed and opened again
    EXPECT_EQ(digests[2], digests[1]);  // edited
    EXPECT_NE(digests[3], digests[2]);  // the drag
    EXPECT_NE(digests[4], digests[3]);  // the turn
    EXPECT_EQ(digests[6], digests[5]);  // the refused arrow on the held point
    // The refused arrow leaves no step: the four undos take the hold, the
    // twist, the turn and the drag.
    const size_t refused = run.out.find("tip message 21576\n");
    ASSERT_NE(refused, std::string::npos);
    EXPECT_EQ(run.out.find("undo pushed", refused), std::string::npos) << run.out.substr(refused);
    EXPECT_NE(run.out.find("undo pushed Fix Point\n"), std::string::npos);
    EXPECT_EQ(digests[7], digests[2]);  // undone
    EXPECT_EQ(digests[8], digests[7]);  // saved so
    EXPECT_EQ(digests[9], digests[7]);  // closed, opened, edited and rebuilt

    // The route as last saved (the edit undone): a ribbon route whose stubs leave the
    // two sockets along their connection points and whose spline joins the
    // stubs' ends, with a frame and an orientation line of the cable's width
    // at each of those ends.
    const fs::path saved = out / "ribbon-cable" / "examples" / "ribbon-cable" / "plant" / "Route1.qmlasm";
    const nlohmann::json doc = nlohmann::json::parse(readAll(saved), nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << saved;
    EXPECT_EQ(doc["routeType"], 6);
    EXPECT_EQ(doc["routeSubType"], 30);
    const nlohmann::json& sketch = doc["routeSketch"];
    ASSERT_EQ(sketch["splines"].size(), 1u);
    const std::vector<int> through = sketch["splines"][0]["points"].get<std::vector<int>>();
    ASSERT_EQ(through.size(), 2u);
    // Socket A at the origin, socket B at (120, 40, 0) mm; their connection
    // points 9.4 mm above, pointing up.
    const double sockets[2][2] = {{0.0, 0.0}, {0.12, 0.04}};
    for (int end = 0; end < 2; ++end) {
        const std::vector<double> at = pointAt(sketch, through[static_cast<size_t>(end)]);
        EXPECT_NEAR(at[0], sockets[end][0], 1e-9);
        EXPECT_NEAR(at[1], sockets[end][1], 1e-9);
        EXPECT_GT(at[2], 0.0094);
        // The stub (not construction) from below the connection point to the
        // spline's end.
        bool stub = false, orientation = false;
        for (const auto& line : sketch["lines"]) {
            const int p = through[static_cast<size_t>(end)];
            if (line.is_null() || (line["to"] != p && line["from"] != p)) continue;
            const std::vector<double> from = pointAt(sketch, line["from"]), to = pointAt(sketch, line["to"]);
            const double length = std::hypot(to[0] - from[0], to[1] - from[1], to[2] - from[2]);
            if ((line["flags"].get<int>() & 1) == 0) {
                stub = true;
                expectNear({from[0], from[1]}, {sockets[end][0], sockets[end][1]}, "stub start");
                EXPECT_LT(from[2], 0.0094);
            } else {
                orientation = true;
                EXPECT_NEAR(length, 0.0254, 1e-9) << "the orientation line spans the ribbon";
            }
        }
        EXPECT_TRUE(stub && orientation) << "end " << end;
    }
    const nlohmann::json& ribbon = doc["ribbonCable"];
    EXPECT_EQ(ribbon["part"], "FRC-20 1.27");
    expectNear(ribbon["values"].get<std::vector<double>>(), {0.0254, 0.0009, 0.0}, "ribbon values");
    ASSERT_EQ(ribbon["frames"].size(), 2u);
    EXPECT_EQ(ribbon["frames"][0]["point"], through[0]);
    EXPECT_EQ(ribbon["frames"][1]["point"], through[1]);
    fs::remove_all(out);
    for (const char* l : {".log.stdout", ".log.stderr"}) fs::remove(out.string() + l);
}
