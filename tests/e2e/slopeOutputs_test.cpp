// Sloped runs as a fabricator gets them: the piping component file of a
// route whose slope was refused or made, read back with the project's own
// reader and held against a golden file.
#include "e2e/outputChecks.h"
#include "routing/pcfReader.h"
#include "support/runExample.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path regressionScript(const std::string& name) {
    return fs::path(QML_SOURCE_DIR) / "tests" / "e2e" / "regressions" / (name + ".script");
}

fs::path goldenFile(const std::string& name) {
    return fs::path(QML_SOURCE_DIR) / "tests" / "e2e" / "golden" / name;
}

int recordsOf(const std::string& text, const std::string& keyword) {
    int n = 0;
    for (size_t at = text.find(keyword + "\r\n"); at != std::string::npos; at = text.find(keyword + "\r\n", at + 1))
        if (at == 0 || text[at - 1] == '\n') ++n;
    return n;
}

class slopeOutputs : public ::testing::Test {
protected:
    void SetUp() override {
        m_out = fs::temp_directory_path() / ("qmlslopeout-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_out);
    }
    void TearDown() override {
        if (!std::getenv("QML_KEEP_TEST_ROOT")) fs::remove_all(m_out);
    }
    hostRun_s runScript(const std::string& name) {
        return runRoutehost({regressionScript(name).string(), "--root", QML_SOURCE_DIR, "--out", m_out.string()},
                            m_out.string() + ".log");
    }
    fs::path m_out;
};

// A leg between two bends is not sloped: the refusal leaves the route with
// its three elbows, and the file written after a rebuild is the level
// route's, byte for byte, sound when read back.
TEST_F(slopeOutputs, ASlopeOnALegBetweenTwoBendsKeepsEveryElbow) {
    const std::string name = "a-slope-at-a-bend-is-refused-and-keeps-the-bend";
    hostRun_s r = runScript(name);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("message box 55056"), std::string::npos);
    const fs::path plant = m_out / name / "examples" / "flange-auto-route" / "plant";
    const std::string sloped = readWholeFile(plant / "sloped" / "Route1.pcf");
    EXPECT_EQ(recordsOf(sloped, "ELBOW"), 3);
    EXPECT_EQ(sloped, readWholeFile(goldenFile("flange-auto-route.pcf")));
    EXPECT_EQ(pcfFaults(sloped), std::vector<std::string>{});
}

// The shortest pipe a fabricator is given, in the file's millimetres: a
// slope's end clearance shorter than a pipe is no pipe of its own.
constexpr double kShortestPipeMm = 1.0;

// Every file the drain example writes, its run sloped, edited, removed and
// sloped again with an olet on it: no pipe shorter than a millimetre (the
// slope's clearance between the flange's weld end and the sloped pipe once
// became a 1 µm pipe), and the flange's end meets one pipe.
TEST_F(slopeOutputs, ASlopeLeavesNoSliverOfPipeAtItsFitting) {
    hostRun_s r = runExample("drain-slope", "drain.script", m_out);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    int files = 0;
    for (const auto& f : fs::recursive_directory_iterator(m_out)) {
        if (!f.is_regular_file() || f.path().extension() != ".pcf") continue;
        ++files;
        const std::string text = readWholeFile(f.path());
        const pcfDocument_s doc = pcfReader_c::read(text);
        for (const pcfRecord_s& rec : doc.records) {
            if (rec.keyword != "PIPE") continue;
            const std::vector<const pcfPoint_s*> ends = rec.pointsOf("END-POINT");
            ASSERT_EQ(ends.size(), 2u) << f.path().string() << " line " << rec.line;
            const double dx = ends[0]->x - ends[1]->x, dy = ends[0]->y - ends[1]->y, dz = ends[0]->z - ends[1]->z;
            EXPECT_GE(std::sqrt(dx * dx + dy * dy + dz * dz), kShortestPipeMm)
                << f.path().string() << ": the pipe at line " << rec.line << " is a sliver";
        }
        EXPECT_EQ(pcfFaults(text), std::vector<std::string>{}) << f.path().string();
    }
    EXPECT_EQ(files, 4);  // sloped; with its olet; that reopened; the slope removed
}

// The header's branch, set on the header and then sloped, as a fabricator
// gets it: the tee's centre on the header's axis, its branch point on the
// header's outside (30.15 mm from the axis, along the branch), the sloped
// pipe running from the branch's far end to that point, and weighing what
// its 469.85 mm of NPS 2 weigh, as the level branch does. Before, the
// sloped pipe's part took no cut length and was written at one unit of
// weight.
TEST_F(slopeOutputs, ASlopedBranchIsSetOnItsHeaderAndCutAtItsOutside) {
    const std::string name = "a-sloped-branch-still-penetrates-its-header";
    hostRun_s r = runScript(name);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string text = readWholeFile(m_out / name / "examples" / "pipe-penetration" / "plant" / "Header1.pcf");
    EXPECT_EQ(pcfFaults(text), std::vector<std::string>{});
    const pcfDocument_s doc = pcfReader_c::read(text);
    const pcfRecord_s *tee = nullptr, *branch = nullptr;
    for (const pcfRecord_s& rec : doc.records) {
        if (rec.keyword == "TEE-SET-ON") tee = &rec;
        if (rec.keyword == "PIPE" && rec.value("ITEM-DESCRIPTION") == "Pipe 1") branch = &rec;
    }
    ASSERT_NE(tee, nullptr) << text;
    ASSERT_NE(branch, nullptr) << text;
    ASSERT_EQ(tee->pointsOf("CENTRE-POINT").size(), 1u) << text;
    ASSERT_EQ(tee->pointsOf("BRANCH1-POINT").size(), 1u) << text;
    const pcfPoint_s &c = *tee->pointsOf("CENTRE-POINT")[0], &b = *tee->pointsOf("BRANCH1-POINT")[0];
    auto apart = [](const pcfPoint_s& u, const pcfPoint_s& v) {
        return std::sqrt((u.x - v.x) * (u.x - v.x) + (u.y - v.y) * (u.y - v.y) + (u.z - v.z) * (u.z - v.z));
    };
    // On the header's axis, 600 mm along it.
    EXPECT_NEAR(c.x, 600.0, 1e-3);
    EXPECT_NEAR(c.y, 0.0, 1e-3);
    EXPECT_NEAR(c.z, 0.0, 1e-3);
    EXPECT_NEAR(apart(b, c), 30.15, 1e-3) << text;
    const std::vector<const pcfPoint_s*> ends = branch->pointsOf("END-POINT");
    ASSERT_EQ(ends.size(), 2u) << text;
    EXPECT_NEAR(std::min(apart(*ends[0], b), apart(*ends[1], b)), 0.0, 1e-3) << text;
    EXPECT_NEAR(apart(*ends[0], *ends[1]), 469.85, 1e-2) << text;
    EXPECT_NEAR(std::atof(branch->value("WEIGHT").c_str()), 2.554804, 1e-5) << text;
}

}  // namespace
