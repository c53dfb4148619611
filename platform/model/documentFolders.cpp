/*
 * Writes the feature folders of a model to JSON and builds them again on reading. Folders point at
 * components and route properties, which a document can't hold, so the writer stores component
 * names and line indexes and the reader looks these up in the tree. Both sides walk the tree with
 * the same helpers, so that a name or line index means the same thing in each. The reader tells
 * two cases apart: wrongly formed data ends the read with false, while a well-formed name that
 * finds nothing is logged and skipped.
 */
#include "afx/CString.h"
#include "log/hostLog.h"
#include "model/documentFolders.h"
#include "model/documentLimits.h"
#include "model/documentRead.h"
#include "model/moComponent.h"
#include "model/moFtrFolder.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutePartFtrFolder.h"
#include "model/moRoutingSpoolFolder.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgEntHandle.h"
#include "sketch/sgSketch.h"

#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

constexpr size_t kMaxFolders = kMaxDocumentFolders;
// Bounds the lists of names and segments in a folder, and also stops the walk of the tree.
constexpr size_t kMaxMembers = kMaxDocumentFolderMembers;

// The components of the model's tree, its own first, then level by level.
std::vector<moComponent_c*> treeComponents(const moModel_c& model) {
    std::vector<moComponent_c*> out;
    // Taking models from the front and adding submodels at the back gives the level order.
    std::deque<const moModel_c*> open{&model};
    std::vector<const moModel_c*> seen;
    // The size is tested between models, so the components of a model once opened are all listed.
    while (!open.empty() && out.size() < kMaxMembers) {
        const moModel_c* m = open.front();
        open.pop_front();
        // A model used by several components is opened once, which also ends the walk if models
        // contain each other. The components that use it are still listed one by one.
        if (std::find(seen.begin(), seen.end(), m) != seen.end()) continue;
        seen.push_back(m);
        for (moComponent_c* c : m->getComponents()) {
            out.push_back(c);
            if (const moModel_c* sub = c->getModel(0)) open.push_back(sub);
        }
    }
    return out;
}

// Each route line's property, with the route component that holds it.
struct segmentRef_s {
    moComponent_c* route = nullptr;
    // The line's slot number in the route sketch, as written to the document.
    int line = -1;
    moBaseRouteProperty_c* property = nullptr;
};
// The result follows the order of the components and, within a route, of the line slots. Both
// callers search it from the front, so that order decides which match they take.
std::vector<segmentRef_s> treeSegments(const std::vector<moComponent_c*>& comps) {
    std::vector<segmentRef_s> out;
    for (moComponent_c* c : comps) {
        moModel_c* m = c->getModel(0);
        moFabricatedRoute_c* route = routeOfModel(m);
        moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
        sgSketch* sk = route ? route->getRouteSketch() : nullptr;
        if (!map || !sk) continue;
        // A document keeps the properties of route lines: a segment is
        // known by its first line.
        for (int i = 0; i < sk->slotCount(sgEntHandle::typeLine); ++i) {
            // An invalid slot is passed over but still counts in i, so the index stays the slot
            // number and not a count of valid lines.
            sgEntHandle e(sk, i, sgEntHandle::typeLine);
            if (moBaseRouteProperty_c* p = e.isValid() ? map->getProperty(&e) : nullptr) out.push_back({c, i, p});
        }
    }
    return out;
}

ordered_json names(const std::vector<moComponent_c*>& comps) {
    ordered_json list = ordered_json::array();
    // Null entries are left out, so the list may be shorter than the one given.
    for (const moComponent_c* c : comps)
        if (c) list.push_back(toUtf8(c->name().str()));
    return list;
}

// Adds the components named under key to out. A key that is absent is no error and leaves out as
// it was.
bool readNames(const json& f, const char* key, const std::map<std::wstring, moComponent_c*>& byName,
               std::vector<moComponent_c*>* out, std::string* why) {
    if (!f.contains(key)) return true;
    const json& list = f[key];
    if (!list.is_array() || list.size() > kMaxMembers)
        return documentFail(why, std::string("a folder's \"") + key + "\" must be a list of names");
    for (const json& n : list) {
        if (!n.is_string() || n.get<std::string>().empty())
            return documentFail(why, std::string("a folder's \"") + key + "\" must be a list of names");
        // byName is keyed by lower-case names, so the name is lowered in the same way before the
        // lookup.
        auto it = byName.find(lowerW(fromUtf8(n.get<std::string>())));
        if (it == byName.end()) {
            hostLogLine("folder member unresolved " + n.get<std::string>());
            continue;
        }
        // A component named twice is kept once, at its first place: "Pipe-1" followed by "pipe-1"
        // gives one member.
        if (std::find(out->begin(), out->end(), it->second) == out->end()) out->push_back(it->second);
    }
    return true;
}

