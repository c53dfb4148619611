// What cannot be built is refused, or given a result that can be: each case
// runs routehost on a script. A refusal shows its message and leaves the
// route sketch, what a save would write and the written files as they were,
// with no undo step kept; a sound result is checked on the model and on the
// files the run writes.
#include "e2e/e2eFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The flange pair joined by Auto Route, its first alternative kept.
const char* const kFlangePair = R"(pref bool 752 on
start
open C:\examples\flange-auto-route\plant\flange pair.qmlasm
start-route FlangeA 0.1 0.0762 C:\library\routeAssembly.asmdot
add-cpoints FlangeB
page 7263 pick FlangeA FlangeB
invoke OnAutoRoute
key enter
)";

// The flange pair with a gate valve on its longest run.
const std::string kValveOnRun = std::string(kFlangePair) +
                                R"(drop V1 0 0 0.36265 C:\library\piping\valves\gate valve NPS 2 class 150 RF.qmlprt
)";

// FlangeA with its stub alone: the route sketch holds the stub from the
// flange's route point at the origin to (0, 0, 0.1985).
const char* const kFlangeStub = R"(pref bool 752 on
start
open C:\examples\flange-auto-route\plant\flange pair.qmlasm
start-route FlangeA 0.1 0.0762 C:\library\routeAssembly.asmdot
)";

// The clip plant with its harness edited and rebuilt.
const char* const kClipPlant = R"(start
open C:\examples\clip-routing\plant\clip plant.qmlasm
edit-route Harness1
rebuild
)";

// The drain from FlangeT (NPS 3) drawn on to z 3 m and turned there, at a
// sharp corner, along X.
const char* const kDrainWithCorner = R"(pref bool 752 on
start
open C:\examples\drain-slope\plant\tank drain.qmlasm
start-route FlangeT 0.1 0.1143 C:\library\routeAssembly.asmdot
sketch-line 0 1 0.7712 0 1 3
sketch-line 0 1 3 1 1 3
)";

// FlangeA's stub run on along Z to z 1.5 m.
const std::string kFlangeRun = std::string(kFlangeStub) + "sketch-line 0 0 0.1985 0 0 1.5\n";

struct fitCase_s {
    const char* name;
    std::string setup;
    std::string step;
    const char* route;  // the route sub-assembly the snapshots read
    const char* files;  // the files the snapshots list
    // Refused: the start of the message-box line the step shows.
    const char* refusal;
    // Otherwise the sound result: lines run after the step, and lines the
    // log then holds (in order) and does not hold.
    std::string after;
    std::vector<std::string> holds;
    std::vector<std::string> lacks;
    // A refused step that fails the script (a refused route start), after
    // which nothing more can be read.
    bool stops = false;
    // Refused on the route-through-clip page, whose OK then ends the step:
    // the page's `state` snapshots before and after the refused values must
    // be equal.
    bool inPage = false;
};

const char* const kPlantFiles = R"(C:\examples\flange-auto-route\plant\*)";
const char* const kDrainFiles = R"(C:\examples\drain-slope\plant\*)";

