// Piping component files after edits a fabricator's route goes through: a
// file is true to the route or not written at all.
#include "routing/pcfReader.h"
#include "support/runExample.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class fabricatorFiles : public ::testing::Test {
protected:
    void SetUp() override {
        m_out = fs::temp_directory_path() / ("qmlfabfiles-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_out);
        fs::create_directories(m_out);
    }
    void TearDown() override {
        if (!std::getenv("QML_KEEP_TEST_ROOT")) fs::remove_all(m_out);
    }
    // Runs the script's lines; the plant's files are under plant().
    hostRun_s run(const std::string& lines) {
        const fs::path script = m_out / "run.script";
        std::ofstream(script) << lines;
        return runRoutehost({script.string(), "--root", QML_SOURCE_DIR, "--out", (m_out / "out").string(), "--check"},
                            (m_out / "run.log").string());
    }
    fs::path plant() const { return m_out / "out" / "run" / "examples" / "drain-slope" / "plant"; }
    fs::path m_out;
};

// The drain run from the tank's flange, sloped 1:100.
const char* const kSlopedDrain =
    "pref bool 752 on\n"
    "start\n"
    "open C:\\examples\\drain-slope\\plant\\tank drain.qmlasm\n"
    "start-route FlangeT 0.1 0.1143 C:\\library\\routeAssembly.asmdot\n";
const char* const kSlope =
    "select-clear\n"
    "select-at 0 1 0.6\n"
    "select-at 0 1 2\n"
    "select plane Top\n"
    "select-at 0 1 0.5\n"
    "slope add 1:100 flip\n"
    "rebuild\n";

struct pipe_s {
    double length = 0.0;  // mm
    double weight = 0.0;
    double bore = 0.0;
};

std::vector<pipe_s> pipesOf(const std::string& text) {
    std::vector<pipe_s> pipes;
    for (const pcfRecord_s& r : pcfReader_c::read(text).records) {
        const auto ends = r.pointsOf("END-POINT");
        if (r.keyword != "PIPE" || ends.size() != 2) continue;
        pipe_s p;
        p.length = std::hypot(ends[0]->x - ends[1]->x, ends[0]->y - ends[1]->y, ends[0]->z - ends[1]->z);
        p.weight = std::atof(r.value("WEIGHT").c_str());
        p.bore = ends[0]->bore;
        pipes.push_back(p);
    }
    return pipes;
}

}  // namespace

// A reducer dropped on a sloped run splits it: the pipe left before the
// reducer weighs what its own length weighs, not the unsplit run's mass.
TEST_F(fabricatorFiles, APipeOfASplitSlopedRunWeighsItsOwnLength) {
    hostRun_s r =
        run(std::string(kSlopedDrain) + "sketch-line 0 1 0.7712 0 1 4\nrebuild\n" + kSlope +
            "pcf C:\\examples\\drain-slope\\plant\\whole\\tank drain.pcf\n"
            "drop R1 0 0.975782 2.9898 C:\\library\\piping\\reducers\\concentric reducer NPS 3 x 2 BW.qmlprt\n"
            "rebuild\n"
            "pcf C:\\examples\\drain-slope\\plant\\red\\tank drain.pcf\n"
            "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<pipe_s> whole = pipesOf(readWholeFile(plant() / "whole" / "Route1.pcf"));
    const std::vector<pipe_s> split = pipesOf(readWholeFile(plant() / "red" / "Route1.pcf"));
    // The unsplit run's NPS 3 pipe gives the mass of a metre of it.
    double perMetre = 0.0;
    for (const pipe_s& p : whole)
        if (p.bore > 80.0 && p.length > 3000.0) perMetre = p.weight / p.length * 1000.0;
    ASSERT_GT(perMetre, 0.0) << readWholeFile(plant() / "whole" / "Route1.pcf");
    int checked = 0;
    for (const pipe_s& p : split)
        if (p.bore > 80.0 && p.length > 100.0) {
            ++checked;
            EXPECT_NEAR(p.weight, perMetre * p.length / 1000.0, 0.001 * p.weight)
                << "a pipe of " << p.length << " mm weighs " << p.weight;
        }
    EXPECT_GT(checked, 0) << readWholeFile(plant() / "red" / "Route1.pcf");
}

// A valve at the far end of the drain run, the run sloped: the slope
// carries the valve with the run, so the sloped file holds the VALVE with
// both its ends as the level one does (a part left with an end off the
// route would refuse the file instead of writing half a record).
TEST_F(fabricatorFiles, AValveAtTheEndOfASlopedRunGoesWithItIntoTheFile) {
    hostRun_s r = run(std::string(kSlopedDrain) +
                      "sketch-line 0 1 0.7712 0 1 3\n"
                      "drop V1 0 1 3 C:\\library\\piping\\valves\\gate valve NPS 3 class 150 BW.qmlprt\n"
                      "rebuild\n"
                      "pcf C:\\examples\\drain-slope\\plant\\level\\tank drain.pcf\n" +
                      kSlope + "pcf C:\\examples\\drain-slope\\plant\\sloped\\tank drain.pcf\nquit\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Level and sloped, the file is whole: the valve with both its ends.
    for (const char* folder : {"level", "sloped"}) {
        SCOPED_TRACE(folder);
        const std::string file = readWholeFile(plant() / folder / "Route1.pcf");
        EXPECT_NE(file.find("VALVE\r\n"), std::string::npos) << file;
    }
    size_t written = 0;
    for (size_t at = r.out.find("pcf status 0"); at != std::string::npos; at = r.out.find("pcf status 0", at + 1))
        ++written;
    EXPECT_EQ(written, 2u) << r.out;
    EXPECT_EQ(r.out.find("pcf refused"), std::string::npos) << r.out;
}
