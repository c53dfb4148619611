/*
 * Writes a fabricated route's flattened layouts and the coverings of its segments and fittings
 * into a JSON document, and reads them back. Writing leaves out values that equal their defaults,
 * and reading puts the defaults back. A flattened route is read in a fixed order, sketch,
 * segments, bodies, then notes and the rest, because each step checks its references against what
 * the steps before it built. Readers return false or null with a reason in why. The route adopts
 * flattened routes, and takes coverings, only after the whole section has been read, so a refusal
 * part way leaves it as it was.
 */
#include "afx/CString.h"
#include "model/documentLimits.h"
#include "model/documentRead.h"
#include "model/documentSketch.h"
#include "model/moComponent.h"
#include "model/moFace.h"
#include "model/moModel.h"
#include "routing/flatRouteMap.h"
#include "routing/flattenedRouteDocumentData.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFittingCovering.h"
#include "routing/moFlattenedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgEntHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uoSelFace.h"
#include "ui/uoSelSketchSegment.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

using nlohmann::json;
using nlohmann::ordered_json;

namespace {
constexpr const char* kKey = "flattenedRoute";
constexpr const char* kOthersKey = "otherFlattenedRoutes";
constexpr size_t kMaxText = kMaxDocumentName;
// Lengths and places are metres.
constexpr size_t kMaxItems = kMaxDocumentFlatItems;

// The section this reader's refusals name.
constexpr std::string_view kSection = "flattened route";

std::string utf8(const CString& s) {
    return toUtf8(s.str());
}

ordered_json entitiesToJson(const std::vector<std::pair<int, int>>& ents) {
    ordered_json a = ordered_json::array();
    for (const auto& [type, index] : ents) a.push_back(ordered_json::array({type, index}));
    return a;
}

// A missing key counts as success and leaves out as it was, so a caller can put a default in it
// first, as readFlat does with the tube part's name. A caller that needs the text must test for
// empty itself. The limit counts UTF-8 bytes, not characters.
bool readText(const json& o, const char* key, CString* out) {
    if (!o.contains(key)) return true;
    if (!o[key].is_string() || o[key].get<std::string>().size() > kMaxText) return false;
    *out = CString(fromUtf8(o[key].get<std::string>()));
    return true;
}

bool readSegmentId(const json& v, unsigned* out) {
    int64_t id = 0;
    // The top of the range is one below 0xFFFFFFFF, the value flatRouteMap_c uses as kNoSegment
    // and flatToJson takes as a body of no segment. A document can therefore not name that id.
    if (!documentInt(v, 0, 0xFFFFFFFEll, &id)) return false;
    *out = static_cast<unsigned>(id);
    return true;
}

// [type, index] of a segment entity (line, arc or spline) that the flat
// sketch holds.
bool readEntity(const json& v, const sgSketch* sk, std::pair<int, int>* out) {
    int64_t type = 0, index = 0;
    // The order of the tests matters: the type is checked first because slotCount is then asked
    // for that very type, and the index is limited by its answer.
    if (!v.is_array() || v.size() != 2 || !documentInt(v[0], sgEntHandle::typeLine, sgEntHandle::typeSpline, &type) ||
        !documentInt(v[1], 0, sk->slotCount(static_cast<int>(type)) - 1, &index))
        return false;
    // A slot inside the count may hold no entity, so the range test alone is not enough.
    if (!sgEntHandle(sk, static_cast<int>(index), static_cast<int>(type)).isValid()) return false;
    *out = {static_cast<int>(type), static_cast<int>(index)};
    return true;
}

// On failure out keeps the entities read before the bad one; the callers refuse the whole record,
// so that partial list is not used. An empty list is accepted here.
bool readEntities(const json& v, const sgSketch* sk, std::vector<std::pair<int, int>>* out) {
    if (!v.is_array() || v.size() > kMaxItems) return false;
    out->clear();
    for (const json& e : v) {
        std::pair<int, int> ent;
        if (!readEntity(e, sk, &ent)) return false;
        out->push_back(ent);
    }
    return true;
}

bool readPoint(const json& v, const sgSketch* sk, int* out) {
    int64_t p = 0;
    // The handle is made only after the range test has passed, so the narrowing to int can't
    // change the value.
    if (!documentInt(v, 0, sk->slotCount(sgEntHandle::typePoint) - 1, &p) ||
        !sgPointHandle(sk, static_cast<int>(p)).isValid())
        return false;
    *out = static_cast<int>(p);
    return true;
}

// Zero numbers, an empty code and a false skip are left out to keep the record short. Whether the
// covering has a fixed length is not written here: a body says it beside its covering, and a
// segment by the list the covering stands in.
ordered_json coveringToJson(const moCoveringData_s& c) {
    ordered_json o = {{"name", utf8(c.name)}};
    if (c.count) o["count"] = c.count;
    if (c.length != 0.0) o["length"] = c.length;
    if (c.thickness != 0.0) o["thickness"] = c.thickness;
    if (c.innerDiameter != 0.0) o["innerDiameter"] = c.innerDiameter;
    if (c.outerDiameter != 0.0) o["outerDiameter"] = c.outerDiameter;
    if (!c.insulationSpec.IsEmpty()) o["insulationCode"] = utf8(c.insulationSpec);
    if (c.skip) o["skip"] = true;
    return o;
}

bool readCovering(const json& o, moCoveringData_s* c) {
    // readText accepts a missing name, so the test for an empty one is what makes the name
    // required.
    if (!o.is_object() || !readText(o, "name", &c->name) || c->name.IsEmpty() ||
        !readText(o, "insulationCode", &c->insulationSpec))
        return false;
    // Tested before value() is called, because value() throws when the key is there with a type it
    // can't convert.
    if (o.contains("skip") && !o["skip"].is_boolean()) return false;
    c->skip = o.value("skip", false) ? 1 : 0;
    if (o.contains("count")) {
        int64_t n = 0;
        if (!documentInt(o["count"], 0, 1000, &n)) return false;
        c->count = static_cast<int>(n);
    }
    const std::pair<const char*, double*> numbers[] = {{"length", &c->length},
                                                       {"thickness", &c->thickness},
                                                       {"innerDiameter", &c->innerDiameter},
                                                       {"outerDiameter", &c->outerDiameter}};
    // The numbers go straight into the covering, so after a failure it may be half filled and the
    // caller has to drop it. Negative sizes are refused; zero passes.
    for (const auto& [key, value] : numbers)
        if (o.contains(key) && (!documentNumber(o[key], kMaxDocumentCoordinate, value) || *value < 0.0)) return false;
    return true;
}

// Reads records such as [3, 10, 11, entities, ["Clip-1"]]: segment 3 from point 10 to point 11
// with one component along it. Each record goes into both the flattened route and the map, and a
// bad one stops the reading with the earlier ones already added. That does no harm, since readFlat
// then gives up the whole flattened route.
bool readSegments(const json& list, const moModel_c* assembly, moFlattenedRoute_c* flat, flatRouteMap_c* map,
                  std::string* why) {
    if (!list.is_array() || list.size() > kMaxItems) return documentFail(why, kSection, "\"segments\" must be a list");
    const sgSketch* sk = flat->getFlatSketch();
    for (const json& s : list) {
        flatRouteMap_c::routeSeg2D_s seg;
        if (!s.is_array() || s.size() != 5 || !readSegmentId(s[0], &seg.id) || !readPoint(s[1], sk, &seg.startPoint) ||
            !readPoint(s[2], sk, &seg.endPoint) || !readEntities(s[3], sk, &seg.entities) || !s[4].is_array())
            return documentFail(why, kSection,
                                "a segment must be [id, start point, end point, entities, components] of the sketch");
        // addRouteSeg2D would quietly replace the earlier segment of the same id, so the repeat
        // has to be caught before the call.
        if (map->getRouteSeg2DfromRsegID(seg.id))
            return documentFail(why, kSection, "segment " + std::to_string(seg.id) + " twice");
        // The entities are kept in two places: flatToJson writes them from the flattened route but
        // takes the end points from the map. Both calls are needed for the segment to be written
        // again.
        flat->setSketchEntitiesForRouteSegment(seg.id, seg.entities);
        map->addRouteSeg2D(seg);
        // Without an assembly no name can be found, so a segment that names a component is refused
        // while one with an empty list still passes.
        for (const json& c : s[4]) {
            moComponent_c* comp = c.is_string() && c.get<std::string>().size() <= kMaxText && assembly
                                      ? assembly->findComponentByName(CString(fromUtf8(c.get<std::string>())))
                                      : nullptr;
            if (!comp)
                return documentFail(why, kSection,
                                    "segment " + std::to_string(seg.id) + " names a component the route lacks");
            map->addConnectedComponent(seg.id, comp);
        }
    }
    return true;
}

// Builds one tube reference for each body, including those that are coverings. The segments must
// have been read already, because a body is accepted only for a segment that is laid out. A body
// without "part" goes into the part passed as tubes.
bool readBodies(const json& list, moFabricatedRoute_c* route, const moModel_c* assembly, moFlattenedRoute_c* flat,
                moComponent_c* tubes, std::string* why) {
    if (!list.is_array() || list.size() > kMaxItems) return documentFail(why, kSection, "\"bodies\" must be a list");
    sgSketch* sk = flat->getFlatSketch();
    for (const json& b : list) {
        unsigned id = 0;
        std::vector<std::pair<int, int>> ents;
        if (!b.is_object() || !b.contains("segment") || !readSegmentId(b["segment"], &id) || !b.contains("entities") ||
            !readEntities(b["entities"], sk, &ents))
            return documentFail(why, kSection, "a body needs its \"segment\" and its \"entities\" of the sketch");
        // A segment read with an empty entity list also counts as not laid out.
        if (flat->getSketchEntitiesForRouteSegment(id).empty())
            return documentFail(why, kSection,
                                "a body stands for segment " + std::to_string(id) + ", which is not laid out");
        std::vector<sgEntHandle> handles;
        // The pairs hold the type first, while the handle takes the index first.
        for (const auto& [type, index] : ents) handles.emplace_back(sk, index, type);
        moComponent_c* part = tubes;
        if (b.contains("part")) {
            CString name;
            // Cleared so that a name that isn't found is refused, rather than the body landing
            // unnoticed in the common tube part. The loop doesn't stop at a match: of two
            // components with the same name, the last is taken.
            part = nullptr;
            if (readText(b, "part", &name) && assembly)
                for (moComponent_c* c : assembly->getComponents())
                    if (c->name() == name) part = c;
            if (!part) return documentFail(why, kSection, "a body's \"part\" must name a part of the route");
        }
        // Held by a unique_ptr until the very end, so the refusals below free the tube.
        auto tube = std::make_unique<moFabRouteTubeRef_c>(route, part, handles);
        tube->setRouteSegmentId(id);
        if (b.contains("covering")) {
            moCoveringData_s c;
            if (!readCovering(b["covering"], &c))
                return documentFail(why, kSection, "a covering needs its name and lengths");
            // Checked before the value() call below, which would throw on another type.
            if (b.contains("fixedLength") && !b["fixedLength"].is_boolean())
                return documentFail(why, kSection, "\"fixedLength\" must be true or false");
            tube->setCovering(1);
            if (b.value("fixedLength", false)) tube->setFixedLengthCoveringData(c);
            else tube->setCoveringData(c);
            // The name is also given by itself, as flatToJson writes the name from getCoveringName
            // and not from the covering's data.
            tube->setCoveringData(c.name);
        }
        // Its length, placement, name and body in the tube part, as the
        // update built them from the same entities.
        if (!tube->regenerate())
            return documentFail(why, kSection, "the body of segment " + std::to_string(id) + " has no entity");
        // Only a tube that regenerated gets here. release() gives up ownership, so from now on the
        // flattened route has the pointer.
        flat->addSmartTubeRef(tube.release());
    }
    return true;
}

// Reads the notes and hangs each one on its tube face or sketch entity again. The tubes must be
// there already, or a note on a tube would find none. A document without "notes" is valid and adds
// none.
bool readNotes(const json& o, moFlattenedRoute_c* flat, std::string* why) {
    if (!o.contains("notes")) return true;
    const json& list = o["notes"];
    if (!list.is_array() || list.size() > kMaxItems) return documentFail(why, kSection, "\"notes\" must be a list");
    const sgSketch* sk = flat->getFlatSketch();
    // Segment id to the id of the note shown for it. It is filled during the loop and handed to
    // the flattened route after the last note has been read.
    std::map<unsigned, int> shown;
    // The tube along each entity, as the flattened route answers it (the
    // first in its order), indexed once for all the notes: the tubes are
    // read before the notes and stay as they are while the notes are read.
    std::map<std::pair<int, int>, moFabRouteTubeRef_c*> tubeOf;
    // emplace doesn't overwrite, so when two tubes run along one entity the first in the list
    // stays, as with a pipe listed before its covering.
    for (moFabRouteTubeRef_c* t : flat->getSmartTubeRefs())
        for (const sgEntHandle& h : t->getTubeSegments()) tubeOf.emplace(std::pair{h.getType(), h.getIndex()}, t);
    for (const json& n : list) {
        moFlattenedRoute_c::note_s note;
        double xyz[3] = {0.0, 0.0, 0.0};
        // Zero stands for no view: flatToJson leaves out a zero view, and a view that is written
        // must be at least 1.
        int64_t display = 0, view = 0;
        // ok carries the result through the steps below, and once it is false they no longer look
        // into the note. That order is needed: operator[] on a const json object is undefined for
        // a missing key, so contains() and the type tests have to come first.
        bool ok = n.is_object() && n.contains("segment") && readSegmentId(n["segment"], &note.segmentId) &&
                  readText(n, "text", &note.text) && readText(n, "tag", &note.tag) && n.contains("location") &&
                  n["location"].is_array() && n["location"].size() == 3;
        for (int i = 0; ok && i < 3; ++i) ok = documentNumber(n["location"][i], kMaxDocumentCoordinate, &xyz[i]);
        // Optional values are checked only when present; those left out keep the defaults of
        // note_s or of the locals above.
        ok = ok && (!n.contains("entity") || readEntity(n["entity"], sk, &note.entity)) &&
             (!n.contains("display") || documentInt(n["display"], -1000, 1000, &display)) &&
             (!n.contains("shown") || n["shown"].is_boolean()) &&
             (!n.contains("alsoOnEntity") || n["alsoOnEntity"].is_boolean()) &&
             (!n.contains("view") || documentInt(n["view"], 1, 1000000, &view)) &&
             (!n.contains("offset") ||
              (documentNumber(n["offset"], kMaxDocumentCoordinate, &note.offset) && note.offset >= 0.0));
        // A note without "position" gets the origin.
        double at[3] = {0.0, 0.0, 0.0};
        int64_t attachment = 0;
        ok = ok && (!n.contains("angle") || documentNumber(n["angle"], kMaxDocumentCoordinate, &note.angle)) &&
             (!n.contains("attachment") || documentInt(n["attachment"], 0, 2, &attachment));
        if (ok && n.contains("position")) {
            ok = n["position"].is_array() && n["position"].size() == 3;
            for (int i = 0; ok && i < 3; ++i) ok = documentNumber(n["position"][i], kMaxDocumentCoordinate, &at[i]);
        }
        if (ok && n.contains("settings")) {
            const json& set = n["settings"];
            // The order must match the array flatToJson writes, since the eight numbers have no
            // names in the document. Exactly eight are accepted, and each goes straight into the
            // note through its pointer.
            int* fields[8] = {&note.justification, &note.changeBoxStyle, &note.layer,       &note.displaySwitch,
                              &note.settings[0],   &note.settings[1],    &note.settings[2], &note.settings[3]};
            ok = set.is_array() && set.size() == 8;
            for (size_t i = 0; ok && i < 8; ++i) {
                int64_t v = 0;
                ok = documentInt(set[i], -1000, 1000, &v);
                *fields[i] = static_cast<int>(v);
            }
        }
        double hang[3] = {0.0, 0.0, 0.0};
        // Remembered apart from the coordinates, because a point at the origin is a valid place to
        // hang and can't serve as the sign that none was given.
        const bool hangs = ok && n.contains("attachedAt");
        if (hangs) {
            ok = n["attachedAt"].is_array() && n["attachedAt"].size() == 3;
            for (int i = 0; ok && i < 3; ++i) ok = documentNumber(n["attachedAt"][i], kMaxDocumentCoordinate, &hang[i]);
        }
        if (!ok) return documentFail(why, kSection, "a note needs its \"segment\", texts and \"location\"");
        note.location = mgPoint_c(xyz[0], xyz[1], xyz[2]);
        note.position = mgPoint_c(at[0], at[1], at[2]);
        note.attachment = static_cast<int>(attachment);
        // flatToJson leaves out "attachedAt" when it equals the location, so a missing one means
        // the location and not the origin.
        note.attachedAt = hangs ? mgPoint_c(hang[0], hang[1], hang[2]) : note.location;
        // It hangs again on what it hung on: the side of the tube body along
        // its entity, or the entity itself.
        const sgEntHandle entity(sk, note.entity.second, note.entity.first);
        // A note whose entity is not a segment of the sketch is still added, only without anything
        // it hangs on.
        if (note.attachment == 2 && entity.isSegment())
            note.attachedTo = std::make_shared<uoSelSketchSegment_c>(entity);
        if (note.attachment == 1 && n.value("alsoOnEntity", false) && entity.isSegment())
            note.alsoAttachedTo = std::make_shared<uoSelSketchSegment_c>(entity);
        // Attachment 1 hangs on a tube body: the entity leads to the tube, and the tube to its
        // faces.
        if (note.attachment == 1 && entity.isSegment()) {
            auto found = tubeOf.find(note.entity);
            moFabRouteTubeRef_c* tube = found == tubeOf.end() ? nullptr : found->second;
            // The first cylindrical face is taken and the search ends there; flat faces such as
            // the tube's ends are passed over.
            for (const auto& face : flat->getTubeBodyFaces(tube))
                if (face->isCylindrical()) {
                    note.attachedTo = std::make_shared<uoSelFace_c>(face);
                    note.attachedTo->setComponents(tube->getComponent());
                    break;
                }
        }
        note.displayState = static_cast<int>(display);
        note.viewId = static_cast<int>(view);
        // The document holds no note ids. The flattened route gives a new one here, and the
        // "shown" flag carries what the old id was needed for.
        const int id = flat->addAnnotation(note);
        if (n.value("shown", false)) {
            // A segment shows at most one note: two notes of segment 5 that both have "shown"
            // refuse the document, while further notes without it are fine.
            if (shown.count(note.segmentId))
                return documentFail(why, kSection, "two notes shown for segment " + std::to_string(note.segmentId));
            shown[note.segmentId] = id;
        }
    }
    for (const auto& [segment, id] : shown) flat->insertAnnotationID(segment, id);
    return true;
}
}  // namespace

