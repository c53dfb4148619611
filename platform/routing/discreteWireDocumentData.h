#pragma once
// The discrete-wire bundles of an electrical route as its route assembly
// document holds them, beside its route sketch (entities by index, so a
// bundle names the same spline after a reopen):
//   "discreteWires": {"bundles": [{"spline": S, "trunkEnds": [A, B],
//                                  "wires": [[FROM, TO]...]}...],
//                     "lineBundles": [[LINE...]...]}
// A document without the key opens as before, with no bundles.
#include <nlohmann/json_fwd.hpp>
#include <string>

class moFabricatedRoute_c;

// Adds the route's bundles to the document object; nothing for a route
// that has none.
void discreteWireDocumentDataToJson(moFabricatedRoute_c& route, nlohmann::ordered_json& doc);
// Reads them back after the route sketch; false with the reason on bad
// data, and then the route is left as it was.
bool readDiscreteWireDocumentData(const nlohmann::json& doc, moFabricatedRoute_c* route, std::string* why);
