// The piping component file read back: its records, and the checks that
// find a file no fabricator could build from.
#include "routing/pcfReader.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const char* const kHeader =
    "ISOGEN-FILES isogen.fls\r\nUNITS-BORE MM\r\nUNITS-CO-ORDS MM\r\n"
    "PIPELINE-REFERENCE line1\r\n    PIPING-SPEC CS150\r\n";

// Most records below end their lines with a bare LF while the header uses CR LF, so these tests
// also need the reader to take both endings in one file.
std::string pcf(const std::string& records) {
    return kHeader + records;
}

// No problems give an empty string, so a test can compare with "" and a failure prints every
// problem found.
std::string problemsText(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& p : problems) text += p + "\n";
    return text;
}

}  // namespace

TEST(pcfReader, ReadsHeaderRecordsPointsAndMaterials) {
    // The layout varies on purpose: a tab after one END-POINT, trailing spaces, and an ITEM-CODE
    // that is indented in the record but starts its line under MATERIALS.
    const pcfDocument_s doc =
        pcfReader_c::read(pcf("ELBOW\r\n"
                              "    END-POINT   900.0000     0.0000     0.0000    88.9000 \r\n"
                              "    END-POINT\t  1000.0000     0.0000   100.0000    88.9000 \r\n"
                              "    CENTRE-POINT  1000.0000     0.0000     0.0000  \r\n"
                              "    ITEM-CODE EL90LR-3\r\n"
                              "    ITEM-DESCRIPTION Elbow 1\r\n"
                              "\r\nMATERIALS\r\nITEM-CODE EL90LR-3\r\n    DESCRIPTION ELBOW, ELBOW 90 LR\r\n"));
    EXPECT_TRUE(doc.readProblems.empty()) << problemsText(doc.readProblems);
    EXPECT_EQ(doc.unitsCoOrds(), "MM");
    ASSERT_EQ(doc.header.size(), 5u);
    EXPECT_EQ(doc.header[4].keyword, "PIPING-SPEC");
    EXPECT_EQ(doc.header[4].value, "CS150");
    ASSERT_EQ(doc.records.size(), 1u);
    const pcfRecord_s& elbow = doc.records[0];
    EXPECT_EQ(elbow.keyword, "ELBOW");
    // Lines count from 1 over the whole file, header included.
    EXPECT_EQ(elbow.line, 6);
    ASSERT_EQ(elbow.pointsOf("END-POINT").size(), 2u);
    EXPECT_DOUBLE_EQ(elbow.pointsOf("END-POINT")[1]->x, 1000.0);
    EXPECT_DOUBLE_EQ(elbow.pointsOf("END-POINT")[1]->z, 100.0);
    EXPECT_TRUE(elbow.pointsOf("END-POINT")[1]->hasBore);
    EXPECT_DOUBLE_EQ(elbow.pointsOf("END-POINT")[1]->bore, 88.9);
    ASSERT_EQ(elbow.pointsOf("CENTRE-POINT").size(), 1u);
    // A point of three numbers has no bore; the fourth number is what sets hasBore.
    EXPECT_FALSE(elbow.pointsOf("CENTRE-POINT")[0]->hasBore);
    EXPECT_EQ(elbow.value("ITEM-CODE"), "EL90LR-3");
    EXPECT_EQ(elbow.value("ITEM-DESCRIPTION"), "Elbow 1");
    ASSERT_EQ(doc.materials.size(), 1u);
    EXPECT_EQ(doc.materials[0].itemCode, "EL90LR-3");
    ASSERT_EQ(doc.materials[0].attributes.size(), 1u);
    // The value is the rest of the line, with its comma and inner spaces kept.
    EXPECT_EQ(doc.materials[0].attributes[0].value, "ELBOW, ELBOW 90 LR");
}

TEST(pcfReader, LinesItCannotTakeAreProblems) {
    const pcfDocument_s doc = pcfReader_c::read(pcf("PIPE\n    END-POINT 1 2\n    END-POINT 1 2 nan\n"));
    ASSERT_EQ(doc.readProblems.size(), 2u) << problemsText(doc.readProblems);
    EXPECT_NE(doc.readProblems[0].find("line 7"), std::string::npos);
    // A caller who looks only at the result of check must still learn that the file is faulty.
    EXPECT_FALSE(pcfReader_c::check(doc).empty());
}