// When the key is absent, out keeps the default that the caller put there.
bool readColour(const json& f, const char* key, unsigned long* out, std::string* why) {
    if (!f.contains(key)) return true;
    if (!f[key].is_number_unsigned() || f[key].get<uint64_t>() > 0xffffffu)
        return documentFail(why, std::string("a folder's \"") + key + "\" must be a colour from 0 to 0xffffff");
    *out = static_cast<unsigned long>(f[key].get<uint64_t>());
    return true;
}

}  // namespace

ordered_json featureFoldersToJson(const moModel_c& model) {
    ordered_json list = ordered_json::array();
    const std::vector<moComponent_c*> comps = treeComponents(model);
    // Filled at the first spool folder, so a model without one skips the walk over the route
    // sketches.
    std::vector<segmentRef_s> segments;
    for (const moFtrFolder_c* f : model.getFeatureFolders()) {
        ordered_json o = {{"name", toUtf8(f->getName().str())}};
        // Where the folder sits among the model's components; a folder never
        // placed is written as before.
        if (f->getTreePosition() >= 0) o["treePosition"] = f->getTreePosition();
        o["members"] = names(f->getIncludedComponents());
        // A tube part's route-part folder is found again by its kind: read
        // back as a plain folder, each session would add another.
        if (f->IsKindOf(RUNTIME_CLASS(moRoutePartFtrFolder_c))) o["routeParts"] = true;
        if (f->IsKindOf(RUNTIME_CLASS(moRoutingSpoolFolder_c))) {
            const auto* s = static_cast<const moRoutingSpoolFolder_c*>(f);
            if (segments.empty()) segments = treeSegments(comps);
            o["spool"] = true;
            o["spoolComponents"] = names(s->getSpoolComponents());
            o["adjoiningComponents"] = names(s->getAdjoiningComponents());
            o["colour"] = s->getColor();
            o["adjoiningColour"] = s->getAdjoiningColor();
            ordered_json segs = ordered_json::array();
            // A property that no route line in the tree carries matches nothing here and is left
            // out of the list.
            for (const moBaseRouteProperty_c* p : s->getSegments())
                for (const segmentRef_s& r : segments)
                    if (r.property == p) {
                        segs.push_back(ordered_json::array({toUtf8(r.route->name().str()), r.line}));
                        // Several lines can share one property. Stopping at the first match stores
                        // one pair for the segment and not one for each of its lines.
                        break;
                    }
            o["segments"] = std::move(segs);
        }
        list.push_back(std::move(o));
    }
    return list;
}

