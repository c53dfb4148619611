// Sequences of route steps played on the examples' plants under the host's
// checks. Each step is made from the model as the step before left it: its
// components, its route lines and points, the library parts of the route's
// kind and a table of awkward numbers. A step the host refuses with a
// message is fine; a crash, a sanitizer report or a broken check is not.
//
// Input bytes:
//   byte 0       the plant (index into the examples' plant documents), or
//                kLiteralPlant: a script follows up to a 0 byte and stands
//                for the plant (the seeds are the example scripts so)
//   then steps   one byte picks the verb, the bytes after it its arguments;
//                at most kMaxSteps steps are played
#include "app/hostModelCheck.h"
#include "app/hostScript.h"
#include "app/qmlHost.h"
#include "app/uiEnvironment.h"
#include "com/guidSeed.h"
#include "log/hostLog.h"
#include "ui/mfcutAdvancedMessageBox.h"
#include "ui/uiModelDoc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr uint8_t kLiteralPlant = 0xff;
constexpr int kMaxSteps = 40;
constexpr size_t kMaxLiteralBytes = 64 * 1024;

enum class routeKind_e { piping, tubing, electrical };

struct plant_s {
    std::string path;  // Windows path under the root
    routeKind_e kind;
};

struct libraryPart_s {
    std::string path;
    routeKind_e kind;
};

// A known fault is known by its breach's text AND where it arises, so that
// another fault that happens to break the same invariant is still found.
//   - one of tests/e2e/knownBreaches.txt: the script it names (an example or
//     a regression script), played as a seed: the line that breaks is one
//     of its own, and its lines before that one were all played, in order
//     (other steps may come between them);
//   - one of fuzz/knownFindings.txt: on a plant whose path holds `plant`
//     ("*" any), the steps played so far hold the listed verbs in that
//     order, the last of them in the step that breaks.
struct knownBreach_s {
    std::string text;
    std::vector<std::string> scriptLines;  // the named script as a seed holds it
    std::string plant;
    std::vector<std::string> verbs;
};

struct fuzzWorld_s {
    std::string root;  // the source tree: examples/ and library/
    std::string out;   // scratch folder every run writes into
    std::vector<plant_s> plants;
    std::vector<libraryPart_s> parts;
    // Breaches whose faults are known and not mended yet: met again, they
    // end the input quietly.
    std::vector<knownBreach_s> knownBreaches;
};

// What the steps take their arguments from: the model as it is now.
struct model_s {
    std::vector<std::string> components;  // of the top assembly
    std::vector<std::string> routes;      // route sub-assemblies among them
    std::string route;                    // the one edited, else empty
    std::vector<std::array<double, 3>> points;
    std::vector<std::pair<int, int>> lines;  // point indexes of route lines and splines' ends
    std::vector<std::string> fittings;       // components of the edited route's fittings
    std::string plant;                       // the plant document's path
    routeKind_e kind = routeKind_e::piping;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kValues[] = {0.0,    1.0,    -1.0,  0.5,  0.1,  0.05,    0.003, -0.2,  1e-7,   0.0762,
                          0.3,    2.0,    -0.05, 0.15, 1e5,  999999,  1e6,   1e200, -1e200, kNaN,
                          0.0254, 0.1143, 6.096, -6.5, 0.01, 0.36265, 90.0,  45.0,  -90.0,  360.0};
const double kFractions[] = {0.5, 0.25, 0.75, 0.001, 0.999, 0.0, 1.0, 0.1};

class bytes_c {
public:
    bytes_c(const uint8_t* data, size_t size) : m_p(data), m_n(size) {}
    bool empty() const { return m_i >= m_n; }
    uint8_t next() { return m_i < m_n ? m_p[m_i++] : 0; }
    size_t pick(size_t n) { return n ? next() % n : 0; }
    double value() { return kValues[pick(std::size(kValues))]; }
    std::string rest() {
        std::string s;
        while (m_i < m_n && m_p[m_i] != 0) s += static_cast<char>(m_p[m_i++]);
        if (m_i < m_n) ++m_i;
        return s;
    }

private:
    const uint8_t* m_p;
    size_t m_n;
    size_t m_i = 0;
};

std::string num(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.10g", v);
    return b;
}

std::string scriptName(const std::string& name) {
    return name.find(' ') == std::string::npos ? name : "\"" + name + "\"";
}

std::string windowsPath(const fs::path& relative) {
    std::string s = "C:\\" + relative.generic_string();
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
}

routeKind_e kindOfPath(const std::string& p) {
    std::string s = p;
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* e : {"harness", "clip", "ribbon", "wires", "bundle", "splice", "form-board", "electrical"})
        if (s.find(e) != std::string::npos) return routeKind_e::electrical;
    for (const char* t : {"tube", "tubing", "connector"})
        if (s.find(t) != std::string::npos) return routeKind_e::tubing;
    return routeKind_e::piping;
}

