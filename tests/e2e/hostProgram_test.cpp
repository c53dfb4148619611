// The host program from outside: its command line, scripts that fail,
// its check mode, and where and what it writes.
#include "e2e/e2eFixture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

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

// A checked run stops at its first breach with the line that broke it and
// exit 1; nothing after that line runs. A plant whose save is refused
// breaks the save-and-reopen check, at its checkpoint or at the end of the
// run (the quit line, or the last line when there is none).
TEST_F(e2eTest, ACheckedRunStopsAtItsFirstBreach) {
    write("docs/good.qmlprt", R"({"type":"part"})");
    write("docs/plant.qmlasm", R"({"type":"assembly","components":[{"name":"P-1","file":"good.qmlprt"}]})");
    const std::string head = "start\nopen C:\\docs\\plant.qmlasm\nrefuse-save C:\\docs\\plant.qmlasm\n";
    const std::string breach = "invariant: the plant was not saved: document not saved";
    struct case_s {
        std::string tail;
        int line;
        bool goodOpened;  // the run got to the line that opens good.qmlprt
    } const cases[] = {
        {"check-roundtrip\nopen C:\\docs\\good.qmlprt\nquit\n", 4, false},
        {"open C:\\docs\\good.qmlprt\nquit\n", 5, true},
        {"open C:\\docs\\good.qmlprt\n", 4, true},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.tail);
        runResult_s r = runScript(head + c.tail);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_EQ(r.err, "routehost: line " + std::to_string(c.line) + ": " + breach + "\n");
        EXPECT_EQ(hasLine(r.out, "document opened C:\\docs\\good.qmlprt"), c.goodOpened) << r.out;
    }
}

// A route whose own sketch is suppressed, saved with a further profile
// feature: edit-route takes up that profile and edits the route in it. The
// route is saved with the profile it took up: a step that undo gives back
// and redo takes up again.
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
        "sketch Route1\nundo\nsketch Route1\nredo\nsketch Route1\nquit\n");
    EXPECT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 30);
    expectInOrder(r.out, {"route profile feature changed", "undo pushed Edit Route", "route edited Route1",
                          "route sketch Route1: 2 points, 1 lines, 0 arcs", "undo popped",
                          "route sketch Route1: 1 points, 0 lines, 0 arcs", "redo popped",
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
    runResult_s r = run({script.string(), "--root", (m_tmp / "root").string(), "--out", out.string(), "--check"});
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