std::vector<fitCase_s> fitCases() {
    return {
        {"a valve of another size than its run is refused",
         kFlangePair,
         R"(drop V1 0 0 0.36265 C:\library\piping\valves\gate valve NPS 3 class 150 RF.qmlprt)",
         "Route1",
         kPlantFiles,
         "message box 12658 style 0x30 answered 1: The fitting gate valve NPS 3 class 150 RF does not match the size "
         "of the route here.",
         "",
         {},
         {}},
        {"a reducer neither of whose ends is the run's size is refused",
         kFlangePair,
         R"(drop R1 0 0 0.36265 C:\library\piping\reducers\concentric reducer NPS 4 x 3 BW.qmlprt)",
         "Route1",
         kPlantFiles,
         "message box 12658 style 0x30 answered 1: The fitting concentric reducer NPS 4 x 3 BW does not match the "
         "size of the route here.",
         "",
         {},
         {}},
        {"a reducer with one end on the run's size is taken",
         "pref bool 752 on\nstart\nopen C:\\examples\\insulated-line-pcf\\plant\\insulated line.qmlasm\n"
         "start-route FlangeA 0.1 0.0889 C:\\library\\routeAssembly.asmdot\nsketch-line 0 1 0.7458 0 1 3.5\n",
         R"(drop R1 0 1 3.0 C:\library\piping\reducers\concentric reducer NPS 3 x 2 BW.qmlprt)",
         "Route1",
         R"(C:\examples\insulated-line-pcf\plant\*)",
         nullptr,
         "",
         {"fitting dropped answered 0"},
         {"message box 12658"}},
        {"a valve of the run's size is taken",
         kFlangePair,
         R"(drop V1 0 0 0.36265 C:\library\piping\valves\gate valve NPS 2 class 150 RF.qmlprt)",
         "Route1",
         kPlantFiles,
         nullptr,
         "",
         {"fitting dropped answered 0"},
         {"message box 12658"}},
        // The route's step fails with the refusal, so the script ends there.
        {"an elbow of another size than the route's end is refused",
         kFlangeStub,
         R"(drop-elbow E1 0 0 0.1985 1 0 0 C:\library\piping\elbows\90 degree long radius elbow NPS 3 BW.qmlprt)",
         "Route1",
         kPlantFiles,
         "message box 12658 style 0x30 answered 1: The fitting 90 degree long radius elbow NPS 3 BW does not match "
         "the size of the route here.",
         "",
         {},
         {},
         true},
        {"removing the pipe of a line that has none is refused",
         kFlangePair,
         "route-op remove-pipe 0 0 0.3",
         "Route1",
         kPlantFiles,
         "message box 14028 style 0x30 answered 1: ",
         "",
         {},
         {}},
        {"a sketch line along a stub is refused",
         kFlangeStub,
         "sketch-line 0 0 0.0985 0 0 0.5",
         "Route1",
         kPlantFiles,
         "message box 90008 style 0x30 answered 1: The line would lie along line ",
         "",
         {},
         {}},
        {"a sketch line from the stub's end is drawn",
         kFlangeStub,
         "sketch-line 0 0 0.1985 0 0 0.5",
         "Route1",
         kPlantFiles,
         nullptr,
         "",
         {"sketch line 1 from point 1 to point 2"},
         {"message box 90008"}},
        {"a clip offset beyond the clip's reach is refused",
         std::string(kClipPlant) +
             "page 52284 pick wire W1 axis Clamp-1 Axis1 offset 0.004 state Harness1 offset 1e200 state Harness1 "
             "offset 0.0241 state Harness1 ok\n",
         "invoke OnRotateThrough",
         "Harness1",
         R"(C:\examples\clip-routing\plant\*)",
         "message box 52292 style 0x30 answered 1: The offset 1e+200 is refused: it must be a number from 0 up to "
         "the clip's reach.",
         "",
         {"page 52284 offset 0.004 position valid", "page 52284 first offset answered 0",
          "message box 52292 style 0x30 answered 1: The offset 0.0241 is refused: it must be a number from 0 up to "
          "the clip's reach."},
         {"page 52284 offset 1e+200 position valid", "page 52284 offset 0.0241 position"},
         false,
         true},
        {"a clip offset that is no number is refused",
         std::string(kClipPlant) +
             "page 52284 pick wire W1 axis Clamp-1 Axis1 offset 0.004 state Harness1 offset nan state Harness1 "
             "other nan state Harness1 ok\n",
         "invoke OnRotateThrough",
         "Harness1",
         R"(C:\examples\clip-routing\plant\*)",
         "message box 52292 style 0x30 answered 1: The offset nan is refused: it must be a number from 0 up to the "
         "clip's reach.",
         "",
         {"page 52284 offset 0.004 position valid", "page 52284 first offset answered 0",
          "page 52284 other offset answered 0"},
         {"page 52284 offset nan position valid"},
         false,
         true},
        {"a clip offset beyond a clip without an opening drawn is refused",
         "start\nopen C:\\tests\\e2e\\regressions\\plant\\bare-clip\\clip plant.qmlasm\nedit-route Harness1\n"
         "rebuild\n"
         "page 52284 pick wire W1 axis Clamp-1 Axis1 offset 0.004 state Harness1 offset 1e200 state Harness1 ok\n",
         "invoke OnRotateThrough",
         "Harness1",
         R"(C:\tests\e2e\regressions\plant\bare-clip\*)",
         "message box 52292 style 0x30 answered 1: The offset 1e+200 is refused: it must be a number from 0 up to "
         "the clip's reach.",
         "check-roundtrip\n",
         {"page 52284 axis Clamp-1 Axis1 profile sides 0 candidates 4", "page 52284 offset 0.004 position valid",
          "page 52284 first offset answered 0"},
         {"page 52284 offset 1e+200 position valid"},
         false,
         true},
        // An offset given before the clip's axis waits for the clip, and
        // is refused once the clip's reach is known: the wire goes to the
        // offset in force, and the plant saves.
        {"a clip offset given before the clip and beyond its reach is refused when the clip is picked",
         std::string(kClipPlant) + "page 52284 pick wire W1 offset 1e200 axis Clamp-1 Axis1 ok\n",
         "invoke OnRotateThrough",
         "Harness1",
         R"(C:\examples\clip-routing\plant\*)",
         nullptr,
         "save\n",
         {"page 52284 first offset answered 0",
          "message box 52292 style 0x30 answered 1: The offset 1e+200 is refused: it must be a number from 0 up to "
          "the clip's reach.",
          "page 52284 axis Clamp-1 Axis1 profile sides 32 candidates 4", "page 52284 offset 0.005 position valid",
          "undo pushed Route Through Clip",
          "document saved C:\\examples\\clip-routing\\plant\\routes\\Harness1.qmlasm"},
         {"page 52284 offset 1e+200 position", "message box 90003"}},
        // OK with the wire where it does not fit keeps nothing of the page.
        {"a clip's OK with the wire outside the opening is refused",
         std::string(kClipPlant) + "page 52284 pick wire W1 axis Clamp-1 Axis1 offset 0.011 ok\n",
         "invoke OnRotateThrough",
         "Harness1",
         R"(C:\examples\clip-routing\plant\*)",
         "message box 52291 style 0x30 answered 1: The wire does not fit inside the clip.",
         "",
         {},
         {}},
        {"a clip's OK with the wire on another wire is refused",
         std::string(kClipPlant) +
             "page 52284 pick wire W1 axis Clamp-1 Axis1 offset 0.004 wire W2 axis Clamp-1 Axis1 offset 0.004 ok\n",
         "invoke OnRotateThrough",
         "Harness1",
         R"(C:\examples\clip-routing\plant\*)",
         "message box 52289 style 0x30 answered 1: The wire overlaps another wire through the clip.",
         "",
         {},
         {}},
        // The first leg meets the bend after it at z 0.7253: half the
        // valve would stand in the elbow.
        {"a valve dropped where a leg meets its bend is refused",
         kFlangePair,
         R"(drop V1 0 0 0.7253 C:\library\piping\valves\gate valve NPS 2 class 150 RF.qmlprt)",
         "Route1",
         kPlantFiles,
         "message box 12654 style 0x30 answered 1: The fitting gate valve NPS 2 class 150 RF is too long for the "
         "route here: it reaches past the end of a run.",
         "",
         {},
         {}},
        {"a valve dragged along its run stops short of the bend",
         kValveOnRun,
         "drag V1 0 0 0.5 50",
         "Route1",
         kPlantFiles,
         nullptr,
         "route-op cpoints V1\nrebuild\nroute-op callouts\n",
         // The arc's tangent point is at z 0.7253: the last step goes as
         // far as a drop is taken, the shortest pipe (1 mm) short of it.
         {"undo pushed Move Component", "cpoint V1 CPoint2 0.000000 0.000000 0.724299 on segment 4", "route rebuilt",
          "callouts 0"},
         {"callout shown Route Error: No elbow of the route library fits this bend"}},
        {"a valve dragged along its run stops short of the flange",
         kValveOnRun,
         "drag V1 0 0 -0.5 50",
         "Route1",
         kPlantFiles,
         nullptr,
         "route-op cpoints V1\nrebuild\nroute-op callouts\n",
         // FlangeA's port is at z 0.062.
         {"undo pushed Move Component", "cpoint V1 CPoint1 0.000000 0.000000 0.063001 on segment 0", "route rebuilt",
          "callouts 0"},
         {"callout shown Route Error: No elbow of the route library fits this bend"}},
        {"auto route from stubs shorter beyond the port than inside the part keeps the ports",
         "pref bool 752 on\npref string 1240 C:\\library\\tubing\\tubes\\precision steel tube EN 10305-4.qmlprt\n"
         "start\nopen C:\\plant\\connector pair 6L.qmlasm\n"
         "start-route ConnectorA 0.02 0.015 C:\\library\\routeAssembly.asmdot\nadd-cpoints ConnectorB\n"
         "page 7263 pick ConnectorA ConnectorB\n",
         "invoke OnAutoRoute",
         "Route1",
         R"(C:\plant\*)",
         nullptr,
         "key enter\nsketch Route1 entities\n",
         // The connectors' route points stay the stubs' ends, and the route
         // leaves each stub at its free end, beyond the port (z 0.024).
         {"page 7263 picked the stub end at ConnectorA", "page 7263 auto route answered 1", "entity point 0 0 0 0",
          "entity point 2 0.25 0.15 0.5", "entity line 0 0 11 0"},
         {}},
        {"auto route from 12L connectors' stubs no longer than 15 mm keeps the ports",
         "pref bool 752 on\npref string 1240 C:\\library\\tubing\\tubes\\precision steel tube EN 10305-4.qmlprt\n"
         "start\nopen C:\\examples\\tube-bend-tables\\plant\\connector pair.qmlasm\n"
         "start-route ConnectorA 0.015 0.03 C:\\library\\routeAssembly.asmdot\nadd-cpoints ConnectorB\n"
         "page 7263 pick ConnectorA ConnectorB\n",
         "invoke OnAutoRoute",
         "Route1",
         R"(C:\examples\tube-bend-tables\plant\*)",
         nullptr,
         "key enter\nsketch Route1 entities\nroute-op cpoints ConnectorA\n",
         // The stub ends inside the connector (its port is 28 mm along
         // its axis): the route runs on from the stub's free end along the
         // axis, through the port, and never back past the route point.
         {"page 7263 picked the stub end at ConnectorA", "page 7263 auto route answered 1", "entity point 0 0 0 0",
          "entity point 2 0.25 0.15 0.5", "entity point 11 0 0 0.4", "entity line 0 0 11 0",
          "cpoint ConnectorA CPoint1 0.000000 0.000000 0.028000 on segment 0"},
         {}},
        {"sharp corners without bends are route errors",
         std::string(kFlangeStub) +
             "sketch-line 0 0 0.1985 0 0 0.5\nsketch-line 0 0 0.5 0.3 0 0.5\nsketch-line 0.3 0 0.5 0.3 0.2 0.5\n"
             "sketch-line 0.3 0.2 0.5 0.3 0.2 0.9\n",
         "rebuild",
         "Route1",
         kPlantFiles,
         nullptr,
         "route-op callouts\n",
         {"route rebuilt",
          "callout Route Error = No elbow of the route library fits this bend; the elbow has to be "
          "deleted.",
          "callouts 3"},
         {}},
        // The run sloped 1 in 100 about the flange's end: the corner at its
        // far end turns by a right angle, far more than the fall, and stays
        // an error.
        {"a sharp corner at the end of a sloped run stays a route error",
         std::string(kDrainWithCorner) +
             "select-clear\nselect-at 0 1 0.6\nselect-at 0 1 2\nselect plane Top\nselect-at 0 1 0.5\n"
             "slope add 1:100 flip\n",
         "rebuild",
         "Route1",
         kDrainFiles,
         nullptr,
         "route-op callouts\n",
         {"route rebuilt",
          "callout Route Error = No elbow of the route library fits this bend; the elbow has to be deleted.",
          "callouts 1"},
         {}},
        // The valve's upper port 0.5 mm short of the bend's tangent point
        // would leave a pipe no one cuts before the elbow.
        {"a valve dropped less than the shortest pipe short of a bend is refused",
         kFlangePair,
         R"(drop V1 0 0 0.6358 C:\library\piping\valves\gate valve NPS 2 class 150 RF.qmlprt)",
         "Route1",
         kPlantFiles,
         "message box 12654 style 0x30 answered 1: The fitting gate valve NPS 2 class 150 RF is too long for the "
         "route here: it reaches past the end of a run.",
         "",
         {},
         {}},
        // An orifice plate has only an axis, its body 3.2 mm along it.
        {"an orifice plate dropped where a leg meets its bend is refused",
         kFlangePair,
         R"(drop OP1 0 0 0.7253 C:\library\piping\inline\orifice plate NPS 2 class 150.qmlprt)",
         "Route1",
         kPlantFiles,
         "message box 12654 style 0x30 answered 1: The fitting orifice plate NPS 2 class 150 is too long for the "
         "route here: it reaches past the end of a run.",
         "",
         {},
         {}},
        {"an orifice plate dropped on its run is taken",
         kFlangePair,
         R"(drop OP1 0 0 0.5 C:\library\piping\inline\orifice plate NPS 2 class 150.qmlprt)",
         "Route1",
         kPlantFiles,
         nullptr,
         "",
         {"fitting dropped answered 0"},
         {"message box 1265"}},
        // The valve on the run names its size, NPS 3.
        {"an orifice plate of another size than its run is refused",
         "pref bool 752 on\nstart\nopen C:\\examples\\drain-slope\\plant\\tank drain.qmlasm\n"
         "start-route FlangeT 0.1 0.1143 C:\\library\\routeAssembly.asmdot\nsketch-line 0 1 0.7712 0 1 3\n"
         "drop V1 0 1 2 C:\\library\\piping\\valves\\gate valve NPS 3 class 150 BW.qmlprt\n",
         R"(drop OP1 0 1 1.2 C:\library\piping\inline\orifice plate NPS 2 class 150.qmlprt)",
         "Route1",
         kDrainFiles,
         "message box 12658 style 0x30 answered 1: The fitting orifice plate NPS 2 class 150 does not match the size "
         "of the route here.",
         "",
         {},
         {}},
        // Off the route the valve starts a stub of the route's size out of
        // its port.
        {"a valve dropped off the route of another size than the route is refused",
         kFlangeStub,
         R"(drop V9 1 0 0.5 C:\library\piping\valves\gate valve NPS 3 class 150 RF.qmlprt)",
         "Route1",
         kPlantFiles,
         "message box 12658 style 0x30 answered 1: The fitting gate valve NPS 3 class 150 RF does not match the size "
         "of the route here.",
         "",
         {},
         {}},
        {"a valve dropped off the route of the route's size is taken",
         kFlangeStub,
         R"(drop V9 1 0 0.5 C:\library\piping\valves\gate valve NPS 2 class 150 RF.qmlprt)",
         "Route1",
         kPlantFiles,
         nullptr,
         "",
         {"fitting dropped answered 0"},
         {"message box 12658"}},
        // Drawn from the run at z 0.5 m to (0.2, 0, 1.5): 11 degrees off it,
        // its pipe shares the run's pipe for 0.3 m.
        {"a line drawn askew along a run is refused",
         kFlangeRun,
         "sketch-line 0 0 0.5 0.2 0 1.5",
         "Route1",
         kPlantFiles,
         "message box 90008 style 0x30 answered 1: The line would lie along line 1 of the route sketch",
         "",
         {},
         {}},
        {"a spline drawn along a run is refused",
         kFlangeRun,
         "sketch-spline 0 0 0.5 0.001 0 0.8 0 0 1.2",
         "Route1",
         kPlantFiles,
         "message box 90008 style 0x30 answered 1: The line would lie along line 1 of the route sketch",
         "",
         {},
         {}},
        // The run's second line turns along X at z 1 m; its free end dragged
        // back under the corner would fold it onto the run.
        {"a drag that lays a line along another is refused",
         std::string(kFlangeStub) + "sketch-line 0 0 0.1985 0 0 1\nsketch-line 0 0 1 0.5 0 1\n",
         "drag-sketch-point 0.5 0 1 -0.5 0 -0.3",
         "Route1",
         kPlantFiles,
         "message box 90009 style 0x30 answered 1: The drag would lay line 2 along line 1 of the route sketch: it "
         "is not made.",
         "",
         {},
         {}},
        // Within the snap distance an end lands on the route point.
        {"a line started half a millimetre inside a stub's end starts at the end",
         kFlangeStub,
         "sketch-line 0 0 0.198 0 0 0.5",
         "Route1",
         kPlantFiles,
         nullptr,
         "",
         {"sketch line 1 from point 1 to point 2"},
         {"message box 90008"}},
        {"a line started half a millimetre beyond a stub's end starts at the end",
         kFlangeStub,
         "sketch-line 0 0 0.199 0 0 0.5",
         "Route1",
         kPlantFiles,
         nullptr,
         "",
         {"sketch line 1 from point 1 to point 2"},
         {"message box 90008"}},
        {"a line started beyond the snap distance inside a stub is refused",
         kFlangeStub,
         "sketch-line 0 0 0.1965 0 0 0.5",
         "Route1",
         kPlantFiles,
         "message box 90008 style 0x30 answered 1: The line would lie along line 0 of the route sketch",
         "",
         {},
         {}},
        // In one step past the bend the valve goes as far as a drop would be
        // taken, as in small steps: its end the shortest pipe (1 mm) short
        // of the arc's tangent point, z 0.7253.
        {"a valve dragged past the bend in one step stops at the bend",
         kValveOnRun,
         "drag V1 0 0 0.5",
         "Route1",
         kPlantFiles,
         nullptr,
         "route-op cpoints V1\nrebuild\nroute-op callouts\n",
         {"drag step 1 of 1 handed back 0 0 0.272649", "undo pushed Move Component",
          "cpoint V1 CPoint2 0.000000 0.000000 0.724299 on segment 4", "route rebuilt", "callouts 0"},
         {"callout shown Route Error: No elbow of the route library fits this bend"}},
        {"a valve dragged past the flange in one step stops at the flange",
         kValveOnRun,
         "drag V1 0 0 -0.5",
         "Route1",
         kPlantFiles,
         nullptr,
         "route-op cpoints V1\nrebuild\nroute-op callouts\n",
         // FlangeA's port is at z 0.062.
         {"undo pushed Move Component", "cpoint V1 CPoint1 0.000000 0.000000 0.063001 on segment 0", "route rebuilt",
          "callouts 0"},
         {"callout shown Route Error: No elbow of the route library fits this bend"}},
        {"a tube bent tighter than it can be is not started",
         "pref bool 752 on\npref string 1240 C:\\library\\tubing\\tubes\\precision steel tube EN 10305-4.qmlprt\n"
         "start\nopen C:\\examples\\tube-bend-tables\\plant\\connector pair.qmlasm\n",
         "start-route ConnectorA 0.02 0.02 C:\\library\\routeAssembly.asmdot",
         ".",
         R"(C:\examples\tube-bend-tables\plant\*)",
         "message box 12502 style 0x30 answered 1: The bend radius 20 mm is tighter than the tube's minimum bend "
         "radius 30 mm: no route is started.",
         "",
         // The host's drop is taken back: no Route1 stays in the assembly
         // with the connector in it, and no route is active.
         {"route start answered 0", "edit target set C:\\examples\\tube-bend-tables\\plant\\connector pair.qmlasm",
          "active route set none", "route assembly taken back Route1"},
         {},
         true},
    };
}

