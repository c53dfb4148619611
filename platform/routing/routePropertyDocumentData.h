#pragma once
// The route's default route property as its route assembly document holds
// it: the one home of the route's values (stub length, bend radius,
// diameter) and of its library parts and switches.
//   "routeProperty": {"routeType": N, "subType": N,
//                     "values": {"diameter": R, "wallThickness": R, "bendRadius": R, "secondRadius": R,
//                                "stubLength": R, "minLength": R, "maxLength": R, "weight": R},
//                     "spec": T, "routeString": T, "pipe": T, "componentId": T, "configuration": T,
//                     "elbowFolder": T, "couplingFolder": T, "stockLengths": B,
//                     "couplingPart": T, "couplingConfiguration": T, "couplingLength": R,
//                     "bendPart": T, "bendConfiguration": T, "bendKind": N, "bendRadiusNominal": B,
//                     "nominalSize": R, "innerDiameter": R, "minBendRadius": R,
//                     "secondPart": T, "useSecondPart": B, "secondConfiguration": T,
//                     "override": T, "overrideOn": B, "flexible": B, "colour": N,
//                     "section": [width, height], "ductingKind": N, "weldGapSetting": N,
//                     "extraLength": R}
// Only what differs from a new property is written, the three route values
// always. Numbers are metres.
#include <nlohmann/json_fwd.hpp>
#include <string>

class moBaseRouteProperty_c;

nlohmann::ordered_json routePropertyToJson(const moBaseRouteProperty_c& p);
// Fills p from the record; false with the reason on bad data (p may then be
// half filled: the caller drops it).
bool routePropertyFromJson(const nlohmann::json& j, moBaseRouteProperty_c* p, std::string* why);