namespace {
// One flattened route as an object; null for one not laid out.
ordered_json flatToJson(const moFlattenedRoute_c* flat) {
    // Without a flattened route, a sketch or a map the result is a null JSON value, which
    // flattenedRouteDocumentDataToJson tests for so that no empty entry is written.
    const flatRouteMap_c* map = flat ? flat->getFlatRouteMap() : nullptr;
    if (!flat || !flat->getFlatSketch() || !map) return ordered_json();
    ordered_json o = ordered_json::object();
    if (!flat->getConfigurationName().IsEmpty()) o["configuration"] = utf8(flat->getConfigurationName());
    if (!flat->getFeatureName().IsEmpty()) o["featureName"] = utf8(flat->getFeatureName());
    if (!flat->getPlaneName().IsEmpty()) o["plane"] = utf8(flat->getPlaneName());
    if (flat->getLayoutKind()) o["layoutKind"] = flat->getLayoutKind();
    // Whatever the nonzero value, 1 is written, as readFlat accepts only 0 or 1.
    if (flat->m_fullUpdateRequest) o["fullUpdateRequest"] = 1;
    o["sketch"] = sketchToOrderedJson(*flat->getFlatSketch());
    ordered_json segments = ordered_json::array();
    for (unsigned id : flat->getRouteSegmentIds()) {
        const flatRouteMap_c::routeSeg2D_s* seg = map->getRouteSeg2DfromRsegID(id);
        // A segment known to the flattened route but not to the map has no end points to write, so
        // it is left out.
        if (!seg) continue;
        ordered_json comps = ordered_json::array();
        for (const moComponent_c* c : map->getConnectedComponentsList(id))
            if (c) comps.push_back(utf8(c->name()));
        segments.push_back(ordered_json::array(
            {id, seg->startPoint, seg->endPoint, entitiesToJson(flat->getSketchEntitiesForRouteSegment(id)), comps}));
    }
    o["segments"] = std::move(segments);
    // The part the tube bodies are in: the one inserted into the route,
    // else the flattener's own.
    const moComponent_c* tubes = flat->getTubeComponent();
    // A component with a parent is one inserted into the route. Coverings are passed over, since
    // they may sit in parts of their own.
    for (const moFabRouteTubeRef_c* t : flat->getSmartTubeRefs())
        if (!t->isCovering() && t->getComponent() && t->getComponent()->parent()) {
            tubes = t->getComponent();
            break;
        }
    if (tubes) o["tubePart"] = {{"name", utf8(tubes->name())}, {"file", utf8(tubes->file())}};
    ordered_json bodies = ordered_json::array();
    for (const moFabRouteTubeRef_c* t : flat->getSmartTubeRefs()) {
        // A body of no segment is not the route's: the update deletes it.
        if (t->getRouteSegmentId() == 0xFFFFFFFFu || t->m_isOrphan) continue;
        std::vector<std::pair<int, int>> ents;
        // Only handles that still point at an entity are written. A body with none left is
        // dropped, because readBodies would refuse it when regenerate fails.
        for (const sgEntHandle& h : t->getTubeSegments())
            if (h.isValid()) ents.emplace_back(h.getType(), h.getIndex());
        if (ents.empty()) continue;
        // The body's length and placement are not written; readBodies has regenerate work them out
        // from these entities.
        ordered_json b = {{"segment", t->getRouteSegmentId()}, {"entities", entitiesToJson(ents)}};
        if (t->isCovering()) {
            moCoveringData_s c = t->getCoveringData();
            c.name = t->getCoveringName();
            b["covering"] = coveringToJson(c);
            if (t->getCoveringData().fixedLength) b["fixedLength"] = true;
            // A covering in a part of its own in the route names it.
            if (t->getComponent() && t->getComponent() != tubes && t->getComponent()->parent())
                b["part"] = utf8(t->getComponent()->name());
        }
        bodies.push_back(std::move(b));
    }
    o["bodies"] = std::move(bodies);
    if (!flat->getNotes().empty()) {
        std::map<int, unsigned> shown;
        // Turned round from segment to note into note to segment, so that each note below can look
        // itself up by its id.
        for (const auto& [segment, id] : flat->getRouteSegmentIdToDisplayObjIdMap()) shown[id] = segment;
        ordered_json notes = ordered_json::array();
        for (const moFlattenedRoute_c::note_s& n : flat->getNotes()) {
            // Adding 0.0 turns a negative zero into a plain one and changes no other number, so
            // the text never shows "-0.0". The same is done for the other points and moves below.
            ordered_json no = {
                {"segment", n.segmentId},
                {"text", utf8(n.text)},
                {"tag", utf8(n.tag)},
                {"location", ordered_json::array({n.location.x() + 0.0, n.location.y() + 0.0, n.location.z() + 0.0})}};
            // An entity that is no longer a segment is left out, as readEntity would refuse the
            // whole note over it.
            if (sgEntHandle(flat->getFlatSketch(), n.entity.second, n.entity.first).isSegment())
                no["entity"] = ordered_json::array({n.entity.first, n.entity.second});
            if (n.displayState) no["display"] = n.displayState;
            if (n.viewId) no["view"] = n.viewId;
            if (n.offset != 0.0) no["offset"] = n.offset;
            if (!(n.position == mgPoint_c()))
                no["position"] =
                    ordered_json::array({n.position.x() + 0.0, n.position.y() + 0.0, n.position.z() + 0.0});
            if (n.angle != 0.0) no["angle"] = n.angle;
            // As made: justification, change-box style, layer, display
            // switch and the host's four settings.
            if (n.justification != -1)
                no["settings"] = ordered_json::array({n.justification, n.changeBoxStyle, n.layer, n.displaySwitch,
                                                      n.settings[0], n.settings[1], n.settings[2], n.settings[3]});
            if (n.attachment) no["attachment"] = n.attachment;
            // Left out when the note hangs at its own location, which readNotes assumes when the
            // key is missing.
            if (n.attachment && !(n.attachedAt == n.location))
                no["attachedAt"] =
                    ordered_json::array({n.attachedAt.x() + 0.0, n.attachedAt.y() + 0.0, n.attachedAt.z() + 0.0});
            if (n.attachment == 1 && n.alsoAttachedTo) no["alsoOnEntity"] = true;
            // The segment is compared as well as the id, so a note is marked only when it is shown
            // for its own segment.
            if (auto it = shown.find(n.id); it != shown.end() && it->second == n.segmentId) no["shown"] = true;
            notes.push_back(std::move(no));
        }
        o["notes"] = std::move(notes);
    }
    if (!flat->getMoveRotatedRouteSegXFormsInfo().empty()) o["moved"] = flat->getMoveRotatedRouteSegXFormsInfo();
    // Where the person moved flat points on the form board: [point, dx, dy, dz].
    ordered_json userMoves = ordered_json::array();
    // Each move is written as a point index and a shift in metres: [7, 0.05, 0.0, 0.0] is point 7
    // moved by 5 cm along x.
    for (const auto& [point, by] : flat->getUserPointMoves())
        userMoves.push_back(ordered_json::array({point, by.x() + 0.0, by.y() + 0.0, by.z() + 0.0}));
    if (!userMoves.empty()) o["userMoves"] = std::move(userMoves);
    // What the other configurations show of the bodies.
    ordered_json shownIn = ordered_json::array();
    // One record for each configuration, with the names and lengths of its bodies. The component
    // is added only when it has a name, and readShownIn turns a missing one back into an empty
    // text.
    for (const CString& config : flat->getDisplayConfigurations()) {
        ordered_json bodies = ordered_json::array();
        for (const auto& [name, length] : flat->getDisplayedBodies(config))
            bodies.push_back(ordered_json::array({utf8(name), length}));
        ordered_json shown = {{"configuration", utf8(config)}, {"bodies", std::move(bodies)}};
        if (const CString through = flat->getDisplayComponent(config); !through.IsEmpty())
            shown["component"] = utf8(through);
        shownIn.push_back(std::move(shown));
    }
    if (!shownIn.empty()) o["shownIn"] = std::move(shownIn);
    return o;
}
}  // namespace

