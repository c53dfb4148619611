// Runs the routehost program as a user would: on every example script of the
// repository, and on scripts and command lines that must fail.
#include "e2e/outputChecks.h"
#include "support/runExample.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using runResult_s = hostRun_s;

std::string readAll(const fs::path& p) {
    return readWholeFile(p);
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream s(text);
    for (std::string l; std::getline(s, l);) lines.push_back(l);
    return lines;
}

bool hasLine(const std::string& text, const std::string& line) {
    auto lines = linesOf(text);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class e2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "qmle2e-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        m_tmp = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        if (!std::getenv("QML_KEEP_TEST_ROOT")) fs::remove_all(m_tmp, ec);
    }

    // Runs routehost with the arguments; its logs go under the test's
    // temporary folder.
    runResult_s run(const std::vector<std::string>& args, int seconds = 120) {
        static int n = 0;
        return runRoutehost(args, m_tmp / ("run" + std::to_string(n++)), seconds);
    }

    // Writes a file under the temporary root; `rel` uses "/".
    fs::path write(const std::string& rel, const std::string& bytes) {
        fs::path p = m_tmp / "root" / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    runResult_s runScript(const std::string& script) {
        fs::path s = write("script.script", script);
        return run({s.string(), "--root", (m_tmp / "root").string(), "--out", (m_tmp / "out").string()});
    }

    fs::path m_tmp;
};

std::string lastLines(const std::string& text, size_t n) {
    auto lines = linesOf(text);
    std::string s;
    for (size_t i = lines.size() > n ? lines.size() - n : 0; i < lines.size(); ++i) s += lines[i] + "\n";
    return s;
}

// Each line appears in the output after the one before it.
void expectInOrder(const std::string& out, std::initializer_list<const char*> lines) {
    size_t from = 0;
    for (const char* line : lines) {
        const size_t at = out.find(line, from);
        ASSERT_NE(at, std::string::npos) << "missing in order: " << line << lastLines(out, 40);
        from = at;
    }
}

void expectMaterialsAndWeights(const std::string& text);

}  // namespace

namespace {
// The example scripts of the repository, sorted. Each is a case of its own
// in the tests below: run together they add up to more than one test's time
// limit on a small machine.
std::vector<fs::path> exampleScripts() {
    std::vector<fs::path> scripts;
    for (const auto& dir : fs::directory_iterator(fs::path(QML_SOURCE_DIR) / "examples")) {
        if (!dir.is_directory()) continue;
        for (const auto& f : fs::directory_iterator(dir.path()))
            if (f.is_regular_file() && f.path().extension() == ".script") scripts.push_back(f.path());
    }
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

// "harness-bundle/bundle.script" is the case harness_bundle_bundle.
std::string exampleCaseName(const ::testing::TestParamInfo<fs::path>& info) {
    std::string name = info.param.parent_path().filename().string() + "_" + info.param.stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class exampleScriptTest : public e2eTest, public ::testing::WithParamInterface<fs::path> {};

// TEMPORARY: example scripts that break an invariant of the check mode
// through a product fault not mended yet on this branch, each with the
// text its breach holds and the fault's name (tests/e2e/knownBreaches.txt,
// which `make demo` reads too). Empty it as the mends land: a listed
// script that passes fails here until its line goes.
struct knownBreach_s {
    std::string breach, fault;
};
std::map<std::string, knownBreach_s> knownBreaches() {
    std::map<std::string, knownBreach_s> known;
    for (const std::string& line : linesOf(readAll(fs::path(QML_SOURCE_DIR) / "tests" / "e2e" / "knownBreaches.txt"))) {
        if (line.empty() || line[0] == '#') continue;
        const size_t a = line.find('\t'), b = a == std::string::npos ? a : line.find('\t', a + 1);
        if (b == std::string::npos) continue;
        known[line.substr(0, a)] = {line.substr(a + 1, b - a - 1), line.substr(b + 1)};
    }
    return known;
}
}  // namespace

// Every example of the repository runs to its end in check mode, with the
// repository as the root of Windows paths, and the host shuts down in
// order: after every step that changes the model the host checks the
// route model, that the step left one undo step which undoes and redoes
// exactly, that a rebuild after a rebuild changes nothing, the files
// written and the piping component files read back; at the end the plant
// is saved and opened again.
TEST_P(exampleScriptTest, RunsToItsEnd) {
    const fs::path& s = GetParam();
    fs::path out = m_tmp / "out" / s.parent_path().filename();
    std::vector<std::string> args = {s.string(), "--root", QML_SOURCE_DIR, "--out", out.string(), "--check"};
    runResult_s r = runRoutehost(args, out.string() + ".log", 120);
    const std::string key = s.parent_path().filename().string() + "/" + s.filename().string();
    if (const auto known = knownBreaches(); known.count(key)) {
        const knownBreach_s& k = known.at(key);
        EXPECT_EQ(r.exitCode, 1) << key << " passes now: take it off tests/e2e/knownBreaches.txt (" << k.fault << ")";
        EXPECT_NE(r.err.find(k.breach), std::string::npos) << "another breach than the known one (" << k.fault << "):\n"
                                                           << r.err;
        return;
    }
    EXPECT_EQ(r.exitCode, 0) << r.err << "last lines of the log:\n" << lastLines(r.out, 30);
    EXPECT_TRUE(r.err.empty()) << r.err;
    auto lines = linesOf(r.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "host started");
    EXPECT_EQ(lines.back(), "host stopped");
    // Every piping component file an example writes lists its item codes
    // in MATERIALS and weighs its parts.
    for (const auto& f : fs::recursive_directory_iterator(out))
        if (f.is_regular_file() && f.path().extension() == ".pcf") {
            SCOPED_TRACE(f.path().string());
            expectMaterialsAndWeights(readAll(f.path()));
        }
    // What a fabricator builds from holds together: every piping component
    // file and electrical list the example writes.
    expectSoundOutputs(out, s);
}

// The examples are there, and enough of them save documents for the
// save-and-reopen cases below to mean something.
TEST_F(e2eTest, ExamplesAreFoundAndSaveDocuments) {
    const std::vector<fs::path> scripts = exampleScripts();
    ASSERT_FALSE(scripts.empty()) << "no example scripts under " << QML_SOURCE_DIR;
    int saving = 0;
    for (const fs::path& s : scripts)
        for (const std::string& l : linesOf(readAll(s)))
            if (l == "save" || l.rfind("save ", 0) == 0) {
                ++saving;
                break;
            }
    EXPECT_GT(saving, 10);
}

// A script that cannot be played stops with its line number and the reason.
// Bad lines are found before the host starts; a failing step stops the run,
// and nothing after it happens.
TEST_F(e2eTest, FailingScriptsStopWithLineAndReason) {
    write("docs/good.qmlprt", R"({"type":"part"})");
    write("docs/bad.qmlasm", "{\"type\":\"assembly\",");
    write("docs/part as assembly.qmlasm", R"({"type":"part"})");
    write("docs/plain.qmlasm", R"({"type":"assembly"})");
    const std::string goodOpened = "document opened C:\\docs\\good.qmlprt";
    struct case_s {
        const char* script;
        const char* error;
        bool hostStarted;
        bool goodOpenedAfter;  // the script opens good.qmlprt after the failing line
    };
    const case_s cases[] = {
        {"start\nopen\nquit\n", "routehost: line 2: open needs a document path", false, false},
        {"# setup\n\nfrobnicate C:\\docs\\good.qmlprt\n", "routehost: line 3: unknown verb \"frobnicate\"", false,
         false},
        {"open C:\\docs\\good.qmlprt\nstart\nstart\n", "routehost: line 3: start given twice (first on line 2)", false,
         false},
        {"open C:\\docs\\good.qmlprt\nquit\nclose\n", "routehost: line 3: nothing may follow quit", false, false},
        {"open C:\\docs\\missing.qmlasm\nopen C:\\docs\\good.qmlprt\n",
         "routehost: line 1: document not opened C:\\docs\\missing.qmlasm: file not found", true, true},
        {"start\n# a broken file\nopen C:\\docs\\bad.qmlasm\nopen C:\\docs\\good.qmlprt\n",
         "routehost: line 3: document not opened C:\\docs\\bad.qmlasm: not a JSON document", true, true},
        {"open C:\\docs\\part as assembly.qmlasm\nopen C:\\docs\\good.qmlprt\n",
         "routehost: line 1: document not opened C:\\docs\\part as assembly.qmlasm: type \"part\" does not match "
         "the file extension",
         true, true},
        {"expect-log document opened C:\\docs\\good.qmlprt\nopen C:\\docs\\good.qmlprt\n",
         "routehost: line 1: the log holds no line \"document opened C:\\docs\\good.qmlprt\"", true, true},
        {"close C:\\docs\\good.qmlprt\nopen C:\\docs\\good.qmlprt\n",
         "routehost: line 1: document not open C:\\docs\\good.qmlprt", true, true},
        // "." edits the top document's own route: a plain assembly has none.
        {"open C:\\docs\\plain.qmlasm\nedit-route .\nopen C:\\docs\\good.qmlprt\n",
         "routehost: line 2: no route to edit in .", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        runResult_s r = runScript(c.script);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, std::string(c.error) + "\n");
        EXPECT_EQ(hasLine(r.out, "host started"), c.hostStarted) << r.out;
        if (c.hostStarted) { EXPECT_TRUE(hasLine(r.out, "host stopped")) << r.out; }
        if (c.goodOpenedAfter) { EXPECT_FALSE(hasLine(r.out, goodOpened)) << r.out; }
    }
}

// A route whose own sketch is suppressed, saved with a further profile
// feature: edit-route takes up that profile and edits the route in it.
TEST_F(e2eTest, EditRouteTakesUpTheRoutesNextProfileWhenItsOwnIsSuppressed) {
    write("docs/profiles/plant.qmlasm",
          R"({"type":"assembly","components":[{"name":"Route1","file":"Route1.qmlasm"}]})");
    write("docs/profiles/Route1.qmlasm", R"({"type":"assembly","routeAssembly":true,"routeType":2,
        "routeValues":{"stubLength":0.1,"bendRadius":0.0762,"pipeDiameter":0.0603},
        "routeSketch":{"points":[{"at":[0,0,0],"type":1,"flags":0}]},"routeSketchSuppressed":true,
        "routeProfiles":[{"sketch":{"points":[{"at":[0,0,0],"type":1,"flags":0},{"at":[0,0,2],"type":1,"flags":0}],
                                    "lines":[{"from":0,"to":1,"flags":0}]}}]})");
    runResult_s r = runScript(
        "start\nopen C:\\docs\\profiles\\plant.qmlasm\nedit-route Route1\nexpect-log route edited Route1\n"
        "sketch Route1\nquit\n");
    EXPECT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 30);
    expectInOrder(r.out, {"route profile feature changed", "route edited Route1",
                          "route sketch Route1: 2 points, 1 lines, 0 arcs"});
}

// Command-line mistakes and unreadable scripts are usage errors (exit 2) and
// start no host.
TEST_F(e2eTest, UsageErrorsExitTwo) {
    fs::path good = write("ok.script", "quit\n");
    std::string root = (m_tmp / "root").string();
    struct case_s {
        std::vector<std::string> args;
        std::string error;
    };
    const std::vector<case_s> cases = {
        {{}, "routehost: no script given"},
        {{good.string(), "--fast"}, "routehost: unknown option --fast"},
        {{good.string(), "--root"}, "routehost: --root needs a folder"},
        {{good.string(), good.string()}, "routehost: more than one script given"},
        {{good.string(), "--root", (m_tmp / "nowhere").string()},
         "routehost: root folder not found: " + (m_tmp / "nowhere").string()},
        {{(m_tmp / "missing.script").string(), "--root", root},
         "routehost: cannot read script " + (m_tmp / "missing.script").string() + ": not a file"},
        {{m_tmp.string(), "--root", root}, "routehost: cannot read script " + m_tmp.string() + ": not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        runResult_s r = run(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.error);
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

// The routing commands' icons: every temporary icon file the host wrote is
// deleted at quit, none lands in the checkout, and the copies the script
// saved are bitmap files to an outside tool.
TEST_F(e2eTest, RoutingIconsAreBitmapsAndGoAtQuit) {
    for (const char* script : {"new-icons.script", "old-icons.script"}) {
        SCOPED_TRACE(script);
        fs::path out = m_tmp / "out" / script;
        runResult_s r = runExample("routing-ui", script, out);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        std::vector<std::string> written, deleted;
        for (const std::string& l : linesOf(r.out)) {
            if (l.rfind("file written ", 0) == 0 && l.find(".bmp") != std::string::npos)
                written.push_back(l.substr(13));
            if (l.rfind("file deleted ", 0) == 0 && l.find(".bmp") != std::string::npos)
                deleted.push_back(l.substr(13));
        }
        ASSERT_FALSE(written.empty());
        std::sort(written.begin(), written.end());
        std::sort(deleted.begin(), deleted.end());
        EXPECT_EQ(written, deleted);
        for (const std::string& w : written) EXPECT_EQ(w.rfind("C:\\Temp\\qmlhost-", 0), 0u) << w;
        int bitmaps = 0;
        for (const auto& f : fs::directory_iterator(out / fs::path(script).stem() / "icons")) {
            std::string cmd = "file -b '" + f.path().string() + "'";
            FILE* p = popen(cmd.c_str(), "r");
            ASSERT_NE(p, nullptr);
            char buf[256] = {};
            std::string kind = fgets(buf, sizeof buf, p) ? buf : "";
            pclose(p);
            EXPECT_EQ(kind.rfind("PC bitmap, Windows 3.x format", 0), 0u) << f.path() << ": " << kind;
            ++bitmaps;
        }
        EXPECT_GT(bitmaps, 0);
    }
}

namespace {
// Every file below dir (relative path with "/") with its bytes.
std::map<std::string, std::string> treeOf(const fs::path& dir) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) files[fs::relative(e.path(), dir).generic_string()] = readAll(e.path());
    return files;
}
}  // namespace

// Check mode undoes, redoes, rebuilds and saves in a copy of the host: the
// run itself logs and writes exactly what it does without the checks.
TEST_F(e2eTest, CheckModeLeavesTheRunAsItWas) {
    for (const char* script : {"flange-auto-route/rebuild.script", "valve-tee-pcf/valve-tee.script",
                               "pipe-spools/spools.script", "rebuild-steps/steps.script"}) {
        SCOPED_TRACE(script);
        const fs::path s = fs::path(QML_SOURCE_DIR) / "examples" / script;
        std::map<std::string, std::string> trees[2];
        std::string logs[2];
        for (int checked = 0; checked < 2; ++checked) {
            const fs::path out = m_tmp / (checked ? "checked" : "plain");
            std::vector<std::string> args = {s.string(), "--root", QML_SOURCE_DIR, "--out", out.string()};
            if (checked) args.push_back("--check");
            runResult_s r = runRoutehost(args, out.string() + ".log", 120);
            ASSERT_EQ(r.exitCode, 0) << r.err;
            logs[checked] = r.out;
            trees[checked] = treeOf(out);
        }
        EXPECT_EQ(logs[1], logs[0]);
        ASSERT_EQ(trees[1].size(), trees[0].size());
        for (const auto& [name, bytes] : trees[0]) {
            ASSERT_TRUE(trees[1].count(name)) << name;
            EXPECT_TRUE(trees[1].at(name) == bytes) << name << " differs";
        }
    }
}

// check-roundtrip saves the plant and opens it again in a copy of the
// host: an edited route passes, and the run writes nothing for it.
TEST_F(e2eTest, CheckRoundtripWritesNothingOfTheRun) {
    const std::string head =
        "pref bool 752 on\nstart\nopen C:\\examples\\flange-auto-route\\plant\\flange pair.qmlasm\n"
        "start-route FlangeA 0.1 0.0762 C:\\library\\routeAssembly.asmdot\nadd-cpoints FlangeB\n"
        "page 7263 pick FlangeA FlangeB\ninvoke OnAutoRoute\nkey enter\nrebuild\n";
    std::map<std::string, std::string> trees[2];
    std::string logs[2];
    for (int checked = 0; checked < 2; ++checked) {
        const fs::path path = m_tmp / "roundtrip.script";
        std::ofstream(path, std::ios::binary) << head << (checked ? "check-roundtrip\n" : "# none\n");
        const fs::path out = m_tmp / (checked ? "checked" : "plain");
        runResult_s r =
            runRoutehost({path.string(), "--root", QML_SOURCE_DIR, "--out", out.string()}, out.string() + ".log", 120);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        logs[checked] = r.out;
        trees[checked] = treeOf(out);
    }
    EXPECT_EQ(logs[1], logs[0]);
    EXPECT_TRUE(trees[1] == trees[0]);
}

// A copy of a plant that refers to a document never written and not open
// would not open whole: save PATH refuses, names it and writes no copy.
TEST_F(e2eTest, ACopyThatWouldLoseAComponentIsRefused) {
    write("plant/top.qmlasm", R"({"type":"assembly","components":[{"name":"Pump","file":"pump.qmlprt"}]})");
    fs::path script = write("copy.script", "open C:\\plant\\top.qmlasm\nsave C:\\plant\\copy.qmlasm\nquit\n");
    fs::path out = m_tmp / "out";
    runResult_s r = run({script.string(), "--root", (m_tmp / "root").string(), "--out", out.string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("document not saved: it refers to documents never written and not open: "
                         "C:\\plant\\pump.qmlprt"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(out / "copy" / "plant" / "copy.qmlasm"));
}

// With --out the root is only read: what a run saves lands in the run's
// folder under --out, laid out as under the root, and a second run gives
// the same files. A folder routehost did not make is not emptied.
TEST_F(e2eTest, WrittenFilesLandUnderTheOutFolderAndARepeatGivesTheSame) {
    write("lib/p.qmlprt", R"({"type":"part","title":"P"})");
    write("plant/top.qmlasm", R"({"type":"assembly","components":[{"name":"P-1","file":"C:\\lib\\p.qmlprt"}]})");
    fs::path script = write("save.script",
                            "open C:\\plant\\top.qmlasm\nsave\nsave C:\\plant\\copy.qmlasm\nfiles C:\\PLANT\\*.QMLASM\n"
                            "files C:\\plant\\none*.txt\nquit\n");
    auto rootBefore = treeOf(m_tmp / "root");
    fs::path out = m_tmp / "out";
    runResult_s first = run({script.string(), "--root", (m_tmp / "root").string(), "--out", out.string()});
    ASSERT_EQ(first.exitCode, 0) << first.err << first.out;
    EXPECT_EQ(treeOf(m_tmp / "root"), rootBefore) << "nothing is written under the root";
    auto written = treeOf(out / "save");
    ASSERT_TRUE(written.count("plant/top.qmlasm") && written.count("plant/copy.qmlasm")) << first.out;
    EXPECT_EQ(written.size(), 3u) << "the two documents and the run's marker; no temporary folder is left";
    std::string size = std::to_string(written["plant/top.qmlasm"].size());
    for (const std::string& line :
         std::vector<std::string>{"document saved C:\\plant\\top.qmlasm", "files C:\\PLANT\\*.QMLASM: 2",
                                  "file C:\\PLANT\\copy.qmlasm " + size + " bytes",
                                  "file C:\\PLANT\\top.qmlasm " + size + " bytes", "files C:\\plant\\none*.txt: 0"})
        EXPECT_TRUE(hasLine(first.out, line)) << line << "\n" << first.out;

    runResult_s second = run({script.string(), "--root", (m_tmp / "root").string(), "--out", out.string()});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(treeOf(out / "save"), written);
    EXPECT_EQ(second.out, first.out);

    // Without --out the run's files go with it; the root stays as it was.
    runResult_s scratch = run({script.string(), "--root", (m_tmp / "root").string()});
    ASSERT_EQ(scratch.exitCode, 0) << scratch.err;
    EXPECT_TRUE(hasLine(scratch.out, "document saved C:\\plant\\copy.qmlasm"));
    EXPECT_EQ(treeOf(m_tmp / "root"), rootBefore);

    write("mine/save/notes.txt", "kept");
    runResult_s refused =
        run({script.string(), "--root", (m_tmp / "root").string(), "--out", (m_tmp / "root" / "mine").string()});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("holds files routehost did not write"), std::string::npos) << refused.err;
    EXPECT_EQ(readAll(m_tmp / "root" / "mine" / "save" / "notes.txt"), "kept");
}

// An example leaves the checkout as it was, writes the same files when it
// runs again, and the documents it writes are JSON to outside tools.
TEST_P(exampleScriptTest, WritesOnlyUnderItsOutFolder) {
    const fs::path& script = GetParam();
    fs::path src = QML_SOURCE_DIR;
    auto examplesBefore = treeOf(src / "examples");
    auto libraryBefore = treeOf(src / "library");
    std::map<std::string, std::string> runs[2];
    for (int i = 0; i < 2; ++i) {
        fs::path out = m_tmp / ("out" + std::to_string(i));
        runResult_s r = run({script.string(), "--root", src.string(), "--out", out.string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        runs[i] = treeOf(out / script.stem());
    }
    EXPECT_EQ(runs[0], runs[1]);
    // The documents a run writes open in an outside JSON tool.
    for (const auto& [rel, bytes] : runs[0]) {
        std::string ext = fs::path(rel).extension().string();
        if (ext != ".qmlprt" && ext != ".qmlasm") continue;
        fs::path file = m_tmp / "out0" / script.stem() / rel;
        std::string cmd = "jq empty '" + file.string() + "' > /dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << "jq refuses " << file;
    }
    EXPECT_EQ(treeOf(src / "examples"), examplesBefore);
    EXPECT_EQ(treeOf(src / "library"), libraryBefore);
}

namespace {
struct pcfRecord_s {
    std::string type;
    std::vector<std::array<double, 3>> ends;
    std::vector<std::array<double, 3>> centres;
};

std::vector<pcfRecord_s> pcfRecords(const std::string& text) {
    std::vector<pcfRecord_s> records;
    for (const std::string& l : linesOf(text)) {
        if (!l.empty() && l[0] != ' ' && l != "\r") {
            records.push_back({l.substr(0, l.find('\r')), {}, {}});
            continue;
        }
        std::istringstream in(l);
        std::string key;
        std::array<double, 3> p{};
        if (!(in >> key >> p[0] >> p[1] >> p[2]) || records.empty()) continue;
        // A branch end is where the branch's pipe meets the fitting.
        if (key == "END-POINT" || key == "BRANCH1-POINT" || key == "BRANCH2-POINT") records.back().ends.push_back(p);
        if (key == "CENTRE-POINT") records.back().centres.push_back(p);
    }
    return records;
}

double dist(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}
}  // namespace

namespace {
struct pcfCounts_s {
    int elbows = 0, pipes = 0, freeEnds = 0;
};

// Geometry that must hold in a piping component file: each elbow's centre
// is the corner of its legs (the pipe at each end runs on the line from
// the end to the centre) and as far from both ends; each pipe end meets an
// end point of another record, or is a free end of the route.
pcfCounts_s checkPcfGeometry(const std::string& text) {
    std::vector<pcfRecord_s> records = pcfRecords(text);
    pcfCounts_s n;
    auto meets = [&](const std::array<double, 3>& p, const pcfRecord_s* self) -> const pcfRecord_s* {
        for (const pcfRecord_s& other : records)
            if (&other != self)
                for (const auto& e : other.ends)
                    if (dist(e, p) < 1e-3) return &other;
        return nullptr;
    };
    for (const pcfRecord_s& rec : records) {
        if (rec.type == "ELBOW") {
            ++n.elbows;
            EXPECT_EQ(rec.ends.size(), 2u);
            EXPECT_EQ(rec.centres.size(), 1u);
            if (rec.ends.size() != 2 || rec.centres.size() != 1) continue;
            const auto& c = rec.centres[0];
            EXPECT_NEAR(dist(rec.ends[0], c), dist(rec.ends[1], c), 1e-3);
            for (const auto& end : rec.ends) {
                const pcfRecord_s* leg = meets(end, &rec);
                if (!leg || leg->type != "PIPE" || leg->ends.size() != 2) continue;
                // The pipe's far end, its end at the elbow and the centre lie on one line.
                const auto& far = dist(leg->ends[0], end) < 1e-3 ? leg->ends[1] : leg->ends[0];
                EXPECT_NEAR(dist(far, end) + dist(end, c), dist(far, c), 1e-3) << "elbow leg off its corner";
            }
        }
        if (rec.type != "PIPE") continue;
        ++n.pipes;
        for (const auto& end : rec.ends)
            if (!meets(end, &rec)) ++n.freeEnds;
        // No other part ends inside a pipe: a pipe stops at a flange's weld
        // end rather than running on through its neck to the face.
        if (rec.ends.size() != 2) continue;
        for (const pcfRecord_s& other : records) {
            // A weld is no part: it spans the gap from a fitting's weld end.
            if (&other == &rec || other.type == "WELD") continue;
            for (const auto& p : other.ends) {
                const bool inside =
                    dist(rec.ends[0], p) > 1e-3 && dist(rec.ends[1], p) > 1e-3 &&
                    std::fabs(dist(rec.ends[0], p) + dist(p, rec.ends[1]) - dist(rec.ends[0], rec.ends[1])) < 1e-3;
                EXPECT_FALSE(inside) << other.type << " ends inside a pipe";
            }
        }
    }
    return n;
}

// Every item code a component record names is listed in MATERIALS (a weld
// and a support have no material entry, and the shortened pipe after a
// set-on tee names the plain "PIPE": its material entry is the tee's), and
// every record weighs what its part weighs: no record falls back to one
// unit of weight.
void expectMaterialsAndWeights(const std::string& text) {
    std::set<std::string> listed, named;
    bool materials = false, weld = false;  // weld: a record without material entry
    std::string record;
    for (std::string l : linesOf(text)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        EXPECT_NE(l, "    WEIGHT 1.000000");
        if (l == "MATERIALS") {
            materials = true;
            continue;
        }
        if (materials) {
            if (l.rfind("ITEM-CODE ", 0) == 0) listed.insert(l.substr(10));
            continue;
        }
        if (!l.empty() && l[0] != ' ') {
            weld = l == "WELD" || l == "SUPPORT" || (l == "PIPE" && record == "TEE-SET-ON");
            record = l;
        }
        if (!weld && l.rfind("    ITEM-CODE ", 0) == 0) named.insert(l.substr(14));
    }
    EXPECT_FALSE(named.empty());
    for (const std::string& code : named) EXPECT_EQ(listed.count(code), 1u) << code << " is not in MATERIALS";
}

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

namespace {
// A route sketch as "sketch NAME entities" logs it.
struct entityDump_s {
    std::map<int, std::array<double, 3>> points;
    std::vector<std::array<int, 2>> lines;
    struct arc_s {
        int p0, p1;
        std::array<double, 3> centre;
    };
    std::vector<arc_s> arcs;
};

std::vector<entityDump_s> entityDumps(const std::string& log) {
    std::vector<entityDump_s> dumps;
    for (const std::string& l : linesOf(log)) {
        std::istringstream in(l);
        std::string a, b;
        in >> a >> b;
        if (a == "route" && l.find(" entities ") != std::string::npos) dumps.emplace_back();
        if (a != "entity" || dumps.empty()) continue;
        entityDump_s& d = dumps.back();
        int i = 0, p0 = 0, p1 = 0, c = 0;
        if (b == "point") {
            std::array<double, 3> p{};
            in >> i >> p[0] >> p[1] >> p[2];
            d.points[i] = p;
        } else if (b == "line" && (in >> i >> p0 >> p1 >> c) && !c) d.lines.push_back({p0, p1});
        else if (b == "arc") {
            entityDump_s::arc_s arc{};
            in >> i >> arc.p0 >> arc.p1 >> arc.centre[0] >> arc.centre[1] >> arc.centre[2] >> c;
            if (!c) d.arcs.push_back(arc);
        }
    }
    return dumps;
}

// Legs along the axes, bends of the radius tangent to the legs they meet.
// The files each `files PATTERN` step of a run listed ("file ... N bytes"),
// one list per step, in order.
std::vector<std::vector<std::string>> fileListings(const std::string& out, const std::string& pattern) {
    std::vector<std::vector<std::string>> listings;
    bool listing = false;  // the lines right after a matching step
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("files " + pattern, 0) == 0) {
            listings.emplace_back();
            listing = true;
        } else if (listing && line.rfind("file C:\\", 0) == 0) {
            listings.back().push_back(line);
        } else {
            listing = false;
        }
    }
    return listings;
}

// The route sketch lines ("route sketch NAME: ...") a run logged for NAME.
std::vector<std::string> sketchLines(const std::string& out, const std::string& name) {
    std::vector<std::string> found;
    for (const std::string& l : linesOf(out))
        if (l.rfind("route sketch " + name + ":", 0) == 0) found.push_back(l);
    return found;
}

std::string routeInvariantsHold(const entityDump_s& d, double radius) {
    auto sub = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
        return std::array<double, 3>{a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    };
    for (const auto& l : d.lines) {
        auto v = sub(d.points.at(l[1]), d.points.at(l[0]));
        int zeros = 0;
        for (double x : v) zeros += std::fabs(x) < 1e-9;
        if (zeros != 2) return "line " + std::to_string(l[0]) + "-" + std::to_string(l[1]) + " off the axes";
    }
    for (const auto& a : d.arcs)
        for (int end : {a.p0, a.p1}) {
            auto r = sub(d.points.at(end), a.centre);
            if (std::fabs(dist(d.points.at(end), a.centre) - radius) > 1e-9)
                return "arc radius at " + std::to_string(end);
            for (const auto& l : d.lines) {
                if (l[0] != end && l[1] != end) continue;
                auto v = sub(d.points.at(l[1]), d.points.at(l[0]));
                double dot = r[0] * v[0] + r[1] * v[1] + r[2] * v[2];
                if (std::fabs(dot) > 1e-9 * (1 + std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])))
                    return "arc not tangent at " + std::to_string(end);
            }
        }
    return "";
}
}  // namespace

// A flange dragged outside route editing: before and after, the route's
// legs run along the axes and its bends are tangent at the bend radius; the
// route's end at the dragged flange moved by the drag, the other stayed.
TEST_F(e2eTest, DraggedFlangeCarriesTheRoute) {
    runResult_s r = runExample("fitting-drag", "drag-flange.script", (m_tmp / "drag"));
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 30);
    std::vector<entityDump_s> dumps = entityDumps(r.out);
    ASSERT_EQ(dumps.size(), 2u);
    for (const entityDump_s& d : dumps) EXPECT_EQ(routeInvariantsHold(d, 0.0762), "");
    // The ends: points used by one route entity only.
    auto ends = [](const entityDump_s& d) {
        std::map<int, int> uses;
        for (const auto& l : d.lines) ++uses[l[0]], ++uses[l[1]];
        for (const auto& a : d.arcs) ++uses[a.p0], ++uses[a.p1];
        std::vector<std::array<double, 3>> out;
        for (const auto& [p, n] : uses)
            if (n == 1) out.push_back(d.points.at(p));
        return out;
    };
    auto before = ends(dumps[0]), after = ends(dumps[1]);
    ASSERT_EQ(before.size(), 2u);
    ASSERT_EQ(after.size(), 2u);
    // FlangeA's end (the route's start at the origin) stays; FlangeB's moves.
    EXPECT_LT(dist(before[0], after[0]), 1e-12);
    std::array<double, 3> moved{before[1][0], before[1][1] + 0.05, before[1][2] + 0.02};
    EXPECT_LT(dist(after[1], moved), 1e-9);
    // Dragged again, saved, opened and rebuilt (the script checks the
    // sketch's digest): the same part files, of the same sizes.
    const std::vector<std::vector<std::string>> listings =
        fileListings(r.out, "C:\\examples\\flange-auto-route\\plant\\*.qmlprt");
    ASSERT_GE(listings.size(), 3u);
    EXPECT_FALSE(listings.back().empty());
    EXPECT_EQ(listings[listings.size() - 1], listings[listings.size() - 2]);
}

