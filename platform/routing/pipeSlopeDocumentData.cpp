/*
 * Carries a route's pipe slopes and weld gaps to and from the "pipeSlopes" and "weldGaps" sections
 * of a JSON document. Sketch lines, points and other entities are stored as bare indices into the
 * route's sketch, so the sketch must already hold its entities when the reader runs: each index is
 * checked against it. Writer and reader share two tables of role names, which fix both the JSON
 * keys and the members they stand for. The reader builds an entry or gap in a local object, and
 * hands it to its store once the whole of it has been accepted. The first refusal ends the reading
 * and leaves its reason in the caller's string.
 */
#include "afx/CString.h"
#include "model/documentLimits.h"
#include "model/documentRead.h"
#include "model/moCompSketchEntHandle.h"
#include "model/moPlaneRef.h"
#include "model/moVisualProperties.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSlopeMgr.h"
#include "routing/pipeSlopeDocumentData.h"
#include "routing/xformJson.h"
#include "sketch/sgSketch.h"

#include <cmath>
#include <nlohmann/json.hpp>

using nlohmann::json;
using nlohmann::ordered_json;

namespace {
// Bounds the lists one at a time, not their sum: entries, each relation list, reference lines,
// split lines, filed lines and weld gaps may each reach it.
constexpr size_t kMaxEntries = kMaxDocumentSlopeEntries;
// Compared with the size of a std::string, so it counts UTF-8 bytes: an accented letter such as é
// uses two.
constexpr size_t kMaxText = kMaxDocumentName;
// The range limit passed along for plain numbers, for the plane's origin and normal, and for the
// twelve numbers of the rotation.
constexpr double kMaxValue = kMaxDocumentNumber;

// The section this reader's refusals name.
constexpr std::string_view kSection = "pipe slopes";

// Entity order within a relation is kept, since the reader rebuilds geoms in the order of the
// list. The relation index is written even when it is -1, a value the reader accepts.
ordered_json relationsToJson(const std::vector<moPipeSlopeRelation_s>& list) {
    ordered_json a = ordered_json::array();
    for (const moPipeSlopeRelation_s& r : list) {
        ordered_json ents = ordered_json::array();
        for (const sgEntHandle& e : r.geoms) ents.push_back(ordered_json::array({e.getType(), e.getIndex()}));
        a.push_back({{"type", r.type}, {"entities", std::move(ents)}, {"relation", r.relation}});
    }
    return a;
}

// The order must match the array in lineRole: a shared index i picks the JSON key here and the
// member there. Index 1, for example, is "slopedLine" and e.slopedLine. Swapping two names in one
// place only would load lines into the wrong roles without any refusal, as all six are plain line
// indices.
const char* const kLineRoles[] = {"selectedFixedLine", "slopedLine",   "fixedStubLine",
                                  "moveableStubLine",  "fixedRunLine", "moveableRunLine"};
// Paired by position with the array in pointRole, in the same way as the line roles.
const char* const kPointRoles[] = {"pivotPoint", "moveableSplitPoint", "fixedPoint", "moveablePoint"};

// Returns a pointer into the entry, so one function serves the writer's getIndex and the reader's
// assignment. The index is not checked; callers loop from 0 to 5.
sgLineHandle* lineRole(moPipeSlope_c& e, int i) {
    sgLineHandle* roles[] = {&e.selectedFixedLine, &e.slopedLine,   &e.fixedStubLine,
                             &e.moveableStubLine,  &e.fixedRunLine, &e.moveableRunLine};
    return roles[i];
}
// Callers loop from 0 to 3; a new role needs a name, a member here and a higher bound in both
// loops.
sgPointHandle* pointRole(moPipeSlope_c& e, int i) {
    sgPointHandle* roles[] = {&e.pivotPoint, &e.moveableSplitPoint, &e.fixedPoint, &e.moveablePoint};
    return roles[i];
}

// Accepts an index from 0 to one below the sketch's slot count for that entity type, and writes to
// out only on success. With 5 line slots, 4 passes and 5 is refused; with none, the upper bound is
// -1 and no index fits. The sketch must not be null.
bool readIndex(const json& v, const sgSketch* sk, int type, int* out) {
    int64_t i = 0;
    if (!documentInt(v, 0, static_cast<int64_t>(sk->slotCount(type)) - 1, &i)) return false;
    *out = static_cast<int>(i);
    return true;
}

// The number under `key`.
bool readNumber(const json& o, const char* key, double* out) {
    // The key is tested first because operator[] on a const json has no defined result for a
    // missing key. The other reads in this file follow the same order.
    return o.contains(key) && documentNumber(o[key], kMaxValue, out);
}

bool readTriple(const json& a, double v[3]) {
    return documentNumbers(a, 3, kMaxValue, v);
}

// A missing key counts as an empty list, which matches the writer leaving empty lists out.
// Relations are appended to out as they are accepted, so out may be partly filled after a refusal;
// readEntry then drops the whole entry.
bool readRelations(const json& o, const char* key, const sgSketch* sk, std::vector<moPipeSlopeRelation_s>* out,
                   std::string* why) {
    if (!o.contains(key)) return true;
    const json& a = o[key];
    if (!a.is_array() || a.size() > kMaxEntries)
        return documentFail(why, kSection, std::string("\"") + key + "\" must be a list");
    for (const json& r : a) {
        if (!r.is_object() || !r.contains("type") || !r["type"].is_number_integer() || !r.contains("entities") ||
            !r["entities"].is_array() || r["entities"].empty() || r["entities"].size() > 3)
            return documentFail(why, kSection, "a relation needs a \"type\" and one to three \"entities\"");
        const int64_t type = r["type"].get<int64_t>();
        if (type < 0 || type > 1000) return documentFail(why, kSection, "relation type out of range");
        moPipeSlopeRelation_s rel;
        rel.type = static_cast<int>(type);
        if (r.contains("relation")) {
            // The relation index may be -1 or any index below the sketch's relation count. Without
            // the key, the struct's own default stands.
            if (!r["relation"].is_number_integer() || r["relation"].get<int64_t>() < -1 ||
                r["relation"].get<int64_t>() >= sk->relationCount())
                return documentFail(why, kSection, "a relation's \"relation\" names no sketch relation");
            rel.relation = static_cast<int>(r["relation"].get<int64_t>());
        }
        for (const json& e : r["entities"]) {
            if (!e.is_array() || e.size() != 2 || !e[0].is_number_integer())
                return documentFail(why, kSection, "a relation entity must be [type, index]");
            // Kept in 64 bits until the range test below has passed, so a huge number cannot wrap
            // into a valid type when narrowed to int. The type must be settled before the index,
            // because it selects the slot count the index is checked against.
            const int64_t t = e[0].get<int64_t>();
            int index = -1;
            if ((t < sgEntHandle::typePoint || t > sgEntHandle::typeSpline) && t != sgEntHandle::typePlane)
                return documentFail(why, kSection, "a relation entity of unknown type");
            if (!readIndex(e[1], sk, static_cast<int>(t), &index))
                return documentFail(why, kSection, "a relation names no entity");
            rel.geoms.emplace_back(sk, index, static_cast<int>(t));
        }
        out->push_back(std::move(rel));
    }
    return true;
}

// Reads one entry into a local object and stores it as the last step, so a refused entry never
// reaches the store. The line, the roles, plane, rise, run, text and rotation are required; "int",
// the relation lists, the reference lines and "visual" may be absent.
bool readEntry(const json& o, sgSketch* sk, moPipeSlopeMgr_c* store, std::string* why) {
    if (!o.is_object()) return documentFail(why, kSection, "an entry must be an object");
    moPipeSlope_c e;
    int key = -1;
    // This is the key the entry is stored under, read apart from the six line roles that follow.
    if (!o.contains("line") || !readIndex(o["line"], sk, sgEntHandle::typeLine, &key))
        return documentFail(why, kSection, "an entry needs the \"line\" it belongs to");
    for (int i = 0; i < 6; ++i) {
        int index = -1;
        if (!o.contains(kLineRoles[i]) || !readIndex(o[kLineRoles[i]], sk, sgEntHandle::typeLine, &index))
            return documentFail(why, kSection, std::string("an entry needs its \"") + kLineRoles[i] + "\"");
        *lineRole(e, i) = sgLineHandle(sk, index);
    }
    for (int i = 0; i < 4; ++i) {
        int index = -1;
        if (!o.contains(kPointRoles[i]) || !readIndex(o[kPointRoles[i]], sk, sgEntHandle::typePoint, &index))
            return documentFail(why, kSection, std::string("an entry needs its \"") + kPointRoles[i] + "\"");
        *pointRole(e, i) = sgPointHandle(sk, index);
    }
    if (!o.contains("plane") || !o["plane"].is_object())
        return documentFail(why, kSection, "an entry needs its \"plane\"");
    const json& p = o["plane"];
    double origin[3], normal[3];
    // The length test refuses a normal with no usable direction: (0, 0, 0) fails, (0, 0, 1)
    // passes. It comes last in the chain because normal is filled by the readTriple call just
    // before it.
    if (!p.contains("name") || !p["name"].is_string() || p["name"].get<std::string>().size() > kMaxText ||
        !p.contains("origin") || !readTriple(p["origin"], origin) || !p.contains("normal") ||
        !readTriple(p["normal"], normal) || std::hypot(normal[0], normal[1], normal[2]) < 1e-9)
        return documentFail(why, kSection, "an entry's \"plane\" needs a name, an origin and a normal");
    e.plane = std::make_shared<moPlaneRef_w>(
        CString(fromUtf8(p["name"].get<std::string>())),
        mgPlane_c(mgPoint_c(origin[0], origin[1], origin[2]), mgVector_c(normal[0], normal[1], normal[2])));
    if (!readNumber(o, "rise", &e.rise) || !readNumber(o, "run", &e.run) || e.run == 0.0)
        return documentFail(why, kSection, "an entry needs its \"rise\" and a \"run\" other than 0");
    // The slope is not in the document but worked out again: a rise of 1 over a run of 4 gives
    // 0.25. The refusal of a zero run above keeps this division defined.
    e.slope = e.rise / e.run;
    if (!o.contains("text") || !o["text"].is_string() || o["text"].get<std::string>().size() > kMaxText)
        return documentFail(why, kSection, "an entry needs its slope \"text\"");
    e.slopeText = CString(fromUtf8(o["text"].get<std::string>()));
    // The count is tested apart from the values, so the reason tells a list of the wrong shape
    // from numbers out of range.
    if (!o.contains("rotation") || !o["rotation"].is_array() || o["rotation"].size() != 12)
        return documentFail(why, kSection, "an entry's \"rotation\" must be twelve numbers");
    if (!xformFromTwelveNumbers(o["rotation"], kMaxValue, &e.rotation))
        return documentFail(why, kSection, "an entry's \"rotation\" must be twelve numbers in range");
    if (o.contains("int")) {
        if (!o["int"].is_number_integer() || std::llabs(o["int"].get<int64_t>()) > 1000000)
            return documentFail(why, kSection, "an entry's \"int\" out of range");
        e.intMember = static_cast<int>(o["int"].get<int64_t>());
    }
    // The chain stops at the first refused list, and readRelations has already set the reason, so
    // only false is returned here.
    if (!readRelations(o, "kept1", sk, &e.kept1, why) || !readRelations(o, "kept2", sk, &e.kept2, why) ||
        !readRelations(o, "kept3", sk, &e.kept3, why) || !readRelations(o, "transferred2", sk, &e.transferred2, why) ||
        !readRelations(o, "transferred3", sk, &e.transferred3, why) || !readRelations(o, "added", sk, &e.added, why))
        return false;
    if (o.contains("referenceLines")) {
        const json& a = o["referenceLines"];
        if (!a.is_array() || a.size() > kMaxEntries)
            return documentFail(why, kSection, "\"referenceLines\" must be a list");
        for (const json& v : a) {
            int index = -1;
            if (!readIndex(v, sk, sgEntHandle::typeLine, &index))
                return documentFail(why, kSection, "a reference line names no line");
            e.referenceLines.push_back(sgLineHandle(sk, index));
        }
    }
    if (o.contains("visual")) {
        const json& v = o["visual"];
        // The upper limit is the largest 32-bit int, so the cast below keeps the flags unchanged.
        if (!v.is_object() || !v.contains("flags") || !v["flags"].is_number_integer() ||
            v["flags"].get<int64_t>() < 0 || v["flags"].get<int64_t>() > 0x7FFFFFFF)
            return documentFail(why, kSection, "an entry's \"visual\" needs its display flags");
        e.visualProperties = std::make_shared<moVisualProperties_c>(static_cast<int>(v["flags"].get<int64_t>()));
    }
    // The lines as the route's component shows them: bound to whichever
    // component holds the route once it is placed.
    e.selectedLineHandle = std::make_shared<moCompSketchEntHandle_c>(nullptr, sk, e.selectedFixedLine, 1);
    e.slopedLineHandle = std::make_shared<moCompSketchEntHandle_c>(nullptr, sk, e.slopedLine, 1);
    // Comes after every check and after the two handles are made, so the store receives a finished
    // entry.
    store->restoreEntry(key, e);
    return true;
}
}  // namespace