// Writes the current flattened route under one key and the others as a list under another. A route
// with none leaves both keys out, which the reader accepts as nothing to do.
void flattenedRouteDocumentDataToJson(const moFabricatedRoute_c& route, ordered_json& doc) {
    ordered_json current = flatToJson(route.getFlattenedRoute());
    if (!current.is_null()) doc[kKey] = std::move(current);
    // The flattened routes other flat configurations keep.
    ordered_json others = ordered_json::array();
    for (const moFlattenedRoute_c* flat : route.getOtherFlattenedRoutes())
        if (ordered_json o = flatToJson(flat); !o.is_null()) others.push_back(std::move(o));
    if (!others.empty()) doc[kOthersKey] = std::move(others);
}

namespace {
// Each configuration's shown bodies: [name, length] pairs.
bool readShownIn(const json& list, moFlattenedRoute_c* flat, std::string* why) {
    if (!list.is_array() || list.size() > kMaxItems) return documentFail(why, kSection, "\"shownIn\" must be a list");
    for (const json& c : list) {
        CString config;
        // readText passes a missing or empty text, so contains() and IsEmpty() are both needed to
        // insist on a configuration name.
        if (!c.is_object() || !c.contains("configuration") || !readText(c, "configuration", &config) ||
            config.IsEmpty() || !c.contains("bodies") || !c["bodies"].is_array() || c["bodies"].size() > kMaxItems)
            return documentFail(why, kSection,
                                "a configuration's shown bodies need its \"configuration\" and its \"bodies\"");
        std::vector<std::pair<CString, double>> bodies;
        // The bodies are collected first and handed over below in one call, after the component's
        // name has been checked too.
        for (const json& b : c["bodies"]) {
            double length = 0.0;
            if (!b.is_array() || b.size() != 2 || !b[0].is_string() || b[0].get<std::string>().size() > kMaxText ||
                !documentNumber(b[1], kMaxDocumentCoordinate, &length) || length < 0.0)
                return documentFail(why, kSection, "a shown body must be [name, length]");
            bodies.emplace_back(CString(fromUtf8(b[0].get<std::string>())), length);
        }
        CString through;
        if (!readText(c, "component", &through))
            return documentFail(why, kSection,
                                "a configuration's shown bodies name their \"component\" by a short text");
        // Both calls are made even when no component was given; the name is then empty, just what
        // flatToJson leaves out.
        flat->setDisplayedBodies(config, std::move(bodies));
        flat->setDisplayComponent(config, through);
    }
    return true;
}

// The person's moves of flat points: [point, dx, dy, dz], each point once.
bool readUserMoves(const json& list, moFlattenedRoute_c* flat, std::string* why) {
    if (!list.is_array() || list.size() > kMaxItems) return documentFail(why, kSection, "\"userMoves\" must be a list");
    for (const json& m : list) {
        int point = -1;
        double by[3] = {0.0, 0.0, 0.0};
        // The move names a point of the flat sketch, so the sketch must have been read before the
        // moves.
        bool ok = m.is_array() && m.size() == 4 && readPoint(m[0], flat->getFlatSketch(), &point);
        for (int i = 0; ok && i < 3; ++i) ok = documentNumber(m[i + 1], kMaxDocumentCoordinate, &by[i]);
        // The flattened route is newly made, so the moves it holds are those read in this loop. A
        // second record for point 7 is refused instead of replacing the first.
        if (!ok || flat->getUserPointMoves().count(point))
            return documentFail(why, kSection,
                                "a user move must be [point, dx, dy, dz] of a flat point, each point once");
        flat->setUserPointMove(point, mgVector_c(by[0], by[1], by[2]));
    }
    return true;
}
}  // namespace

