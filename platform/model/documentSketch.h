#pragma once
// A route sketch as a document holds it: every slot of every entity kind in
// index order (deleted ones as null, so entity ids mean the same after a
// reopen), relations and dimensions with their deleted marks, and the solve
// status. References of external geometry stay with the host and are not
// kept. Used by the document reader and writer only.
#include "model/documentLimits.h"

#include <nlohmann/json_fwd.hpp>
#include <string>

class sgSketch;

nlohmann::json sketchToJson(const sgSketch& sketch);
// The sketch as an ordered document object, numbers as they are: a value
// that is no finite number stays one, so the writer's check sees it (a text
// round trip would turn it into null).
nlohmann::ordered_json sketchToOrderedJson(const sgSketch& sketch);
// Fills an empty sketch; on failure answers false with *why and the sketch
// may hold part of the data (the caller drops it).
bool sketchFromJson(const nlohmann::json& j, sgSketch* sketch, std::string* why);
