// Every undoable step undone and redone: the route and the records a save
// would write come back as they were.
#include "e2e/e2eFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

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
        // At a point Split Route made in the middle of the first leg.
        {"addFitting",
         kFlangePairAutoRouted + "command 40828\npress 0 0 0.36265\nrelease 0 0 0.36265\nfile-dialog " + kValveBW +
             "\n",
         "add-fitting 0 0 0.36265\nkey tab\nkey enter\n", "Route1", true,
         "file-dialog " + kValveBW + "\nadd-fitting 0 0 0.36265\nkey tab\nkey enter\n"},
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