// The golden files the writer's tests hold whole lines of: each passes.
TEST(pcfReader, WholeLinesOfTheWritersGoldenFilesPass) {
    // Four of these, all but "spools", are also compared byte for byte with the writer's output in
    // EachRecordKindMatchesItsGoldenFile. When golden files are rewritten from a run, this test
    // still judges whether their content holds together.
    for (const char* name : {"flange-elbow-pipe", "spools", "bend", "tee-set-on", "weld-support"}) {
        pcfDocument_s doc;
        ASSERT_TRUE(pcfReader_c::readFile(
            (std::filesystem::path(QML_SOURCE_DIR) / "tests" / "pcf" / "golden" / (std::string(name) + ".pcf"))
                .string(),
            doc))
            << name;
        // A document without records would give the checks nothing to object to, so an empty read
        // must not count as a pass.
        EXPECT_FALSE(doc.records.empty()) << name;
        EXPECT_EQ(problemsText(pcfReader_c::check(doc)), "") << name;
    }
}

// One line of records the check tables break: a flange, a pipe, an elbow
// and the pipe after it.
struct lineRecords_s {
    std::string flangeA = "FLANGE\n    END-POINT 0 -2 0 88.9\n    END-POINT 0 0 0 88.9\n    ITEM-DESCRIPTION FlangeA\n";
    std::string pipe = "PIPE\n    END-POINT 0 0 0 88.9\n    END-POINT 900 0 0 88.9\n";
    // Both ends lie 100 from the corner at (1000, 0, 0): one back along x, where the first pipe
    // ends, and one along z, where the second begins.
    std::string elbow = "ELBOW\n    END-POINT 900 0 0 88.9\n    END-POINT 1000 0 100 88.9\n    CENTRE-POINT 1000 0 0\n";
    std::string pipe2 = "PIPE\n    END-POINT 1000 0 100 88.9\n    END-POINT 1000 0 1000 88.9\n";
};

// Each faulty file, and the problem its check names.
TEST(pcfReader, ChecksFindEachFault) {
    // The binding goes by the order of the fields in lineRecords_s. All four are strings, so
    // reordering them there would still compile and silently swap the records here.
    const auto [flangeA, pipe, elbow, pipe2] = lineRecords_s();
    struct {
        const char* what;
        // Rows join these pieces with +, and a std::string must be among the first two operands,
        // which is why some literals are wrapped in one.
        std::string records;
        const char* problem;  // empty: the file passes
    } cases[] = {
        {"a whole line", flangeA + pipe + elbow + pipe2, ""},
        {"an open pipe end and a flange face stay free", flangeA + pipe, ""},
        {"a flange's weld end is met across the weld's gap",
         flangeA + "WELD\n    END-POINT 0 0 0 88.9\n    END-POINT 3 0 0 88.9\n" +
             "PIPE\n    END-POINT 3 0 0 88.9\n    END-POINT 900 0 0 88.9\n",
         ""},
        {"a weld at a joint is no third end",
         flangeA + pipe + "WELD\n    END-POINT 0 0 0 88.9\n    END-POINT 3 0 0 88.9\n", ""},
        {"a weld across a weld gap joins the ends either side",
         "FLANGE\n    END-POINT 0 0 0 88.9\n    END-POINT 0 -62 0 88.9\n" +
             std::string("WELD\n    END-POINT 0 -62 0 88.9\n    END-POINT 0 -65 0 88.9\n") +
             "PIPE\n    END-POINT 0 -65 0 88.9\n    END-POINT 0 -900 0 88.9\n",
         ""},
        {"a valve with one END-POINT", pipe + "VALVE\n    END-POINT 900 0 0 88.9\n    ITEM-DESCRIPTION V1\n",
         "VALVE (V1) has 1 END-POINT line(s), not 2"},
        {"a reducer with one END-POINT", pipe + "REDUCER-CONCENTRIC\n    END-POINT 900 0 0 88.9\n",
         "REDUCER-CONCENTRIC has 1 END-POINT line(s), not 2"},
        {"an elbow away from its pipes",
         pipe + "ELBOW\n    END-POINT 1900 0 0 88.9\n    END-POINT 2000 0 100 88.9\n    CENTRE-POINT 2000 0 0\n",
         "ELBOW: end (1900.0000, 0.0000, 0.0000) meets no other end"},
        {"a flange with both ends free", "FLANGE\n    END-POINT 0 -2 0 88.9\n    END-POINT 0 5 0 88.9\n",
         "FLANGE: end"},
        {"a pipe written twice", flangeA + pipe + pipe, "is written twice"},
        {"two pipes on one stretch meet three ends", flangeA + pipe + pipe, "meets 2 other ends"},
        {"a tee's branch end meets its pipe",
         "TEE\n    END-POINT 0 0 0 88.9\n    END-POINT 200 0 0 88.9\n    BRANCH1-POINT 100 0 100 88.9\n"
         "    CENTRE-POINT 100 0 0\n" +
             std::string("PIPE\n    END-POINT 100 0 100 88.9\n    END-POINT 100 0 500 88.9\n") +
             "PIPE\n    END-POINT 200 0 0 88.9\n    END-POINT 500 0 0 88.9\n" +
             "PIPE\n    END-POINT -300 0 0 88.9\n    END-POINT 0 0 0 88.9\n",
         ""},
        {"a tee whose branch meets nothing",
         "TEE\n    END-POINT 0 0 0 88.9\n    END-POINT 200 0 0 88.9\n    BRANCH1-POINT 100 0 100 88.9\n" +
             std::string("PIPE\n    END-POINT 200 0 0 88.9\n    END-POINT 500 0 0 88.9\n") +
             "PIPE\n    END-POINT -300 0 0 88.9\n    END-POINT 0 0 0 88.9\n",
         "TEE: end (100.0000, 0.0000, 100.0000) meets no other end"},
    };
    for (const auto& c : cases) {
        const std::string problems = problemsText(pcfReader_c::check(pcfReader_c::read(pcf(c.records))));
        // A passing row must give no problem at all, while a faulty row needs only its own text
        // somewhere in the list. One fault may raise several: the pipe written twice is both a
        // duplicate and a joint of three ends, and has a row for each.
        if (!*c.problem) EXPECT_EQ(problems, "") << c.what;
        else EXPECT_NE(problems.find(c.problem), std::string::npos) << c.what << "\n" << problems;
    }
}

