// Numbers a run reads from outside: the script's words and the values the
// parts it names carry. A bad one stops the run with its line and reason
// before it changes anything.
#include "e2e/e2eFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The root the runs read: the repository's library and the flange pair.
class scriptArgumentsTest : public e2eTest {
protected:
    void SetUp() override {
        e2eTest::SetUp();
        const fs::path src(QML_SOURCE_DIR), root = m_tmp / "root";
        fs::create_directories(root / "examples");
        fs::copy(src / "library", root / "library", fs::copy_options::recursive);
        fs::copy(src / "examples" / "flange-auto-route", root / "examples" / "flange-auto-route",
                 fs::copy_options::recursive);
    }
};

const char* const kCoveringPath = "library/tubing/coverings/elastomeric insulation EN 14304.qmlprt";

}  // namespace

// A covering part whose thickness is no length (not a number, not finite,
// negative, far past any size) is refused before the route takes it: the
// step fails with the part's reason and no covering is laid on the valve.
TEST_F(scriptArgumentsTest, ACoveringThicknessThatIsNoLengthLaysNoCovering) {
    const std::string part = readAll(m_tmp / "root" / kCoveringPath);
    const std::string script = kFlangePairAutoRouted +
                               "drop V1 0 0 0.36265 C:\\library\\piping\\valves\\gate valve NPS 2 class 150 RF.qmlprt\n"
                               "select-route-component V1\n"
                               "covering-part C:\\library\\tubing\\coverings\\thickness.qmlprt\n"
                               "quit\n";
    struct case_s {
        const char* thickness;
        bool laid;
    } cases[] = {
        {"0.009", true}, {"abc", false}, {"nan", false}, {"1e999", false}, {"-0.009", false}, {"0.009 m", false},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.thickness);
        std::string bad = part;
        const size_t at = bad.find("\"0.009\"");
        ASSERT_NE(at, std::string::npos);
        bad.replace(at, 7, "\"" + std::string(c.thickness) + "\"");
        write("library/tubing/coverings/thickness.qmlprt", bad);
        const runResult_s r = runScript(script);
        const bool laid = hasLine(r.out, "fitting covering Flexible elastomeric foam insulation EN 14304 9 mm on V1");
        EXPECT_EQ(laid, c.laid) << lastLines(r.out, 20);
        if (c.laid) {
            EXPECT_EQ(r.exitCode, 0) << r.err;
            continue;
        }
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err,
                  "routehost: line 11: covering part C:\\library\\tubing\\coverings\\thickness.qmlprt has a "
                  "covering thickness \"" +
                      std::string(c.thickness) + "\" that is no length in metres\n");
    }
}

// A bad number anywhere in a script refuses the whole script before the
// host starts: nothing before the line runs, nothing is written.
TEST_F(scriptArgumentsTest, ABadNumberStopsTheScriptBeforeTheHostStarts) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"drop V1 0 0 nan C:\\library\\piping\\valves\\gate valve NPS 2 class 150 RF.qmlprt",
         "drop point coordinate \"nan\" is not a length in metres"},
        {"route-hook duct-count 1e3", "route-hook duct-count needs a count from 0 to 1000"},
        {"route-op list-splices -2", "route-op list-splices takes a segment id"},
    };
    for (const auto& [line, why] : cases) {
        SCOPED_TRACE(line);
        const runResult_s r = runScript(kFlangePairAutoRouted + "save\n" + line + "\nquit\n");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "routehost: line 10: " + why + "\n");
        EXPECT_FALSE(hasLine(r.out, "host started")) << r.out;
        for (const auto& [path, bytes] : treeOf(m_tmp / "out" / "script")) EXPECT_EQ(path, ".routehost-run");
    }
}
