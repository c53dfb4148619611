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

std::string pcf(const std::string& records) {
    return kHeader + records;
}

std::string problemsText(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& p : problems) text += p + "\n";
    return text;
}

}  // namespace

TEST(pcfReader, ReadsHeaderRecordsPointsAndMaterials) {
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
    EXPECT_EQ(elbow.line, 6);
    ASSERT_EQ(elbow.pointsOf("END-POINT").size(), 2u);
    EXPECT_DOUBLE_EQ(elbow.pointsOf("END-POINT")[1]->x, 1000.0);
    EXPECT_DOUBLE_EQ(elbow.pointsOf("END-POINT")[1]->z, 100.0);
    EXPECT_TRUE(elbow.pointsOf("END-POINT")[1]->hasBore);
    EXPECT_DOUBLE_EQ(elbow.pointsOf("END-POINT")[1]->bore, 88.9);
    ASSERT_EQ(elbow.pointsOf("CENTRE-POINT").size(), 1u);
    EXPECT_FALSE(elbow.pointsOf("CENTRE-POINT")[0]->hasBore);
    EXPECT_EQ(elbow.value("ITEM-CODE"), "EL90LR-3");
    EXPECT_EQ(elbow.value("ITEM-DESCRIPTION"), "Elbow 1");
    ASSERT_EQ(doc.materials.size(), 1u);
    EXPECT_EQ(doc.materials[0].itemCode, "EL90LR-3");
    ASSERT_EQ(doc.materials[0].attributes.size(), 1u);
    EXPECT_EQ(doc.materials[0].attributes[0].value, "ELBOW, ELBOW 90 LR");
}

TEST(pcfReader, LinesItCannotTakeAreProblems) {
    const pcfDocument_s doc = pcfReader_c::read(pcf("PIPE\n    END-POINT 1 2\n    END-POINT 1 2 nan\n"));
    ASSERT_EQ(doc.readProblems.size(), 2u) << problemsText(doc.readProblems);
    EXPECT_NE(doc.readProblems[0].find("line 7"), std::string::npos);
    EXPECT_FALSE(pcfReader_c::check(doc).empty());
}

// The golden files the writer's tests hold whole lines of: each passes.
TEST(pcfReader, WholeLinesOfTheWritersGoldenFilesPass) {
    for (const char* name : {"flange-elbow-pipe", "spools", "bend", "tee-set-on", "weld-support"}) {
        pcfDocument_s doc;
        ASSERT_TRUE(pcfReader_c::readFile(
            (std::filesystem::path(QML_SOURCE_DIR) / "tests" / "pcf" / "golden" / (std::string(name) + ".pcf"))
                .string(),
            doc))
            << name;
        EXPECT_FALSE(doc.records.empty()) << name;
        EXPECT_EQ(problemsText(pcfReader_c::check(doc)), "") << name;
    }
}

// Each faulty file, and the problem its check names.
TEST(pcfReader, ChecksFindEachFault) {
    const std::string flangeA =
        "FLANGE\n    END-POINT 0 -2 0 88.9\n    END-POINT 0 0 0 88.9\n    ITEM-DESCRIPTION FlangeA\n";
    const std::string pipe = "PIPE\n    END-POINT 0 0 0 88.9\n    END-POINT 900 0 0 88.9\n";
    const std::string elbow =
        "ELBOW\n    END-POINT 900 0 0 88.9\n    END-POINT 1000 0 100 88.9\n    CENTRE-POINT 1000 0 0\n";
    const std::string pipe2 = "PIPE\n    END-POINT 1000 0 100 88.9\n    END-POINT 1000 0 1000 88.9\n";
    struct {
        const char* what;
        std::string records;
        const char* problem;  // empty: the file passes
    } cases[] = {
        {"a whole line", flangeA + pipe + elbow + pipe2, ""},
        {"an open pipe end and a flange face stay free", flangeA + pipe, ""},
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
        if (!*c.problem) EXPECT_EQ(problems, "") << c.what;
        else EXPECT_NE(problems.find(c.problem), std::string::npos) << c.what << "\n" << problems;
    }
}

// A caller adds its own check to the table; the standard ones still run.
TEST(pcfReader, TheCheckTableTakesMoreChecks) {
    std::vector<pcfCheck_s> table = pcfReader_c::checks();
    table.push_back({"item codes", [](const pcfCheckContext_c& c, std::vector<std::string>& problems) {
                         for (const pcfRecord_s& r : c.document().records)
                             if (r.value("ITEM-CODE").empty()) problems.push_back(c.describe(r) + " has no ITEM-CODE");
                     }});
    const pcfDocument_s doc =
        pcfReader_c::read(pcf("PIPE\n    END-POINT 0 0 0 88.9\n    END-POINT 900 0 0 88.9\n"
                              "VALVE\n    END-POINT 900 0 0 88.9\n    ITEM-CODE GATE-3\n"));
    const std::string problems = problemsText(pcfReader_c::check(doc, pcfReader_c::kindRules(), table));
    EXPECT_NE(problems.find("line 6 PIPE has no ITEM-CODE"), std::string::npos) << problems;
    EXPECT_NE(problems.find("VALVE has 1 END-POINT"), std::string::npos) << problems;
}
