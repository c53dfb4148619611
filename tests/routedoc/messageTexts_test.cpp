// Every string id the system shows has its text: a box, prompt or tip that
// reads "#<id>" tells the user nothing. The ids are found in the sources, as
// the argument of each message call and as the named message constants that
// reach those calls through a variable.
#include "resources/stringTable.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Folders of the product (the stand-in host's own ids are its business).
const char* const kProductFolders[] = {"autoroute", "editing",       "electrical", "fabrication", "rebuild",
                                       "routedoc",  "routeservices", "commandmap", "addin",       "pagedata"};
// The calls that show or load a text by its string id; the id is the first
// argument.
const char* const kMessageCalls[] = {"ui_MessageBoxId", "ut_LoadString",   "ut_FormatString1",    "ut_FormatStringN",
                                     "nameOfString",    "setStatusPrompt", "ui_ToolTipMessageBox"};

struct source_s {
    std::string path, text;
};

std::vector<source_s> productSources() {
    std::vector<source_s> out;
    for (const char* folder : kProductFolders) {
        const fs::path root = fs::path(QML_SOURCE_DIR) / folder;
        if (!fs::exists(root)) continue;
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::ostringstream s;
            s << in.rdbuf();
            out.push_back({fs::relative(e.path(), QML_SOURCE_DIR).string(), s.str()});
        }
    }
    return out;
}

// The first argument of a call whose "(" is at open: up to the first comma or
// closing bracket at its own depth.
std::string firstArgument(const std::string& text, size_t open) {
    int depth = 0;
    size_t i = open + 1;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' || c == '[' || c == '{') ++depth;
        else if (c == ')' || c == ']' || c == '}') {
            if (depth == 0) break;
            --depth;
        } else if (c == ',' && depth == 0) break;
    }
    return text.substr(open + 1, i - open - 1);
}

bool isIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

struct found_s {
    std::map<int, std::string> ids;  // id -> where it was first seen
    int calls = 0;
};

found_s scan() {
    const std::vector<source_s> sources = productSources();
    // Integer constants by name: "constexpr int kMsgX = 123;" and enum items.
    const std::regex decl(R"((?:^|[\s(,{])([A-Za-z_]\w*)\s*=\s*(\d+)\s*[,;}])");
    std::map<std::string, std::set<int>> constants;
    for (const source_s& s : sources)
        for (std::sregex_iterator it(s.text.begin(), s.text.end(), decl), end; it != end; ++it)
            constants[(*it)[1]].insert(std::stoi((*it)[2]));
    found_s f;
    // Small numbers in an argument are operands (a kind compared), not ids.
    auto add = [&](int id, const std::string& where) {
        if (id >= 100) f.ids.emplace(id, where);
    };
    for (const source_s& s : sources) {
        for (const char* call : kMessageCalls) {
            const std::string name(call);
            for (size_t at = s.text.find(name); at != std::string::npos; at = s.text.find(name, at + 1)) {
                if (at > 0 && isIdentChar(s.text[at - 1])) continue;
                size_t open = at + name.size();
                while (open < s.text.size() && s.text[open] == ' ') ++open;
                if (open >= s.text.size() || s.text[open] != '(') continue;
                ++f.calls;
                const std::string arg = firstArgument(s.text, open);
                // Every literal and every named constant of the argument: a
                // choice between two ids names both.
                for (size_t i = 0; i < arg.size();) {
                    if (!isIdentChar(arg[i])) {
                        ++i;
                        continue;
                    }
                    size_t j = i;
                    while (j < arg.size() && isIdentChar(arg[j])) ++j;
                    const std::string token = arg.substr(i, j - i);
                    if (std::isdigit(static_cast<unsigned char>(token[0]))) {
                        if (token.find_first_not_of("0123456789") == std::string::npos)
                            add(std::stoi(token), s.path + " " + name);
                    } else if (auto c = constants.find(token); c != constants.end()) {
                        for (int id : c->second) add(id, s.path + " " + token);
                    }
                    i = j;
                }
            }
        }
    }
    // Ids handed on through a variable (a refusal's message, a status's
    // message id) reach the calls from constants named as messages.
    const std::regex messageName(R"(^(k?[Mm]sg|kStr|kText|kAsk|reUseMsg|reUseStr)[A-Z]|Msg$|Prompt$)");
    for (const auto& [name, values] : constants)
        if (std::regex_search(name, messageName))
            for (int id : values) add(id, "constant " + name);
    return f;
}
}  // namespace

TEST(messageTexts, EveryIdTheSystemShowsHasItsText) {
    const found_s f = scan();
    ASSERT_GT(f.calls, 200) << "the scan found the message calls";
    std::vector<std::string> missing;
    for (const auto& [id, where] : f.ids)
        if (!hasString(id)) missing.push_back(std::to_string(id) + " (" + where + ")");
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
    // The scan sees the ids that come by both roads: a call's own argument
    // and a named constant handed on to it.
    for (int id : {59552, 58984, 58942, 59013, 12749, 58941, 12684, 12685, 12686, 12748, 19795, 19726, 48684, 17587,
                   24270, 29560}) {
        EXPECT_EQ(f.ids.count(id), 1u) << id;
        EXPECT_NE(ut_LoadString(id).GetString()[0], L'#') << id;
    }
}

// One text per id in the host's table: a second entry would never be shown.
TEST(messageTexts, EachIdHasOneText) {
    std::ifstream in(fs::path(QML_SOURCE_DIR) / "platform" / "resources" / "messageTexts.cpp");
    std::ostringstream text;
    text << in.rdbuf();
    const std::string table = text.str();
    const std::regex entry(R"(\{(\d+),\s*L")");
    std::set<int> seen;
    int entries = 0;
    for (std::sregex_iterator it(table.begin(), table.end(), entry), end; it != end; ++it, ++entries)
        EXPECT_TRUE(seen.insert(std::stoi((*it)[1])).second) << (*it)[1];
    EXPECT_GT(entries, 300);
}
