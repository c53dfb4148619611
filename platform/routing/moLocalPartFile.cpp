/*
 * Reads and rewrites part files held as JSON, and remembers the bytes a file held before it was
 * first written so that unsaved changes can be undone. Both writers, setConfigValue and
 * writeModel, put those earlier bytes into one process-wide map before they touch the disk. Saving
 * a model drops the entries of the part files below it, while closing it unsaved writes the bytes
 * back. The length methods sit on top of this and skip a write that would change nothing.
 */
#include "routing/moLocalPartFile.h"
#include "log/hostLog.h"
#include "model/documentReader.h"
#include "model/documentWriter.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "win/files.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

using json = nlohmann::json;

namespace {
// Part file (absolute path) -> the bytes it held before the session's first
// unsaved write.
std::map<std::wstring, std::pair<std::wstring, std::string>>& keptBytes() {
    // The key is the lower-cased absolute path, so spellings that differ in case share one entry.
    // The value repeats the path in its own case, for writing and for the log.
    static std::map<std::wstring, std::pair<std::wstring, std::string>> kept;
    return kept;
}

bool readPart(const CString& path, json* out, std::string* read = nullptr) {
    std::string bytes;
    if (!readFileBytes(path.str(), bytes)) return false;
    if (read) *read = bytes;
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // line turns into false. `out` is set only on success.
    json j = json::parse(bytes, nullptr, false);
    if (j.is_discarded() || !j.is_object() || j.value("type", std::string()) != "part") return false;
    *out = std::move(j);
    return true;
}

bool writePart(const CString& path, const json& j, const std::string& before) {
    const std::wstring file = winFiles_c::get().absolute(path.str());
    // try_emplace leaves an existing entry alone: after writes that take a file from A to B to C,
    // the kept bytes are still A. The entry is made before the write, while the old bytes are
    // still known.
    keptBytes().try_emplace(lowerW(file), file, before);
    return writeFileBytes(path.str(), j.dump(2) + "\n");
}

// Collects the files of the components at every depth, but not the path of the model it starts
// from. `seen` stops a model used twice from being walked twice, and ends a cycle.
void filesBelow(moModel_c* model, std::set<moModel_c*>* seen, std::set<std::wstring>* files) {
    if (!model || !seen->insert(model).second) return;
    for (moComponent_c* c : model->getComponents()) {
        if (!c->file().IsEmpty()) files->insert(lowerW(winFiles_c::get().absolute(c->file().str())));
        if (moModel_c* m = c->getModel(0)) {
            if (!m->pathName().IsEmpty()) files->insert(lowerW(winFiles_c::get().absolute(m->pathName().str())));
            filesBelow(m, seen, files);
        }
    }
}
}  // namespace

// The value goes to the configuration named as active, or to the part's own properties when none
// matches. A value already there answers 1 without a write, so no bytes are kept for it.
int moLocalPartFile_c::setConfigValue(const CString& path, const CString& name, const CString& value) {
    json j;
    std::string before;
    if (!readPart(path, &j, &before)) return 0;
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
    return writePart(path, j, before) ? 1 : 0;
}

int moLocalPartFile_c::writeModel(const CString& path, moModel_c* part) {
    json j;
    std::string before;
    if (!part || !readPart(path, &j, &before)) return 0;
    docData_s d;
    d.type = 1;
    d.title = CString(fromUtf8(j.value("title", std::string())));
    d.model = part;
    const std::wstring file = winFiles_c::get().absolute(path.str());
    const std::string bytes = documentBytes(d, file);
    // The part is only lent to `d` for producing the bytes, so the pointer is cleared before `d`
    // goes out of scope.
    d.model = nullptr;
    if (bytes.empty()) return 0;
    // An unchanged file is neither written nor entered as kept, so it does not count as written
    // since the save.
    if (bytes == before) return 1;
    keptBytes().try_emplace(lowerW(file), file, before);
    return writeFileBytes(path.str(), bytes) ? 1 : 0;
}

CString moLocalPartFile_c::lengthText(double metres) {
    char buf[64];
    // Nine significant digits: 1.23456789012 becomes "1.23456789". The tolerance in setLength
    // allows for this rounding.
    std::snprintf(buf, sizeof buf, "%.9g", metres);
    return CString(fromUtf8(buf));
}

CString moLocalPartFile_c::fileLength(const CString& path) {
    json j;
    if (!readPart(path, &j)) return CString();
    const std::string active = j.value("activeConfiguration", std::string());
    // The part's own properties serve only if the active configuration has no customProperties. If
    // it has them but no "Length" among them, the answer is empty.
    const json* props = j.contains("customProperties") ? &j["customProperties"] : nullptr;
    if (j.contains("configurations") && j["configurations"].is_array())
        for (const json& c : j["configurations"])
            if (c.is_object() && c.value("name", std::string()) == active && c.contains("customProperties"))
                props = &c["customProperties"];
    if (!props || !props->is_object() || !props->contains("Length") || !(*props)["Length"].is_string())
        return CString();
    return CString(fromUtf8((*props)["Length"].get<std::string>()));
}

