// Writing the piping component file of straight runs of growing size:
// pipes and in-line valves alternating, each valve with its two ports on
// the route lines beside it. The work per component must not grow with the
// route, and at every size the writer must write at least half as many
// bytes a second as a plain formatted write of the same lines (the exit
// code says whether it did): bytes per instruction where the machine
// counts instructions, else bytes per second. The same holds for the file of
// a route the rebuild made parts for (local pipe parts cut to their lines,
// library elbows on the bends), of 501 and 5,001 segments.
#include "app/CAmApp.h"
#include "app/qmlHost.h"
#include "app/uiEnvironment.h"
#include "bench/benchHost.h"
#include "bench/benchInstructions.h"
#include "bench/benchRatio.h"
#include "fabrication/uiPcfWriter.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutePoint.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiModelDoc.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct pcfHost_s : benchHost_s {
    // Three synthetic runs, then two routes the rebuild makes parts for.
    std::vector<moRouteAssembly_c*> routes;
    pcfHost_s() : benchHost_s("qmlpcfbench", 5, 0.0762, QML_SOURCE_DIR) {
        uiEnvironment_c::get()->setBOOL(prefRoutePartsInAssemblyFolder, 1);
        for (int i = 0; i < 5; ++i) routes.push_back(routeAssembly(i));
    }
};

pcfHost_s& host() {
    static pcfHost_s h;
    return h;
}

moComponent_c* newPart(moRouteAssembly_c* assembly, const std::wstring& name, const wchar_t* skey, const wchar_t* bom) {
    auto* comp = new moComponent_c(CString(name), CString(name + L".qmlprt"));
    auto* model = new moModel_c(moModel_c::kindPart);
    if (skey) model->setCustomProperty(L"IsogenSkey", skey);
    model->setCustomProperty(L"IsogenBom", bom);
    comp->setModel(model);
    assembly->addComponent(comp);
    return comp;
}

// A straight run of `components` parts: a pipe on each route line, a valve
// between each two lines. One metre per pipe and valve.
void buildRun(moRouteAssembly_c* routeAsm, int components) {
    moFabricatedRoute_c* route = routeAsm->getRoute();
    route->setRouteSketch(new sgSketch());
    route->getPropertySketchMap()->getDefaultProperty()->setValue(moBaseRouteProperty_c::valDiameter, 0.0603);
    sgSketch& sk = *route->getRouteSketch();
    auto permanent = [&](double x) {
        sgPointHandle p = sk.addNewPointH(mgPoint_c(x, 0, 0));
        p.makeSelfPermanent();
        return p.getIndex();
    };
    for (int i = 0; i < components / 2; ++i) {
        const double x = i * 1.0;
        sgLineHandle l(&sk, sk.addLine(permanent(x), permanent(x + 0.8)));
        auto* pipe = new moFabRoutePipeRef_c(route, newPart(routeAsm, L"Pipe" + std::to_wstring(i), nullptr, L"P"), &l);
        int changed = 0;
        pipe->update(nullptr, &changed, 0, 0, 0, 0);
        route->addPipe(pipe);
        moComponent_c* valve = newPart(routeAsm, L"Valve" + std::to_wstring(i), L"VTFL", L"GATE-2");
        moModel_c* m = valve->getModel(0);
        m->addConnectionPoint(
            new moConnectionPoint_c(L"CPoint1", mgPoint_c(x + 0.8, 0, 0), mgUnitVector_c(-1, 0, 0), 0.0603, 2));
        m->addConnectionPoint(
            new moConnectionPoint_c(L"CPoint2", mgPoint_c(x + 1.0, 0, 0), mgUnitVector_c(1, 0, 0), 0.0603, 2));
        m->addRoutePoint(new moRoutePoint_c(L"RoutePoint1", mgPoint_c(x + 0.9, 0, 0)));
        route->addFitting(new moFabRouteFittingRef_c(route, valve));
    }
    // The run goes on past its last valve, as a route line always leaves a
    // fitting's port: a port on no line is an end off the route, which the
    // file leaves out and reports.
    const double end = (components / 2) * 1.0;
    sk.addLine(permanent(end), permanent(end + 0.2));
}