// A valve dragged while its route is edited: along its run it slides (the
// route's start and the bends stay, the legs stay on the axes, the bends
// tangent) and the piping component file is connected with one whole
// valve; across its run and far past its run's end every step is taken
// back, so the sketch stays as the slide left it.
TEST_F(e2eTest, ValveDraggedInTheEditSlidesAlongItsRunOnly) {
    const fs::path script = fs::path(QML_SOURCE_DIR) / "examples" / "fitting-drag" / "drag-valve-in-edit.script";
    const fs::path out = m_tmp / "valve";
    runResult_s r = run({script.string(), "--root", QML_SOURCE_DIR, "--out", out.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 30);
    std::vector<entityDump_s> dumps = entityDumps(r.out);
    ASSERT_EQ(dumps.size(), 3u);
    for (const entityDump_s& d : dumps) {
        EXPECT_EQ(routeInvariantsHold(d, 0.0762), "");
        for (const auto& [i, p] : d.points)
            for (double x : p) EXPECT_TRUE(std::isfinite(x)) << i;
    }
    const entityDump_s &before = dumps[0], &slid = dumps[1], &last = dumps[2];
    // The valve's point is the one that moved, by 50 mm along z.
    int moved = 0;
    for (const auto& [i, p] : before.points) {
        const std::array<double, 3>& q = slid.points.at(i);
        if (dist(p, q) < 1e-12) continue;
        ++moved;
        EXPECT_NEAR(q[2] - p[2], 0.05, 1e-12);
        EXPECT_NEAR(dist(p, q), 0.05, 1e-12);
    }
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(before.points.at(0), slid.points.at(0));  // the route's start on FlangeA
    ASSERT_EQ(before.arcs.size(), slid.arcs.size());
    for (size_t i = 0; i < before.arcs.size(); ++i) EXPECT_EQ(before.arcs[i].centre, slid.arcs[i].centre);
    for (const auto& [i, p] : slid.points) EXPECT_EQ(last.points.at(i), p) << i;
    const std::vector<std::string> lines = linesOf(r.out);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("drag changed nothing")), 2);
    // The steps taken back left nothing on the undo list: the one undo after
    // them takes the slide back to the sketch before it, and a redo makes
    // it again.
    const std::vector<std::string> sketches = sketchLines(r.out, "Route1");
    ASSERT_EQ(sketches.size(), 7u);
    EXPECT_EQ(sketches[4], sketches[0]);
    EXPECT_EQ(sketches[5], sketches[1]);
    // The drag's step, and the same step made again by the redo.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("undo pushed Move Component")), 2);
    // Saved, opened and rebuilt: the same sketch and a piping file of the
    // same size (checked above as it was written last).
    EXPECT_EQ(sketches[6], sketches[1]);
    const std::vector<std::vector<std::string>> pcfs =
        fileListings(r.out, "C:\\examples\\flange-auto-route\\plant\\*.pcf");
    ASSERT_EQ(pcfs.size(), 2u);
    EXPECT_FALSE(pcfs[0].empty());
    EXPECT_EQ(pcfs[1], pcfs[0]);

    const std::string pcf =
        readAll(out / "drag-valve-in-edit" / "examples" / "flange-auto-route" / "plant" / "Route1.pcf");
    const pcfCounts_s n = checkPcfGeometry(pcf);
    EXPECT_EQ(n.elbows, 3);
    EXPECT_EQ(n.pipes, 5);
    EXPECT_EQ(n.freeEnds, 0);
    int valves = 0;
    for (const pcfRecord_s& rec : pcfRecords(pcf))
        if (rec.type == "VALVE") {
            ++valves;
            ASSERT_EQ(rec.ends.size(), 2u);
            EXPECT_NEAR(dist(rec.ends[0], rec.ends[1]), 178.0, 1e-6);  // its face to face, whole
        }
    EXPECT_EQ(valves, 1);
}

// A valve turned about its pipe, the route rebuilt and the plant saved:
// opened and rebuilt again, the plant and its route are as the turns left
// them (the records of both the same), the route sketch too.
TEST_F(e2eTest, TurnedValveIsKeptThroughSaveAndOpen) {
    runResult_s r = runExample("fitting-drag", "rotate-valve.script", (m_tmp / "rotate"));
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 30);
    std::vector<std::string> records;
    for (const std::string& l : linesOf(r.out))
        if (l.rfind("records Route1:", 0) == 0) records.push_back(l);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1], records[0]);
    const std::vector<std::string> sketches = sketchLines(r.out, "Route1");
    ASSERT_EQ(sketches.size(), 3u);
    EXPECT_EQ(sketches[2], sketches[1]);
}

// A route re-used twice: both copies are written under the run's folder,
// carry one "Uniq ID" GUID text and open again; the page hears of each drop
// with word 0 and sees the copy at its drop point.
TEST_F(e2eTest, ReUsedRouteCopiesShareTheirFamilyIdentity) {
    const fs::path out = m_tmp / "reuse";
    runResult_s r = runExample("reuse-route", "reuse-pipe.script", out);
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 30);
    // The GUID text of the "Uniq ID" property: {8-4-4-4-12 upper-case hex}.
    auto uniqueId = [](const std::string& bytes) {
        const std::string key = R"("Uniq ID": ")";
        const size_t at = bytes.find(key);
        if (at == std::string::npos || at + key.size() + 38 > bytes.size()) return std::string();
        const std::string id = bytes.substr(at + key.size(), 38);
        for (size_t i = 0; i < id.size(); ++i) {
            const char c = id[i];
            const bool ok = i == 0    ? c == '{'
                            : i == 37 ? c == '}'
                            : (i == 9 || i == 14 || i == 19 || i == 24)
                                ? c == '-'
                                : (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
            if (!ok) return std::string();
        }
        return id;
    };
    std::vector<std::string> ids;
    for (const char* name : {"PipeRun-A.qmlasm", "PipeRun-B.qmlasm"}) {
        const std::string bytes = readAll(out / "reuse-pipe" / "examples" / "reuse-route" / name);
        ids.push_back(uniqueId(bytes));
        ASSERT_FALSE(ids.back().empty()) << name;
        EXPECT_NE(r.out.find(std::string("document opened C:\\examples\\reuse-route\\") + name), std::string::npos)
            << name;
    }
    EXPECT_EQ(ids[0], ids[1]);
    // The first copy keeps the route's own configuration and alternate name;
    // the second comes from the first in its default configuration, which is
    // inserted under the host's default name and takes its source's name.
    for (const std::string& at :
         {std::string("PipeRun-A.qmlasm Uniq ID ") + ids[0] + " configuration Site alternate Site run at 1 0 0",
          std::string("PipeRun-B.qmlasm Uniq ID ") + ids[0] + " configuration Default alternate PipeRun-A at 2 0 0"})
        EXPECT_NE(r.out.find(at), std::string::npos) << at;
    EXPECT_EQ(r.out.find("Route1.qmlasm Uniq ID"), std::string::npos);
    // Route1 re-used a second time: its third copy and Route1 itself, saved
    // with the plant, carry the same text.
    const std::string copyC = readAll(out / "reuse-pipe" / "examples" / "reuse-route" / "PipeRun-C.qmlasm");
    EXPECT_EQ(uniqueId(copyC), ids[0]);
    const std::string source =
        readAll(out / "reuse-pipe" / "examples" / "flange-auto-route" / "plant" / "Route1.qmlasm");
    EXPECT_EQ(uniqueId(source), ids[0]);
    // The copy that could not be saved left nothing behind.
    EXPECT_FALSE(fs::exists(out / "reuse-pipe" / "examples" / "reuse-route" / "PipeRun-X"));
    const std::string copyB = readAll(out / "reuse-pipe" / "examples" / "reuse-route" / "PipeRun-B.qmlasm");
    EXPECT_NE(copyB.find(R"("activeConfiguration": "Default")"), std::string::npos);
    EXPECT_NE(copyB.find(R"("alternateName": "PipeRun-A")"), std::string::npos);
    // The plant closed, opened and each copy rebuilt: each copy's sketch is
    // the one it was saved with, and the copies and pipe parts are the same
    // files.
    for (const char* copy : {"PipeRun-A-1", "PipeRun-B-1", "PipeRun-C-1"}) {
        const std::vector<std::string> sketches = sketchLines(r.out, copy);
        ASSERT_EQ(sketches.size(), 2u) << copy;
        EXPECT_EQ(sketches[1], sketches[0]) << copy;
    }
    for (const char* pattern :
         {"C:\\examples\\reuse-route\\PipeRun-*.qmlasm", "C:\\examples\\flange-auto-route\\plant\\*.qmlprt"}) {
        const std::vector<std::vector<std::string>> listings = fileListings(r.out, pattern);
        ASSERT_EQ(listings.size(), 2u) << pattern;
        EXPECT_FALSE(listings[0].empty()) << pattern;
        EXPECT_EQ(listings[1], listings[0]) << pattern;
    }
}

// A tube route re-used: each distinct tube part saved once beside the copy
// under its own name, the saved copy's tubes naming those files, and the copy
// opening again.
TEST_F(e2eTest, ReUsedTubeRouteSavesEachTubePartOnce) {
    const fs::path out = m_tmp / "reuse";
    runResult_s r = runExample("reuse-route", "reuse-tube.script", out);
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 30);
    const fs::path folder = out / "reuse-tube" / "examples" / "reuse-route";
    std::vector<std::string> parts;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".QMLPRT") parts.push_back(e.path().filename().string());
    std::sort(parts.begin(), parts.end());
    ASSERT_EQ(parts, (std::vector<std::string>{"Cable-TubeRun-A-12x15-Route1.QMLPRT",
                                               "Cable-TubeRun-A-12x15_1-Route1.QMLPRT"}));
    EXPECT_NE(readAll(folder / parts[0]), readAll(folder / parts[1]));
    for (const std::string& part : parts) {
        const std::string saved = "document saved C:\\examples\\reuse-route\\" + part;
        const size_t first = r.out.find(saved);
        EXPECT_NE(first, std::string::npos) << part;
        EXPECT_EQ(r.out.find(saved, first + 1), std::string::npos) << part << " saved twice";
    }
    const std::string copy = readAll(folder / "TubeRun-A.qmlasm");
    for (const std::string& part : parts) EXPECT_NE(copy.find("\"file\": \"" + part + "\""), std::string::npos) << part;
    EXPECT_EQ(copy.find("12x15-Route1.qmlprt"), std::string::npos);
    const size_t closed = r.out.find("document closed TubeRun-A");
    ASSERT_NE(closed, std::string::npos);
    EXPECT_NE(r.out.find("document opened C:\\examples\\reuse-route\\TubeRun-A.qmlasm", closed), std::string::npos);
}

// A connector drag left with Escape puts the route sketch back into edit (the
// page's own cancel during it changes nothing); one cancelled from the page
// ends without it (up to the save that follows).
TEST_F(e2eTest, ReUseConnectorDragEscapeEditsTheSketchAPageCancelDoesNot) {
    runResult_s r = runExample("reuse-route", "move-flange.script", (m_tmp / "reuse"));
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 30);
    const size_t escaped = r.out.find("page escaped 21774");
    ASSERT_NE(escaped, std::string::npos);
    const size_t lastDrag = r.out.rfind("page 21774 dragging FlangeA");
    ASSERT_GT(lastDrag, escaped);
    const std::string afterEscape = r.out.substr(escaped, lastDrag - escaped);
    EXPECT_NE(afterEscape.find("command aborted reUseRouteDragDropCmd_c\nsketch edit started\n"), std::string::npos);
    // The page closes with a cancel during the Escape: that cancel does nothing more.
    EXPECT_NE(afterEscape.find("page closed 21774 cancel"), std::string::npos);
    EXPECT_EQ(afterEscape.find("command aborted", afterEscape.find("command aborted") + 1), std::string::npos);
    const size_t saved = r.out.find("document saved", lastDrag);
    ASSERT_NE(saved, std::string::npos);
    const std::string afterCancel = r.out.substr(lastDrag, saved - lastDrag);
    EXPECT_NE(afterCancel.find("command aborted reUseRouteDragDropCmd_c"), std::string::npos);
    EXPECT_EQ(afterCancel.find("sketch edit started"), std::string::npos);
    EXPECT_EQ(afterCancel.find("page escaped"), std::string::npos);
}

// A P&ID guideline between two flanges' stubs, the dialog listing the run to
// a port the flange lacks as unmatched, and the guideline converted into an
// orthogonal route: legs along the axes, bends tangent at the bend radius,
// ending on both stubs, as it stands once Enter has ended the command.
TEST_F(e2eTest, PnIDGuidelineConvertedToAnOrthogonalRoute) {
    runResult_s r = runExample("pnid-guidelines", "pnid-guidelines.script", (m_tmp / "pnid"));
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 30);
    EXPECT_TRUE(
        hasLine(r.out,
                "dialog 11287 row 1 unmatched FlangeB (Port CPoint1) <----> FlangeA (Port CPoint9): "
                "The connection is not matched (port CPoint9 of FlangeA not found). Check the connection in the "
                "guideline list."));
    const size_t enter = r.out.find("\nkey enter\n");
    const size_t done = r.out.find("\ncommand done rtuiARConversionCmd_c\n", enter);
    const size_t dump = r.out.find("\nroute sketch Route1 entities ");
    ASSERT_NE(enter, std::string::npos);
    ASSERT_NE(done, std::string::npos);
    EXPECT_GT(dump, done) << "the route is dumped after Enter ended the conversion";
    std::vector<entityDump_s> dumps = entityDumps(r.out);
    ASSERT_EQ(dumps.size(), 1u);
    const entityDump_s& d = dumps[0];
    EXPECT_EQ(routeInvariantsHold(d, 0.0762), "");
    EXPECT_GE(d.arcs.size(), 2u);
    // One chain from flange face to flange face: no point used by more than
    // two segments, and two ends.
    std::map<int, int> uses;
    for (const auto& l : d.lines) ++uses[l[0]], ++uses[l[1]];
    for (const auto& a : d.arcs) ++uses[a.p0], ++uses[a.p1];
    int ends = 0;
    for (const auto& [p, n] : uses) {
        EXPECT_LE(n, 2) << p;
        ends += n == 1;
    }
    EXPECT_EQ(ends, 2);
}

namespace {
// The lines of the log from the first line equal to `from` on.
std::vector<std::string> linesFrom(const std::string& log, const std::string& from) {
    auto lines = linesOf(log);
    auto it = std::find(lines.begin(), lines.end(), from);
    return std::vector<std::string>(it, lines.end());
}
}  // namespace

// A branch pipe ending on the header's centre line penetrates it: the cut
// takes the header's outside radius off the branch pipe, the macro call is
// recorded only for the made penetration, and once removed the penetration
// is no longer present.
TEST_F(e2eTest, BranchPipePenetratesTheHeader) {
    runResult_s r = runExample("pipe-penetration", "penetrate.script", (m_tmp / "pen"));
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 30);
    auto after = linesFrom(r.out, "penetration present 0");
    ASSERT_FALSE(after.empty());
    std::vector<std::string> want = {"penetrate pipe answered 0", "penetration present 1", "penetration removed",
                                     "penetration present 0"};
    auto it = after.begin();
    for (const std::string& w : want) {
        it = std::find(it, after.end(), w);
        EXPECT_NE(it, after.end()) << w;
    }
    EXPECT_EQ(std::count(after.begin(), after.end(), "macro recorded 4 AddPipePenetration"), 1);
    // The branch pipe against its line: shorter by the NPS 2 header's
    // outside radius (60.3 mm / 2).
    double pipe = 0, line = 0;
    for (const std::string& l : after)
        if (std::sscanf(l.c_str(), "pipe 2inSch40_1-Header1-1 length %lf on line 1 of %lf", &pipe, &line) == 2) break;
    EXPECT_NEAR(line - pipe, 60.3 / 2, 1e-3);
    EXPECT_NEAR(line, 500.0, 1e-3);
    // In the piping component file the set-on tee's centre lies on the
    // header's axis, its branch point on the header's outside where the
    // branch pipe ends: the branch is cut once, to the length above.
    std::string pcf;
    for (const auto& [name, bytes] : treeOf(m_tmp / "pen"))
        if (name.size() > 4 && name.substr(name.size() - 4) == ".pcf") pcf = bytes;
    ASSERT_FALSE(pcf.empty());
    std::vector<pcfRecord_s> records = pcfRecords(pcf);
    const pcfRecord_s* tee = nullptr;
    for (const pcfRecord_s& rec : records)
        if (rec.type == "TEE-SET-ON") tee = &rec;
    ASSERT_NE(tee, nullptr) << pcf;
    ASSERT_EQ(tee->centres.size(), 1u);
    ASSERT_EQ(tee->ends.size(), 1u);
    const std::array<double, 3> centre = tee->centres[0], branch = tee->ends[0];
    EXPECT_NEAR(std::hypot(centre[1], centre[2]), 0.0, 1e-3) << "centre on the header's axis (along X)";
    EXPECT_NEAR(dist(centre, branch), 60.3 / 2, 1e-3);
    bool branchPipe = false;
    for (const pcfRecord_s& rec : records) {
        if (rec.type != "PIPE" || rec.ends.size() != 2) continue;
        if (dist(rec.ends[0], branch) > 1e-3 && dist(rec.ends[1], branch) > 1e-3) continue;
        branchPipe = true;
        EXPECT_NEAR(dist(rec.ends[0], rec.ends[1]), pipe, 1e-3);
    }
    EXPECT_TRUE(branchPipe) << pcf;
}

// The clamp sold in several sizes, on the 8 mm harness run: the rebuild
// shows its 8 mm size on the component, the route assembly keeps it when
// saved, and reopened and rebuilt nothing changes.
TEST_F(e2eTest, SeveralSizeClampShowsTheSizeThatHoldsTheRun) {
    const fs::path script = fs::path(QML_SOURCE_DIR) / "examples" / "clip-sizes" / "clip-sizes.script";
    const fs::path out = m_tmp / "clip";
    runResult_s r = run({script.string(), "--root", QML_SOURCE_DIR, "--out", out.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 40);
    const std::vector<std::string> lines = linesOf(r.out);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "component Clamp-1 configuration D8"), 1);
    std::string saved;
    for (const auto& [name, bytes] : treeOf(out))
        if (name.ends_with("/Harness2.qmlasm")) saved = bytes;
    EXPECT_NE(saved.find("\"configuration\": \"D8\""), std::string::npos) << saved;
}

// The clamp's owner locked: the clip update shows 18622 in the status bar
// and leaves the clamp at its size; unlocked, the next rebuild switches it,
// the assembly keeps the size, and reopened and rebuilt nothing changes.
TEST_F(e2eTest, AClampWhoseOwnerRefusesKeepsItsSizeUntilItMayChange) {
    const std::string kOwnerRefuses =
        "status prompt The clip's size cannot be changed: its owner does not allow the change.";
    const fs::path out = m_tmp / "clip-owner";
    runResult_s r = runExample("clip-sizes", "owner-refuses.script", out);
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 40);
    const std::string locked = r.out.substr(0, r.out.find("host state locked = 0"));
    EXPECT_NE(locked.find(kOwnerRefuses), std::string::npos) << lastLines(locked, 40);
    EXPECT_EQ(locked.find("component Clamp-1 configuration"), std::string::npos) << lastLines(locked, 40);
    const std::vector<std::string> lines = linesOf(r.out);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "component Clamp-1 configuration D8"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), kOwnerRefuses), 1);
    std::string saved;
    for (const auto& [name, bytes] : treeOf(out))
        if (name.ends_with("/Harness2.qmlasm")) saved = bytes;
    EXPECT_NE(saved.find("\"configuration\": \"D8\""), std::string::npos) << saved;
}

