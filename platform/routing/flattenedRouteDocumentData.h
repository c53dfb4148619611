#pragma once
// The flattened copy of an electrical route as its route assembly document
// holds it, beside the route sketch:
//   "flattenedRoute": {"configuration": NAME, "featureName": NAME, "plane": NAME,
//                      "layoutKind": K, "fullUpdateRequest": 0|1,
//                      "sketch": {...the flat sketch...},
//                      "segments": [[id, start point, end point, [[type, index]...], [component...]]...],
//                      "tubePart": {"name": NAME, "file": FILE},
//                      "bodies": [{"segment": id, "entities": [[type, index]...],
//                                  "covering": {...}, "fixedLength": true}...],
//                      "notes": [{"segment": id, "text": T, "tag": T, "location": [x, y, z],
//                                 "entity": [type, index], "display": N, "shown": true,
//                                 "position": [x, y, z], "angle": A, "settings": [8 ints],
//                                 "attachment": 0|1|2}...],
//                      "moved": [id...],
//                      "shownIn": [{"configuration": NAME, "bodies": [[name, length]...],
//                                   "component": NAME}...]}
//   "otherFlattenedRoutes": [{...the same, "configuration" required...}...]
// the flattened routes other flat configurations keep beside the current
// one.
// Entities are flat-sketch slots (the sketch keeps its slots, so they name
// the same entities after a reopen); components are named by their names in
// the route assembly. A body's length, placement and name follow from its
// entities and are built again on reading, as the update builds them.
//
// The coverings the flattened bodies follow are the route segments' own:
//   "segmentCoverings": [{"entity": [type, index], "coverings": [{...}...],
//                         "fixedLengthCoverings": [{...}...]}...]
// one record per route property, named by the first route entity that has
// it.
#include <nlohmann/json_fwd.hpp>
#include <string>

class moFabricatedRoute_c;
class moModel_c;

// Adds the route's flattened route to the document object; nothing for a
// route without one.
void flattenedRouteDocumentDataToJson(const moFabricatedRoute_c& route, nlohmann::ordered_json& doc);
// Reads it back once the route assembly's components are read (they are
// named by the layout). False with the reason on bad data, and then the
// route is left without a flattened route.
bool readFlattenedRouteDocumentData(const nlohmann::json& doc, moFabricatedRoute_c* route, const moModel_c* assembly,
                                    std::string* why);

// The coverings of the route's segment properties; nothing when none has one.
void segmentCoveringsToJson(const moFabricatedRoute_c& route, nlohmann::ordered_json& doc);
// Reads them back onto the properties of the read route entities; false
// with the reason on bad data, and then no property changed.
bool readSegmentCoverings(const nlohmann::json& doc, moFabricatedRoute_c* route, std::string* why);

// The coverings of the route's in-line fittings that are in place, each by
// the sketch point of its fitting; nothing when there is none.
void fittingCoveringsToJson(const moFabricatedRoute_c& route, nlohmann::ordered_json& doc);
// Reads them back onto the read in-line fittings; their bodies come with
// the next rebuild. False with the reason on bad data, and then the route
// gets none.
bool readFittingCoverings(const nlohmann::json& doc, moFabricatedRoute_c* route, std::string* why);