namespace {
// Returns null where documentFail returns false, so that readFlat can report and leave in one
// statement.
std::nullptr_t failFlat(std::string* why, const std::string& w) {
    documentFail(why, kSection, w);
    return nullptr;
}

// Builds a complete flattened route on its own and returns it, or null with the reason in why. The
// route is passed on to the tube references but adopts nothing here; that is left to the caller.
std::unique_ptr<moFlattenedRoute_c> readFlat(const json& o, moFabricatedRoute_c* route, const moModel_c* assembly,
                                             std::string* why) {
    if (!o.is_object() || !o.contains("sketch") || !o.contains("segments") || !o.contains("bodies"))
        return failFlat(why, "a flattened route must be an object with \"sketch\", \"segments\" and \"bodies\"");
    auto flat = std::make_unique<moFlattenedRoute_c>();
    CString config, feature, plane;
    if (!readText(o, "configuration", &config) || !readText(o, "featureName", &feature) ||
        !readText(o, "plane", &plane))
        return failFlat(why, "\"configuration\", \"featureName\" and \"plane\" must be short texts");
    flat->setConfigurationName(config);
    flat->setFeatureName(feature);
    flat->setPlaneName(plane);
    // Both stay 0 when their keys are missing, matching flatToJson, which leaves out a zero.
    int64_t kind = 0, full = 0;
    if (o.contains("layoutKind") && !documentInt(o["layoutKind"], 0, 100, &kind))
        return failFlat(why, "\"layoutKind\" must be a small number");
    if (o.contains("fullUpdateRequest") && !documentInt(o["fullUpdateRequest"], 0, 1, &full))
        return failFlat(why, "\"fullUpdateRequest\" must be 0 or 1");
    flat->setLayoutKind(static_cast<int>(kind));
    flat->m_fullUpdateRequest = static_cast<int>(full);
    auto* sketch = new sgSketch();
    // Set on the flattened route before it is filled, because the readers below get the sketch
    // from it.
    flat->setFlatSketch(sketch);
    if (!sketchFromJson(o["sketch"], sketch, why)) return nullptr;
    auto* map = new flatRouteMap_c();
    // The map is set at once too; readSegments then fills the map and the flattened route side by
    // side.
    flat->setFlatRouteMap(map);
    if (!readSegments(o["segments"], assembly, flat.get(), map, why)) return nullptr;
    // These names stand when the document has no "tubePart", or one without a name or file, since
    // readText leaves them alone for a missing key.
    CString tubeName(L"FlatTubes"), tubeFile(L"FlatTubes.qmlprt");
    if (o.contains("tubePart") && (!o["tubePart"].is_object() || !readText(o["tubePart"], "name", &tubeName) ||
                                   !readText(o["tubePart"], "file", &tubeFile)))
        return failFlat(why, "\"tubePart\" must name the tube part and its file");
    // The tube part of the bodies: the part inserted into the route, else
    // one in memory, as the flattener made it.
    moComponent_c* tubes = nullptr;
    // Looked up by name only; the file plays no part in the match. When several components share
    // the name, the last is taken.
    if (assembly)
        for (moComponent_c* c : assembly->getComponents())
            if (c->name() == tubeName) tubes = c;
    if (!tubes) {
        // Made only when the assembly has no such component. This part has its own empty part
        // model and is set as the flattened route's tube component, where flatToJson looks when no
        // tube sits in an inserted part.
        tubes = new moComponent_c(tubeName, tubeFile);
        tubes->setModel(new moModel_c(moModel_c::kindPart));
        flat->setTubeComponent(tubes);
    }
    // The bodies come first because readNotes looks up the tubes they create.
    if (!readBodies(o["bodies"], route, assembly, flat.get(), tubes, why) || !readNotes(o, flat.get(), why))
        return nullptr;
    if (o.contains("moved")) {
        const json& moved = o["moved"];
        if (!moved.is_array() || moved.size() > kMaxItems) return failFlat(why, "\"moved\" must be a list of segments");
        for (const json& m : moved) {
            unsigned id = 0;
            // The segments are read by now, so an id without entities is one the layout doesn't
            // have.
            if (!readSegmentId(m, &id) || flat->getSketchEntitiesForRouteSegment(id).empty())
                return failFlat(why, "\"moved\" names a segment that is not laid out");
            flat->addMoveRotatedRouteSeg(id);
        }
    }
    if (o.contains("userMoves") && !readUserMoves(o["userMoves"], flat.get(), why)) return nullptr;
    if (o.contains("shownIn") && !readShownIn(o["shownIn"], flat.get(), why)) return nullptr;
    return flat;
}
}  // namespace

