// Pipe runs built from their routes: penetrations, clamps, stock lengths
// and couplings, splines, insulation and sloped drains.
#include "e2e/e2eFixture.h"
#include "e2e/logReaders.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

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
    std::vector<pcfLogRecord_s> records = pcfRecords(pcf);
    const pcfLogRecord_s* tee = nullptr;
    for (const pcfLogRecord_s& rec : records)
        if (rec.type == "TEE-SET-ON") tee = &rec;
    ASSERT_NE(tee, nullptr) << pcf;
    ASSERT_EQ(tee->centres.size(), 1u);
    ASSERT_EQ(tee->ends.size(), 1u);
    const std::array<double, 3> centre = tee->centres[0], branch = tee->ends[0];
    EXPECT_NEAR(std::hypot(centre[1], centre[2]), 0.0, 1e-3) << "centre on the header's axis (along X)";
    EXPECT_NEAR(dist(centre, branch), 60.3 / 2, 1e-3);
    bool branchPipe = false;
    for (const pcfLogRecord_s& rec : records) {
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
    std::vector<pcfLogRecord_s> records = pcfRecords(pcf);
    int pipes = 0, couplings = 0;
    for (const pcfLogRecord_s& rec : records) {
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
            for (const pcfLogRecord_s& pipe : records)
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
        for (const pcfLogRecord_s& rec : records)
            found = found || (rec.type == "PIPE" && std::fabs(dist(rec.ends[0], rec.ends[1]) - len) < 1e-3);
        EXPECT_TRUE(found) << name << " " << len;
        fileLengths.insert(std::llround(len * 1000.0));
    }
    // A part file per cut length: pieces of equal length share one.
    std::set<long long> pipeLengths;
    for (const pcfLogRecord_s& rec : records)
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
        for (const pcfLogRecord_s& rec : pcfRecords(pcf))
            if (rec.type == "COUPLING" && rec.ends.size() == 2) at.push_back(rec.ends[0][1]);
        return at;
    };
    const std::vector<double> before = couplingStarts(without), after = couplingStarts(with);
    ASSERT_EQ(before.size(), 2u) << without;
    ASSERT_EQ(after.size(), 2u) << with;
    // The run goes along -Y in the file, in millimetres.
    for (size_t i = 0; i < 2; ++i) EXPECT_NEAR(after[i] - before[i], -3.0, 1e-3) << i;
    std::vector<double> cut;
    for (const pcfLogRecord_s& rec : pcfRecords(with))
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
    std::vector<pcfLogRecord_s> records = pcfRecords(pcf);
    std::vector<std::array<double, 3>> pipeEnds;
    int couplings = 0;
    for (const pcfLogRecord_s& rec : records) {
        if (rec.type == "PIPE" && rec.ends.size() == 2) {
            EXPECT_LE(dist(rec.ends[0], rec.ends[1]), 6096.0 + 1e-3) << pcf;
            pipeEnds.push_back(rec.ends[0]);
            pipeEnds.push_back(rec.ends[1]);
        }
    }
    for (const pcfLogRecord_s& rec : records) {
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
    runResult_s r = run({script.string(), "--root", QML_SOURCE_DIR, "--out", (m_tmp / "out").string(), "--check"});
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
