// Fittings whose ports are not the size of the route they are dropped on:
// each case runs routehost, in check mode, on a plant and a drop. A fitting
// of the wrong size is refused, showing why, and leaves the route sketch,
// the records and the files as they were, with no undo step; a reducer one
// of whose ends is the run's size is taken, and the run after its other
// end takes that end's size: the rebuilt parts and the piping component
// file say so (part, bore, item code), and the route after an eccentric
// reducer leaves its outlet on the outlet's own axis.
#include "e2e/e2eFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// An NPS 3 line from the insulated-line plant's flange A (class 150, facing
// +Z 1 m over the floor) 3 m along Z to a free end.
const char* const kNps3Line = R"(pref bool 752 on
start
open C:\plant\insulated line.qmlasm
start-route FlangeA 0.1 0.0889 C:\library\routeAssembly.asmdot
sketch-line 0 1 0.7458 0 1 3.5
)";

// The same line turning along X at its end, to a free end.
const std::string kNps3LineTurning = std::string(kNps3Line) + "sketch-line 0 1 3.5 0.6 1 3.5\n";

// The flange pair joined by Auto Route, its first alternative kept: NPS 2
// from flange A to flange B.
const char* const kNps2Pair = R"(pref bool 752 on
start
open C:\plant\flange pair.qmlasm
start-route FlangeA 0.1 0.0762 C:\library\routeAssembly.asmdot
add-cpoints FlangeB
page 7263 pick FlangeA FlangeB
invoke OnAutoRoute
key enter
)";

// An NPS 2 route from flange A of the pair, with a line of its own, free at
// both ends, 0.5 m beside it.
const char* const kNps2FreeLine = R"(pref bool 752 on
start
open C:\plant\flange pair.qmlasm
start-route FlangeA 0.1 0.0762 C:\library\routeAssembly.asmdot
sketch-line 0.5 0 0 0.5 0 1
)";

const char* const kValve2 = R"(C:\library\piping\valves\gate valve NPS 2 class 150 RF.qmlprt)";
const char* const kValve3 = R"(C:\library\piping\valves\gate valve NPS 3 class 150 RF.qmlprt)";
const char* const kConcentric32 = R"(C:\library\piping\reducers\concentric reducer NPS 3 x 2 BW.qmlprt)";
const char* const kConcentric43 = R"(C:\library\piping\reducers\concentric reducer NPS 4 x 3 BW.qmlprt)";
const char* const kEccentric32 = R"(C:\library\piping\reducers\eccentric reducer NPS 3 x 2 BW.qmlprt)";

struct sizeCase_s {
    const char* name;
    std::string setup;
    std::string step;
    // Refused: the start of the message-box line the step shows.
    const char* refusal;
    // Taken: the fitting's name, whose connection points are listed after
    // the rebuild, and lines the log then holds, in order.
    const char* fitting;
    std::vector<std::string> holds;
    // Lines the piping component file written after the step holds, in
    // order, and texts it holds nowhere.
    std::vector<std::string> pcfHolds;
    std::vector<std::string> pcfLacks;
    // The set-up turns at a sharp corner no elbow fits: the route's file is
    // refused whatever the step did, so none is written or read.
    bool cornered = false;
};

std::string drop(const char* name, const char* at, const char* part) {
    return std::string("drop ") + name + " " + at + " " + part;
}