class whatDoesNotFit : public e2eScratch_t<::testing::TestWithParam<fitCase_s>> {
protected:
    // The root holds the repository's examples, library and tests (with the
    // regression scripts' plants), and a plant of its own: the tube
    // connector pair of the examples with 6L connectors.
    hostRun_s runScript(const std::string& body) {
        const fs::path root = m_tmp / "root", src = QML_SOURCE_DIR;
        fs::create_directories(root / "plant");
        fs::create_directory_symlink(src / "examples", root / "examples");
        fs::create_directory_symlink(src / "library", root / "library");
        fs::create_directory_symlink(src / "tests", root / "tests");
        std::string pair = readWholeFile(src / "examples/tube-bend-tables/plant/connector pair.qmlasm");
        for (size_t at; (at = pair.find("12L")) != std::string::npos;) pair.replace(at, 3, "6L");
        std::ofstream(root / "plant/connector pair 6L.qmlasm", std::ios::binary) << pair;
        const fs::path script = m_tmp / "case.script";
        std::ofstream(script, std::ios::binary) << body << "quit\n";
        // In check mode the host also checks the model after every step:
        // a refusal that left an undo step, or a change without one, stops it.
        return runRoutehost({script.string(), "--root", root.string(), "--out", (m_tmp / "out").string(), "--check"},
                            m_tmp / "run");
    }
};

