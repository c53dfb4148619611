// Plants saved, closed and opened again, copied, and route assemblies
// opened on their own: what was built is still there and builds the same.
#include "e2e/e2eFixture.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The plant closed, its route assembly opened as a document of its own,
// edited and rebuilt there (what follows is the caller's).
const std::string kRouteRebuiltOnItsOwn = R"(close
open C:\examples\flange-auto-route\plant\Route1.qmlasm
edit-route .
rebuild
)";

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
command 40828
press 0 0 0.36265
release 0 0 0.36265
add-fitting 0 0 0.36265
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
    EXPECT_NE(part.find("\"Length\": \"0.19265\""), std::string::npos) << part;
    const std::string atOnce = readAll(once.out / "examples/flange-auto-route/plant/once/Route1.pcf");
    const std::string before = readAll(p.out / "examples/flange-auto-route/plant/before/Route1.pcf");
    const std::string after = readAll(p.out / "examples/flange-auto-route/plant/after/Route1.pcf");
    ASSERT_NE(atOnce.find("WEIGHT 1.047532"), std::string::npos) << atOnce;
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
        "command 40828\npress 0 0 0.36265\nrelease 0 0 0.36265\nadd-fitting 0 0 0.36265\nkey tab\nkey "
        "enter\nexpect-log fitting dropped answered 0\nrebuild\npcf " +
        flange + "saved\\x\nsave " + flange + "copy.qmlasm\n";
    const case_s cases[] = {
        // A valve added and rebuilt after a reopen, then closed unsaved.
        {"unsaved-valve",
         kFlangePairAutoRouted + "rebuild\nsave\npcf " + flange + "saved\\x\nclose\nopen " + flange +
             "flange pair.qmlasm\nedit-route Route1\nfile-dialog C:\\library\\piping\\valves\\gate valve NPS 2 class "
             "150 BW.qmlprt\ncommand 40828\npress 0 0 0.36265\nrelease 0 0 0.36265\nadd-fitting 0 0 0.36265\nkey "
             "tab\nkey enter\nexpect-log fitting dropped answered 0\n"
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
        // The checked elbow's copy was written fitted by the rebuild: the
        // reopened plant holds the fitted cut (the script expects no 12799).
        {"custom-elbow", "checked", {"component deleted"}},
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

// A tube whose part document is open leaves the route (the undo of the
// step before the rebuild that made it takes it away, and the rebuild
// makes the route's tubes anew): the save removes its file, which no saved
// document names any more, and the saved plant opens whole.
TEST_F(plantRunTest, ATubeThatLeavesTheRouteHasTheSaveRemoveItsFile) {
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
save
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
