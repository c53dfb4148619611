// The add-in's commands and pages on the examples: repair, route errors,
// harness editing and flattening, piping commands.
#include "e2e/e2eFixture.h"
#include "e2e/logReaders.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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
                   "view zoomed to box 0 1 3 0 1 3",
                   "selection submitted 8",
                   "command posted 17659",
                   "command started uiRouteFabRealignCmd_c",
                   "callout removed The reducer does not match",
                   "callout shown Route Error: The reducer does not match",
                   "page opened 28501 qmlroutingdve with closure",
                   "error 1 handled answered 1",
                   "document closed Insulated Line",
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

// A fitting at a picked point in the middle of the first leg: the cancelled
// file dialog leaves the route sketch as the split made it; the equal tee
// chosen is dropped there, kept with Enter and joins the route, its run on
// the leg and a stub for its branch.
TEST_F(e2eTest, PipingCommandsFittingAtPickedPoint) {
    runResult_s r = runExample("piping-commands", "piping-commands.script", (m_tmp / "piping-commands"));
    ASSERT_EQ(r.exitCode, 0) << r.err << lastLines(r.out, 40);
    expectInOrder(
        r.out,
        {"browse dialog open C:\\library  cancelled",
         "route sketch Route1: 9 points, 5 lines, 3 arcs, 0 splines, 10 relations, 0 dimensions, digest e51b8165",
         "browse dialog open C:\\library  answered C:\\library\\piping\\tees\\equal tee NPS 2 BW.qmlprt",
         "component inserted equal tee NPS 2 BW", "fitting dropped answered 0",
         "stub drawn for equal tee NPS 2 BW CPoint3",
         "route sketch Route1: 10 points, 6 lines, 3 arcs, 0 splines, 11 relations, 0 dimensions, digest 16dff9c4"});
    EXPECT_EQ(r.out.find("stub drawn for equal tee NPS 2 BW CPoint2"), std::string::npos);
}