// Adds a section only when there is something to put in it, so a route with neither slopes nor
// gaps leaves doc untouched. ordered_json keeps keys in the order they are added, so the order of
// statements here is the order in the document.
void pipeSlopeDocumentDataToJson(moFabricatedRoute_c& route, ordered_json& doc) {
    if (moPipeSlopeMgr_c* store = route.getPipeSlopeMgr(); store && !store->entries().empty()) {
        ordered_json entries = ordered_json::array();
        for (const auto& [key, entry] : store->entries()) {
            // Details without a slope of their own (a penetration's) are
            // made again by the rebuild.
            if (!entry.isComplete()) continue;
            // A copy, because lineRole and pointRole take a non-const entry while the loop sees
            // the store's entries as const.
            moPipeSlope_c e = entry;
            ordered_json o = {{"line", key}};
            for (int i = 0; i < 6; ++i) o[kLineRoles[i]] = lineRole(e, i)->getIndex();
            const mgPoint_c origin = e.plane->getPlane().origin();
            const mgVector_c n(e.plane->getNormal());
            o["plane"] = {{"name", toUtf8(e.plane->getName().str())},
                          {"origin", {origin.x(), origin.y(), origin.z()}},
                          {"normal", {n.x(), n.y(), n.z()}}};
            for (int i = 0; i < 4; ++i) o[kPointRoles[i]] = pointRole(e, i)->getIndex();
            o["rise"] = e.rise;
            o["run"] = e.run;
            o["text"] = toUtf8(e.slopeText.str());
            o["rotation"] = xformToTwelveNumbers(e.rotation);
            // Zero is left out, and the reader then keeps the default of a new entry.
            if (e.intMember) o["int"] = e.intMember;
            const std::pair<const char*, const std::vector<moPipeSlopeRelation_s>*> lists[] = {
                {"kept1", &e.kept1},
                {"kept2", &e.kept2},
                {"kept3", &e.kept3},
                {"transferred2", &e.transferred2},
                {"transferred3", &e.transferred3},
                {"added", &e.added}};
            for (const auto& [name, list] : lists)
                if (!list->empty()) o[name] = relationsToJson(*list);
            if (!e.referenceLines.empty()) {
                ordered_json a = ordered_json::array();
                for (const sgLineHandle& l : e.referenceLines) a.push_back(l.getIndex());
                o["referenceLines"] = std::move(a);
            }
            if (e.visualProperties) o["visual"] = {{"flags", e.visualProperties->getFlags()}};
            entries.push_back(std::move(o));
        }
        // When every entry was skipped as incomplete, the whole section is left out, split lines
        // and filed lines included.
        if (!entries.empty()) {
            ordered_json split = ordered_json::array(), filed = ordered_json::array();
            // Only lines whose flag is on are listed, so the reader can call setSplitLine for
            // every index it finds.
            for (const auto& [line, on] : store->splitLines())
                if (on) split.push_back(line);
            for (const auto& [line, under] : store->filedUnderLines())
                filed.push_back(ordered_json::array({line, under}));
            doc["pipeSlopes"] = {
                {"entries", std::move(entries)}, {"splitLines", std::move(split)}, {"filedUnder", std::move(filed)}};
        }
    }
    // Weld gaps do not depend on slopes: they are written even when the route has no slope store.
    const std::vector<moWeldGap_s>& gaps = route.getWeldGapMgr().getAllWeldGaps();
    if (!gaps.empty()) {
        ordered_json a = ordered_json::array();
        for (const moWeldGap_s& g : gaps)
            a.push_back({{"line", g.lineIndex},
                         {"point", g.pointIndex},
                         {"offset", g.offset},
                         {"gap", g.gap},
                         {"factor", g.factor},
                         {"applies", g.applies}});
        doc["weldGaps"] = std::move(a);
    }
}