fuzzWorld_s& world() {
    static fuzzWorld_s w;
    return w;
}

std::vector<std::string> tabFields(const std::string& line) {
    std::vector<std::string> f;
    size_t from = 0;
    for (size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
        f.push_back(line.substr(from, tab - from));
    f.push_back(line.substr(from));
    return f;
}

std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

std::string lowered(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// A script's lines as its seed plays them: without comments, expectations,
// the quit and blank lines (fuzz/route-steps-seeds.sh makes seeds so).
std::vector<std::string> seedLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string t = trimmed(line);
        if (t.empty() || t[0] == '#' || t.rfind("expect-", 0) == 0 || t.rfind("quit", 0) == 0) continue;
        out.push_back(line);
    }
    return out;
}

// A script line's verb: its first word, with the operation of a route-op
// or page line ("route-op split"), as the known findings name them.
std::string verbOfLine(const std::string& line) {
    std::istringstream in(line);
    std::string verb, op;
    in >> verb;
    if ((verb == "route-op" || verb == "slope" || verb == "invoke") && (in >> op)) verb += " " + op;
    return verb;
}

void readKnownBreaches(fuzzWorld_s& w) {
    std::ifstream scripts(fs::path(w.root) / "tests/e2e/knownBreaches.txt");
    for (std::string line; std::getline(scripts, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = tabFields(line);
        if (f.size() < 3 || f[1].empty()) continue;
        const fs::path script = f[0].rfind("regressions/", 0) == 0 ? fs::path(w.root) / "tests/e2e" / f[0]
                                                                   : fs::path(w.root) / "examples" / f[0];
        std::ifstream in(script);
        std::stringstream text;
        text << in.rdbuf();
        knownBreach_s k;
        k.text = f[1];
        k.scriptLines = seedLines(text.str());
        if (!k.scriptLines.empty()) w.knownBreaches.push_back(k);
    }
    std::ifstream findings(fs::path(w.root) / "fuzz/knownFindings.txt");
    for (std::string line; std::getline(findings, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = tabFields(line);
        if (f.size() < 5 || f[1].empty() || f[3].empty() || f[4].empty()) {
            std::fprintf(stderr, "fuzz_route_steps: fuzz/knownFindings.txt: no plant and steps in: %s\n", line.c_str());
            std::abort();
        }
        knownBreach_s k;
        k.text = f[1];
        k.plant = f[3] == "*" ? std::string() : lowered(f[3]);
        std::istringstream verbs(f[4]);
        for (std::string v; std::getline(verbs, v, ',');)
            if (!trimmed(v).empty()) k.verbs.push_back(trimmed(v));
        w.knownBreaches.push_back(k);
    }
}

void makeWorld() {
    fuzzWorld_s& w = world();
    const char* root = std::getenv("QML_FUZZ_ROOT");
    w.root = root && *root ? root : QML_FUZZ_ROOT;
    std::error_code ec;
    std::string tmpl = (fs::temp_directory_path(ec) / "fuzz-route-steps-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        std::fprintf(stderr, "fuzz_route_steps: cannot make a scratch folder\n");
        std::abort();
    }
    w.out = tmpl;
    std::vector<std::string> plants, parts;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(w.root) / "examples", ec)) {
        if (!e.is_regular_file() || e.path().extension() != ".qmlasm") continue;
        plants.push_back(fs::relative(e.path(), w.root).generic_string());
    }
    for (const auto& e : fs::recursive_directory_iterator(fs::path(w.root) / "library", ec)) {
        if (!e.is_regular_file() || e.path().extension() != ".qmlprt") continue;
        parts.push_back(fs::relative(e.path(), w.root).generic_string());
    }
    // The order of a directory walk is the file system's: sorted, an input
    // picks the same plant on every machine.
    std::sort(plants.begin(), plants.end());
    std::sort(parts.begin(), parts.end());
    for (const auto& p : plants) w.plants.push_back({windowsPath(p), kindOfPath(p)});
    for (const auto& p : parts) w.parts.push_back({windowsPath(p), kindOfPath(p)});
    readKnownBreaches(w);
    if (w.plants.empty() || w.parts.empty()) {
        std::fprintf(stderr, "fuzz_route_steps: no plants or library parts under %s\n", w.root.c_str());
        std::abort();
    }
}

