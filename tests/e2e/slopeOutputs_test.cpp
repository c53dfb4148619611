// Sloped runs as a fabricator gets them: the piping component file of a
// route whose slope was refused or made, read back with the project's own
// reader and held against a golden file.
#include "e2e/outputChecks.h"
#include "support/runExample.h"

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

}  // namespace
