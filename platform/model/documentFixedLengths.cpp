/*
 * Turns a route's fixed-length records into JSON and back. A record lists segment ids, while the
 * length of each segment sits in its route property, so both directions go through the route's
 * property map to join the two. Reading takes two passes: the first checks the list and gathers
 * records and properties, the second changes the route. The route's segments must therefore be in
 * the map before the list is read.
 */
#include "model/documentFixedLengths.h"
#include "model/documentLimits.h"
#include "model/documentRead.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtFixedLengthData.h"

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>
#include <vector>

namespace {
constexpr size_t kMaxRecords = kMaxDocumentFixedLengthRecords;
constexpr size_t kMaxSegments = kMaxDocumentFixedLengthSegments;

// Zero passes, since a segment may be listed with no length of its own; the upper limit itself is
// refused.
bool goodLength(const nlohmann::json& v) {
    return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= 0.0 &&
           v.get<double>() < kMaxDocumentCoordinate;
}
}  // namespace

nlohmann::ordered_json fixedLengthsToJson(const moFabricatedRoute_c& route) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    const moPropertySketchMap_c* map = route.getPropertySketchMap();
    for (const rtFixedLengthData_c* r : route.getFixedLengthData()) {
        nlohmann::ordered_json segs = nlohmann::ordered_json::array();
        for (unsigned id : r->getSegmentIds()) {
            const moBaseRouteProperty_c* p = map ? map->getPropertyFromSegID(id) : nullptr;
            // A segment without a property is still listed, with length 0.0, so the record keeps
            // its id.
            segs.push_back(nlohmann::ordered_json::array({id, p ? p->fixedLength() : 0.0}));
        }
        list.push_back({{"id", r->getId()}, {"kind", r->getKind()}, {"length", r->getLength()}, {"segments", segs}});
    }
    return list;
}

bool fixedLengthsFromJson(const nlohmann::json& list, moFabricatedRoute_c* route, std::string* why) {
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    if (!map || !list.is_array() || list.size() > kMaxRecords) return documentFail(why, "bad \"fixedLengths\"");
    // Checked whole before anything changes.
    struct seg_s {
        // Borrowed from the route's map and kept from the first pass, so the second has nothing
        // left to look up or refuse.
        moBaseRouteProperty_c* property;
        unsigned id;
        double length;
    };
    // The records are owned here until the second pass, so an early return frees them and leaves
    // the route as it was.
    std::vector<std::pair<std::unique_ptr<rtFixedLengthData_c>, std::vector<seg_s>>> records;
    std::set<int> ids;
    for (const nlohmann::json& r : list) {
        if (!r.is_object() || !r.contains("id") || !r["id"].is_number_integer() || !r.contains("kind") ||
            !r["kind"].is_number_integer() || !r.contains("length") || !goodLength(r["length"]) ||
            !r.contains("segments") || !r["segments"].is_array() || r["segments"].size() > kMaxSegments)
            return documentFail(why, "a fixed length must have an id, a kind, a length and segments");
        const int64_t id = r["id"].get<int64_t>(), kind = r["kind"].get<int64_t>();
        if (id < 0 || id > 1000000 || kind < 0 || kind > 2)
            return documentFail(why, "a fixed length's id or kind is bad");
        // insert answers false in second for an id already in the set.
        if (!ids.insert(static_cast<int>(id)).second) return documentFail(why, "two fixed lengths have one id");
        auto record = std::make_unique<rtFixedLengthData_c>(r["length"].get<double>(), static_cast<int>(id),
                                                            static_cast<int>(kind));
        std::vector<seg_s> segs;
        for (const nlohmann::json& s : r["segments"]) {
            // The id is compared as 64 bits before it is narrowed: 4294967296 is refused here,
            // where a bare cast would turn it into 0.
            if (!s.is_array() || s.size() != 2 || !s[0].is_number_unsigned() || !goodLength(s[1]) ||
                s[0].get<uint64_t>() > 0xFFFFFFFFu)
                return documentFail(why, "a fixed-length segment must be [segment id, length]");
            const auto seg = static_cast<unsigned>(s[0].get<uint64_t>());
            moBaseRouteProperty_c* p = map->getPropertyFromSegID(seg);
            if (!p) return documentFail(why, "a fixed length names no route segment");
            record->addSegmentId(seg);
            segs.push_back({p, seg, s[1].get<double>()});
        }
        records.emplace_back(std::move(record), std::move(segs));
    }
    for (auto& [record, segs] : records) {
        for (const seg_s& s : segs) {
            // The second argument follows the length: a segment read as [12, 0.25] is set with
            // 0.25 and 1, one read as [12, 0.0] with 0.0 and 0.
            s.property->setFixedLength(s.length, s.length > 0.0 ? 1 : 0);
            // If two records name the same segment, the later one in the list is applied last.
            s.property->setFixedLengthRecordId(record->getId());
        }
        // release empties the pointer, so this must come after the loop above, which still asks
        // the record for its id.
        route->addFixedLengthData(record.release());
    }
    return true;
}
