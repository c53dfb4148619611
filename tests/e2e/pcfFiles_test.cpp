// Piping component files the examples write, against their golden bytes.
#include "e2e/e2eFixture.h"
#include "e2e/logReaders.h"
#include "e2e/outputChecks.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {
// A script that writes a piping component file: the bytes of its golden
// file on every run.
std::string expectPcfGolden(const fs::path& tmp, const fs::path& script, const std::string& golden,
                            const std::function<runResult_s(const std::vector<std::string>&)>& runIt) {
    std::string want;
    {
        std::ifstream g(fs::path(QML_SOURCE_DIR) / "tests" / "e2e" / "golden" / golden, std::ios::binary);
        want.assign(std::istreambuf_iterator<char>(g), {});
    }
    EXPECT_FALSE(want.empty());
    for (const char* run_ : {"first", "second"}) {
        // The run writes under a folder named after its script.
        fs::path out = tmp / "pcf" / run_;
        runResult_s r = runIt({script.string(), "--root", QML_SOURCE_DIR, "--out", out.string()});
        EXPECT_EQ(r.exitCode, 0) << run_ << r.err << lastLines(r.out, 30);
        std::ifstream f(out / script.stem() / "examples" / "flange-auto-route" / "plant" / "Route1.pcf",
                        std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(f)), {});
        EXPECT_EQ(bytes, want) << run_;
    }
    expectMaterialsAndWeights(want);
    for (const std::string& fault : pcfFaults(want)) ADD_FAILURE() << golden << ": " << fault;
    return want;
}
}  // namespace

// The flange route of the examples written as a piping component file: the
// bytes of the golden file on every run; the elbows and pipes hold together.
TEST_F(e2eTest, FlangeRoutePipingComponentFile) {
    auto runIt = [&](const std::vector<std::string>& args) { return run(args); };
    std::string golden =
        expectPcfGolden(m_tmp, fs::path(QML_SOURCE_DIR) / "examples" / "flange-auto-route" / "pcf.script",
                        "flange-auto-route.pcf", runIt);
    pcfCounts_s n = checkPcfGeometry(golden);
    EXPECT_EQ(n.elbows, 3);
    EXPECT_EQ(n.pipes, 4);
    EXPECT_EQ(n.freeEnds, 0);
}

// The same route with a gate valve and a tee dropped on it: the valve and
// the tee stand between the pipes of their runs; the only free pipe end is
// the end of the tee's branch stub.
TEST_F(e2eTest, ValveAndTeeRoutePipingComponentFile) {
    auto runIt = [&](const std::vector<std::string>& args) { return run(args); };
    std::string golden =
        expectPcfGolden(m_tmp, fs::path(QML_SOURCE_DIR) / "examples" / "valve-tee-pcf" / "valve-tee.script",
                        "valve-tee-pcf.pcf", runIt);
    pcfCounts_s n = checkPcfGeometry(golden);
    EXPECT_EQ(n.elbows, 3);
    EXPECT_EQ(n.pipes, 7);
    EXPECT_EQ(n.freeEnds, 1);
    EXPECT_NE(golden.find("\r\nVALVE\r\n"), std::string::npos);
    EXPECT_NE(golden.find("\r\nTEE\r\n"), std::string::npos);
    EXPECT_NE(golden.find("    BRANCH1-POINT"), std::string::npos);
}

// A valve refused where its run is too short and dropped where it fits: the
// piping file holds one whole VALVE, a pipe on each side of it, and no pipe
// end left free.
TEST_F(e2eTest, ValveThatFitsHasPipesOnBothSides) {
    const fs::path script = fs::path(QML_SOURCE_DIR) / "examples" / "inline-valve" / "valve-fit.script";
    const fs::path out = m_tmp / "valve-fit";
    runResult_s r = run({script.string(), "--root", QML_SOURCE_DIR, "--out", out.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 30);
    const fs::path plant = out / script.stem() / "examples" / "flange-auto-route" / "plant";
    const std::string text = readAll(plant / "Route1.pcf");
    // Saved, reopened and rebuilt, the route writes the same file.
    EXPECT_EQ(readAll(plant / "reopened" / "Route1.pcf"), text);
    pcfCounts_s n = checkPcfGeometry(text);
    EXPECT_EQ(n.elbows, 3);
    EXPECT_EQ(n.pipes, 5);
    EXPECT_EQ(n.freeEnds, 0);
    // One VALVE record, with both its ends.
    int valves = 0, valveEnds = 0;
    bool inValve = false;
    for (std::string l : linesOf(text)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (!l.empty() && l[0] != ' ') {
            inValve = l == "VALVE";
            valves += inValve ? 1 : 0;
        } else if (inValve && l.rfind("    END-POINT ", 0) == 0) {
            ++valveEnds;
        }
    }
    EXPECT_EQ(valves, 1);
    EXPECT_EQ(valveEnds, 2);
}

// The valve route grouped into two spools that meet at the valve: the file
// written spool by spool, in route order, each with its identifier.
TEST_F(e2eTest, PipeSpoolsPipingComponentFile) {
    auto runIt = [&](const std::vector<std::string>& args) { return run(args); };
    std::string golden = expectPcfGolden(m_tmp, fs::path(QML_SOURCE_DIR) / "examples" / "pipe-spools" / "spools.script",
                                         "pipe-spools.pcf", runIt);
    const size_t first = golden.find("    SPOOL-IDENTIFIER P-101-1\r\n");
    const size_t second = golden.find("    SPOOL-IDENTIFIER P-101-2\r\n");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    pcfCounts_s n = checkPcfGeometry(golden);
    EXPECT_EQ(n.elbows, 3);
    EXPECT_EQ(n.pipes, 5);
    EXPECT_NE(golden.find("\r\nVALVE\r\n"), std::string::npos);
    // One weld at each flange, each written once.
    size_t welds = 0;
    for (size_t at = golden.find("\r\nWELD\r\n"); at != std::string::npos; at = golden.find("\r\nWELD\r\n", at + 1))
        ++welds;
    EXPECT_EQ(welds, 2u);
}