// --- playing ---------------------------------------------------------------

// A breach of the host's checks is a finding: the input is kept by libFuzzer.
[[noreturn]] void finding(const std::string& script, const std::string& why) {
    std::fprintf(stderr, "fuzz_route_steps: finding: %s\nin the step:\n%s\n", why.c_str(), script.c_str());
    std::abort();
}

bool isCheckBreach(const std::string& error) {
    return error.find("invariant:") != std::string::npos || error.find("undo step") != std::string::npos ||
           error.find("changed nothing") != std::string::npos;
}

// What the input has played: the plant, and every step's verbs in order
// (the literal script of a seed is not among them).
struct played_s {
    std::string plant;
    std::vector<std::string> verbs;
    std::string literal;  // the seed's script while it plays
};
played_s g_played;

// The line a breach names ("line N: invariant: ..."), 0 when none.
int breachLine(const std::string& error) {
    if (error.rfind("line ", 0) != 0) return 0;
    return std::atoi(error.c_str() + 5);
}

bool isKnownBreach(const std::string& error, const std::string& script) {
    const std::vector<std::string> stepVerbs = [&] {
        std::vector<std::string> v;
        for (const std::string& l : seedLines(script)) v.push_back(verbOfLine(l));
        return v;
    }();
    for (const auto& k : world().knownBreaches) {
        if (error.find(k.text) == std::string::npos) continue;
        if (!k.scriptLines.empty()) {
            // The listed script's own steps, in its order, up to the one that
            // broke: other steps may come between them, but the line that
            // broke is one of its own and every line before it was played.
            if (g_played.literal.empty()) continue;
            const std::vector<std::string> lines = seedLines(g_played.literal);
            const size_t upTo = static_cast<size_t>(breachLine(error));
            if (upTo == 0 || upTo > lines.size()) continue;
            for (size_t end = 0; end < k.scriptLines.size(); ++end) {
                if (k.scriptLines[end] != lines[upTo - 1]) continue;
                size_t at = 0;
                for (size_t i = 0; i + 1 < upTo && at < end; ++i)
                    if (lines[i] == k.scriptLines[at]) ++at;
                if (at == end) return true;
            }
            continue;
        }
        if (!k.plant.empty() && lowered(g_played.plant).find(k.plant) == std::string::npos) continue;
        // The listed verbs in order over what was played, the last in this step.
        if (std::find(stepVerbs.begin(), stepVerbs.end(), k.verbs.back()) == stepVerbs.end()) continue;
        size_t at = 0;
        for (const std::string& v : g_played.verbs)
            if (at + 1 < k.verbs.size() && v == k.verbs[at]) ++at;
        if (at + 1 == k.verbs.size()) return true;
    }
    return false;
}

// A known breach leaves the model as the fault left it: the input stops
// there rather than build on it.
bool g_stopped = false;

// The input's one check: the steps play through it one after another, so
// what a route wrote in one step is known when another writes the same
// file steps later.
std::unique_ptr<hostModelCheck_c> g_check;