// What a fabricator would cut or weld wrong from a file whose every end
// meets: each fault, and the problem its check names.
TEST(pcfReader, ChecksFindWrongGeometryAndQuantities) {
    const std::string flangeA =
        "FLANGE\n    END-POINT 0 -2 0 88.9\n    END-POINT 0 0 0 88.9\n    ITEM-DESCRIPTION FlangeA\n";
    const std::string pipe = "PIPE\n    END-POINT 0 0 0 88.9\n    END-POINT 900 0 0 88.9\n";
    const std::string pipe2 = "PIPE\n    END-POINT 1000 0 100 88.9\n    END-POINT 1000 0 1000 88.9\n";
    // The entry that the ITEM-CODE EL-3 of the first row needs; without it that row would be
    // reported as a code with no material.
    const std::string materials = "\nMATERIALS\nITEM-CODE EL-3\n    DESCRIPTION ELBOW\n";
    struct {
        const char* what;
        std::string records;
        const char* problem;  // empty: the file passes
        // In metres, though the file is in millimetres: 0.8 makes the 900 mm pipe too long, while
        // 0.9 lets it pass, so a pipe of exactly the stock length is allowed. Zero, the default,
        // sets no limit.
        double stockLength = 0.0;
    } cases[] = {
        {"an elbow with its corner",
         flangeA + pipe +
             "ELBOW\n    END-POINT 900 0 0 88.9\n    END-POINT 1000 0 100 88.9\n    CENTRE-POINT 1000 0 0\n"
             "    ITEM-CODE EL-3\n" +
             pipe2 + materials,
         ""},
        // Its corner written in another frame: 1 m off.
        {"an elbow's corner away from its ends",
         flangeA + pipe + "ELBOW\n    END-POINT 900 0 0 88.9\n    END-POINT 1000 0 100 88.9\n    CENTRE-POINT 0 0 0\n" +
             pipe2,
         "ELBOW has its ends 900.0000 and 1004.9876 from its CENTRE-POINT"},
        // The leg after a slope 7.4 mm off the bend.
        {"a pipe off an elbow's tangent",
         flangeA + pipe +
             "ELBOW\n    END-POINT 900 0 0 88.9\n    END-POINT 1000 0 100 88.9\n    CENTRE-POINT 1000 0 0\n" +
             "PIPE\n    END-POINT 1000 0 100 88.9\n    END-POINT 1007.4 0 1000 88.9\n",
         "line 17 PIPE leaves line 13 ELBOW off its tangent at (1000.0000, 0.0000, 100.0000)"},
        {"an elbow without its corner",
         flangeA + pipe + "ELBOW\n    END-POINT 900 0 0 88.9\n    END-POINT 1000 0 100 88.9\n" + pipe2,
         "ELBOW has 0 CENTRE-POINT line(s), not 1"},
        {"a sliver of pipe between a flange and its run",
         flangeA + "PIPE\n    END-POINT 0 0 0 88.9\n    END-POINT 0.001 0 0 88.9\n" +
             "PIPE\n    END-POINT 0.001 0 0 88.9\n    END-POINT 900 0 0 88.9\n",
         "line 10 PIPE is 0.0010 long, shorter than any pipe"},
        {"a pipe longer than its stock length", flangeA + pipe,
         "line 10 PIPE is 900.0000 long, longer than the stock length", 0.8},
        {"a pipe within its stock length", flangeA + pipe, "", 0.9},
        {"an item code without its material",
         flangeA + pipe +
             "VALVE\n    END-POINT 900 0 0 88.9\n"
             "    END-POINT 1000 0 0 88.9\n    ITEM-CODE GATE-3\n",
         "VALVE: item code GATE-3 has no MATERIALS entry"},
        {"welds, supports and the plain pipe code have no material",
         flangeA + "PIPE\n    END-POINT 0 0 0 88.9\n    END-POINT 900 0 0 88.9\n    ITEM-CODE PIPE\n" +
             "WELD\n    END-POINT 0 0 0 88.9\n    END-POINT 3 0 0 88.9\n    ITEM-CODE WELD\n" +
             "SUPPORT\n    CO-ORDS 500 0 0 88.9\n    ITEM-CODE HGR-1\n",
         ""},
        {"the pipe after a reducer's small end at the large size",
         flangeA + pipe + "REDUCER-ECCENTRIC\n    END-POINT 900 0 0 88.9\n    END-POINT 989 0 0 60.3\n" +
             "PIPE\n    END-POINT 989 0 0 88.9\n    END-POINT 1500 0 0 88.9\n",
         "line 16 PIPE: end (989.0000, 0.0000, 0.0000) of bore 88.9000 meets line 13 REDUCER-ECCENTRIC of bore "
         "60.3000"},
    };
    // The distances in the expected texts follow from the points. With the corner written at the
    // origin, the elbow's ends are 900 away and the square root of 1000² + 100², which is
    // 1004.9876, where a true corner is equally far from both.
    for (const auto& c : cases) {
        // Made anew for each row, so that a stock length set by one does not carry over to the
        // next.
        pcfCheckOptions_s options;
        options.stockLength = c.stockLength;
        const std::string problems = problemsText(pcfReader_c::check(pcfReader_c::read(pcf(c.records)), options));
        if (!*c.problem) EXPECT_EQ(problems, "") << c.what;
        else EXPECT_NE(problems.find(c.problem), std::string::npos) << c.what << "\n" << problems;
    }
}

