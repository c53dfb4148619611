// The scratch folder and routehost runs the end-to-end tests share, and
// the small readers of a run's log they all use.
#pragma once

#include "support/runExample.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

using runResult_s = hostRun_s;

inline std::string readAll(const fs::path& p) {
    return readWholeFile(p);
}

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream s(text);
    for (std::string l; std::getline(s, l);) lines.push_back(l);
    return lines;
}

inline bool hasLine(const std::string& text, const std::string& line) {
    auto lines = linesOf(text);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A parameterised case's name as gtest wants it: its words run together,
// each capitalised ("a valve that fits" -> "AValveThatFits").
template <class Case> std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string n;
    bool up = true;
    for (const char* p = info.param.name; *p; ++p) {
        if (*p == ' ' || *p == '\'') {
            up = true;
            continue;
        }
        n += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
        up = false;
    }
    return n;
}

// A scratch folder per test, m_tmp, removed at the test's end unless
// QML_KEEP_TEST_ROOT is set. `base_t` is ::testing::Test or a
// ::testing::TestWithParam.
template <class base_t> class e2eScratch_t : public base_t {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "qmle2e-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        m_tmp = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        if (!std::getenv("QML_KEEP_TEST_ROOT")) fs::remove_all(m_tmp, ec);
    }

    fs::path m_tmp;
};

class e2eTest : public e2eScratch_t<::testing::Test> {
protected:
    // Runs routehost with the arguments; its logs go under the test's
    // temporary folder.
    runResult_s run(const std::vector<std::string>& args, int seconds = 120) {
        static int n = 0;
        return runRoutehost(args, m_tmp / ("run" + std::to_string(n++)), seconds);
    }

    // Writes a file under the temporary root; `rel` uses "/".
    fs::path write(const std::string& rel, const std::string& bytes) {
        fs::path p = m_tmp / "root" / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    // Runs the script in check mode: the model's invariants hold after
    // each of its steps. `check` false only for a script with a known breach.
    runResult_s runScript(const std::string& script, bool check = true) {
        fs::path s = write("script.script", script);
        std::vector<std::string> args = {s.string(), "--root", (m_tmp / "root").string(), "--out",
                                         (m_tmp / "out").string()};
        if (check) args.push_back("--check");
        return run(args);
    }
};

// The last n lines, for a failure's message.
inline std::string lastLines(const std::vector<std::string>& lines, size_t n) {
    std::string s;
    for (size_t i = lines.size() > n ? lines.size() - n : 0; i < lines.size(); ++i) s += lines[i] + "\n";
    return s;
}
inline std::string lastLines(const std::string& text, size_t n) {
    return lastLines(linesOf(text), n);
}

// Each line appears in the output after the one before it.
inline void expectInOrder(const std::string& out, std::initializer_list<const char*> lines) {
    size_t from = 0;
    for (const char* line : lines) {
        const size_t at = out.find(line, from);
        ASSERT_NE(at, std::string::npos) << "missing in order: " << line << lastLines(out, 40);
        from = at;
    }
}

// Every file below dir (relative path with "/") with its bytes.
inline std::map<std::string, std::string> treeOf(const fs::path& dir) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) files[fs::relative(e.path(), dir).generic_string()] = readAll(e.path());
    return files;
}

// How many lines of the text are `line`; how many start with `prefix`.
inline int countLines(const std::string& text, const std::string& line) {
    auto lines = linesOf(text);
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}
inline int countPrefixed(const std::string& text, const std::string& prefix) {
    int n = 0;
    for (const std::string& l : linesOf(text))
        if (l.rfind(prefix, 0) == 0) ++n;
    return n;
}

// Runs a script against the repository's examples and library; its files
// land in <tmp>/<name>/. Answers the run with the folder.
struct plantRun_s {
    runResult_s r;
    fs::path out;
};

// The flange pair with its route auto-routed from FlangeA to FlangeB.
inline const std::string kFlangePairAutoRouted = R"(pref bool 752 on
start
open C:\examples\flange-auto-route\plant\flange pair.qmlasm
start-route FlangeA 0.1 0.0762 C:\library\routeAssembly.asmdot
add-cpoints FlangeB
page 7263 pick FlangeA FlangeB
invoke OnAutoRoute
key enter
)";

class plantRunTest : public e2eTest {
protected:
    plantRun_s runPlant(const std::string& name, const std::string& script, bool check = true) {
        fs::path s = write(name + ".script", script);
        plantRun_s p;
        std::vector<std::string> args = {s.string(), "--root", QML_SOURCE_DIR, "--out", (m_tmp / name).string()};
        if (check) args.push_back("--check");
        p.r = run(args);
        // The run's files go to a folder named after its script.
        p.out = m_tmp / name / name;
        return p;
    }
    int countLines(const std::string& out, const std::string& prefix) {
        int n = 0;
        for (const std::string& l : linesOf(out)) n += l.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
        return n;
    }
};
