#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

class PnIDData_c;

// The P&ID part of an assembly document:
//   "pnid": {"inlineFittings": ["V1", ...],
//            "pipeLines": [{"name": "P-101",
//                           "lines": [{"from": "F1", "fromPort": "C-Point1",
//                                      "to": "F2", "toPort": "C-Point1"}, ...],
//                           "inlineLines": [...]}, ...],
//            "tubeLines": [...]}
// Ports may be left out. False with the reason on bad data; *out is then
// left as it was.
bool readPnIDDocumentData(const nlohmann::json& data, PnIDData_c* out, std::string* why);
