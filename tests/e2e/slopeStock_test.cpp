// A sloped run bought in stock lengths, as a fabricator gets it: the piping
// component file of a falling run longer than a stock length, filed in a
// spool, held against a golden file and read back piece by piece.
#include "e2e/outputChecks.h"
#include "routing/pcfReader.h"
#include "support/runExample.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The library's pipe is bought 20 ft long; the file is in millimetres.
constexpr double kStockLength = 6.096;
constexpr double kStockLengthMm = kStockLength * 1000.0;
// Ends within the rounding of the four decimals the file writes.
constexpr double kWrittenMm = 0.001;

const char* const kScript = "a-sloped-run-longer-than-its-stock-length-is-cut-at-couplings";

struct end_s {
    double x, y, z;
};

end_s endOf(const pcfPoint_s& p) {
    return {p.x, p.y, p.z};
}

double distance(const end_s& a, const end_s& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// A two-port record of the run: its ends, the higher one first.
struct piece_s {
    std::string keyword;
    int line;
    end_s high, low;
    double length() const { return distance(high, low); }
    // Level run and fall per unit of it (the file's Z is up).
    double level() const { return std::hypot(high.x - low.x, high.y - low.y); }
    double fall() const { return level() > 0 ? (high.z - low.z) / level() : 0.0; }
};

class slopeStock : public ::testing::Test {
protected:
    void SetUp() override {
        m_out = fs::temp_directory_path() / ("qmlslopestock-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_out);
    }
    void TearDown() override {
        if (!std::getenv("QML_KEEP_TEST_ROOT")) fs::remove_all(m_out);
    }
    hostRun_s runScript() {
        const fs::path script =
            fs::path(QML_SOURCE_DIR) / "tests" / "e2e" / "regressions" / (std::string(kScript) + ".script");
        return runRoutehost({script.string(), "--root", QML_SOURCE_DIR, "--out", m_out.string()},
                            m_out.string() + ".log");
    }
    std::string written(const std::string& folder) {
        return readWholeFile(m_out / kScript / "examples" / "drain-slope" / "plant" / folder / "Route1.pcf");
    }
    fs::path m_out;
};

// The pieces of the falling run: the pipes and couplings whose ends are not
// level, in order down the run.
std::vector<piece_s> fallingPieces(const pcfDocument_s& doc) {
    std::vector<piece_s> pieces;
    for (const pcfRecord_s& r : doc.records) {
        if (r.keyword != "PIPE" && r.keyword != "COUPLING") continue;
        const std::vector<const pcfPoint_s*> ends = r.pointsOf("END-POINT");
        if (ends.size() != 2) continue;
        end_s a = endOf(*ends[0]), b = endOf(*ends[1]);
        if (std::fabs(a.z - b.z) < kWrittenMm) continue;
        if (a.z < b.z) std::swap(a, b);
        pieces.push_back({r.keyword, r.line, a, b});
    }
    std::sort(pieces.begin(), pieces.end(), [](const piece_s& p, const piece_s& q) { return p.high.z > q.high.z; });
    return pieces;
}

// The run falls 1 in 100 from the flange's weld end to its free end,
// 14.4 m away: past two stock lengths. The file has the run as pipes no
// longer than a stock length with a coupling at each break of its long
// line; every piece falls 1 in 100 and each starts where the one above it
// ends, so the pieces add up to the run; the spool is named once, and the
// file is the golden one byte for byte. Saved, closed, opened and rebuilt,
// the route writes the same file.
TEST_F(slopeStock, ASlopedRunLongerThanItsStockLengthIsCutAtCouplings) {
    hostRun_s r = runScript();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string sloped = written("sloped");
    EXPECT_EQ(pcfFaults(sloped, kStockLength), std::vector<std::string>{});
    const pcfDocument_s doc = pcfReader_c::read(sloped);
    const std::vector<piece_s> run = fallingPieces(doc);
    int pipes = 0, couplings = 0;
    for (const piece_s& p : run) (p.keyword == "PIPE" ? pipes : couplings) += 1;
    EXPECT_EQ(couplings, 2);
    EXPECT_EQ(pipes, couplings + 2);  // the short piece of the stub's line, then the long line's pieces
    ASSERT_FALSE(run.empty());
    double sum = 0.0;
    for (size_t i = 0; i < run.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(run[i].line));
        // To the rounding of the written ends.
        EXPECT_NEAR(run[i].fall(), 0.01, 2 * kWrittenMm / run[i].level());
        EXPECT_LE(run[i].length(), kStockLengthMm + kWrittenMm);
        if (i > 0) {
            EXPECT_LT(distance(run[i - 1].low, run[i].high), kWrittenMm);
            // A coupling sits between two pipes.
            if (run[i].keyword == "COUPLING") { EXPECT_EQ(run[i - 1].keyword, "PIPE"); }
        }
        sum += run[i].length();
    }
    EXPECT_NEAR(sum, distance(run.front().high, run.back().low), 4 * kWrittenMm * static_cast<double>(run.size()));
    // The pipes of the run are filed in the run's spool: the file names it
    // once, after the spool's first record.
    size_t named = 0;
    for (size_t at = sloped.find("SPOOL-IDENTIFIER DR-1"); at != std::string::npos;
         at = sloped.find("SPOOL-IDENTIFIER DR-1", at + 1))
        ++named;
    EXPECT_EQ(named, 1u);
    const fs::path golden = fs::path(QML_SOURCE_DIR) / "tests" / "e2e" / "golden" / "sloped-stock-lengths.pcf";
    EXPECT_EQ(sloped, readWholeFile(golden));
    // Saved, closed, opened and rebuilt: the same file.
    EXPECT_EQ(written("reopened"), sloped);
}

}  // namespace
