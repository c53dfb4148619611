#pragma once
// What the stand-in's document reader shares between its files
// (documentReader.cpp, documentRouteReader.cpp): its limits, its small
// readers and the route's sections it reads.
#include "afx/CString.h"
#include "model/documentLimits.h"
#include "model/documentRead.h"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct docData_s;
class moFabRouteInLineFittingRef_c;
class moFabricatedRoute_c;
class moModel_c;

namespace documentParts {
constexpr size_t kMaxComponents = kMaxDocumentComponents;
constexpr size_t kMaxName = kMaxDocumentName;
constexpr size_t kMaxPoints = kMaxDocumentItems;
// A route's 3D profile features besides its own sketch.
constexpr size_t kMaxRouteProfiles = 64;
// Components nested in components, at the most.
constexpr int kMaxDepth = 16;

// The folder of a path, with its last separator; empty for a bare name.
inline std::wstring folderOf(const std::wstring& path) {
    size_t p = path.find_last_of(L"\\/");
    return p == std::wstring::npos ? std::wstring() : path.substr(0, p + 1);
}

// An optional true or false; *out stays as it was without the key.
inline bool optBool(const nlohmann::json& j, const char* key, bool* out, std::string* why) {
    if (!j.contains(key)) return true;
    if (!j[key].is_boolean()) return documentFail(why, std::string("\"") + key + "\" must be true or false");
    *out = j[key].get<bool>();
    return true;
}

// A name for a refusal, quoted and cut short.
inline std::string inQuotes(const std::string& s) {
    return "\"" + s.substr(0, 40) + "\"";
}

// A fitting held at one of its component's connection points, by name: the
// point is found once the component's document is read.
struct pinnedFitting_s {
    moFabRouteInLineFittingRef_c* fitting;
    CString point;
};

// The route's sketch and the parts on it, the external axes of its sketch,
// its profile features, suppression, the part files made for it and its
// pipe part.
bool readRouteSketchSections(nlohmann::json& j, const std::wstring& path, moModel_c* model, moFabricatedRoute_c* route,
                             std::vector<pinnedFitting_s>* pinned, std::string* why);
// The route's segments and the entities' own properties, its fixed
// lengths, slopes, weld gaps, olets and junctions.
bool readRouteSegmentSections(nlohmann::json& j, moFabricatedRoute_c* route, std::string* why);
// Once the components are read: the pipes' recorded cut lengths and the
// pinned fittings' points; the fittings of this assembly its route
// sub-assemblies name; the outside axes of the routes at any depth below.
void tieOwnRouteParts(moModel_c* model, const std::vector<pinnedFitting_s>& pinned);
void tieParentFittings(moModel_c* model, docData_s& d);
void tieExternalAxes(moModel_c* model, int depth, docData_s& d);
}  // namespace documentParts