// A bent route longer than its stock length: in the piping component file
// no pipe is longer than the stock length and each coupling sits between
// two pipe ends; every pipe part carries its own cut length. Reopened and
// rebuilt, the route is the same.
TEST_F(e2eTest, BentRunIsCutIntoStockLengthsAtItsCouplings) {
    const fs::path script = fs::path(QML_SOURCE_DIR) / "examples" / "stock-length-run" / "bent-run.script";
    const fs::path out = m_tmp / "bent";
    runResult_s r = run({script.string(), "--root", QML_SOURCE_DIR, "--out", out.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 40);
    std::string pcf;
    std::map<std::string, std::string> parts;
    for (const auto& [name, bytes] : treeOf(out)) {
        if (name.size() > 4 && name.substr(name.size() - 4) == ".pcf") pcf = bytes;
        if (name.size() > 7 && name.substr(name.size() - 7) == ".qmlprt") parts[name] = bytes;
    }
    ASSERT_FALSE(pcf.empty()) << lastLines(r.out, 40);
    // Saved, closed, opened and rebuilt: nothing added or deleted and the
    // same part files; the piping component file checked below is the one
    // written after the reopened route's rebuild.
    const size_t reopened = r.out.find("document opened C:\\examples\\stock-length-run\\plant\\bent run.qmlasm",
                                       r.out.find("document closed Bent Run"));
    ASSERT_NE(reopened, std::string::npos) << lastLines(r.out, 40);
    const std::string after = r.out.substr(reopened);
    EXPECT_EQ(after.find("component added"), std::string::npos) << after.substr(0, 4000);
    EXPECT_EQ(after.find("component deleted"), std::string::npos) << after.substr(0, 4000);
    std::vector<std::vector<std::string>> listings;
    bool partList = false;
    for (const std::string& line : linesOf(r.out)) {
        if (line.rfind("files ", 0) == 0) {
            partList = line.rfind("files C:\\examples\\stock-length-run\\plant\\*.qmlprt", 0) == 0;
            if (partList) listings.emplace_back();
        } else if (partList && line.rfind("file C:\\", 0) == 0) {
            listings.back().push_back(line);
        }
    }
    ASSERT_EQ(listings.size(), 2u);
    EXPECT_FALSE(listings.back().empty());
    EXPECT_EQ(listings[0], listings[1]);
    std::vector<pcfRecord_s> records = pcfRecords(pcf);
    int pipes = 0, couplings = 0;
    for (const pcfRecord_s& rec : records) {
        if (rec.type == "PIPE") {
            ++pipes;
            ASSERT_EQ(rec.ends.size(), 2u);
            EXPECT_LE(dist(rec.ends[0], rec.ends[1]), 6096.0 + 1e-3);
        }
        if (rec.type != "COUPLING") continue;
        ++couplings;
        ASSERT_EQ(rec.ends.size(), 2u);
        for (const auto& end : rec.ends) {
            int met = 0;
            for (const pcfRecord_s& pipe : records)
                if (pipe.type == "PIPE")
                    for (const auto& e : pipe.ends) met += dist(e, end) < 1e-3 ? 1 : 0;
            EXPECT_EQ(met, 1) << "a coupling end meets one pipe end";
        }
    }
    EXPECT_GE(couplings, 3);
    EXPECT_GE(pipes, couplings + 3);
    // Each pipe part's Length is the length of a PIPE record.
    int lengths = 0;
    std::set<long long> fileLengths;
    for (const auto& [name, bytes] : parts) {
        const size_t at = bytes.find("\"Length\"");
        if (at == std::string::npos || name.find("Route1") == std::string::npos) continue;
        const size_t quote = bytes.find('"', bytes.find(':', at) + 1);
        const double len = std::stod(bytes.substr(quote + 1)) * 1000.0;
        ++lengths;
        bool found = false;
        for (const pcfRecord_s& rec : records)
            found = found || (rec.type == "PIPE" && std::fabs(dist(rec.ends[0], rec.ends[1]) - len) < 1e-3);
        EXPECT_TRUE(found) << name << " " << len;
        fileLengths.insert(std::llround(len * 1000.0));
    }
    // A part file per cut length: pieces of equal length share one.
    std::set<long long> pipeLengths;
    for (const pcfRecord_s& rec : records)
        if (rec.type == "PIPE") pipeLengths.insert(std::llround(dist(rec.ends[0], rec.ends[1]) * 1000.0));
    EXPECT_EQ(lengths, static_cast<int>(pipeLengths.size()));
    EXPECT_EQ(fileLengths, pipeLengths);
}

namespace {
// The long run closed and opened again, then rebuilt: its log from the
// reopening on adds and deletes no component.
void expectLongRunReopenedUnchanged(const std::string& out) {
    const size_t reopened = out.find("document opened C:\\examples\\stock-length-run\\plant\\long run.qmlasm",
                                     out.find("document closed Long Run"));
    ASSERT_NE(reopened, std::string::npos) << lastLines(out, 40);
    const std::string again = out.substr(reopened);
    EXPECT_EQ(again.find("component added"), std::string::npos) << again.substr(0, 4000);
    EXPECT_EQ(again.find("component deleted"), std::string::npos) << again.substr(0, 4000);
}
}  // namespace

// A weld gap given on the weld-gap page at the start of the long run: the
// line uses weld gaps from then on, so its first stock length starts the
// gap further on and both couplings move by the gap along the pipe; each
// pipe part's Length is its cut length. Saved, closed, opened and rebuilt,
// the route keeps its weld-gap setting: no coupling is added or deleted
// and the piping component file is the same.
TEST_F(e2eTest, AWeldGapAtTheRunsStartMovesItsCouplingsByTheGap) {
    const fs::path out = m_tmp / "weld-gap";
    runResult_s r = runExample("stock-length-run", "weld-gap.script", out);
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 40);
    std::string without, with;
    std::map<std::string, std::string> parts;
    for (const auto& [name, bytes] : treeOf(out)) {
        if (name.ends_with("/no gap/Route1.pcf")) without = bytes;
        if (name.ends_with("/plant/Route1.pcf")) with = bytes;
        if (name.ends_with("-Route1.qmlprt")) parts[name] = bytes;
    }
    ASSERT_FALSE(without.empty()) << lastLines(r.out, 40);
    ASSERT_FALSE(with.empty()) << lastLines(r.out, 40);
    auto couplingStarts = [](const std::string& pcf) {
        std::vector<double> at;
        for (const pcfRecord_s& rec : pcfRecords(pcf))
            if (rec.type == "COUPLING" && rec.ends.size() == 2) at.push_back(rec.ends[0][1]);
        return at;
    };
    const std::vector<double> before = couplingStarts(without), after = couplingStarts(with);
    ASSERT_EQ(before.size(), 2u) << without;
    ASSERT_EQ(after.size(), 2u) << with;
    // The run goes along -Y in the file, in millimetres.
    for (size_t i = 0; i < 2; ++i) EXPECT_NEAR(after[i] - before[i], -3.0, 1e-3) << i;
    std::vector<double> cut;
    for (const pcfRecord_s& rec : pcfRecords(with))
        if (rec.type == "PIPE" && rec.ends.size() == 2) cut.push_back(dist(rec.ends[0], rec.ends[1]));
    ASSERT_EQ(cut.size(), 3u) << with;
    // The pipe starts after the gap: the first piece is a stock length as
    // the second is, not a stock length and the gap.
    EXPECT_EQ(std::count_if(cut.begin(), cut.end(), [](double c) { return std::fabs(c - 6096.0) < 1e-3; }), 2) << with;
    int matched = 0;
    for (const auto& [name, bytes] : parts) {
        const size_t at = bytes.find("\"Length\"");
        ASSERT_NE(at, std::string::npos) << name;
        const size_t quote = bytes.find('"', bytes.find(':', at) + 1);
        const double len = std::stod(bytes.substr(quote + 1)) * 1000.0;
        for (double c : cut) matched += std::fabs(c - len) < 1e-3 ? 1 : 0;
    }
    EXPECT_EQ(matched, 3);
    expectLongRunReopenedUnchanged(r.out);
}

// The run cut into three pieces, its open end dragged back to 8 m: the
// rebuild deletes the second coupling and the last piece. The saved route
// assembly holds neither, nor a part file of them; the piping component
// file has one coupling between two pipe ends, no pipe longer than the
// stock length; reopened and rebuilt, nothing is added or deleted.
TEST_F(e2eTest, AShortenedRunLosesTheCouplingAndThePieceItNoLongerNeeds) {
    const fs::path out = m_tmp / "shorten-run";
    runResult_s r = runExample("stock-length-run", "shorten-run.script", out);
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 40);
    EXPECT_TRUE(hasLine(r.out, "component deleted socket weld coupling NPS 2 class 3000-2")) << r.out;
    std::string pcf, routeAsm;
    std::set<std::string> partFiles;
    for (const auto& [name, bytes] : treeOf(out)) {
        if (name.ends_with("/plant/Route1.pcf")) pcf = bytes;
        if (name.ends_with("/plant/Route1.qmlasm")) routeAsm = bytes;
        if (name.ends_with("-Route1.qmlprt")) partFiles.insert(name.substr(name.rfind('/') + 1));
    }
    const nlohmann::json route = nlohmann::json::parse(routeAsm, nullptr, false);
    ASSERT_TRUE(route.is_object()) << routeAsm;
    std::set<std::string> components, used;
    for (const auto& c : route.value("components", nlohmann::json::array())) {
        components.insert(c.value("name", ""));
        const std::string file = c.value("file", "");
        used.insert(file.substr(file.find_last_of("\\/") + 1));
    }
    EXPECT_TRUE(components.count("socket weld coupling NPS 2 class 3000-1")) << routeAsm;
    EXPECT_FALSE(components.count("socket weld coupling NPS 2 class 3000-2")) << routeAsm;
    EXPECT_EQ(routeAsm.find("class 3000-2"), std::string::npos) << "no record of the deleted coupling is left";
    // Every part file the plant keeps is one a component uses.
    for (const std::string& f : partFiles) EXPECT_TRUE(used.count(f)) << f << " is left behind";
    std::vector<pcfRecord_s> records = pcfRecords(pcf);
    std::vector<std::array<double, 3>> pipeEnds;
    int couplings = 0;
    for (const pcfRecord_s& rec : records) {
        if (rec.type == "PIPE" && rec.ends.size() == 2) {
            EXPECT_LE(dist(rec.ends[0], rec.ends[1]), 6096.0 + 1e-3) << pcf;
            pipeEnds.push_back(rec.ends[0]);
            pipeEnds.push_back(rec.ends[1]);
        }
    }
    for (const pcfRecord_s& rec : records) {
        if (rec.type != "COUPLING" || rec.ends.size() != 2) continue;
        ++couplings;
        for (const auto& end : rec.ends)
            EXPECT_TRUE(std::any_of(pipeEnds.begin(), pipeEnds.end(), [&](const auto& e) {
                return dist(e, end) < 1e-3;
            })) << pcf;
    }
    EXPECT_EQ(couplings, 1) << pcf;
    expectLongRunReopenedUnchanged(r.out);
}

// The host's removed-pipe hook on the long run, called through the host's
// assembly document: the line is held at the whole pipe run and its extra
// length as the route's own undo step, and an undo gives the line back.
TEST_F(e2eTest, TheHostsRemovedPipeHookHoldsTheLineAtThePipesLength) {
    const fs::path script = write("removed-pipe-hook.script", R"(pref bool 752 on
pref bool 1243 on
start
open C:\examples\stock-length-run\plant\long run.qmlasm
start-route FlangeA 0.1 0.0762 C:\library\routeAssembly.asmdot
add-cpoints FlangeB
page 7263 pick FlangeA FlangeB
invoke OnAutoRoute
key enter
rebuild
route-op extra-length 0 0 7 0.05
sketch Route1 entities
route-hook removed-pipe-length 0 0 0
sketch Route1 entities
undo
sketch Route1 entities
quit
)");
    runResult_s r = run({script.string(), "--root", QML_SOURCE_DIR, "--out", (m_tmp / "out").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 40);
    // 14.876 m of pipe between the flanges' points and the 50 mm extra.
    expectInOrder(
        r.out, {"entity point 2 0 0 15\n", "undo pushed Remove Pipe\n", "removed pipe length updated on route line 2\n",
                "entity point 2 0 0 15.05\n", "undo popped\n", "entity point 2 0 0 15\n"});
}

namespace {
struct splineShape_s {
    double minRadius = -1;
    std::array<double, 12> endsAndTangents{};
};

std::vector<splineShape_s> splineShapes(const std::string& log) {
    std::vector<splineShape_s> out;
    for (const std::string& l : linesOf(log)) {
        splineShape_s s;
        auto& v = s.endsAndTangents;
        int index = 0;
        if (std::sscanf(l.c_str(),
                        "spline %d min radius %lf ends %lf %lf %lf %lf %lf %lf tangents %lf %lf %lf %lf %lf %lf",
                        &index, &s.minRadius, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9],
                        &v[10], &v[11]) == 14)
            out.push_back(s);
    }
    return out;
}
}  // namespace

// A spline tighter than the route's bend radius, repaired from its selected
// contour: afterwards it bends no tighter than allowed and keeps its ends
// and end tangents.
TEST_F(e2eTest, RepairedSplineKeepsItsEndsAndBendsNoTighterThanAllowed) {
    runResult_s r = runExample("bend-radius-repair", "repair.script", (m_tmp / "repair"));
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 30);
    const double allowed = 0.0762;
    auto shapes = splineShapes(r.out);
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_LT(shapes[0].minRadius, allowed);
    EXPECT_GE(shapes[1].minRadius, allowed);
    for (size_t i = 0; i < 12; ++i) EXPECT_NEAR(shapes[1].endsAndTangents[i], shapes[0].endsAndTangents[i], 1e-9) << i;
    EXPECT_TRUE(hasLine(r.out, "command started rtuiRepairRouteCmd_c"));
}

// The realigned valve's connection points stay on the route lines, swapped;
// a record of kind 2 over three segments shows a callout per segment and
// one naming all three; the rebuild takes every one of them away, the proxy
// after the last, and finds no segment off its fixed length.
TEST_F(e2eTest, RealignedValveAndFixedLengthCalloutsGoneAfterTheRebuild) {
    runResult_s r = runExample("valve-realign", "realign.script", (m_tmp / "realign"));
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 30);
    std::vector<std::string> cpoints;
    for (const std::string& l : linesFrom(r.out, "realign orientation 1 of 2"))
        if (l.rfind("cpoint V1 ", 0) == 0) cpoints.push_back(l);
    ASSERT_EQ(cpoints.size(), 2u);
    for (const std::string& l : cpoints) EXPECT_EQ(l.find("off the route"), std::string::npos) << l;
    std::vector<std::string> made, removed;
    bool proxyAfterLast = false;
    const std::string reopen = "document opened C:\\examples\\flange-auto-route\\plant\\flange pair.qmlasm";
    for (const std::string& l :
         linesFrom(r.out, "page 27005 fixed length 2 kind 2 length 0.676585000 segments 2,3,4")) {
        if (l == reopen) break;
        if (l.rfind("callout made ", 0) == 0) made.push_back(l);
        if (l.rfind("callout removed Fixed length", 0) == 0) removed.push_back(l);
        if (l == "manipulator proxy removed") proxyAfterLast = removed.size() == 5;
        // The only route error is the turned valve's: no segment is off its
        // fixed length.
        if (l.find("Route Error") != std::string::npos) {
            EXPECT_NE(l.find("The reducer does not match the direction of the route"), std::string::npos) << l;
        }
    }
    EXPECT_EQ(made.size(), 4u) << "three segment callouts and one for the record";
    EXPECT_TRUE(hasLine(r.out, "callout Fixed length segment: 2,3,4 = 0.67658500"));
    EXPECT_EQ(removed.size(), 5u);
    EXPECT_TRUE(proxyAfterLast);
    // After the rebuild only the valve's error box is listed.
    EXPECT_TRUE(hasLine(r.out, "callouts 1"));
    // Saved and opened again, the route keeps its fixed lengths: their
    // five callouts come back, and the rebuild takes them away again.
    const std::vector<std::string> all = linesOf(r.out);
    const auto last = std::find(all.rbegin(), all.rend(), reopen);
    ASSERT_NE(last, all.rend());
    const std::vector<std::string> again(last.base(), all.end());
    EXPECT_EQ(std::count_if(again.begin(), again.end(),
                            [](const std::string& l) { return l.rfind("callout made ", 0) == 0; }),
              5);
    EXPECT_EQ(std::count_if(again.begin(), again.end(),
                            [](const std::string& l) { return l.rfind("callout removed Fixed length", 0) == 0; }),
              5);
}

// An insulated line with an eccentric reducer and a hanger outside the
// route: its piping component file names the reducer's flat side, the
// insulation of the covered pipe only, and the hanger on that pipe's axis.
TEST_F(e2eTest, InsulatedLineNamesFlatSideInsulationAndHanger) {
    const fs::path out = m_tmp / "insulated";
    runResult_s r = runExample("insulated-line-pcf", "insulated-line.script", out);
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 30);
    const fs::path pcf = out / "insulated-line" / "examples" / "insulated-line-pcf" / "plant" / "Route1.pcf";
    ASSERT_TRUE(fs::exists(pcf)) << pcf;
    // Written after the last reopen, the file is byte for byte the one
    // written before the plant was saved, closed and opened again.
    const fs::path before = out / "insulated-line" / "Outputs" / "Route1.pcf";
    ASSERT_TRUE(fs::exists(before)) << before;
    EXPECT_EQ(readAll(pcf), readAll(before));
    const auto lines = linesOf(readAll(pcf));
    // Each record: its type line and the lines under it.
    std::vector<std::vector<std::string>> records;
    for (std::string l : lines) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (l.empty()) break;  // the materials follow
        if (l[0] != ' ') records.push_back({l});
        else if (!records.empty()) records.back().push_back(l);
    }
    auto has = [](const std::vector<std::string>& rec, const std::string& l) {
        return std::find(rec.begin(), rec.end(), l) != rec.end();
    };
    int reducers = 0, insulated = 0, supports = 0;
    double from = 0, to = 0, at[3] = {0, 0, 0};
    for (const auto& rec : records) {
        if (rec[0] == "REDUCER-ECCENTRIC") {
            ++reducers;
            EXPECT_TRUE(has(rec, "    FLAT-DIRECTION DOWN"));
        }
        for (const std::string& l : rec)
            if (l.rfind("    INSULATION-SPEC", 0) == 0) {
                ++insulated;
                EXPECT_EQ(rec[0], "PIPE");
                EXPECT_EQ(l, "    INSULATION-SPEC EF09");
                double a[4], b[4];
                ASSERT_EQ(std::sscanf(rec[1].c_str(), "    END-POINT %lf %lf %lf %lf", &a[0], &a[1], &a[2], &a[3]), 4);
                ASSERT_EQ(std::sscanf(rec[2].c_str(), "    END-POINT %lf %lf %lf %lf", &b[0], &b[1], &b[2], &b[3]), 4);
                from = a[1];
                to = b[1];
            }
        if (rec[0] == "SUPPORT") {
            ++supports;
            ASSERT_EQ(std::sscanf(rec[1].c_str(), "    CO-ORDS %lf %lf %lf", &at[0], &at[1], &at[2]), 3);
            EXPECT_TRUE(has(rec, "    SUPPORT-DIRECTION  UP"));
        }
    }
    EXPECT_EQ(reducers, 1);
    EXPECT_EQ(insulated, 1);
    ASSERT_EQ(supports, 1);
    // The hanger's rod starts on the insulated pipe's axis, between its ends.
    EXPECT_NEAR(at[0], 0.0, 1e-6);
    EXPECT_NEAR(at[2], 1000.0, 1e-6);
    EXPECT_LT(std::min(from, to), at[1]);
    EXPECT_GT(std::max(from, to), at[1]);
    expectMaterialsAndWeights(readAll(pcf));
}

// The tank drain sloped 1:100: in the piping component file written after
// the rebuild, the pipes of the run fall 1 in 100 away from the flange (the
// weld at its face) and are written in the run's spool.
TEST_F(e2eTest, DrainRunFallsOneInAHundredInItsSpool) {
    const fs::path out = m_tmp / "drain";
    runResult_s r = runExample("drain-slope", "drain.script", out);
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 30);
    EXPECT_TRUE(hasLine(r.out, "slope add answered 1: 1.00 unit : 100.00 units"));
    EXPECT_TRUE(hasLine(r.out, "slope add answered 0: 2.00 unit : 1.00 units"));
    EXPECT_TRUE(hasLine(r.out, "undo pushed Add Slope"));
    const fs::path pcf = out / "drain" / "examples" / "drain-slope" / "plant" / "Route1.pcf";
    ASSERT_TRUE(fs::exists(pcf)) << pcf;
    const auto lines = linesOf(readAll(pcf));
    bool inSpool = false;
    int sloped = 0;
    double face[4] = {0, 0, 0, 0};
    auto endPoint = [](const std::string& l, double* p) {
        return std::sscanf(l.c_str(), "    END-POINT %lf %lf %lf %lf", &p[0], &p[1], &p[2], &p[3]) == 4;
    };
    for (size_t i = 0; i + 2 < lines.size(); ++i)
        if (lines[i].rfind("WELD", 0) == 0) endPoint(lines[i + 1], face);
    for (size_t i = 0; i + 2 < lines.size(); ++i) {
        if (lines[i].rfind("    SPOOL-IDENTIFIER DR-1", 0) == 0) inSpool = true;
        if (lines[i].rfind("PIPE", 0) != 0 || lines[i].rfind("PIPELINE", 0) == 0) continue;
        double a[4], b[4];
        if (!endPoint(lines[i + 1], a) || !endPoint(lines[i + 2], b)) continue;
        const double run = std::hypot(a[0] - b[0], a[1] - b[1]), rise = b[2] - a[2];
        if (run < 100.0) continue;
        ++sloped;
        EXPECT_TRUE(inSpool) << "the pipe is written with its spool";
        EXPECT_NEAR(std::fabs(rise) / run, 0.01, 1e-6);
        auto from = [&face](const double* p) { return std::hypot(p[0] - face[0], p[1] - face[1], p[2] - face[2]); };
        const double* nearEnd = from(a) < from(b) ? a : b;
        const double* farEnd = nearEnd == a ? b : a;
        EXPECT_LT(farEnd[2], nearEnd[2]) << "it falls away from the flange";
    }
    EXPECT_GE(sloped, 1);

    // The flange has its record, and the spool is named after it, not after
    // the pipeline's reference. The flange's face is at Y -500, its weld end
    // at -568: the weld starts there and spans the 3 mm gap, and every pipe
    // of the run starts at or beyond the weld end, in the spool.
    size_t flange = lines.size(), spool = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("FLANGE", 0) == 0 && flange == lines.size()) flange = i;
        if (lines[i].rfind("    SPOOL-IDENTIFIER DR-1", 0) == 0 && spool == lines.size()) spool = i;
    }
    ASSERT_LT(flange, lines.size()) << "no FLANGE record";
    ASSERT_LT(spool, lines.size());
    EXPECT_GT(spool, flange);
    EXPECT_NE(lines[spool - 1].rfind("PIPELINE-REFERENCE", 0), 0u);
    EXPECT_NEAR(face[1], -568.0, 1e-3);
    for (size_t i = 0; i + 2 < lines.size(); ++i) {
        if (lines[i].rfind("WELD", 0) == 0) {
            double b[4];
            ASSERT_TRUE(endPoint(lines[i + 2], b));
            EXPECT_NEAR(b[1], -571.0, 1e-3);
        }
        if (lines[i].rfind("PIPE", 0) != 0 || lines[i].rfind("PIPELINE", 0) == 0) continue;
        double a[4], b[4];
        ASSERT_TRUE(endPoint(lines[i + 1], a) && endPoint(lines[i + 2], b));
        EXPECT_LE(std::max(a[1], b[1]), -568.0 + 1e-3) << "a pipe inside the flange";
        EXPECT_GT(i, spool) << "a pipe outside the spool";
    }
    expectMaterialsAndWeights(readAll(pcf));

    // The weldolet on the sloped run: its OLET record's centre lies on the
    // axis of the run's sloped pipe, its branch point 71.45 mm off that
    // axis and square to it. The slope removed, it is back on the level run
    // 3 m from the flange's face.
    struct olet_s {
        double centre[4] = {0, 0, 0, 0}, branch[4] = {0, 0, 0, 0}, run[2][4] = {};
        bool found = false, runFound = false;
    };
    auto oletOf = [&](const char* folder) {
        olet_s o;
        const fs::path f = out / "drain" / "examples" / "drain-slope" / "plant" / folder / "Route1.pcf";
        const std::string text = readAll(f);
        const auto ls = linesOf(text);
        for (size_t i = 0; i + 2 < ls.size(); ++i) {
            if (ls[i].rfind("OLET", 0) == 0) {
                o.found = std::sscanf(ls[i + 1].c_str(), "    CENTRE-POINT %lf %lf %lf %lf", &o.centre[0], &o.centre[1],
                                      &o.centre[2], &o.centre[3]) == 4 &&
                          std::sscanf(ls[i + 2].c_str(), "    BRANCH1-POINT %lf %lf %lf %lf", &o.branch[0],
                                      &o.branch[1], &o.branch[2], &o.branch[3]) == 4;
            }
            // The run's long pipe, the one the olet stands on.
            double a[4], b[4];
            if (ls[i].rfind("PIPE\r", 0) == 0 && endPoint(ls[i + 1], a) && endPoint(ls[i + 2], b) &&
                std::fabs(a[1] - b[1]) > 5000.0) {
                std::copy(a, a + 4, o.run[0]);
                std::copy(b, b + 4, o.run[1]);
                o.runFound = true;
            }
        }
        EXPECT_NE(text.find("ITEM-CODE WOL-STD-1x3\r\n    DESCRIPTION OLET, WELDOLET STD MSS SP-97 NPS 1 ON NPS 3"),
                  std::string::npos)
            << folder;
        return o;
    };
    for (const char* folder : {"olet", "olet removed"}) {
        SCOPED_TRACE(folder);
        const olet_s o = oletOf(folder);
        ASSERT_TRUE(o.found && o.runFound);
        double u[3], w[3], v[3];
        for (int k = 0; k < 3; ++k) {
            u[k] = o.run[1][k] - o.run[0][k];
            w[k] = o.centre[k] - o.run[0][k];
            v[k] = o.branch[k] - o.centre[k];
        }
        const double uu = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
        const double t = (w[0] * u[0] + w[1] * u[1] + w[2] * u[2]) / uu;
        const double off = std::hypot(w[0] - t * u[0], w[1] - t * u[1], w[2] - t * u[2]);
        EXPECT_LT(off, 1e-3) << "the olet's centre is on the run's axis";
        EXPECT_NEAR(std::hypot(v[0], v[1], v[2]), 71.45, 1e-3);
        EXPECT_NEAR((v[0] * u[0] + v[1] * u[1] + v[2] * u[2]) / std::sqrt(uu), 0.0, 1e-3) << "square to the run";
        EXPECT_NEAR(o.centre[1], -3000.0, 0.2);
    }
    // Saved, closed, opened and rebuilt, the sloped route with its olet lists
    // the same spool and writes the same bytes.
    {
        const fs::path plant = out / "drain" / "examples" / "drain-slope" / "plant";
        const std::string before = readAll(plant / "olet" / "Route1.pcf");
        EXPECT_FALSE(before.empty());
        EXPECT_EQ(readAll(plant / "olet reopened" / "Route1.pcf"), before);
        std::vector<std::string> listings;
        for (const std::string& l : linesOf(r.out))
            if (l.rfind("spool DR-1: 5 components", 0) == 0) listings.push_back(l);
        EXPECT_EQ(listings.size(), 3u) << "before the save, after the open and after the rebuild";
    }
    const olet_s onSlope = oletOf("olet"), level = oletOf("olet removed");
    EXPECT_NEAR(onSlope.centre[2], 1000.0 - 0.01 * (3000.0 - 571.0), 0.05) << "down the slope with its run";
    EXPECT_NEAR(level.centre[2], 1000.0, 1e-3);

    // The branch is of the olet's size, not of the run's: the olet's points
    // and the branch pipe from its branch point carry NPS 1's bore, and the
    // pipe is an NPS 1 pipe.
    for (const char* folder : {"olet", "olet removed"}) {
        SCOPED_TRACE(folder);
        const olet_s o = oletOf(folder);
        EXPECT_NEAR(o.centre[3], 33.4, 1e-6);
        EXPECT_NEAR(o.branch[3], 33.4, 1e-6);
        const auto ls = linesOf(readAll(out / "drain" / "examples" / "drain-slope" / "plant" / folder / "Route1.pcf"));
        int branchPipes = 0;
        for (size_t i = 0; i + 3 < ls.size(); ++i) {
            double a[4];
            if (ls[i].rfind("PIPE\r", 0) != 0 || !endPoint(ls[i + 1], a) ||
                std::hypot(a[0] - o.branch[0], a[1] - o.branch[1], a[2] - o.branch[2]) > 1e-3)
                continue;
            ++branchPipes;
            EXPECT_NEAR(a[3], 33.4, 1e-6);
            EXPECT_EQ(ls[i + 3], "    ITEM-CODE PIPE-S40-1\r");
        }
        EXPECT_EQ(branchPipes, 1);
    }
    // Each line of the run holds one pipe, on the slope and with it removed
    // after the route was saved and opened again: no PIPE record twice.
    for (const char* folder : {"olet", "olet reopened", "olet removed"}) {
        std::map<std::string, int> seen;
        std::string record;
        const auto ls = linesOf(readAll(out / "drain" / "examples" / "drain-slope" / "plant" / folder / "Route1.pcf"));
        for (size_t i = 0; i <= ls.size(); ++i) {
            if (i == ls.size() || (!ls[i].empty() && ls[i][0] != ' ')) {
                if (record.rfind("PIPE\r", 0) == 0) { EXPECT_EQ(++seen[record], 1) << folder << ": " << record; }
                record = i < ls.size() ? ls[i] : std::string();
            } else {
                record += ls[i];
            }
        }
    }
}

