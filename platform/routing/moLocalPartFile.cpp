#include "routing/moLocalPartFile.h"
#include "win/files.h"

#include <nlohmann/json.hpp>

using json = nlohmann::json;

namespace {
bool readPart(const CString& path, json* out) {
    std::string bytes;
    if (!readFileBytes(path.str(), bytes)) return false;
    json j = json::parse(bytes, nullptr, false);
    if (j.is_discarded() || !j.is_object() || j.value("type", std::string()) != "part") return false;
    *out = std::move(j);
    return true;
}

bool writePart(const CString& path, const json& j) {
    return writeFileBytes(path.str(), j.dump(2) + "\n");
}
}  // namespace

int moLocalPartFile_c::setConfigValue(const CString& path, const CString& name, const CString& value) {
    json j;
    if (!readPart(path, &j)) return 0;
    std::string active = j.value("activeConfiguration", std::string());
    std::string key = toUtf8(name.str()), v = toUtf8(value.str());
    bool set = false;
    if (j.contains("configurations") && j["configurations"].is_array())
        for (json& c : j["configurations"])
            if (c.is_object() && c.value("name", std::string()) == active) {
                if (!c.contains("customProperties") || !c["customProperties"].is_object())
                    c["customProperties"] = json::object();
                if (c["customProperties"].value(key, std::string()) == v) return 1;
                c["customProperties"][key] = v;
                set = true;
            }
    if (!set) {
        if (!j.contains("customProperties") || !j["customProperties"].is_object())
            j["customProperties"] = json::object();
        if (j["customProperties"].value(key, std::string()) == v) return 1;
        j["customProperties"][key] = v;
    }
    return writePart(path, j) ? 1 : 0;
}
