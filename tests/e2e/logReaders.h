// Readers of what a run writes and logs: the records of a piping component
// file and their geometry, and a route sketch as the log dumps it.
#pragma once

#include "e2e/e2eFixture.h"

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

// Named apart from the host PCF reader's record: one test program links both.
struct pcfLogRecord_s {
    std::string type;
    std::vector<std::array<double, 3>> ends;
    std::vector<std::array<double, 3>> centres;
};

inline std::vector<pcfLogRecord_s> pcfRecords(const std::string& text) {
    std::vector<pcfLogRecord_s> records;
    for (const std::string& l : linesOf(text)) {
        if (!l.empty() && l[0] != ' ' && l != "\r") {
            records.push_back({l.substr(0, l.find('\r')), {}, {}});
            continue;
        }
        std::istringstream in(l);
        std::string key;
        std::array<double, 3> p{};
        if (!(in >> key >> p[0] >> p[1] >> p[2]) || records.empty()) continue;
        // A branch end is where the branch's pipe meets the fitting.
        if (key == "END-POINT" || key == "BRANCH1-POINT" || key == "BRANCH2-POINT") records.back().ends.push_back(p);
        if (key == "CENTRE-POINT") records.back().centres.push_back(p);
    }
    return records;
}

inline double dist(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

struct pcfCounts_s {
    int elbows = 0, pipes = 0, freeEnds = 0;
};

// Geometry that must hold in a piping component file: each elbow's centre
// is the corner of its legs (the pipe at each end runs on the line from
// the end to the centre) and as far from both ends; each pipe end meets an
// end point of another record, or is a free end of the route.
inline pcfCounts_s checkPcfGeometry(const std::string& text) {
    std::vector<pcfLogRecord_s> records = pcfRecords(text);
    pcfCounts_s n;
    auto meets = [&](const std::array<double, 3>& p, const pcfLogRecord_s* self) -> const pcfLogRecord_s* {
        for (const pcfLogRecord_s& other : records)
            if (&other != self)
                for (const auto& e : other.ends)
                    if (dist(e, p) < 1e-3) return &other;
        return nullptr;
    };
    for (const pcfLogRecord_s& rec : records) {
        if (rec.type == "ELBOW") {
            ++n.elbows;
            EXPECT_EQ(rec.ends.size(), 2u);
            EXPECT_EQ(rec.centres.size(), 1u);
            if (rec.ends.size() != 2 || rec.centres.size() != 1) continue;
            const auto& c = rec.centres[0];
            EXPECT_NEAR(dist(rec.ends[0], c), dist(rec.ends[1], c), 1e-3);
            for (const auto& end : rec.ends) {
                const pcfLogRecord_s* leg = meets(end, &rec);
                if (!leg || leg->type != "PIPE" || leg->ends.size() != 2) continue;
                // The pipe's far end, its end at the elbow and the centre lie on one line.
                const auto& far = dist(leg->ends[0], end) < 1e-3 ? leg->ends[1] : leg->ends[0];
                EXPECT_NEAR(dist(far, end) + dist(end, c), dist(far, c), 1e-3) << "elbow leg off its corner";
            }
        }
        if (rec.type != "PIPE") continue;
        ++n.pipes;
        for (const auto& end : rec.ends)
            if (!meets(end, &rec)) ++n.freeEnds;
        // No other part ends inside a pipe: a pipe stops at a flange's weld
        // end rather than running on through its neck to the face.
        if (rec.ends.size() != 2) continue;
        for (const pcfLogRecord_s& other : records) {
            // A weld is no part: it spans the gap from a fitting's weld end.
            if (&other == &rec || other.type == "WELD") continue;
            for (const auto& p : other.ends) {
                const bool inside =
                    dist(rec.ends[0], p) > 1e-3 && dist(rec.ends[1], p) > 1e-3 &&
                    std::fabs(dist(rec.ends[0], p) + dist(p, rec.ends[1]) - dist(rec.ends[0], rec.ends[1])) < 1e-3;
                EXPECT_FALSE(inside) << other.type << " ends inside a pipe";
            }
        }
    }
    return n;
}

// Every item code a component record names is listed in MATERIALS (a weld
// and a support have no material entry, and the shortened pipe after a
// set-on tee names the plain "PIPE": its material entry is the tee's), and
// every record weighs what its part weighs: no record falls back to one
// unit of weight.
inline void expectMaterialsAndWeights(const std::string& text) {
    std::set<std::string> listed, named;
    bool materials = false, weld = false;  // weld: a record without material entry
    std::string record;
    for (std::string l : linesOf(text)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        EXPECT_NE(l, "    WEIGHT 1.000000");
        if (l == "MATERIALS") {
            materials = true;
            continue;
        }
        if (materials) {
            if (l.rfind("ITEM-CODE ", 0) == 0) listed.insert(l.substr(10));
            continue;
        }
        if (!l.empty() && l[0] != ' ') {
            weld = l == "WELD" || l == "SUPPORT" || (l == "PIPE" && record == "TEE-SET-ON");
            record = l;
        }
        if (!weld && l.rfind("    ITEM-CODE ", 0) == 0) named.insert(l.substr(14));
    }
    EXPECT_FALSE(named.empty());
    for (const std::string& code : named) EXPECT_EQ(listed.count(code), 1u) << code << " is not in MATERIALS";
}

// A route sketch as "sketch NAME entities" logs it.
struct entityDump_s {
    std::map<int, std::array<double, 3>> points;
    std::vector<std::array<int, 2>> lines;
    struct arc_s {
        int p0, p1;
        std::array<double, 3> centre;
    };
    std::vector<arc_s> arcs;
};

inline std::vector<entityDump_s> entityDumps(const std::string& log) {
    std::vector<entityDump_s> dumps;
    for (const std::string& l : linesOf(log)) {
        std::istringstream in(l);
        std::string a, b;
        in >> a >> b;
        if (a == "route" && l.find(" entities ") != std::string::npos) dumps.emplace_back();
        if (a != "entity" || dumps.empty()) continue;
        entityDump_s& d = dumps.back();
        int i = 0, p0 = 0, p1 = 0, c = 0;
        if (b == "point") {
            std::array<double, 3> p{};
            in >> i >> p[0] >> p[1] >> p[2];
            d.points[i] = p;
        } else if (b == "line" && (in >> i >> p0 >> p1 >> c) && !c) d.lines.push_back({p0, p1});
        else if (b == "arc") {
            entityDump_s::arc_s arc{};
            in >> i >> arc.p0 >> arc.p1 >> arc.centre[0] >> arc.centre[1] >> arc.centre[2] >> c;
            if (!c) d.arcs.push_back(arc);
        }
    }
    return dumps;
}

// Legs along the axes, bends of the radius tangent to the legs they meet.
// The files each `files PATTERN` step of a run listed ("file ... N bytes"),
// one list per step, in order.
inline std::vector<std::vector<std::string>> fileListings(const std::string& out, const std::string& pattern) {
    std::vector<std::vector<std::string>> listings;
    bool listing = false;  // the lines right after a matching step
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("files " + pattern, 0) == 0) {
            listings.emplace_back();
            listing = true;
        } else if (listing && line.rfind("file C:\\", 0) == 0) {
            listings.back().push_back(line);
        } else {
            listing = false;
        }
    }
    return listings;
}