// The three lines of a snapshot: the live sketch, the records and the files
// with digests of their contents, so that a file rewritten at its size
// tells.
std::string snapshot(const fitCase_s& c) {
    return std::string("sketch ") + c.route + " live\nrecords " + c.route + "\nfile-digests " + c.files + "\n";
}

TEST_P(whatDoesNotFit, IsRefusedUnchangedOrBuiltSound) {
    const fitCase_s& c = GetParam();
    if (c.stops) {
        hostRun_s r = runScript(c.setup + "file-digests " + c.files + "\n" + c.step + "\n");
        const std::vector<std::string> log = linesOf(r.out);
        EXPECT_EQ(r.exitCode, 1) << r.err << lastLines(log, 40);
        // The step failed as refused, not at a check: the check mode has
        // found the plant as the step found it (its undo steps, what a save
        // writes, its errors and callouts).
        EXPECT_EQ(r.err.find("invariant"), std::string::npos) << r.err;
        const auto files =
            std::find_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("files ", 0) == 0; });
        ASSERT_NE(files, log.end()) << lastLines(log, 40);
        const std::vector<std::string> step(files + 1, log.end());
        EXPECT_TRUE(
            std::any_of(step.begin(), step.end(), [&](const std::string& l) { return l.rfind(c.refusal, 0) == 0; }))
            << c.name << ": no refusal\n"
            << lastLines(step, 40);
        for (const std::string& l : step)
            EXPECT_TRUE(l.rfind("undo pushed ", 0) != 0 && l.rfind("file written ", 0) != 0) << c.name << ": " << l;
        auto at = step.begin();
        for (const std::string& want : c.holds) {
            at = std::find(at, step.end(), want);
            ASSERT_NE(at, step.end()) << c.name << ": missing in order: " << want << "\n" << lastLines(step, 40);
        }
        return;
    }
    hostRun_s r = runScript(c.setup + snapshot(c) + c.step + "\n" + snapshot(c) + c.after);
    const std::vector<std::string> log = linesOf(r.out);
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(log, 40);
    // The step's own lines lie between the two snapshots.
    const std::string sketchLine = std::string("route sketch ") + c.route + " live:";
    std::vector<size_t> sketches;
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i].rfind(sketchLine, 0) == 0) sketches.push_back(i);
    ASSERT_GE(sketches.size(), 2u) << lastLines(log, 40);
    const size_t before = sketches[sketches.size() - 2], after = sketches.back();
    // A snapshot's lines: the sketch, the records, the files line and the
    // file lines that follow it.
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
    size_t stepFrom = before + 1;
    while (stepFrom < after && (log[stepFrom].rfind("records ", 0) == 0 || log[stepFrom].rfind("file", 0) == 0))
        ++stepFrom;
    const std::vector<std::string> step(log.begin() + static_cast<long>(stepFrom),
                                        log.begin() + static_cast<long>(after));
    // A refusal writes and deletes no file: not even one rewritten at the
    // same size, which the digests would also tell.
    auto writesNothing = [&](const std::vector<std::string>& lines) {
        for (const std::string& l : lines)
            EXPECT_TRUE(l.rfind("file written ", 0) != 0 && l.rfind("file deleted ", 0) != 0) << c.name << ": " << l;
    };
    if (c.inPage) {
        // The page's snapshots: each "state sketch" line with the records,
        // undo and route line lines after it. All equal: the refused values
        // left the line where the good one put it and changed nothing else.
        std::vector<size_t> at;
        for (size_t i = 0; i < step.size(); ++i)
            if (step[i].rfind("page 52284 state sketch ", 0) == 0) at.push_back(i);
        ASSERT_GE(at.size(), 2u) << c.name << "\n" << lastLines(step, 40);
        auto block = [&](size_t i) {
            std::vector<std::string> b;
            for (size_t k = i; k < step.size() && k < i + 4; ++k) b.push_back(step[k]);
            return b;
        };
        for (size_t i = 1; i < at.size(); ++i) EXPECT_EQ(block(at[i]), block(at[0])) << c.name;
        ASSERT_EQ(block(at[0]).size(), 4u);
        EXPECT_EQ(block(at[0])[3].rfind("page 52284 state route line ", 0), 0u) << c.name;
        const std::vector<std::string> refused(step.begin() + static_cast<long>(at.front()),
                                               step.begin() + static_cast<long>(at.back()));
        EXPECT_TRUE(std::any_of(refused.begin(), refused.end(),
                                [&](const std::string& l) { return l.rfind(c.refusal, 0) == 0; }))
            << c.name << ": no refusal\n"
            << lastLines(refused, 40);
        for (const std::string& l : refused) EXPECT_NE(l.rfind("undo pushed ", 0), 0u) << c.name << ": " << l;
        writesNothing(step);
        // The page's OK then keeps the good offset: the files are as they were.
        auto filesAt = [&](size_t i) {
            std::vector<std::string> f;
            for (const std::string& l : stateAt(i))
                if (l.rfind("file ", 0) == 0) f.push_back(l);
            return f;
        };
        EXPECT_EQ(filesAt(before), filesAt(after)) << c.name;
    }
    if (c.refusal && !c.inPage) {
        writesNothing(step);
        EXPECT_TRUE(
            std::any_of(step.begin(), step.end(), [&](const std::string& l) { return l.rfind(c.refusal, 0) == 0; }))
            << c.name << ": no refusal\n"
            << lastLines(step, 40);
        EXPECT_EQ(stateAt(before), stateAt(after)) << c.name;
        int kept = 0;
        for (const std::string& l : step) {
            if (l.rfind("undo pushed ", 0) == 0) ++kept;
            if (l == "undo popped" || l.rfind("undo discarded ", 0) == 0 || l.rfind("undo taken ", 0) == 0) --kept;
        }
        EXPECT_EQ(kept, 0) << c.name << ": an undo step was kept\n" << lastLines(step, 40);
        return;
    }
    const std::vector<std::string> rest(log.begin() + static_cast<long>(stepFrom), log.end());
    auto at = rest.begin();
    for (const std::string& want : c.holds) {
        at = std::find(at, rest.end(), want);
        ASSERT_NE(at, rest.end()) << c.name << ": missing in order: " << want << "\n" << lastLines(rest, 60);
    }
    for (const std::string& no : c.lacks)
        EXPECT_FALSE(std::any_of(rest.begin(), rest.end(), [&](const std::string& l) { return l.rfind(no, 0) == 0; }))
            << c.name << ": " << no;
}