constexpr double kBend = 0.0762;

// A route as the rebuild makes it: a filleted zig-zag of `segments`
// segments (lines and bends alternating, the lines of seven lengths), a
// pipe part cut to every line and a library elbow on every bend.
int buildRebuiltRoute(moRouteAssembly_c* routeAsm, int segments) {
    moFabricatedRoute_c* route = routeAsm->getRoute();
    route->setRouteSketch(new sgSketch());
    moBaseRouteProperty_c* p = route->getPropertySketchMap()->getDefaultProperty();
    p->setValue(moBaseRouteProperty_c::valDiameter, 0.0603);
    p->setValue(moBaseRouteProperty_c::valBendRadius, kBend);
    p->setPartFileName(L"piping\\pipes\\pipe ASME B36.10M.qmlprt");
    p->setElbowFolder(L"piping\\elbows");
    route->setLibraryPath(L"C:\\library");
    sgSketch& sk = *route->getRouteSketch();
    auto permanent = [&](const mgPoint_c& at) {
        sgPointHandle h = sk.addNewPointH(at);
        h.makeSelfPermanent();
        return h.getIndex();
    };
    const int corners = (segments - 1) / 2;
    // Legs at right angles to each other, of a few different lengths.
    std::vector<mgPoint_c> c{mgPoint_c(0, 0, 0)};
    for (int i = 1; i <= corners + 1; ++i) {
        const double d = 1.0 + 0.01 * (i % 7);
        c.push_back(c.back() + mgVector_c(d, (i % 2) ? d : -d, 0));
    }
    int prev = permanent(c[0]);
    for (size_t i = 1; i + 1 < c.size(); ++i) {
        const mgVector_c in = (c[i] - c[i - 1]).normalised(), out = (c[i + 1] - c[i]).normalised();
        const double turn = std::acos(in.dot(out));
        const double t = kBend * std::tan(turn / 2);
        const int a = permanent(c[i] - in * t), b = permanent(c[i] + out * t);
        sk.addLine(prev, a);
        sk.addArc(a, b, c[i] + (out - in).normalised() * (kBend / std::cos(turn / 2)), in.cross(out).normalised());
        prev = b;
    }
    sk.addLine(prev, permanent(c.back()));
    uiRouteFab_c doc(route, host().top);
    doc.updateFabRoute();
    return static_cast<int>(route->getPipes().size()) + route->getSkConArray().GetSize();
}

// A component record read back from the file: its keyword and the
// coordinates (and bore) of its end and centre points, in millimetres.
struct record_s {
    std::string kind;
    std::vector<std::array<double, 4>> ends;
    std::vector<std::array<double, 3>> centres;
};

std::vector<record_s> readBack(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<record_s> out;
    std::string text;
    bool body = false;
    while (std::getline(in, text)) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.empty()) break;  // the materials follow
        std::istringstream words(text);
        std::string key;
        words >> key;
        if (text[0] != ' ') {
            if (key == "PIPELINE-REFERENCE") body = true;
            else if (body) out.push_back({key, {}, {}});
            continue;
        }
        if (out.empty()) continue;
        std::array<double, 4> v{0, 0, 0, 0};
        if (key == "END-POINT") {
            words >> v[0] >> v[1] >> v[2] >> v[3];
            out.back().ends.push_back(v);
        } else if (key == "CENTRE-POINT") {
            words >> v[0] >> v[1] >> v[2];
            out.back().centres.push_back({v[0], v[1], v[2]});
        }
    }
    return out;
}

bool at(const std::array<double, 4>& p, double x, double bore) {
    return std::fabs(p[0] - x) < 1e-3 && std::fabs(p[1]) < 1e-3 && std::fabs(p[2]) < 1e-3 &&
           std::fabs(p[3] - bore) < 1e-3;
}