std::vector<sizeCase_s> sizeCases() {
    return {
        {"a valve of the run's size is taken",
         kNps2Pair,
         drop("V1", "0 0 0.36265", kValve2),
         nullptr,
         "V1",
         {"fitting dropped answered 0"},
         {"VALVE", "    END-POINT     0.0000  -273.6500     0.0000    60.3000 ",
          "    END-POINT     0.0000  -451.6500     0.0000    60.3000 "},
         {"    88.9000"}},
        {"a valve of another size than its run is refused",
         kNps2Pair,
         drop("V1", "0 0 0.36265", kValve3),
         "message box 12658 style 0x30 answered 1: The fitting gate valve NPS 3 class 150 RF does not match the size "
         "of the route here.",
         nullptr,
         {},
         {},
         {"GV-150RF-3", "88.9000"}},
        {"a reducer neither of whose ends is the run's size is refused",
         kNps2Pair,
         drop("R1", "0 0 0.36265", kConcentric43),
         "message box 12658 style 0x30 answered 1: The fitting concentric reducer NPS 4 x 3 BW does not match the "
         "size of the route here.",
         nullptr,
         {},
         {},
         {"REDUCER", "88.9000", "114.3000"}},
        {"a reducer whose large end would meet a flange of the small size is refused",
         kNps2Pair,
         drop("R1", "0 0 0.36265", kConcentric32),
         "message box 12659 style 0x30 answered 1: The fitting concentric reducer NPS 3 x 2 BW would change the size "
         "of the route after it, which runs on to a part or a branch of its old size.",
         nullptr,
         {},
         {},
         {"REDUCER", "88.9000"}},
        {"a reducer whose large end is on the run makes the run after its small end small",
         kNps3Line,
         drop("R1", "0 1 3.0", kConcentric32),
         nullptr,
         "R1",
         {"message box 12660 style 0x40 answered 1: The route after the fitting concentric reducer NPS 3 x 2 BW "
          "takes its size of 60.3 mm.",
          "fitting dropped answered 0", "cpoint R1 CPoint1 0.000000 1.000000 2.955500 on segment",
          "cpoint R1 CPoint2 0.000000 1.000000 3.044500 on segment"},
         {"REDUCER-CONCENTRIC", "    END-POINT     0.0000 -2955.5000  1000.0000    88.9000 ",
          "    END-POINT     0.0000 -3044.5000  1000.0000    60.3000 ", "PIPE",
          "    END-POINT     0.0000 -3044.5000  1000.0000    60.3000 ",
          "    END-POINT     0.0000 -3500.0000  1000.0000    60.3000 ", "    ITEM-CODE PIPE-S40-2"},
         {}},
        {"a reducer whose small end is on the run makes the run after its large end large",
         kNps2FreeLine,
         drop("R1", "0.5 0 0.5", kConcentric32),
         nullptr,
         "R1",
         {"message box 12660 style 0x40 answered 1: The route after the fitting concentric reducer NPS 3 x 2 BW "
          "takes its size of 88.9 mm.",
          "fitting dropped answered 0"},
         {"REDUCER-CONCENTRIC", "    END-POINT   500.0000  -455.5000     0.0000    88.9000 ",
          "    END-POINT   500.0000  -544.5000     0.0000    60.3000 ", "PIPE",
          "    END-POINT   500.0000     0.0000     0.0000    88.9000 ",
          "    END-POINT   500.0000  -455.5000     0.0000    88.9000 ", "    ITEM-CODE PIPE-S40-3", "PIPE",
          "    END-POINT   500.0000  -544.5000     0.0000    60.3000 ", "    ITEM-CODE PIPE-S40-2"},
         {}},
        {"a valve on the run after a reducer's small end is of the small size",
         std::string(kNps3Line) + drop("R1", "0 1 3.0", kConcentric32) + "\n",
         drop("V1", "0 1 3.25", kValve2),
         nullptr,
         "V1",
         {"fitting dropped answered 0"},
         {"VALVE", "    END-POINT     0.0000 -3161.0000  1000.0000    60.3000 ",
          "    END-POINT     0.0000 -3339.0000  1000.0000    60.3000 "},
         {"GV-150RF-3"}},
        {"a valve of the old size on the run after a reducer's small end is refused",
         std::string(kNps3Line) + drop("R1", "0 1 3.0", kConcentric32) + "\n",
         drop("V1", "0 1 3.25", kValve3),
         "message box 12658 style 0x30 answered 1: The fitting gate valve NPS 3 class 150 RF does not match the size "
         "of the route here.",
         nullptr,
         {},
         {},
         {"GV-150RF-3"}},
        {"the route after an eccentric reducer leaves its outlet on the outlet's axis",
         kNps3Line,
         drop("R1", "0 1 3.0", kEccentric32),
         nullptr,
         "R1",
         {"fitting dropped answered 0", "cpoint R1 CPoint1 0.000000 1.000000 2.955500 on segment",
          "cpoint R1 CPoint2 0.000000 0.985700 3.044500 on segment"},
         {"REDUCER-ECCENTRIC", "    END-POINT     0.0000 -2955.5000  1000.0000    88.9000 ",
          "    END-POINT     0.0000 -3044.5000   985.7000    60.3000 ", "    FLAT-DIRECTION DOWN", "PIPE",
          "    END-POINT     0.0000 -3044.5000   985.7000    60.3000 ",
          "    END-POINT     0.0000 -3500.0000   985.7000    60.3000 ", "    ITEM-CODE PIPE-S40-2"},
         {}},
        {"an eccentric reducer whose run after it does not end free is refused",
         kNps3LineTurning,
         drop("R1", "0 1 3.0", kEccentric32),
         "message box 12661 style 0x30 answered 1: The fitting eccentric reducer NPS 3 x 2 BW sets the route after "
         "it off the axis of the run: drop it on a line that ends free after it.",
         nullptr,
         {},
         {},
         {},
         true},
    };
}