bool readFlattenedRouteDocumentData(const json& doc, moFabricatedRoute_c* route, const moModel_c* assembly,
                                    std::string* why) {
    // A document with neither key is valid for any route, even a null one, so this test stands
    // before the one on the route.
    if (!doc.contains(kKey) && !doc.contains(kOthersKey)) return true;
    if (!route || !route->getRouteSketch())
        return documentFail(why, kSection, "only a route with a route sketch has one");
    // Everything is read into this list before the route is changed. On a refusal the unique_ptrs
    // free what was read so far.
    std::vector<std::unique_ptr<moFlattenedRoute_c>> read;
    if (doc.contains(kOthersKey)) {
        const json& others = doc[kOthersKey];
        if (!others.is_array() || others.size() > kMaxItems)
            return documentFail(why, kSection, "\"otherFlattenedRoutes\" must be a list");
        for (const json& o : others) {
            // A null result is pushed too and then checked at the back of the list; readFlat has
            // already put the reason in why.
            read.push_back(readFlat(o, route, assembly, why));
            if (!read.back()) return false;
        }
    }
    // Read after the others, whichever key comes first in the document, so that it ends up last in
    // the list.
    if (doc.contains(kKey)) {
        read.push_back(readFlat(doc[kKey], route, assembly, why));
        if (!read.back()) return false;
    }
    // One of no configuration is shown where no configuration has its own:
    // two would leave it open which.
    if (std::count_if(read.begin(), read.end(), [](const std::unique_ptr<moFlattenedRoute_c>& f) {
            return f->getConfigurationName().IsEmpty();
        }) > 1)
        return documentFail(why, kSection, "only one flattened route may be without \"configuration\"");
    // Each adopted in turn: the one adopted before, a configuration's, is
    // kept; the current one comes last.
    for (auto& flat : read) route->adoptFlattenedRoute(flat.release());
    return true;
}

