#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

class moFabricatedRoute_c;

// The electrical part of a route sub-assembly document:
//   "electrical": {"connectors": {"J1": <route sketch point>, ...},
//                  "fromToList": "<from-to list file; relative to the document>"}
// The from-to list is a fromToList document of electricalLists.xsd; its
// wires become the route's wire list. False with the reason on bad data.
bool readElectricalRouteData(const nlohmann::json& data, moFabricatedRoute_c* route, const std::wstring& docPath,
                             std::string* why);

// The same object for the route (connectors and pins as given, the route's
// lines that have a route string of their own, the from-to list file it
// was read from); null when the route has none of them.
nlohmann::ordered_json electricalRouteDataToJson(const moFabricatedRoute_c& route);
