#pragma once
// The fixed-length records of a route as a document holds them: each
// record's id, kind and length, and its route segments by segment id with
// the length each segment keeps in its route property. Used by the document
// reader and writer only.
#include <nlohmann/json_fwd.hpp>
#include <string>

class moFabricatedRoute_c;

// An empty list when the route has no record.
nlohmann::ordered_json fixedLengthsToJson(const moFabricatedRoute_c& route);
// Adds the records to a route whose route segments are read, and marks the
// segments' properties fixed. A malformed list, or one naming a segment the
// route does not have, answers false with *why and adds nothing.
bool fixedLengthsFromJson(const nlohmann::json& list, moFabricatedRoute_c* route, std::string* why);
