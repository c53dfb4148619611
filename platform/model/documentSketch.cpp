/*
 * Turns a route sketch into JSON and rebuilds one from it. Points, segments and planes refer to
 * each other, and are referred to by relations and dimensions, through their place in a list, so
 * writing and reading both keep a place for deleted entries. The reader appends points first, then
 * lines, arcs, splines and planes, then relations and dimensions, because each stage checks its
 * references against what is already in the sketch. The first refusal ends the reading with false
 * and a reason, leaving whatever was appended up to then. The ordered form is the same JSON copied
 * value by value into the type the document writer builds with.
 */
#include "model/documentLimits.h"
#include "model/documentRead.h"
#include "model/documentSketch.h"
#include "sketch/sgSketchImpl.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

using nlohmann::json;
using impl = sgSketch::impl_s;

namespace {
// Serves both as the longest list the reader takes and as the upper bound for an index read from a
// document.
constexpr size_t kMaxSlots = kMaxDocumentSketchSlots;
constexpr double kMaxCoordinate = kMaxDocumentCoordinate;
constexpr int kKnownFlags = impl::fConstruction | impl::fExternal | impl::fPermanent | impl::fTempRats | impl::fContour;
// A spline also keeps its kind (light-weight routing, or of the older kind)
// and whether the host checks its handles.
constexpr int kKnownSplineFlags = kKnownFlags | impl::fLwsRouting | impl::fOldSpline | impl::fNoManipulatorCheck;
// Indexed by the entity type number, 1 to 3. The first place is null because points have a list of
// their own, and the loops start at 1. The reader cuts the last letter to get the singular for its
// refusals, so a new key must end in a one-letter plural.
const char* const kSegmentKeys[] = {nullptr, "lines", "arcs", "splines"};

// The section this reader's refusals name.
constexpr std::string_view kSection = "route sketch";

json triple(double x, double y, double z) {
    return json::array({x, y, z});
}
json triple(const mgPoint_c& p) {
    return triple(p.x(), p.y(), p.z());
}
json triple(const mgVector_c& v) {
    return triple(v.x(), v.y(), v.z());
}

// Unlike readInt, a missing key is a refusal here. Directions pass through this as well as
// positions, so normals and tangents obey the same coordinate limit.
bool readTriple(const json& j, const char* key, double v[3], const std::string& what, std::string* why) {
    // Must come before the lookup: indexing a const json object with a key it lacks is undefined.
    if (!j.contains(key)) return documentFail(why, kSection, what + " needs \"" + key + "\"");
    const json& a = j[key];
    if (!a.is_array() || a.size() != 3)
        return documentFail(why, kSection, what + " \"" + key + "\" must be three numbers");
    if (!documentNumbers(a, 3, kMaxCoordinate, v))
        return documentFail(why, kSection, what + " \"" + key + "\" must be three numbers in range");
    return true;
}

// A missing key succeeds and leaves *out untouched, so the caller's starting value stands. A
// caller that requires the key has to start from a value outside lo to hi and test for it
// afterwards, as "from" and "to" do.
bool readInt(const json& j, const char* key, int lo, int hi, int* out, const std::string& what, std::string* why) {
    if (!j.contains(key)) return true;
    int64_t i = 0;
    if (!documentInt(j[key], lo, hi, &i)) return documentFail(why, kSection, what + " \"" + key + "\" out of range");
    *out = static_cast<int>(i);
    return true;
}

// Colour and status are left out at -1; on reading, the record then keeps the value it was
// constructed with.
void putCommon(json& o, int flags, int color, int status) {
    o["flags"] = flags;
    if (color != -1) o["color"] = color;
    if (status != -1) o["status"] = status;
}

// Reads what putCommon wrote. The wider set of flags is passed in for splines; other kinds use the
// default.
bool readCommon(const json& o, int* flags, int* color, int* status, const std::string& what, std::string* why,
                int known = kKnownFlags) {
    if (!readInt(o, "flags", 0, known, flags, what, why)) return false;
    // The range check alone lets gaps in the mask through: with known bits 1, 2 and 8 the limit is
    // 11, so 4 would pass it, and this test refuses it.
    if (*flags & ~known) return documentFail(why, kSection, what + " \"flags\" names a flag it cannot have");
    if (!readInt(o, "color", -1, 0xFFFFFF, color, what, why)) return false;
    return readInt(o, "status", -1, 3, status, what, why);
}

json entitiesOf(const sgEntHandle* ents, int n) {
    json a = json::array();
    for (int k = 0; k < n; ++k) a.push_back(json::array({ents[k].getType(), ents[k].getIndex()}));
    return a;
}

// Entity references of a relation or dimension: [type, index] pairs.
bool readEntities(const json& o, sgSketch* sk, int maxCount, sgEntHandle* out, int* count, bool mustLive,
                  const std::string& what, std::string* why) {
    // The tests run left to right, so the size is asked of an array only. The upper bound also
    // protects out, which must have room for maxCount handles.
    if (!o.contains("entities") || !o["entities"].is_array() || o["entities"].empty() ||
        o["entities"].size() > static_cast<size_t>(maxCount))
        return documentFail(why, kSection, what + " needs one to " + std::to_string(maxCount) + " \"entities\"");
    const impl& m = sk->impl();
    // Handles go into out as they are checked, but *count is set once the whole list has passed.
    int n = 0;
    for (const json& e : o["entities"]) {
        if (!e.is_array() || e.size() != 2 || !e[0].is_number_integer() || !e[1].is_number_integer())
            return documentFail(why, kSection, what + " entity must be [type, index]");
        int64_t t = e[0].get<int64_t>(), i = e[1].get<int64_t>();
        // Types 1 to 3 are those of kSegmentKeys; a number outside this set is refused before a
        // handle is made from it.
        bool known = t == 0 || t == 1 || t == 2 || t == 3 || t == 8;
        // Compared in 64 bits, before the casts below: 4294967296 cast to a 32-bit int would
        // become 0 and name the first entity.
        if (!known || i < 0 || i > static_cast<int64_t>(kMaxSlots))
            return documentFail(why, kSection, what + " names no entity");
        sgEntHandle h(sk, static_cast<int>(i), static_cast<int>(t));
        // A deleted relation or dimension may name entities that are gone too, so for those the
        // type and index range are all that is checked.
        if (mustLive && !m.handleAlive(h)) return documentFail(why, kSection, what + " names a missing entity");
        out[n++] = h;
    }
    *count = n;
    return true;
}
}  // namespace

