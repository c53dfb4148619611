// The harness example run by the headless host as a user runs it: the lists
// it writes validate against the schema, their lengths are the route's, and
// the flattened route carries a length note with its 3D length on every
// segment.
#include "routing/segmentDataStream.h"
#include "support/runExample.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The file under the output folder, found by name wherever the run put it.
fs::path find(const fs::path& root, const std::string& name) {
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().filename() == name) return e.path();
    return {};
}
}  // namespace

TEST(harnessExample, ListsValidateAndEverySegmentHasItsLengthNote) {
    const fs::path out = fs::temp_directory_path() / ("qmlharness-" + std::to_string(::getpid()));
    fs::remove_all(out);
    const hostRun_s run = runExample("harness", "harness.script", out);
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    const std::string text = run.out;
    // The rebuild gives the harness's segments one multi-body part made
    // from the part template, without a message.
    EXPECT_EQ(text.find("message box"), std::string::npos) << text;
    EXPECT_NE(text.find("component added Cable^Harness1-1"), std::string::npos) << text;
    EXPECT_EQ(text.find("component added Cable^Harness1-2"), std::string::npos) << text;
    const std::string xsd = std::string(QML_SOURCE_DIR) + "/platform/routing/electricalLists.xsd";
    for (const char* name : {"harness plant-fromToList.xml", "harness plant-segmentList.xml"}) {
        fs::path f = find(out, name);
        ASSERT_FALSE(f.empty()) << name << " not written\n" << text;
        const std::string lint = "xmllint --noout --schema '" + xsd + "' '" + f.string() + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(lint.c_str()), 0) << f;
    }
    // Segment lengths: 200, 300 and 250 mm; each segment's note shows its own.
    segmentDataStream_c segments;
    ASSERT_EQ(segments.Read(readAll(find(out, "harness plant-segmentList.xml"))), 1);
    ASSERT_EQ(segments.segments().size(), 3u);
    const double lengths[] = {0.2, 0.3, 0.25};
    for (size_t i = 0; i < 3; ++i) {
        const auto& s = segments.segments()[i];
        EXPECT_NEAR(s.length, lengths[i], 1e-9);
        const std::string head = "note added Route Segment-" + std::to_string(s.id) + ":";
        size_t at = text.find(head);
        ASSERT_NE(at, std::string::npos) << head;
        EXPECT_NEAR(std::stod(text.substr(at + head.size())), lengths[i], 1e-9) << head;
    }
    fs::remove_all(out);
    for (const char* l : {".log.stdout", ".log.stderr"}) fs::remove(out.string() + l);
}