// Goes over the lines, arcs and splines of the route sketch, not the flat one, and writes the
// coverings of the property found at each. Without a property map or a route sketch nothing is
// written.
void segmentCoveringsToJson(const moFabricatedRoute_c& route, ordered_json& doc) {
    moPropertySketchMap_c* map = route.getPropertySketchMap();
    sgSketch* sk = route.getRouteSketch();
    if (!map || !sk) return;
    ordered_json list = ordered_json::array();
    // Several entities can share one property. It is written once, under the first of them in the
    // order lines, arcs, splines, and readSegmentCoverings finds it again through that entity.
    std::set<const moBaseRouteProperty_c*> seen;
    for (int type : {sgEntHandle::typeLine, sgEntHandle::typeArc, sgEntHandle::typeSpline})
        for (int i = 0; i < sk->slotCount(type); ++i) {
            sgEntHandle ent(sk, i, type);
            const moBaseRouteProperty_c* p = ent.isValid() ? map->getProperty(&ent) : nullptr;
            if (!p || !seen.insert(p).second || (p->getCoverings().empty() && p->getFixedLengthCoverings().empty()))
                continue;
            ordered_json o = {{"entity", ordered_json::array({type, i})}};
            for (const auto& [key, coverings] :
                 {std::pair<const char*, const std::vector<moCoveringData_s>*>{"coverings", &p->getCoverings()},
                  {"fixedLengthCoverings", &p->getFixedLengthCoverings()}}) {
                // An empty list gets no key. A property with neither kind of covering was already
                // passed over above.
                if (coverings->empty()) continue;
                ordered_json a = ordered_json::array();
                for (const moCoveringData_s& c : *coverings) a.push_back(coveringToJson(c));
                o[key] = std::move(a);
            }
            list.push_back(std::move(o));
        }
    if (!list.empty()) doc["segmentCoverings"] = std::move(list);
}

