// Every string id the system shows has its text: a box, prompt or tip that
// reads "#<id>" tells the user nothing. The ids are found in the sources, as
// the argument of each message call and as the named message constants that
// reach those calls through a variable.
#include "resources/stringTable.h"

#include <cctype>
#include <cstring>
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
// The calls that show or load a text by its string id, with the place of
// the id among their arguments. A product function that hands one of its
// own arguments on to one of these is found from the sources and counts as
// one as well.
const std::map<std::string, std::set<size_t>> kMessageCalls = {
    {"ui_MessageBoxId", {0}},
    {"ut_LoadString", {0}},
    {"ut_FormatString1", {0}},
    {"ut_FormatStringN", {0}},
    {"nameOfString", {0}},
    {"setStatusPrompt", {0}},
    {"ui_ToolTipMessageBox", {0}},
    {"showTipMessage", {0}},
    {"ShowTaskPaneTabByTitle", {0}},
    {"mfcutAdvancedMessageBox_c", {1}},
    {"mfcutDontAskAgainVariable_c", {2}},
};

struct source_s {
    std::string path, text;
};

// The code of a source: a comment's words ("the message line (43789)") are
// no call. Literals are kept whole, so "//" in a text stays.
std::string withoutComments(const std::string& t) {
    std::string out;
    out.reserve(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        if (t.compare(i, 2, "//") == 0) {
            while (i < t.size() && t[i] != '\n') ++i;
            if (i < t.size()) out += '\n';
        } else if (t.compare(i, 2, "/*") == 0) {
            const size_t end = t.find("*/", i + 2);
            i = end == std::string::npos ? t.size() : end + 1;
            out += ' ';
        } else if (t[i] == '"' || t[i] == '\'') {
            const char quote = t[i];
            out += t[i];
            for (++i; i < t.size() && t[i] != quote; ++i) {
                if (t[i] == '\\' && i + 1 < t.size()) out += t[i++];
                out += t[i];
            }
            if (i < t.size()) out += t[i];
        } else {
            out += t[i];
        }
    }
    return out;
}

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
            out.push_back({fs::relative(e.path(), QML_SOURCE_DIR).string(), withoutComments(s.str())});
        }
    }
    return out;
}

// The arguments of a call whose "(" is at open, split at the commas of its
// own depth; *close is set to the closing bracket.
std::vector<std::string> arguments(const std::string& text, size_t open, size_t* close = nullptr) {
    std::vector<std::string> out;
    int depth = 0;
    size_t i = open + 1, from = i;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' || c == '[' || c == '{') ++depth;
        else if (c == ')' || c == ']' || c == '}') {
            if (depth == 0) break;
            --depth;
        } else if (c == ',' && depth == 0) {
            out.push_back(text.substr(from, i - from));
            from = i + 1;
        }
    }
    out.push_back(text.substr(from, i - from));
    if (close) *close = i;
    return out;
}

std::string trimmed(const std::string& t) {
    const size_t b = t.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return t.substr(b, t.find_last_not_of(" \t\r\n") - b + 1);
}

bool isIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

struct found_s {
    std::map<int, std::string> ids;  // id -> where it was first seen
    int calls = 0;
};

// Where the body of a definition begins, given the closing bracket of its
// parameters: only qualifiers, then "{"; npos for a call.
size_t bodyOf(const std::string& text, size_t close) {
    size_t i = close + 1;
    for (;;) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        bool word = false;
        for (const char* q : {"const", "override", "noexcept", "final"}) {
            const size_t n = std::strlen(q);
            if (text.compare(i, n, q) == 0 && (i + n >= text.size() || !isIdentChar(text[i + n]))) {
                i += n;
                word = true;
            }
        }
        if (!word) break;
    }
    return i < text.size() && text[i] == '{' ? i : std::string::npos;
}

size_t matchingBrace(const std::string& text, size_t open) {
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        if (text[i] == '{') ++depth;
        else if (text[i] == '}' && --depth == 0) return i;
    }
    return text.size();
}

// The last identifier of a declaration ("int hintId = 0" names hintId).
std::string declaredName(std::string decl) {
    if (const size_t eq = decl.find('='); eq != std::string::npos) decl.resize(eq);
    size_t j = decl.size();
    while (j > 0 && !isIdentChar(decl[j - 1])) --j;
    size_t i = j;
    while (i > 0 && isIdentChar(decl[i - 1])) --i;
    return decl.substr(i, j - i);
}

// Every call of name in text: the position of its "(" (a constructor's
// "name var(" included).
std::vector<size_t> callsOf(const std::string& text, const std::string& name) {
    std::vector<size_t> out;
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        if ((at > 0 && isIdentChar(text[at - 1])) ||
            (at + name.size() < text.size() && isIdentChar(text[at + name.size()])))
            continue;
        size_t open = at + name.size();
        while (open < text.size() && text[open] == ' ') ++open;
        if (open < text.size() && isIdentChar(text[open])) {  // name var(...)
            while (open < text.size() && isIdentChar(text[open])) ++open;
            while (open < text.size() && text[open] == ' ') ++open;
        }
        if (open < text.size() && text[open] == '(') out.push_back(open);
    }
    return out;
}