// A copy bent on a host that draws splines of the older kind has older-kind
// splines, bent as the current kind bends (same sketch), and keeps their
// kind through close, reopen (current kind drawn again), rebuild and save.
TEST_F(e2eTest, ReUsedRouteBentWithOlderSplinesKeepsTheirKind) {
    runResult_s r = runExample("reuse-bend", "bend-old-splines.script", (m_tmp / "bend-old"));
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 30);
    const std::string bent =
        "route sketch BranchRun-O-1: 16 points, 4 lines, 0 arcs, 4 splines, 4 relations, 4 dimensions, digest 58f85249";
    const size_t reopened = r.out.rfind("document opened C:\\examples\\flange-auto-route\\plant\\flange pair.qmlasm");
    ASSERT_NE(reopened, std::string::npos);
    EXPECT_TRUE(hasLine(r.out.substr(0, reopened), bent));
    EXPECT_TRUE(hasLine(r.out.substr(reopened), bent));
    EXPECT_NE(r.out.find("route rebuilt", reopened), std::string::npos);
    // The copy's file as saved again after the reopen.
    const nlohmann::json copy = nlohmann::json::parse(
        readAll(m_tmp / "bend-old" / "bend-old-splines" / "examples" / "reuse-bend" / "BranchRun-O.qmlasm"));
    constexpr int kOlderKind = 256;  // a spline's file flag for the older kind
    int older = 0;
    for (const nlohmann::json& sp : copy["routeSketch"]["splines"])
        if (!sp.is_null()) {
            EXPECT_TRUE(sp["flags"].get<int>() & kOlderKind) << sp.dump();
            ++older;
        }
    EXPECT_EQ(older, 4);
}

// A route with a junction and four branches dropped with change route sketch
// on: each branch keeps its stub at the flange and gets one spline, tangent
// to the stub where they meet; the junction leaves its place, its members
// now on the splines; picked with "fixed", the branch with a fixed length
// keeps its record and callout, and solved fully defined each spline keeps
// its driving length dimension through save and reopen. The tube variant
// cuts the short branch's flange line in the middle, the flange keeping the
// half at it as its dimensioned stub, and its junction moves too; its
// splines keep their length dimensions through save and reopen as well.
// The copies' files read are those saved again after the reopen.
TEST_F(e2eTest, ReUsedRouteIsBentWithSplinesTangentToTheirStubs) {
    runResult_s r = runExample("reuse-bend", "bend-branches.script", (m_tmp / "bend"));
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 30);
    size_t bends = 0;
    for (size_t at = r.out.find("page 21774 bend answered 1"); at != std::string::npos;
         at = r.out.find("page 21774 bend answered 1", at + 1))
        ++bends;
    EXPECT_EQ(bends, 4u);
    EXPECT_NE(r.out.find("route sketch BranchRun-A-1: 16 points, 4 lines, 0 arcs, 4 splines"), std::string::npos);
    EXPECT_NE(r.out.find("route sketch BranchRun-T-1: 17 points, 4 lines, 0 arcs, 4 splines"), std::string::npos);
    EXPECT_TRUE(hasLine(r.out, "route segment single split line 10 at point 10 new line 11"));
    EXPECT_TRUE(hasLine(r.out, "callout Fixed length segment: 1 = 0.97583718"));
    auto times = [](const std::string& text, const std::string& line) {
        const auto lines = linesOf(text);
        return std::count(lines.begin(), lines.end(), line);
    };
    // The sketch as the copies start out, before any spline.
    EXPECT_EQ(times(r.out,
                    "route sketch Branch Run: 12 points, 11 lines, 0 arcs, 0 splines, 0 relations, "
                    "0 dimensions, digest ff261df5"),
              4);
    // Reopened, before and after the rebuild: the pipe copy's four length
    // dimensions are still there.
    const std::string kept =
        "route sketch BranchRun-A-1: 16 points, 4 lines, 0 arcs, 4 splines, 4 relations, 4 dimensions, digest 58f85249";
    const size_t reopened = r.out.rfind("document opened C:\\examples\\flange-auto-route\\plant\\flange pair.qmlasm");
    ASSERT_NE(reopened, std::string::npos);
    EXPECT_EQ(times(r.out.substr(reopened), kept), 2);
    const std::string keptTube =
        "route sketch BranchRun-T-1: 17 points, 4 lines, 0 arcs, 4 splines, 0 relations, 8 dimensions, digest a53c16a3";
    EXPECT_EQ(times(r.out.substr(0, reopened), keptTube), 2);
    EXPECT_EQ(times(r.out.substr(reopened), keptTube), 2);
    // Its segments hold their splines, so the rebuild finds every fixed
    // length as it was set.
    EXPECT_EQ(r.out.find("message box 29560", reopened), std::string::npos);
    EXPECT_NE(r.out.find("route rebuilt", reopened), std::string::npos);

    const fs::path folder = m_tmp / "bend" / "bend-branches" / "examples" / "reuse-bend";
    const nlohmann::json copy = nlohmann::json::parse(readAll(folder / "BranchRun-A.qmlasm"));
    const nlohmann::json tube = nlohmann::json::parse(readAll(folder / "BranchRun-T.qmlasm"));
    auto pointAt = [](const nlohmann::json& sk, int i) {
        const nlohmann::json& p = sk["points"][static_cast<size_t>(i)]["at"];
        return std::array<double, 3>{p[0].get<double>(), p[1].get<double>(), p[2].get<double>()};
    };
    // Every spline leaves the stub line at its start along the line.
    auto tangentToStubs = [&](const nlohmann::json& doc) {
        const nlohmann::json& sk = doc["routeSketch"];
        int checked = 0;
        for (const nlohmann::json& s : sk["splines"]) {
            if (s.is_null()) continue;
            const int start = s["points"][0].get<int>();
            EXPECT_TRUE(s["tangentCondition"].get<int>() & 1);
            const nlohmann::json& t = s["tangents"][0];
            for (const nlohmann::json& l : sk["lines"]) {
                if (l.is_null() || (l["from"].get<int>() != start && l["to"].get<int>() != start)) continue;
                const std::array<double, 3> a = pointAt(sk, l["from"].get<int>()), b = pointAt(sk, l["to"].get<int>());
                const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
                const double tv[3] = {t[0].get<double>(), t[1].get<double>(), t[2].get<double>()};
                const double cross =
                    std::hypot(d[1] * tv[2] - d[2] * tv[1], d[2] * tv[0] - d[0] * tv[2], d[0] * tv[1] - d[1] * tv[0]);
                EXPECT_LE(cross, 1e-9 * std::hypot(d[0], d[1], d[2]) * std::hypot(tv[0], tv[1], tv[2]));
                ++checked;
            }
        }
        return checked;
    };
    for (const nlohmann::json* doc : {&copy, &tube}) {
        SCOPED_TRACE(doc == &copy ? "pipe" : "tube");
        // The junction left its place.
        const std::array<double, 3> j = pointAt((*doc)["routeSketch"], 0);
        EXPECT_GT(std::hypot(j[0] - 0.1, j[1] - 0.3, j[2]), 1e-3);
        for (const nlohmann::json& m : (*doc)["routeJunctions"][0][1]) EXPECT_EQ(m[1].get<int>(), 3);
        EXPECT_EQ(tangentToStubs(*doc), 4);
        // The fixed length of the Flange1 branch (segment 1, its stub line 2
        // still in it): kept with "fixed".
        const nlohmann::json& fixed = (*doc)["fixedLengths"];
        ASSERT_EQ(fixed.size(), 1u);
        EXPECT_EQ(fixed[0]["id"].get<int>(), 1);
        EXPECT_DOUBLE_EQ(fixed[0]["length"].get<double>(), 0.9758371831177413);
        ASSERT_EQ(fixed[0]["segments"].size(), 1u);
        EXPECT_EQ(fixed[0]["segments"][0][0].get<int>(), 1);
        EXPECT_GT(fixed[0]["segments"][0][1].get<double>(), 0.9);
        // The Flange1 branch: its stub line 2 and the spline that took the
        // place of its middle, both in segment 1.
        EXPECT_EQ((*doc)["routeSegments"], nlohmann::json::parse("[[2, 1], [0, 1, 3]]"));
    }
    // The tube copy: Flange4 (point 11) keeps the half of its line next to
    // it, from (0.025, -0.55) on, with a length dimension of that half.
    const nlohmann::json& sk = tube["routeSketch"];
    const double half = 0.5 * std::hypot(0.05, 0.3);
    int stubs = 0;
    for (size_t i = 0; i < sk["lines"].size(); ++i) {
        const nlohmann::json& l = sk["lines"][i];
        if (l.is_null() || l["to"].get<int>() != 11) continue;
        ++stubs;
        const std::array<double, 3> from = pointAt(sk, l["from"].get<int>());
        EXPECT_NEAR(from[0], 0.025, 1e-12);
        EXPECT_NEAR(from[1], -0.55, 1e-12);
        int dims = 0;
        for (const nlohmann::json& d : sk["dimensions"])
            if (!d.contains("deleted") && d["entities"] == nlohmann::json::parse("[[1, " + std::to_string(i) + "]]")) {
                ++dims;
                EXPECT_NEAR(d["value"].get<double>(), half, 1e-12);
            }
        EXPECT_EQ(dims, 1);
    }
    EXPECT_EQ(stubs, 1);
    // Each spline's live length dimensions: one driving in either copy.
    auto splineLengthDims = [](const nlohmann::json& doc, size_t spline) {
        int n = 0;
        for (const nlohmann::json& d : doc["routeSketch"]["dimensions"])
            if (!d.contains("deleted") && d["kind"].get<int>() == 2 && d["driving"].get<int>() == 1 &&
                d["entities"] == nlohmann::json::parse("[[3, " + std::to_string(spline) + "]]"))
                ++n;
        return n;
    };
    for (const nlohmann::json* doc : {&copy, &tube}) {
        int splines = 0;
        for (size_t i = 0; i < (*doc)["routeSketch"]["splines"].size(); ++i) {
            if ((*doc)["routeSketch"]["splines"][i].is_null()) continue;
            ++splines;
            EXPECT_EQ(splineLengthDims(*doc, i), 1) << (doc == &copy ? "pipe" : "tube") << " spline " << i;
        }
        EXPECT_EQ(splines, 4);
    }
    // A copy in one piece: every point its lines and splines end at is
    // reached from the first through them, every line has a length, and the
    // four flanges' points are its only ends (each ending one segment).
    auto expectOnePiece = [&](const nlohmann::json& rs, const char* what) {
        std::map<int, int> uses;
        std::map<int, std::vector<int>> next;
        auto join = [&](int a, int b) {
            ++uses[a];
            ++uses[b];
            next[a].push_back(b);
            next[b].push_back(a);
        };
        for (const nlohmann::json& l : rs["lines"]) {
            if (l.is_null()) continue;
            const int a = l["from"].get<int>(), b = l["to"].get<int>();
            EXPECT_GT(dist(pointAt(rs, a), pointAt(rs, b)), 1e-6) << what << " line " << a << "-" << b;
            join(a, b);
        }
        if (rs.contains("splines"))
            for (const nlohmann::json& sp : rs["splines"])
                if (!sp.is_null()) join(sp["points"].front().get<int>(), sp["points"].back().get<int>());
        std::set<int> reached;
        std::vector<int> open{next.begin()->first};
        while (!open.empty()) {
            const int p = open.back();
            open.pop_back();
            if (!reached.insert(p).second) continue;
            for (int q : next[p]) open.push_back(q);
        }
        EXPECT_EQ(reached.size(), next.size()) << what << ": the route falls apart";
        int ends = 0;
        for (const auto& [point, count] : uses) ends += count == 1 ? 1 : 0;
        EXPECT_EQ(ends, 4) << what;
        return uses.size();
    };
    auto count = [](const nlohmann::json& rs, const char* key) {
        int n = 0;
        if (rs.contains(key))
            for (const nlohmann::json& e : rs[key]) n += e.is_null() ? 0 : 1;
        return n;
    };
    // The copy made while every spline was refused keeps the source's eleven
    // lines and no spline: a tree of eleven lines on twelve points, four
    // flange ends and the junction's branches, nothing loose.
    const nlohmann::json refused = nlohmann::json::parse(readAll(folder / "BranchRun-N.qmlasm"));
    EXPECT_EQ(count(refused["routeSketch"], "lines"), 11);
    EXPECT_EQ(count(refused["routeSketch"], "splines"), 0);
    EXPECT_EQ(expectOnePiece(refused["routeSketch"], "every spline refused"), 12u);
    // The copy made while the sketches made two splines and refused the
    // rest: two segments bent, the one whose spline was refused keeps its
    // lines, and nothing between them is lost.
    const nlohmann::json partly = nlohmann::json::parse(readAll(folder / "BranchRun-P.qmlasm"));
    EXPECT_EQ(count(partly["routeSketch"], "splines"), 2);
    EXPECT_EQ(count(partly["routeSketch"], "lines"), 7);
    expectOnePiece(partly["routeSketch"], "the third spline refused");
}

namespace {
int countLines(const std::string& text, const std::string& line) {
    auto lines = linesOf(text);
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}
int countPrefixed(const std::string& text, const std::string& prefix) {
    int n = 0;
    for (const std::string& l : linesOf(text))
        if (l.rfind(prefix, 0) == 0) ++n;
    return n;
}
}  // namespace

// Two faulty splines repaired step by step: the current problem is drawn 3
// wide and the other 1 wide, the view zooms only after the first preview
// and after a problem step, and Enter applies both.
TEST_F(e2eTest, RepairStepsThroughProblemsAndCandidates) {
    runResult_s r = runExample("repair-steps", "repair.script", (m_tmp / "steps"));
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 40);
    EXPECT_EQ(countPrefixed(r.out, "view zoomed to box"), 2);
    EXPECT_EQ(countLines(r.out, "temporary graphic 2 width 3 colour 16"), 0);
    EXPECT_GE(countLines(r.out, "temporary graphic 1 width 3 colour 16"), 5);
    EXPECT_EQ(countLines(r.out, "page closed 2617 ok"), 1);
    EXPECT_EQ(countPrefixed(r.out, "bend radius corrected"), 2);
    // The splines' smallest radii, logged before the repair and after Enter:
    // below the allowed 76.2 mm before, at least that after.
    std::vector<double> radii;
    for (const std::string& l : linesOf(r.out)) {
        double radius = 0;
        int index = 0;
        if (std::sscanf(l.c_str(), "spline %d min radius %lf", &index, &radius) == 2) radii.push_back(radius);
    }
    ASSERT_EQ(radii.size(), 6u) << lastLines(r.out, 40);
    for (size_t i = 0; i < 2; ++i) EXPECT_LT(radii[i], 0.0762) << i;
    for (size_t i = 2; i < 6; ++i) EXPECT_GE(radii[i], 0.0762 - 1e-6) << i;
    // Saved, opened and rebuilt: the repaired route, its splines as the
    // repair left them.
    const std::vector<std::string> sketches = sketchLines(r.out, "Jumper2");
    ASSERT_EQ(sketches.size(), 3u);
    EXPECT_NE(sketches[1], sketches[0]);
    EXPECT_EQ(sketches[2], sketches[1]);
    std::vector<std::string> splines;
    for (const std::string& l : linesOf(r.out))
        if (l.rfind("spline ", 0) == 0 && l.find(" min radius ") != std::string::npos) splines.push_back(l);
    ASSERT_EQ(splines.size(), 6u);
    EXPECT_EQ(splines[4], splines[2]);
    EXPECT_EQ(splines[5], splines[3]);
}

// The reducer kept turned round gets the rotated-reducer callout; realigned
// the right way round, the callout goes.
TEST_F(e2eTest, RealignedReducerShowsAndLosesItsRotatedReducerCallout) {
    runResult_s r = runExample("realign-reducer", "realign.script", (m_tmp / "realign"));
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 40);
    EXPECT_EQ(countLines(r.out, "command done uiRouteFabRealignCmd_c"), 2);
}

// Route errors of real route states, each handled from its box: all seven
// kinds, in the order the example raises them; each handling zooms the view
// to the error's point and forces its callout. The reducer's error selects
// its segment (type 8) and posts the realign command once, which realigns
// the reducer: not while the change-route page is up.
TEST_F(e2eTest, EveryRouteErrorKindComesFromARouteStateAndIsHandled) {
    runResult_s r = runExample("route-errors", "kinds.script", (m_tmp / "route-errors"));
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 40);
    expectInOrder(r.out,
                  {"callout shown Route Error: The spline bends tighter than the minimum bend radius.",
                   "view zoomed to box 0.5812 0 0.005712 0.5812 0 0.005712",
                   "callout forced The spline bends tighter than the minimum bend radius.",
                   "callout shown Route Error: The pipe runs through another component.",
                   "view zoomed to box 0.6 0.1 0 0.6 0.1 0",
                   "callout forced The pipe runs through another component.",
                   "callout shown Route Error: The fixed length 1.00000000 of this segment differs from "
                   "its length 1.20000000",
                   "view zoomed to box 0.6 0 0 0.6 0 0",
                   "callout forced The fixed length 1.00000000",
                   "callout shown Route Error: A stub points away from the route.",
                   "view zoomed to box 0 0 0 0 0 0",
                   "callout forced A stub points away from the route.",
                   "callout shown Route Error: The reducer does not match the direction of the route and "
                   "has to be rotated.",
                   "view zoomed to box 0 0 0.3626 0 0 0.3626",
                   "selection submitted 8",
                   "command posted 17659",
                   "command started uiRouteFabRealignCmd_c",
                   "callout removed The reducer does not match",
                   "callout shown Route Error: The reducer does not match",
                   "page opened 28501 qmlroutingdve with closure",
                   "error 1 handled answered 1",
                   "document closed Flange Pair",
                   "page closed 28501 cancel",
                   "command aborted rtuiChangeRouteCmd_c",
                   "callout shown Route Error: No elbow of the route library fits this bend; the elbow has to be "
                   "deleted.",
                   "view zoomed to box 0.2707 0.2 0.807 0.2707 0.2 0.807",
                   "callout forced No elbow of the route library fits this bend",
                   "axis relations removed 1 from route line 0",
                   "callout shown Route Error: Relations along X, Y or Z were removed from the route.",
                   "view zoomed to box 0 0 0.3389 0 0 0.3389",
                   "callout forced Relations along X, Y or Z were removed from the route.",
                   "callout suspended No elbow of the route library fits this bend",
                   "callout removed Relations along X, Y or Z were removed from the route.",
                   "callout resumed No elbow of the route library fits this bend"});
    EXPECT_EQ(countLines(r.out, "command posted 17659"), 1);
    EXPECT_EQ(countLines(r.out, "selection submitted 8"), 1);
    EXPECT_EQ(countPrefixed(r.out, "callout forced "), 8);
    // The later rebuilds of the 100 mm bends change no part: no elbow is
    // inserted only to be deleted again, and the plant is not configured.
    const size_t edited = r.out.find("axis relations removed 1 from route line 0");
    ASSERT_NE(edited, std::string::npos);
    EXPECT_EQ(countPrefixed(r.out.substr(edited), "component added 90 degree"), 0);
    EXPECT_EQ(countPrefixed(r.out.substr(edited), "document configured"), 0);
    // The change-route page closed with its document: no finish is posted
    // after the document is gone.
    EXPECT_EQ(countLines(r.out, "command posted 20601"), 0);
    EXPECT_EQ(countPrefixed(r.out, "command not handled"), 0);
}

// Cancel on the change-route page closes it once and hands the end of the
// edit back once.
TEST_F(e2eTest, ChangeRoutePageClosesOnceAndPostsTheFinishOnce) {
    runResult_s r = runExample("change-route", "change.script", (m_tmp / "change"));
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 40);
    EXPECT_EQ(countPrefixed(r.out, "page closed 28501"), 1);
    EXPECT_EQ(countLines(r.out, "command posted 20601"), 1);
    // The plant is both the top document and the route's holder: rebuilt
    // as an edit as each, then configured as the holder, before the sketch
    // edit is left.
    expectInOrder(r.out, {"command posted 20601", "document configured Flange Pair", "edit rebuild Flange Pair",
                          "edit rebuild Flange Pair", "document configured Flange Pair", "sketch edit ended",
                          "undo discarded auto-route"});
}

// The discrete wires merged on the auto-route page are a bundle of the
// route: the saved route document names its spline, its two trunk ends and
// both wires, as the route held them.
TEST_F(e2eTest, HarnessWiresSaveTheirBundleWithTheRoute) {
    runResult_s r = runExample("harness-wires", "harness-wires.script", (m_tmp / "wires"));
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 40);
    const fs::path saved =
        m_tmp / "wires" / "harness-wires" / "examples" / "harness-wires" / "plant" / "routes" / "Harness3.qmlasm";
    ASSERT_TRUE(fs::exists(saved)) << saved;
    const nlohmann::json doc = nlohmann::json::parse(readAll(saved));
    ASSERT_TRUE(doc.contains("discreteWires"));
    const nlohmann::json& bundles = doc["discreteWires"]["bundles"];
    ASSERT_EQ(bundles.size(), 1u);
    EXPECT_EQ(bundles[0]["spline"], 2);
    EXPECT_EQ(bundles[0]["trunkEnds"].size(), 2u);
    EXPECT_EQ(bundles[0]["wires"].size(), 2u);
}

// Unchecking the first flange changes the message; OK aligns the second
// and releases the first, once each.
TEST_F(e2eTest, AlignWithSketchAlignsTheCheckedFlangeOnly) {
    runResult_s r = runExample("align-with-sketch", "align.script", (m_tmp / "align"));
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 40);
    EXPECT_EQ(countLines(r.out, "component aligned with sketch FlangeB"), 1);
    EXPECT_EQ(countLines(r.out, "component released from sketch FlangeA"), 1);
    EXPECT_EQ(countLines(r.out, "component aligned with sketch FlangeA"), 0);
    // Saved, reopened and saved again, the plant keeps FlangeB aligned and
    // FlangeA free, wherever each is kept.
    const fs::path plant = m_tmp / "align" / "align" / "examples" / "flange-auto-route" / "plant";
    std::map<std::string, bool> aligned;
    for (const char* file : {"flange pair.qmlasm", "Route1.qmlasm"}) {
        if (!fs::exists(plant / file)) continue;
        const nlohmann::json doc = nlohmann::json::parse(readAll(plant / file));
        if (doc.contains("components"))
            for (const nlohmann::json& c : doc["components"])
                aligned[c["name"].get<std::string>()] = c.value("alignedWithSketch", false);
    }
    EXPECT_TRUE(aligned["FlangeB"]);
    EXPECT_FALSE(aligned["FlangeA"]);
}

// A flange of four sizes dropped on an NPS 3 route: its rules keep only the
// size of the configuration that fits the route, once, with the flange of
// that size; the rules display ends with the page.
TEST_F(e2eTest, RulesOfADroppedFlangeKeepTheSizeOfTheFittingConfiguration) {
    runResult_s r = runExample("rules-drop", "rules.script", (m_tmp / "rules"));
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 40);
    EXPECT_EQ(countLines(r.out, "page 47216 shown row 0: 2 | 3 | 4 | 6"), 1);
    EXPECT_EQ(countLines(r.out, "page 47216 narrowed row 0: 3; selected 3"), 1);
    EXPECT_EQ(countLines(r.out, "page 47216 narrowed row 2: NPS 3.0 welding neck flange class 150 RF; selected NPS 2"),
              1);
    EXPECT_EQ(countLines(r.out, "command done routingXmlRulesDisplaycmd"), 1);
    EXPECT_EQ(countPrefixed(r.out, "page closed 47216"), 1);
}

// The route commands in order: library pane, guide, the refused and the
// made start at a connection point, the new-route page, properties, the
// simple route, a repair issued again after its selection, the split, the
// highlight and route errors switched off and on.
TEST_F(e2eTest, RouteCommandsStartChooseAndEditARoute) {
    const fs::path out = m_tmp / "route-commands";
    runResult_s r = runExample("route-commands", "route-commands.script", out);
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 30);
    expectInOrder(r.out, {"task pane navigated C:\\library C:\\library\\piping", "quick tip mode 0x1000000",
                          "command posted 20626", "message box 12602 style 0x30",
                          "route start at connection point answered 1", "page opened 14520", "view command 497",
                          "page 54808 simple route for", "post-selection requested 19566 1", "command posted 19566",
                          "command started rtuiRepairRouteCmd_c", "command posted 19196", "preference read 545 = 0",
                          "route error handler suspended", "route error handler resumed", "command posted 20601"});
    EXPECT_EQ(r.out.find("not built yet qmlRoutingUIMap_c"), std::string::npos);
}

// Harness editing at two DIN 3016 clamps, in order: the flip and its two
// undos, the unhook keeping the shape (No) with the clamp suppressed and
// hidden and the straightening one (Yes), the line held at one end refused,
// the undo giving clamp 2 back, the short cable refused and the long one
// held at its length, its callouts shown and hidden, and its fixed length
// taken off with record and callouts.
// The control box harness with a closed-end splice, a splice without part
// and a splice on a split run, rebuilt: the segment list is valid and names
// each splice on the segment it sits on.
TEST_F(e2eTest, TheSegmentListNamesEverySpliceOnItsSegment) {
    runResult_s r = runExample("harness-splice", "split-and-splice.script", (m_tmp / "splices"));
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 40);
    const fs::path list = m_tmp / "splices" / "split-and-splice" / "examples" / "harness-splice" / "plant" /
                          "harness plant-segmentList.xml";
    ASSERT_TRUE(fs::exists(list));
    const std::string lint = "xmllint --noout --schema '" + std::string(QML_SOURCE_DIR) +
                             "/platform/routing/electricalLists.xsd' '" + list.string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(lint.c_str()), 0);
    // Splice name -> the id of the segment element that holds it.
    std::map<std::string, std::string> on;
    std::string segment;
    for (const std::string& line : linesOf(readWholeFile(list))) {
        if (const size_t at = line.find("<segment id=\""); at != std::string::npos)
            segment = line.substr(at + 13, line.find('"', at + 13) - at - 13);
        if (const size_t at = line.find("<splice name=\""); at != std::string::npos)
            on[line.substr(at + 14, line.find('"', at + 14) - at - 14)] = segment;
    }
    // SP1 and SP3 are parts, each on the stub segment it ends; SP2, made of
    // the wires alone, on the J3 branch where it was placed.
    EXPECT_EQ(on, (std::map<std::string, std::string>{{"SP1", "7"}, {"SP2", "3"}, {"SP3", "9"}}));
}