// Plays a few script lines as one step under the checks. Answers whether
// the host took it; a step the reader refuses (a number out of range) is
// not played at all.
bool play(const std::string& script, bool checked = true) {
    // QML_FUZZ_ECHO=1 shows each step and what the host answered.
    static const bool echo = std::getenv("QML_FUZZ_ECHO") != nullptr;
    hostScript_c s;
    std::string error;
    if (!s.read(script, &error)) {
        if (echo && checked) std::fprintf(stderr, "-- not read: %s\n%s", error.c_str(), script.c_str());
        return false;
    }
    // The check mode: after the step every invariant of the model, its undo
    // and redo, and the plant saved and opened again.
    s.setCheck(checked);
    if (checked) s.setModelCheck(g_check.get());
    bool ok = s.play(&error) != 0;
    if (echo && checked) std::fprintf(stderr, "-- %s\n%s", ok ? "played" : error.c_str(), script.c_str());
    const bool known = !ok && checked && isCheckBreach(error) && isKnownBreach(error, script);
    if (checked && g_played.literal.empty())
        for (const std::string& l : seedLines(script)) g_played.verbs.push_back(verbOfLine(l));
    if (ok) return true;
    if (checked && isCheckBreach(error)) {
        if (!known) finding(script, error);
        g_stopped = true;
    }
    return false;
}

// The newest log lines from `from` on.
std::vector<std::string> logSince(size_t from) {
    const auto& l = hostLog_c::get().lines();
    return std::vector<std::string>(l.begin() + static_cast<long>(std::min(from, l.size())), l.end());
}

bool startsWith(const std::string& s, const std::string& p) {
    return s.compare(0, p.size(), p) == 0;
}

// Reads the model back through the host's own reporting verbs.
void readModel(model_s* m) {
    m->components.clear();
    m->routes.clear();
    m->points.clear();
    m->lines.clear();
    m->fittings.clear();
    std::string edited;
    for (const auto& line : hostLog_c::get().lines())
        if (startsWith(line, "route edited ")) edited = line.substr(13);
    size_t at = hostLog_c::get().lines().size();
    if (!play("tree\n", false)) {
        m->route.clear();
        return;
    }
    for (const auto& line : logSince(at)) {
        if (!startsWith(line, "tree ")) continue;
        size_t colon = line.find(": ");
        if (colon == std::string::npos) continue;
        std::string items = line.substr(colon + 2);
        size_t p = 0;
        while (p <= items.size()) {
            size_t q = items.find(", ", p);
            std::string item = items.substr(p, q == std::string::npos ? std::string::npos : q - p);
            if (!item.empty() && item.find('"') == std::string::npos) m->components.push_back(item);
            if (q == std::string::npos) break;
            p = q + 2;
        }
    }
    // A route sub-assembly is a component whose route sketch can be read.
    std::string routeNow;
    for (const auto& c : m->components) {
        at = hostLog_c::get().lines().size();
        if (!play("sketch " + scriptName(c) + " entities\n", false)) continue;
        m->routes.push_back(c);
        if (c == edited || routeNow.empty()) {
            routeNow = c;
            m->points.clear();
            m->lines.clear();
            std::map<int, size_t> byIndex;
            for (const auto& line : logSince(at)) {
                std::istringstream in(line);
                std::string w0, w1;
                in >> w0 >> w1;
                if (w0 != "entity") continue;
                if (w1 == "point") {
                    int i;
                    std::array<double, 3> x{};
                    if (in >> i >> x[0] >> x[1] >> x[2]) {
                        byIndex[i] = m->points.size();
                        m->points.push_back(x);
                    }
                } else if (w1 == "line" || w1 == "arc") {
                    int i, a, b;
                    if (in >> i >> a >> b && byIndex.count(a) && byIndex.count(b))
                        m->lines.push_back({static_cast<int>(byIndex[a]), static_cast<int>(byIndex[b])});
                }
            }
        }
    }
    m->route = routeNow;
    if (m->route.empty()) return;
    at = hostLog_c::get().lines().size();
    if (!play("route-op fittings\n", false)) return;
    for (const auto& line : logSince(at)) {
        std::istringstream in(line);
        std::string w0, name;
        in >> w0 >> name;
        if (w0 == "fitting" && !name.empty()) m->fittings.push_back(name);
    }
}

// --- arguments ---------------------------------------------------------------