// Fields at their usual value are mostly left out, and the reader's optional keys match that.
// Points, segments and planes that are not alive become null, while deleted relations and
// dimensions are written in full with a mark.
json sketchToJson(const sgSketch& sk) {
    const impl& m = sk.impl();
    json j = json::object();
    json points = json::array();
    for (const auto& p : m.points) {
        if (!p.alive) {
            // Holds the place: with points 0 and 2 alive the list is [point, null, point], and a
            // line from 0 to 2 still finds its end.
            points.push_back(nullptr);
            continue;
        }
        json o = {{"at", triple(p.pos)}, {"type", p.ptype}};
        putCommon(o, p.flags, p.color, p.status);
        if (!p.description.IsEmpty()) o["description"] = toUtf8(std::wstring(p.description));
        points.push_back(std::move(o));
    }
    j["points"] = std::move(points);
    for (int t = 1; t <= 3; ++t) {
        json list = json::array();
        for (const auto& e : m.ents[t]) {
            if (!e.alive) {
                list.push_back(nullptr);
                continue;
            }
            json o = json::object();
            if (t == 3) {
                // A spline's start and end are not written separately; the reader takes them from
                // the first and last of these.
                o["points"] = e.pts;
                // Tangents go with a non-zero condition; the reader demands them in that case and
                // ignores them otherwise.
                if (e.tanCond) {
                    o["tangentCondition"] = e.tanCond;
                    o["tangents"] = json::array({triple(e.tan[0]), triple(e.tan[1])});
                    // Written only where a tangent pulls other than
                    // ordinarily, so that files of plain splines stay as
                    // they were.
                    if (e.tanWeight[0] != 1.0 || e.tanWeight[1] != 1.0)
                        o["tangentWeights"] = json::array({e.tanWeight[0], e.tanWeight[1]});
                }
            } else {
                // Ends are indexes into "points", not coordinates, so segments that share a point
                // still share it after reading.
                o["from"] = e.start;
                o["to"] = e.end;
            }
            if (t == 2) {
                // No radius is written: the centre, the normal and the two end points are all the
                // geometry an arc has in the document.
                o["centre"] = triple(e.centre);
                o["normal"] = triple(e.normal);
            }
            putCommon(o, e.flags, e.color, e.status);
            list.push_back(std::move(o));
        }
        j[kSegmentKeys[t]] = std::move(list);
    }
    json planes = json::array();
    // Planes use the same record as segments, with the origin held in the centre field, and refer
    // to no points.
    for (const auto& e : m.ents[impl::sPlane]) {
        if (!e.alive) {
            planes.push_back(nullptr);
            continue;
        }
        json o = {{"origin", triple(e.centre)}, {"normal", triple(e.normal)}};
        putCommon(o, e.flags, e.color, e.status);
        planes.push_back(std::move(o));
    }
    j["planes"] = std::move(planes);
    json rels = json::array();
    for (const auto& r : m.relations) {
        // Written even when deleted, because the reader numbers relations by their place in this
        // list and ties entities to them by that number.
        json o = {{"kind", r.kind}, {"entities", entitiesOf(r.ents, r.entCount)}};
        if (r.deleted) o["deleted"] = 1;
        if (r.state) o["state"] = r.state;
        if (r.stopRoutingFlipping) o["stopFlipping"] = 1;
        rels.push_back(std::move(o));
    }
    j["relations"] = std::move(rels);
    json dims = json::array();
    for (const auto& d : m.dims) {
        json o = {{"kind", d.kind},
                  {"entities", entitiesOf(d.ents, d.entCount)},
                  {"value", d.value},
                  {"driving", d.driving},
                  {"text", triple(d.textPoint)}};
        if (d.deleted) o["deleted"] = 1;
        dims.push_back(std::move(o));
    }
    j["dimensions"] = std::move(dims);
    // A status no one set is the solver's of the time and not kept.
    if (m.solveStatus > 0) j["status"] = m.solveStatus;
    // The splines route on drop makes in this sketch are lightweight.
    if (sk.makesLightWeightRoutingSplines()) j["lightWeightRoutingSplines"] = 1;
    return j;
}