TEST_F(e2eTest, HarnessEditingAtTwoClamps) {
    runResult_s r = runExample("harness-editing", "clamps.script", (m_tmp / "clamps"));
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 40);
    expectInOrder(
        r.out,
        {"clip line 5 on Clamp-1 Axis1 from point 7 to point 8",
         "undo pushed Flip spline through clip",
         "undo popped",
         "undo popped",
         "route sketch Harness2: 11 points, 6 lines, 0 arcs, 1 splines, 1 relations, 0 dimensions, digest 9725f989",
         "component suppressed Clamp-1 in Default",
         "component hidden Clamp-1 in Default",
         "message box 19843 style 0x24 answered 7: Straighten the route where the clips were removed?",
         "route sketch Harness2: 20 points, 7 lines, 0 arcs, 3 splines, 1 relations, 0 dimensions, digest 88602d43",
         "message box 19843 style 0x24 answered 6: Straighten the route where the clips were removed?",
         "entity spline 2 0 9 19",
         "message box 21545 style 0x30 answered 1: Select segments or points of the route that are held by clips.",
         "undo discarded Remove route clips",
         "component resolved Clamp-2 in Default",
         "component shown Clamp-2 in Default",
         "route sketch Harness2: 20 points, 7 lines, 0 arcs, 3 splines, 1 relations, 0 dimensions, digest 88602d43",
         "message box 20068 style 0x30 answered 1: The cable is shorter than the route segment.",
         "standard cable SC-1.0-500 answered 0",
         "standard cable SC-1.0-600 answered 1",
         "fixed length 1 0.600000000 measured 0.600000000",
         "callout Fixed length segment: 7 = 0.60000000",
         "callout Fixed length segment: 7 = 0.60000000 (hidden)",
         "callout visible Fixed length segment: 7",
         "callout removed Fixed length segment: 7",
         "fixed lengths 0",
         "callouts 0"});
}

// The harness automation, in order: the splice without part off a
// junction, the host asking whether the picked run is flexible, a standard
// cable, wire data handed on, the second splice without part at a spline
// point that the route is split at first, the dropped splice part whose
// flags every splice part takes (the splices without part keep theirs), the
// splices listed, and a connector's driving state switched twice and undone.
TEST_F(e2eTest, HarnessAutomationSplicesAndDrivingState) {
    runResult_s r = runExample("harness-editing", "automation.script", (m_tmp / "automation"));
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 40);
    expectInOrder(r.out, {"api splice answered 1", "flexible route answered 0", "standard cable SC-1.0-500 answered 1",
                          "discrete wire data added 1: 3 5", "route change begin 10", "api splice answered 1",
                          "api splice part answered 1", "splice junction SP-W7 bom 0 table 1",
                          "splice junction SP-C1 bom 1 table 1", "splice junction SP-W8 bom 0 table 0",
                          "splice SP-W7 0.200000000 0.000000000 0.000000000 1", "undo pushed Make fitting driving",
                          "driving J4 state 1", "undo pushed Make fitting driven", "driving J4 state 0", "undo popped",
                          "driving J4 state 1", "undo popped", "driving J4 state 0"});
}

// The harness flattened by the host's automation: a configuration of its
// own, flagged and active, that alone holds the flattened features, with a
// tube body per segment, both coverings (one cut to length) and a note per
// segment.
TEST_F(e2eTest, HarnessFlattenedByTheAutomationIntoItsOwnConfiguration) {
    const fs::path script = fs::path(QML_SOURCE_DIR) / "examples" / "harness-flatten" / "harness-flatten.script";
    runResult_s r = run({script.string(), "--root", QML_SOURCE_DIR, "--out", (m_tmp / "harness-flatten").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 40);
    expectInOrder(
        r.out, {"plain covering Sleeve on segment 1", "fixed-length covering Braid on segment 3", "configurations 1",
                "configuration added Flat Route1 - Default", "component suppressed Flat Route1 in Default",
                "component suppressed Flat Route1 Sketch in Default", "sketch edit ended",
                "edit target set C:\\examples\\harness-flatten\\plant\\harness plant.qmlasm", "active route set none",
                "view normal to selection", "view fitted", "flatten api answered 0", "configuration Default flags 0x0",
                "configuration Flat Route1 - Default flags 0x20000 active", "configurations 2"});
    const std::string line =
        "flattened route Harness1: 3 segments, 3 tube bodies, 2 coverings (1 fixed-length), "
        "3 notes, configuration Flat Route1 - Default, digest ";
    // With the route's edit ended, the flattened route is brought up to
    // date after the call and after each rebuild without a refusal; not
    // after the last rebuild, whose new branch has no flat line: both
    // flattened routes stay as they were laid out, marked out of date.
    EXPECT_EQ(r.out.find("message box 10146"), std::string::npos);
    EXPECT_EQ(countLines(r.out, "flattening on"), 10);
    EXPECT_EQ(countLines(r.out, "flattened route out of date"), 2);
    // Flattened; a 3D segment lengthened and rebuilt; a segment moved on the
    // form board; rebuilt, then saved, closed and opened, then rebuilt
    // again: from that rebuild on the flattened model stays the same, also
    // when a second flattening made its own and the first configuration
    // was made current again; until the 3D route changed once more, with
    // the second configuration current.
    std::vector<std::string> digests;
    for (size_t at = r.out.find(line); at != std::string::npos; at = r.out.find(line, at + 1))
        digests.push_back(r.out.substr(at + line.size(), 8));
    ASSERT_EQ(digests.size(), 9u) << lastLines(r.out, 40);
    EXPECT_NE(digests[1], digests[0]);
    EXPECT_NE(digests[2], digests[1]);
    EXPECT_EQ(digests[4], digests[3]);
    EXPECT_EQ(digests[5], digests[3]);
    EXPECT_EQ(digests[6], digests[3]);
    EXPECT_NE(digests[7], digests[3]);
    // The first configuration's route, followed while kept aside, is the
    // same opened again; so is the second's.
    EXPECT_EQ(digests[8], digests[7]);
    const std::string second = "configuration Flat Route2 - Default, digest ";
    std::vector<std::string> seconds;
    for (size_t at = r.out.find(second); at != std::string::npos; at = r.out.find(second, at + 1))
        seconds.push_back(r.out.substr(at + second.size(), 8));
    ASSERT_GE(seconds.size(), 3u);
    EXPECT_EQ(seconds[seconds.size() - 2], seconds[seconds.size() - 3]);
    // A branch added in 3D, which the flat sketch cannot take: the update
    // answers 0 and the flattened route stays as it was.
    EXPECT_EQ(seconds[seconds.size() - 1], seconds[seconds.size() - 2]);
    expectInOrder(r.out, {"sketch line 4 from point 4 to point 5", "flattened route update answered 0"});
    expectInOrder(
        r.out, {"configuration added Flat Route2 - Default", "flatten api answered 0",
                "flattened route current Flat Route1 - Default", "flattened body Tube3 segment 3 length 346.722 mm",
                "document opened C:\\examples\\harness-flatten\\plant\\harness plant.qmlasm",
                "configuration Flat Route2 - Default flags 0x20000", "flattened route current Flat Route2 - Default",
                "flattened body Tube3 segment 3 length 300.000 mm", "flattened body Tube3 segment 3 length 350.000 mm",
                "flattened route current Flat Route1 - Default", "flattened body Tube3 segment 3 length 396.656 mm"});
    // The flattened route's bodies are in part files made from the part
    // template, saved with the plant's other made parts.
    expectInOrder(
        r.out,
        {"component added FlatTubes^Harness1-1", "component added FlatCoverings^Harness1-1",
         "document saved C:\\examples\\harness-flatten\\plant\\harness plant parts\\FlatTubes^Harness1.qmlprt",
         "document saved C:\\examples\\harness-flatten\\plant\\harness plant parts\\FlatCoverings^Harness1.qmlprt"});
    // Lengthened in 3D: the branch's tube body and braid rebuilt in place at
    // its new length (the same bodies, the same count); moved on the form
    // board: only that segment's tube body rebuilt.
    expectInOrder(
        r.out,
        {"sketch point 4 dragged to 0.400000 0.100000 0.000000", "flattened route laid out again",
         "flattened body Braid-3 segment 3 length 300.000 mm", "flattened body Tube3 segment 3 length 300.000 mm",
         "flattened route Harness1 shown in Default: 5 bodies, up to date",
         "form board segment 3 moved, update answered 1, tube bodies rebuilt: Tube3",
         "flattened body Tube2 segment 2 length 300.000 mm", "flattened body Tube3 segment 3 length 346.722 mm"});
    // A note per segment, each on the side of its tube body; lengthened in
    // 3D, the branch's note is the same note (its id kept), its new length
    // written, still on its body.
    expectInOrder(r.out, {"flattened note segment 3 in view *Front: 0.25000000",
                          "flattened note 1 of segment 1 hangs on a face of Tube1",
                          "flattened note 2 of segment 2 hangs on a face of Tube2",
                          "flattened note 3 of segment 3 hangs on a face of Tube3", "flattened route laid out again",
                          "flattened note segment 3 in view *Front: 0.30000000",
                          "flattened note 3 of segment 3 hangs on a face of Tube3"});
    // Saved, closed and opened: each note is hung again on its tube body.
    expectInOrder(r.out,
                  {"document closed Control box harness", "flattened note 1 of segment 1 hangs on a face of Tube1",
                   "flattened note 2 of segment 2 hangs on a face of Tube2",
                   "flattened note 3 of segment 3 hangs on a face of Tube3"});
    // The lists written on request, beside the plant, valid against the
    // schema.
    expectInOrder(r.out, {"file written C:\\examples\\harness-flatten\\plant\\wireRouteList.xml",
                          "file written C:\\examples\\harness-flatten\\plant\\fromToList.xml", "wire lists answered 1",
                          "electrical store 0 answered 0"});
    const fs::path plant = m_tmp / "harness-flatten" / "harness-flatten" / "examples" / "harness-flatten" / "plant";
    for (const char* list : {"fromToList.xml", "wireRouteList.xml"}) {
        ASSERT_TRUE(fs::exists(plant / list)) << list;
        const std::string lint = "xmllint --noout --schema '" + std::string(QML_SOURCE_DIR) +
                                 "/platform/routing/electricalLists.xsd' '" + (plant / list).string() +
                                 "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(lint.c_str()), 0) << list;
    }
    expectInOrder(r.out, {"document saved C:\\examples\\harness-flatten\\plant\\routes\\Harness1.qmlasm",
                          "document opened C:\\examples\\harness-flatten\\plant\\harness plant.qmlasm",
                          "configuration Flat Route1 - Default flags 0x20000 active", "route rebuilt",
                          "flattened route laid out again"});
    // The configuration the flattened route is suppressed in shows its
    // bodies as they are, also after the reopen; once the flattened route
    // could not follow the new branch it is stale there.
    EXPECT_EQ(countLines(r.out, "flattened route Harness1 shown in Default: 5 bodies, up to date"), 13);
    EXPECT_EQ(countLines(r.out, "flattened route Harness1 out of date"), 1);
    // The parts the harness made are saved in the plant's folder of virtual
    // components and read from there when it is opened again: nothing is
    // made again in place.
    expectInOrder(r.out,
                  {"document saved C:\\examples\\harness-flatten\\plant\\harness plant parts\\Cable^Harness1.qmlprt",
                   "document saved C:\\examples\\harness-flatten\\plant\\harness plant parts\\Covering^Harness1.qmlprt",
                   "document saved C:\\examples\\harness-flatten\\plant\\routes\\Harness1.qmlasm"});
    EXPECT_EQ(r.out.find("component resolved"), std::string::npos);
}

// The harness commands in order: the bend at the picked corner, the splice
// at the end of its own stub and its deletion taking the stub line, the
// flattening, the flat edits, the connected flat segments moved and put back
// by undo, and the highlight with nothing connected; then
// a clamp on a new branch, flattened again: the clamp highlighted with the
// branch's flat tube, the branch's flat segment with its tube and the clamp.
TEST_F(e2eTest, HarnessCommandsOnTheControlBoxHarness) {
    runResult_s r = runExample("harness-commands", "harness-commands.script", (m_tmp / "harness-commands"));
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 40);
    expectInOrder(
        r.out,
        {"undo pushed Add Bends",
         "splice added answered 1",
         "route sketch Harness1: 8 points, 6 lines, 1 arcs, 0 splines, 3 relations, 1 dimensions, digest 2646552c",
         "splice SP1 0.185000000 0.000000000 0.000000000 5",
         "command posted 32190",
         "component deleted Splice-1",
         "route sketch Harness1: 8 points, 5 lines, 1 arcs, 0 splines, 2 relations, 1 dimensions, digest 67106099",
         "splices listed 0",
         "route flattened segments 3",
         "page opened 15714 qmlroutingdve with closure",
         "move/copy page entities 7 segments 3 points 4",
         "move/copy page point 1 at 0.2 0 0",
         "move/copy applied 0.05 0",
         "undo pushed Move",
         "move/copy moved point 1 to 0.25 0 0",
         "undo popped",
         "move/copy page point 1 at 0.2 0 0",
         "tooltip 31001: The flattened segment has no connected components.",
         "clip line 8 on Clamp-1 Axis1 from point 6 to point 7",
         "route flattened segments 4",
         "command posted 30820",
         "highlighted component Clamp-1 colour 14",
         "highlighted with it faces of tube body Tube4 colour 31",
         "command posted 30821",
         "highlighted sketch entity 1 3 colour 14",
         "highlighted with it faces of tube body Tube4 colour 14",
         "highlighted with it component Clamp-1 colour 31"});
    EXPECT_EQ(r.out.find("not built yet"), std::string::npos);
}

// A fitting at a picked point: the cancelled file dialog leaves the route
// sketch as Auto Route made it; the equal tee chosen is dropped there, kept
// with Enter and joins the route with its stubs.
TEST_F(e2eTest, PipingCommandsFittingAtPickedPoint) {
    runResult_s r = runExample("piping-commands", "piping-commands.script", (m_tmp / "piping-commands"));
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 40);
    expectInOrder(
        r.out,
        {"browse dialog open C:\\library  cancelled",
         "route sketch Route1: 8 points, 4 lines, 3 arcs, 0 splines, 9 relations, 0 dimensions, digest af8fd9e0",
         "browse dialog open C:\\library  answered C:\\library\\piping\\tees\\equal tee NPS 2 BW.qmlprt",
         "component inserted equal tee NPS 2 BW", "fitting dropped answered 0",
         "stub drawn for equal tee NPS 2 BW CPoint2", "stub drawn for equal tee NPS 2 BW CPoint3",
         "route sketch Route1: 10 points, 6 lines, 3 arcs, 0 splines, 11 relations, 0 dimensions, digest 4faa98ef"});
}

namespace {
// Runs a script against the repository's examples and library; its files
// land in <tmp>/<name>/. Answers the run with the folder.
struct plantRun_s {
    runResult_s r;
    fs::path out;
};
}  // namespace

// The flange pair with its route auto-routed from FlangeA to FlangeB.
const std::string kFlangePairAutoRouted = R"(pref bool 752 on
start
open C:\examples\flange-auto-route\plant\flange pair.qmlasm
start-route FlangeA 0.1 0.0762 C:\library\routeAssembly.asmdot
add-cpoints FlangeB
page 7263 pick FlangeA FlangeB
invoke OnAutoRoute
key enter
)";

// The plant closed, its route assembly opened as a document of its own,
// edited and rebuilt there (what follows is the caller's).
const std::string kRouteRebuiltOnItsOwn = R"(close
open C:\examples\flange-auto-route\plant\Route1.qmlasm
edit-route .
rebuild
)";

class plantRunTest : public e2eTest {
protected:
    plantRun_s runPlant(const std::string& name, const std::string& script) {
        fs::path s = write(name + ".script", script);
        plantRun_s p;
        p.r = run({s.string(), "--root", QML_SOURCE_DIR, "--out", (m_tmp / name).string()});
        // The run's files go to a folder named after its script.
        p.out = m_tmp / name / name;
        return p;
    }
    int countLines(const std::string& out, const std::string& prefix) {
        int n = 0;
        for (const std::string& l : linesOf(out)) n += l.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
        return n;
    }
};

// The harness rebuilt with its wires, saved, closed, opened and rebuilt:
// the wires are routed again and the lists come out as before.
TEST_F(plantRunTest, HarnessWiresAndListsSurvive) {
    plantRun_s p = runPlant("harness", R"(start
open C:\examples\harness\plant\harness plant.qmlasm
page 9683 choose 1
page 7263 stay
invoke OnAutoRoute
rebuild
expect-log wires routed 3 of 3 flags 0x7E
save
close
open C:\examples\harness\plant\harness plant.qmlasm
edit-route Harness1
rebuild
quit
)");
    ASSERT_EQ(p.r.exitCode, 0) << p.r.err << lastLines(p.r.out, 30);
    EXPECT_EQ(countLines(p.r.out, "wires routed 3 of 3"), 2) << p.r.out;
    EXPECT_FALSE(hasLine(p.r.out, "wires routed 0 of 0 flags 0x7E"));
    const std::string list = readAll(p.out / "examples/harness/plant/harness plant-fromToList.xml");
    EXPECT_NE(list.find("<wire "), std::string::npos) << list;
    EXPECT_EQ(countLines(p.r.out, "component unresolved"), 0) << p.r.out;
    // The harness's segments share one multi-body part made from the part
    // template, once; no part file is asked after.
    EXPECT_EQ(countLines(p.r.out, "file copied C:\\ProgramData\\qmlhost\\templates\\part.prtdot to "), 1) << p.r.out;
    EXPECT_EQ(p.r.out.find("message box 13769"), std::string::npos) << p.r.out;
}

// A plain covering marked skipped stays with its segment, and the flattened
// route passes it over, also after a save and reopen; the fixed-length one
// beside it is laid out.
TEST_F(plantRunTest, ASkippedCoveringIsNotLaidOutFlat) {
    plantRun_s p = runPlant("flat-skip", R"(start
open C:\examples\harness-flatten\plant\harness plant.qmlasm
page 9683 choose 1
page 7263 stay
invoke OnAutoRoute
edit-route Harness1
select-at 0.1 0 0
covering-data plain Sleeve skip
expect-log plain covering Sleeve on segment 1 skipped
select-clear
select-at 0.2 0.05 0
covering-data fixed Braid
select-clear
flatten-api 1 0
flat-route Harness1
save
close
open C:\examples\harness-flatten\plant\harness plant.qmlasm
edit-route Harness1
rebuild
flat-route Harness1
quit
)");
    ASSERT_EQ(p.r.exitCode, 0) << p.r.err << lastLines(p.r.out, 30);
    const std::string line =
        "flattened route Harness1: 3 segments, 3 tube bodies, 1 coverings (1 fixed-length), 3 notes";
    EXPECT_EQ(countLines(p.r.out, line), 2) << lastLines(p.r.out, 30);
    EXPECT_EQ(p.r.out.find("flattened body Sleeve"), std::string::npos);
}

// Stock lengths on: the couplings the first rebuild made stay through save,
// close, open and rebuild.
TEST_F(plantRunTest, StockLengthCouplingsSurvive) {
    plantRun_s p = runPlant("stock", R"(pref bool 752 on
pref bool 1243 on
start
open C:\examples\stock-length-run\plant\long run.qmlasm
start-route FlangeA 0.1 0.0762 C:\library\routeAssembly.asmdot
add-cpoints FlangeB
page 7263 pick FlangeA FlangeB
invoke OnAutoRoute
key enter
rebuild
expect-log component added socket weld coupling NPS 2 class 3000-2
save
close
open C:\examples\stock-length-run\plant\long run.qmlasm
edit-route Route1
rebuild
expect-log route rebuilt
quit
)");
    ASSERT_EQ(p.r.exitCode, 0) << p.r.err << lastLines(p.r.out, 30);
    EXPECT_FALSE(hasLine(p.r.out, "component deleted socket weld coupling NPS 2 class 3000-1")) << p.r.out;
    EXPECT_FALSE(hasLine(p.r.out, "component deleted socket weld coupling NPS 2 class 3000-2")) << p.r.out;
    const std::string route = readAll(p.out / "examples/stock-length-run/plant/Route1.qmlasm");
    EXPECT_NE(route.find("\"stockLengths\": true"), std::string::npos) << route;
}

// A bent run cut at its couplings, saved, closed, opened and rebuilt: no
// coupling goes or comes, and the piping component file is the same, byte
// for byte.
TEST_F(plantRunTest, BentRunCouplingsSurvive) {
    plantRun_s p = runPlant("bent", R"(pref bool 752 on
pref bool 1243 on
start
open C:\examples\stock-length-run\plant\bent run.qmlasm
start-route FlangeA 0.1 0.0762 C:\library\routeAssembly.asmdot
add-cpoints FlangeB
page 7263 pick FlangeA FlangeB
invoke OnAutoRoute
key enter
rebuild
expect-log component added socket weld coupling NPS 2 class 3000-1
pcf C:\examples\stock-length-run\run.pcf
expect-log pcf status 0
save
close
open C:\examples\stock-length-run\plant\bent run.qmlasm
edit-route Route1
rebuild
expect-log route rebuilt
pcf C:\examples\stock-length-run\plant\run.pcf
expect-log pcf status 0
quit
)");
    ASSERT_EQ(p.r.exitCode, 0) << p.r.err << lastLines(p.r.out, 30);
    EXPECT_EQ(countLines(p.r.out, "component deleted socket weld coupling"), 0) << p.r.out;
    const int added = countLines(p.r.out, "component added socket weld coupling");
    EXPECT_GE(added, 2) << p.r.out;
    const std::string first = readAll(p.out / "examples/stock-length-run/Route1.pcf");
    const std::string second = readAll(p.out / "examples/stock-length-run/plant/Route1.pcf");
    ASSERT_NE(first.find("COUPLING"), std::string::npos) << first;
    EXPECT_EQ(second, first);
}

// The flange pair's PCF written, the plant saved, closed, opened and rebuilt:
// the second PCF is the first, byte for byte (FlangeB, a component of the
// plant, stays a fitting of the route).
TEST_F(plantRunTest, FlangePairPcfIsTheSameAfterReopen) {
    // Rebuilt after the reopen, and not: the pipes keep the cut lengths
    // their part files hold until a rebuild updates them.
    for (const char* rebuildAfterReopen : {"rebuild\n", ""}) {
        SCOPED_TRACE(*rebuildAfterReopen ? "rebuilt after the reopen" : "not rebuilt after the reopen");
        plantRun_s p = runPlant(*rebuildAfterReopen ? "pcf" : "pcf-unrebuilt", kFlangePairAutoRouted + R"(rebuild
pcf C:\examples\flange-auto-route\run.pcf
expect-log pcf status 0
save
close
open C:\examples\flange-auto-route\plant\flange pair.qmlasm
edit-route Route1
)" + rebuildAfterReopen + R"(pcf C:\examples\flange-auto-route\plant\run.pcf
expect-log pcf status 0
quit
)");
        ASSERT_EQ(p.r.exitCode, 0) << p.r.err << lastLines(p.r.out, 30);
        // The file takes the route's name in the folder given.
        const std::string first = readAll(p.out / "examples/flange-auto-route/Route1.pcf");
        const std::string second = readAll(p.out / "examples/flange-auto-route/plant/Route1.pcf");
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(second, first);
        const std::string route = readAll(p.out / "examples/flange-auto-route/plant/Route1.qmlasm");
        EXPECT_NE(route.find("\"inParent\": true"), std::string::npos) << route;
    }
}

// A pipe shortened after a reopen (a valve added on its line) writes its
// new cut length into its part file: after the next reopen, the piping
// component file written before a rebuild is the one written after it, and
// both are the one the same edits give in a single session.
TEST_F(plantRunTest, APipeShortenedAfterAReopenKeepsItsNewLengthInItsPartFile) {
    const std::string reopen = R"(close
open C:\examples\flange-auto-route\plant\flange pair.qmlasm
edit-route Route1
)";
    const std::string valve = R"(file-dialog C:\library\piping\valves\gate valve NPS 2 class 150 BW.qmlprt
add-fitting 0 0 0.7253
key tab
key enter
expect-log fitting dropped answered 0
rebuild
)";
    const std::string pcfTo = "pcf C:\\examples\\flange-auto-route\\plant\\";
    plantRun_s once = runPlant("valve-at-once", kFlangePairAutoRouted + "rebuild\n" + valve + pcfTo +
                                                    "once\\x\nexpect-log pcf status 0\nquit\n");
    ASSERT_EQ(once.r.exitCode, 0) << once.r.err << lastLines(once.r.out, 30);
    plantRun_s p = runPlant("valve-reopened", kFlangePairAutoRouted + "rebuild\nsave\n" + reopen + valve + "save\n" +
                                                  reopen + pcfTo + "before\\x\nexpect-log pcf status 0\nrebuild\n" +
                                                  pcfTo + "after\\x\nexpect-log pcf status 0\nquit\n");
    ASSERT_EQ(p.r.exitCode, 0) << p.r.err << lastLines(p.r.out, 30);
    const std::string part = readAll(p.out / "examples/flange-auto-route/plant/2inSch40-Route1.qmlprt");
    EXPECT_NE(part.find("\"Length\": \"0.5553\""), std::string::npos) << part;
    const std::string atOnce = readAll(once.out / "examples/flange-auto-route/plant/once/Route1.pcf");
    const std::string before = readAll(p.out / "examples/flange-auto-route/plant/before/Route1.pcf");
    const std::string after = readAll(p.out / "examples/flange-auto-route/plant/after/Route1.pcf");
    ASSERT_NE(atOnce.find("WEIGHT 3.019438"), std::string::npos) << atOnce;
    EXPECT_EQ(before, atOnce);
    EXPECT_EQ(after, atOnce);
}