bool isKeyword(const std::string& w) {
    static const std::set<std::string> k = {"if", "for", "while", "switch", "catch", "return", "sizeof", "defined"};
    return k.count(w) != 0;
}

// Where the returned expression starts when the name at `at` (of `length`
// characters) begins a getter defined in place, "name() const override {
// return EXPR;": npos otherwise.
size_t getterReturn(const std::string& t, size_t at, size_t length) {
    if (at > 0 && isIdentChar(t[at - 1])) return std::string::npos;
    size_t i = at + length;
    auto spaces = [&] {
        while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
    };
    auto take = [&](const char* word) {
        const size_t n = std::strlen(word);
        if (t.compare(i, n, word) != 0 || (i + n < t.size() && isIdentChar(t[i + n]))) return false;
        i += n;
        spaces();
        return true;
    };
    spaces();
    if (i >= t.size() || t[i] != '(') return std::string::npos;
    ++i;
    spaces();
    if (i >= t.size() || t[i] != ')') return std::string::npos;
    ++i;
    spaces();
    for (const char* word : {"const", "override", "final"}) take(word);
    if (i >= t.size() || t[i] != '{') return std::string::npos;
    ++i;
    spaces();
    if (!take("return")) return std::string::npos;
    return t.find(';', i) == std::string::npos ? std::string::npos : i;
}