// Adds the coverings to properties that exist already, so the route sketch and its property map
// must be in place before this is called. It doesn't create a property, and coverings a property
// already has are not removed.
bool readSegmentCoverings(const json& doc, moFabricatedRoute_c* route, std::string* why) {
    if (!doc.contains("segmentCoverings")) return true;
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    const json& list = doc["segmentCoverings"];
    if (!map || !sk || !list.is_array() || list.size() > kMaxItems)
        return documentFail(why, "segment coverings",
                            "\"segmentCoverings\" must be a list of a route with a route sketch");
    // Read whole first: a bad record changes no property.
    std::vector<std::pair<moBaseRouteProperty_c*, moCoveringData_s>> read;
    // Compared by property and not by entity: two records that name different entities of one
    // property are refused, as the writer makes one record for each property.
    std::set<moBaseRouteProperty_c*> seen;
    for (const json& o : list) {
        std::pair<int, int> ent;
        if (!o.is_object() || !o.contains("entity") || !readEntity(o["entity"], sk, &ent))
            return documentFail(why, "segment coverings", "each needs the \"entity\" of a route segment");
        // The pair is type then index, and the handle takes them the other way round.
        sgEntHandle h(sk, ent.second, ent.first);
        moBaseRouteProperty_c* p = map->getProperty(&h);
        if (!p || !seen.insert(p).second)
            return documentFail(why, "segment coverings",
                                "an entity without a property of its own, or one named twice");
        for (const char* key : {"coverings", "fixedLengthCoverings"}) {
            if (!o.contains(key)) continue;
            if (!o[key].is_array() || o[key].size() > 1000)
                return documentFail(why, "segment coverings", std::string("bad \"") + key + "\"");
            for (const json& c : o[key]) {
                moCoveringData_s covering;
                if (!readCovering(c, &covering))
                    return documentFail(why, "segment coverings", "a covering needs its name and lengths");
                // The list's key decides this, because a covering's own record says nothing about
                // a fixed length.
                covering.fixedLength = std::string(key) == "fixedLengthCoverings" ? 1 : 0;
                // One pair for each covering: a record with two "coverings" and one
                // "fixedLengthCoverings" adds three pairs with the same property, which are then
                // added in that order.
                read.emplace_back(p, covering);
            }
        }
    }
    for (const auto& [p, c] : read) p->addCovering(c);
    return true;
}