// Why the file read back is not the run, or "": a record for every
// component; each pipe from its line's start to its end, as long as its
// part; each valve's ends at its two ports and its centre on its route
// point; a flange, if any, at a valve's port.
std::string check(const std::vector<record_s>& records, moFabricatedRoute_c* route, int components) {
    if (static_cast<int>(records.size()) < components) return "records missing";
    const double bore = 60.3;
    std::map<long, double> pipeLength;  // by the start of its line, mm
    for (moFabRoutePipeRef_c* p : route->getPipes())
        pipeLength[std::lround(p->getLineHandle()->getLineStartPoint().x() * 1000)] = p->getLength() * 1000;
    std::set<long> pipes, valves;
    for (const record_s& r : records) {
        if (r.kind == "PIPE") {
            if (r.ends.size() != 2) return "a pipe without its two ends";
            const long x = std::lround(r.ends[0][0]);
            auto part = pipeLength.find(x);
            if (part == pipeLength.end() || !pipes.insert(x).second) return "a pipe where no line starts";
            if (!at(r.ends[0], x, bore) || !at(r.ends[1], x + 800.0, bore)) return "a pipe off its line";
            if (std::fabs(r.ends[1][0] - r.ends[0][0] - part->second) > 1e-3) return "a pipe not as long as its part";
        } else if (r.kind == "VALVE") {
            // A valve is written with both its ends or not at all.
            if (r.ends.size() != 2 || r.centres.size() != 1) return "a valve without its two ends and centre";
            const long x = std::lround(r.ends[0][0]) - 800;
            if (x % 1000 != 0 || !valves.insert(x).second) return "a valve off the run";
            if (!at(r.ends[0], x + 800.0, bore) || !at(r.ends[1], x + 1000.0, bore)) return "a valve off its ports";
            if (std::fabs(r.centres[0][0] - (x + 900.0)) > 1e-3) return "a valve's centre off its route point";
        } else if (r.kind == "FLANGE") {
            if (r.ends.size() != 2) return "a flange without its two ends";
            for (const auto& e : r.ends)
                if (std::lround(e[0]) % 1000 != 800 && std::lround(e[0]) % 1000 != 0) return "a flange off a port";
        } else {
            return "a record of an unknown kind: " + r.kind;
        }
    }
    if (static_cast<int>(pipes.size() + valves.size()) != components) return "a component without its record";
    return "";
}

// The route of a family at a size, built on the size's first run: the
// synthetic runs, or (rebuilt) the routes the rebuild made parts for.
moRouteAssembly_c* routeOf(int size, bool rebuilt, int* components) {
    auto& h = host();
    if (!rebuilt) {
        moRouteAssembly_c* routeAsm = h.routes.at(size <= 100 ? 0 : size <= 1000 ? 1 : 2);
        if (routeAsm->getRoute()->getPipes().empty()) buildRun(routeAsm, size);
        *components = size;
        return routeAsm;
    }
    moRouteAssembly_c* routeAsm = h.routes.at(size <= 1000 ? 3 : 4);
    static std::map<int, int> made;
    if (!made.count(size)) made[size] = buildRebuiltRoute(routeAsm, size);
    *components = made[size];
    return routeAsm;
}

// Why the file of a rebuilt route is not the route, or "": a PIPE record
// for every pipe, an ELBOW record for every elbow, nothing else.
std::string checkRebuilt(const std::vector<record_s>& records, moFabricatedRoute_c* route) {
    size_t pipes = 0, elbows = 0;
    for (const record_s& r : records) {
        if (r.ends.size() != 2) return "a record without its two ends";
        if (r.kind == "PIPE") ++pipes;
        else if (r.kind == "ELBOW") ++elbows;
        else return "a record of an unknown kind: " + r.kind;
    }
    if (pipes != route->getPipes().size() || elbows != static_cast<size_t>(route->getSkConArray().GetSize()))
        return "a component without its record";
    return "";
}