// A pipe end meets nothing only where the route has an open end: a file
// with a record left out has free pipe ends where the route runs on.
TEST(pcfReader, APipeEndIsFreeOnlyAtAnOpenEndOfTheRoute) {
    const auto [flangeA, pipe, elbow, pipe2] = lineRecords_s();
    // Spans 900 to 1100 on x, so leaving it out frees the end of the pipe before it and the start
    // of the pipe after it.
    const std::string valve = "VALVE\n    END-POINT 900 0 0 88.9\n    END-POINT 1100 0 0 88.9\n";
    const std::string pipe3 = "PIPE\n    END-POINT 1100 0 0 88.9\n    END-POINT 2000 0 0 88.9\n";
    // The route's open ends, in metres.
    const std::vector<pcfCheckOptions_s::point_s> afterTheBend = {{1.0, 0.0, 1.0}};
    // This is (2000, 0, 0) in the file, the far end of pipe3. The check converts metres to the
    // file's unit before it compares.
    const std::vector<pcfCheckOptions_s::point_s> afterTheValve = {{2.0, 0.0, 0.0}};
    struct {
        const char* what;
        std::string records;
        // An empty list says that the route is closed at both ends, not that its ends are unknown.
        std::vector<pcfCheckOptions_s::point_s> openEnds;
        const char* problem;  // empty: the file passes
    } cases[] = {
        {"a whole line to its open end", flangeA + pipe + elbow + pipe2, afterTheBend, ""},
        {"an ELBOW record left out", flangeA + pipe + pipe2, afterTheBend,
         "line 10 PIPE: end (900.0000, 0.0000, 0.0000) meets no other end and the route has no open end there"},
        {"a whole line through a valve", flangeA + pipe + valve + pipe3, afterTheValve, ""},
        {"a VALVE record left out", flangeA + pipe + pipe3, afterTheValve,
         "line 10 PIPE: end (900.0000, 0.0000, 0.0000) meets no other end and the route has no open end there"},
        {"a route closed at both ends leaves no pipe end free",
         flangeA + pipe,
         {},
         "line 10 PIPE: end (900.0000, 0.0000, 0.0000) meets no other end"},
    };
    for (const auto& c : cases) {
        pcfCheckOptions_s options;
        // Without this flag a free pipe end is accepted, as in the row "an open pipe end and a
        // flange face stay free" of ChecksFindEachFault. With it, each free pipe end must lie at
        // one of the given points.
        options.openEndsKnown = true;
        options.openEnds = c.openEnds;
        const std::string problems = problemsText(pcfReader_c::check(pcfReader_c::read(pcf(c.records)), options));
        // Leaving out the elbow or the valve frees two pipe ends, at neither of which the route is
        // open; the row names just the first of them.
        if (!*c.problem) EXPECT_EQ(problems, "") << c.what;
        else EXPECT_NE(problems.find(c.problem), std::string::npos) << c.what << "\n" << problems;
    }
    // In inches the open end is found in the file's unit.
    pcfCheckOptions_s options;
    options.openEndsKnown = true;
    // Ten inches in metres, which must match the x of 10 in the file below.
    options.openEnds = {{0.0254 * 10, 0.0, 0.0}};
    std::string inches = pcf("PIPE\n    END-POINT 0 0 0 3\n    END-POINT 10 0 0 3\n");
    // 16 is the length of "UNITS-CO-ORDS MM", so exactly that text is replaced and the line ending
    // after it stays.
    inches.replace(inches.find("UNITS-CO-ORDS MM"), 16, "UNITS-CO-ORDS INCH");
    const std::string problems = problemsText(pcfReader_c::check(pcfReader_c::read(inches), options));
    // The whole text is compared: the end at 0 is the only problem, which proves that the end at
    // 10 was matched to the open end. Had the metres been taken as millimetres, it would have been
    // reported too.
    EXPECT_EQ(problems,
              "line 6 PIPE: end (0.0000, 0.0000, 0.0000) meets no other end and the route has no open end "
              "there\n");
}