namespace {
// The in-line fitting of the route at the sketch point, or null.
moFabRouteCompFactory_c* inLineFittingAt(moFabricatedRoute_c& route, int point) {
    suObArray& all = route.getSkConArray();
    for (int i = 0; i < all.GetSize(); ++i) {
        auto* f = static_cast<moFabRouteCompFactory_c*>(all.GetAt(i));
        // The class is checked at run time before the cast below, since the array also holds other
        // kinds of objects and may hold null.
        if (f && f->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))) {
            const sgEntHandle* at = static_cast<moFabRouteInLineFittingRef_c*>(f)->getHandle();
            if (at && at->isPoint() && at->getIndex() == point) return f;
        }
    }
    return nullptr;
}
}  // namespace

// A fitting covering is stored as the sketch point of its in-line fitting and its name. Coverings
// of other fittings, or of one whose handle is no point, are left out, because the point is the
// only way the reader finds the fitting again.
void fittingCoveringsToJson(const moFabricatedRoute_c& route, ordered_json& doc) {
    ordered_json list = ordered_json::array();
    for (const moFittingCovering_c* c : route.getFittingCoverings()) {
        auto* f = c->getFitting() && c->getFitting()->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))
                      ? static_cast<const moFabRouteInLineFittingRef_c*>(c->getFitting())
                      : nullptr;
        // A covering taken off its fitting is gone for good.
        if (!c->getKeepFlag() || !f || !f->getHandle() || !f->getHandle()->isPoint()) continue;
        list.push_back({{"point", f->getHandle()->getIndex()}, {"name", utf8(c->getName())}});
    }
    if (!list.empty()) doc["fittingCoverings"] = std::move(list);
}

bool readFittingCoverings(const json& doc, moFabricatedRoute_c* route, std::string* why) {
    if (!doc.contains("fittingCoverings")) return true;
    // Puts its own section name in front of the reason, and works without a place to write it when
    // why is null.
    auto failed = [why](const std::string& w) {
        if (why) *why = "fitting coverings: " + w;
        return false;
    };
    const json& list = doc["fittingCoverings"];
    if (!route || !list.is_array() || list.size() > kMaxItems)
        return failed("\"fittingCoverings\" must be a list of a route");
    // Read whole first: a bad record gives the route no covering.
    std::vector<std::pair<moFabRouteCompFactory_c*, CString>> read;
    for (const json& o : list) {
        int64_t point = -1;
        CString name;
        // The upper limit keeps the number within an int, so the cast below can't wrap. Whether
        // the point exists shows only when a fitting is sought there.
        if (!o.is_object() || !o.contains("point") || !documentInt(o["point"], 0, INT32_MAX, &point) ||
            !readText(o, "name", &name) || name.IsEmpty())
            return failed("each needs the \"point\" of its fitting and a \"name\"");
        // The route's in-line fittings must be in place before this is called, or no record can
        // find its own.
        moFabRouteCompFactory_c* f = inLineFittingAt(*route, static_cast<int>(point));
        if (!f) return failed("no in-line fitting of the route at point " + std::to_string(point));
        // Compared by the fitting found, not by the number in the record, and only against this
        // document's records, not against coverings the route already has.
        for (const auto& r : read)
            if (r.first == f) return failed("a fitting covered twice");
        read.emplace_back(f, name);
    }
    // Reached only when each record found its fitting. The route is handed a new covering for
    // each, in document order.
    for (const auto& [f, name] : read) route->addFittingCovering(new moFittingCovering_c(f, name));
    return true;
}
