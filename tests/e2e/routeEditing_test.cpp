// Routes edited in the model: fittings dragged along and with their route,
// re-used route copies, and a guideline turned into a route.
#include "e2e/e2eFixture.h"
#include "e2e/logReaders.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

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
// valve; across its run every step is taken back, so the sketch stays as
// the slide left it; far past its run's end it goes as far as a drop would
// be taken, its end the shortest pipe (1 mm) short of the bend.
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
    // The far drag moved the valve's point alone, up its run to where the
    // valve's end is the shortest pipe short of the bend's tangent point
    // (z 0.7253; the valve reaches 89 mm from its point).
    moved = 0;
    for (const auto& [i, p] : slid.points) {
        const std::array<double, 3>& q = last.points.at(i);
        if (dist(p, q) < 1e-12) continue;
        ++moved;
        EXPECT_NEAR(q[2], 0.7253 - 0.089 - 0.001 - 1e-6, 1e-9);
        EXPECT_NEAR(dist(p, q), q[2] - p[2], 1e-12);
    }
    EXPECT_EQ(moved, 1);
    const std::vector<std::string> lines = linesOf(r.out);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("drag changed nothing")), 1);
    // The steps taken back left nothing on the undo list: the one undo after
    // them takes the far drag back to the sketch the slide left, and a redo
    // makes it again.
    const std::vector<std::string> sketches = sketchLines(r.out, "Route1");
    ASSERT_EQ(sketches.size(), 7u);
    EXPECT_EQ(sketches[4], sketches[1]);
    EXPECT_EQ(sketches[5], sketches[3]);
    // The slide, the far drag, and the far drag made again by the redo.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("undo pushed Move Component")), 3);
    // Saved, opened and rebuilt: the same sketch and a piping file of the
    // same size (checked above as it was written last).
    EXPECT_EQ(sketches[6], sketches[3]);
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
    for (const pcfLogRecord_s& rec : pcfRecords(pcf))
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