found_s scan() {
    const std::vector<source_s> sources = productSources();
    // Integer constants by name: "constexpr int kMsgX = 123;" and enum items.
    const std::regex decl(R"((?:^|[\s(,{])([A-Za-z_]\w*)\s*=\s*(\d+)\s*[,;}])");
    std::map<std::string, std::set<int>> constants;
    for (const source_s& s : sources)
        for (std::sregex_iterator it(s.text.begin(), s.text.end(), decl), end; it != end; ++it)
            constants[(*it)[1]].insert(std::stoi((*it)[2]));

    // Functions that hand an argument of their own on to a message call, to
    // a fixed point: they show the ids their callers pass.
    struct definition_s {
        std::string name;
        std::vector<std::string> params;
        std::string body;
    };
    std::vector<definition_s> definitions;
    for (const source_s& s : sources) {
        const std::string& t = s.text;
        for (size_t at = 1; at < t.size(); ++at) {
            if (t[at] != '(' || !isIdentChar(t[at - 1])) continue;
            size_t b = at;
            while (b > 0 && isIdentChar(t[b - 1])) --b;
            const std::string name = t.substr(b, at - b);
            if (isKeyword(name) || std::isdigit(static_cast<unsigned char>(name[0]))) continue;
            size_t close = 0;
            std::vector<std::string> params = arguments(t, at, &close);
            const size_t open = bodyOf(t, close);
            if (open == std::string::npos) continue;
            for (std::string& p : params) p = declaredName(p);
            definitions.push_back({name, std::move(params), t.substr(open, matchingBrace(t, open) - open)});
        }
    }
    std::map<std::string, std::set<size_t>> calls = kMessageCalls;
    for (bool grew = true; grew;) {
        grew = false;
        for (const definition_s& d : definitions)
            for (size_t p = 0; p < d.params.size(); ++p) {
                if (d.params[p].empty() || (calls.count(d.name) && calls[d.name].count(p))) continue;
                bool hands = false;
                for (const auto& [callee, places] : calls)
                    for (size_t c : callsOf(d.body, callee)) {
                        const std::vector<std::string> args = arguments(d.body, c);
                        for (size_t place : places)
                            if (place < args.size() && trimmed(args[place]) == d.params[p]) hands = true;
                    }
                if (hands) {
                    calls[d.name].insert(p);
                    grew = true;
                }
            }
    }

    found_s f;
    // Small numbers in an argument are operands (a kind compared), not ids.
    auto add = [&](int id, const std::string& where) {
        if (id >= 100) f.ids.emplace(id, where);
    };
    // Every literal and every named constant of an expression: a choice
    // between two ids names both. A member read ("it.hintId") and a getter
    // called ("getTitleId()") are kept to be looked up.
    std::set<std::string> fields, getters;
    auto idsOf = [&](const std::string& expr, const std::string& where) {
        for (size_t i = 0; i < expr.size();) {
            if (!isIdentChar(expr[i])) {
                ++i;
                continue;
            }
            size_t j = i;
            // A number runs on through its point ("0.123" is no id).
            const bool number = std::isdigit(static_cast<unsigned char>(expr[i]));
            while (j < expr.size() && (isIdentChar(expr[j]) || (number && expr[j] == '.'))) ++j;
            const std::string token = expr.substr(i, j - i);
            size_t k = j;
            while (k < expr.size() && expr[k] == ' ') ++k;
            const bool member = (i > 0 && expr[i - 1] == '.') || (i > 1 && expr.compare(i - 2, 2, "->") == 0);
            if (std::isdigit(static_cast<unsigned char>(token[0]))) {
                if (token.find_first_not_of("0123456789") == std::string::npos) add(std::stoi(token), where);
            } else if (k < expr.size() && expr[k] == '(') {
                getters.insert(token);
            } else if (member) {
                fields.insert(token);
            } else if (auto c = constants.find(token); c != constants.end()) {
                for (int id : c->second) add(id, where + " " + token);
            }
            i = j;
        }
    };
    for (const source_s& s : sources)
        for (const auto& [name, places] : calls)
            for (size_t open : callsOf(s.text, name)) {
                ++f.calls;
                const std::vector<std::string> args = arguments(s.text, open);
                for (size_t place : places)
                    if (place < args.size()) idsOf(args[place], s.path + " " + name);
            }

    // A getter's answers: "getTitleId() const override { return 24262; }".
    // Read by hand, not by a regular expression per getter: there are
    // hundreds of getters and every source is read for each.
    for (const source_s& s : sources)
        for (const std::string& g : getters)
            for (size_t at = s.text.find(g); at != std::string::npos; at = s.text.find(g, at + 1))
                if (const size_t from = getterReturn(s.text, at, g.size()); from != std::string::npos)
                    idsOf(s.text.substr(from, s.text.find(';', from) - from), s.path + " " + g);

    // Tables whose rows hold ids in a field read for a message call: the
    // field's place in its struct, then that place in every row.
    const std::regex structDecl(R"(struct\s+(\w+)\s*\{)");
    std::map<std::string, std::set<size_t>> idPlaces;  // struct -> places of id fields
    for (const source_s& s : sources)
        for (std::sregex_iterator it(s.text.begin(), s.text.end(), structDecl), end; it != end; ++it) {
            const size_t open = static_cast<size_t>(it->position(0) + it->length(0)) - 1;
            const std::string body = s.text.substr(open + 1, matchingBrace(s.text, open) - open - 1);
            size_t place = 0;
            std::stringstream decls(body);
            for (std::string d; std::getline(decls, d, ';');) {
                if (d.find('(') != std::string::npos || d.find('{') != std::string::npos) continue;
                std::stringstream names(d);
                for (std::string n; std::getline(names, n, ',');) {
                    if (fields.count(declaredName(n))) idPlaces[(*it)[1]].insert(place);
                    ++place;
                }
            }
        }
    const std::regex table(R"((\w+)\s+(\w+)\s*\[\s*\w*\s*\]\s*=\s*\{)");
    for (const source_s& s : sources)
        for (std::sregex_iterator it(s.text.begin(), s.text.end(), table), end; it != end; ++it) {
            const auto places = idPlaces.find((*it)[1]);
            if (places == idPlaces.end()) continue;
            const size_t open = static_cast<size_t>(it->position(0) + it->length(0)) - 1;
            for (const std::string& row : arguments(s.text, open)) {
                const size_t brace = row.find('{');
                if (brace == std::string::npos) continue;
                const std::vector<std::string> cells = arguments(row, brace);
                for (size_t place : places->second)
                    if (place < cells.size()) idsOf(cells[place], s.path + " " + (*it)[2].str());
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
    std::string list;
    for (const std::string& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << missing.size() << " ids without text:" << list;
    // The scan sees the ids that come by every road: a call's own argument,
    // a named constant handed on to it, an argument of a function that
    // hands it on, a field of a table's rows, a getter's answer.
    const struct {
        int id;
        const char* road;
    } roads[] = {
        {59552, "a call\'s argument or a named constant"},
        {58984, "a call\'s argument or a named constant"},
        {58942, "a call\'s argument or a named constant"},
        {59013, "a call\'s argument or a named constant"},
        {12749, "a call\'s argument or a named constant"},
        {58941, "a call\'s argument or a named constant"},
        {12684, "a call\'s argument or a named constant"},
        {12685, "a call\'s argument or a named constant"},
        {12686, "a call\'s argument or a named constant"},
        {12748, "a call\'s argument or a named constant"},
        {19795, "a call\'s argument or a named constant"},
        {19726, "a call\'s argument or a named constant"},
        {48684, "a call\'s argument or a named constant"},
        {17587, "a call\'s argument or a named constant"},
        {24270, "a call\'s argument or a named constant"},
        {29560, "a call\'s argument or a named constant"},
        {21576, "a tip's argument"},
        {25077, "handed on: a library pane's message page"},
        {24725, "handed on: a library pane's tip title"},
        {20583, "a toolbar table's hint field"},
        {10835, "a toolbar table's hint field"},
        {24262, "a getter's answer: a toolbar's parent title"},
    };
    for (const auto& r : roads) {
        EXPECT_EQ(f.ids.count(r.id), 1u) << r.id << " " << r.road;
        EXPECT_NE(ut_LoadString(r.id).GetString()[0], L'#') << r.id << " " << r.road;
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