class fittingSizes : public e2eScratch_t<::testing::TestWithParam<sizeCase_s>> {
protected:
    // The root holds the library and copies of the two plants, so that the
    // parts the rebuild makes land in the test's own folder.
    hostRun_s runScript(const std::string& body) {
        const fs::path root = m_tmp / "root", src = QML_SOURCE_DIR;
        fs::create_directories(root / "plant");
        fs::create_directory_symlink(src / "library", root / "library");
        fs::copy_file(src / "examples/insulated-line-pcf/plant/insulated line.qmlasm",
                      root / "plant/insulated line.qmlasm");
        fs::copy_file(src / "examples/flange-auto-route/plant/flange pair.qmlasm", root / "plant/flange pair.qmlasm");
        const fs::path script = m_tmp / "case.script";
        std::ofstream(script, std::ios::binary) << body << "quit\n";
        return runRoutehost({script.string(), "--root", root.string(), "--out", (m_tmp / "out").string(), "--check"},
                            m_tmp / "run");
    }
    // The file is named after the route, in the outputs of the run.
    std::string pcf() const { return readWholeFile(m_tmp / "out/case/Outputs/Route1.pcf"); }
};

const char* const kSnapshot = "sketch Route1 live\nrecords Route1\nfiles C:\\plant\\*.qmlprt\n";
const char* const kWrite = "rebuild\npcf C:\\Outputs\\case.pcf\n";

TEST_P(fittingSizes, IsRefusedUnchangedOrTakenWithTheRunsSizes) {
    const sizeCase_s& c = GetParam();
    hostRun_s r = runScript(c.setup + kSnapshot + c.step + "\n" + kSnapshot + (c.cornered ? "rebuild\n" : kWrite) +
                            (c.fitting ? std::string("route-op cpoints ") + c.fitting + "\n" : std::string()));
    const std::vector<std::string> log = linesOf(r.out);
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(log, 40);
    const std::string file = c.cornered ? std::string() : pcf();
    ASSERT_TRUE(c.cornered || !file.empty()) << c.name << ": no piping component file\n" << lastLines(log, 40);
    for (const std::string& no : c.pcfLacks) EXPECT_EQ(file.find(no), std::string::npos) << c.name << ": " << no;
    std::vector<std::string> lines = linesOf(file);
    for (std::string& l : lines)
        if (!l.empty() && l.back() == '\r') l.pop_back();
    auto inFile = lines.begin();
    for (const std::string& want : c.pcfHolds) {
        inFile = std::find(inFile, lines.end(), want);
        ASSERT_NE(inFile, lines.end()) << c.name << ": the file lacks, in order: " << want << "\n" << file;
    }

    // The step's lines lie between the two live sketches.
    std::vector<size_t> sketches;
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i].rfind("route sketch Route1 live:", 0) == 0) sketches.push_back(i);
    ASSERT_GE(sketches.size(), 2u) << lastLines(log, 40);
    const size_t before = sketches[sketches.size() - 2], after = sketches.back();
    auto stateAt = [&](size_t at) {
        std::vector<std::string> s{log[at]};
        for (size_t i = at + 1; i < log.size(); ++i) {
            const std::string& l = log[i];
            const bool listed =
                l.rfind("file ", 0) == 0 && l.rfind("file deleted ", 0) != 0 && l.rfind("file written ", 0) != 0;
            if (l.rfind("records ", 0) != 0 && l.rfind("files ", 0) != 0 && !listed) break;
            s.push_back(l);
        }
        return s;
    };
    const std::vector<std::string> step(log.begin() + static_cast<long>(before),
                                        log.begin() + static_cast<long>(after));
    if (c.refusal) {
        EXPECT_TRUE(
            std::any_of(step.begin(), step.end(), [&](const std::string& l) { return l.rfind(c.refusal, 0) == 0; }))
            << c.name << ": no refusal\n"
            << lastLines(step, 40);
        EXPECT_EQ(stateAt(before), stateAt(after)) << c.name;
        for (const std::string& l : step) EXPECT_NE(l.rfind("undo pushed ", 0), 0u) << c.name << ": " << l;
        return;
    }
    const std::vector<std::string> rest(log.begin() + static_cast<long>(before), log.end());
    auto at = rest.begin();
    for (const std::string& want : c.holds) {
        at = std::find_if(at, rest.end(), [&](const std::string& l) { return l.rfind(want, 0) == 0; });
        ASSERT_NE(at, rest.end()) << c.name << ": missing in order: " << want << "\n" << lastLines(rest, 60);
    }
}

void PrintTo(const sizeCase_s& c, std::ostream* out) {
    *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, fittingSizes, ::testing::ValuesIn(sizeCases()), caseName<sizeCase_s>);

}  // namespace
