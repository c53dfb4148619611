#pragma once
// The ribbon cable of a ribbon route as its route assembly document holds
// it, beside its route sketch (points by index, so a frame names the same
// point after a reopen):
//   "ribbonCable": {"part": NAME, "values": [first, second, third],
//                   "frames": [{"point": I, "axes": [first xyz, second xyz, third xyz],
//                               "values": [a, b, c], "twisted": true|false}...]}
// Each frame is orthonormal and right-handed (second = third x first). A
// document without the key opens as before: the frames are then taken
// from the orientation lines of its sketch when manipulators are built.
#include <nlohmann/json_fwd.hpp>
#include <string>

class moFabricatedRoute_c;

// Adds the route's ribbon cable (its part name, its ribbon values and the
// manager's frames) to the document object; nothing for a route that is no
// ribbon cable or has none of them.
void ribbonDocumentDataToJson(moFabricatedRoute_c& route, nlohmann::ordered_json& doc);
// Reads them back after the route sketch; false with the reason on bad
// data, and then the route is left as it was.
bool readRibbonDocumentData(const nlohmann::json& doc, moFabricatedRoute_c* route, std::string* why);