// Work a session does not save leaves the saved route's pipe part files as
// they were saved: opened again, the piping component file written before any
// rebuild is the saved route's, byte for byte. Each case writes `saved` from
// the state it saves and `reopened` after closing and opening the plant (or
// the copy it saved).
TEST_F(plantRunTest, APcfWrittenAfterReopenBeforeARebuildIsTheSavedRoutes) {
    struct case_s {
        const char* name;
        std::string script;
        std::string reopen;  // closes and opens the plant again
        std::string dir;     // where the files are written, below examples/
        const char* savedPcf;
        const char* route;
        const char* given = "x";  // the name the saved file was written under
        // A run ending with the plant's files as they must be after `script`
        // and the reopen: each of them keeps its bytes.
        std::string original = "";
        // Every part file left in the plant's folder is named by a document
        // saved there.
        bool noStrayParts = false;
    };
    const std::string flange = "C:\\examples\\flange-auto-route\\plant\\";
    const std::string header = "C:\\examples\\pipe-penetration\\plant\\";
    std::string drain = readAll(fs::path(QML_SOURCE_DIR) / "examples/drain-slope/drain.script");
    ASSERT_EQ(drain.substr(drain.size() - 5), "quit\n");
    drain.resize(drain.size() - 5);
    const std::string savedPlant = kFlangePairAutoRouted + "rebuild\nsave\n";
    const std::string copyOfEdited =
        savedPlant +
        "file-dialog C:\\library\\piping\\valves\\gate valve NPS 2 class 150 BW.qmlprt\n"
        "add-fitting 0 0 0.7253\nkey tab\nkey enter\nexpect-log fitting dropped answered 0\nrebuild\npcf " +
        flange + "saved\\x\nsave " + flange + "copy.qmlasm\n";
    const case_s cases[] = {
        // A valve added and rebuilt after a reopen, then closed unsaved.
        {"unsaved-valve",
         kFlangePairAutoRouted + "rebuild\nsave\npcf " + flange + "saved\\x\nclose\nopen " + flange +
             "flange pair.qmlasm\nedit-route Route1\nfile-dialog C:\\library\\piping\\valves\\gate valve NPS 2 class "
             "150 BW.qmlprt\nadd-fitting 0 0 0.7253\nkey tab\nkey enter\nexpect-log fitting dropped answered 0\n"
             "rebuild\n",
         "close\nopen " + flange + "flange pair.qmlasm\nedit-route Route1\n", "flange-auto-route/plant",
         "saved/Route1.pcf", "Route1"},
        // The shipped example: its last rebuild, without the slope, is not
        // saved; its saved state is written as `olet reopened`.
        {"drain-example", drain, "close\nopen C:\\examples\\drain-slope\\plant\\tank drain.qmlasm\nedit-route Route1\n",
         "drain-slope/plant", "olet reopened/Route1.pcf", "Route1", "tank drain.pcf"},
        // A penetration cut, undone, and the uncut route saved.
        {"penetration-undone",
         "pref bool 752 on\nstart\nopen " + header + "header.qmlasm\nedit-route Header1\nrebuild\npcf " + header +
             "saved\\x\nedit-route Header1\nroute-op penetrate 0.6 0 0\nexpect-log penetrate pipe answered 0\n"
             "undo\nroute-op penetration-present 0.6 0 0\nexpect-last-log penetration present 0\npcf " +
             header + "undone\\x\nsave\n",
         "close\nopen " + header + "header.qmlasm\nedit-route Header1\n", "pipe-penetration/plant", "saved/Header1.pcf",
         "Header1"},
        // A saved plant's route given a valve, and the plant saved as a copy
        // and closed unsaved: the copy holds the session's pipes, and the
        // original's files are as they were saved (`original`).
        {"copy-of-edited-route", copyOfEdited, "close\nopen " + flange + "copy.qmlasm\nedit-route Route1\n",
         "flange-auto-route/plant", "saved/Route1.pcf", "copy-Route1", "x", savedPlant + "quit\n"},
        // The copy rebuilt and saved on its own changes no file of the
        // original either.
        {"copy-saved", copyOfEdited,
         "close\nopen " + flange + "copy.qmlasm\nedit-route Route1\nrebuild\nsave\nclose\nopen " + flange +
             "copy.qmlasm\nedit-route Route1\n",
         "flange-auto-route/plant", "saved/Route1.pcf", "copy-Route1", "x", savedPlant + "quit\n"},
        // The same copy, then the valve undone and the plant saved: the
        // plant's save deletes no pipe the copy uses.
        {"plant-saved-after-copy", copyOfEdited + "undo\nrebuild\nsave\n",
         "close\nopen " + flange + "copy.qmlasm\nedit-route Route1\n", "flange-auto-route/plant", "saved/Route1.pcf",
         "copy-Route1"},
        // The same copy, the plant closed unsaved and opened again: it is
        // the plant as saved, and the pipe files the session made for it
        // are gone with its unsaved work.
        {"plant-reopened-after-copy",
         savedPlant + "pcf " + flange + "first\\x\n" + copyOfEdited.substr(savedPlant.size()),
         "close\nopen " + flange + "flange pair.qmlasm\nedit-route Route1\n", "flange-auto-route/plant",
         "first/Route1.pcf", "Route1", "x", "", true},
    };
    for (const case_s& c : cases) {
        const std::string dir = "C:\\examples\\" + c.dir.substr(0, c.dir.find('/')) + "\\plant\\";
        plantRun_s p =
            runPlant(c.name, c.script + c.reopen + "pcf " + dir + "reopened\\" + c.given +
                                 "\nexpect-log pcf status 0\nrebuild\npcf " + dir + "rebuilt\\" + c.given + "\nquit\n");
        ASSERT_EQ(p.r.exitCode, 0) << c.name << ": " << p.r.err << lastLines(p.r.out, 30);
        const fs::path at = p.out / "examples" / c.dir;
        const std::string saved = readAll(at / c.savedPcf);
        ASSERT_FALSE(saved.empty()) << c.name;
        EXPECT_EQ(readAll(at / "reopened" / (std::string(c.route) + ".pcf")), saved) << c.name;
        EXPECT_EQ(readAll(at / "rebuilt" / (std::string(c.route) + ".pcf")), saved) << c.name;
        EXPECT_EQ(countLines(p.r.out, "component unresolved"), 0) << c.name << ": " << p.r.out;
        if (!c.original.empty()) {
            plantRun_s o = runPlant(std::string(c.name) + "-original", c.original);
            ASSERT_EQ(o.r.exitCode, 0) << o.r.err << lastLines(o.r.out, 30);
            const std::map<std::string, std::string> now = treeOf(at);
            for (const auto& [f, bytes] : treeOf(o.out / "examples" / c.dir)) {
                ASSERT_TRUE(now.count(f)) << c.name << ": " << f;
                EXPECT_EQ(now.at(f), bytes) << c.name << ": " << f;
            }
        }
        if (c.noStrayParts) {
            std::string documents;
            for (const auto& [f, bytes] : treeOf(at))
                if (f.ends_with(".qmlasm")) documents += bytes;
            for (const auto& [f, bytes] : treeOf(at))
                if (f.ends_with(".qmlprt")) {
                    EXPECT_NE(documents.find(f.substr(f.rfind('/') + 1)), std::string::npos)
                        << c.name << ": " << f << " is named by no saved document";
                }
        }
        // Undone in the session, the cut's weight went with it.
        if (fs::exists(at / "undone")) { EXPECT_EQ(readAll(at / "undone" / (std::string(c.route) + ".pcf")), saved); }
    }
}

// Saved before its first rebuild, the route still knows its pipe part and
// elbow folder: after reopening, the rebuild makes pipes and elbows and asks
// after no part file.
TEST_F(plantRunTest, ARouteSavedBeforeItsFirstRebuildBuildsAfterReopen) {
    plantRun_s p = runPlant("unbuilt", kFlangePairAutoRouted + R"(save
close
open C:\examples\flange-auto-route\plant\flange pair.qmlasm
edit-route Route1
rebuild
expect-log route rebuilt
quit
)");
    ASSERT_EQ(p.r.exitCode, 0) << p.r.err << lastLines(p.r.out, 30);
    EXPECT_EQ(p.r.out.find("message box 13769"), std::string::npos) << p.r.out;
    EXPECT_GE(countLines(p.r.out, "component added"), 4) << p.r.out;
}

// `save PATH` of a plant with a route never saved writes the route
// assembly too: the copy opens with its route.
TEST_F(plantRunTest, ACopyHoldsItsNewRoute) {
    plantRun_s p = runPlant("copy", R"(pref bool 752 on
start
open C:\examples\flange-auto-route\plant\flange pair.qmlasm
start-route FlangeA 0.1 0.0762 C:\library\routeAssembly.asmdot
save C:\examples\flange-auto-route\plant\flange pair copy.qmlasm
close
open C:\examples\flange-auto-route\plant\flange pair copy.qmlasm
edit-route Route1
quit
)");
    ASSERT_EQ(p.r.exitCode, 0) << p.r.err << lastLines(p.r.out, 30);
    EXPECT_TRUE(hasLine(p.r.out, "document saved C:\\examples\\flange-auto-route\\plant\\Route1.qmlasm")) << p.r.out;
    EXPECT_EQ(countLines(p.r.out, "component unresolved"), 0) << p.r.out;
}

// The harness plant saved, its harness edited and rebuilt, then saved as a
// copy beside its route and beside the plant: every file of the original
// holds the same bytes as in the same run without the copy (the harness's
// cable part among them), and the copy opens with its from-to list found
// from its own folder.
TEST_F(plantRunTest, AHarnessCopyChangesNoFileOfTheOriginal) {
    const std::string edited = R"(start
open C:\examples\harness\plant\harness plant.qmlasm
page 9683 choose 1
page 7263 stay
invoke OnAutoRoute
rebuild
save
edit-route Harness1
drop-component Clamp-1 0.3 -0.1 0 1 0 0 C:\library\electrical\clips\cushioned loop clamp DIN 3016 16 mm.qmlprt
sketch-line 0.2 0 0 0.2 -0.1 0
sketch-line 0.2 -0.1 0 0.294 -0.1 0
sketch-line 0.306 -0.1 0 0.4 -0.1 0
clip-line Clamp-1 Axis1
rebuild
expect-log route rebuilt
)";
    plantRun_s alone = runPlant("harness-no-copy", edited + "quit\n");
    ASSERT_EQ(alone.r.exitCode, 0) << alone.r.err << lastLines(alone.r.out, 30);
    const std::map<std::string, std::string> original = treeOf(alone.out / "examples/harness/plant");
    ASSERT_TRUE(original.count("harness plant parts/Cable^Harness1.qmlprt"));
    for (const char* copy :
         {"C:\\examples\\harness\\plant\\routes\\copy.qmlasm", "C:\\examples\\harness\\plant\\copy.qmlasm"}) {
        SCOPED_TRACE(copy);
        const std::string name =
            std::string("harness-copy-") +
            (std::string(copy).find("routes") != std::string::npos ? "beside-route" : "beside-plant");
        plantRun_s p = runPlant(name, edited + "save " + copy + "\nopen " + copy + "\nedit-route Harness1\nquit\n");
        ASSERT_EQ(p.r.exitCode, 0) << p.r.err << lastLines(p.r.out, 30);
        EXPECT_TRUE(hasLine(p.r.out, std::string("document saved ") + copy)) << lastLines(p.r.out, 30);
        EXPECT_EQ(countLines(p.r.out, "component unresolved"), 0) << p.r.out;
        const std::map<std::string, std::string> after = treeOf(p.out / "examples/harness/plant");
        for (const auto& [file, bytes] : original) {
            auto it = after.find(file);
            ASSERT_NE(it, after.end()) << file;
            EXPECT_TRUE(it->second == bytes) << file << ": " << bytes.size() << " -> " << it->second.size() << " bytes";
        }
    }
}

// The auto-routed flange pair saved, then its route assembly opened as a
// document of its own, edited and rebuilt: it makes its elbows and pipes
// into itself, named after its file as in the plant, and saves them.
TEST_F(plantRunTest, ARouteOpenedOnItsOwnMakesItsParts) {
    // First built on its own, and built in the plant then rebuilt on its
    // own: the second rebuild replaces the parts the plant made.
    for (const char* builtInPlant : {"", "rebuild\n"}) {
        SCOPED_TRACE(*builtInPlant ? "built in the plant first" : "first built on its own");
        plantRun_s p =
            runPlant(*builtInPlant ? "route-alone-rebuilt" : "route-alone",
                     kFlangePairAutoRouted + builtInPlant + "save\n" + kRouteRebuiltOnItsOwn + "save\nquit\n");
        ASSERT_EQ(p.r.exitCode, 0) << p.r.err << lastLines(p.r.out, 30);
        EXPECT_EQ(countLines(p.r.out, "part file removed, not inserted"), 0) << p.r.out;
        const nlohmann::json route =
            nlohmann::json::parse(readAll(p.out / "examples/flange-auto-route/plant/Route1.qmlasm"));
        std::vector<std::string> names;
        for (const auto& c : route["components"]) names.push_back(c["name"].get<std::string>());
        const std::vector<std::string> expected = {"FlangeA",
                                                   "90 degree long radius elbow NPS 2 BW-1",
                                                   "90 degree long radius elbow NPS 2 BW-2",
                                                   "90 degree long radius elbow NPS 2 BW-3",
                                                   "2inSch40-Route1-1",
                                                   "2inSch40_1-Route1-1",
                                                   "2inSch40_2-Route1-1",
                                                   "2inSch40_3-Route1-1"};
        EXPECT_EQ(names, expected);
        for (const char* f : {"2inSch40-Route1", "2inSch40_1-Route1", "2inSch40_2-Route1", "2inSch40_3-Route1"})
            EXPECT_TRUE(fs::exists(p.out / "examples/flange-auto-route/plant" / (std::string(f) + ".qmlprt"))) << f;
    }
}

// The piping component file of a route assembly opened on its own: named
// after the route, the same as the plant's when the route holds all its
// fittings; refused, naming them, when fittings of the plant cannot be read
// from that document (a file without them would lack their records).
TEST_F(plantRunTest, ARouteOpenedOnItsOwnWritesItsPcfOrNamesWhatItCannotRead) {
    const std::string drain = R"(pref bool 752 on
start
open C:\examples\drain-slope\plant\tank drain.qmlasm
start-route FlangeT 0.1 0.1143 C:\library\routeAssembly.asmdot
sketch-line 0 1 0.7712 0 1 6.5
rebuild
pcf C:\examples\drain-slope\plant\inplant\x
save
close
open C:\examples\drain-slope\plant\Route1.qmlasm
edit-route .
rebuild
pcf C:\examples\drain-slope\plant\alone\x
quit
)";
    plantRun_s d = runPlant("pcf-alone", drain);
    ASSERT_EQ(d.r.exitCode, 0) << d.r.err << lastLines(d.r.out, 30);
    const fs::path plant = d.out / "examples/drain-slope/plant";
    const std::string inPlant = readAll(plant / "inplant/Route1.pcf");
    ASSERT_FALSE(inPlant.empty());
    EXPECT_EQ(readAll(plant / "alone/Route1.pcf"), inPlant);
    EXPECT_FALSE(fs::exists(plant / "alone/.pcf"));

    plantRun_s f = runPlant("pcf-alone-refused", kFlangePairAutoRouted + "rebuild\nsave\n" + kRouteRebuiltOnItsOwn +
                                                     R"(pcf C:\examples\flange-auto-route\plant\alone\x
quit
)");
    EXPECT_NE(f.r.exitCode, 0);
    EXPECT_EQ(countLines(f.r.out, "pcf status 4"), 1) << lastLines(f.r.out, 30);
    const std::vector<std::string> lines = linesOf(f.r.out);
    const auto refused =
        std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("pcf refused: ", 0) == 0; });
    ASSERT_NE(refused, lines.end()) << lastLines(f.r.out, 30);
    EXPECT_NE(refused->find("(FlangeB)"), std::string::npos) << *refused;
    EXPECT_FALSE(fs::exists(f.out / "examples/flange-auto-route/plant/alone")) << "nothing is written";
}

// Rebuilt on its own, the route cannot reach the plant's flange its last
// pipe ends at: that pipe keeps the end the plant gave it, the designer is
// told which fitting, and the plant's connector property stays off the
// route. Saved, the route file is the plant's own save, byte for byte.
TEST_F(plantRunTest, ARouteRebuiltOnItsOwnKeepsItsPipesAtThePlantsFittings) {
    const std::string built = kFlangePairAutoRouted + "rebuild\nsave\n";
    plantRun_s inPlant = runPlant("rebuilt-in-plant", built + "quit\n");
    ASSERT_EQ(inPlant.r.exitCode, 0) << inPlant.r.err << lastLines(inPlant.r.out, 30);
    plantRun_s alone = runPlant("rebuilt-alone", built + kRouteRebuiltOnItsOwn + "save\nquit\n");
    ASSERT_EQ(alone.r.exitCode, 0) << alone.r.err << lastLines(alone.r.out, 30);
    const std::string routeFile = "examples/flange-auto-route/plant/Route1.qmlasm";
    const std::string saved = readAll(inPlant.out / routeFile);
    ASSERT_FALSE(saved.empty());
    const std::string rebuiltAlone = readAll(alone.out / routeFile);
    const auto differ = std::mismatch(saved.begin(), saved.end(), rebuiltAlone.begin(), rebuiltAlone.end());
    EXPECT_TRUE(rebuiltAlone == saved) << "first difference after: "
                                       << saved.substr(std::max<ptrdiff_t>(differ.first - saved.begin() - 120, 0), 160);
    EXPECT_EQ(saved.find("Route Connectors"), std::string::npos);
    EXPECT_EQ(countLines(alone.r.out, "message box 20439 "), 1) << lastLines(alone.r.out, 60);
    EXPECT_NE(alone.r.out.find("fittings that cannot be read here (FlangeB)"), std::string::npos);
}

// The harness route edited and saved in its own document, then the plant
// saved: the plant's older copy is not written over the saved route, which
// the plant opened again shows with its branch and clamp. The rebuild in the
// route's own document makes its cable parts there, as the plant's does.
TEST_F(e2eTest, APlantSaveKeepsTheRouteSavedFromItsOwnDocument) {
    runResult_s r = runExample("harness-commands", "save-order.script", m_tmp / "save-order");
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 40);
    const std::vector<std::string> lines = linesOf(r.out);
    const std::string routeFile = "file C:\\examples\\harness\\plant\\routes\\Harness1.qmlasm ";
    std::vector<std::string> sizes;
    for (const std::string& l : lines)
        if (l.rfind(routeFile, 0) == 0) sizes.push_back(l);
    ASSERT_EQ(sizes.size(), 2u) << r.out;
    EXPECT_EQ(sizes[1], sizes[0]);
    EXPECT_NE(r.out.find("route sketch Harness1: 11 points, 9 lines"), std::string::npos) << lastLines(r.out, 60);
    EXPECT_NE(r.out.find("selected route component Clamp-1"), std::string::npos) << lastLines(r.out, 60);
    for (const std::string& l : lines)
        if (l.rfind("files C:\\examples\\harness\\plant\\routes\\Harness1 parts\\", 0) == 0) {
            // One cable part, replaced at each rebuild, as the plant makes.
            EXPECT_NE(l.find(": 1"), std::string::npos) << l;
        }
    EXPECT_EQ(r.out.find("^Route.qmlprt "), std::string::npos);
    EXPECT_NE(r.out.find("component added Cable^Harness1-1"), std::string::npos);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("part file removed, not inserted ", 0) == 0; }),
              0);
}

// The examples of a plant saved, closed, opened and rebuilt: after the
// reopen the route's records and sketch, and the part files and lists the
// rebuild writes, are those from before it (the same looks, taken last
// before the reopened route is edited). The stock-length run keeps its
// couplings, the route saved before its first rebuild asks for no part
// file, the harness routes its wires again and the copy finds its route;
// the in-line fittings, splices (with their junction's name), realigned
// fittings, removed pipes and route-on-drop splines of the other examples
// come back as they were.
TEST_F(e2eTest, ReopenedPlantsAreAsBefore) {
    const struct {
        const char* example;
        const char* script;
        std::vector<std::string> absent;
        // Beginnings of lines the log holds after the reopen.
        std::vector<std::string> present = {};
    } cases[] = {
        {"stock-length-run", "reopen", {"component deleted socket weld coupling"}},
        {"stock-length-run", "weld-gap", {}},
        {"stock-length-run", "stock-length", {"component deleted socket weld coupling"}},
        {"stock-length-run", "route-on-drop", {}},
        // The removed pipe's line is held at the whole run and its extra
        // length, through the reopen.
        {"stock-length-run", "remove-pipe", {"component deleted socket weld coupling"}, {"entity point 2 0 0 15.05"}},
        // Stock lengths on, rebuilt, edited, a clamp dropped with route on
        // drop and rebuilt: the couplings outlive the routing point's move.
        {"stock-length-run", "stock-on-drop", {"component deleted socket weld coupling"}},
        // Shortened before the save: the coupling it no longer needs stays gone.
        {"stock-length-run", "shorten-run", {}},
        {"clip-sizes", "owner-refuses", {}},
        {"clip-sizes", "clip-sizes", {}},
        {"flange-auto-route", "save-unbuilt", {"message box 13769"}},
        {"flange-auto-route", "save-copy", {}},
        {"harness", "reopen", {"wires routed 0 of 0"}},
        {"flange-auto-route", "from-to", {}},
        // The bend added at the split corner is kept, and the corner's
        // junction did not outlive its point.
        {"splices",
         "add-bends",
         {"message box 90002", "names no sketch point"},
         {"route sketch Harness1: 6 points, 4 lines, 1 arcs"}},
        {"inline-valve", "valve", {}},
        {"inline-valve", "valve-fit", {}, {"cpoint V1 CPoint1 0.000000 0.000000 0.273650 on segment 0"}},
        {"inline-valve",
         "two-fittings",
         {},
         {"fitting OP1 moFabRouteInLineSplitFittingRef_c",
          "fitting V1 moFabRouteInLineFittingRef_c configuration Class 300"}},
        {"fitting-at-point", "add-valve", {}},
        {"fitting-at-point", "custom-pipe", {}},
        {"weld-neck-flange", "start-route", {}},
        {"flange-auto-route", "auto-route", {}},
        // Both stub dimensions are saved and read back with the route kept.
        {"flange-auto-route", "stub-dimensions", {}},
        {"flange-auto-route", "facing-offset", {}},
        {"flange-auto-route", "facing-on-axis", {}},
        {"realign-reducer", "realign", {}},
        {"valve-realign", "realign", {}},
        {"rules-drop", "rules", {}},
        // The saddles' splines, the splice with its stub dimension and the
        // removed pipe's driving dimension.
        {"splices", "route-on-drop", {}, {"route sketch Run1: 10 points, 3 lines, 0 arcs, 2 splines"}},
        {"splices",
         "split-and-splice",
         {},
         {"route sketch Harness1: 6 points, 5 lines, 0 arcs, 0 splines, 1 relations, 1 dimensions",
          "splice SP1 0.200000000 0.100000000 0.000000000 5"}},
        // The splice made of the wires alone is still a splice: the three
        // splice points keep their spheres.
        {"harness-splice",
         "split-and-splice",
         {},
         {"splice spheres 3 radius 0.004 colour 0xFF00", "splice SP3 0.465000000 0.000000000 0.000000000 9"}},
        {"reuse-route", "reuse-tube", {}},
        {"splices",
         "remove-pipe",
         {},
         {"route sketch Route1: 8 points, 4 lines, 3 arcs, 0 splines, 9 relations, 1 dimensions"}},
        // The branch still penetrates the header, with its cut.
        {"pipe-penetration", "penetrate", {}, {"penetration present 1"}},
        // The short leg still has no pipe and its one error.
        {"pipe-penetration", "short-leg", {}, {"callouts 1"}},
        {"bend-radius-repair", "repair", {}, {"route sketch Jumper1: 5 points, 1 lines, 0 arcs, 1 splines"}},
        // The dropped elbows stay on their arcs.
        {"elbow-fitting", "add-elbows", {}, {"route sketch Route1: 6 points, 3 lines, 2 arcs"}},
        // The flanges dragged on the re-use page keep their places and
        // their stubs' length dimensions.
        {"reuse-route",
         "move-flange",
         {},
         {"route sketch Route1: 4 points, 2 lines, 0 arcs, 0 splines, 2 relations, 2 dimensions",
          "entity point 0 0.1 0.3 0.062", "entity point 2 0.5 0.2 1"}},
        {"pnid-guidelines", "pnid-guidelines", {}, {"route sketch Route1: 14 points, 5 lines, 4 arcs"}},
        {"align-with-sketch", "align", {}},
        {"clip-routing",
         "clip-routing",
         {},
         {"route sketch Harness1: 8 points, 4 lines, 0 arcs, 0 splines, 6 relations"}},
        // The bundle's trunks and splines, without the guidelines the
        // rebuild took away.
        {"harness-bundle", "harness-bundle", {}, {"route sketch Harness2: 16 points, 8 lines, 0 arcs, 5 splines"}},
        // Rebuilt after the reopen: no part deleted.
        {"flange-auto-route", "rebuild", {"component deleted"}},
        {"custom-elbow", "custom-elbow", {"component deleted"}},
        // The checked elbow's copy, left on disk as it was, is fitted again.
        {"custom-elbow", "checked", {"component deleted"}, {"message box 12799 style 0x30"}},
        // SP-E as the undo left it.
        {"valve-tee-pcf", "valve-tee", {}, {"spool SP-E: 1 components, 1 adjoining, 1 segments"}},
        {"ribbon-cable", "ribbon-cable", {}},
        // The splice part and the three splice spheres.
        {"harness-editing",
         "automation",
         {},
         {"splice SP-C1 0.200000000 0.115000000 0.000000000 5", "splice spheres 3 radius 0.004 colour 0xFF00"}},
        // The tee dropped at the picked point stays, with its pipes.
        {"piping-commands", "piping-commands", {}, {"route sketch Route1: 10 points, 6 lines, 3 arcs"}},
        // The tube part and its bend table come back the same.
        {"tube-bend-tables", "bend-tables", {}, {"file C:\\examples\\tube-bend-tables\\plant\\tubes\\"}},
        // The hanger's axis in the route sketch keeps its component: the
        // piping component file written again has its SUPPORT.
        {"insulated-line-pcf",
         "insulated-line",
         {},
         {"file C:\\examples\\insulated-line-pcf\\plant\\Route1.pcf 2082 bytes"}},
        // The route saved from its own document, with its branch, in the
        // plant opened again; one cable part, no other made beside it.
        {"harness-commands",
         "harness-commands",
         {"Cable^Route", "Cable_1^"},
         {"route sketch Harness1: 11 points, 9 lines, 0 arcs",
          "file C:\\examples\\harness\\plant\\harness plant parts\\Cable^Harness1.qmlprt"}},
    };
    for (const auto& c : cases) {
        const std::string name = std::string(c.example) + "-" + c.script;
        SCOPED_TRACE(name);
        runResult_s r = runExample(c.example, std::string(c.script) + ".script", m_tmp / name);
        ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 40);
        const std::vector<std::string> lines = linesOf(r.out);
        size_t reopened = lines.size();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind("route edited ", 0) == 0) reopened = i;
        ASSERT_LT(reopened, lines.size()) << "no route edited after the reopen";
        std::vector<std::string> before, after;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string& l = lines[i];
            if (l.rfind("records ", 0) == 0 || l.rfind("route sketch ", 0) == 0 || l.rfind("file C:", 0) == 0)
                (i < reopened ? before : after).push_back(l);
        }
        ASSERT_GE(after.size(), 2u) << r.out;
        ASSERT_GE(before.size(), after.size()) << r.out;
        const size_t from = before.size() - after.size();
        for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], before[from + i]);
        for (const std::string& a : c.absent) EXPECT_EQ(r.out.find(a), std::string::npos) << a;
        for (const std::string& p : c.present)
            EXPECT_TRUE(std::any_of(lines.begin() + reopened, lines.end(), [&](const std::string& l) {
                return l.rfind(p, 0) == 0;
            })) << p;
        EXPECT_EQ(r.out.find("component unresolved"), std::string::npos) << lastLines(r.out, 40);
    }
}

// A from-to pair the host imported into the route is written into its
// routing stream when the route is finished, and the plant saves it with the
// route document.
TEST_F(e2eTest, AFromToPairIsSavedInTheRoutesRoutingStream) {
    runResult_s r = runExample("flange-auto-route", "from-to.script", m_tmp / "from-to");
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 40);
    const nlohmann::json route = nlohmann::json::parse(
        readAll(m_tmp / "from-to" / "from-to" / "examples" / "flange-auto-route" / "plant" / "Route1.qmlasm"), nullptr,
        false);
    ASSERT_TRUE(route.is_object());
    EXPECT_EQ(route.value("routingStream", nlohmann::json()),
              nlohmann::json::parse(R"({"fromTo": [{"from": ["FlangeA", "CPoint1"], "to": ["FlangeB", "CPoint1"]}]})"));
}

// The harness whose route keeps its wires in its own document, saved,
// closed, opened and rebuilt: the route's records and the from-to and
// segment lists are as saved, though the opened route also read the plant's
// segment data and wire routes (the script expects both loads).
TEST_F(e2eTest, AHarnessWithItsOwnWiresIsAsSavedAfterReopen) {
    runResult_s r = runExample("harness-wires", "harness-wires.script", m_tmp / "harness-wires");
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 40);
    std::vector<std::string> seen;
    for (const std::string& l : linesOf(r.out))
        if (l.rfind("records Harness3:", 0) == 0 || l.rfind("file C:", 0) == 0) seen.push_back(l);
    ASSERT_EQ(seen.size(), 6u) << r.out;
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(seen[3 + i], seen[i]);
}