// The sketch must be empty, since indexes in the document count from the first slot. With two
// points already there, the document's point 0 would land in slot 2 and every "from": 0 would name
// the wrong one.
bool sketchFromJson(const json& j, sgSketch* sk, std::string* why) {
    if (!j.is_object()) return documentFail(why, kSection, "must be an object");
    impl& m = sk->impl();
    // Hands back a pointer into j, or to an empty list when the key is missing, so a document may
    // leave a whole section out. The empty list is static so that the pointer outlives the call.
    auto list = [&](const char* key, const json** out) {
        static const json empty = json::array();
        *out = &empty;
        if (!j.contains(key)) return true;
        if (!j[key].is_array()) return documentFail(why, kSection, std::string("\"") + key + "\" must be a list");
        if (j[key].size() > kMaxSlots) return documentFail(why, kSection, std::string("too many ") + key);
        *out = &j[key];
        return true;
    };
    const json* points;
    if (!list("points", &points)) return false;
    for (const json& p : *points) {
        // A null entry skips the checks and is still appended as a fresh record, which keeps the
        // indexes of the points after it.
        impl::pointRec_s r;
        if (!p.is_null()) {
            if (!p.is_object()) return documentFail(why, kSection, "a point must be an object or null");
            double at[3];
            if (!readTriple(p, "at", at, "point", why)) return false;
            r.pos = mgPoint_c(at[0], at[1], at[2]);
            r.alive = 1;
            if (!readInt(p, "type", 0, 16, &r.ptype, "point", why)) return false;
            if (!readCommon(p, &r.flags, &r.color, &r.status, "point", why)) return false;
            if (const auto d = p.find("description"); d != p.end()) {
                if (!d->is_string()) return documentFail(why, kSection, "a point's description must be a text");
                r.description = CString(fromUtf8(d->get<std::string>()).c_str());
            }
        }
        m.appendPoint(r);
    }
    for (int t = 1; t <= 3; ++t) {
        const json* segs;
        if (!list(kSegmentKeys[t], &segs)) return false;
        // "lines" becomes "line", for the refusals below.
        std::string what = std::string(kSegmentKeys[t]).substr(0, std::string(kSegmentKeys[t]).size() - 1);
        for (const json& e : *segs) {
            impl::entRec_s r;
            std::vector<impl::use_s> uses;
            // The slot this segment is about to take. It is read before appendEnt because the
            // point uses are recorded first and must already carry it.
            int index = static_cast<int>(m.ents[t].size());
            if (!e.is_null()) {
                if (!e.is_object()) return documentFail(why, kSection, "a " + what + " must be an object or null");
                std::vector<int> pts;
                if (t == 3) {
                    if (!e.contains("points") || !e["points"].is_array() || e["points"].size() < 2 ||
                        e["points"].size() > kMaxSlots)
                        return documentFail(why, kSection, "a spline needs two or more \"points\"");
                    for (const json& q : e["points"]) {
                        if (!q.is_number_integer())
                            return documentFail(why, kSection, "spline points must be point indexes");
                        // Clamped in 64 bits before the cast, so a huge number cannot wrap round
                        // to a valid index: 4294967297 becomes kMaxSlots instead of 1. Both limits
                        // lie outside the point list, whose last possible index is kMaxSlots - 1,
                        // and the pointAlive check below deals with them.
                        pts.push_back(static_cast<int>(std::clamp<int64_t>(q.get<int64_t>(), -1, kMaxSlots)));
                    }
                    r.pts = pts;
                    r.start = pts.front();
                    r.end = pts.back();
                    if (!readInt(e, "tangentCondition", 0, 3, &r.tanCond, what, why)) return false;
                    if (r.tanCond) {
                        // A missing key yields a null value, which the array test refuses. The
                        // conditional makes a temporary, and binding it to the reference keeps it
                        // alive for the block.
                        const json& tg = e.contains("tangents") ? e["tangents"] : json();
                        if (!tg.is_array() || tg.size() != 2)
                            return documentFail(why, kSection, "spline \"tangents\" must be two vectors");
                        for (int k = 0; k < 2; ++k) {
                            // Wrapped in an object because readTriple looks its numbers up by key.
                            json w = {{"v", tg[k]}};
                            double v[3];
                            if (!readTriple(w, "v", v, "spline tangent", why)) return false;
                            r.tan[k] = mgVector_c(v[0], v[1], v[2]);
                        }
                        // Optional, since the writer leaves the weights out when both are 1; the
                        // record's own values then stand.
                        if (e.contains("tangentWeights")) {
                            const json& tw = e["tangentWeights"];
                            if (!tw.is_array() || tw.size() != 2)
                                return documentFail(why, kSection, "spline \"tangentWeights\" must be two numbers");
                            for (int k = 0; k < 2; ++k) {
                                // Anything that is not a number counts as 0, so the test below
                                // refuses it together with zero and negative weights.
                                const double w = tw[k].is_number() ? tw[k].get<double>() : 0.0;
                                if (!std::isfinite(w) || !(w > 0))
                                    return documentFail(why, kSection,
                                                        "spline tangent weights must be numbers above 0");
                                r.tanWeight[k] = w;
                            }
                        }
                    }
                } else {
                    // readInt accepts a missing key, and -1 is below its range, so a -1 left
                    // afterwards means the key was absent.
                    int from = -1, to = -1;
                    if (!readInt(e, "from", 0, static_cast<int>(kMaxSlots), &from, what, why) ||
                        !readInt(e, "to", 0, static_cast<int>(kMaxSlots), &to, what, why))
                        return false;
                    if (from < 0 || to < 0)
                        return documentFail(why, kSection, "a " + what + " needs \"from\" and \"to\"");
                    pts = {from, to};
                    r.start = from;
                    r.end = to;
                }
                // Covers every point of the segment, and has to precede the arc checks, which
                // index m.points with r.start.
                for (int q : pts)
                    if (!m.pointAlive(q)) return documentFail(why, kSection, "a " + what + " ends at a missing point");
                // Lines only: an arc may start and end at one point, which makes it a full circle.
                if (t == 1 && r.start == r.end) return documentFail(why, kSection, "a line from a point to itself");
                if (t == 2) {
                    double c[3], n[3];
                    if (!readTriple(e, "centre", c, what, why) || !readTriple(e, "normal", n, what, why)) return false;
                    r.centre = mgPoint_c(c[0], c[1], c[2]);
                    r.normal = mgVector_c(n[0], n[1], n[2]);
                    if (r.normal.length() < 1e-12) return documentFail(why, kSection, "an arc with a zero normal");
                    // Such an arc would have no radius.
                    if ((m.points[static_cast<size_t>(r.start)].pos - r.centre).length() < 1e-12)
                        return documentFail(why, kSection, "an arc that starts at its centre");
                }
                if (!readCommon(e, &r.flags, &r.color, &r.status, what, why, t == 3 ? kKnownSplineFlags : kKnownFlags))
                    return false;
                r.alive = 1;
                for (size_t k = 0; k < pts.size(); ++k) {
                    // Marks the inner points of a spline: for four points the values are 0, 1, 1,
                    // 0. Ends of lines and arcs get 0.
                    int interior = t == 3 && k != 0 && k + 1 != pts.size() ? 1 : 0;
                    // A closed arc such as {5, 5} records one use of point 5, not two. That leaves
                    // uses shorter than pts, so the loop below counts by uses.
                    if (t == 2 && k == 1 && pts[1] == pts[0]) break;
                    uses.push_back({t, index, interior});
                }
                for (size_t k = 0; k < uses.size(); ++k) m.addUse(pts[k], uses[k]);
            }
            // Runs for null entries too, so that later segments keep their index.
            m.appendEnt(t, r);
        }
    }
    const json* planes;
    if (!list("planes", &planes)) return false;
    for (const json& p : *planes) {
        impl::entRec_s r;
        if (!p.is_null()) {
            if (!p.is_object()) return documentFail(why, kSection, "a plane must be an object or null");
            double o[3], n[3];
            if (!readTriple(p, "origin", o, "plane", why) || !readTriple(p, "normal", n, "plane", why)) return false;
            r.centre = mgPoint_c(o[0], o[1], o[2]);
            r.normal = mgVector_c(n[0], n[1], n[2]);
            if (r.normal.length() < 1e-12) return documentFail(why, kSection, "a plane with a zero normal");
            if (!readCommon(p, &r.flags, &r.color, &r.status, "plane", why)) return false;
            r.alive = 1;
        }
        m.appendEnt(impl::sPlane, r);
    }
    const json* rels;
    if (!list("relations", &rels)) return false;
    for (const json& o : *rels) {
        // Null is refused here, unlike in the entity lists: a deleted relation still comes as an
        // object.
        if (!o.is_object()) return documentFail(why, kSection, "a relation must be an object");
        sgRelation_s r;
        if (!readInt(o, "kind", 0, 1000, &r.kind, "relation", why) ||
            !readInt(o, "deleted", 0, 1, &r.deleted, "relation", why) ||
            !readInt(o, "state", -1000, 1000, &r.state, "relation", why) ||
            !readInt(o, "stopFlipping", 0, 1, &r.stopRoutingFlipping, "relation", why))
            return false;
        if (!readEntities(o, sk, 3, r.ents, &r.entCount, !r.deleted, "relation", why)) return false;
        // A deleted relation takes its number like the others but is not tied to its entities.
        int ri = m.appendRelation(r);
        if (!r.deleted)
            for (int k = 0; k < r.entCount; ++k) m.addRelRef(r.ents[k], ri, true);
    }
    const json* dims;
    if (!list("dimensions", &dims)) return false;
    for (const json& o : *dims) {
        if (!o.is_object()) return documentFail(why, kSection, "a dimension must be an object");
        sgDimension_s d;
        if (!readInt(o, "kind", 1, 4, &d.kind, "dimension", why) ||
            !readInt(o, "deleted", 0, 1, &d.deleted, "dimension", why) ||
            !readInt(o, "driving", 0, 1, &d.driving, "dimension", why))
            return false;
        // Must be finite, but the coordinate limit is not applied here as it is to the text point.
        if (!o.contains("value") || !o["value"].is_number() || !std::isfinite(o["value"].get<double>()))
            return documentFail(why, kSection, "a dimension needs a \"value\"");
        d.value = o["value"].get<double>();
        double tp[3];
        if (!readTriple(o, "text", tp, "dimension", why)) return false;
        d.textPoint = mgPoint_c(tp[0], tp[1], tp[2]);
        // At most two entities, against three for a relation; the liveness rule is the same.
        if (!readEntities(o, sk, 2, d.ents, &d.entCount, !d.deleted, "dimension", why)) return false;
        int di = m.appendDim(d);
        if (!d.deleted)
            for (int k = 0; k < d.entCount; ++k) m.addDimRef(d.ents[k], di, true);
    }
    // The writer keeps a status above 0 only, so a sketch saved with 0 comes back with -1.
    int status = -1;
    if (!readInt(j, "status", 0, 3, &status, "sketch", why)) return false;
    m.solveStatus = status;
    // Starts at 0 and is set in any case, so a missing key switches the setting off.
    int lightWeight = 0;
    if (!readInt(j, "lightWeightRoutingSplines", 0, 1, &lightWeight, "sketch", why)) return false;
    sk->setLightWeightRoutingSplines(lightWeight);
    return true;
}

