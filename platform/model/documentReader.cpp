#include "model/documentReader.h"
#include "app/hostLog.h"
#include "model/moAssembly.h"
#include "model/moComponent.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"
#include "win/files.h"
#include <nlohmann/json.hpp>
#include <filesystem>
#include <memory>
#include <vector>

using nlohmann::json;

namespace {
constexpr size_t kMaxFileBytes = 64u << 20;
constexpr size_t kMaxComponents = 5000;
// Components read in one open, nested documents included: a few files that
// each hold many components of the next would otherwise multiply the reads.
constexpr size_t kMaxComponentsInTree = 20000;
size_t g_componentsInTree = 0;
const char kTooMany[] = "too many components";
const char kCycle[] = "refers to an assembly that contains it";
constexpr size_t kMaxName = 260;
constexpr int kMaxDepth = 16;

bool fail(std::string* why, const std::string& w) {
    if (why) *why = w;
    return false;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool isKnownRouteType(int t) { return t == 1 || t == 2 || t == 6 || t == 9; }

std::wstring folderOf(const std::wstring& path) {
    size_t p = path.find_last_of(L"\\/");
    return p == std::wstring::npos ? std::wstring() : path.substr(0, p + 1);
}

bool optBool(const json& j, const char* key, bool* out, std::string* why) {
    if (!j.contains(key)) return true;
    if (!j[key].is_boolean()) return fail(why, std::string("\"") + key + "\" must be true or false");
    *out = j[key].get<bool>();
    return true;
}
}  // namespace

int documentTypeOfPath(const std::wstring& path) {
    std::wstring p = lowerW(path);
    auto ends = [&](const wchar_t* e) {
        std::wstring s = e;
        return p.size() > s.size() && p.compare(p.size() - s.size(), s.size(), s) == 0;
    };
    if (ends(L".qmlprt")) return 1;
    if (ends(L".qmlasm")) return 2;
    if (ends(L".qmldrw")) return 3;
    return 0;
}

bool readDocument(const std::string& bytes, const std::wstring& path, docData_s* out, std::string* why, int depth) {
    if (depth > kMaxDepth) return fail(why, "components nested too deeply");
    if (depth == 0) g_componentsInTree = 0;
    if (bytes.size() > kMaxFileBytes) return fail(why, "file too large");
    json j = json::parse(bytes, nullptr, false);
    if (j.is_discarded()) return fail(why, "not a JSON document");
    if (!j.is_object()) return fail(why, "not a JSON object");
    if (!j.contains("type") || !j["type"].is_string()) return fail(why, "missing \"type\"");
    std::string type = j["type"].get<std::string>();
    int t = type == "part" ? 1 : type == "assembly" ? 2 : type == "drawing" ? 3 : 0;
    if (!t) return fail(why, "unknown type \"" + type.substr(0, 40) + "\"");
    int byExt = documentTypeOfPath(path);
    if (byExt && byExt != t) return fail(why, "type \"" + type + "\" does not match the file extension");

    docData_s d;
    d.type = t;
    if (j.contains("title")) {
        if (!j["title"].is_string() || j["title"].get<std::string>().size() > kMaxName)
            return fail(why, "\"title\" must be a short string");
        d.title = CString(fromUtf8(j["title"].get<std::string>()));
    }
    bool ready = true, locked = false, routeAssembly = false;
    if (!optBool(j, "editLDR", &d.editLDR, why) || !optBool(j, "ready", &ready, why) ||
        !optBool(j, "locked", &locked, why) || !optBool(j, "routeAssembly", &routeAssembly, why))
        return false;
    if (routeAssembly && t != 2) return fail(why, "only an assembly can be a route assembly");
    int routeType = 0;
    if (j.contains("routeType")) {
        if (!routeAssembly) return fail(why, "\"routeType\" without \"routeAssembly\"");
        if (!j["routeType"].is_number_integer()) return fail(why, "\"routeType\" must be an integer");
        auto rt = j["routeType"].get<int64_t>();
        if (!isKnownRouteType(static_cast<int>(rt)) || rt != static_cast<int>(rt))
            return fail(why, "unknown route type " + std::to_string(rt));
        routeType = static_cast<int>(rt);
    }
    if (j.contains("storages")) {
        if (!j["storages"].is_object()) return fail(why, "\"storages\" must be an object");
        for (auto& [k, v] : j["storages"].items()) {
            if (!v.is_string()) return fail(why, "storage \"" + k.substr(0, 40) + "\" must be a string");
            if (k.empty() || k.size() > kMaxName) return fail(why, "bad storage name");
            d.storages[fromUtf8(k)] = v.get<std::string>();
        }
    }
    std::unique_ptr<moModel_c> model;
    if (t == 2) {
        if (routeAssembly) {
            auto* ra = new moRouteAssembly_c();
            if (routeType) ra->setRoute(new moFabricatedRoute_c(routeType));
            model.reset(ra);
        } else {
            model = std::make_unique<moAssembly_c>();
        }
    } else {
        model = std::make_unique<moModel_c>(t);
    }
    model->setPathName(CString(path));
    model->setReady(ready);
    model->setLocked(locked);

    if (j.contains("components")) {
        if (t != 2) return fail(why, "only an assembly has components");
        const json& cs = j["components"];
        if (!cs.is_array()) return fail(why, "\"components\" must be a list");
        g_componentsInTree += cs.size();
        if (cs.size() > kMaxComponents || g_componentsInTree > kMaxComponentsInTree) return fail(why, kTooMany);
        for (const json& c : cs) {
            if (!c.is_object()) return fail(why, "a component must be an object");
            if (!c.contains("name") || !c["name"].is_string()) return fail(why, "component without \"name\"");
            if (!c.contains("file") || !c["file"].is_string()) return fail(why, "component without \"file\"");
            std::string name = c["name"].get<std::string>(), file = c["file"].get<std::string>();
            if (name.empty() || name.size() > kMaxName || file.empty() || file.size() > kMaxName)
                return fail(why, "component name or file empty or too long");
            std::wstring wfile = fromUtf8(file);
            bool absolute = wfile.size() >= 2 && wfile[1] == L':';
            std::wstring full = absolute ? wfile : folderOf(path) + wfile;
            auto* comp = new moComponent_c(CString(fromUtf8(name)), CString(full));
            model->addComponent(comp);
        }
    }
    // Resolve components after the whole document was checked.
    for (moComponent_c* comp : model->getComponents()) {
        docData_s sub;
        std::string subWhy;
        if (loadDocumentFile(comp->file().str(), &sub, &subWhy, depth + 1)) comp->setModel(sub.model);
        // A missing or bad component file leaves that component unresolved;
        // a tree that contains itself or is too big is no document at all.
        else if (endsWith(subWhy, kCycle))
            return fail(why, "component \"" + toUtf8(comp->name().str()) + "\" " + kCycle);
        else if (subWhy == kTooMany) return fail(why, kTooMany);
        else hostLogLine("component unresolved " + toUtf8(comp->name().str()) + ": " + subWhy);
    }
    d.model = model.release();
    *out = std::move(d);
    return true;
}

bool loadDocumentFile(const std::wstring& path, docData_s* out, std::string* why, int depth) {
    if (depth > kMaxDepth) return fail(why, "components nested too deeply");
    if (!documentTypeOfPath(path)) return fail(why, "not a document file name");
    // Documents being read now, outermost first: a component that refers to
    // one of them would never end.
    static std::vector<std::wstring> reading;
    std::wstring abs = lowerW(winFiles_c::get().absolute(path));
    for (const auto& r : reading)
        if (r == abs) return fail(why, kCycle);
    std::error_code ec;
    auto size = std::filesystem::file_size(winFiles_c::get().hostPath(path), ec);
    if (!ec && size > kMaxFileBytes) return fail(why, "file too large");
    std::string bytes;
    if (!readFileBytes(path, bytes)) return fail(why, "file not found");
    reading.push_back(abs);
    bool ok = readDocument(bytes, winFiles_c::get().absolute(path), out, why, depth);
    reading.pop_back();
    return ok;
}
