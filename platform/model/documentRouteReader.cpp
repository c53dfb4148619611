// The route's sections of the stand-in's documents: the route sketch and
// the parts on it, the route's segments, properties, junctions and fixed
// lengths, and what is tied once the components are read.
#include "afx/suObArray.h"
#include "log/hostLog.h"
#include "model/documentFixedLengths.h"
#include "model/documentReader.h"
#include "model/documentReaderParts.h"
#include "model/documentSketch.h"
#include "model/mo3DProfileFeature.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moProfileFeature.h"
#include "model/moRouteAssembly.h"
#include "model/moRouteExternalAxes.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRouteInLineMiddleFittingRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moJunction.h"
#include "routing/moPipePartData.h"
#include "routing/moPropertySketchMap.h"
#include "routing/oletDocumentData.h"
#include "routing/pipeSlopeDocumentData.h"
#include "routing/routePropertyDocumentData.h"
#include "routing/rtmoFabRoutePenetratingPipe.h"
#include "win/files.h"

using nlohmann::json;

namespace documentParts {
namespace {
// The cut length a pipe's part file holds (its active configuration's
// "Length", else the part's own), in metres; 0 when it holds none.
double recordedPipeLength(const moComponent_c* comp) {
    const moModel_c* m = comp ? comp->getModel(0) : nullptr;
    if (!m) return 0.0;
    CString text;
    const moConfigurationMgr_c* configs = m->configurationMgr();
    if (!(configs && configs->count() && configs->getConfigProperty(CString(), L"Length", &text)) &&
        !m->getCustomProperty(L"Length", &text))
        return 0.0;
    wchar_t* end = nullptr;
    const double v = std::wcstod(text.GetString(), &end);
    return end && end != text.GetString() && *end == L'\0' && std::isfinite(v) && v > 0.0 ? v : 0.0;
}

// The route's pipes and elbows: components of the route sub-assembly on
// entities of its route sketch.

bool readRouteParts(const json& list, moModel_c* model, moFabricatedRoute_c* route,
                    std::vector<pinnedFitting_s>* pinned, std::string* why) {
    if (!list.is_array()) return documentFail(why, "\"routeParts\" must be a list");
    if (list.size() > kMaxComponents) return documentFail(why, "too many route parts");
    sgSketch* sk = route->getRouteSketch();
    for (const json& p : list) {
        if (!p.is_object() || !p.contains("kind") || !p["kind"].is_string())
            return documentFail(why, "a route part needs \"kind\"");
        std::string kind = p["kind"].get<std::string>();
        bool stock = kind == "stockLength";
        if (!stock && (!p.contains("component") || !p["component"].is_string()))
            return documentFail(why, "a route part needs \"component\"");
        if (stock && p.contains("component") && !p["component"].is_string())
            return documentFail(why, "a stock-length point's \"component\" must be a name");
        std::string name = p.contains("component") ? p["component"].get<std::string>() : std::string();
        if (p.contains("inParent")) {
            // A fitting of the assembly above: kept by its reference until
            // that assembly resolves it.
            if (kind != "fitting" || !p["inParent"].is_boolean() || !p.contains("point") ||
                !p["point"].is_number_integer())
                return documentFail(why,
                                    "route part " + inQuotes(name) + ": only a fitting at a point is \"inParent\"");
            const int64_t at = p["point"].get<int64_t>();
            if (name.empty() || name.size() > kMaxName || at < 0 || at >= sk->slotCount(sgEntHandle::typePoint) ||
                !sgEntHandle(sk, static_cast<int>(at), sgEntHandle::typePoint).isValid())
                return documentFail(why, "route part " + inQuotes(name) + " on a missing point");
            if (p["inParent"].get<bool>()) {
                // Its place counts the fittings before it, those of the
                // assembly above included: resolved in turn, each goes back
                // where it was.
                const int place =
                    route->getSkConArray().GetSize() + static_cast<int>(route->parentFittingRefs().size());
                bool atOnce = false;
                if (!optBool(p, "realignAtOnce", &atOnce, why)) return false;
                // Held at a connection point of its part: a plant saved
                // before pins were kept has none, and its fitting is held by
                // the part as a whole.
                CString pin;
                if (p.contains("connectionPoint")) {
                    if (!p["connectionPoint"].is_string() || p["connectionPoint"].get<std::string>().empty() ||
                        p["connectionPoint"].get<std::string>().size() > kMaxName)
                        return documentFail(why, "fitting " + inQuotes(name) + ": \"connectionPoint\" must be a name");
                    pin = CString(fromUtf8(p["connectionPoint"].get<std::string>()));
                }
                route->addParentFittingRef(CString(fromUtf8(name)), static_cast<int>(at), place, atOnce, pin);
                continue;
            }
        }
        moComponent_c* comp = nullptr;
        for (moComponent_c* c : model->getComponents())
            if (c->name().CompareNoCase(CString(fromUtf8(name))) == 0) comp = c;
        if (!comp && !name.empty()) return documentFail(why, "route part " + inQuotes(name) + " is no component");
        if (kind == "tube") {
            if (!p.contains("segments") || !p["segments"].is_array() || p["segments"].size() > kMaxComponents)
                return documentFail(why, "tube " + inQuotes(name) + " needs \"segments\"");
            std::vector<sgEntHandle> segs;
            for (const json& e : p["segments"]) {
                if (!e.is_array() || e.size() != 2 || !e[0].is_number_integer() || !e[1].is_number_integer())
                    return documentFail(why, "a segment of tube " + inQuotes(name) + " must be [type, index]");
                const int64_t type = e[0].get<int64_t>(), index = e[1].get<int64_t>();
                if (type < sgEntHandle::typeLine || type > sgEntHandle::typeSpline || index < 0 ||
                    index >= sk->slotCount(static_cast<int>(type)) ||
                    !sgEntHandle(sk, static_cast<int>(index), static_cast<int>(type)).isValid())
                    return documentFail(why, "tube " + inQuotes(name) + " on a missing segment");
                segs.emplace_back(sk, static_cast<int>(index), static_cast<int>(type));
            }
            auto* tube = new moFabRouteTubeRef_c(route, comp, segs);
            if (p.contains("multiBody") && p["multiBody"].is_boolean()) tube->setMultiBody(p["multiBody"].get<bool>());
            route->addTube(tube);
            continue;
        }
        const char* key = kind == "pipe"               ? "line"
                          : kind == "elbow"            ? "arc"
                          : stock || kind == "fitting" ? "point"
                                                       : nullptr;
        if (!key) return documentFail(why, "route part " + inQuotes(name) + " of unknown kind");
        if (!p.contains(key) || !p[key].is_number_integer())
            return documentFail(why, "route part " + inQuotes(name) + " needs \"" + key + "\"");
        int64_t index = p[key].get<int64_t>();
        int type = kind == "pipe"    ? sgEntHandle::typeLine
                   : kind == "elbow" ? sgEntHandle::typeArc
                                     : sgEntHandle::typePoint;
        if (index < 0 || index >= sk->slotCount(type) || !sgEntHandle(sk, static_cast<int>(index), type).isValid())
            return documentFail(why, "route part " + inQuotes(name) + " on a missing " + key);
        if (stock) {
            route->addStockLengthPoint(new sgPointHandle(sk, static_cast<int>(index)));
            if (comp) route->getPropertySketchMap()->registerCoupling(static_cast<int>(index), comp);
            continue;
        }
        if (kind == "fitting") {
            // An in-line fitting at its sketch point; a split or middle one
            // takes the segments at its point again.
            const bool middle = p.contains("middle") && p["middle"].is_boolean() && p["middle"].get<bool>();
            const bool split = p.contains("split") && p["split"].is_boolean() && p["split"].get<bool>();
            bool atOnce = false;
            if (!optBool(p, "realignAtOnce", &atOnce, why)) return false;
            const sgPointHandle at(sk, static_cast<int>(index));
            moFabRouteInLineFittingRef_c* ref =
                middle  ? new moFabRouteInLineMiddleFittingRef_c(route, comp, &at, nullptr, nullptr)
                : split ? new moFabRouteInLineSplitFittingRef_c(route, comp, &at, nullptr, nullptr)
                        : new moFabRouteInLineFittingRef_c(route, comp);
            ref->setHandle(new sgPointHandle(sk, static_cast<int>(index)));
            ref->setCompPointHandle(new sgPointHandle(sk, static_cast<int>(index)));
            if (atOnce) ref->setRealignDoneAtOnce(1);
            route->addFitting(ref);
            if (p.contains("connectionPoint")) {
                if (!p["connectionPoint"].is_string() || p["connectionPoint"].get<std::string>().empty() ||
                    p["connectionPoint"].get<std::string>().size() > kMaxName)
                    return documentFail(why, "fitting " + inQuotes(name) + ": \"connectionPoint\" must be a name");
                pinned->push_back({ref, CString(fromUtf8(p["connectionPoint"].get<std::string>()))});
            }
            continue;
        }
        if (kind == "pipe") {
            auto* ref = new moFabRoutePipeRef_c(route, comp);
            ref->setLineHandle(new sgLineHandle(sk, static_cast<int>(index)));
            if (p.contains("penetration")) {
                // A penetrating pipe takes the plain one's place.
                std::unique_ptr<moFabRoutePipeRef_c> plain(ref);
                const json& at = p["penetration"];
                if (!at.is_number_integer() || at.get<int64_t>() < 0 ||
                    at.get<int64_t>() >= sk->slotCount(sgEntHandle::typePoint) ||
                    !sgEntHandle(sk, static_cast<int>(at.get<int64_t>()), sgEntHandle::typePoint).isValid())
                    return documentFail(why, "pipe " + inQuotes(name) + " penetrates at a missing point");
                bool removed = false;
                if (!optBool(p, "penetrationRemoved", &removed, why)) return false;
                bool invalid = false;
                if (!optBool(p, "invalidPenetration", &invalid, why)) return false;
                double cut = -1.0;
                if (p.contains("penetrationCut")) {
                    const json& c = p["penetrationCut"];
                    if (!c.is_number() || !std::isfinite(c.get<double>()) || c.get<double>() < 0.0)
                        return documentFail(why, "pipe " + inQuotes(name) + " has a bad penetration cut");
                    cut = c.get<double>();
                }
                // The component stays where the file placed it (after its cut).
                const mgXform_c placed = comp ? comp->getTransform() : mgXform_c();
                auto* pen = new rtmoFabRoutePenetratingPipe_c(plain.get(),
                                                              sgPointHandle(sk, static_cast<int>(at.get<int64_t>())));
                pen->setPenetrationRemoved(removed ? 1 : 0);
                if (cut >= 0.0) pen->setCut(cut);
                if (invalid) pen->setInvalidPenetration();
                // The pipe's length is that of its saved cut, not the uncut
                // one its making gave it: outputs written before a rebuild
                // take the pipe as saved.
                int lengthChanged = 0;
                if (cut >= 0.0) pen->update(nullptr, &lengthChanged, 0, 0, 0, 0);
                if (comp) comp->setTransform(placed);
                ref = pen;
            }
            route->addPipe(ref);
            continue;
        }
        double customAngle = 0.0;
        if (p.contains("customAngle")) {
            const json& a = p["customAngle"];
            // The system makes only positive custom angles (an arc's sweep).
            if (!a.is_number() || !std::isfinite(a.get<double>()) || a.get<double>() < 0.0)
                return documentFail(why, "elbow " + inQuotes(name) + " has a bad custom angle");
            customAngle = a.get<double>();
        }
        if (p.contains("custom") && !p["custom"].is_boolean())
            return documentFail(why, "elbow " + inQuotes(name) + " has a bad custom flag");
        const bool custom = customAngle != 0.0 || p.value("custom", false);
        int updateKind = 0;
        if (p.contains("updateKind")) {
            const json& k = p["updateKind"];
            if (!k.is_number_integer() || k.get<int64_t>() < INT_MIN || k.get<int64_t>() > INT_MAX)
                return documentFail(why, "elbow " + inQuotes(name) + " has a bad update kind");
            updateKind = static_cast<int>(k.get<int64_t>());
        }
        auto* ref = new moFabRouteFittingRef_c(route, comp);
        ref->setHandle(new sgArcHandle(sgEntHandle(sk, static_cast<int>(index), type)));
        ref->setCustomAngle(customAngle);
        ref->setCustomFlag(custom ? 1 : 0);
        ref->setUpdateKind(updateKind);
        route->addFitting(ref);
    }
    return true;
}

// A splice junction's record: {"name", "component", "stubLine",
// "withoutComponent", "bom", "connectorTable", "attributes"}.
bool readSpliceJunction(const json& o, moJunction_c* junction, std::string* why) {
    const char bad[] = "a splice junction must be {name, component, stubLine, withoutComponent, bom, connectorTable}";
    if (!o.is_object() || !o.contains("name") || !o["name"].is_string() || !o.contains("component") ||
        !o["component"].is_string() || !o.contains("stubLine") || !o["stubLine"].is_number_integer())
        return documentFail(why, bad);
    for (const char* flag : {"withoutComponent", "bom", "connectorTable"})
        if (!o.contains(flag) || !o[flag].is_number_integer() || o[flag].get<int64_t>() < 0 ||
            o[flag].get<int64_t>() > 1)
            return documentFail(why, bad);
    const std::string& name = o["name"].get_ref<const std::string&>();
    const std::string& comp = o["component"].get_ref<const std::string&>();
    const int64_t stub = o["stubLine"].get<int64_t>();
    if (name.size() > kMaxName || comp.size() > kMaxName)
        return documentFail(why, "a splice junction's name is too long");
    if (stub < -1 || stub > INT32_MAX) return documentFail(why, "a splice junction's stub line is out of range");
    std::map<std::wstring, std::wstring> attribs;
    if (o.contains("attributes")) {
        const json& a = o["attributes"];
        if (!a.is_object() || a.size() > kMaxDocumentItems)
            return documentFail(why, "bad splice junction \"attributes\"");
        for (const auto& item : a.items()) {
            if (item.key().empty() || item.key().size() > kMaxName || !item.value().is_string() ||
                item.value().get_ref<const std::string&>().size() > kMaxDocumentValue)
                return documentFail(why, "bad splice junction \"attributes\"");
            attribs[fromUtf8(item.key())] = fromUtf8(item.value().get<std::string>());
        }
    }
    junction->setSpliceComp(CString(fromUtf8(comp)), static_cast<int>(stub));
    junction->setJPName(CString(fromUtf8(name)));
    junction->setIsSpliceWithoutComp(o["withoutComponent"].get<int>());
    junction->setaddToBomFlag(o["bom"].get<int>());
    junction->setaddToconnectorTableFlag(o["connectorTable"].get<int>());
    junction->setAdditionalSpliceAttribs(attribs);
    return true;
}
}  // namespace

// The route's sketch and the parts on it, the external axes of its sketch,
// its profile features, suppression, the part files made for it and its
// pipe part.
bool readRouteSketchSections(json& j, const std::wstring& path, moModel_c* model, moFabricatedRoute_c* route,
                             std::vector<pinnedFitting_s>* pinned, std::string* why) {
    if (j.contains("routeSketch") || j.contains("routeParts")) {
        if (!route) return documentFail(why, "route data without \"routeType\"");
        if (j.contains("routeSketch") && !sketchFromJson(j["routeSketch"], route->getRouteSketch(), why)) return false;
        if (j.contains("routeParts") && !readRouteParts(j["routeParts"], model, route, pinned, why)) return false;
    }
    if (j.contains("externalAxes")) {
        // Each names an external line of the route sketch and the axis of a
        // component: the route's own (a clip), tied once the route's
        // components are read, or one of the assembly above, tied when that
        // is read.
        const json& list = j["externalAxes"];
        if (!route || !list.is_array() || list.size() > kMaxComponents)
            return documentFail(why, "\"externalAxes\" must be a list of a route");
        std::vector<moRouteExternalAxis_s> axes;
        for (const json& a : list) {
            if (!a.is_object() || !a.contains("line") || !a["line"].is_number_integer() || !a.contains("component") ||
                !a["component"].is_string() || !a.contains("axis") || !a["axis"].is_string())
                return documentFail(why, "an external axis must be {line, component, axis}");
            const int64_t line = a["line"].get<int64_t>();
            const std::string comp = a["component"].get<std::string>(), axis = a["axis"].get<std::string>();
            if (line < 0 || line >= route->getRouteSketch()->slotCount(sgEntHandle::typeLine) ||
                !sgLineHandle(route->getRouteSketch(), static_cast<int>(line)).isValid() ||
                !sgLineHandle(route->getRouteSketch(), static_cast<int>(line)).isExternal() || comp.empty() ||
                comp.size() > kMaxName || axis.empty() || axis.size() > kMaxName)
                return documentFail(why, "external axis " + inQuotes(axis) + " on no external line");
            axes.push_back({static_cast<int>(line), CString(fromUtf8(comp)), CString(fromUtf8(axis))});
        }
        moKeepRouteExternalAxes(model, std::move(axes));
    }
    if (j.contains("routeSketchSuppressed")) {
        bool suppressed = false;
        if (!optBool(j, "routeSketchSuppressed", &suppressed, why)) return false;
        mo3DProfileFeature_c* feature = route ? mo3DProfileFeature_c::cast(route->getRouteSketch()) : nullptr;
        if (!feature) return documentFail(why, "\"routeSketchSuppressed\" without a route sketch");
        feature->setSuppressed(suppressed ? 1 : 0);
    }
    if (j.contains("routeProfiles")) {
        const json& list = j["routeProfiles"];
        if (!route || !route->getRouteSketch()) return documentFail(why, "\"routeProfiles\" without a route sketch");
        if (!list.is_array() || list.size() > kMaxRouteProfiles)
            return documentFail(why,
                                "\"routeProfiles\" must be a list of at most " + std::to_string(kMaxRouteProfiles));
        for (const json& o : list) {
            if (!o.is_object() || !o.contains("sketch"))
                return documentFail(why, "a route profile needs its \"sketch\"");
            auto feature = std::make_unique<mo3DProfileFeature_c>();
            std::string inner;
            if (!sketchFromJson(o["sketch"], feature.get(), &inner))
                return documentFail(why, "route profile: " + inner);
            bool suppressed = false;
            if (!optBool(o, "suppressed", &suppressed, why)) return false;
            feature->setSuppressed(suppressed ? 1 : 0);
            route->add3DProfileFeature(feature.release());
        }
    }
    if (j.contains("routeSuppressed")) {
        bool suppressed = false;
        if (!optBool(j, "routeSuppressed", &suppressed, why)) return false;
        if (!route) return documentFail(why, "\"routeSuppressed\" without \"routeType\"");
        route->setSuppressed(suppressed ? 1 : 0);
    }
    if (j.contains("madeParts")) {
        const json& made = j["madeParts"];
        if (!route || !made.is_array() || made.size() > kMaxComponents) return documentFail(why, "bad \"madeParts\"");
        for (const json& f : made) {
            if (!f.is_string() || f.get<std::string>().empty() || f.get<std::string>().size() > kMaxName)
                return documentFail(why, "a made part must be a file name");
            const std::wstring w = fromUtf8(f.get<std::string>());
            route->noteGeneratedPartFile(
                winFiles_c::get().absolute(w.size() >= 2 && w[1] == L':' ? w : folderOf(path) + w));
        }
    }
    if (j.contains("pipePart")) {
        // The library pipe part of the route's lines, as a new route takes it
        // from the routing preferences (relative to the library folder).
        moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
        if (!map || !map->getDefaultProperty()) return documentFail(why, "\"pipePart\" without \"routeType\"");
        if (!j["pipePart"].is_string() || j["pipePart"].get<std::string>().size() > kMaxName)
            return documentFail(why, "\"pipePart\" must be a short string");
        map->getDefaultProperty()->setPartFileName(CString(fromUtf8(j["pipePart"].get<std::string>())));
    }
    return true;
}

// The route's segments and the entities' own properties, its fixed
// lengths, slopes, weld gaps, olets and junctions.
bool readRouteSegmentSections(json& j, moFabricatedRoute_c* route, std::string* why) {
    if (j.contains("routeSegments")) {
        // [line index, segment id] pairs, or [index, segment id, entity
        // type] of an arc or a spline: the entity gets the route's default
        // property in that route segment.
        const json& segs = j["routeSegments"];
        moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
        if (!map || !segs.is_array() || segs.size() > kMaxPoints) return documentFail(why, "bad \"routeSegments\"");
        for (const json& e : segs) {
            if (!e.is_array() || (e.size() != 2 && e.size() != 3) || !e[0].is_number_integer() ||
                !e[1].is_number_unsigned() || (e.size() == 3 && !e[2].is_number_integer()))
                return documentFail(why, "a route segment must be [line index, segment id]");
            const int64_t type = e.size() == 3 ? e[2].get<int64_t>() : int64_t{sgEntHandle::typeLine};
            if (type < sgEntHandle::typeLine || type > sgEntHandle::typeSpline)
                return documentFail(why, "a route segment names no route line, arc or spline");
            sgEntHandle line(route->getRouteSketch(), e[0].get<int>(), static_cast<int>(type));
            if (e[0].get<int64_t>() < 0 || !line.isValid())
                return documentFail(why, "a route segment names no route line");
            const unsigned id = static_cast<unsigned>(e[1].get<uint64_t>() & 0xFFFFFFFFu);
            // A line with a property of its own (an electrical line's) keeps
            // it, in the segment named.
            if (moBaseRouteProperty_c* own = map->getProperty(&line)) {
                own->setRouteSegmentId(id);
                continue;
            }
            auto* p = map->getDefaultProperty() ? new moBaseRouteProperty_c(*map->getDefaultProperty())
                                                : new moBaseRouteProperty_c();
            p->setRouteSegmentId(id);
            map->setProperty(line, p);
        }
    }
    if (j.contains("routeLineProperties")) {
        // [index, entity type, route property]: an entity whose values are
        // not the route's default ones; it stays in its route segment.
        const json& own = j["routeLineProperties"];
        moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
        if (!map || !own.is_array() || own.size() > kMaxPoints) return documentFail(why, "bad \"routeLineProperties\"");
        for (const json& e : own) {
            if (!e.is_array() || e.size() != 3 || !e[0].is_number_integer() || !e[1].is_number_integer())
                return documentFail(why, "a route line property must be [index, entity type, route property]");
            const int64_t type = e[1].get<int64_t>(), index = e[0].get<int64_t>();
            if (type < sgEntHandle::typeLine || type > sgEntHandle::typeSpline || index < 0 ||
                index > static_cast<int64_t>(kMaxPoints))
                return documentFail(why, "a route line property names no route line, arc or spline");
            sgEntHandle ent(route->getRouteSketch(), static_cast<int>(index), static_cast<int>(type));
            if (!ent.isValid()) return documentFail(why, "a route line property names no route line, arc or spline");
            auto p = std::make_unique<moBaseRouteProperty_c>();
            if (!routePropertyFromJson(e[2], p.get(), why)) return false;
            if (const moBaseRouteProperty_c* was = map->getProperty(&ent)) {
                p->setRouteSegmentId(was->routeSegmentId());
                p->setSpoolName(was->getSpoolName());
                p->setSpoolColor(was->getSpoolColor());
            }
            map->setProperty(ent, p.release());
        }
    }
    if (j.contains("fixedLengths") && !fixedLengthsFromJson(j["fixedLengths"], route, why)) return false;
    if ((j.contains("pipeSlopes") || j.contains("weldGaps")) && !readPipeSlopeDocumentData(j, route, why)) return false;
    if (!readOletDocumentData(j, route, why)) return false;
    if (j.contains("routeJunctions")) {
        // [point index, [[branch point, entity type, entity index], ...]]
        const json& list = j["routeJunctions"];
        moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
        if (!map || !list.is_array() || list.size() > kMaxPoints) return documentFail(why, "bad \"routeJunctions\"");
        sgSketch* sk = route->getRouteSketch();
        for (const json& e : list) {
            if (!e.is_array() || e.size() < 2 || e.size() > 3 || !e[0].is_number_integer() || !e[1].is_array() ||
                e[1].size() > kMaxPoints)
                return documentFail(
                    why, "a route junction must be [point index, members] or [point index, members, splice]");
            if (e[0].get<int64_t>() < 0 || e[0].get<int64_t>() > INT32_MAX)
                return documentFail(why, "a route junction names no sketch point");
            const sgPointHandle at(sk, e[0].get<int>());
            if (!at.isValid()) return documentFail(why, "a route junction names no sketch point");
            moJunction_c* junction = map->insertPermanentJunction(&at);
            for (const json& m : e[1]) {
                if (!m.is_array() || m.size() != 3 || !m[0].is_number_integer() || !m[1].is_number_integer() ||
                    !m[2].is_number_integer() || m[0].get<int64_t>() < -1 || m[0].get<int64_t>() > INT32_MAX ||
                    m[1].get<int64_t>() < -1 || m[1].get<int64_t>() > 3 || m[2].get<int64_t>() < -1 ||
                    m[2].get<int64_t>() > INT32_MAX)
                    return documentFail(why, "a junction member must be [point, entity type, entity index]");
                junction->addMember(sgPointHandle(sk, m[0].get<int>()),
                                    sgEntHandle(sk, m[2].get<int>(), m[1].get<int>()));
            }
            if (e.size() == 3 && !readSpliceJunction(e[2], junction, why)) return false;
        }
    }
    return true;
}

void tieOwnRouteParts(moModel_c* model, const std::vector<pinnedFitting_s>& pinned) {
    // Until a rebuild updates them, the pipes have the cut lengths their
    // part files hold: outputs written before the rebuild take them. They
    // know those files again, so a length the rebuild changes is written there.
    if (moFabricatedRoute_c* own = routeOfModel(model))
        for (moFabRoutePipeRef_c* pipe : own->getPipes()) {
            pipe->setRecordedLength(recordedPipeLength(pipe->getComponent()));
            moPropertySketchMap_c* map = own->getPropertySketchMap();
            moBaseRouteProperty_c* p = map && pipe->getLineHandle() ? map->getProperty(pipe->getLineHandle()) : nullptr;
            setPipePartDataFromProperty(pipe, p ? p : map ? map->getDefaultProperty() : nullptr);
        }
    // Fittings held at a connection point of their component, now that the
    // components are read; a point the part no longer has leaves the
    // fitting held by the component as a whole.
    for (const pinnedFitting_s& f : pinned) {
        moModel_c* part = f.fitting->getComponent() ? f.fitting->getComponent()->getModel(0) : nullptr;
        if (part)
            for (moConnectionPoint_c* cp : part->getConnectionPoints())
                if (cp->getName() == f.point) f.fitting->setSketchConstrainingPoint(cp);
    }
}

// A fitting of the assembly as its route sub-assembly names it: by a
// reference anywhere below the assembly, or by the references from the
// assembly down to it, joined by '/' (one instance of a skid among
// several). A reference that has a '/' of its own is still found whole.
moComponent_c* parentFittingNamed(const moModel_c* model, const CString& name) {
    const std::wstring path = name.str();
    if (path.find(L'/') != std::wstring::npos) {
        const moModel_c* m = model;
        moComponent_c* found = nullptr;
        size_t from = 0;
        for (int guard = 0; m && guard < 64; ++guard) {
            const size_t to = path.find(L'/', from);
            const CString link(path.substr(from, to == std::wstring::npos ? std::wstring::npos : to - from).c_str());
            found = nullptr;
            for (moComponent_c* c : m->getComponents())
                if (c->name().CompareNoCase(link) == 0) {
                    found = c;
                    break;
                }
            if (!found || to == std::wstring::npos) break;
            m = found->getModel(0);
            from = to + 1;
        }
        if (found) return found;
    }
    return model->findComponentByName(name);
}

// Fittings of this assembly that its route sub-assemblies name.
void tieParentFittings(moModel_c* model, docData_s& d) {
    for (moComponent_c* comp : model->getComponents()) {
        moModel_c* sub = comp->getModel(0);
        moFabricatedRoute_c* r = routeOfModel(sub);
        if (!r) continue;
        int kept = 0;
        for (const auto& ref : r->takeParentFittingRefs()) {
            moComponent_c* fitting = parentFittingNamed(model, ref.component);
            const sgPointHandle at(r->getRouteSketch(), ref.point);
            if (!fitting || fitting == comp || !at.isValid()) {
                const std::string lost = toUtf8(comp->name().str()) + ": fitting " + toUtf8(ref.component.str()) +
                                         " is no component of the assembly";
                hostLogLine("component unresolved " + lost);
                d.unresolved.push_back(lost);
                // Kept by its reference, in its place, for the next save: the
                // component may be back by then.
                r->addParentFittingRef(ref.component, ref.point, ref.place, ref.realignAtOnce, ref.pin);
                ++kept;
                continue;
            }
            moFabRouteInLineFittingRef_c* f = newParentFittingRef(r, fitting, at);
            if (ref.realignAtOnce) f->setRealignDoneAtOnce(1);
            // Its pin, when its part still has it; else the part holds it.
            if (moModel_c* part = ref.pin.IsEmpty() ? nullptr : fitting->getModel(0))
                for (moConnectionPoint_c* cp : part->getConnectionPoints())
                    if (cp->getName() == ref.pin) f->setSketchConstrainingPoint(cp);
            r->addFitting(f);
            // Back in its place among the route's fittings (places ascend; the
            // references kept before it hold theirs outside the list).
            suObArray& all = r->getSkConArray();
            all.remove(f, 0);
            all.InsertAt(std::min(ref.place - kept, static_cast<int>(all.GetSize())), f);
        }
    }
}

void tieExternalAxes(moModel_c* model, int depth, docData_s& d) {
    // Axes of this route's own components that its sketch brought in, then
    // those of this assembly's components that the sketches of the routes
    // below it did, at any depth: a hanger of the plant holds a route kept
    // in a sub-assembly. An axis is unresolved only once no assembly up to
    // the top has its component.
    if (routeOfModel(model)) moTieRouteExternalAxes(model, nullptr);
    struct routesBelow_s {
        static void tie(const moModel_c* below, moModel_c* top, const std::string& path, int depth, bool report,
                        docData_s* d) {
            if (!below || depth > kMaxDepth) return;
            for (moComponent_c* comp : below->getComponents()) {
                moModel_c* m = comp->getModel(0);
                if (!m) continue;
                const std::string name = path + toUtf8(comp->name().str());
                if (routeOfModel(m))
                    for (const CString& lost : moTieRouteExternalAxes(m, top)) {
                        if (!report) continue;
                        const std::string what =
                            name + ": axis " + toUtf8(lost.str()) + " is no axis of a component of the assembly";
                        hostLogLine("component unresolved " + what);
                        d->unresolved.push_back(what);
                    }
                tie(m, top, name + "/", depth + 1, report, d);
            }
        }
    };
    routesBelow_s::tie(model, model, "", 0, depth == 0, &d);
}
}  // namespace documentParts
