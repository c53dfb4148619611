// The file map at the head of routedoc/uiRouteFab.h names every source file
// that defines an operation of the route document, and only those: a reader
// follows it to find where an operation lives.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {
namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Source files (relative to the source root) holding a definition of a
// member of uiRouteFab_c: a line that starts a declaration and names
// uiRouteFab_c::member( outside a comment.
std::set<std::string> filesDefiningMembers(const fs::path& root) {
    static const std::regex definition(R"(^[A-Za-z_][^;/]*\buiRouteFab_c::~?[A-Za-z_]\w*\()");
    std::set<std::string> found;
    for (const char* folder :
         {"routedoc", "routeservices", "rebuild", "autoroute", "editing", "electrical", "fabrication", "commandmap"}) {
        if (!fs::exists(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
            std::istringstream lines(readFile(entry.path()));
            for (std::string line; std::getline(lines, line);)
                if (std::regex_search(line, definition)) {
                    found.insert(fs::relative(entry.path(), root).generic_string());
                    break;
                }
        }
    }
    return found;
}

// The files the map names: the comment lines "//   folder/file.cpp   what"
// after "Where the operations of the route document are defined".
std::set<std::string> filesInMap(const std::string& header) {
    std::set<std::string> named;
    size_t at = header.find("// Where the operations of the route document are defined");
    if (at == std::string::npos) return named;
    static const std::regex entry(R"(^//\s+([A-Za-z]+/[A-Za-z0-9_/]+\.cpp)\s)");
    std::istringstream lines(header.substr(at));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("//", 0) != 0) break;
        std::smatch m;
        if (std::regex_search(line, m, entry)) named.insert(m[1]);
    }
    return named;
}

TEST(routeDocumentFileMap, NamesEveryFileThatDefinesAMemberAndNoOther) {
    const fs::path root = QML_SOURCE_DIR;
    const std::set<std::string> defining = filesDefiningMembers(root);
    const std::set<std::string> named = filesInMap(readFile(root / "routedoc" / "uiRouteFab.h"));
    ASSERT_FALSE(defining.empty());
    ASSERT_FALSE(named.empty()) << "no file map at the head of routedoc/uiRouteFab.h";
    for (const std::string& f : defining)
        EXPECT_TRUE(named.count(f)) << f << " defines members of uiRouteFab_c but the file map does not name it";
    for (const std::string& f : named)
        EXPECT_TRUE(defining.count(f)) << "the file map names " << f << ", which defines no member of uiRouteFab_c";
}
}  // namespace
