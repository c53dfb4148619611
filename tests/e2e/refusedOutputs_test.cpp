// What a fabricator gets from a route after a step that did not fit was
// refused or given a sound result: the regression scripts of those steps
// run (each also runs to its end under the host's checks), and the files
// they write are read back here.
#include "e2e/outputChecks.h"
#include "support/runExample.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

int recordsOf(const std::string& text, const std::string& keyword) {
    int n = 0;
    for (size_t at = text.find(keyword + "\r\n"); at != std::string::npos; at = text.find(keyword + "\r\n", at + 1))
        if (at == 0 || text[at - 1] == '\n') ++n;
    return n;
}

// The rows of a text bend table: a point and the radius of the bend there
// (0 at the tube's ends), in metres.
struct bendRow_s {
    double x = 0, y = 0, z = 0, r = 0;
};

std::vector<bendRow_s> bendRows(const std::string& text) {
    std::istringstream in(text);
    std::string header;
    std::getline(in, header);
    std::vector<bendRow_s> rows;
    for (bendRow_s row; in >> row.x >> row.y >> row.z >> row.r;) rows.push_back(row);
    return rows;
}

class refusedOutputs : public ::testing::Test {
protected:
    void SetUp() override {
        m_out = fs::temp_directory_path() / ("qmlrefusedout-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_out);
    }
    void TearDown() override {
        if (!std::getenv("QML_KEEP_TEST_ROOT")) fs::remove_all(m_out);
    }
    // Runs the regression script; its files land under <out>/<name>/.
    hostRun_s runScript(const std::string& name) {
        const fs::path script = fs::path(QML_SOURCE_DIR) / "tests" / "e2e" / "regressions" / (name + ".script");
        m_written = m_out / name;
        return runRoutehost({script.string(), "--root", QML_SOURCE_DIR, "--out", m_out.string()},
                            m_out.string() + ".log");
    }
    std::string written(const fs::path& rel) const { return readWholeFile(m_written / rel); }
    fs::path m_out, m_written;
};

// A plant saved with its tube bent at 30 mm, opened where the tube's
// minimum is 40 mm (the saved route's minimum raised, as a plant made
// before starts were checked holds it): the rebuild makes each bend the
// table lists a route error with its callout, and the table lists the
// bends the route has, as before. Run under the host's checks.
TEST_F(refusedOutputs, EachBendOfATubeUnderItsMinimumIsAnErrorAndTheTableTellsIt) {
    const fs::path root = m_out / "root", src = QML_SOURCE_DIR;
    fs::create_directories(root / "plant");
    fs::create_directory_symlink(src / "library", root / "library");
    fs::copy_file(src / "examples/tube-bend-tables/plant/connector pair.qmlasm", root / "plant/connector pair.qmlasm");
    auto play = [&](const std::string& name, const std::string& body) {
        const fs::path script = m_out / (name + ".script");
        std::ofstream(script, std::ios::binary) << body << "quit\n";
        return runRoutehost({script.string(), "--root", root.string(), "--out", (m_out / "out").string(), "--check"},
                            m_out / (name + ".log"));
    };
    hostRun_s made = play("made",
                          "pref bool 752 on\n"
                          "pref string 1240 C:\\library\\tubing\\tubes\\precision steel tube EN 10305-4.qmlprt\n"
                          "start\nopen C:\\plant\\connector pair.qmlasm\n"
                          "start-route ConnectorA 0.02 0.03 C:\\library\\routeAssembly.asmdot\n"
                          "add-cpoints ConnectorB\npage 7263 pick ConnectorA ConnectorB\n"
                          "invoke OnAutoRoute\nkey enter\nrebuild\nroute-op callouts\n"
                          "bend-tables Route1 1 C:\\plant\\bendable.txt\nsave\n");
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_NE(made.out.find("\ncallouts 0\n"), std::string::npos);
    // The saved plant, its route's minimum raised to 40 mm.
    const fs::path saved = m_out / "out" / "made" / "plant";
    for (const char* f : {"connector pair.qmlasm", "Route1.qmlasm", "12x15-Route1.qmlprt"})
        fs::copy_file(saved / f, root / "plant" / f, fs::copy_options::overwrite_existing);
    std::string route = readWholeFile(root / "plant/Route1.qmlasm");
    const size_t at = route.find("\"minBendRadius\": 0.03");
    ASSERT_NE(at, std::string::npos);
    route.replace(at, 21, "\"minBendRadius\": 0.04");
    std::ofstream(root / "plant/Route1.qmlasm", std::ios::binary) << route;

    hostRun_s r = play("tight",
                       "pref bool 752 on\nstart\nopen C:\\plant\\connector pair.qmlasm\n"
                       "edit-route Route1\nrebuild\nroute-op callouts\n"
                       "bend-tables Route1 1 C:\\plant\\too-tight.txt\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string fits = readWholeFile(saved / "bendable" / "12x15-Route1-.txt");
    const std::string tight = readWholeFile(m_out / "out" / "tight" / "plant" / "too-tight" / "12x15-Route1-.txt");
    ASSERT_FALSE(fits.empty());
    // The same rows; only the header names another file.
    EXPECT_EQ(tight.substr(tight.find('\n')), fits.substr(fits.find('\n')));
    int bends = 0;
    for (const bendRow_s& row : bendRows(tight)) {
        if (row.r <= 0.0) continue;
        ++bends;
        EXPECT_NEAR(row.r, 0.03, 1e-9) << tight;
    }
    EXPECT_EQ(bends, 3) << tight;
    const std::string error = "The bend is tighter than the tube's minimum bend radius: no bender makes it.";
    int shown = 0, listed = 0;
    std::istringstream log(r.out);
    for (std::string l; std::getline(log, l);) {
        shown += l == "callout shown Route Error: " + error ? 1 : 0;
        listed += l == "callout Route Error = " + error ? 1 : 0;
    }
    EXPECT_EQ(shown, bends) << "one callout per bend the table lists";
    EXPECT_EQ(listed, bends);
    EXPECT_NE(r.out.find("\ncallouts 3\n"), std::string::npos);
}

// FlangeA's stub run on straight, then on by three sharp corners no elbow
// fits (no bends added): the file written while the run is straight holds
// its pipes, and once the corners are route errors the file is refused
// (status 5, saying why) rather than written with pipes that meet at a
// corner with nothing between them; the file written before keeps its
// bytes. Run under the host's checks.
TEST_F(refusedOutputs, APipingComponentFileIsRefusedWhileNoElbowFitsABend) {
    const fs::path script = m_out / "corners.script";
    fs::create_directories(m_out);
    std::ofstream(script, std::ios::binary) << "pref bool 752 on\nstart\n"
                                               "open C:\\examples\\flange-auto-route\\plant\\flange pair.qmlasm\n"
                                               "start-route FlangeA 0.1 0.0762 C:\\library\\routeAssembly.asmdot\n"
                                               "sketch-line 0 0 0.1985 0 0 0.5\nrebuild\n"
                                               "pcf C:\\examples\\flange-auto-route\\plant\\Route1.pcf\n"
                                               "sketch-line 0 0 0.5 0.3 0 0.5\nsketch-line 0.3 0 0.5 0.3 0.2 0.5\n"
                                               "sketch-line 0.3 0.2 0.5 0.3 0.2 0.9\nrebuild\nroute-op callouts\n"
                                               "pcf C:\\examples\\flange-auto-route\\plant\\Route1.pcf\nquit\n";
    hostRun_s r = runRoutehost(
        {script.string(), "--root", QML_SOURCE_DIR, "--out", (m_out / "out").string(), "--check"}, m_out / "corners");
    // The refused file is the run's last step, and it fails the script.
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("line 13: piping component file not written, status 5"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("invariant"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("\ncallouts 3\npcf refused: The piping component file is not written: no elbow of the "
                         "route library fits 3 of the route's bends, and the file would join its pipes there with "
                         "nothing between them."),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("pcf status 0"), r.out.rfind("pcf status 0")) << "one file written";
    const std::string text = readWholeFile(m_out / "out" / "corners" / "examples/flange-auto-route/plant/Route1.pcf");
    // The straight run as it was written: the flange and two pipes end to
    // end along it, no pipe past z 500 mm.
    EXPECT_EQ(recordsOf(text, "FLANGE"), 1) << text;
    EXPECT_EQ(recordsOf(text, "PIPE"), 2) << text;
    EXPECT_EQ(recordsOf(text, "ELBOW"), 0) << text;
    EXPECT_NE(text.find("PIPE\r\n    END-POINT     0.0000  -198.5000     0.0000    60.3000 \r\n"
                        "    END-POINT     0.0000  -500.0000     0.0000    60.3000 \r\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("300.0000"), std::string::npos) << text;
    EXPECT_EQ(pcfFaults(text), std::vector<std::string>{});
}

// A route saved with a valve on its run, opened as a plant edited
// elsewhere holds it: the run's far end drawn back inside the valve (the
// valve's far end lies on no route line), or the valve moved 50 mm off
// its run (none of its ends does). The file is refused with the reason,
// naming the valve and where its ends are, and status 6; the step fails
// the script, and no file is left where the route's file would be for a
// reader to take as written.
TEST_F(refusedOutputs, APartWithAnEndOffTheRouteRefusesTheFileAndLeavesNone) {
    const fs::path root = m_out / "root", src = QML_SOURCE_DIR;
    fs::create_directories(root / "plant");
    fs::create_directory_symlink(src / "library", root / "library");
    for (const auto& f : fs::directory_iterator(src / "examples/drain-slope/plant"))
        fs::copy_file(f.path(), root / "plant" / f.path().filename());
    auto play = [&](const std::string& name, const std::string& body) {
        const fs::path script = m_out / (name + ".script");
        std::ofstream(script, std::ios::binary) << "pref bool 752 on\nstart\nopen C:\\plant\\tank drain.qmlasm\n"
                                                << body << "quit\n";
        return runRoutehost({script.string(), "--root", root.string(), "--out", (m_out / "out").string()},
                            m_out / (name + ".log"));
    };
    hostRun_s made = play("made",
                          "start-route FlangeT 0.1 0.1143 C:\\library\\routeAssembly.asmdot\n"
                          "sketch-line 0 1 0.7712 0 1 3\n"
                          "drop V1 0 1 2 C:\\library\\piping\\valves\\gate valve NPS 3 class 150 BW.qmlprt\n"
                          "rebuild\npcf C:\\plant\\made\\tank drain.pcf\nsave\n");
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const fs::path saved = m_out / "out" / "made" / "plant";
    const std::string level = readWholeFile(saved / "made" / "Route1.pcf");
    ASSERT_EQ(recordsOf(level, "VALVE"), 1) << level;
    EXPECT_EQ(pcfFaults(level), std::vector<std::string>{});
    // The edit of the saved route: the text after `within` and before
    // `until` changed from `from` to `to`.
    struct edit_s {
        const char* name;
        const char *within, *until, *from, *to;
        const char* reason;  // the refusal's start
    };
    const edit_s edits[] = {
        // The run's far end, 3 m along, drawn back to 2.1 m: short of the
        // valve's far end at 2.1415 m.
        {"far-end-in-valve", "\"points\"", "\"relations\"", "1.0,\n          3.0\n", "1.0,\n          2.1\n",
         "The piping component file is not written: an end of V1 (0.0000 1000.0000 2141.5000) lies on no route "
         "line"},
        // The valve 50 mm aside, both its ends off the run's line.
        {"valve-off-run", "\"name\": \"V1\"", "\"name\"", "\"translation\": [\n          0.0,",
         "\"translation\": [\n          0.05,",
         "The piping component file is not written: no end of V1 (50.0000 1000.0000 1858.5000) (50.0000 1000.0000 "
         "2141.5000) lies on a route line"},
    };
    for (const edit_s& e : edits) {
        SCOPED_TRACE(e.name);
        for (const auto& f : fs::directory_iterator(saved))
            if (f.is_regular_file())
                fs::copy_file(f.path(), root / "plant" / f.path().filename(), fs::copy_options::overwrite_existing);
        std::string route = readWholeFile(root / "plant/Route1.qmlasm");
        const size_t within = route.find(e.within);
        const size_t at = route.find(e.from, within);
        ASSERT_NE(at, std::string::npos) << route;
        ASSERT_LT(at, route.find(e.until, within + 1));
        route.replace(at, std::strlen(e.from), e.to);
        std::ofstream(root / "plant/Route1.qmlasm", std::ios::binary) << route;

        hostRun_s r = play(e.name, "edit-route Route1\npcf C:\\plant\\tank drain.pcf\n");
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find("line 5: piping component file not written, status 6"), std::string::npos) << r.err;
        EXPECT_NE(r.out.find(std::string("\npcf refused: ") + e.reason), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("\npcf status 6\n"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("pcf status 0"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("file written C:\\plant\\Route1.pcf"), std::string::npos) << r.out;
        for (const fs::path& dir : {m_out / "out" / e.name, root / "plant"}) {
            if (!fs::exists(dir)) continue;
            for (const auto& f : fs::recursive_directory_iterator(dir)) {
                EXPECT_NE(f.path().extension(), ".pcf") << f.path().string() << " left behind";
            }
        }
    }
}

// The valve dragged towards the bend and towards the flange: each file
// holds all three elbows, and every end meets one other end, so the valve
// reaches neither into the bend nor into the flange.
TEST_F(refusedOutputs, AValveDraggedAlongItsRunLeavesEveryElbowInTheFile) {
    const std::string name = "a-valve-dragged-along-its-run-stops-clear-of-the-bend-and-the-flange";
    hostRun_s r = runScript(name);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The file is named after the route, in the folder the step names.
    for (const fs::path& folder :
         {fs::path("examples/flange-auto-route/plant"), fs::path("examples/flange-auto-route")}) {
        SCOPED_TRACE(folder.string());
        const std::string text = written(folder / "Route1.pcf");
        EXPECT_EQ(recordsOf(text, "ELBOW"), 3);
        EXPECT_EQ(recordsOf(text, "VALVE"), 1);
        EXPECT_EQ(recordsOf(text, "FLANGE"), 2);
        EXPECT_EQ(pcfFaults(text), std::vector<std::string>{});
    }
}

// A refused pipe removal changes nothing the rebuild makes: both flanges
// and all three elbows are written.
TEST_F(refusedOutputs, ARefusedPipeRemovalKeepsEveryFittingInTheFile) {
    const std::string name = "removing-the-pipe-of-a-line-that-has-none-is-refused";
    hostRun_s r = runScript(name);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string text = written(fs::path("examples") / "flange-auto-route" / "plant" / "Route1.pcf");
    EXPECT_EQ(recordsOf(text, "FLANGE"), 2);
    EXPECT_EQ(recordsOf(text, "ELBOW"), 3);
    EXPECT_EQ(pcfFaults(text), std::vector<std::string>{});
}

// Auto-routed from stubs that end inside the connectors, the tube still
// starts and ends at the connectors' ports: the bend table's first row is
// ConnectorA's port, its last ConnectorB's. 6L connectors with a 20 mm
// stub, and 12L ones with a 15 mm stub.
TEST_F(refusedOutputs, AutoRouteFromShortStubsGivesATubeFromPortToPort) {
    struct pair_s {
        const char* script;
        const char* table;
        double port;  // along the connector's axis from its route point
    };
    for (const pair_s& p : {pair_s{"auto-route-from-short-stubs-keeps-the-ports", "6x1-Route1-.txt", 0.024},
                            pair_s{"auto-route-from-12l-short-stubs-keeps-the-ports", "12x15-Route1-.txt", 0.028}}) {
        SCOPED_TRACE(p.script);
        hostRun_s r = runScript(p.script);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string text = written(fs::path("tests") / "e2e" / "regressions" / "plant" / "tubes" / p.table);
        const std::vector<bendRow_s> rows = bendRows(text);
        ASSERT_GE(rows.size(), 2u) << text;
        // ConnectorA's route point is at the origin, its axis along +Z;
        // ConnectorB faces it from (0.25, 0.15, 0.5).
        EXPECT_NEAR(rows.front().x, 0.0, 1e-9);
        EXPECT_NEAR(rows.front().y, 0.0, 1e-9);
        EXPECT_NEAR(rows.front().z, p.port, 1e-9) << text;
        EXPECT_NEAR(rows.back().x, 0.25, 1e-9);
        EXPECT_NEAR(rows.back().y, 0.15, 1e-9);
        EXPECT_NEAR(rows.back().z, 0.5 - p.port, 1e-9) << text;
    }
}

}  // namespace