// The route sketch lines ("route sketch NAME: ...") a run logged for NAME.
inline std::vector<std::string> sketchLines(const std::string& out, const std::string& name) {
    std::vector<std::string> found;
    for (const std::string& l : linesOf(out))
        if (l.rfind("route sketch " + name + ":", 0) == 0) found.push_back(l);
    return found;
}

inline std::string routeInvariantsHold(const entityDump_s& d, double radius) {
    auto sub = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
        return std::array<double, 3>{a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    };
    for (const auto& l : d.lines) {
        auto v = sub(d.points.at(l[1]), d.points.at(l[0]));
        int zeros = 0;
        for (double x : v) zeros += std::fabs(x) < 1e-9;
        if (zeros != 2) return "line " + std::to_string(l[0]) + "-" + std::to_string(l[1]) + " off the axes";
    }
    for (const auto& a : d.arcs)
        for (int end : {a.p0, a.p1}) {
            auto r = sub(d.points.at(end), a.centre);
            if (std::fabs(dist(d.points.at(end), a.centre) - radius) > 1e-9)
                return "arc radius at " + std::to_string(end);
            for (const auto& l : d.lines) {
                if (l[0] != end && l[1] != end) continue;
                auto v = sub(d.points.at(l[1]), d.points.at(l[0]));
                double dot = r[0] * v[0] + r[1] * v[1] + r[2] * v[2];
                if (std::fabs(dot) > 1e-9 * (1 + std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])))
                    return "arc not tangent at " + std::to_string(end);
            }
        }
    return "";
}