std::array<double, 3> anyPoint(bytes_c& b, const model_s& m) {
    size_t how = b.pick(8);
    if (how < 3 && !m.points.empty()) return m.points[b.pick(m.points.size())];
    if (how < 6 && !m.lines.empty()) {
        auto [i, j] = m.lines[b.pick(m.lines.size())];
        double t = kFractions[b.pick(std::size(kFractions))];
        const auto& p = m.points[static_cast<size_t>(i)];
        const auto& q = m.points[static_cast<size_t>(j)];
        return {p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1]), p[2] + t * (q[2] - p[2])};
    }
    if (how == 6 && !m.points.empty()) {
        auto p = m.points[b.pick(m.points.size())];
        p[b.pick(3)] += b.value();
        return p;
    }
    return {b.value(), b.value(), b.value()};
}

std::string xyz(const std::array<double, 3>& p) {
    return num(p[0]) + " " + num(p[1]) + " " + num(p[2]);
}

std::string component(bytes_c& b, const model_s& m) {
    size_t n = m.components.size() + m.fittings.size();
    if (!n) return "NoSuchComponent";
    size_t i = b.pick(n + 1);
    if (i == n) return "NoSuchComponent";
    return scriptName(i < m.components.size() ? m.components[i] : m.fittings[i - m.components.size()]);
}

std::string fitting(bytes_c& b, const model_s& m) {
    if (m.fittings.empty()) return component(b, m);
    return scriptName(m.fittings[b.pick(m.fittings.size())]);
}

// A part of the route's kind, now and then one of any kind.
std::string libraryPart(bytes_c& b, const model_s& m, const char* folder = nullptr) {
    const auto& parts = world().parts;
    bool anyKind = b.pick(8) == 0;
    std::vector<const libraryPart_s*> fit;
    for (const auto& p : parts)
        if ((anyKind || p.kind == m.kind) && (!folder || p.path.find(folder) != std::string::npos)) fit.push_back(&p);
    if (fit.empty())
        for (const auto& p : parts) fit.push_back(&p);
    return fit[b.pick(fit.size())]->path;
}

// Whether a component of the plant (at any depth) has the name: the host
// refuses a drop under it, as it names every component of a plant apart.
bool nameTaken(const std::string& name) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    return top && top->findComponentByName(CString(std::wstring(name.begin(), name.end())));
}

// A name for a dropped component: the byte picks Z0..Z5, and a name the
// plant has already gives way to the next free one, so that a long input's
// later drops are played rather than refused for their names.
std::string newName(bytes_c& b) {
    for (size_t n = b.pick(6);; ++n)
        if (std::string name = "Z" + std::to_string(n); !nameTaken(name)) return name;
}

// --- steps -------------------------------------------------------------------

std::string selectAt(bytes_c& b, const model_s& m) {
    return "select-clear\nselect-at " + xyz(anyPoint(b, m)) + "\n";
}