int moLocalPartFile_c::setLength(const CString& path, double metres) {
    // The length already there (to the digits it is written with) is left
    // as it is: equal pieces sharing one file keep its bytes.
    const std::string held = toUtf8(fileLength(path).str());
    char* end = nullptr;
    const double now = held.empty() ? 0.0 : std::strtod(held.c_str(), &end);
    // `end` stays null when no length is held, and *end must be the terminator, so text such as
    // "1.2m" is no match. For 2 metres the tolerance is 2.1e-8, wider than the rounding to nine
    // digits.
    if (end && *end == 0 && std::fabs(now - metres) <= 1e-9 + 1e-8 * std::fabs(metres)) return 1;
    return setConfigValue(path, L"Length", lengthText(metres));
}

CString moLocalPartFile_c::modelLength(const moModel_c* part) {
    CString text;
    const moConfigurationMgr_c* configs = part ? part->configurationMgr() : nullptr;
    if (!configs) return text;
    // The choice rests on whether the part has configurations at all, not on whether the active
    // one holds a "Length".
    if (configs->count()) configs->getConfigProperty(configs->getActiveName(), L"Length", &text);
    else part->getCustomProperty(L"Length", &text);
    return text;
}

void moLocalPartFile_c::setModelLength(moModel_c* part, const CString& text) {
    moConfigurationMgr_c* configs = part ? part->configurationMgr() : nullptr;
    if (!configs) return;
    // The same choice as in modelLength, so that a length set here is the one read there.
    if (configs->count()) configs->setConfigProperty(configs->getActiveName(), L"Length", text);
    else part->setCustomProperty(L"Length", text);
}

bool moLocalPartFile_c::writtenSinceSaved(const CString& path) {
    // The kept entry is the evidence, so the answer turns false again once a save or a restore has
    // dropped it.
    return keptBytes().count(lowerW(winFiles_c::get().absolute(path.str()))) > 0;
}

void moLocalPartFile_c::keepPartFilesOf(moModel_c* savedModel) {
    std::set<moModel_c*> seen;
    std::set<std::wstring> files;
    filesBelow(savedModel, &seen, &files);
    // Without its entry the file's present content becomes the new starting point: the next write
    // keeps those bytes instead.
    for (const std::wstring& f : files) keptBytes().erase(f);
}

// `closed` must not be among `stillOpen`, or its own files would count as in use and none would be
// put back.
std::vector<CString> moLocalPartFile_c::restoreUnsavedPartFiles(moModel_c* closed,
                                                                const std::vector<moModel_c*>& stillOpen) {
    // Nothing kept: no document's tree need be walked.
    if (keptBytes().empty()) return {};
    std::set<std::wstring> below, inUse;
    std::set<moModel_c*> seen;
    if (closed) {
        filesBelow(closed, &seen, &below);
        // Nothing kept below the closed document (a library part closed
        // again after a read): the documents still open need not be walked.
        // Their trees grow with every part a route made, and a rebuild
        // closes a document per pipe.
        bool anyKeptBelow = false;
        for (const std::wstring& f : below) anyKeptBelow = anyKeptBelow || keptBytes().count(f) > 0;
        if (!anyKeptBelow) return {};
    }
    // A model below the closed document may also be below an open one. If it stayed in `seen`, the
    // second walk would skip it and its files would be missing from `inUse`.
    seen.clear();
    for (moModel_c* m : stillOpen) filesBelow(m, &seen, &inUse);
    std::vector<CString> restored;
    for (auto it = keptBytes().begin(); it != keptBytes().end();) {
        // Entries passed over here stay kept, so a later close can still put those files back.
        if ((closed && !below.count(it->first)) || inUse.count(it->first)) {
            ++it;
            continue;
        }
        const auto& [file, bytes] = it->second;
        // A file a save removed as unused stays removed.
        std::string now;
        if (readFileBytes(file, now) && now != bytes) {
            if (writeFileBytes(file, bytes)) {
                hostLogLine("part file put back as saved " + toUtf8(file));
                restored.emplace_back(file);
            } else {
                hostLogLine("part file not put back as saved " + toUtf8(file));
            }
        }
        // erase gives the next position, which is why the loop has no step of its own. `file` and
        // `bytes` refer into the entry and must not be used after this.
        it = keptBytes().erase(it);
    }
    return restored;
}
