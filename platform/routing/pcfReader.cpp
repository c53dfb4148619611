/*
 * Reads the text of a piping file into header lines, component records and materials, then runs a
 * table of checks that report what is wrong as lines of text. A bad line does not stop the
 * reading: it is noted in readProblems, and check puts those notes first. The checks share one
 * context with the document, the kind rules and the options, change none of it, and append to one
 * list. Points stay in the file's own unit, so limits given in metres are converted by fromMetres
 * before they are compared.
 */
#include "routing/pcfReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

namespace {

// Only these keywords become points of a record; any other indented keyword is stored as an
// attribute and takes no part in the geometry checks.
bool isPointKeyword(const std::string& k) {
    return k == "END-POINT" || k == "CENTRE-POINT" || k == "BRANCH1-POINT" || k == "BRANCH2-POINT" ||
           k == "BRANCH3-POINT" || k == "CO-ORDS";
}

std::vector<std::string> tokens(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

bool number(const std::string& text, double* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    // The whole text must be one finite number, so "12.5mm" and "1e999" both fail. *value is
    // written even then, so callers must go by the result.
    return end && *end == '\0' && std::isfinite(*value);
}

// The value of a keyword line: the rest after the keyword, trimmed.
std::string valueAfterKeyword(const std::string& line, size_t indent) {
    // The search starts at the keyword, not at the line start, so the indent is not taken for the
    // gap after it. Blanks inside the value are kept; a keyword alone gives an empty value.
    size_t at = line.find_first_of(" \t", indent);
    if (at == std::string::npos) return {};
    at = line.find_first_not_of(" \t", at);
    if (at == std::string::npos) return {};
    const size_t last = line.find_last_not_of(" \t");
    return line.substr(at, last - at + 1);
}

std::string pointText(const pcfPoint_s& p) {
    char text[128];
    std::snprintf(text, sizeof text, "(%.4f, %.4f, %.4f)", p.x, p.y, p.z);
    return text;
}

bool meet(const pcfPoint_s& a, const pcfPoint_s& b) {
    // The tolerance holds for each axis by itself. Meeting is not transitive: a may meet b and b
    // meet c while a and c are too far apart.
    return std::fabs(a.x - b.x) <= kPcfMeetTolerance && std::fabs(a.y - b.y) <= kPcfMeetTolerance &&
           std::fabs(a.z - b.z) <= kPcfMeetTolerance;
}

bool isEnd(const pcfPoint_s& p) {
    // Centre points and CO-ORDS are left out, since they mark places inside a component where
    // nothing joins.
    return p.keyword == "END-POINT" || p.keyword.starts_with("BRANCH");
}

// ---- the checks ------------------------------------------------------------------

void checkEndPointCount(const pcfCheckContext_c& c, std::vector<std::string>& problems) {
    for (const pcfRecord_s& r : c.document().records) {
        const pcfKindRule_s* rule = c.ruleOf(r.keyword);
        // A negative count means the kind has no fixed number of ends. A keyword without a rule is
        // passed over too.
        if (!rule || rule->endPoints < 0) continue;
        // Branch points are not counted: a TEE with two END-POINT lines and one BRANCH1-POINT has
        // its two.
        const int have = static_cast<int>(r.pointsOf("END-POINT").size());
        if (have != rule->endPoints)
            problems.push_back(c.describe(r) + " has " + std::to_string(have) + " END-POINT line(s), not " +
                               std::to_string(rule->endPoints));
    }
}

void checkEndsMeet(const pcfCheckContext_c& c, std::vector<std::string>& problems) {
    struct end_s {
        const pcfRecord_s* record;
        const pcfPoint_s* point;
    };
    // A weld's ends mark a joint: across a weld gap they join the two ends
    // either side of it, which then meet no other end themselves.
    std::vector<end_s> ends, marks;
    // The pointers collected here lead into the document's records, which stay unchanged while the
    // check runs. A record of an unknown kind goes with the joining ends.
    for (const pcfRecord_s& r : c.document().records) {
        const pcfKindRule_s* rule = c.ruleOf(r.keyword);
        for (const pcfPoint_s& p : r.points)
            if (isEnd(p)) (rule && !rule->joinsEnds ? marks : ends).push_back({&r, &p});
    }
    // Files are a few hundred records at most; each end against each.
    for (const pcfRecord_s& r : c.document().records) {
        const pcfKindRule_s* rule = c.ruleOf(r.keyword);
        if (rule && !rule->joinsEnds) continue;
        int free = 0;
        std::vector<std::string> freeTexts;
        std::vector<const pcfPoint_s*> freePoints;
        for (const pcfPoint_s& p : r.points) {
            if (!isEnd(p)) continue;
            int met = 0;
            // Ends of the same record do not count, so a very short pipe cannot meet itself.
            // Exactly one meeting is the normal case; none and more than one are handled below.
            for (const end_s& e : ends)
                if (e.record != &r && meet(*e.point, p)) ++met;
            // A weld mark excuses an end only when it meets nothing else, so an end that meets two
            // others is reported with or without a weld.
            if (met == 0 && std::any_of(marks.begin(), marks.end(), [&](const end_s& m) { return meet(*m.point, p); }))
                continue;
            if (met == 0) {
                ++free;
                freeTexts.push_back(pointText(p));
                freePoints.push_back(&p);
            } else if (met > 1)
                problems.push_back(c.describe(r) + ": end " + pointText(p) + " (line " + std::to_string(p.line) +
                                   ") meets " + std::to_string(met) + " other ends");
        }
        // A kind without a rule gets -1, which switches the free-end test off.
        const int allowed = rule ? rule->freeEnds : -1;
        // Which of the free ends was meant to be joined cannot be told, so all are listed: a
        // FLANGE may have one free end, and with two free it gives two problems.
        if (allowed >= 0 && free > allowed)
            for (const std::string& t : freeTexts)
                problems.push_back(c.describe(r) + ": end " + t + " meets no other end");
        // These kinds may end freely, but only where the route itself is open. When the open ends
        // are not known there is nothing to compare with and the test is left out.
        if (allowed == kPcfFreeAtOpenEnds && c.options().openEndsKnown)
            for (size_t i = 0; i < freePoints.size(); ++i)
                if (!c.atOpenEnd(*freePoints[i]))
                    problems.push_back(c.describe(r) + ": end " + freeTexts[i] +
                                       " meets no other end and the route has no open end there");
    }
}

// Two records of one keyword at the same points are one component written
// twice (or two components on one stretch, which the model must not have).
void checkWrittenTwice(const pcfCheckContext_c& c, std::vector<std::string>& problems) {
    const auto& records = c.document().records;
    for (size_t i = 0; i < records.size(); ++i) {
        const pcfRecord_s& a = records[i];
        if (a.points.empty()) continue;
        for (size_t j = 0; j < i; ++j) {
            const pcfRecord_s& b = records[j];
            // With equal numbers of points, matching each point of a to a different point of b is
            // enough to show that the two sets agree.
            if (b.keyword != a.keyword || b.points.size() != a.points.size()) continue;
            // Each point of b can answer only one point of a. The order does not matter, so a pipe
            // written from A to B is the same as one written from B to A.
            std::vector<bool> used(b.points.size(), false);
            bool same = true;
            for (const pcfPoint_s& p : a.points) {
                bool found = false;
                for (size_t k = 0; k < b.points.size() && !found; ++k)
                    if (!used[k] && b.points[k].keyword == p.keyword && meet(b.points[k], p)) found = used[k] = true;
                if (!found) {
                    same = false;
                    break;
                }
            }
            if (same) {
                problems.push_back(c.describe(a) + " is written twice (as " + c.describe(b) + ")");
                // One earlier twin is enough: three copies of a record give two problems, not
                // three.
                break;
            }
        }
    }
}

double distance(const pcfPoint_s& a, const pcfPoint_s& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// How far c lies off the line through a and b.
double offLine(const pcfPoint_s& a, const pcfPoint_s& b, const pcfPoint_s& c) {
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    // The length of the cross product divided by the length of a-b is the distance to the line.
    // With a (0,0,0), b (10,0,0) and c (4,3,0) the product is 30 long, and 30 / 10 gives 3.
    const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
    const double u = std::sqrt(ux * ux + uy * uy + uz * uz);
    // The line runs on past both points, so a c beyond b can still be 0 off it. When a and b
    // coincide there is no direction, and the plain distance is used instead of dividing by zero.
    return u > 0.0 ? std::sqrt(cx * cx + cy * cy + cz * cz) / u : distance(a, c);
}

// Lengths worked out from points written to four decimals agree to a few
// ten-thousandths of the unit; a bend pulled off its corner is far further.
constexpr double kPcfGeometryTolerance = 0.005;

// An elbow's ends lie as far from its CENTRE-POINT, its corner, and the
// pipe at each end runs along the line from that end to the corner.
void checkElbowCentres(const pcfCheckContext_c& c, std::vector<std::string>& problems) {
    const auto& records = c.document().records;
    for (const pcfRecord_s& r : records) {
        if (r.keyword != "ELBOW") continue;
        const auto ends = r.pointsOf("END-POINT");
        const auto centres = r.pointsOf("CENTRE-POINT");
        // Without exactly one corner the distances below have no meaning, so the record is
        // reported and left.
        if (centres.size() != 1) {
            problems.push_back(c.describe(r) + " has " + std::to_string(centres.size()) +
                               " CENTRE-POINT line(s), not 1");
            continue;
        }
        // A wrong number of ends is the business of checkEndPointCount and is not reported again
        // here.
        if (ends.size() != 2) continue;
        const pcfPoint_s& corner = *centres[0];
        const double a = distance(*ends[0], corner), b = distance(*ends[1], corner);
        // With the corner at (100,0,0) and ends at (0,0,0) and (100,100,0) both distances are 100.
        // Move the second end to (100,90,0) and 100 against 90 is reported.
        if (std::fabs(a - b) > kPcfGeometryTolerance) {
            char text[96];
            std::snprintf(text, sizeof text, " has its ends %.4f and %.4f from its CENTRE-POINT", a, b);
            problems.push_back(c.describe(r) + text);
        }
        for (const pcfPoint_s* end : ends)
            for (const pcfRecord_s& o : records) {
                if (&o == &r || o.keyword != "PIPE") continue;
                const auto pipeEnds = o.pointsOf("END-POINT");
                if (pipeEnds.size() != 2) continue;
                // Either end of the pipe may be the one at the elbow; the other end then gives the
                // line's direction. A pipe from (-500,0,0) to (0,0,0) points straight at a corner
                // at (100,0,0). Started from (-500,10,0), its line misses that corner by about 2,
                // which is reported.
                for (int i = 0; i < 2; ++i)
                    if (meet(*pipeEnds[i], *end) &&
                        offLine(*pipeEnds[1 - i], *pipeEnds[i], corner) > kPcfGeometryTolerance)
                        problems.push_back(c.describe(o) + " leaves " + c.describe(r) + " off its tangent at " +
                                           pointText(*end));
            }
    }
}

// A pipe shorter than a millimetre is a sliver no one cuts: a gap the
// route should have closed.
void checkPipeLengths(const pcfCheckContext_c& c, std::vector<std::string>& problems) {
    // In the file's unit: 1 in a millimetre file, about 0.0394 in an inch file.
    const double shortest = c.fromMetres(0.001);
    for (const pcfRecord_s& r : c.document().records) {
        const auto ends = r.pointsOf("END-POINT");
        // A length needs exactly two ends, so a pipe with any other number is skipped.
        if (r.keyword != "PIPE" || ends.size() != 2) continue;
        if (const double length = distance(*ends[0], *ends[1]); length < shortest) {
            char text[96];
            std::snprintf(text, sizeof text, " is %.4f long, shorter than any pipe", length);
            problems.push_back(c.describe(r) + text);
        }
    }
}

// No pipe is longer than the stock length it is cut from.
void checkStockLength(const pcfCheckContext_c& c, std::vector<std::string>& problems) {
    // A stock length of zero or less means that no limit applies.
    if (c.options().stockLength <= 0.0) return;
    // The tolerance lets a pipe cut at full stock length pass although its ends are rounded: 6
    // metres allows 6000.005 in a millimetre file.
    const double longest = c.fromMetres(c.options().stockLength) + kPcfGeometryTolerance;
    for (const pcfRecord_s& r : c.document().records) {
        const auto ends = r.pointsOf("END-POINT");
        if (r.keyword != "PIPE" || ends.size() != 2) continue;
        if (const double length = distance(*ends[0], *ends[1]); length > longest) {
            char text[96];
            std::snprintf(text, sizeof text, " is %.4f long, longer than the stock length", length);
            problems.push_back(c.describe(r) + text);
        }
    }
}

// Every item code has its MATERIALS entry; a weld and a support have none,
// and the plain PIPE code a record falls back to is no material.
void checkMaterials(const pcfCheckContext_c& c, std::vector<std::string>& problems) {
    const auto& materials = c.document().materials;
    for (const pcfRecord_s& r : c.document().records) {
        if (r.keyword == "WELD" || r.keyword == "SUPPORT") continue;
        const std::string code = r.value("ITEM-CODE");
        // A record that gives no item code at all is passed over as well.
        if (code.empty() || code == "PIPE") continue;
        bool listed = false;
        for (const pcfMaterial_s& m : materials) listed = listed || m.itemCode == code;
        if (!listed) problems.push_back(c.describe(r) + ": item code " + code + " has no MATERIALS entry");
    }
}

// Ends that meet are of one bore: the pipe after a reducer's small end is
// of the small size.
void checkBoresMeet(const pcfCheckContext_c& c, std::vector<std::string>& problems) {
    const auto& records = c.document().records;
    for (size_t i = 0; i < records.size(); ++i) {
        const pcfKindRule_s* rule = c.ruleOf(records[i].keyword);
        // Kinds that do not join ends are left out on both sides, since they only mark a place.
        if (rule && !rule->joinsEnds) continue;
        for (const pcfPoint_s& p : records[i].points) {
            if (!isEnd(p) || !p.hasBore) continue;
            // Looking only at earlier records compares each pair once. Ends of one record are
            // never compared with each other, so a reducer may have a different bore at each end.
            for (size_t j = 0; j < i; ++j) {
                const pcfKindRule_s* other = c.ruleOf(records[j].keyword);
                if (other && !other->joinsEnds) continue;
                // Both ends must have a bore; an end written with co-ordinates alone cannot
                // disagree.
                for (const pcfPoint_s& q : records[j].points)
                    if (isEnd(q) && q.hasBore && meet(p, q) && std::fabs(p.bore - q.bore) > kPcfGeometryTolerance) {
                        char text[64];
                        std::snprintf(text, sizeof text, " of bore %.4f meets ", p.bore);
                        char other_[32];
                        std::snprintf(other_, sizeof other_, " of bore %.4f", q.bore);
                        problems.push_back(c.describe(records[i]) + ": end " + pointText(p) + text +
                                           c.describe(records[j]) + other_);
                    }
            }
        }
    }
}

}  // namespace

// ---- records -----------------------------------------------------------------------

std::vector<const pcfPoint_s*> pcfRecord_s::pointsOf(const std::string& k) const {
    // The result points into the record's own points, so it must not outlive the record or be kept
    // while points are added.
    std::vector<const pcfPoint_s*> out;
    for (const pcfPoint_s& p : points)
        if (p.keyword == k) out.push_back(&p);
    return out;
}

std::string pcfRecord_s::value(const std::string& k) const {
    // The first attribute with the keyword wins. A missing keyword and one without a value both
    // give an empty text.
    for (const pcfAttribute_s& a : attributes)
        if (a.keyword == k) return a.value;
    return {};
}

std::string pcfDocument_s::unitsCoOrds() const {
    for (const pcfAttribute_s& a : header)
        if (a.keyword == "UNITS-CO-ORDS") return a.value;
    return {};
}

// ---- reading -----------------------------------------------------------------------

pcfDocument_s pcfReader_c::read(const std::string& text) {
    pcfDocument_s doc;
    // Where the reading stands decides what a line means. It starts in the header, goes to the
    // records at the first keyword that stands alone, and stays in the materials once MATERIALS
    // has been seen.
    enum class in_e { header, record, materials } where = in_e::header;
    std::istringstream in(text);
    std::string line;
    int number_ = 0;
    while (std::getline(in, line)) {
        ++number_;
        // Lines are split at the line feed, so a file with Windows line ends leaves a carriage
        // return that would end up in the last value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t indent = line.find_first_not_of(" \t");
        if (indent == std::string::npos) continue;  // blank
        // The line is not blank here, so there is at least one token and t[0] exists.
        const std::vector<std::string> t = tokens(line);
        const std::string& keyword = t[0];
        const std::string value = valueAfterKeyword(line, indent);
        if (indent == 0) {
            // This has to come before the one-token test: MATERIALS stands alone on its line and
            // would otherwise open a component record.
            if (keyword == "MATERIALS") {
                where = in_e::materials;
            } else if (where == in_e::materials) {
                if (keyword == "ITEM-CODE") doc.materials.push_back({value, number_, {}});
                else doc.readProblems.push_back("line " + std::to_string(number_) + ": " + keyword + " in MATERIALS");
            } else if (t.size() == 1) {
                // A keyword alone on its line opens a component record.
                doc.records.push_back({keyword, number_, {}, {}});
                where = in_e::record;
            } else if (where == in_e::header) {
                // A top line with a value counts as header only until the first record opens.
                doc.header.push_back({keyword, value, number_});
            } else {
                // The line is noted and dropped, but the last record stays open, so indented lines
                // that follow still go to it.
                doc.readProblems.push_back("line " + std::to_string(number_) + ": " + keyword +
                                           " between component records");
            }
            continue;
        }
        // An indented line belongs to what the last top line opened.
        if (where == in_e::materials) {
            // An attribute needs an ITEM-CODE entry to belong to; without one it is noted as a
            // problem and dropped.
            if (doc.materials.empty())
                doc.readProblems.push_back("line " + std::to_string(number_) + ": " + keyword + " before ITEM-CODE");
            else doc.materials.back().attributes.push_back({keyword, value, number_});
            continue;
        }
        if (where == in_e::header) {
            doc.header.push_back({keyword, value, number_});
            continue;
        }
        // The state is "record" here, which is set only when a record has been added, so back()
        // has something to return.
        pcfRecord_s& record = doc.records.back();
        if (isPointKeyword(keyword)) {
            pcfPoint_s p;
            p.keyword = keyword;
            p.line = number_;
            double v[4] = {0, 0, 0, 0};
            size_t n = 0;
            // n counts the numbers read before the first token that is not one, up to four. "10 20
            // 30 80 BW" gives 4 and a bore of 80, "10 20 30 BW" gives 3 and no bore, and "10 20"
            // gives 2 and the point is dropped.
            for (size_t i = 1; i < t.size() && n < 4; ++i, ++n)
                if (!number(t[i], &v[n])) break;
            if (n < 3) {
                doc.readProblems.push_back("line " + std::to_string(number_) + ": " + keyword +
                                           " without three co-ordinates");
                continue;
            }
            p.x = v[0];
            p.y = v[1];
            p.z = v[2];
            // The bore is meaningful only with this flag, since v[3] can hold 0 or the start of a
            // token that was refused.
            p.hasBore = n == 4;
            p.bore = v[3];
            record.points.push_back(p);
        } else {
            record.attributes.push_back({keyword, value, number_});
        }
    }
    return doc;
}

bool pcfReader_c::readFile(const std::string& path, pcfDocument_s& document) {
    // False means only that the file could not be opened, and the document is then left as it was.
    // Bad content still gives true, with the complaints in readProblems.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    document = read(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    return true;
}

// ---- checking ----------------------------------------------------------------------

pcfCheckContext_c::pcfCheckContext_c(const pcfDocument_s& document, const std::vector<pcfKindRule_s>& rules,
                                     const pcfCheckOptions_s& options)
    : m_document(document), m_rules(rules), m_options(options) {}

double pcfCheckContext_c::fromMetres(double metres) const {
    // One metre is 1000 units, or about 39.37 when the header says INCH. A header without
    // UNITS-CO-ORDS is taken as millimetres.
    return m_document.unitsCoOrds() == "INCH" ? metres / 0.0254 : metres * 1000.0;
}

bool pcfCheckContext_c::atOpenEnd(const pcfPoint_s& p) const {
    // The route's open ends are given in metres, so each is converted to the file's unit before
    // the two are compared with the usual tolerance.
    for (const pcfCheckOptions_s::point_s& e : m_options.openEnds) {
        pcfPoint_s q;
        q.x = fromMetres(e.x);
        q.y = fromMetres(e.y);
        q.z = fromMetres(e.z);
        if (meet(p, q)) return true;
    }
    return false;
}

const pcfKindRule_s* pcfCheckContext_c::ruleOf(const std::string& keyword) const {
    // The first rule that fits wins, so a narrower keyword must stand before a starred one that
    // covers it. "VALVE*" takes "VALVE" and "VALVE-ANGLE", while "TEE" without a star does not
    // take "INSTRUMENT-TEE".
    for (const pcfKindRule_s& rule : m_rules) {
        const std::string_view k(rule.keyword);
        if (k.ends_with('*') ? keyword.starts_with(k.substr(0, k.size() - 1)) : keyword == k) return &rule;
    }
    return nullptr;
}

std::string pcfCheckContext_c::describe(const pcfRecord_s& record) const {
    std::string text = "line " + std::to_string(record.line) + " " + record.keyword;
    const std::string name = record.value("ITEM-DESCRIPTION");
    if (!name.empty()) text += " (" + name + ")";
    return text;
}

// A row holds the keyword, the number of END-POINT lines, the free ends allowed and whether its
// ends join others; -1 switches the count or the free-end test off. The table is built on the
// first call and lives until the program ends, so the reference may be kept.
const std::vector<pcfKindRule_s>& pcfReader_c::kindRules() {
    // A pipe's or a tube bend's end may be an open end of the line, and only
    // that; a flange's face and a cap's closed end meet nothing; a weld marks a joint whose ends the
    // records either side of it already hold. Tees, crosses and olets name
    // their branch ends BRANCHn-POINT, which meet like END-POINTs.
    static const std::vector<pcfKindRule_s> rules = {
        {"PIPE", 2, kPcfFreeAtOpenEnds, true},
        {"BEND", 2, kPcfFreeAtOpenEnds, true},
        {"ELBOW", 2, 0, true},
        {"FLANGE", 2, 1, true},
        {"GASKET", 2, 0, true},
        {"CAP", 2, 1, true},
        {"VALVE*", 2, 0, true},
        {"COUPLING", 2, 0, true},
        {"UNION", 2, 0, true},
        {"INSTRUMENT", 2, 0, true},
        {"REDUCER-CONCENTRIC-TEED", 2, 0, true},
        {"REDUCER-CONCENTRIC", 2, 0, true},
        {"REDUCER-ECCENTRIC", 2, 0, true},
        {"TEE", 2, 0, true},
        {"INSTRUMENT-TEE", 2, 0, true},
        {"CROSS", 2, 0, true},
        {"WELD", 2, -1, false},
        {"SUPPORT", -1, -1, false},
    };
    return rules;
}

// The order of the rows is the order in which problems are reported. No check uses the result of
// another, so a row can be added, moved or left out of a caller's own table.
const std::vector<pcfCheck_s>& pcfReader_c::checks() {
    static const std::vector<pcfCheck_s> table = {
        {"end points", checkEndPointCount},   {"ends meet", checkEndsMeet},       {"written twice", checkWrittenTwice},
        {"elbow centres", checkElbowCentres}, {"pipe lengths", checkPipeLengths}, {"stock length", checkStockLength},
        {"materials", checkMaterials},        {"bores meet", checkBoresMeet},
    };
    return table;
}

std::vector<std::string> pcfReader_c::check(const pcfDocument_s& document) {
    return check(document, kindRules(), checks());
}

std::vector<std::string> pcfReader_c::check(const pcfDocument_s& document, const pcfCheckOptions_s& options) {
    return check(document, kindRules(), checks(), options);
}

std::vector<std::string> pcfReader_c::check(const pcfDocument_s& document, const std::vector<pcfKindRule_s>& rules,
                                            const std::vector<pcfCheck_s>& table, const pcfCheckOptions_s& options) {
    std::vector<std::string> problems;
    // What could not be read comes first, because a dropped point or line can be the cause of
    // problems the checks report after it.
    for (const std::string& p : document.readProblems) problems.push_back("read: " + p);
    const pcfCheckContext_c context(document, rules, options);
    for (const pcfCheck_s& c : table) c.run(context, problems);
    return problems;
}