// The spools example: its plant, with a spool dissolved, undone and redone,
// saved, closed, opened and rebuilt: the same spool, route records and
// sketch, no part added or taken away, and its piping component file the
// same, byte for byte (the weld at the flange of the dissolved spool goes
// with the parts of no spool both times).
TEST_F(e2eTest, ASpoolFolderIsTheSameAfterReopenAndRebuild) {
    const fs::path out = m_tmp / "spools";
    runResult_s r = runExample("pipe-spools", "spools.script", out);
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 30);
    std::vector<std::string> records, sketches;
    for (const std::string& l : linesOf(r.out)) {
        if (l.rfind("records Route1:", 0) == 0) records.push_back(l);
        if (l.rfind("route sketch Route1:", 0) == 0) sketches.push_back(l);
    }
    ASSERT_EQ(records.size(), 2u) << r.out;
    EXPECT_EQ(records[1], records[0]);
    ASSERT_GE(sketches.size(), 2u) << r.out;
    EXPECT_EQ(sketches.back(), sketches[sketches.size() - 2]);
    // After the plant is opened again.
    int opened = 0;
    for (const std::string& l : linesOf(r.out)) {
        opened += l == "document opened C:\\examples\\flange-auto-route\\plant\\flange pair.qmlasm" ? 1 : 0;
        if (opened == 2) {
            EXPECT_TRUE(l.rfind("component added", 0) != 0 && l.rfind("component deleted", 0) != 0) << l;
        }
    }
    EXPECT_EQ(opened, 2);
    const std::string saved = readAll(out / "spools" / "examples" / "pipe-spools" / "Route1.pcf");
    const std::string again = readAll(out / "spools" / "examples" / "flange-auto-route" / "Route1.pcf");
    ASSERT_NE(saved.find("SPOOL-IDENTIFIER P-101-2"), std::string::npos) << saved;
    EXPECT_EQ(again, saved);
}

// The start-route dialog's empty route files go when no saved route took
// their names; the plant that was saved keeps its own.
TEST_F(plantRunTest, TheRouteFileDialogsLeaveNoEmptyDocument) {
    const fs::path script = fs::path(QML_SOURCE_DIR) / "examples" / "route-file-dialogs" / "route-files.script";
    fs::path out = m_tmp / "dialogs";
    runResult_s r = run({script.string(), "--root", QML_SOURCE_DIR, "--out", out.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 30);
    for (const auto& [rel, bytes] : treeOf(out)) {
        if (fs::path(rel).extension() == ".qmlasm" || fs::path(rel).extension() == ".qmlprt") {
            EXPECT_FALSE(bytes.empty()) << rel << " is left empty";
        }
    }
    EXPECT_TRUE(hasLine(r.out, "file deleted C:\\Outputs\\Route1.qmlasm")) << r.out;
    EXPECT_TRUE(hasLine(r.out, "file deleted C:\\Outputs\\Flanges.qmlasm")) << r.out;
}

// Names with blanks, in double quotes, reach the host whole: the elbows the
// rebuild made are selected, picked and added to the selection by name, a
// flange is renamed to a name with a blank, and a valve dropped under a name
// with blanks adjoins a new spool. A quoted name the assembly lacks is
// refused, named whole.
TEST_F(plantRunTest, QuotedNamesReachTheHostWhole) {
    const std::string setup =
        kFlangePairAutoRouted +
        R"(drop "Gate valve 1" 0 0 0.36265 C:\library\piping\valves\gate valve NPS 2 class 150 RF.qmlprt
rebuild
select "90 degree long radius elbow NPS 2 BW-1" "90 degree long radius elbow NPS 2 BW-2"
expect-last-log selected 2
select-route-component "90 degree long radius elbow NPS 2 BW-3"
expect-last-log selected route component 90 degree long radius elbow NPS 2 BW-3
select-add "90 degree long radius elbow NPS 2 BW-2"
expect-last-log selected component 90 degree long radius elbow NPS 2 BW-2
rename-component FlangeB "Flange B"
expect-log component renamed FlangeB to Flange B
select 2inSch40_4-Route1-1
select-at 0 0 0.5
)";
    const struct {
        const char* adjoining;
        int exitCode;
        const char* err;
    } cases[] = {
        {"\"Gate valve 1\"", 0, ""},
        {"\"Gate valve\"", 1, ": no component Gate valve\n"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.adjoining);
        plantRun_s p =
            runPlant("quoted" + std::to_string(n++), setup + "create-spool P-101-2 colour 0x0000ff adjoining " +
                                                         c.adjoining + "\nspools Route1\nquit\n");
        ASSERT_EQ(p.r.exitCode, c.exitCode) << p.r.err << lastLines(p.r.out, 30);
        if (c.exitCode == 0) {
            EXPECT_TRUE(hasLine(p.r.out, "spool P-101-2: 1 components, 1 adjoining, 1 segments")) << p.r.out;
        } else {
            EXPECT_NE(p.r.err.find(c.err), std::string::npos) << p.r.err;
            EXPECT_FALSE(hasLine(p.r.out, "spool folder made P-101-2"));
        }
    }
}

// A rebuild that deletes a tube whose part document is open: the document
// gets save option 2, so the save closes it unsaved and its file, which no
// saved document names any more, goes; the saved plant opens whole.
TEST_F(plantRunTest, ARebuildThatDeletesATubeHasTheSaveDropItsDocument) {
    plantRun_s p = runPlant("tube-gone", R"(pref bool 752 on
pref string 1240 C:\library\tubing\tubes\precision steel tube EN 10305-4.qmlprt
start
open C:\examples\tube-bend-tables\plant\connector pair.qmlasm
start-route ConnectorA 0.02 0.03 C:\library\routeAssembly.asmdot
add-cpoints ConnectorB
page 7263 pick ConnectorA ConnectorB
invoke OnAutoRoute
key enter
rebuild
save
open C:\examples\tube-bend-tables\plant\12x15-Route1.qmlprt
activate C:\examples\tube-bend-tables\plant\connector pair.qmlasm
edit-route Route1
undo
rebuild
expect-log component deleted 12x15-Route1-1
save
expect-log document dropped unsaved C:\examples\tube-bend-tables\plant\12x15-Route1.qmlprt
expect-log file deleted C:\examples\tube-bend-tables\plant\12x15-Route1.qmlprt
close
open C:\examples\tube-bend-tables\plant\connector pair.qmlasm
quit
)");
    ASSERT_EQ(p.r.exitCode, 0) << p.r.err << lastLines(p.r.out, 30);
    EXPECT_FALSE(fs::exists(p.out / "examples/tube-bend-tables/plant/12x15-Route1.qmlprt"));
    EXPECT_TRUE(fs::exists(p.out / "examples/tube-bend-tables/plant/12x15_1-Route1.qmlprt"));
    EXPECT_EQ(countLines(p.r.out, "component unresolved"), 0) << p.r.out;
}

// A branch pipe penetrating the header, saved, closed, opened and rebuilt:
// the penetration is still there and the PCF written again is the one
// written before the save, byte for byte.
TEST_F(plantRunTest, APenetrationSurvivesSaveReopenAndRebuild) {
    const std::string penetrated = R"(pref bool 752 on
start
open C:\examples\pipe-penetration\plant\header.qmlasm
edit-route Header1
rebuild
edit-route Header1
route-op penetrate 0.6 0 0
expect-log penetrate pipe answered 0
pcf C:\examples\pipe-penetration\plant\header.pcf
)";
    plantRun_s before = runPlant("penetration-before", penetrated + "quit\n");
    ASSERT_EQ(before.r.exitCode, 0) << before.r.err << lastLines(before.r.out, 30);
    plantRun_s after = runPlant("penetration-after", penetrated + R"(save
close
open C:\examples\pipe-penetration\plant\header.qmlasm
edit-route Header1
route-op penetration-present 0.6 0 0
expect-last-log penetration present 1
rebuild
pcf C:\examples\pipe-penetration\plant\header.pcf
quit
)");
    ASSERT_EQ(after.r.exitCode, 0) << after.r.err << lastLines(after.r.out, 30);
    const std::string pcf = "examples/pipe-penetration/plant/Header1.pcf";
    EXPECT_EQ(readAll(after.out / pcf), readAll(before.out / pcf));
    EXPECT_FALSE(readAll(before.out / pcf).empty());
}

// Each model-changing verb is an undo step of its own: undoing the weld gap
// and the line leaves the route start; redone, the line and the gap come
// back; a new step leaves nothing to redo.
TEST_F(plantRunTest, EachVerbUndoesOnItsOwn) {
    plantRun_s p = runPlant("steps", R"(pref bool 752 on
start
open C:\examples\drain-slope\plant\tank drain.qmlasm
start-route FlangeT 0.1 0.1143 C:\library\routeAssembly.asmdot
sketch Route1
sketch-line 0 1 0.7712 0 1 6.5
expect-log undo pushed Sketch Line
sketch Route1
weld-gap 0 1 0.5 0.003
expect-log undo pushed Weld Gap
sketch Route1
undo
undo
sketch Route1
redo
redo
sketch Route1
undo
sketch-line 0 1 6.5 0 1.5 6.5
redo
)");
    EXPECT_EQ(p.r.exitCode, 1);
    EXPECT_EQ(p.r.err, "routehost: line 20: nothing to redo\n") << lastLines(p.r.out, 30);
    std::vector<std::string> sketches;
    for (const std::string& l : linesOf(p.r.out))
        if (l.rfind("route sketch Route1:", 0) == 0) sketches.push_back(l);
    ASSERT_EQ(sketches.size(), 5u) << p.r.out;
    EXPECT_NE(sketches[1], sketches[0]);
    EXPECT_EQ(sketches[3], sketches[0]) << "the route start stays";
    EXPECT_EQ(sketches[4], sketches[2]) << "the line and its weld gap are made again";
    EXPECT_FALSE(hasLine(p.r.out, "route removed Route1"));
}

// A long chain: twenty route lines, fourteen undos, fourteen redos. Each
// undo gives what was there before its step, each redo what was there after
// it; the chain ends where it was, with nothing left to redo.
TEST_F(plantRunTest, TwentyStepsUndoneFourteenAndRedoneFourteen) {
    std::string script = R"(pref bool 752 on
start
open C:\examples\drain-slope\plant\tank drain.qmlasm
start-route FlangeT 0.1 0.1143 C:\library\routeAssembly.asmdot
)";
    const std::string look = "records Route1\nsketch Route1\n";
    script += look;
    std::string lineEnd = "0.7712";
    for (int i = 1; i <= 20; ++i) {
        const std::string to = std::to_string(i + 1);
        script += "sketch-line 0 1 " + lineEnd + " 0 1 " + to + "\n" + look;
        lineEnd = to;
    }
    for (int i = 0; i < 14; ++i) script += "undo\n" + look;
    for (int i = 0; i < 14; ++i) script += "redo\n" + look;
    script += "redo\n";
    plantRun_s p = runPlant("chain", script);
    EXPECT_EQ(p.r.exitCode, 1);
    EXPECT_NE(p.r.err.find(": nothing to redo"), std::string::npos) << p.r.err << lastLines(p.r.out, 30);
    std::vector<std::string> states;
    std::string records;
    for (const std::string& l : linesOf(p.r.out)) {
        if (l.rfind("records Route1:", 0) == 0) records = l;
        else if (l.rfind("route sketch Route1:", 0) == 0) states.push_back(records + " | " + l);
    }
    ASSERT_EQ(states.size(), 1u + 20 + 14 + 14) << lastLines(p.r.out, 40);
    for (size_t i = 1; i <= 20; ++i) EXPECT_NE(states[i], states[i - 1]) << "step " << i << " changed nothing";
    for (size_t j = 1; j <= 14; ++j) EXPECT_EQ(states[20 + j], states[20 - j]) << "undo " << j;
    for (size_t j = 1; j <= 14; ++j) EXPECT_EQ(states[34 + j], states[6 + j]) << "redo " << j;
}

namespace {
// An undoable step: what comes before it, the step's own lines, the route
// whose records are compared, whether its undo can be made again, and the
// lines that make it anew after its undo (the step's own when empty: a step
// whose page answers come before it needs them again).
struct undoCase_s {
    const char* name;
    std::string setup;
    std::string step;
    const char* route;
    bool redoes;
    std::string anew = std::string();
};

void PrintTo(const undoCase_s& c, std::ostream* os) {
    *os << c.name;
}

const std::string kDrainStarted = R"(pref bool 752 on
start
open C:\examples\drain-slope\plant\tank drain.qmlasm
start-route FlangeT 0.1 0.1143 C:\library\routeAssembly.asmdot
)";
const std::string kValve = "C:\\library\\piping\\valves\\gate valve NPS 2 class 150 RF.qmlprt";
const std::string kHarnessRouted = R"(start
open C:\examples\harness-splice\plant\harness plant.qmlasm
page 9683 choose 1
page 7263 stay
invoke OnAutoRoute
edit-route Harness1
)";
const std::string kFlangePairOpen = R"(pref bool 752 on
start
open C:\examples\flange-auto-route\plant\flange pair.qmlasm
)";
const std::string kFlangePairStarted =
    kFlangePairOpen + "start-route FlangeA 0.1 0.0762 C:\\library\\routeAssembly.asmdot\n";

const std::string kClampPlantRouted = R"(start
open C:\examples\clip-sizes\plant\clamp plant.qmlasm
page 9683 choose 1
page 7263 stay
invoke OnAutoRoute
edit-route Harness2
drop-component Clamp-1 0.1 -0.1 0 1 0 0 C:\library\electrical\clips\cushioned loop clamp DIN 3016.qmlprt
)";
const std::string kLongRunRebuilt = R"(pref bool 752 on
start
open C:\examples\stock-length-run\plant\long run.qmlasm
start-route FlangeA 0.1 0.0762 C:\library\routeAssembly.asmdot
add-cpoints FlangeB
page 7263 pick FlangeA FlangeB
invoke OnAutoRoute
key enter
rebuild
)";
const std::string kInsulatedLineStarted = R"(pref bool 752 on
start
open C:\examples\insulated-line-pcf\plant\insulated line.qmlasm
start-route FlangeA 0.1 0.0889 C:\library\routeAssembly.asmdot
sketch-line 0 1 0.7458 0 1 3.5
)";

const std::string kElbowFlangeStarted = R"(start
open C:\examples\elbow-fitting\plant\flange.qmlasm
pref bool 178 on
start-route FlangeA 0.1 0.0762 C:\library\routeAssembly.asmdot
)";
const std::string kElbow90 = "C:\\library\\piping\\elbows\\90 degree long radius elbow NPS 2 BW.qmlprt";
const std::string kValveBW = "C:\\library\\piping\\valves\\gate valve NPS 2 class 150 BW.qmlprt";
// A wire from the right ending at clamp 1's left end, on its clip line.
const std::string kClampSplineToClip =
    kClampPlantRouted + "clip-line Clamp-1 Axis1\nsketch-spline 0.2 -0.05 0 0.15 -0.09 0 0.094 -0.1 0\n";
const std::string kRibbonStarted = R"(start
open C:\examples\ribbon-cable\plant\ribbon board.qmlasm
start-route SocketA 0.02 0.01 C:\library\routeAssembly.asmdot
add-cpoints SocketB
)";
const std::string kHeaderRebuilt = R"(pref bool 752 on
start
open C:\examples\pipe-penetration\plant\header.qmlasm
edit-route Header1
rebuild
edit-route Header1
)";
const std::string kSplicesRouted = R"(start
open C:\examples\splices\plant\harness plant.qmlasm
page 9683 choose 1
page 7263 stay
invoke OnAutoRoute
)";
const std::string kHarnessFlattenReady = R"(start
open C:\examples\harness-flatten\plant\harness plant.qmlasm
page 9683 choose 1
page 7263 stay
invoke OnAutoRoute
edit-route Harness1
)";
const std::string kHarnessFlattened = kHarnessFlattenReady + "flatten-api 1 0\n";

const std::string kJumperEdited = R"(pref bool 752 on
start
open C:\examples\bend-radius-repair\plant\jumper.qmlasm
edit-route Jumper1
)";
const std::string kRibbonRouted = kRibbonStarted +
                                  "ribbon-cable FRC-20 1.27\npage 7263 pick SocketA SocketB\ninvoke OnAutoRoute\nkey "
                                  "enter\nrebuild\nedit-route Route1\n";

std::vector<undoCase_s> undoCases() {
    const std::string valveDropped = kFlangePairAutoRouted + "drop V1 0 0 0.36265 " + kValve + "\n";
    const std::string spoolMade = valveDropped +
                                  "rebuild\nselect 2inSch40_4-Route1-1\nselect-at 0 0 0.5\n"
                                  "create-spool P-101-2 colour 0x0000ff adjoining V1\n";
    return {
        {"drop", kFlangePairAutoRouted, "drop V1 0 0 0.36265 " + kValve + "\n", "Route1", true},
        {"dropComponent", kFlangePairAutoRouted, "drop-component V2 0.5 0.5 0.5 1 0 0 " + kValve + "\n", "Route1",
         true},
        {"drag", kFlangePairAutoRouted + "rebuild\nhost-state routing 0\n", "drag FlangeB 0 0.05 0.02 5\n", "Route1",
         true},
        // The rebuild that ends the turn makes the route's first parts: its
        // undo takes them away again.
        {"rotate", valveDropped + "host-state routing 0\n", "rotate V1 1 0 1 60\n", "Route1", true},
        {"split", kFlangePairAutoRouted + "select-clear\nselect-at 0 0 0.7253\n", "route-op split\n", "Route1", true},
        {"connectionPoints", kFlangePairStarted, "add-cpoints FlangeB\n", "Route1", true},
        // The points of a tee the route already holds: the tee is filed in
        // the route's folder.
        {"connectionPointsOfAFitting",
         "pref bool 752 on\nstart\nopen C:\\examples\\inline-valve\\plant\\tee plant.qmlasm\nstart-route FlangeA 0.1 "
         "0.0762 C:\\library\\routeAssembly.asmdot\nadd-cpoints FlangeB\npage 7263 pick FlangeA FlangeB\ninvoke "
         "OnAutoRoute\nkey enter\ndrop T1 0.15 0.2 0.8015 C:\\library\\piping\\tees\\equal tee NPS 2 BW.qmlprt\n",
         "add-cpoints T1\n", "Route1", true},
        {"autoRoute", kFlangePairStarted + "add-cpoints FlangeB\npage 7263 pick FlangeA FlangeB\n",
         "invoke OnAutoRoute\nkey enter\n", "Route1", true,
         "page 7263 pick FlangeA FlangeB\ninvoke OnAutoRoute\nkey enter\n"},
        {"routeStart", kFlangePairOpen, "start-route FlangeA 0.1 0.0762 C:\\library\\routeAssembly.asmdot\n", "Route1",
         true},
        {"sketchLine", kDrainStarted, "sketch-line 0 1 0.7712 0 1 6.5\n", "Route1", true},
        {"weldGap", kDrainStarted + "sketch-line 0 1 0.7712 0 1 6.5\n", "weld-gap 0 1 0.5 0.003\n", "Route1", true},
        // The line runs on the route's default property: its weld-gap
        // setting, written with the route, goes and comes with the gap.
        {"weldGapSetting", kLongRunRebuilt, "weld-gap 0 0 0 0.003\n", "Route1", true},
        {"fixedLength", valveDropped + "select-clear\nselect-at 0 0 0.1\npage 27005 length 0.2737\n",
         "route-op fixed-length\n", "Route1", true,
         "select-clear\nselect-at 0 0 0.1\npage 27005 length 0.2737\nroute-op fixed-length\n"},
        {"realign", valveDropped, "route-op realign V1\nkey tab\nkey enter\n", "Route1", true},
        {"splice", kHarnessRouted + "command 40828\npress 0.35 0.001 0\nrelease 0.35 0.001 0\n",
         "page 16986 pick splice SP1 0.1 0.001 0\ncommand 59314\n", "Harness1", true,
         // The split command stays on after its splice: a line is the new step.
         "sketch-line 0 0.3 0 0 0.4 0\n"},
        {"sketchSpline", kHarnessRouted, "sketch-spline 0 -0.3 0 0.275 -0.3 0 0.55 -0.3 0\n", "Harness1", true},
        {"clipLine", kClampPlantRouted, "clip-line Clamp-1 Axis1\n", "Harness2", true},
        {"dragSketchPoint", kHarnessRouted + "sketch-spline 0 -0.3 0 0.275 -0.3 0 0.55 -0.3 0\n",
         "drag-sketch-point 0.55 -0.3 0 0 -0.05 0\n", "Harness1", true},
        {"sketchAxis", kInsulatedLineStarted, "sketch-axis Hanger Rod Axis\n", "Route1", true},
        {"rename", kFlangePairAutoRouted, "rename-component FlangeB FlangeZ\n", "Route1", true},
        {"spool", valveDropped + "rebuild\nselect 2inSch40_4-Route1-1\nselect-at 0 0 0.5\n",
         "create-spool P-101-2 colour 0x0000ff adjoining V1\n", "Route1", true},
        {"dropElbow", kElbowFlangeStarted, "drop-elbow Elbow1 0 0 0.1985 1 0 0 " + kElbow90 + "\n", "Route1", true},
        {"addFitting", kFlangePairAutoRouted + "file-dialog " + kValveBW + "\n",
         "add-fitting 0 0 0.7253\nkey tab\nkey enter\n", "Route1", true,
         "file-dialog " + kValveBW + "\nadd-fitting 0 0 0.7253\nkey tab\nkey enter\n"},
        {"removeConnectionPoints", kFlangePairStarted + "add-cpoints FlangeB\n", "remove-cpoints FlangeB\n", "Route1",
         true},
        {"flip", kClampSplineToClip + "select-clear\nselect-at 0.1 -0.1 0\n", "flip\n", "Harness2", true,
         "select-clear\nselect-at 0.1 -0.1 0\nflip\n"},
        {"unhook",
         kClampSplineToClip + "select-clear\nselect-at 0.1 -0.1 0\nflip\n" +
             "sketch-spline 0 -0.05 0 0.05 -0.09 0 0.094 -0.1 0\nselect-clear\nselect-at 0.1 -0.1 0\nanswer 7\n",
         "unhook\n", "Harness2", true, "select-clear\nselect-at 0.1 -0.1 0\nanswer 7\nunhook\n"},
        {"dissolve", spoolMade, "dissolve P-101-2\n", "Route1", true},
        {"coveringData", kHarnessRouted + "select-at 0.35 0 0\n", "covering-data plain Sleeve\n", "Harness1", true},
        {"standardCable", kHarnessRouted + "select-at 0.35 0 0\n", "standard-cable SC-1.0-500\n", "Harness1", true,
         "select-clear\nselect-at 0.35 0 0\nstandard-cable SC-1.0-500\n"},
        {"ribbonCable", kRibbonStarted, "ribbon-cable FRC-20 1.27\n", "Route1", true},
        {"ribbonTwist", kRibbonRouted, "ribbon-twist 1 3 3 90 prev prev\n", "Route1", true},
        // A valve made in two pressure classes.
        {"replaceFitting",
         kFlangePairAutoRouted + "drop V1 0 0 0.3 C:\\library\\piping\\valves\\gate valve NPS 2 BW.qmlprt\n",
         "route-op replace-fitting V1 \"Class 300\"\n", "Route1", true},
        {"penetrate", kHeaderRebuilt, "route-op penetrate 0.6 0 0\n", "Header1", true},
        {"removePenetration", kHeaderRebuilt + "route-op penetrate 0.6 0 0\nselect-at 0.6 0 0\n",
         "route-op remove-penetration\n", "Header1", true,
         "select-clear\nselect-at 0.6 0 0\nroute-op remove-penetration\n"},
        {"coveringPart", kInsulatedLineStarted + "select-at 0 1 1.5\n",
         "covering-part C:\\library\\tubing\\coverings\\elastomeric insulation EN 14304.qmlprt\n", "Route1", true},
        {"addBends", kSplicesRouted + "select-at 0.2 0.1 0\nroute-op split\nselect-clear\nselect-at 0.2 0.1 0\n",
         "route-op add-bends\n", "Harness1", true, "select-clear\nselect-at 0.2 0.1 0\nroute-op add-bends\n"},
        {"apiSplice", kHarnessRouted, "api-splice SP-W7 0 1 0.200005 0 0 Colour=RD\n", "Harness1", true},
        {"apiSplicePart", kHarnessRouted + "sketch-spline 0.35 0.1 0 0.4 0.18 0 0.45 0.2 0\n",
         "api-splice-part SP-C1 1 1 0.2 0.1 0 C:\\library\\electrical\\splices\\closed end splice 0.5-2.5 "
         "mm2.qmlprt\n",
         "Harness1", true},
        {"formBoardDrag", kHarnessFlattened, "formboard-drag Harness1 3 0.05 0\n", "Harness1", true},
        // The first flattening: its undo also takes out the annotation view
        // the length notes stand in.
        {"flattenApiFirst", kHarnessFlattenReady, "flatten-api 1 0\n", "Harness1", true,
         "edit-route Harness1\nflatten-api 1 0\n"},
        // Flattened again from Default: a second flat configuration takes the
        // new flattened route, the first one's kept aside.
        {"flattenApi", kHarnessFlattened + "configuration Default\nedit-route Harness1\n", "flatten-api 1 0\n",
         "Harness1", true, "edit-route Harness1\nflatten-api 1 0\n"},
        // The repair command's step: the candidate applied.
        {"repair", kJumperEdited + "select-contour 0.45 0 0.08\n", "route-op repair\nkey tab\nkey enter\n", "Jumper1",
         true, "select-contour 0.45 0 0.08\nroute-op repair\nkey tab\nkey enter\n"},
        {"manipulatorArrow", kRibbonRouted, "manipulator Route1 1 arrow 3 0.02 4\n", "Route1", true},
        {"manipulatorRing", kRibbonRouted, "manipulator Route1 1 ring 7 30 3\n", "Route1", true},
        {"addSplice", kSplicesRouted + "select-at 0.2 0.1 0\nroute-op split\nselect-clear\nselect-at 0.2 0.1 0\n",
         "route-op add-splice SP1 C:\\library\\electrical\\splices\\closed end splice 0.5-2.5 mm2.qmlprt\n", "Harness1",
         true,
         "select-clear\nselect-at 0.2 0.1 0\nroute-op add-splice SP1 C:\\library\\electrical\\splices\\closed end "
         "splice 0.5-2.5 mm2.qmlprt\n"},
        // A connector dragged off with its route end and dropped elsewhere.
        {"reUse", kFlangePairStarted + "add-cpoints FlangeB\npage 21774 pick connector FlangeB\n",
         "re-use\ndrop 0.5 0.2 1.062\n", "Route1", true,
         "page 21774 pick connector FlangeB\nre-use\ndrop 0.5 0.2 1.062\n"},
        {"handleError", kJumperEdited + "rebuild\nedit-route Jumper1\nroute-op callouts\n", "route-op handle-error 1\n",
         "Jumper1", true},
        // Route hooks on a route whose sketch is no longer open push the
        // host's step all the same.
        {"alignWithSketch",
         kFlangePairStarted + "add-cpoints FlangeB\npage 7263 pick FlangeA FlangeB\ninvoke OnAutoRoute\nkey "
                              "enter\nend-sketch\nselect FlangeA FlangeB\ndialog 11242 click 1956 ok\n",
         "route-hook align-with-sketch\n", "Route1", true,
         "select FlangeA FlangeB\ndialog 11242 click 1956 ok\nroute-hook align-with-sketch\n"},
        {"routeValue",
         "start\nopen C:\\examples\\harness-flatten\\plant\\harness plant.qmlasm\npage 9683 choose 1\npage 7263 "
         "stay\ninvoke OnAutoRoute\nedit-route Harness1\nend-sketch\n",
         "route-hook route-value MinLen 0.01 0.35 0.1 0\n", "Harness1", true},
        {"slope",
         kDrainStarted + "sketch-line 0 1 0.7712 0 1 6.5\nrebuild\nselect-clear\nselect-at 0 1 0.6\nselect-at 0 1 "
                         "3\nselect plane Top\nselect-at 0 1 0.5\n",
         "slope add 1:100 flip\n", "Route1", false},
    };
}