std::string step(bytes_c& b, const model_s& m) {
    const std::string tmpl = "C:\\library\\routeAssembly.asmdot";
    switch (b.pick(34)) {
    case 0:
    case 1: return "drop " + newName(b) + " " + xyz(anyPoint(b, m)) + " " + libraryPart(b, m) + "\n";
    case 2: {
        std::string s = "drop-component " + newName(b) + " " + xyz(anyPoint(b, m)) + " ";
        return s + num(b.value()) + " " + num(b.value()) + " " + num(b.value()) + " " + libraryPart(b, m) + "\n";
    }
    case 3:
        return "drag " + component(b, m) + " " + num(b.value()) + " " + num(b.value()) + " " + num(b.value()) + " " +
               std::to_string(1 + b.pick(4)) + "\n";
    case 4:
        return "rotate " + component(b, m) + " " + std::to_string(static_cast<int>(b.pick(3)) - 1) + " " +
               std::to_string(static_cast<int>(b.pick(3)) - 1) + " 1 " + num(b.value()) + " " +
               std::to_string(1 + b.pick(3)) + "\n";
    case 5: return selectAt(b, m) + "route-op split\n";
    case 6: return (b.pick(2) ? "add-cpoints " : "remove-cpoints ") + component(b, m) + "\n";
    case 7: {
        std::string a = component(b, m), c = component(b, m);
        const char* keys[] = {"key enter\n", "key tab\nkey enter\n", "key escape\n", "key tab\nkey tab\nkey enter\n"};
        return "page 7263 pick " + a + " " + c + "\ninvoke OnAutoRoute\n" + keys[b.pick(4)];
    }
    case 8: return "start-route " + component(b, m) + " " + num(b.value()) + " " + num(b.value()) + " " + tmpl + "\n";
    case 9:
    case 10: return "sketch-line " + xyz(anyPoint(b, m)) + " " + xyz(anyPoint(b, m)) + "\n";
    case 11: return "weld-gap " + xyz(anyPoint(b, m)) + " " + num(b.value()) + (b.pick(3) ? "\n" : " off\n");
    case 12: {
        std::string s = selectAt(b, m);
        if (b.pick(3) == 0) return s + "route-op fixed-length clear\n";
        return s + "page 27005 length " + num(b.value()) + " kind " + std::to_string(b.pick(3)) +
               "\nroute-op fixed-length\n";
    }
    case 13: {
        const char* keys[] = {"key enter\n", "key tab\nkey enter\n", "key escape\n", "key shift+tab\nkey enter\n"};
        return "route-op realign " + fitting(b, m) + "\n" + keys[b.pick(4)];
    }
    case 14:
        if (b.pick(2))
            return "api-splice SP" + std::to_string(b.pick(4)) + " " + std::to_string(b.pick(2)) + " " +
                   std::to_string(b.pick(2)) + " " + xyz(anyPoint(b, m)) + "\n";
        return selectAt(b, m) + "route-op add-splice JP" + std::to_string(b.pick(4)) + " " +
               libraryPart(b, m, "splice") + "\n";
    case 15: {
        std::string s = "select " + component(b, m) + "\nselect-at " + xyz(anyPoint(b, m)) + "\n";
        if (b.pick(3) == 0) return "dissolve S" + std::to_string(b.pick(3)) + "\n";
        return s + "create-spool S" + std::to_string(b.pick(3)) + " colour 0x0000ff\n";
    }
    case 16: {
        if (b.pick(3) == 0) return selectAt(b, m) + "slope remove\n";
        const char* slopes[] = {"1:100", "0.01", ":0.5", "0", "-1:10", "1:0", "1e300"};
        const char* planes[] = {"Top", "Front", "Right"};
        return selectAt(b, m) + "select plane " + planes[b.pick(3)] + "\nselect-at " + xyz(anyPoint(b, m)) +
               "\nslope add " + slopes[b.pick(std::size(slopes))] + (b.pick(2) ? " flip\n" : "\n");
    }
    case 17: {
        // On a fitting of the route (an in-line valve) or on what lies at a
        // point of it.
        std::string s = b.pick(2) ? "select-route-component " + fitting(b, m) + "\n" : selectAt(b, m);
        if (b.pick(3) == 0) return s + (b.pick(2) ? "covering-data plain C1\n" : "covering-data fixed C2\n");
        return s + "covering-part C:\\library\\tubing\\coverings\\elastomeric insulation EN 14304.qmlprt\n";
    }
    case 18: {
        if (m.routes.empty()) return "re-use\nkey escape\n";
        std::string src = m.routes[b.pick(m.routes.size())];
        std::string folder = m.plant.substr(0, m.plant.find_last_of('\\') + 1);
        std::string target = folder + "Copy" + std::to_string(b.pick(3)) + (b.pick(4) ? ".qmlasm" : "");
        std::string s =
            "page 21774 pick route " + scriptName(src) + " " + scriptName(target) + (b.pick(3) ? "" : " bend");
        return s + "\nre-use\nend-edit\ndrop " + xyz(anyPoint(b, m)) + "\npage-down\n";
    }
    case 19: return "route-op remove-pipe " + xyz(anyPoint(b, m)) + "\n";
    case 20: {
        std::string c = component(b, m);
        switch (b.pick(4)) {
        case 0: return "clip-line " + c + " Axis1\n";
        case 1: return selectAt(b, m) + "answer " + (b.pick(2) ? "6" : "7") + "\nunhook\n";
        case 2: return selectAt(b, m) + "flip\n";
        default:
            return "drop-component " + newName(b) + " " + xyz(anyPoint(b, m)) + " 1 0 0 " + libraryPart(b, m, "clips") +
                   "\n";
        }
    }
    case 21: return "flatten-api 1 0\n";
    case 22:
    case 23: return "undo\n";
    case 24: return "redo\n";
    case 25:
    case 26: return "rebuild\n";
    case 27: return "save\n";
    case 28: {
        std::string s = "close\nopen " + m.plant + "\n";
        if (!m.routes.empty()) s += "edit-route " + scriptName(m.routes.front()) + "\n";
        return s;
    }
    case 29:
        return "sketch-spline " + xyz(anyPoint(b, m)) + " " + xyz(anyPoint(b, m)) + " " + xyz(anyPoint(b, m)) + "\n";
    case 30:
        return "drag-sketch-point " + xyz(anyPoint(b, m)) + " " + num(b.value()) + " " + num(b.value()) + " " +
               num(b.value()) + "\n";
    case 31:
        if (m.routes.empty()) return "end-edit\n";
        return "edit-route " + scriptName(m.routes[b.pick(m.routes.size())]) + "\n";
    case 32: return "route-op extra-length " + xyz(anyPoint(b, m)) + " " + num(b.value()) + "\n";
    default: return "check-roundtrip\n";
    }
}