namespace {
// Copies recursively, keeping the kind of each number. Object keys arrive in the sorted order json
// holds them in, and that becomes their fixed order in the result.
nlohmann::ordered_json ordered(const nlohmann::json& j) {
    if (j.is_object()) {
        nlohmann::ordered_json o = nlohmann::ordered_json::object();
        for (auto& item : j.items()) o[item.key()] = ordered(item.value());
        return o;
    }
    if (j.is_array()) {
        nlohmann::ordered_json a = nlohmann::ordered_json::array();
        for (const nlohmann::json& e : j) a.push_back(ordered(e));
        return a;
    }
    // A whole value such as 2.0 must stay a float, because the writer's number check looks at
    // floats alone.
    if (j.is_number_float()) return j.get<double>();
    // Tested before the signed case, since is_number_integer is also true for unsigned numbers and
    // values above the int64 range would turn negative there.
    if (j.is_number_unsigned()) return j.get<std::uint64_t>();
    if (j.is_number_integer()) return j.get<std::int64_t>();
    if (j.is_string()) return j.get<std::string>();
    if (j.is_boolean()) return j.get<bool>();
    // What remains is null, the mark of a deleted slot.
    return nullptr;
}
}  // namespace

nlohmann::ordered_json sketchToOrderedJson(const sgSketch& sketch) {
    return ordered(sketchToJson(sketch));
}
