// The files a fabricator cuts and welds from, read back: every piping
// component file and electrical list the examples write holds together.
#include "e2e/outputChecks.h"
#include "routing/pcfReader.h"
#include "support/runExample.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

std::vector<std::string> pcfFaults(const std::string& text, double stockLength) {
    pcfCheckOptions_s options;
    options.stockLength = stockLength;
    return pcfReader_c::check(pcfReader_c::read(text), options);
}

std::vector<std::string> segmentListFaults(const std::string& text) {
    std::vector<std::string> faults;
    std::set<std::string> ids;
    for (size_t at = text.find("<segment id=\""); at != std::string::npos; at = text.find("<segment id=\"", at + 1)) {
        const size_t from = at + 13;
        const std::string id = text.substr(from, text.find('"', from) - from);
        if (!ids.insert(id).second) faults.push_back("segment " + id + " is listed twice");
    }
    return faults;
}

namespace {
// The stock length of the library's pipes (20 ft), which a script's route
// cuts its pipes at when it turns stock lengths on.
constexpr double kLibraryStockLength = 6.096;

bool turnsStockLengthsOn(const fs::path& script) {
    std::istringstream in(readWholeFile(script));
    for (std::string l; std::getline(in, l);)
        if (l.rfind("pref bool 1243 on", 0) == 0 || l.rfind("pref bool 1243 1", 0) == 0) return true;
    return false;
}
}  // namespace

void expectSoundOutputs(const fs::path& folder, const fs::path& script) {
    const double stockLength = turnsStockLengthsOn(script) ? kLibraryStockLength : 0.0;
    for (const auto& f : fs::recursive_directory_iterator(folder)) {
        if (!f.is_regular_file()) continue;
        const std::string ext = f.path().extension().string();
        if (ext == ".pcf") {
            for (const std::string& fault : pcfFaults(readWholeFile(f.path()), stockLength))
                ADD_FAILURE() << f.path().string() << ": " << fault;
        } else if (ext == ".xml") {
            const std::string name = f.path().filename().string();
            const bool segments = name.size() >= 15 && name.compare(name.size() - 15, 15, "segmentList.xml") == 0;
            const bool list = segments || name.find("List.xml") != std::string::npos;
            if (!list) continue;
            const std::string lint = "xmllint --noout --schema '" + std::string(QML_SOURCE_DIR) +
                                     "/platform/routing/electricalLists.xsd' '" + f.path().string() +
                                     "' >/dev/null 2>&1";
            EXPECT_EQ(std::system(lint.c_str()), 0) << "xmllint refuses " << f.path().string();
            if (segments)
                for (const std::string& fault : segmentListFaults(readWholeFile(f.path())))
                    ADD_FAILURE() << f.path().string() << ": " << fault;
        }
    }
}

namespace {

// A segment id listed twice is named.
TEST(segmentListReadBack, NamesASegmentListedTwice) {
    EXPECT_EQ(segmentListFaults("<segment id=\"3\" /><segment id=\"4\" /><segment id=\"4\" />"),
              std::vector<std::string>{"segment 4 is listed twice"});
}

// A route copy placed 1 m off the plant's origin: its file has every point
// in the plant's frame, the elbows' corners as well as their ends.
TEST(pcfReadBack, ARoutePlacedAwayFromTheOriginWritesItsCornersWhereItsEndsAre) {
    const fs::path out = fs::temp_directory_path() / ("qmlpcfaway-" + std::to_string(getpid()));
    fs::remove_all(out);
    hostRun_s r = runExample("reuse-route", "reuse-pipe.script", out);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string text =
        readWholeFile(out / "reuse-pipe" / "examples" / "reuse-route" / "PipeRun-A" / "PipeRun-A.pcf");
    EXPECT_EQ(text, readWholeFile(fs::path(QML_SOURCE_DIR) / "tests" / "e2e" / "golden" / "reuse-route-away.pcf"));
    EXPECT_EQ(pcfFaults(text), std::vector<std::string>{});
    if (!std::getenv("QML_KEEP_TEST_ROOT")) fs::remove_all(out);
}

}  // namespace