// Returns true when neither section is present, even for a null route. Entries and gaps accepted
// before a refusal have already been added to the route when false comes back.
bool readPipeSlopeDocumentData(const json& doc, moFabricatedRoute_c* route, std::string* why) {
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    // A null route also gives a null sketch, so this one test covers both for the code below,
    // which uses route and sk unchecked.
    if ((doc.contains("pipeSlopes") || doc.contains("weldGaps")) && !sk)
        return documentFail(why, kSection, "slopes and weld gaps need a route sketch");
    if (doc.contains("pipeSlopes")) {
        const json& s = doc["pipeSlopes"];
        if (!s.is_object() || !s.contains("entries") || !s["entries"].is_array() || s["entries"].size() > kMaxEntries)
            return documentFail(why, kSection, "\"pipeSlopes\" needs a list of \"entries\"");
        // An existing store is kept and added to; a new one is made only when the route has none.
        if (!route->getPipeSlopeMgr()) route->setPipeSlopeMgr(new moPipeSlopeMgr_c);
        moPipeSlopeMgr_c* store = route->getPipeSlopeMgr();
        for (const json& e : s["entries"])
            if (!readEntry(e, sk, store, why)) return false;
        if (s.contains("splitLines")) {
            if (!s["splitLines"].is_array() || s["splitLines"].size() > kMaxEntries)
                return documentFail(why, kSection, "\"splitLines\" must be a list");
            for (const json& v : s["splitLines"]) {
                int index = -1;
                if (!readIndex(v, sk, sgEntHandle::typeLine, &index))
                    return documentFail(why, kSection, "a split line names no line");
                store->setSplitLine(index);
            }
        }
        if (s.contains("filedUnder")) {
            if (!s["filedUnder"].is_array() || s["filedUnder"].size() > kMaxEntries)
                return documentFail(why, kSection, "\"filedUnder\" must be a list");
            // Each pair is [line, sloped line], the order in which the writer emits the map's key
            // and value.
            for (const json& v : s["filedUnder"]) {
                int line = -1, under = -1;
                if (!v.is_array() || v.size() != 2 || !readIndex(v[0], sk, sgEntHandle::typeLine, &line) ||
                    !readIndex(v[1], sk, sgEntHandle::typeLine, &under))
                    return documentFail(why, kSection, "a filed line must be [line, sloped line]");
                store->restoreFiledUnder(line, under);
            }
        }
    }
    if (doc.contains("weldGaps")) {
        const json& a = doc["weldGaps"];
        if (!a.is_array() || a.size() > kMaxEntries) return documentFail(why, kSection, "\"weldGaps\" must be a list");
        for (const json& o : a) {
            moWeldGap_s g;
            // The reads fill g while the condition is being evaluated. A refusal at any step
            // discards it, as addWeldGap runs only after the whole chain has passed.
            if (!o.is_object() || !o.contains("line") ||
                !readIndex(o["line"], sk, sgEntHandle::typeLine, &g.lineIndex) || !o.contains("point") ||
                !readIndex(o["point"], sk, sgEntHandle::typePoint, &g.pointIndex) ||
                !readNumber(o, "offset", &g.offset) || !readNumber(o, "gap", &g.gap) || !o.contains("factor") ||
                !o["factor"].is_number_integer() || std::llabs(o["factor"].get<int64_t>()) > 1000 ||
                !o.contains("applies") || !o["applies"].is_number_integer())
                return documentFail(why, kSection,
                                    "a weld gap needs its line, point, offset, gap, factor and applies flag");
            g.factor = static_cast<int>(o["factor"].get<int64_t>());
            // Any non-zero integer becomes 1, so a 5 in the document is stored, and later written,
            // as 1.
            g.applies = o["applies"].get<int64_t>() ? 1 : 0;
            route->getWeldGapMgr().addWeldGap(g);
        }
    }
    return true;
}
