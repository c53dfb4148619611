#pragma once
// The slopes and weld gaps of a pipe route as its route assembly document
// holds them, beside its route sketch (entities by index, so they name the
// same entities after a reopen):
//   "pipeSlopes": {"entries": [{"line": I, "selectedFixedLine": I, "slopedLine": I,
//                    "plane": {"name": N, "origin": [x, y, z], "normal": [x, y, z]},
//                    "pivotPoint": I, "moveableSplitPoint": I, "fixedPoint": I, "moveablePoint": I,
//                    "fixedStubLine": I, "moveableStubLine": I, "fixedRunLine": I, "moveableRunLine": I,
//                    "rise": R, "run": R, "text": T, "rotation": [12 numbers: three rows, translation],
//                    "int": N, "kept1": [REL...], "kept2": [...], "kept3": [...],
//                    "transferred2": [...], "transferred3": [...], "added": [...], "referenceLines": [I...],
//                    "visual": {"flags": N}}],
//                  "splitLines": [I...], "filedUnder": [[line, sloped line]...]}
//   REL = {"type": N, "entities": [[entity type, index]...], "relation": I} (one to
//         three entities; the sketch relation it came from, -1 unknown)
//   "weldGaps": [{"line": I, "point": I, "offset": R, "gap": R, "factor": N, "applies": 0|1}...]
// A document without them opens with none.
#include <nlohmann/json_fwd.hpp>
#include <string>

class moFabricatedRoute_c;

// Adds the route's slope entries and weld gaps to the document object (only
// what the route has).
void pipeSlopeDocumentDataToJson(moFabricatedRoute_c& route, nlohmann::ordered_json& doc);
// Reads them back after the route sketch; false with the reason on bad data.
bool readPipeSlopeDocumentData(const nlohmann::json& doc, moFabricatedRoute_c* route, std::string* why);