void writePcf(benchmark::State& state, bool rebuilt) {
    auto& h = host();
    int components = 0;
    moRouteAssembly_c* routeAsm = routeOf(static_cast<int>(state.range(0)), rebuilt, &components);
    if (rebuilt && components != state.range(0)) {
        state.SkipWithError("the rebuild did not make a pipe on every line and an elbow on every bend");
        return;
    }
    pcfRouteSource_s source;
    source.route = routeAsm->getRoute();
    source.routeAssembly = routeAsm;
    source.routeName = L"Route1";
    source.topPath = L"C:\\plant\\top.qmlasm";
    const fs::path written = fs::path(h.root) / "plant" / "out" / "Route1.pcf";
    double bytes = 0.0;
    benchInstructions::counted_c counted(state);
    for (auto _ : state) {
        long status = -1;
        uiPcfWriter_c writer(source, L"C:\\plant\\out\\line.pcf", L"Millimeters", &status);
        counted.pauseTiming();
        std::string fault = status != 0 ? "not written"
                            : rebuilt   ? checkRebuilt(readBack(written), source.route)
                                        : check(readBack(written), source.route, components);
        if (!fault.empty()) {
            state.SkipWithError(fault.c_str());
            break;
        }
        bytes = static_cast<double>(fs::file_size(written));
        fs::remove(written);
        counted.resumeTiming();
    }
    counted.report(components);
    state.counters["checked"] = components;
    state.counters["per_component"] = benchmark::Counter(
        static_cast<double>(components), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["bytes_per_second"] = benchmark::Counter(bytes, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file_bytes"] = bytes;
}
void BM_writePcf(benchmark::State& state) {
    writePcf(state, false);
}
BENCHMARK(BM_writePcf)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
void BM_writePcfOfRebuiltRoute(benchmark::State& state) {
    writePcf(state, true);
}
BENCHMARK(BM_writePcfOfRebuiltRoute)->Arg(501)->Arg(5001)->Unit(benchmark::kMillisecond);

// A line of the file as a plain formatted write makes it: printf formats
// and the numbers they format. Each numeric field (with the spaces before
// it, as a width) becomes a "%W.Nf" of its value, kept only where formatting
// the value gives back the very characters of the file; every other
// character stays literal. A line with more numbers than one call takes is
// written by several calls.
struct formattedLine_s {
    static constexpr size_t kPerCall = 6;
    struct call_s {
        std::string format;
        std::vector<double> values;
    };
    std::vector<call_s> calls;
};

bool isNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// The printf form of `field` (spaces, then a number), or "" when printing
// its value does not give the field back.
std::string formatOf(const std::string& field, double* value) {
    const size_t digits = field.find_first_not_of(' ');
    if (digits == std::string::npos) return "";
    const std::string number = field.substr(digits);
    char* end = nullptr;
    *value = std::strtod(number.c_str(), &end);
    if (end != number.c_str() + number.size()) return "";
    const size_t point = number.find('.');
    const size_t decimals = point == std::string::npos ? 0 : number.size() - point - 1;
    const std::string format = "%" + std::to_string(field.size()) + "." + std::to_string(decimals) + "f";
    char back[64];
    std::snprintf(back, sizeof back, format.c_str(), *value);
    return back == field ? format : "";
}

formattedLine_s formattedLine(const std::string& text) {
    formattedLine_s out;
    out.calls.emplace_back();
    auto literal = [&](std::string_view part) {
        for (char c : part) {
            if (c == '%') out.calls.back().format += '%';
            out.calls.back().format += c;
        }
    };
    size_t at = 0;
    while (at < text.size()) {
        // The next field: spaces, then a run of number characters ending the
        // line or followed by a space.
        size_t from = at;
        while (from < text.size() && text[from] != ' ') ++from;
        size_t start = from;
        while (start < text.size() && text[start] == ' ') ++start;
        size_t end = start;
        while (end < text.size() && isNumberChar(text[end])) ++end;
        const bool numeric = end > start && (end == text.size() || text[end] == ' ');
        double value = 0.0;
        const std::string format = numeric ? formatOf(text.substr(from, end - from), &value) : "";
        if (format.empty()) {
            literal(std::string_view(text).substr(at, end == start ? start + 1 - at : end - at));
            at = end == start ? start + 1 : end;
            continue;
        }
        literal(std::string_view(text).substr(at, from - at));
        if (out.calls.back().values.size() == formattedLine_s::kPerCall) out.calls.emplace_back();
        out.calls.back().format += format;
        out.calls.back().values.push_back(value);
        at = end;
    }
    out.calls.back().format += "\r\n";
    return out;
}

void writeFormatted(FILE* f, const formattedLine_s& line) {
    for (const formattedLine_s::call_s& c : line.calls) {
        const double* v = c.values.data();
        const char* format = c.format.c_str();
        switch (c.values.size()) {
        case 0: std::fprintf(f, format, 0); break;
        case 1: std::fprintf(f, format, v[0]); break;
        case 2: std::fprintf(f, format, v[0], v[1]); break;
        case 3: std::fprintf(f, format, v[0], v[1], v[2]); break;
        case 4: std::fprintf(f, format, v[0], v[1], v[2], v[3]); break;
        case 5: std::fprintf(f, format, v[0], v[1], v[2], v[3], v[4]); break;
        default: std::fprintf(f, format, v[0], v[1], v[2], v[3], v[4], v[5]); break;
        }
    }
}

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The anchor: the same file written again by a plain formatted write, one
// fprintf a line formatting the line's numbers from their values (CR LF line
// ends), into a new file beside it each round as the writer writes a new file.
// Each round's file must be the writer's byte for byte. The writer should keep
// at least half this speed.
void plainFormattedWrite(benchmark::State& state, bool rebuilt) {
    auto& h = host();
    int components = 0;
    moRouteAssembly_c* routeAsm = routeOf(static_cast<int>(state.range(0)), rebuilt, &components);
    const fs::path written = fs::path(h.root) / "plant" / "out" / "Route1.pcf";
    {
        pcfRouteSource_s source;
        source.route = routeAsm->getRoute();
        source.routeAssembly = routeAsm;
        source.routeName = L"Route1";
        source.topPath = L"C:\\plant\\top.qmlasm";
        long status = -1;
        uiPcfWriter_c writer(source, L"C:\\plant\\out\\line.pcf", L"Millimeters", &status);
    }
    const std::string expected = contentsOf(written);
    std::vector<formattedLine_s> lines;
    size_t numbers = 0;
    for (size_t at = 0; at < expected.size();) {
        const size_t end = expected.find("\r\n", at);
        if (end == std::string::npos) break;
        lines.push_back(formattedLine(expected.substr(at, end - at)));
        for (const auto& c : lines.back().calls) numbers += c.values.size();
        at = end + 2;
    }
    const fs::path plain = fs::path(h.root) / "plant" / "out" / "plain.pcf";
    double bytes = 0.0;
    benchInstructions::counted_c counted(state);
    for (auto _ : state) {
        FILE* f = std::fopen(plain.c_str(), "wb");
        if (!f) {
            state.SkipWithError("not written");
            break;
        }
        for (const formattedLine_s& l : lines) writeFormatted(f, l);
        std::fclose(f);
        counted.pauseTiming();
        const std::string got = contentsOf(plain);
        fs::remove(plain);
        if (got != expected) {
            state.SkipWithError("the formatted write is not the writer's file");
            break;
        }
        bytes = static_cast<double>(got.size());
        counted.resumeTiming();
    }
    counted.report(static_cast<double>(lines.size()));
    state.counters["numbers_formatted"] = static_cast<double>(numbers);
    state.counters["bytes_per_second"] = benchmark::Counter(bytes, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file_bytes"] = bytes;
}
void BM_plainFormattedWrite(benchmark::State& state) {
    plainFormattedWrite(state, false);
}
BENCHMARK(BM_plainFormattedWrite)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
void BM_plainFormattedWriteOfRebuiltRoute(benchmark::State& state) {
    plainFormattedWrite(state, true);
}
BENCHMARK(BM_plainFormattedWriteOfRebuiltRoute)->Arg(501)->Arg(5001)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    return benchRatio::runWithRateAgainstAnchor(argc, argv,
                                                {{"BM_writePcf", "BM_plainFormattedWrite"},
                                                 {"BM_writePcfOfRebuiltRoute", "BM_plainFormattedWriteOfRebuiltRoute"}},
                                                "bytes_per_second", "file_bytes", 0.5);
}
