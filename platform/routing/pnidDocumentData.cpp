/*
 * Turns the JSON P&ID section of an assembly document into a PnIDData_c. The top-level keys are
 * checked first, then the pipe and tube lists go through one shared helper, which reads each
 * line's name and its two lists of end-to-end records. Each helper returns false after giving its
 * reason to documentFail, and its caller passes that false straight up. Everything is gathered in
 * a local object, so the caller's data changes only after the last check has passed.
 */
#include "routing/pnidDocumentData.h"
#include "afx/CString.h"
#include "model/documentRead.h"
#include "routing/PnIDData.h"

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
constexpr size_t kMaxName = kMaxDocumentName;
constexpr size_t kMaxLines = 10000;

// The section this reader's refusals name.
constexpr std::string_view kSection = "pnid";

// An absent optional name leaves *out as it was. A name that is present must be a string even when
// optional, but only a required one is refused for being empty. The size is counted in UTF-8 bytes
// before conversion, so a name with non-ASCII letters reaches the limit with fewer characters.
bool readName(const json& o, const char* key, bool required, CString* out, std::string* why) {
    if (!o.contains(key))
        return required ? documentFail(why, kSection, std::string("a line needs \"") + key + "\"") : true;
    const json& v = o[key];
    if (!v.is_string() || v.get<std::string>().size() > kMaxName || (required && v.get<std::string>().empty()))
        return documentFail(why, kSection, std::string("\"") + key + "\" must be a short string");
    *out = CString(fromUtf8(v.get<std::string>()));
    return true;
}

// Records are appended as they are read, so a refusal can leave earlier ones in *out. Those are
// dropped together with the local line that holds them.
bool readRecords(const json& line, const char* key, std::vector<pnidLineRecord_s>* out, std::string* why) {
    if (!line.contains(key)) return true;
    const json& list = line[key];
    if (!list.is_array() || list.size() > kMaxLines)
        return documentFail(why, kSection, std::string("\"") + key + "\" must be a list");
    for (const json& r : list) {
        if (!r.is_object()) return documentFail(why, kSection, "a line must be an object");
        for (auto& item : r.items()) {
            const std::string& k = item.key();
            if (k != "from" && k != "fromPort" && k != "to" && k != "toPort")
                return documentFail(why, kSection, "unknown line field \"" + k.substr(0, 40) + "\"");
        }
        pnidLineRecord_s rec;
        if (!readName(r, "from", true, &rec.fromComponent, why) ||
            !readName(r, "fromPort", false, &rec.fromPort, why) || !readName(r, "to", true, &rec.toComponent, why) ||
            !readName(r, "toPort", false, &rec.toPort, why))
            return false;
        out->push_back(rec);
    }
    return true;
}

bool readLines(const json& data, const char* key, std::vector<pipeLineData_c>* out, std::string* why) {
    if (!data.contains(key)) return true;
    const json& list = data[key];
    if (!list.is_array() || list.size() > kMaxLines)
        return documentFail(why, kSection, std::string("\"") + key + "\" must be a list");
    for (const json& l : list) {
        if (!l.is_object()) return documentFail(why, kSection, "a pipe or tube line must be an object");
        pipeLineData_c line;
        if (!readName(l, "name", false, &line.name, why) || !readRecords(l, "lines", &line.lines, why) ||
            !readRecords(l, "inlineLines", &line.inlineLines, why))
            return false;
        out->push_back(line);
    }
    return true;
}
}  // namespace

bool readPnIDDocumentData(const json& data, PnIDData_c* out, std::string* why) {
    if (!data.is_object()) return documentFail(why, kSection, "must be an object");
    for (auto& item : data.items()) {
        const std::string& k = item.key();
        if (k != "inlineFittings" && k != "pipeLines" && k != "tubeLines")
            return documentFail(why, kSection, "unknown field \"" + k.substr(0, 40) + "\"");
    }
    // Stands in for *out until the end. The helpers below append straight into its lists, and a
    // failure half way just lets it go out of scope.
    PnIDData_c read;
    if (data.contains("inlineFittings")) {
        const json& list = data["inlineFittings"];
        if (!list.is_array() || list.size() > kMaxLines)
            return documentFail(why, kSection, "\"inlineFittings\" must be a list");
        for (const json& n : list) {
            if (!n.is_string() || n.get<std::string>().empty() || n.get<std::string>().size() > kMaxName)
                return documentFail(why, kSection, "an in-line fitting must be a short name");
            read.addInlineFitting(CString(fromUtf8(n.get<std::string>())));
        }
    }
    if (!readLines(data, "pipeLines", &read.pipeLines(), why) || !readLines(data, "tubeLines", &read.tubeLines(), why))
        return false;
    *out = read;
    return true;
}
