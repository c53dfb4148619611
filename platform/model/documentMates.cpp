/*
 * Writes the mates of an assembly model to JSON and builds them again from it. matesToJson turns
 * each entity's component pointer into a list of names through pathOf. matesFromJson checks an
 * entry, follows such a list back down through componentAt, wraps the two entities in references
 * and adds the finished mate to the model. The way back needs the components' own models to be set
 * already, because the walk goes through them.
 */
#include "log/hostLog.h"
#include "model/documentLimits.h"
#include "model/documentMates.h"
#include "model/documentRead.h"
#include "model/moComponent.h"
#include "model/moMateNGeoms.h"
#include "model/moModel.h"
#include "model/moRefWrapper.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

using nlohmann::json;
using nlohmann::ordered_json;

namespace {
constexpr size_t kMaxMates = kMaxDocumentMates;
constexpr size_t kMaxPath = kMaxDocumentMatePath;
constexpr size_t kMaxName = kMaxDocumentName;
// The range test in matesFromJson takes types from 0 up to and including this one, so a mate type
// numbered above it would be refused.
constexpr int kMaxType = moMateTypeAngle;

// The names from the model down to the component; false when the
// component does not lie below the model.
bool pathOf(const moModel_c& model, const moComponent_c* comp, ordered_json* out) {
    std::vector<std::string> names;
    for (const moComponent_c* c = comp; c && names.size() <= kMaxPath;) {
        // The walk goes upward from the component, so each name goes in at the front: "elbow-1"
        // inside "sub-1" ends as ["sub-1", "elbow-1"], the order componentAt walks down in.
        names.insert(names.begin(), toUtf8(c->name().str()));
        const moModel_c* parent = c->parent();
        if (parent == &model) {
            *out = names;
            return true;
        }
        // A model without an owner component ends the walk: the top was reached without meeting
        // the given model, and the answer is false.
        c = parent ? parent->getOwnerComponent() : nullptr;
    }
    return false;
}

// Expects a list of strings, which matesFromJson has checked. Names compare without regard to
// case, and the first component that matches is taken.
moComponent_c* componentAt(const moModel_c& model, const json& path) {
    const moModel_c* m = &model;
    moComponent_c* found = nullptr;
    for (const json& n : path) {
        found = nullptr;
        const CString name(fromUtf8(n.get<std::string>()));
        for (moComponent_c* c : m ? m->getComponents() : std::vector<moComponent_c*>())
            if (c->name().CompareNoCase(name) == 0) {
                found = c;
                break;
            }
        if (!found) return nullptr;
        // This is null for a component whose document was not resolved. The next name then
        // searches an empty list and the answer is null, while a path that ends here still finds
        // the component.
        m = found->getModel(0);
    }
    return found;
}
}  // namespace

ordered_json matesToJson(const moModel_c& model) {
    ordered_json list = ordered_json::array();
    for (const moMateNGeoms_c* mate : model.getMateList()) {
        ordered_json entities = ordered_json::array();
        bool whole = true;
        for (int i = 0; i < mate->getNumGeoms() && whole; ++i) {
            const moRefWrapper_c* w = mate->getGeomAt(i);
            ordered_json e = {{"kind", w->getKind()}};
            if (w->hasComponent()) {
                ordered_json path;
                whole = pathOf(model, w->getComponent(), &path);
                e["component"] = std::move(path);
            }
            if (w->IsKindOf(RUNTIME_CLASS(moCurveRef_w)))
                e["sketchEntity"] = static_cast<const moCurveRef_w*>(w)->getSketchEntityId();
            else e["name"] = toUtf8(w->getEntityName().str());
            entities.push_back(std::move(e));
        }
        // One entity that cannot be named from this model drops its whole mate, because the reader
        // accepts a mate only with two entities.
        if (!whole) continue;
        list.push_back({{"name", toUtf8(mate->getName().str())},
                        {"type", mate->getType()},
                        {"alignment", mate->getAlignment()},
                        {"entities", std::move(entities)}});
    }
    return list.empty() ? ordered_json() : list;
}