void emptyFolder(const std::string& dir) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    makeWorld();
    // The scratch folder goes with the process (a crash leaves it for a look).
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(world().out, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzzWorld_s& w = world();
    bytes_c b(data, size);
    emptyFolder(w.out);
    hostLog_c::get().clear();
    // Each input is a session of its own: the preferences and the answers
    // not to be asked again that an earlier input set (a seed turning stock
    // lengths on) are not carried into it, so a finding plays alone as it
    // played in the run.
    uiEnvironment_c::get()->reset();
    mfcutAdvancedMessageBox_c::clearStoredAnswers();
    g_stopped = false;
    g_played = played_s();
    g_check = std::make_unique<hostModelCheck_c>();
    // The plants and parts the input reads: a run leaves them as it found
    // them (the rest of the source tree is no host's to write, and a person
    // may edit it while the fuzzer runs).
    const std::string inputs[] = {w.root + "/examples", w.root + "/library"};
    hostModelCheck_c::fileTree_t inputsBefore[2];
    for (int i = 0; i < 2; ++i) inputsBefore[i] = hostModelCheck_c::filesOutside(inputs[i], w.out);
    seedGuids(20000000);
    hostOptions_s options;
    options.root = w.root;
    options.outDir = w.out;
    qmlHost_c::get().start(options);

    model_s m;
    uint8_t plant = b.next();
    bool ready;
    if (plant == kLiteralPlant) {
        std::string script = b.rest();
        if (script.size() > kMaxLiteralBytes) script.resize(kMaxLiteralBytes);
        g_played.literal = script;
        ready = play(script);
        g_played.literal.clear();
        for (const auto& line : hostLog_c::get().lines())
            if (m.plant.empty() && startsWith(line, "document opened ")) m.plant = line.substr(16);
        g_played.plant = m.plant;
        m.kind = kindOfPath(script);
    } else {
        const plant_s& p = w.plants[plant % w.plants.size()];
        m.plant = p.path;
        m.kind = p.kind;
        g_played.plant = p.path;
        ready = play("pref bool 752 on\nstart\nopen " + p.path + "\n");
        if (ready) {
            readModel(&m);
            if (!m.routes.empty()) play("edit-route " + scriptName(m.routes.front()) + "\n");
        }
    }
    if (ready) {
        for (int n = 0; n < kMaxSteps && !b.empty() && !g_stopped; ++n) {
            readModel(&m);
            play(step(b, m));
        }
    }
    g_check.reset();
    qmlHost_c::get().shutdown();
    // The end of the run's checks, as a checked run of the host makes them.
    if (!g_stopped) {
        for (int i = 0; i < 2; ++i)
            if (const std::string outside =
                    hostModelCheck_c::changedOutside(inputsBefore[i], hostModelCheck_c::filesOutside(inputs[i], w.out));
                !outside.empty())
                finding("the input's steps", "invariant: " + outside);
        if (const std::string empty = hostModelCheck_c::emptyDocument(); !empty.empty())
            finding("the input's steps", "invariant: document " + empty + " is 0 bytes at the end of the input");
    }
    hostLog_c::get().clear();
    return 0;
}