// Handles the folders one at a time: the data of a folder is checked and resolved first, and only
// then is the folder made, added to the model and filled.
bool featureFoldersFromJson(const json& list, moModel_c* model, std::string* why) {
    if (!list.is_array() || list.size() > kMaxFolders) return documentFail(why, "\"featureFolders\" must be a list");
    const std::vector<moComponent_c*> comps = treeComponents(*model);
    std::map<std::wstring, moComponent_c*> byName;
    // emplace keeps the entry already there. As the tree is listed level by level, a name found on
    // two levels means the component nearer the top.
    for (moComponent_c* c : comps) byName.emplace(lowerW(c->name().str()), c);
    std::vector<segmentRef_s> segments;
    for (const json& f : list) {
        if (!f.is_object() || !f.contains("name") || !f["name"].is_string() || f["name"].get<std::string>().empty())
            return documentFail(why, "a folder needs a \"name\"");
        const CString name(fromUtf8(f["name"].get<std::string>()));
        bool spool = false;
        if (f.contains("spool")) {
            if (!f["spool"].is_boolean()) return documentFail(why, "a folder's \"spool\" must be true or false");
            spool = f["spool"].get<bool>();
        }
        std::vector<moComponent_c*> members, spoolComps, adjoining;
        unsigned long colour = 0xffffff, adjoiningColour = 0xffffff;
        // The calls stop at the first that fails, so *why holds the reason for that one.
        if (!readNames(f, "members", byName, &members, why) ||
            !readNames(f, "spoolComponents", byName, &spoolComps, why) ||
            !readNames(f, "adjoiningComponents", byName, &adjoining, why) || !readColour(f, "colour", &colour, why) ||
            !readColour(f, "adjoiningColour", &adjoiningColour, why))
            return false;
        std::vector<moBaseRouteProperty_c*> segs;
        if (f.contains("segments")) {
            const json& sl = f["segments"];
            if (!sl.is_array() || sl.size() > kMaxMembers)
                return documentFail(why, "a folder's \"segments\" must be a list");
            // The route lines are collected once, when a folder first lists segments, and then
            // serve the later folders too.
            if (segments.empty()) segments = treeSegments(comps);
            for (const json& e : sl) {
                // Negative and fractional line indexes are refused here; one that is merely too
                // large finds no match below and is logged.
                if (!e.is_array() || e.size() != 2 || !e[0].is_string() || !e[1].is_number_unsigned())
                    return documentFail(why, "a folder segment must be [route name, line index]");
                const CString route(fromUtf8(e[0].get<std::string>()));
                const uint64_t line = e[1].get<uint64_t>();
                moBaseRouteProperty_c* found = nullptr;
                for (const segmentRef_s& r : segments)
                    if (static_cast<uint64_t>(r.line) == line &&
                        r.route->name().CompareNoCase(route.GetString()) == 0) {
                        found = r.property;
                        break;
                    }
                if (!found)
                    hostLogLine("folder segment unresolved " + e[0].get<std::string>() + " " + std::to_string(line));
                else if (std::find(segs.begin(), segs.end(), found) == segs.end()) segs.push_back(found);
            }
        }
        // -1 means that the folder was never placed. The writer leaves the key out for negative
        // positions, so the value survives a round trip.
        int treePosition = -1;
        if (f.contains("treePosition")) {
            // The number of components is itself allowed, as the place after the last one: with 3
            // components, 0 to 3 pass and 4 is refused.
            if (!f["treePosition"].is_number_unsigned() ||
                f["treePosition"].get<uint64_t>() > model->getComponents().size())
                return documentFail(why, "a folder's \"treePosition\" must be a place among the model's components");
            treePosition = static_cast<int>(f["treePosition"].get<uint64_t>());
        }
        bool routeParts = false;
        if (f.contains("routeParts")) {
            // An explicit false is accepted on a spool folder; only true clashes with it, since
            // the two flags choose different folder classes below.
            if (!f["routeParts"].is_boolean() || (spool && f["routeParts"].get<bool>()))
                return documentFail(why, "a folder's \"routeParts\" must be true or false, and not on a spool");
            routeParts = f["routeParts"].get<bool>();
        }
        moFtrFolder_c* folder = nullptr;
        if (spool) {
            folder = new moRoutingSpoolFolder_c(name);
        } else if (routeParts) {
            auto* parts = new moRoutePartFtrFolder_c(name, model->nextFeatureId());
            moRoutePartFtrFolderInfo_s info;
            info.name = name;
            // The part name is taken from the model being read and not from the document, which
            // stores only the flag for this kind of folder.
            info.partName = model->pathName();
            parts->setFolderInfo(info);
            folder = parts;
        } else {
            folder = new moFtrFolder_c(name);
        }
        model->addFeatureFolder(folder);
        folder->setTreePosition(treePosition);
        // Members go in one by one in document order.
        for (moComponent_c* c : members) {
            folder->moveToEndTag(c);
            // Only members of a spool folder are given its name as their spool reference; those of
            // other folders are left alone.
            if (spool) c->setSpoolReference(name);
        }
        if (spool) {
            // The cast holds because spool is what made the folder a moRoutingSpoolFolder_c above.
            auto* s = static_cast<moRoutingSpoolFolder_c*>(folder);
            s->setSpoolComponents(spoolComps);
            s->setAdjoiningComponents(adjoining);
            s->setSegments(segs);
            // Its segments carry the spool, as they did when it was made:
            // pieces split off them later (a slope's stubs) join it too.
            for (moBaseRouteProperty_c* p : segs) {
                p->setSpoolName(name);
                p->setSpoolColor(colour);
            }
            s->setColor(colour);
            s->setAdjoiningColor(adjoiningColour);
        }
    }
    return true;
}