bool matesFromJson(const json& list, moModel_c* model, std::string* why) {
    if (!list.is_array() || list.size() > kMaxMates) return documentFail(why, "\"mates\" must be a list");
    for (const json& m : list) {
        if (!m.is_object() || !m.contains("name") || !m["name"].is_string() ||
            m["name"].get<std::string>().size() > kMaxName)
            return documentFail(why, "a mate needs a \"name\"");
        // An unsigned number past the int64 range turns negative in get<int64_t>, so the test
        // below 0 refuses it too.
        if (!m.contains("type") || !m["type"].is_number_integer() || m["type"].get<int64_t>() < 0 ||
            m["type"].get<int64_t>() > kMaxType)
            return documentFail(why, "a mate's \"type\" must be a mate kind");
        if (!m.contains("alignment") || !m["alignment"].is_number_integer() || m["alignment"].get<int64_t>() < 0 ||
            m["alignment"].get<int64_t>() > moMateClosest)
            return documentFail(why, "a mate's \"alignment\" must be 0, 1 or 2");
        if (!m.contains("entities") || !m["entities"].is_array() || m["entities"].size() != 2)
            return documentFail(why, "a mate holds two \"entities\"");
        const std::string name = m["name"].get<std::string>();
        std::unique_ptr<moRefWrapper_c> wrappers[2];
        // An unresolved component only clears this flag. Both entities are still checked to the
        // end, so a malformed entry is refused even when its mate would be left out.
        bool resolved = true;
        for (size_t i = 0; i < 2; ++i) {
            const json& e = m["entities"][i];
            if (!e.is_object() || !e.contains("kind") || !e["kind"].is_number_integer() ||
                e["kind"].get<int64_t>() < moRefWrapper_c::kindPoint ||
                e["kind"].get<int64_t>() > moRefWrapper_c::kindFace)
                return documentFail(why, "a mate entity needs a \"kind\"");
            const int kind = e["kind"].get<int>();
            moComponent_c* comp = nullptr;
            if (e.contains("component")) {
                const json& path = e["component"];
                if (!path.is_array() || path.empty() || path.size() > kMaxPath)
                    return documentFail(why, "a mate entity's \"component\" must be a list of names");
                for (const json& n : path)
                    if (!n.is_string() || n.get<std::string>().size() > kMaxName)
                        return documentFail(why, "a mate entity's \"component\" must be a list of names");
                comp = componentAt(*model, path);
                if (!comp) resolved = false;
            }
            if (kind == moRefWrapper_c::kindCurve) {
                if (!e.contains("sketchEntity") || !e["sketchEntity"].is_number_unsigned() ||
                    e["sketchEntity"].get<uint64_t>() > 0xFFFFFFFFu)
                    return documentFail(why, "a mate's curve needs a \"sketchEntity\" id");
                // A curve is known by its entity id alone, which says nothing without the
                // component that holds the sketch; other kinds may leave the component out.
                if (!comp) resolved = false;
                wrappers[i] = std::make_unique<moCurveRef_w>(comp, e["sketchEntity"].get<unsigned>());
            } else {
                if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().size() > kMaxName)
                    return documentFail(why, "a mate entity needs a \"name\"");
                wrappers[i] =
                    std::make_unique<moRefWrapper_c>(comp, kind, CString(fromUtf8(e["name"].get<std::string>())));
            }
        }
        if (!resolved) {
            hostLogLine("mate unresolved " + name);
            continue;
        }
        // The wrappers belong to the unique_ptrs until here, so a refusal or a skipped mate frees
        // them.
        moMateNGeoms_c* mate = moMateNGeoms_c::create(m["type"].get<int>(), wrappers[0].release(),
                                                      wrappers[1].release(), m["alignment"].get<int>());
        mate->setName(CString(fromUtf8(name)));
        model->addMate(mate, 0);
    }
    return true;
}
