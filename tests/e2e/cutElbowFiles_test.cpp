// A custom elbow cut from a larger library elbow, as a fabricator gets it:
// its record in the piping component file and its MATERIALS entry name the
// cut part, and its weight is the full elbow's in proportion to its angle.
#include "e2e/outputChecks.h"
#include "support/runExample.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The lines of the record that starts with `keyword`, up to the next one.
std::vector<std::string> recordLines(const std::string& text, const std::string& keyword) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    bool inside = false;
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (!l.empty() && l[0] != ' ') inside = l == keyword;
        if (inside && l != keyword) lines.push_back(l);
    }
    return lines;
}

bool holds(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The custom-elbow example's route bends by 60 degrees; its elbow is cut
// from the library's 90 degree long-radius elbow (0.73 kg).
TEST(cutElbowFile, ACutElbowIsListedAsItselfAndWeighsItsShare) {
    const fs::path out = fs::temp_directory_path() / ("qmlcutelbow-" + std::to_string(getpid()));
    fs::remove_all(out);
    fs::create_directories(out);
    const fs::path script = out / "cut.script";
    std::ofstream(script, std::ios::binary) << "playback on\npref bool 752 on\nstart\n"
                                               "open C:\\examples\\custom-elbow\\plant\\plant.qmlasm\n"
                                               "edit-route Route1\nrebuild\n"
                                               "pcf C:\\examples\\custom-elbow\\plant\\cut\nquit\n";
    hostRun_s r = runRoutehost({script.string(), "--root", QML_SOURCE_DIR, "--out", (out / "out").string(), "--check"},
                               out / "run.log");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string text = readWholeFile(out / "out" / "cut" / "examples" / "custom-elbow" / "plant" / "Route1.pcf");
    ASSERT_FALSE(text.empty());
    const std::vector<std::string> elbow = recordLines(text, "ELBOW");
    EXPECT_TRUE(holds(elbow, "    ITEM-CODE EL90LR-BW-S40-2-CUT60")) << text;
    EXPECT_TRUE(holds(elbow, "    WEIGHT 0.486667")) << text;
    EXPECT_FALSE(holds(elbow, "    WEIGHT 0.730000")) << text;
    EXPECT_NE(
        text.find(
            "ITEM-CODE EL90LR-BW-S40-2-CUT60\r\n    DESCRIPTION ELBOW, ELBOW 60 DEG LR BW ASME B16.9 NPS 2 SCH 40"),
        std::string::npos)
        << text;
    EXPECT_EQ(text.find("ELBOW 90 DEG"), std::string::npos) << text;
    EXPECT_EQ(pcfFaults(text), std::vector<std::string>{});
    if (!std::getenv("QML_KEEP_TEST_ROOT")) fs::remove_all(out);
}

}  // namespace