void PrintTo(const fitCase_s& c, std::ostream* out) {
    *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, whatDoesNotFit, ::testing::ValuesIn(fitCases()), caseName<fitCase_s>);

}  // namespace

// Every component of a plant has a name of its own: the steps that name a
// component and the route records a save writes find it by that name. A
// part dropped under a name the plant already has made a second component
// of that name, and the saved plant opened as another model. The drop
// fails with its reason, and the check mode sees the plant as it was.
TEST_F(e2eTest, ADropUnderANameThePlantHasFailsAndChangesNothing) {
    const std::string saddle = "C:\\library\\electrical\\clips\\cable saddle -8.qmlprt\n";
    const fs::path script = write("names.script",
                                  "pref bool 752 on\nstart\n"
                                  "open C:\\examples\\clip-sizes\\plant\\clamp plant.qmlasm\n"
                                  "edit-route Harness2\n"
                                  "drop Z0 0 0 0 " +
                                      saddle + "sketch Harness2\ndrop Z0 0.35 0.1 0 " + saddle + "quit\n");
    const runResult_s r =
        run({script.string(), "--root", QML_SOURCE_DIR, "--out", (m_tmp / "out").string(), "--check"});
    EXPECT_EQ(r.exitCode, 1) << lastLines(r.out, 20);
    EXPECT_EQ(r.err, "routehost: line 7: a component of the plant is named Z0 already\n");
    const std::vector<std::string> log = linesOf(r.out);
    const auto sketched = std::find_if(log.begin(), log.end(),
                                       [](const std::string& l) { return l.rfind("route sketch Harness2:", 0) == 0; });
    ASSERT_NE(sketched, log.end()) << lastLines(log, 20);
    for (auto l = sketched; l != log.end(); ++l)
        EXPECT_TRUE(l->rfind("component inserted", 0) != 0 && l->rfind("undo pushed", 0) != 0) << *l;
}