// The flatten page run twice on a route assembly, open by itself or beside
// its plant: each run is one step. The second one's undo brings back the
// flattened route it replaced (and its name), its redo the new one; both
// undone, the document is as before the first (its annotation view gone
// too); a flattening made anew leaves nothing to redo.
TEST_F(plantRunTest, TheFlattenPageIsOneStepUndoneAndRedone) {
    const std::string route = "open C:\\examples\\harness\\plant\\routes\\Harness1.qmlasm\n";
    const std::string plant = "open C:\\examples\\harness\\plant\\harness plant.qmlasm\n";
    for (const bool besidePlant : {false, true}) {
        const std::string opened = besidePlant ? plant + route : route;
        SCOPED_TRACE(opened);
        const std::string look = "records .\nflat-route .\n";
        plantRun_s p =
            runPlant(besidePlant ? "undo-flatten-page-plant" : "undo-flatten-page",
                     "start\n" + opened + "records .\ncommand 20669\n" + look + "command 20669\n" + look + "undo\n" +
                         look + "redo\n" + look + "undo\nundo\nrecords .\ncommand 20669\nredo\nquit\n");
        EXPECT_EQ(p.r.exitCode, 1);
        EXPECT_NE(p.r.err.find(": nothing to redo"), std::string::npos) << p.r.err << lastLines(p.r.out, 40);
        std::vector<std::string> seen;
        int steps = 0;
        for (const std::string& l : linesOf(p.r.out)) {
            if (l.rfind("records .:", 0) == 0 || l.rfind("flattened route .:", 0) == 0) seen.push_back(l);
            steps += l == "undo pushed Flatten Route";
        }
        ASSERT_EQ(seen.size(), 10u) << p.r.out;
        EXPECT_NE(seen[1], seen[0]) << "the first flattening changed nothing";
        EXPECT_NE(seen[3], seen[1]) << "the second flattening changed nothing";
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(seen[5 + i], seen[1 + i]) << "undo";
            EXPECT_EQ(seen[7 + i], seen[3 + i]) << "redo";
        }
        EXPECT_EQ(seen[9], seen[0]) << "both undone";
        // Each flattening its own step, the redo's step, the one made anew.
        EXPECT_EQ(steps, 4);
    }
}

// The part file a flattening made goes with the flattening's undo: once the
// plant is saved, or closed unsaved, no such file is left that no document
// names. Redone and saved, the file is there and the route names it, also
// when the save between took it away.
TEST_F(plantRunTest, AnUndoneFlatteningLeavesNoPartFile) {
    const fs::path parts = "examples/harness-flatten/plant/harness plant parts";
    const fs::path routeFile = "examples/harness-flatten/plant/routes/Harness1.qmlasm";
    const std::string first = "FlatTubes^Harness1.qmlprt", second = "FlatTubes_1^Harness1.qmlprt";
    const std::string again = "configuration Default\nedit-route Harness1\nsave\nflatten-api 1 0\n";
    struct case_s {
        const char* name;
        std::string after;
        std::vector<std::string> kept, gone;
    };
    const std::vector<case_s> cases = {
        {"undo-save", "undo\nsave\n", {}, {first}},
        {"undo-unsaved", "undo\n", {}, {first}},
        {"redo-save", "undo\nredo\nsave\n", {first}, {}},
        {"undo-save-redo-save", "undo\nsave\nredo\nsave\n", {first}, {}},
        {"second-undo-save", again + "undo\nsave\n", {first}, {second}},
        {"second-redo-save", again + "undo\nredo\nsave\n", {first, second}, {}},
    };
    for (const case_s& c : cases) {
        plantRun_s p = runPlant(std::string("flatten-parts-") + c.name,
                                kHarnessFlattenReady + "flatten-api 1 0\n" + c.after + "quit\n");
        ASSERT_EQ(p.r.exitCode, 0) << c.name << "\n" << p.r.err << lastLines(p.r.out, 30);
        const std::string saved = fs::exists(p.out / routeFile) ? readAll(p.out / routeFile) : std::string();
        for (const std::string& f : c.kept) {
            EXPECT_TRUE(fs::exists(p.out / parts / f)) << c.name << ": " << f;
            EXPECT_NE(saved.find(f), std::string::npos) << c.name << ": the route does not name " << f;
        }
        for (const std::string& f : c.gone) {
            EXPECT_FALSE(fs::exists(p.out / parts / f)) << c.name << ": " << f << " left";
            EXPECT_EQ(saved.find(f), std::string::npos) << c.name << ": the route names " << f;
        }
    }
}

class undoTableTest : public plantRunTest, public ::testing::WithParamInterface<undoCase_s> {};
}  // namespace

// Every undoable step: its undo gives back the route sketch and the records
// a save would write from before it, its redo those from after it, and an
// undo of the redone step those from before it again; the step made anew
// leaves nothing to redo (a slope's undo cannot be made again: its redo
// refuses and changes nothing).
TEST_P(undoTableTest, UndoGivesBeforeRedoGivesAfter) {
    const undoCase_s& c = GetParam();
    const std::string route = c.route;
    const std::string look = "records " + route + "\nsketch " + route + "\n";
    // Before its route start there is no route sketch to look at.
    const std::string before = std::string(c.name) == "routeStart" ? "records " + route + "\n" : look;
    const std::string anew = c.anew.empty() ? c.step : c.anew;
    const std::string again = c.redoes ? "undo\n" + before + anew + "redo\n" : std::string();
    plantRun_s p = runPlant(std::string("undo-") + c.name,
                            c.setup + before + c.step + look + "undo\n" + before + "redo\n" + look + again + "quit\n");
    std::vector<std::string> seen;
    for (const std::string& l : linesOf(p.r.out))
        if (l.rfind("records " + route + ":", 0) == 0 || l.rfind("route sketch " + route + ":", 0) == 0)
            seen.push_back(l);
    const size_t n = before == look ? 2 : 1;
    if (!c.redoes) {
        EXPECT_EQ(p.r.exitCode, 1);
        EXPECT_NE(p.r.err.find("the redo was refused"), std::string::npos) << p.r.err;
        ASSERT_EQ(seen.size(), 2 * n + 2) << p.r.out;
    } else {
        ASSERT_EQ(p.r.exitCode, 1) << p.r.err << lastLines(p.r.out, 40);
        EXPECT_NE(p.r.err.find(": nothing to redo"), std::string::npos) << p.r.err << lastLines(p.r.out, 40);
        ASSERT_EQ(seen.size(), 3 * n + 4) << p.r.out;
        // Redone: what the step made.
        for (size_t i = 0; i < 2; ++i) EXPECT_EQ(seen[n + 2 + n + i], seen[n + i]) << "redo of " << c.name;
        // Undone again: what was there before.
        for (size_t i = 0; i < n; ++i) EXPECT_EQ(seen[2 * n + 4 + i], seen[i]) << "undo of the redone " << c.name;
    }
    EXPECT_NE(seen[n], seen[0]) << c.name << " changed nothing";
    // Undone: what was there before.
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(seen[n + 2 + i], seen[i]) << "undo of " << c.name;
}

INSTANTIATE_TEST_SUITE_P(EveryStep, undoTableTest, ::testing::ValuesIn(undoCases()),
                         [](const ::testing::TestParamInfo<undoCase_s>& i) { return std::string(i.param.name); });

// A part dragged over the route more than once and then dropped is one
// placement: one undo takes it out of the route, the next one takes back
// the route start.
TEST_F(plantRunTest, ADragOverRepeatedAndDroppedIsOneStep) {
    const std::string flange = "0 0 0.2712 C:\\library\\piping\\flanges\\welding neck flange class 150 RF.qmlprt\n";
    plantRun_s p = runPlant("drag-over-twice",
                            "start\nopen C:\\examples\\rules-drop\\plant\\nps 3 flange.qmlasm\n"
                            "start-route FlangeA 0.1 0.1143 C:\\library\\routeAssembly.asmdot\nrecords Route1\n"
                            "route-hook drag-over " +
                                flange + "route-hook drag-over " + flange +
                                "route-hook rules 0 0 0.2712\nrecords Route1\nundo\nrecords Route1\nundo\nquit\n");
    ASSERT_EQ(p.r.exitCode, 0) << p.r.err << lastLines(p.r.out, 30);
    std::vector<std::string> seen;
    for (const std::string& l : linesOf(p.r.out))
        if (l.rfind("records Route1:", 0) == 0) seen.push_back(l);
    ASSERT_EQ(seen.size(), 3u) << p.r.out;
    EXPECT_NE(seen[1], seen[0]);
    EXPECT_EQ(seen[2], seen[0]);
    EXPECT_EQ(countLines(p.r.out, "component removed welding neck flange class 150 RF-1"), 1);
    EXPECT_EQ(countLines(p.r.out, "route component removed Route1"), 1);
}

namespace {
// Where two JSON values differ (numbers within 1e-9), empty when they do not.
std::string jsonDifference(const nlohmann::json& a, const nlohmann::json& b, const std::string& at) {
    if (a.is_number() && b.is_number())
        return std::fabs(a.get<double>() - b.get<double>()) <= 1e-9 ? std::string() : at.empty() ? "/" : at;
    if (a.type() != b.type()) return at.empty() ? "/" : at;
    if (a.is_array()) {
        if (a.size() != b.size())
            return at + " (" + std::to_string(a.size()) + " against " + std::to_string(b.size()) + " items)";
        for (size_t i = 0; i < a.size(); ++i)
            if (std::string d = jsonDifference(a[i], b[i], at + "/" + std::to_string(i)); !d.empty()) return d;
        return std::string();
    }
    if (a.is_object()) {
        for (auto& item : a.items())
            if (!b.contains(item.key())) return at + "/" + item.key() + " (only in the first)";
        for (auto& item : b.items())
            if (!a.contains(item.key())) return at + "/" + item.key() + " (only in the second)";
        for (auto& item : a.items())
            if (std::string d = jsonDifference(item.value(), b[item.key()], at + "/" + item.key()); !d.empty())
                return d;
        return std::string();
    }
    return a == b ? std::string() : at.empty() ? "/" : at;
}

bool isDocument(const std::string& rel) {
    const std::string ext = fs::path(rel).extension().string();
    return ext == ".qmlasm" || ext == ".qmlprt";
}

std::string windowsPath(const std::string& rel) {
    std::string p = "C:\\" + rel;
    std::replace(p.begin(), p.end(), '/', '\\');
    return p;
}

std::string lowered(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The route sub-assemblies (component names) of each assembly the run
// wrote that holds one, by the assembly's path below the root.
std::map<std::string, std::vector<std::string>> routesOfAssemblies(const std::map<std::string, std::string>& files) {
    std::set<std::string> routeDocs;
    for (const auto& [rel, bytes] : files) {
        if (fs::path(rel).extension() != ".qmlasm") continue;
        nlohmann::json j = nlohmann::json::parse(bytes, nullptr, false);
        if (!j.is_object() || !j.value("routeAssembly", false)) continue;
        // A route whose active configuration may not have its routes edited
        // (flag 0x20000) is refused by Edit Route: there is nothing a
        // designer could rebuild.
        bool locked = false;
        if (j.contains("configurations") && j["configurations"].is_array())
            for (const auto& c : j["configurations"])
                if (c.is_object() &&
                    c.value("name", std::string()) == j.value("activeConfiguration", std::string("Default")))
                    locked = (c.value("flags", 0) & 0x20000) != 0;
        if (!locked) routeDocs.insert(lowered(windowsPath(rel)));
    }
    std::map<std::string, std::vector<std::string>> out;
    for (const auto& [rel, bytes] : files) {
        if (fs::path(rel).extension() != ".qmlasm") continue;
        nlohmann::json j = nlohmann::json::parse(bytes, nullptr, false);
        if (!j.is_object() || j.value("routeAssembly", false) || !j.contains("components")) continue;
        const std::string folder = windowsPath(fs::path(rel).parent_path().generic_string());
        for (const auto& c : j["components"]) {
            const std::string file = c.value("file", std::string());
            const std::string full = file.find(':') != std::string::npos ? file : folder + "\\" + file;
            if (routeDocs.count(lowered(full))) out[rel].push_back(c.value("name", std::string()));
        }
    }
    return out;
}

// The part files the run wrote that no document it wrote names as a
// component: a route's made pipes and elbows left behind.
std::vector<std::string> partsNoSavedDocumentNames(const std::map<std::string, std::string>& files) {
    std::set<std::string> named;
    for (const auto& [rel, bytes] : files) {
        if (!isDocument(rel)) continue;
        nlohmann::json j = nlohmann::json::parse(bytes, nullptr, false);
        if (!j.is_object() || !j.contains("components") || !j["components"].is_array()) continue;
        const std::string folder = windowsPath(fs::path(rel).parent_path().generic_string());
        for (const auto& c : j["components"]) {
            const std::string file = c.is_object() ? c.value("file", std::string()) : std::string();
            named.insert(lowered(file.find(':') != std::string::npos ? file : folder + "\\" + file));
        }
    }
    std::vector<std::string> out;
    for (const auto& [rel, bytes] : files)
        if (fs::path(rel).extension() == ".qmlprt" && !named.count(lowered(windowsPath(rel)))) out.push_back(rel);
    return out;
}
}  // namespace

// What an example saves opens again; opened alone and saved, each
// document is what it was; opened with its routes edited and rebuilt, then
// saved, every document is the same (numbers within 1e-9) and every other
// file written again is the same, byte for byte.
TEST_P(exampleScriptTest, SavedDocumentsOpenAndSaveTheSame) {
    const fs::path& s = GetParam();
    const fs::path src = QML_SOURCE_DIR;
    const std::string name = s.parent_path().filename().string() + "-" + s.stem().string();
    const fs::path first = m_tmp / "first" / name;
    runResult_s r = run({s.string(), "--root", src.string(), "--out", first.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::map<std::string, std::string> written = treeOf(first / s.stem());
    for (const std::string& rel : partsNoSavedDocumentNames(written)) {
        // The drain's removed slope leaves the part file of its run's old
        // sloped pipe on disk, named by no saved document (its pipe record
        // goes; the file stays): a fault not mended yet, and this entry goes
        // with its mend.
        if (rel == "examples/drain-slope/plant/3inSch40_3-Route1.qmlprt") continue;
        ADD_FAILURE() << rel << " is left, named by no saved document";
    }
    std::vector<std::string> docs;
    for (const auto& [rel, bytes] : written)
        if (isDocument(rel)) docs.push_back(rel);
    if (docs.empty()) GTEST_SKIP() << "saves no document";
    // A root holding the repository's examples and library with what
    // the run wrote over them.
    const fs::path root = m_tmp / "root-" / name;
    fs::create_directories(root);
    fs::copy(src / "examples", root / "examples", fs::copy_options::recursive);
    fs::copy(src / "library", root / "library", fs::copy_options::recursive);
    for (const auto& [rel, bytes] : written) {
        if (rel == ".routehost-run") continue;
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel, std::ios::binary) << bytes;
    }
    auto runOn = [&](const std::string& what, const std::string& body) {
        const fs::path script = m_tmp / "scripts" / name / (what + ".script");
        fs::create_directories(script.parent_path());
        std::ofstream(script, std::ios::binary) << "start\n" << body << "quit\n";
        runResult_s again = run({script.string(), "--root", root.string(), "--out", (m_tmp / what).string()});
        EXPECT_EQ(again.exitCode, 0) << what << ": " << again.err << lastLines(again.out, 20);
        // Every component of every saved document is read again: the parts
        // the routes made are where their documents name them.
        for (const std::string& l : linesOf(again.out))
            EXPECT_TRUE(l.rfind("component unresolved", 0) != 0 && l.rfind("message box 90004 ", 0) != 0)
                << what << ": " << l;
        return treeOf(m_tmp / what / script.stem());
    };
    auto expectSame = [&](const std::map<std::string, std::string>& again, const std::string& what) {
        for (const auto& [rel, bytes] : again) {
            if (rel == ".routehost-run") continue;
            auto was = written.find(rel);
            if (!isDocument(rel)) {
                if (was != written.end()) { EXPECT_EQ(bytes, was->second) << what << ": " << rel << " differs"; }
                continue;
            }
            ASSERT_NE(was, written.end()) << what << ": " << rel << " is new";
            const std::string d =
                jsonDifference(nlohmann::json::parse(was->second), nlohmann::json::parse(bytes), std::string());
            EXPECT_EQ(d, "") << what << ": " << rel << " differs at " << d;
        }
    };
    // Each document opened alone, saved and closed.
    std::string alone;
    for (const std::string& d : docs) alone += "open " + windowsPath(d) + "\nsave\nclose\n";
    const std::map<std::string, std::string> again = runOn(name + "-alone", alone);
    for (const std::string& d : docs) EXPECT_TRUE(again.count(d)) << d << " not saved";
    expectSame(again, name + "-alone");
    // Each assembly with routes: every route edited, rebuilt and ended,
    // its piping component file written again where the run wrote one
    // of the state it saved (no step made or undone between the two).
    const std::vector<std::string> log = linesOf(r.out);
    // The path the script gave for a piping component file it wrote (the
    // file takes the route's name in that path's folder, the references
    // inside it the path's own name).
    const std::vector<std::string> steps = linesOf(readAll(s));
    auto pcfPathOf = [&](const std::string& file) {
        std::string given = file;
        const std::string folder = file.substr(0, file.rfind('\\') + 1);
        for (const std::string& l : steps)
            if (l.rfind("pcf ", 0) == 0 && l.compare(4, folder.size(), folder) == 0 &&
                l.find('\\', 4 + folder.size()) == std::string::npos)
                given = l.substr(4);
        return given;
    };
    auto lastLine = [&](const std::string& line) {
        for (size_t i = log.size(); i-- > 0;)
            if (log[i] == line) return static_cast<long>(i);
        return -1L;
    };
    auto sameState = [&](long a, long b) {
        if (a < 0 || b < 0) return false;
        for (long i = std::min(a, b); i < std::max(a, b); ++i)
            if (log[static_cast<size_t>(i)].rfind("undo p", 0) == 0 ||
                log[static_cast<size_t>(i)].rfind("redo p", 0) == 0)
                return false;
        return true;
    };
    int n = 0;
    for (const auto& [rel, routes] : routesOfAssemblies(written)) {
        const long saved = lastLine("document saved " + windowsPath(rel));
        std::string body = "open " + windowsPath(rel) + "\n";
        for (const std::string& route : routes) {
            body += "edit-route " + route + "\nrebuild\n";
            for (const auto& [file, bytes] : written)
                if (fs::path(file).extension() == ".pcf" && fs::path(file).stem() == route &&
                    sameState(lastLine("file written " + windowsPath(file)), saved))
                    body += "pcf " + pcfPathOf(windowsPath(file)) + "\n";
            body += "end-edit\n";
        }
        const std::string what = name + "-rebuilt-" + std::to_string(n++);
        expectSame(runOn(what, body + "save\n"), what);
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, exampleScriptTest, ::testing::ValuesIn(exampleScripts()), exampleCaseName);

namespace {
// The short scripts under regressions/: each plays a sequence of steps that
// once broke the model and asserts, through its own expectations, what a
// user sees instead. "route-errors-go-with-their-cause.script" is the case
// route_errors_go_with_their_cause.
std::vector<fs::path> regressionScripts() {
    std::vector<fs::path> scripts;
    for (const auto& f : fs::directory_iterator(fs::path(QML_SOURCE_DIR) / "tests" / "e2e" / "regressions"))
        if (f.is_regular_file() && f.path().extension() == ".script") scripts.push_back(f.path());
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

std::string regressionCaseName(const ::testing::TestParamInfo<fs::path>& info) {
    std::string name = info.param.stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// The records of a piping component file: each keyword line with the
// indented lines under it, CR LF ends kept.
std::vector<std::string> pcfRecordTexts(const std::string& text) {
    std::vector<std::string> records;
    for (const std::string& l : linesOf(text)) {
        if (l.empty()) continue;
        if (l[0] != ' ' || records.empty()) records.push_back(l);
        else records.back() += "\n" + l;
    }
    return records;
}

class regressionScriptTest : public e2eTest, public ::testing::WithParamInterface<fs::path> {};
}  // namespace

// Every regression script runs to its end under the host's checks, with
// the repository as the root of Windows paths, and no piping component file
// it writes holds a record twice.
TEST_P(regressionScriptTest, RunsToItsEnd) {
    const fs::path& s = GetParam();
    fs::path out = m_tmp / "out" / s.stem();
    std::vector<std::string> args = {s.string(), "--root", QML_SOURCE_DIR, "--out", out.string(), "--check"};
    runResult_s r = runRoutehost(args, out.string() + ".log", 120);
    const std::string key = "regressions/" + s.filename().string();
    if (const auto known = knownBreaches(); known.count(key)) {
        // The script's own fault is mended (its run under the undo check
        // shows it); the check mode finds another, listed with its fault.
        const knownBreach_s& k = known.at(key);
        EXPECT_EQ(r.exitCode, 1) << key << " passes now: take it off tests/e2e/knownBreaches.txt (" << k.fault << ")";
        EXPECT_NE(r.err.find(k.breach), std::string::npos) << "another breach than the known one (" << k.fault << "):\n"
                                                           << r.err;
        args.back() = "--check-undo";
        out += "-undo";
        args[4] = out.string();
        r = runRoutehost(args, out.string() + ".log", 120);
    }
    EXPECT_EQ(r.exitCode, 0) << r.err << "last lines of the log:\n" << lastLines(r.out, 30);
    EXPECT_TRUE(r.err.empty()) << r.err;
    if (!fs::exists(out)) return;
    for (const auto& f : fs::recursive_directory_iterator(out)) {
        if (!f.is_regular_file() || f.path().extension() != ".pcf") continue;
        SCOPED_TRACE(f.path().string());
        std::map<std::string, int> seen;
        for (const std::string& rec : pcfRecordTexts(readAll(f.path())))
            if (rec.rfind("PIPE\r", 0) == 0 || rec.rfind("FLANGE", 0) == 0 || rec.rfind("OLET", 0) == 0) {
                EXPECT_EQ(++seen[rec], 1) << "written twice:\n" << rec;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Regressions, regressionScriptTest, ::testing::ValuesIn(regressionScripts()),
                         regressionCaseName);

// The drain's slope removed, or its add undone, and rebuilt: the file holds
// the pipes of the level run again, one per line, and the saved route
// assembly holds no pipe that no route part names.
TEST_F(e2eTest, ASlopeRemovedOrUndoneLeavesOnePipePerLine) {
    const fs::path out = m_tmp / "slope";
    const fs::path script =
        fs::path(QML_SOURCE_DIR) / "tests" / "e2e" / "regressions" / "slope-removed-leaves-one-pipe-per-line.script";
    runResult_s r = runRoutehost({script.string(), "--root", QML_SOURCE_DIR, "--out", out.string()}, m_tmp / "log");
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 30);
    const fs::path plant = out / "slope-removed-leaves-one-pipe-per-line" / "examples" / "drain-slope" / "plant";
    auto pipes = [&](const char* folder) {
        std::vector<std::string> list;
        for (const std::string& rec : pcfRecordTexts(readAll(plant / folder / "Route1.pcf")))
            if (rec.rfind("PIPE\r", 0) == 0) list.push_back(rec);
        std::sort(list.begin(), list.end());
        return list;
    };
    const std::vector<std::string> level = pipes("level");
    ASSERT_FALSE(level.empty());
    for (const char* folder : {"removed", "reopened", "undone"}) EXPECT_EQ(pipes(folder), level) << folder;
    const nlohmann::json route = nlohmann::json::parse(readAll(plant / "Route1.qmlasm"));
    std::set<std::string> named;
    for (const auto& p : route.value("routeParts", nlohmann::json::array()))
        if (p.value("kind", "") == "pipe") named.insert(p.value("component", ""));
    int pipeComponents = 0;
    for (const auto& c : route.value("components", nlohmann::json::array())) {
        const std::string name = c.value("name", "");
        if (name.find("Sch40") == std::string::npos) continue;
        ++pipeComponents;
        EXPECT_TRUE(named.count(name)) << name << " is no route part";
    }
    EXPECT_EQ(pipeComponents, static_cast<int>(named.size()));
}

// A re-used copy edited and rebuilt cuts its pipes in part files of its own,
// named after the copy: the rebuild writes none of the source route's part
// files, and the saved copy names its own.
TEST_F(e2eTest, AReUsedCopyOwnsItsPipeParts) {
    const fs::path out = m_tmp / "copy";
    const fs::path script =
        fs::path(QML_SOURCE_DIR) / "tests" / "e2e" / "regressions" / "reused-copy-owns-its-pipe-parts.script";
    runResult_s r = runRoutehost({script.string(), "--root", QML_SOURCE_DIR, "--out", out.string()}, m_tmp / "log");
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 30);
    const size_t dropped = r.out.find("page 21774 drop done word 0");
    const size_t rebuilt = r.out.find("route sketch PipeRun-A-1 entities");
    ASSERT_NE(dropped, std::string::npos);
    ASSERT_NE(rebuilt, std::string::npos);
    const std::string copyEdit = r.out.substr(dropped, rebuilt - dropped);
    EXPECT_EQ(copyEdit.find("file written C:\\examples\\flange-auto-route\\plant\\2inSch40"), std::string::npos)
        << copyEdit;
    EXPECT_NE(copyEdit.find("file written C:\\examples\\reuse-route\\PipeRun-A-2inSch40"), std::string::npos);
    const nlohmann::json copy = nlohmann::json::parse(
        readAll(out / "reused-copy-owns-its-pipe-parts" / "examples" / "reuse-route" / "PipeRun-A.qmlasm"));
    int pipes = 0;
    for (const auto& c : copy.value("components", nlohmann::json::array())) {
        const std::string file = c.value("file", "");
        if (file.find("2inSch40") == std::string::npos) continue;
        ++pipes;
        EXPECT_EQ(file.rfind("PipeRun-A-", 0), 0u) << file;
    }
    EXPECT_GT(pipes, 0);
}