// A caller adds its own check to the table; the standard ones still run.
TEST(pcfReader, TheCheckTableTakesMoreChecks) {
    // A copy, so the added entry stays in this test and the standard table is not changed for
    // others.
    std::vector<pcfCheck_s> table = pcfReader_c::checks();
    table.push_back({"item codes", [](const pcfCheckContext_c& c, std::vector<std::string>& problems) {
                         for (const pcfRecord_s& r : c.document().records)
                             if (r.value("ITEM-CODE").empty()) problems.push_back(c.describe(r) + " has no ITEM-CODE");
                     }});
    const pcfDocument_s doc =
        pcfReader_c::read(pcf("PIPE\n    END-POINT 0 0 0 88.9\n    END-POINT 900 0 0 88.9\n"
                              "VALVE\n    END-POINT 900 0 0 88.9\n    ITEM-CODE GATE-3\n"));
    // This form takes the rules per record kind and the table explicitly; the standard rules are
    // passed on as they are, so only the table differs from a plain check.
    const std::string problems = problemsText(pcfReader_c::check(doc, pcfReader_c::kindRules(), table));
    EXPECT_NE(problems.find("line 6 PIPE has no ITEM-CODE"), std::string::npos) << problems;
    // The valve has an ITEM-CODE and is no concern of the added check, so this problem can come
    // only from the standard ones.
    EXPECT_NE(problems.find("VALVE has 1 END-POINT"), std::string::npos) << problems;
}
