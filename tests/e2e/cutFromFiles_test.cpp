// What a fabricator cuts from agrees with itself: the figures a written file
// states are the ones its own rows or records describe.
#include "support/runExample.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct bendRow_s {
    double x, y, z, r;
};

// The length of tube a bend table's rows describe: the legs between the
// corner points, less at each bend what the arc saves on its two tangents.
double lengthOfRows(const std::vector<bendRow_s>& rows) {
    double length = 0.0;
    for (size_t i = 1; i < rows.size(); ++i)
        length += std::hypot(rows[i].x - rows[i - 1].x, rows[i].y - rows[i - 1].y, rows[i].z - rows[i - 1].z);
    for (size_t i = 1; i + 1 < rows.size(); ++i) {
        const double ax = rows[i].x - rows[i - 1].x, ay = rows[i].y - rows[i - 1].y, az = rows[i].z - rows[i - 1].z;
        const double bx = rows[i + 1].x - rows[i].x, by = rows[i + 1].y - rows[i].y, bz = rows[i + 1].z - rows[i].z;
        const double la = std::hypot(ax, ay, az), lb = std::hypot(bx, by, bz);
        if (la <= 0.0 || lb <= 0.0 || rows[i].r <= 0.0) continue;
        const double turn = std::acos(std::clamp((ax * bx + ay * by + az * bz) / (la * lb), -1.0, 1.0));
        length -= 2.0 * rows[i].r * std::tan(turn / 2.0) - rows[i].r * turn;
    }
    return length;
}

// A tube cut to its bend table's "Tube length" is the tube its rows bend:
// the length is the tube's own (from connector port to connector port),
// not the route's between the connectors' route points.
TEST(bendTableFigures, TheTubeLengthIsTheLengthTheRowsDescribe) {
    const fs::path out = fs::temp_directory_path() / ("qmlbendlength-" + std::to_string(getpid()));
    fs::remove_all(out);
    hostRun_s r = runExample("tube-bend-tables", "bend-tables.script", out);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string text =
        readWholeFile(out / "bend-tables" / "examples" / "tube-bend-tables" / "plant" / "tubes" / "12x15-Route1-.txt");
    std::istringstream in(text);
    std::string header;
    ASSERT_TRUE(std::getline(in, header)) << text;
    const size_t at = header.find("Tube length: ");
    ASSERT_NE(at, std::string::npos) << header;
    const double stated = std::strtod(header.c_str() + at + 13, nullptr);
    std::vector<bendRow_s> rows;
    for (bendRow_s row; in >> row.x >> row.y >> row.z >> row.r;) rows.push_back(row);
    ASSERT_GE(rows.size(), 3u) << text;
    // The rows are written to a tenth of a millimetre.
    EXPECT_NEAR(stated, lengthOfRows(rows), 2e-4) << text;
    if (!std::getenv("QML_KEEP_TEST_ROOT")) fs::remove_all(out);
}

}  // namespace

namespace {

// An eccentric reducer on an NPS 3 line to a free end: its record has both
// its ends, each with its own bore, and the pipe after its small end is an
// NPS 2 pipe in part, bore, item code and weight.
TEST(reducerFile, AReducerHasBothItsEndsAndTheRunAfterItIsSmall) {
    const fs::path out = fs::temp_directory_path() / ("qmlreducerpcf-" + std::to_string(getpid()));
    fs::remove_all(out);
    hostRun_s r = runExample("insulated-line-pcf", "insulated-line.script", out);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string text =
        readWholeFile(out / "insulated-line" / "examples" / "insulated-line-pcf" / "plant" / "Route1.pcf");
    EXPECT_EQ(text, readWholeFile(fs::path(QML_SOURCE_DIR) / "tests" / "e2e" / "golden" / "insulated-line.pcf"));
    if (!std::getenv("QML_KEEP_TEST_ROOT")) fs::remove_all(out);
}

}  // namespace

namespace {

// The lines of a piping component file below its header (the references
// name the file).
std::string recordsOf(const std::string& text) {
    const size_t at = text.find("PIPELINE-REFERENCE");
    return at == std::string::npos ? text : text.substr(text.find('\n', at) + 1);
}

// A plant with a penetrating pipe, saved and opened again: the piping
// component file written before any rebuild is the saved route's, the pipe
// cut where it meets the header, as written before the save.
TEST(penetrationFile, WrittenAfterReopenBeforeARebuildItIsTheSavedRoutes) {
    const fs::path out = fs::temp_directory_path() / ("qmlpenetration-" + std::to_string(getpid()));
    fs::remove_all(out);
    fs::create_directories(out);
    const fs::path script = out / "reopened.script";
    std::ofstream(script, std::ios::binary) << R"(pref bool 752 on
start
open C:\examples\pipe-penetration\plant\header.qmlasm
edit-route Header1
rebuild
edit-route Header1
route-op penetrate 0.6 0 0
expect-log penetrate pipe answered 0
pcf C:\Outputs\before.pcf
expect-log pcf status 0
save
close
open C:\examples\pipe-penetration\plant\header.qmlasm
edit-route Header1
pcf C:\examples\pipe-penetration\plant\after.pcf
expect-log pcf status 0
quit
)";
    hostRun_s r = runRoutehost({script.string(), "--root", QML_SOURCE_DIR, "--out", (out / "run").string(), "--check"},
                               out / "run");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string before = readWholeFile(out / "run" / "reopened" / "Outputs" / "Header1.pcf");
    const std::string after =
        readWholeFile(out / "run" / "reopened" / "examples" / "pipe-penetration" / "plant" / "Header1.pcf");
    ASSERT_NE(before.find("TEE-SET-ON"), std::string::npos) << before;
    EXPECT_EQ(recordsOf(after), recordsOf(before));
    if (!std::getenv("QML_KEEP_TEST_ROOT")) fs::remove_all(out);
}

}  // namespace
